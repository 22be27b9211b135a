#pragma once

#include "ui/records/KSFuelReportTableController.h"

// The fuel report's use page: the fuel used, driving and idling.
class KSFuelReportTableGasUseViewController : public KSFuelReportTableController {
public:
    int graphKind() const override { return 1; }
    double totalFigure() const override;
    void sampleFigures(const DEZUVFuelGasSample& s, double figures[3]) const override;

protected:
    std::vector<std::string> columnKeys() const override {
        return {"KSReportColumnDate", "KSReportColumnFuelAll", "KSReportColumnFuelDriving", "KSReportColumnFuelIdling"};
    }
};

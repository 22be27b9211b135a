#pragma once

#include "ui/records/KSFuelReportTableController.h"

// The fuel report's spend page: what the fuel cost, driving and idling.
class KSFuelReportTableGasSpendViewController : public KSFuelReportTableController {
public:
    int graphKind() const override { return 0; }
    double totalFigure() const override;
    void sampleFigures(const DEZUVFuelGasSample& s, double figures[3]) const override;

protected:
    std::vector<std::string> columnKeys() const override {
        return {"KSReportColumnDate", "KSReportColumnCostAll", "KSReportColumnCostDriving", "KSReportColumnCostIdling"};
    }
};

#pragma once

#include "ui/records/KSFuelReportTableController.h"

// The fuel report's consumption page: consumption per 100 km driving, and per hour idling.
class KSFuelReportTableGasViewController : public KSFuelReportTableController {
public:
    int graphKind() const override { return 2; }
    double totalFigure() const override;
    void sampleFigures(const DEZUVFuelGasSample& s, double figures[3]) const override;

protected:
    // The range's figure is a consumption, not a sum.
    std::string totalNameKey() const override { return "KSReportAverageName"; }
    std::vector<std::string> columnKeys() const override {
        return {"KSReportColumnDate", "KSReportColumnUseAll", "KSReportColumnUseDriving", "KSReportColumnUseIdling"};
    }
};

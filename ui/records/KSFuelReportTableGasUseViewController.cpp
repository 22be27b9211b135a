/*
 * Sums the fuel used driving and idling, per sample for the row figures and over the list for the
 * total; null entries add nothing.
 */
#include "ui/records/KSFuelReportTableGasUseViewController.h"

double KSFuelReportTableGasUseViewController::totalFigure() const {
    double total = 0;
    for (const auto& s : sampleArray)
        if (s) total += static_cast<double>(s->dynamicGasUse + s->staticGasUse);
    return total;
}

void KSFuelReportTableGasUseViewController::sampleFigures(const DEZUVFuelGasSample& s, double figures[3]) const {
    figures[0] = static_cast<double>(s.dynamicGasUse + s.staticGasUse);
    figures[1] = s.dynamicGasUse;
    figures[2] = s.staticGasUse;
}

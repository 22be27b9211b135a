/*
 * Adds the driving and idling cost of a sample for its row, and of all samples for the page's
 * total, where null entries are passed over.
 */
#include "ui/records/KSFuelReportTableGasSpendViewController.h"

double KSFuelReportTableGasSpendViewController::totalFigure() const {
    double total = 0;
    for (const auto& s : sampleArray)
        if (s) total += static_cast<double>(s->dynamicGasSpend + s->staticGasSpend);
    return total;
}

void KSFuelReportTableGasSpendViewController::sampleFigures(const DEZUVFuelGasSample& s, double figures[3]) const {
    figures[0] = static_cast<double>(s.dynamicGasSpend + s.staticGasSpend);
    figures[1] = s.dynamicGasSpend;
    figures[2] = s.staticGasSpend;
}

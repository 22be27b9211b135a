/*
 * Turns use into rates, with a fixed figure in place of a division by zero.
 */
#include "ui/records/KSFuelReportTableGasViewController.h"

namespace {
// Shown where there is nothing to divide by.
constexpr double kNoDivisor = 50;
}  // namespace

// Divides the sums, so long distances weigh more: 5 over 50000 and 9 over 150000 give 14 / 200000
// * 100000 = 7, not the mean of 10 and 6.
double KSFuelReportTableGasViewController::totalFigure() const {
    double use = 0, distance = 0;
    for (const auto& s : sampleArray) {
        if (!s) continue;
        use += static_cast<double>(s->dynamicGasUse + s->staticGasUse);
        distance += s->distance;
    }
    return distance == 0 ? kNoDivisor : use / distance * 100000;
}

// A use of zero or less is passed on before the divisor is tested, so a sample without use shows 0
// even at distance 0. Idling 0.5 in 1800 seconds gives 1 per hour.
void KSFuelReportTableGasViewController::sampleFigures(const DEZUVFuelGasSample& s, double figures[3]) const {
    const double u = static_cast<double>(s.dynamicGasUse + s.staticGasUse);
    figures[0] = u <= 0 ? u : (s.distance == 0 ? kNoDivisor : u / s.distance * 100000);
    const float d = s.dynamicGasUse;
    figures[1] = d <= 0 ? d : (s.distance == 0 ? kNoDivisor : static_cast<double>(d / static_cast<float>(s.distance) * 100000.0f));
    const float st = s.staticGasUse;
    figures[2] = st <= 0 ? st
                         : (s.staticTime == 0 ? kNoDivisor
                                              : static_cast<double>(st / static_cast<float>(s.staticTime) * 60.0f * 60.0f));
}

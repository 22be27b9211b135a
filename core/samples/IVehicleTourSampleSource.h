#pragma once
// What the dashboard needs of the vehicle's sample manager: the tour being
// recorded. The sample manager (kept in the vehicle tool box as a
// sub-manager) implements it beside its sub-manager protocol; the dashboard
// finds it with a cross cast, so a vehicle without a sample manager simply
// has no current tour.
#include "core/samples/ITourSample.h"

namespace Obd2Core {

class IKestrovanePrototal;

class IVehicleTourSampleSource {
public:
    // The tour being recorded with a reference added; -17 (out unchanged) when none.
    virtual int GetCurTourSample(ITourSample** out) = 0;

    // The source behind a vehicle's sample manager, or null.
    static IVehicleTourSampleSource* FromSampleMgr(IKestrovanePrototal* sampleMgr);

protected:
    ~IVehicleTourSampleSource() = default;
};

} // namespace Obd2Core

#pragma once
// What the warning engine needs of the vehicle's sample manager: the tour
// being recorded, once it counts as a tour. The sample manager (kept in the
// vehicle tool box) implements it beside its sub-manager protocol; the
// warning manager finds it with a cross cast, so a vehicle without such a
// sample manager never has a recording tour and evaluates no warnings.
#include "core/samples/ITourSample.h"

namespace Obd2Core {

class IKestrovanePrototal;

class IVehicleRecordingTourSource {
public:
    // 0 with a reference added for the caller while a tour records and counts
    // as a tour; else -17 and *out unchanged.
    virtual int GetRecordingTourSample(ITourSample** out) = 0;

    // The source behind a vehicle's sample manager, or null.
    static IVehicleRecordingTourSource* FromSampleMgr(IKestrovanePrototal* sampleMgr);

protected:
    ~IVehicleRecordingTourSource() = default;
};

} // namespace Obd2Core

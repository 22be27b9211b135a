#pragma once
// What the tour managers need of the vehicle's sample manager: its list of
// stored tours. The sample manager (kept in the vehicle tool box) implements
// it beside its sub-manager protocol and is found with a cross cast; a
// vehicle without one has no stored tours.
#include "core/samples/ITourSample.h"

namespace Obd2Core {

class IKestrovanePrototal;

class IVehicleTourListSource {
public:
    virtual int GetTourCount(int* count) = 0;
    virtual int GetTourCountInTimeSpan(int begin, int end, int* first, int* count) = 0;
    virtual int GetTourInfoByIdx(int idx, tagTourSample_t* out) = 0;
    // The tour sample with a reference for the caller; non-zero when none.
    virtual int GetTourSampleById(const _taguuid_t& tour, ITourSample** out) = 0;
    virtual int GetTourSampleByIdx(int idx, ITourSample** out) = 0;

    // The source behind a vehicle's sample manager, or null.
    static IVehicleTourListSource* FromSampleMgr(IKestrovanePrototal* sampleMgr);

protected:
    ~IVehicleTourListSource() = default;
};

} // namespace Obd2Core

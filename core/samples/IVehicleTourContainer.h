#pragma once
// The tours of a vehicle as a tour manager (dashboard unit, drive records,
// fuel) hands them out; each tour comes with one reference for the caller.
#include "core/samples/ITourSample.h"
#include "core/samples/IVehicleTour.h"

namespace Obd2Core {

class IVehicleTourContainer {
public:
    virtual int GetTourCount(int* count) = 0;
    // The tours whose time lies in [begin, end] (seconds): *first, *count.
    virtual int GetTourCountInTimeSpan(int begin, int end, int* first, int* count) = 0;
    virtual int GetTourInfoByIdx(int idx, tagTourSample_t* out) = 0;
    // -1 when there is no such tour.
    virtual int GetTourById(const _taguuid_t& tour, IVehicleTour** out) = 0;
    virtual int GetTourByIdx(int idx, IVehicleTour** out) = 0;
    // A tour of this manager's kind over the given tour sample.
    virtual int CreateTour(ITourSample* sample, IVehicleTour** out) = 0;

protected:
    ~IVehicleTourContainer() = default;
};

} // namespace Obd2Core

#pragma once
// The 104-byte tour record of the whole system: the entries of a vehicle's
// tour list, the tour records of the drive-record and fuel managers, the
// records the online logic exchanges, and the record inside a tour's file.
// Plain record, zero-filled before use; all numbers 4 bytes.
#include <cstddef>
#include <cstdint>

#include "core/foundation/MonitorValue.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

struct tagTourSample_t {
    _taguuid_t uuid;            // tour id, made with the tour sample
    int32_t nBeginTime;         // seconds since 1970
    int32_t nEndTime;           // seconds since 1970
    tagPoint_t stBeginPos;      // first position (1e-5 degree)
    tagPoint_t stEndPos;        // last position
    tagPoint_t stLeftTop;       // smallest x, largest y of the positions
    tagPoint_t stRightBottom;   // largest x, smallest y of the positions
    int32_t nDriveDistance;     // from the last derived sample
    int32_t nDriveTime;         // s
    int32_t nIdleTime;          // s
    int32_t nHeartTime;         // warm-up, s
    float fIdleFuel;
    float fDriveFuel;
    int32_t nUrgentAccCount;
    int32_t nUrgentDecCount;
    int32_t nFuelCalcKind;      // the fuel tool's calculation kind
    int32_t nFuelKind;          // the vehicle's fuel grade
    float fDisplacement;        // engine displacement, l
    float fFuelPrice;           // per litre
};
static_assert(sizeof(tagTourSample_t) == 104);

// 0 when the tour's fuel figures are no estimate at all: worked out from
// the manifold pressure (calculation kind 2) they need the engine size, and
// the tour's vehicle had none. Its litres and costs then read 0 without
// meaning it.
inline int TourSampleHasFuelEstimate(const tagTourSample_t& t)
{
    return t.nFuelCalcKind == 2 && !(t.fDisplacement > 0) ? 0 : 1;
}
static_assert(offsetof(tagTourSample_t, nDriveDistance) == 56);
static_assert(offsetof(tagTourSample_t, nFuelCalcKind) == 88);

} // namespace Obd2Core

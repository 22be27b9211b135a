#pragma once
// The one request of a vehicle's diagnosis manager to clear the stored
// trouble codes: idle or requested, the result of the last clear, and the key
// of its entry in the manager's instant list.

#include <cstdint>
#include <cstring>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CClearTCRequest {
public:
    enum : int32_t { kIdle = 0, kRequested = 1 };
    // The result reported for a clear that never reached the vehicle.
    static constexpr int32_t kNotRun = -1;

    CClearTCRequest()
    {
        SysUuidGenerate(&m_key);
    }

    int32_t m_nState = kIdle;
    int32_t m_nResult = 0;
    _taguuid_t m_key;
};

} // namespace Obd2Core

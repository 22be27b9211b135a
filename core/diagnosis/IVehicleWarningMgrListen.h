#pragma once
// Receives the warnings of one vehicle. Called on the vehicle's worker thread
// "Obd2CoreThread" while the warning manager holds its mutexes: the uuid and
// the text live only for the call.
#include <cstdint>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class IVehicleWarningMgrListen {
public:
    // text: 64 UTF-16 units, zero-terminated, at most 63 characters.
    virtual void OnWarning(const _taguuid_t* unit, int32_t remindKind, const char16_t* text) = 0;

protected:
    ~IVehicleWarningMgrListen() = default;
};

} // namespace Obd2Core

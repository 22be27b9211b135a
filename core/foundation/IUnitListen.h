#pragma once
// Told by a unit after each change of its content (the owning controller).

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class IUnitListen {
public:
    virtual void OnUnitChanged(const _taguuid_t& uuid) = 0;

protected:
    ~IUnitListen() = default;
};

} // namespace Obd2Core

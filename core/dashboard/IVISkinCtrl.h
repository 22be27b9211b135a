#pragma once
// The controller of skins: the unit-controller operations only.

#include "core/foundation/IUnitCtrlBase.h"

namespace Obd2Core {

class IVISkinCtrl : public IUnitCtrlBase {
protected:
    ~IVISkinCtrl() = default;
};

} // namespace Obd2Core

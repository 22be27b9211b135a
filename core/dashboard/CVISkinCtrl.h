#pragma once
// The skin controller: the unit-controller template over the skin kind.

#include "core/dashboard/CVISkinCtrlInfo.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "core/foundation/TUnitCtrl.h"

namespace Obd2Core {

class CVISkinCtrl : public TUnitCtrl<IVISkinCtrl, CVISkinCtrlInfo> {
public:
    CVISkinCtrl();
    ~CVISkinCtrl() override;
};

} // namespace Obd2Core

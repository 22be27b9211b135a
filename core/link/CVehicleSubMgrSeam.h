#pragma once
// Process-wide registration of the sub-manager factory that every vehicle
// manager uses at its construction. Without a factory a vehicle has no
// sub-managers: it still connects and runs the device-file exchange, but
// nothing asks for values and no downloaded tour can be stored.
#include "core/link/IVehicleSubMgrFactory.h"

namespace Obd2Core {

class CVehicleSubMgrSeam {
public:
    // Not owned; null removes it. Set it before vehicles are created.
    static void SetFactory(IVehicleSubMgrFactory* factory);
    static IVehicleSubMgrFactory* GetFactory();
};

} // namespace Obd2Core

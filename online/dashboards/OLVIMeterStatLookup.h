#pragma once
// The chain the meter-statistic workers walk to reach a board as attached to
// a vehicle: the core's board controller (the board must be in the vehicle's
// list, else -1), the board's position there, the vehicle, its dashboard
// manager and the board at that position. The first nonzero code is answered;
// on 0 *out holds a reference the caller releases.
#include "systemlib/system/systemapi.h"

namespace Obd2Core {
class ICtrl;
class IVehicleVIUnit;
}

int OLVIMeterStatVehicleUnit(Obd2Core::ICtrl* core, const _taguuid_t& vehicle, const _taguuid_t& unit,
                             Obd2Core::IVehicleVIUnit** out);

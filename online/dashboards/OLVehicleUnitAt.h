#pragma once
// A unit at a position of a vehicle's unit list, for the managers of meter
// boards, skins and diagnosis units alike.
#include "core/foundation/IUnitCtrlBase.h"

// 0 with the unit's id; -4 for a position outside the list (the out id is
// zeroed). The core's list answers such a position with an all-zero id and
// success, which the caller would take for a unit. Else the controller's
// own answer.
int OLVehicleUnitAt(Obd2Core::IUnitCtrlBase* ctrl, const _taguuid_t& vehicle, int position, _taguuid_t* out);

#pragma once
// Finding a vehicle's core managers for the drive-record and fuel side: the
// vehicle by id through the core's vehicle controller, then the sub-manager
// of the wanted kind. Each answers 0 with the pointer, -17 when the vehicle is
// unknown or has no such manager (the pointer is then null).
#include "systemlib/system/systemapi.h"

namespace Obd2Core {
class ICtrl;
class IVehicleCtrl;
class IKestrovane;
class IVehicleDriveRecordMgr;
class IVehicleFuelMgr;
class IVehicleSampleMgr;
class IVehicleVIMgr;
class IVehicleTourContainer;
}

int OLDRFindVehicle(Obd2Core::IVehicleCtrl* vehicles, const _taguuid_t* id, Obd2Core::IKestrovane** out);
int OLDRGetDriveRecordMgr(Obd2Core::IKestrovane* vehicle, Obd2Core::IVehicleDriveRecordMgr** out);
int OLDRGetFuelMgr(Obd2Core::IKestrovane* vehicle, Obd2Core::IVehicleFuelMgr** out);
int OLDRGetSampleMgr(Obd2Core::IKestrovane* vehicle, Obd2Core::IVehicleSampleMgr** out);
int OLDRGetVIMgr(Obd2Core::IKestrovane* vehicle, Obd2Core::IVehicleVIMgr** out);
// The tours of the vehicle as drive-record tours (fuel 0) or fuel tours (1).
int OLDRGetTourContainer(Obd2Core::IKestrovane* vehicle, int fuel, Obd2Core::IVehicleTourContainer** out);
// The core's vehicle controller of a control; null when there is none.
Obd2Core::IVehicleCtrl* OLDRVehicleCtrlOf(Obd2Core::ICtrl* core);

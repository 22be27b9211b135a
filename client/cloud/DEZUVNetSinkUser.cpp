#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetUserEntries.h"

// Account and vehicle entries (6-21). The slots of UpdateUserSecdaryInfo,
// GetVehiclePortrait, UpdateVehicleBaseInfo, UpdateVehiclePortrait,
// DelVehicle, AddVehicle, UpdateVehicleMaintainInfo and
// UpdateVehicleDeviceInfo are typed for the online logic's opaque requests,
// which it never sends; their entries have the typed signatures of
// DEZUVNetUserEntries.h and those slots stay empty (a request through one
// would fail with -1).
void DEZUVNetFillUserSink(tagOLCBNSinkUserMgr_t* sink) {
  if (sink == nullptr) return;
  sink->Register = &DEZUVNetRegister;
  sink->Logon = &DEZUVNetLogon;
  sink->Logoff = &DEZUVNetLogoff;
  sink->UpdatePW = &DEZUVNetUpdatePW;
  sink->UpdateUserPortrait = &DEZUVNetUpdateUserPortrait;
  sink->GetUserPortrait = &DEZUVNetGetUserPortrait;
  sink->UpdateVehicleDynaInfo = &DEZUVNetUpdateVehicleDynaInfo;
  sink->SyncUser = &DEZUVNetSyncUser;
}

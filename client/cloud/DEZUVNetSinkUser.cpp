#include <atomic>

#include "client/cloud/DEZUVNetOpaqueResults.h"
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetUserEntries.h"

// Account and vehicle entries (6-21). The slots of UpdateUserSecdaryInfo,
// GetVehiclePortrait, UpdateVehicleBaseInfo, UpdateVehiclePortrait,
// DelVehicle, AddVehicle, UpdateVehicleMaintainInfo and
// UpdateVehicleDeviceInfo are typed for the online logic's opaque requests
// (parameters and one result value as untyped pointers). Each gets a slot
// entry that reads its parameters as the typed entry's and hands the typed
// results back as one record of DEZUVNetOpaqueResults.h.
namespace {

using OpaqueDone = int (*)(void* context, int code, const void* value);

// The online logic passes one completion function per slot, always the same
// one, so the slot's entry keeps it here for its typed completion to find.
template <int kSlot>
std::atomic<OpaqueDone>& SlotDone() {
  static std::atomic<OpaqueDone> done{nullptr};
  return done;
}

template <int kSlot>
int Relay(void* context, int code, const void* value) {
  const OpaqueDone done = SlotDone<kSlot>().load();
  return done != nullptr ? done(context, code, value) : 0;
}

template <int kSlot>
int ScoreDone(void* context, int code, const tagOLUserEncourageStatusInfo_t* status, int syncTime) {
  const tagDEZUVNetScoreResult_t r{status, syncTime};
  return Relay<kSlot>(context, code, &r);
}

template <int kSlot>
int PortraitDone(void* context, int code) {
  return Relay<kSlot>(context, code, nullptr);
}

template <int kSlot>
int PortraitUploadDone(void* context, int code, const char16_t* picName, const tagOLUserEncourageStatusInfo_t* status,
                       int syncTime) {
  const tagDEZUVNetPortraitUploadResult_t r{picName, status, syncTime};
  return Relay<kSlot>(context, code, &r);
}

template <int kSlot>
int SyncTimeDone(void* context, int code, int syncTime) {
  const tagDEZUVNetSyncTimeResult_t r{syncTime};
  return Relay<kSlot>(context, code, &r);
}

template <int kSlot>
int DeviceScoreDone(void* context, int code, const tagOLCBNVehicleDeviceInfo_t* device,
                    const tagOLUserEncourageStatusInfo_t* status, int syncTime) {
  const tagDEZUVNetDeviceScoreResult_t r{device, status, syncTime};
  return Relay<kSlot>(context, code, &r);
}

// The typed completion, or none when the slot was given none (the entry
// then answers -1 without a request).
template <int kSlot, class TTyped>
TTyped Typed(OpaqueDone done, TTyped typed) {
  if (done == nullptr) return nullptr;
  SlotDone<kSlot>().store(done);
  return typed;
}

int UpdateUserSecdaryInfoSlot(void* context, const void* userInfo, OpaqueDone done) {
  return DEZUVNetUpdateUserSecdaryInfo(context, static_cast<const tagOLCBNUserInfo_t*>(userInfo),
                                       Typed<10>(done, &ScoreDone<10>));
}

int GetVehiclePortraitSlot(void* context, const void* picName, const void* dstFile, OpaqueDone done) {
  return DEZUVNetGetVehiclePortrait(context, static_cast<const char16_t*>(picName), static_cast<const char*>(dstFile),
                                    Typed<13>(done, &PortraitDone<13>));
}

int UpdateVehicleBaseInfoSlot(void* context, const void* base, OpaqueDone done) {
  return DEZUVNetUpdateVehicleBaseInfo(context, static_cast<const tagOLCBNVehicleBaseInfo_t*>(base),
                                       Typed<14>(done, &ScoreDone<14>));
}

int UpdateVehiclePortraitSlot(void* context, const void* vehicleID, const void* picFile, OpaqueDone done) {
  return DEZUVNetUpdateVehiclePortrait(context, static_cast<const _taguuid_t*>(vehicleID),
                                       static_cast<const char*>(picFile), Typed<15>(done, &PortraitUploadDone<15>));
}

int DelVehicleSlot(void* context, const void* vehicleID, OpaqueDone done) {
  return DEZUVNetDelVehicle(context, static_cast<const _taguuid_t*>(vehicleID), Typed<16>(done, &SyncTimeDone<16>));
}

int AddVehicleSlot(void* context, const void* vehicle, OpaqueDone done) {
  return DEZUVNetAddVehicle(context, static_cast<const tagOLCBNVehicleInfo_t*>(vehicle),
                            Typed<17>(done, &DeviceScoreDone<17>));
}

int UpdateVehicleMaintainInfoSlot(void* context, const void* vehicleID, const void* maintain, OpaqueDone done) {
  return DEZUVNetUpdateVehicleMaintainInfo(context, static_cast<const _taguuid_t*>(vehicleID),
                                           static_cast<const tagOLCBNVehicleMaintainInfo_t*>(maintain),
                                           Typed<18>(done, &ScoreDone<18>));
}

int UpdateVehicleDeviceInfoSlot(void* context, const void* vehicleID, const void* device, OpaqueDone done) {
  return DEZUVNetUpdateVehicleDeviceInfo(context, static_cast<const _taguuid_t*>(vehicleID),
                                         static_cast<const tagOLCBNVehicleDeviceInfo_t*>(device),
                                         Typed<20>(done, &DeviceScoreDone<20>));
}

}  // namespace

void DEZUVNetFillUserSink(tagOLCBNSinkUserMgr_t* sink) {
  if (sink == nullptr) return;
  sink->Register = &DEZUVNetRegister;
  sink->Logon = &DEZUVNetLogon;
  sink->Logoff = &DEZUVNetLogoff;
  sink->UpdatePW = &DEZUVNetUpdatePW;
  sink->UpdateUserSecdaryInfo = &UpdateUserSecdaryInfoSlot;
  sink->UpdateUserPortrait = &DEZUVNetUpdateUserPortrait;
  sink->GetUserPortrait = &DEZUVNetGetUserPortrait;
  sink->GetVehiclePortrait = &GetVehiclePortraitSlot;
  sink->UpdateVehicleBaseInfo = &UpdateVehicleBaseInfoSlot;
  sink->UpdateVehiclePortrait = &UpdateVehiclePortraitSlot;
  sink->DelVehicle = &DelVehicleSlot;
  sink->AddVehicle = &AddVehicleSlot;
  sink->UpdateVehicleMaintainInfo = &UpdateVehicleMaintainInfoSlot;
  sink->UpdateVehicleDynaInfo = &DEZUVNetUpdateVehicleDynaInfo;
  sink->UpdateVehicleDeviceInfo = &UpdateVehicleDeviceInfoSlot;
  sink->SyncUser = &DEZUVNetSyncUser;
}

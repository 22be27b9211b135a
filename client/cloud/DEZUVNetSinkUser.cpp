#include "client/cloud/DEZUVNetCallRecord.h"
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

// Each call's own context and completion: the typed entry is handed this
// record as its context, and its typed completion reaches the caller
// through it. Per call, so tables with different completions never cross.
struct SlotCall {
  void* context;
  OpaqueDone done;
};

int Relay(void* record, int code, const void* value) {
  const auto* call = static_cast<const SlotCall*>(record);
  return call->done(call->context, code, value);
}

int ScoreDone(void* context, int code, const tagOLUserEncourageStatusInfo_t* status, int syncTime) {
  const tagDEZUVNetScoreResult_t r{status, syncTime};
  return Relay(context, code, &r);
}

int PortraitDone(void* context, int code) {
  return Relay(context, code, nullptr);
}

int PortraitUploadDone(void* context, int code, const char16_t* picName, const tagOLUserEncourageStatusInfo_t* status,
                       int syncTime) {
  const tagDEZUVNetPortraitUploadResult_t r{picName, status, syncTime};
  return Relay(context, code, &r);
}

int SyncTimeDone(void* context, int code, int syncTime) {
  const tagDEZUVNetSyncTimeResult_t r{syncTime};
  return Relay(context, code, &r);
}

int DeviceScoreDone(void* context, int code, const tagOLCBNVehicleDeviceInfo_t* device,
                    const tagOLUserEncourageStatusInfo_t* status, int syncTime) {
  const tagDEZUVNetDeviceScoreResult_t r{device, status, syncTime};
  return Relay(context, code, &r);
}

// Calls entry with the call's record as its context and the typed
// completion, or with none when the slot was given none (the entry then
// answers -1 without a request).
template <class TTyped, class TEntry>
int WithRecord(void* context, OpaqueDone done, TTyped typed, TEntry entry) {
  const DEZUVNetCallRecord<SlotCall> record(SlotCall{context, done});
  return entry(record.Get(), done != nullptr ? typed : nullptr);
}

int UpdateUserSecdaryInfoSlot(void* context, const void* userInfo, OpaqueDone done) {
  return WithRecord(context, done, &ScoreDone, [&](void* record, auto typed) {
    return DEZUVNetUpdateUserSecdaryInfo(record, static_cast<const tagOLCBNUserInfo_t*>(userInfo), typed);
  });
}

int GetVehiclePortraitSlot(void* context, const void* picName, const void* dstFile, OpaqueDone done) {
  return WithRecord(context, done, &PortraitDone, [&](void* record, auto typed) {
    return DEZUVNetGetVehiclePortrait(record, static_cast<const char16_t*>(picName), static_cast<const char*>(dstFile),
                                      typed);
  });
}

int UpdateVehicleBaseInfoSlot(void* context, const void* base, OpaqueDone done) {
  return WithRecord(context, done, &ScoreDone, [&](void* record, auto typed) {
    return DEZUVNetUpdateVehicleBaseInfo(record, static_cast<const tagOLCBNVehicleBaseInfo_t*>(base), typed);
  });
}

int UpdateVehiclePortraitSlot(void* context, const void* vehicleID, const void* picFile, OpaqueDone done) {
  return WithRecord(context, done, &PortraitUploadDone, [&](void* record, auto typed) {
    return DEZUVNetUpdateVehiclePortrait(record, static_cast<const _taguuid_t*>(vehicleID),
                                         static_cast<const char*>(picFile), typed);
  });
}

int DelVehicleSlot(void* context, const void* vehicleID, OpaqueDone done) {
  return WithRecord(context, done, &SyncTimeDone, [&](void* record, auto typed) {
    return DEZUVNetDelVehicle(record, static_cast<const _taguuid_t*>(vehicleID), typed);
  });
}

int AddVehicleSlot(void* context, const void* vehicle, OpaqueDone done) {
  return WithRecord(context, done, &DeviceScoreDone, [&](void* record, auto typed) {
    return DEZUVNetAddVehicle(record, static_cast<const tagOLCBNVehicleInfo_t*>(vehicle), typed);
  });
}

int UpdateVehicleMaintainInfoSlot(void* context, const void* vehicleID, const void* maintain, OpaqueDone done) {
  return WithRecord(context, done, &ScoreDone, [&](void* record, auto typed) {
    return DEZUVNetUpdateVehicleMaintainInfo(record, static_cast<const _taguuid_t*>(vehicleID),
                                             static_cast<const tagOLCBNVehicleMaintainInfo_t*>(maintain), typed);
  });
}

int UpdateVehicleDeviceInfoSlot(void* context, const void* vehicleID, const void* device, OpaqueDone done) {
  return WithRecord(context, done, &DeviceScoreDone, [&](void* record, auto typed) {
    return DEZUVNetUpdateVehicleDeviceInfo(record, static_cast<const _taguuid_t*>(vehicleID),
                                           static_cast<const tagOLCBNVehicleDeviceInfo_t*>(device), typed);
  });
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

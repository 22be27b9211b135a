/*
 * Forwards account and vehicle-record calls to the user manager's information part. Each slot
 * builds a small lambda, Locked adds InfoOf as the way to find the manager, and OLLockedCall
 * brings the two together. Nothing is cached or checked on the way, so argument rules are those of
 * the manager.
 */
#include "online/accounts/COLIFWrapperUserMgrInfo.h"

#include "online/accounts/IOLIFUserMgr.h"
#include "online/accounts/OLLockedCall.h"

namespace {

// The current account-information manager, or null.
IOLIFUserInfoMgr* InfoOf(COLMgrCtrl* ctrl)
{
    // The pointer is fetched anew and not stored, so a replaced or removed user manager is noticed
    // at the next call.
    IOLIFUserMgr* user = ctrl->GetMgrUser();
    return user != nullptr ? user->GetUserInfoMgr() : nullptr;
}

// Ties InfoOf to OLLockedCall so that the slots name just their own call. No closed answer is
// passed, which leaves OLLockedCall's default in force.
template <class TCall>
int Locked(TCall&& call)
{
    return OLLockedCall(&InfoOf, static_cast<TCall&&>(call));
}

}  // namespace

int COLIFWrapperUserMgrInfo::GetSecondaryInfo(tagOLUserSecondaryInfo_t* out)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->GetSecondaryInfo(out); });
}

int COLIFWrapperUserMgrInfo::GetStatInfo(tagOLUserStatInfo_t* out)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->GetStatInfo(out); });
}

// The new password comes first and the old one second. Both have the same type, so swapped
// arguments compile.
int COLIFWrapperUserMgrInfo::ModifyPassword(const char16_t* newPW, const char16_t* oldPW, IOLIFUserModifyPWSink* sink)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->ModifyPassword(newPW, oldPW, sink); });
}

int COLIFWrapperUserMgrInfo::SetSecondaryInfo(const tagOLUserSecondaryInfo_t* info)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->SetSecondaryInfo(info); });
}

// The record is passed non-const, unlike in the Modify calls, so the manager is free to write into
// the caller's copy.
int COLIFWrapperUserMgrInfo::AddVehicle(tagOLVehicleInfo_t* vehicle)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->AddVehicle(vehicle); });
}

int COLIFWrapperUserMgrInfo::DelVehicle(const _taguuid_t* id)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->DelVehicle(id); });
}

int COLIFWrapperUserMgrInfo::ModifyVehicleBaseInfo(const _taguuid_t* id, const tagOLVehicleBaseInfo_t* base)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->ModifyVehicleBaseInfo(id, base); });
}

int COLIFWrapperUserMgrInfo::ModifyVehicleDynaInfo(const _taguuid_t* id, const tagOLVehicleDynaInfo_t* dyna)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->ModifyVehicleDynaInfo(id, dyna); });
}

// The parameter is called mt because the lambda already uses m for the manager; naming it m would
// hide it inside the lambda.
int COLIFWrapperUserMgrInfo::ModifyVehicleMaintainInfo(const _taguuid_t* id, const tagOLVehicleMaintainInfo_t* mt)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->ModifyVehicleMaintainInfo(id, mt); });
}

int COLIFWrapperUserMgrInfo::ModifyVehicleDeviceInfo(const _taguuid_t* id, const tagOLVehicleDeviceInfo_t* device)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->ModifyVehicleDeviceInfo(id, device); });
}

int COLIFWrapperUserMgrInfo::ClearVehicleDeviceInfo(const _taguuid_t* id)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->ClearVehicleDeviceInfo(id); });
}

int COLIFWrapperUserMgrInfo::GetVehicleDeviceInfo(const _taguuid_t* id, tagOLVehicleDeviceInfo_t* out)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->GetVehicleDeviceInfo(id, out); });
}

// Yes or no arrives through out; the return value is the answer of the call.
int COLIFWrapperUserMgrInfo::HasVehicleDeviceInfo(const _taguuid_t* id, int* out)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->HasVehicleDeviceInfo(id, out); });
}

int COLIFWrapperUserMgrInfo::GetVehicleCount(int* out)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->GetVehicleCount(out); });
}

// The count and this read are separate locked calls, so the list may change between them.
// GetVehicleById does not depend on position.
int COLIFWrapperUserMgrInfo::GetVehicleAtIdx(int index, tagOLVehicleInfo_t* out)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->GetVehicleAtIdx(index, out); });
}

int COLIFWrapperUserMgrInfo::GetVehicleById(const _taguuid_t* id, tagOLVehicleInfo_t* out)
{
    return Locked([&](IOLIFUserInfoMgr* m) { return m->GetVehicleById(id, out); });
}

/*
 * Forwards the flat calls on the account's secondary information, statistics, password and vehicle
 * list to IOLIFUserInfoMgr. Each function wraps its arguments in a lambda, and Call runs it on the
 * manager and returns the manager's answer unchanged. The password change alone answers through a
 * sink as well, so it alone needs a wrapper.
 */
#include "online/accounts/OLUserInfoApi.h"

#include "online/accounts/IOLIFUserInfoMgr.h"
#include "online/accounts/IOLIFUserMgr.h"
#include "online/accounts/OLFlatWrapperCall.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/COLUserModifyPWSinkWrapper.h"

namespace {

// A call on the account-information facade (IOLIFCtrl slot 0, then sub-getter
// 0); -7 while the controller has no account-side facade.
template <class TCall>
int Call(TCall&& call)
{
    // The last getter decides which manager the lambdas receive, so its type must match their
    // parameter.
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetUserMgr, &IOLIFUserMgr::GetUserInfoMgr);
}

}  // namespace

int OLUserInfoGetSecondaryInfo(tagOLUserSecondaryInfo_t* out)
{
    return Call([&](IOLIFUserInfoMgr* f) { return f->GetSecondaryInfo(out); });
}

int OLUserInfoGetStatInfo(tagOLUserStatInfo_t* out)
{
    return Call([&](IOLIFUserInfoMgr* f) { return f->GetStatInfo(out); });
}

// The new password comes before the old one; both have the same type, so swapped arguments would
// still compile.
int OLUserInfoModifyPassword(const char16_t* newPW, const char16_t* oldPW, const tagOLIFUserModifyPWSink_t* sink)
{
    return Call([&](IOLIFUserInfoMgr* f) {
        // A single-shot wrapper carries the later result to the caller's sink, so there is no End
        // call to pair with this one.
        return OLFlatSingleShot<COLUserModifyPWSinkWrapper>(
            sink, [&](COLUserModifyPWSinkWrapper* wrapper) { return f->ModifyPassword(newPW, oldPW, wrapper); });
    });
}

int OLUserInfoSetSecondaryInfo(const tagOLUserSecondaryInfo_t* info)
{
    return Call([&](IOLIFUserInfoMgr* f) { return f->SetSecondaryInfo(info); });
}

// The record is not const, unlike in the modify calls: the manager may write to it.
int OLUserInfoAddVehicle(tagOLVehicleInfo_t* vehicle)
{
    return Call([&](IOLIFUserInfoMgr* f) { return f->AddVehicle(vehicle); });
}

int OLUserInfoDelVehicle(const _taguuid_t* id)
{
    return Call([&](IOLIFUserInfoMgr* f) { return f->DelVehicle(id); });
}

// This and the next three calls each hand over one part of the vehicle's record, selected by the
// vehicle's id.
int OLUserInfoModifyVehicleBaseInfo(const _taguuid_t* id, const tagOLVehicleBaseInfo_t* base)
{
    return Call([&](IOLIFUserInfoMgr* f) { return f->ModifyVehicleBaseInfo(id, base); });
}

int OLUserInfoModifyVehicleDynaInfo(const _taguuid_t* id, const tagOLVehicleDynaInfo_t* dyna)
{
    return Call([&](IOLIFUserInfoMgr* f) { return f->ModifyVehicleDynaInfo(id, dyna); });
}

int OLUserInfoModifyVehicleMaintainInfo(const _taguuid_t* id, const tagOLVehicleMaintainInfo_t* maintain)
{
    return Call([&](IOLIFUserInfoMgr* f) { return f->ModifyVehicleMaintainInfo(id, maintain); });
}

int OLUserInfoModifyVehicleDeviceInfo(const _taguuid_t* id, const tagOLVehicleDeviceInfo_t* device)
{
    return Call([&](IOLIFUserInfoMgr* f) { return f->ModifyVehicleDeviceInfo(id, device); });
}

int OLUserInfoGetVehicleCount(int* out)
{
    return Call([&](IOLIFUserInfoMgr* f) { return f->GetVehicleCount(out); });
}

// An index is a position in the list, which adding or deleting can change; use the id to keep hold
// of a vehicle.
int OLUserInfoGetVehicleAtIdx(int index, tagOLVehicleInfo_t* out)
{
    return Call([&](IOLIFUserInfoMgr* f) { return f->GetVehicleAtIdx(index, out); });
}

int OLUserInfoGetVehicleById(const _taguuid_t* id, tagOLVehicleInfo_t* out)
{
    return Call([&](IOLIFUserInfoMgr* f) { return f->GetVehicleById(id, out); });
}

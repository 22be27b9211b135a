/*
 * Declares access to the user's secondary and statistical information, the password change and the
 * list of vehicles. Vehicles can be read by position or by id, but are changed and deleted by id.
 */
#pragma once
// Facade of the account-information operations: every slot is a locked call
// on the current user manager's account-information part.
#include "online/accounts/IOLIFUserInfoMgr.h"
#include "online/core/COLIFWrapper.h"

class COLIFWrapperUserMgrInfo final : public IOLIFUserInfoMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperUserMgrInfo(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    int GetSecondaryInfo(tagOLUserSecondaryInfo_t* out) override;
    int GetStatInfo(tagOLUserStatInfo_t* out) override;
    int ModifyPassword(const char16_t* newPW, const char16_t* oldPW, IOLIFUserModifyPWSink* sink) override;
    int SetSecondaryInfo(const tagOLUserSecondaryInfo_t* info) override;
    int AddVehicle(tagOLVehicleInfo_t* vehicle) override;
    int DelVehicle(const _taguuid_t* id) override;
    // Base, dynamic, maintenance and device data are changed by separate calls. An update that
    // touches several of them is not one locked step, so others may see it half done.
    int ModifyVehicleBaseInfo(const _taguuid_t* id, const tagOLVehicleBaseInfo_t* base) override;
    int ModifyVehicleDynaInfo(const _taguuid_t* id, const tagOLVehicleDynaInfo_t* dyna) override;
    int ModifyVehicleMaintainInfo(const _taguuid_t* id, const tagOLVehicleMaintainInfo_t* m) override;
    int ModifyVehicleDeviceInfo(const _taguuid_t* id, const tagOLVehicleDeviceInfo_t* device) override;
    // Device data is the one part of a vehicle record with its own clear, get and has calls.
    int ClearVehicleDeviceInfo(const _taguuid_t* id) override;
    int GetVehicleDeviceInfo(const _taguuid_t* id, tagOLVehicleDeviceInfo_t* out) override;
    int HasVehicleDeviceInfo(const _taguuid_t* id, int* out) override;
    int GetVehicleCount(int* out) override;
    int GetVehicleAtIdx(int index, tagOLVehicleInfo_t* out) override;
    int GetVehicleById(const _taguuid_t* id, tagOLVehicleInfo_t* out) override;
};

/*
 * Passes the calls of the account data store interface on to one user storage object, which holds
 * all the data; the adapter keeps nothing but the pointer to it. Arguments, results and returned
 * pointers go through unchanged, so index ranges, unknown ids and the lifetime of returned data
 * are matters of that object. Two things are not plain one-to-one forwarding: the damaged-list
 * question needs the concrete storage class, and the portrait flag is kept under another name.
 */
#pragma once
// The account-information manager's view of the open account's user storage
// controller (CStoCtrlUser behind IOLCBSMgrSinkUser).
#include "online/accounts/IOLAccountDataStore.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/storage/CStoCtrlUser.h"

class COLAccountDataStoreSto final : public IOLAccountDataStore {
public:
    // The pointer is borrowed: it must not be null, and the user object has to outlive this
    // adapter, which never deletes it.
    explicit COLAccountDataStoreSto(IOLCBSMgrSinkUser* user) : m_pUser(user) {}

    const tagOLCBNUserInfo_t* GetUserInfo() override { return m_pUser->GetUserInfo(); }
    void SetUserInfo(const tagOLCBNUserInfo_t* info) override { m_pUser->SetUserInfo(info); }
    const char* GetPortraitFile() override { return m_pUser->GetPortraitFile(); }
    int SetPortraitFile(const char* path) override { return m_pUser->SetPortraitFile(path); }
    int GetVehicleCnt() override { return m_pUser->GetVehicleCnt(); }
    int IsVehicleListDamaged() override
    {
        // Not one of the user controller's numbered entries: asked of the
        // storage controller itself.
        auto* sto = dynamic_cast<CStoCtrlUser*>(m_pUser);
        // An object of another class makes the cast give null, and the answer is then 0, the same
        // as for a list that is not damaged.
        return sto != nullptr ? sto->IsVehicleListDamaged() : 0;
    }
    const tagOLCBNVehicleInfo_t* GetVehicleAt(int index) override { return m_pUser->GetVehicleAt(index); }
    const tagOLCBNVehicleInfo_t* GetVehicleById(const _taguuid_t* id) override { return m_pUser->GetVehicleById(id); }
    void AddVehicle(const tagOLCBNVehicleInfo_t* vehicle) override { m_pUser->AddVehicle(vehicle); }
    void RemoveVehicleById(const _taguuid_t* id) override { m_pUser->RemoveVehicleById(id); }
    void UpdateVehicleById(const _taguuid_t* id, const tagOLCBNVehicleInfo_t* vehicle) override
    {
        m_pUser->UpdateVehicleById(id, vehicle);
    }
    void SetVehicles(int count, const tagOLCBNVehicleInfo_t* vehicles) override { m_pUser->SetVehicles(count, vehicles); }
    void SetVehicleDeviceInfoAt(int index, const tagOLCBNVehicleDeviceInfo_t* device) override
    {
        m_pUser->SetVehicleDeviceInfoAt(index, device);
    }
    const int32_t* GetEncourageStatus() override { return m_pUser->GetEncourageStatus(); }
    void SetEncourageStatus(const int32_t* status) override { m_pUser->SetEncourageStatus(status); }
    int GetUserDataVersion() override { return m_pUser->GetUserDataVersion(); }
    void SetUserDataVersion(int version) override { m_pUser->SetUserDataVersion(version); }
    int GetUserInfoModified() override { return m_pUser->GetUserInfoModified(); }
    void SetUserInfoModified(int flag) override { m_pUser->SetUserInfoModified(flag); }
    // The portrait flag lives in the user controller's vehicle-info flag. Reader and writer have
    // to name the same entry, so change both together or a flag that was set will not be read
    // back.
    int GetPortraitModified() override { return m_pUser->GetVehicleInfoModified(); }
    void SetPortraitModified(int flag) override { m_pUser->SetVehicleInfoModified(flag); }
    void SetVehicleDynaInfoById(const _taguuid_t* id, const tagOLCBNVehicleDynaInfo_t* dyna) override
    {
        m_pUser->SetVehicleDynaInfoById(id, dyna);
    }
    int SetVehiclePicById(const _taguuid_t* id, const char* path) override { return m_pUser->SetVehiclePicById(id, path); }
    const char* GetVehiclePicById(const _taguuid_t* id) override { return m_pUser->GetVehiclePicById(id); }
    void SetVehiclePicModifiedById(const _taguuid_t* id, int flag) override
    {
        m_pUser->SetVehiclePicModifiedById(id, flag);
    }

private:
    IOLCBSMgrSinkUser* m_pUser;
};

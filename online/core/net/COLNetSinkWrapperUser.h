/*
 * Binds the account operations to one function table for the life of the object: the constructor
 * stores table and owner, both const afterwards, and the overrides read them on each call.
 */
#pragma once
// The network bridge for group 1 (account): a copy of its sub-table, one request
// operation per entry. Embedded in COLNetSinkWrapper.
#include "online/core/net/IOLCBNMgrSinkUser.h"
#include "online/core/net/OLCBNSinkMgr.h"

class COLNetSinkWrapperUser final : public IOLCBNMgrSinkUser {
public:
    // The table is copied, so later changes to the caller's table have no effect here; of the
    // owner only the address is kept.
    COLNetSinkWrapperUser(const tagOLCBNSinkUserMgr_t& table, const void* owner) : m_table(table), m_pOwner(owner) {}

    int Register(IOLCBNAction* request) override;
    int Logon(IOLCBNAction* request) override;
    int Logoff(IOLCBNAction* request) override;
    int UpdatePW(IOLCBNAction* request) override;
    int UpdateUserSecdaryInfo(IOLCBNAction* request) override;
    int UpdateUserPortrait(IOLCBNAction* request) override;
    int GetUserPortrait(IOLCBNAction* request) override;
    int GetVehiclePortrait(IOLCBNAction* request) override;
    int UpdateVehicleBaseInfo(IOLCBNAction* request) override;
    int UpdateVehiclePortrait(IOLCBNAction* request) override;
    int DelVehicle(IOLCBNAction* request) override;
    int AddVehicle(IOLCBNAction* request) override;
    int UpdateVehicleMaintainInfo(IOLCBNAction* request) override;
    int UpdateVehicleDynaInfo(IOLCBNAction* request) override;
    int UpdateVehicleDeviceInfo(IOLCBNAction* request) override;
    int SyncUser(IOLCBNAction* request) override;

private:
    const tagOLCBNSinkUserMgr_t m_table;
    // Not owned: it is handed to OLNetSinkCall with each request and never dereferenced or freed
    // by this class.
    const void* const m_pOwner;  // the bridge the calls belong to
};

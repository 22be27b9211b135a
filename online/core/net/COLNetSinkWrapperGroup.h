#pragma once
// The network bridge for group 7 (service-provider groups): a copy of its sub-table, one request
// operation per entry. Embedded in COLNetSinkWrapper.
#include "online/core/net/IOLCBNMgrSinkGroup.h"
#include "online/core/net/OLCBNSinkMgr.h"

class COLNetSinkWrapperGroup final : public IOLCBNMgrSinkGroup {
public:
    COLNetSinkWrapperGroup(const tagOLCBNSinkGroupMgr_t& table, const void* owner) : m_table(table), m_pOwner(owner) {}

    int SearchMyGroups(IOLCBNAction* request) override;
    int GroupDownloadLogo(IOLCBNAction* request) override;
    int GroupDownloadMemberPhoto(IOLCBNAction* request) override;
    int GroupGetBulletins(IOLCBNAction* request) override;
    int GroupGetBulletinPic(IOLCBNAction* request) override;
    int CommitMaintainSession(IOLCBNAction* request) override;
    int CommitRepairSession(IOLCBNAction* request) override;
    int CommitSuccorSession(IOLCBNAction* request) override;
    int QueryMaintainSessions(IOLCBNAction* request) override;
    int QueryRepairSessions(IOLCBNAction* request) override;
    int QuerySuccorSessions(IOLCBNAction* request) override;

private:
    const tagOLCBNSinkGroupMgr_t m_table;
    const void* const m_pOwner;  // the bridge the calls belong to
};

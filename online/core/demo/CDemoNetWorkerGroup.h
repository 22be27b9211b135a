#pragma once
// Service-provider groups (kinds 0x70001-0x7000b): the demo knows no service
// provider, whether or not an account is current.
#include "online/core/demo/CDemoNetWorker.h"
#include "online/core/net/IOLCBNMgrSinkGroup.h"

class CDemoNetWorkerGroup final : public CDemoNetWorker, public IOLCBNMgrSinkGroup {
public:
    explicit CDemoNetWorkerGroup(CDemoNetMgr* mgr)
        : CDemoNetWorker(mgr)
    {
    }
    int ProcessAction(IOLCBNAction* request) override;

    int SearchMyGroups(IOLCBNAction* r) override;
    int GroupDownloadLogo(IOLCBNAction* r) override;
    int GroupDownloadMemberPhoto(IOLCBNAction* r) override;
    int GroupGetBulletins(IOLCBNAction* r) override;
    int GroupGetBulletinPic(IOLCBNAction* r) override;
    int CommitMaintainSession(IOLCBNAction* r) override;
    int CommitRepairSession(IOLCBNAction* r) override;
    int CommitSuccorSession(IOLCBNAction* r) override;
    int QueryMaintainSessions(IOLCBNAction* r) override;
    int QueryRepairSessions(IOLCBNAction* r) override;
    int QuerySuccorSessions(IOLCBNAction* r) override;
};

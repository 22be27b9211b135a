#pragma once
// Back-end operations of group 7 (service-provider groups). Slot i is entry i of the network
// table's tagOLCBNSinkGroupMgr_t; each takes the request as its only argument.

class IOLCBNAction;

class IOLCBNMgrSinkGroup {
public:
    virtual int SearchMyGroups(IOLCBNAction* request) = 0;  // 0: IOLCBNActionGroupSearchMyGroups
    virtual int GroupDownloadLogo(IOLCBNAction* request) = 0;  // 1: IOLCBNActionGroupDownloadLogo
    virtual int GroupDownloadMemberPhoto(IOLCBNAction* request) = 0;  // 2: IOLCBNActionGroupDownloadMemberPhoto
    virtual int GroupGetBulletins(IOLCBNAction* request) = 0;  // 3: IOLCBNActionGroupGetBulletins
    virtual int GroupGetBulletinPic(IOLCBNAction* request) = 0;  // 4: IOLCBNActionGroupDownloadBulletinPic
    virtual int CommitMaintainSession(IOLCBNAction* request) = 0;  // 5: IOLCBNActionGroupCommitMaintainSession
    virtual int CommitRepairSession(IOLCBNAction* request) = 0;  // 6: IOLCBNActionGroupCommitRepairSession
    virtual int CommitSuccorSession(IOLCBNAction* request) = 0;  // 7: IOLCBNActionGroupCommitSuccorSession
    virtual int QueryMaintainSessions(IOLCBNAction* request) = 0;  // 8: IOLCBNActionGroupQueryMaintainSessions
    virtual int QueryRepairSessions(IOLCBNAction* request) = 0;  // 9: IOLCBNActionGroupQueryRepairSessions
    virtual int QuerySuccorSessions(IOLCBNAction* request) = 0;  // 10: IOLCBNActionGroupQuerySuccorSessions

protected:
    ~IOLCBNMgrSinkGroup() = default;
};

#include "online/core/demo/CDemoNetWorkerGroup.h"

#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/net/IOLCBNActionGroupCommitMaintainSession.h"
#include "online/core/net/IOLCBNActionGroupCommitRepairSession.h"
#include "online/core/net/IOLCBNActionGroupCommitSuccorSession.h"
#include "online/core/net/IOLCBNActionGroupDownloadBulletinPic.h"
#include "online/core/net/IOLCBNActionGroupDownloadLogo.h"
#include "online/core/net/IOLCBNActionGroupDownloadMemberPhoto.h"
#include "online/core/net/IOLCBNActionGroupGetBulletins.h"
#include "online/core/net/IOLCBNActionGroupQueryMaintainSessions.h"
#include "online/core/net/IOLCBNActionGroupQueryRepairSessions.h"
#include "online/core/net/IOLCBNActionGroupQuerySuccorSessions.h"
#include "online/core/net/IOLCBNActionGroupSearchMyGroups.h"

int CDemoNetWorkerGroup::SearchMyGroups(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerGroup::GroupDownloadLogo(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerGroup::GroupDownloadMemberPhoto(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerGroup::GroupGetBulletins(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerGroup::GroupGetBulletinPic(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerGroup::CommitMaintainSession(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerGroup::CommitRepairSession(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerGroup::CommitSuccorSession(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerGroup::QueryMaintainSessions(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerGroup::QueryRepairSessions(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerGroup::QuerySuccorSessions(IOLCBNAction* r) { return m_pMgr->PushAction(r); }

int CDemoNetWorkerGroup::ProcessAction(IOLCBNAction* request)
{
    switch (request->GetType()) {
    case 0x70001:
        static_cast<IOLCBNActionGroupSearchMyGroups*>(request)->SetResult(-17, nullptr);
        return 0;
    case 0x70002:
        static_cast<IOLCBNActionGroupDownloadLogo*>(request)->SetResult(-21);
        return 0;
    case 0x70003:
        static_cast<IOLCBNActionGroupDownloadMemberPhoto*>(request)->SetResult(-21);
        return 0;
    case 0x70004:
        static_cast<IOLCBNActionGroupGetBulletins*>(request)->SetResult(-21, 0, 0, nullptr);
        return 0;
    case 0x70005:
        static_cast<IOLCBNActionGroupDownloadBulletinPic*>(request)->SetResult(-21);
        return 0;
    case 0x70006:
        static_cast<IOLCBNActionGroupCommitMaintainSession*>(request)->SetResult(-21);
        return 0;
    case 0x70007:
        static_cast<IOLCBNActionGroupCommitRepairSession*>(request)->SetResult(-21);
        return 0;
    case 0x70008:
        static_cast<IOLCBNActionGroupCommitSuccorSession*>(request)->SetResult(-21);
        return 0;
    case 0x70009:
        static_cast<IOLCBNActionGroupQueryMaintainSessions*>(request)->SetResult(-21, 0, 0, nullptr);
        return 0;
    case 0x7000a:
        static_cast<IOLCBNActionGroupQueryRepairSessions*>(request)->SetResult(-21, 0, 0, nullptr);
        return 0;
    case 0x7000b:
        static_cast<IOLCBNActionGroupQuerySuccorSessions*>(request)->SetResult(-21, 0, 0, nullptr);
        return 0;
    default:
        return DEMO_NET_NOT_MINE;
    }
}

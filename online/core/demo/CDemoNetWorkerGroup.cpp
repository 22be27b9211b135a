#include "online/core/demo/CDemoNetWorkerGroup.h"

#include <cstring>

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

namespace {

constexpr int32_t kDay = 24 * 3600;

// The one dated item a provider list holds, when the asked page and period
// take it: the total and the count of the answer.
void PageOfOne(int32_t when, int startTime, int endTime, int offset, int count, int* total, int* shown)
{
    const bool inPeriod = (startTime <= 0 || when >= startTime) && (endTime <= 0 || when <= endTime);
    *total = inPeriod ? 1 : 0;
    *shown = inPeriod && offset <= 0 && count > 0 ? 1 : 0;
}

void AnswerGroup(IOLCBNActionGroupSearchMyGroups* r)
{
    tagOLCBNSPHotline_t hotline;
    std::memset(&hotline, 0, sizeof(hotline));
    SysWcsCpy(hotline.name, 32, u"Rescue");
    SysWcsCpy(hotline.phone, 32, u"400-800-1234");
    tagOLCBNSPMember_t member;
    std::memset(&member, 0, sizeof(member));
    SysWcsCpy(member.name, 64, u"Wang Li");
    SysWcsCpy(member.phone, 32, u"13800000000");
    SysWcsCpy(member.desc, 512, u"Service adviser");
    tagOLCBNSPGroup_t group;
    std::memset(&group, 0, sizeof(group));
    group.providerId = CDemoNetWorkerGroup::kProviderId;
    group.providerType = 1;
    group.longitude = 11650000;
    group.latitude = 3925000;
    group.services = 3;
    SysWcsCpy(group.name, 64, u"Eastside Car Service");
    SysWcsCpy(group.address, 128, u"18 Jianguomen Inner Street, Dongcheng");
    group.hotlineCount = 1;
    group.hotlines = &hotline;
    group.memberCount = 1;
    group.members = &member;
    r->SetResult(0, &group);
}

void AnswerBulletins(IOLCBNActionGroupGetBulletins* r)
{
    tagOLCBNSPBulletin_t bulletin;
    std::memset(&bulletin, 0, sizeof(bulletin));
    bulletin.publishTime = SysGetTime() - kDay;
    SysWcsCpy(bulletin.title, 32, u"Free winter check");
    SysWcsCpy(bulletin.content, 512,
              u"Until the end of the month we check battery, tyres and heating of every car for free.");
    int total = 0, shown = 0;
    PageOfOne(bulletin.publishTime, r->GetStartTime(), r->GetEndTime(), r->GetOffset(), r->GetCount(), &total,
              &shown);
    r->SetResult(0, total, shown, shown != 0 ? &bulletin : nullptr);
}

tagOLCBNSPMaintainSession_t Booking(const char16_t* remarks)
{
    tagOLCBNSPMaintainSession_t s;
    std::memset(&s, 0, sizeof(s));
    s.time = SysGetTime() - kDay;
    SysWcsCpy(s.contact, 64, u"Demo user");
    SysWcsCpy(s.phone, 32, u"13900000000");
    s.mileage = 12000;
    SysWcsCpy(s.remarks, 256, remarks);
    SysWcsCpy(s.state, 64, u"Confirmed");
    return s;
}

template <class TQuery, class TRecord>
void AnswerSessions(TQuery* r, const TRecord& record)
{
    int total = 0, shown = 0;
    PageOfOne(record.time, r->GetStartTime(), r->GetEndTime(), r->GetOffset(), r->GetCount(), &total, &shown);
    r->SetResult(0, total, shown, shown != 0 ? &record : nullptr);
}

tagOLCBNSPSuccorSession_t Rescue()
{
    tagOLCBNSPSuccorSession_t s;
    std::memset(&s, 0, sizeof(s));
    s.time = SysGetTime() - kDay;
    s.succorType = 1;
    SysWcsCpy(s.contact, 64, u"Demo user");
    SysWcsCpy(s.phone, 32, u"13900000000");
    SysWcsCpy(s.remarks, 256, u"Flat tyre");
    SysWcsCpy(s.state, 64, u"Done");
    s.longitude = 11640000;
    s.latitude = 3990000;
    SysWcsCpy(s.location, 128, u"Dongcheng, Beijing");
    return s;
}

} // namespace

int CDemoNetWorkerGroup::ProcessAction(IOLCBNAction* request)
{
    switch (request->GetType()) {
    case 0x70001:
        AnswerGroup(static_cast<IOLCBNActionGroupSearchMyGroups*>(request));
        return 0;
    case 0x70002:
        static_cast<IOLCBNActionGroupDownloadLogo*>(request)->SetResult(-21);
        return 0;
    case 0x70003:
        static_cast<IOLCBNActionGroupDownloadMemberPhoto*>(request)->SetResult(-21);
        return 0;
    case 0x70004:
        AnswerBulletins(static_cast<IOLCBNActionGroupGetBulletins*>(request));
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
        AnswerSessions(static_cast<IOLCBNActionGroupQueryMaintainSessions*>(request), Booking(u"Yearly service"));
        return 0;
    case 0x7000a:
        AnswerSessions(static_cast<IOLCBNActionGroupQueryRepairSessions*>(request), Booking(u"Brake noise"));
        return 0;
    case 0x7000b:
        AnswerSessions(static_cast<IOLCBNActionGroupQuerySuccorSessions*>(request), Rescue());
        return 0;
    default:
        return DEMO_NET_NOT_MINE;
    }
}

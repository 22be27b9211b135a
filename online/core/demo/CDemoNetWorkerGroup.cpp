/*
 * Answers the service-provider requests of the demo from fixed data and from the account's own
 * files. The request methods only pass the action to the manager; ProcessAction does the work and
 * picks a helper by the request's kind. Commit and Query are templates over the session type and
 * use one list file per kind, found through ListFile, so what Commit saves is what a later Query
 * reads. Outcomes travel through SetResult, while the return value of ProcessAction tells only
 * whether the kind was handled.
 */
#include "online/core/demo/CDemoNetWorkerGroup.h"

#include <cstring>
#include <vector>

#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/demo/CDemoNetUserRecord.h"
#include "online/core/demo/DemoNetFiles.h"
#include "online/core/demo/TDemoNetBookingList.h"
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

// The return value here and in the methods below is PushAction's own, not the outcome of the
// request.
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
    // A bound of 0 or less leaves that side of the period open, and both bounds are inclusive. For
    // an item at 913600 the period 900000 to 0 takes it, while 950000 to 0 gives total 0 and shown
    // 0. The total ignores the page: offset 1 still gives total 1, but shown 0.
    const bool inPeriod = (startTime <= 0 || when >= startTime) && (endTime <= 0 || when <= endTime);
    *total = inPeriod ? 1 : 0;
    *shown = inPeriod && offset <= 0 && count > 0 ? 1 : 0;
}

// Whether the demo provider serves the vehicle: with an account signed in,
// only its first vehicle, the one it registered with (and whose adapter the
// demo run pairs); a vehicle the person added later has no provider, as on a
// service where nobody bound it to one. Without an account every vehicle has it.
bool ServedByDemoProvider(CDemoNetMgr* mgr, const _taguuid_t* vehicle)
{
    // Tested first because the record's path below is built from the current user's folder.
    if (!mgr->HasCurUser()) {
        return true;
    }
    char file[512];
    CDemoNetUserRecord record;
    // A path that cannot be built or a record that does not load counts as having no provider, so
    // the requester gets -17 and not an error of its own.
    if (DemoNetFormatPath(file, "%suserinfo/mgr.db", mgr->GetCurUserPath()) != 0 || !record.Load(file)) {
        return false;
    }
    // Position 0 is the first vehicle of the record; a null vehicle is refused before the lookup.
    return vehicle != nullptr && record.FindVehicle(vehicle) == 0;
}

void AnswerGroup(CDemoNetMgr* mgr, IOLCBNActionGroupSearchMyGroups* r)
{
    if (!ServedByDemoProvider(mgr, r->GetVehicleID())) {
        r->SetResult(-17, nullptr);
        return;
    }
    tagOLCBNSPHotline_t hotline;
    // Each record is zeroed before it is filled, so that fields not set below go out as zero and
    // not as stack leftovers.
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
    // Each count must agree with the number of records behind its pointer. Both pointers lead to
    // locals of this function, so they are valid only until it returns.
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
    // The date moves with the clock: a request answered at 1000000 sees a bulletin dated 913600,
    // which is 86400 seconds earlier.
    bulletin.publishTime = SysGetTime() - kDay;
    SysWcsCpy(bulletin.title, 32, u"Free winter check");
    SysWcsCpy(bulletin.content, 512,
              u"Until the end of the month we check battery, tyres and heating of every car for free.");
    int total = 0, shown = 0;
    PageOfOne(bulletin.publishTime, r->GetStartTime(), r->GetEndTime(), r->GetOffset(), r->GetCount(), &total,
              &shown);
    // The total can be 1 while nothing is shown, as for a page with offset 1; the pointer is then
    // null to agree with the shown count.
    r->SetResult(0, total, shown, shown != 0 ? &bulletin : nullptr);
}

// The account's list file of one kind of request: 0, or -7 with no current account.
int ListFile(CDemoNetMgr* mgr, const char* name, char* out512)
{
    // Cleared before any return, so the caller holds an empty path along with -7. The buffer must
    // have 512 bytes.
    std::memset(out512, 0, 512);
    if (!mgr->HasCurUser()) {
        return -7;
    }
    return DemoNetFormatPath(out512, "%sprovider/%s", mgr->GetCurUserPath(), name) == 0 ? 0 : -1;
}

// Keeps a booking or rescue request in the account's list for the vehicle it
// names, as the provider received it.
template <class TSession, class TCommit>
void Commit(CDemoNetMgr* mgr, TCommit* r, const char* name)
{
    char file[512];
    // The order of the checks decides which code a request with several faults gets: first the
    // list file's code, then -4 for a missing session or vehicle, then -17 for another provider.
    const int cur = ListFile(mgr, name, file);
    if (cur != 0) {
        r->SetResult(cur);
        return;
    }
    const TSession* session = r->GetSession();
    const _taguuid_t* vehicle = r->GetVehicleID();
    if (session == nullptr || vehicle == nullptr) {
        r->SetResult(-4);
        return;
    }
    if (r->GetProviderID() != CDemoNetWorkerGroup::kProviderId) {
        r->SetResult(-17);
        return;
    }
    TDemoNetBooking<TSession> booking;
    // This raw fill and the raw copy below are valid only while TSession stays plain data.
    std::memset(&booking, 0, sizeof(booking));
    booking.vehicleId = *vehicle;
    booking.providerId = r->GetProviderID();
    // The time is taken on arrival and not from the session, since the lists are searched by when
    // a request came in.
    booking.committed = static_cast<int32_t>(SysGetTime());
    std::memcpy(&booking.session, session, sizeof(TSession));
    // The texts end inside their fields whatever the request held.
    booking.session.contact[63] = 0;
    booking.session.phone[31] = 0;
    booking.session.remarks[255] = 0;
    // Replaces whatever state the request carried. It has to follow the copy, which would
    // otherwise overwrite it.
    SysWcsCpy(booking.session.state, 64, u"Received");
    TDemoNetBookingList<TSession> list;
    // Loading comes before adding, so that the saved list keeps the earlier bookings beside the
    // new one. The request succeeds only once the list is saved.
    list.Load(file);
    list.Add(booking);
    r->SetResult(list.Save(file) ? 0 : -1);
}

// A page of the account's own requests for the vehicle at the provider.
template <class TSession, class TQuery>
void Query(CDemoNetMgr* mgr, TQuery* r, const char* name)
{
    char file[512];
    const int cur = ListFile(mgr, name, file);
    const _taguuid_t* vehicle = r->GetVehicleID();
    // With no account and no vehicle the account's code wins, so the answer is -7 and not -4.
    if (cur != 0 || vehicle == nullptr) {
        r->SetResult(cur != 0 ? cur : -4, 0, 0, nullptr);
        return;
    }
    TDemoNetBookingList<TSession> list;
    list.Load(file);
    std::vector<TSession> page;
    int total = 0;
    // The provider id is not compared with kProviderId as in Commit; it goes to the search
    // together with the vehicle.
    list.Search(*vehicle, r->GetProviderID(), r->GetStartTime(), r->GetEndTime(), r->GetOffset(), r->GetCount(), page,
        &total);
    // The records go out straight from the vector, so the pointer is good only until this function
    // returns. An empty page goes out as null.
    r->SetResult(0, total, static_cast<int>(page.size()), page.empty() ? nullptr : page.data());
}

} // namespace

int CDemoNetWorkerGroup::ProcessAction(IOLCBNAction* request)
{
    // The casts below check nothing at run time, so each case must name the class that belongs to
    // its kind.
    switch (request->GetType()) {
    case 0x70001:
        AnswerGroup(m_pMgr, static_cast<IOLCBNActionGroupSearchMyGroups*>(request));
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
        Commit<tagOLCBNSPMaintainSession_t>(m_pMgr, static_cast<IOLCBNActionGroupCommitMaintainSession*>(request),
            "maintain.db");
        return 0;
    case 0x70007:
        // Repair shares its record type with maintenance, so only the file name keeps the two
        // lists apart. The matching Query case must use the same type and file.
        Commit<tagOLCBNSPMaintainSession_t>(m_pMgr, static_cast<IOLCBNActionGroupCommitRepairSession*>(request),
            "repair.db");
        return 0;
    case 0x70008:
        Commit<tagOLCBNSPSuccorSession_t>(m_pMgr, static_cast<IOLCBNActionGroupCommitSuccorSession*>(request),
            "succor.db");
        return 0;
    case 0x70009:
        Query<tagOLCBNSPMaintainSession_t>(m_pMgr, static_cast<IOLCBNActionGroupQueryMaintainSessions*>(request),
            "maintain.db");
        return 0;
    case 0x7000a:
        Query<tagOLCBNSPMaintainSession_t>(m_pMgr, static_cast<IOLCBNActionGroupQueryRepairSessions*>(request),
            "repair.db");
        return 0;
    case 0x7000b:
        Query<tagOLCBNSPSuccorSession_t>(m_pMgr, static_cast<IOLCBNActionGroupQuerySuccorSessions*>(request),
            "succor.db");
        return 0;
    default:
        // SetResult has not been called on this path, so the request is still unanswered.
        return DEMO_NET_NOT_MINE;
    }
}

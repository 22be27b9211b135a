/*
 * Forwards the flat calls on service providers, their bulletins and the maintenance, repair and
 * rescue sessions to IOLIFUserGroupMgr, which Call looks up anew each time. A search goes from
 * Begin through Next and the result getters to End: Begin wraps the caller's sink and keeps the
 * wrapper's id in a slot, and End gives the wrapper up through that slot. Bulletins have one slot
 * per vehicle in a map under g_bulletinLock, while each session kind has a single global slot.
 * Commits keep no slot, as their sink is answered once.
 */
#include "online/accounts/OLUserGroupApi.h"

#include <map>
#include <mutex>
#include <string>

#include "online/accounts/IOLIFUserGroupMgr.h"
#include "online/accounts/IOLIFUserMgr.h"
#include "online/accounts/OLFlatWrapperCall.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/COLSearchSinkWrapper.h"
#include "online/core/api/COLSinkWrapper.h"

namespace {

// The wrapper ids of the open searches: one per vehicle for bulletins (each
// vehicle has a search of its own, and one vehicle's End must never drop the
// wrapper another vehicle's running search still calls), one per kind for the
// session searches (a kind runs one search at a time).
std::mutex g_bulletinLock;
std::map<std::string, int> g_bulletinSinkIds;
// In these slots, as in the map's, 0 means that no wrapper is kept.
int g_maintainSinkId = 0;
int g_repairSinkId = 0;
int g_succorSinkId = 0;

// A call on the service-provider facade (IOLIFCtrl slot 0, then sub-getter
// 3); -7 while the controller has no account-side facade.
template <class TCall>
int Call(TCall&& call)
{
    // The getters are listed from the controller downwards, and the manager the last one yields is
    // the f a lambda receives. The lambdas capture their arguments by reference, so they must run
    // before Call returns.
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetUserMgr, &IOLIFUserMgr::GetUserGroupMgr);
}

// The bulletin wrapper id slot of a vehicle; g_bulletinLock held.
int* BulletinSinkId(const _taguuid_t* vehicle)
{
    // The raw bytes are taken with an explicit length, so a zero byte inside the id does not cut
    // the key short and make two vehicles share a slot.
    std::string key = vehicle != nullptr ? std::string(reinterpret_cast<const char*>(vehicle), sizeof(*vehicle)) : "";
    // A vehicle not seen before gets a new slot holding 0. Map nodes do not move on insertion, so
    // the pointer stays valid when other vehicles are added.
    return &g_bulletinSinkIds[key];
}

// The End of a search: OLFlatEnd, and when the manager answers -1 (no search
// of it runs: it was never begun, or a logout or the vehicle's deletion
// dropped it) the kept wrapper is orphaned and goes too.
template <class TOp>
int EndSearch(int* slot, TOp&& op)
{
    int ret = OLFlatEnd(slot, static_cast<TOp&&>(op));
    // With 7 in the slot and -1 from the manager, wrapper 7 is removed and the slot becomes 0, so
    // a second End cannot remove it again. Other answers leave the slot as OLFlatEnd set it.
    if (ret == -1 && *slot != 0) {
        OLRemoveSinkWrapper(static_cast<unsigned>(*slot));
        *slot = 0;
    }
    return ret;
}

}  // namespace

// The finding goes to out; the return value carries the result code, such as -7.
int OLUserGroupHasSPByVehicle(const _taguuid_t* vehicle, uint32_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->HasSPByVehicle(vehicle, out); });
}

int OLUserGroupGetSPByVehicle(const _taguuid_t* vehicle, tagOLSPGroup_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSPByVehicle(vehicle, out); });
}

// Here receiveCount comes before the times, but the session searches take it after them. All three
// are int32_t, so the compiler does not notice a mix-up.
int OLUserGroupSearchBulletinsBeginByVehicle(const _taguuid_t* vehicle, int32_t receiveCount, int32_t beginTime, int32_t endTime, const tagOLIFSearchSink_t* sink)
{
    // Held across the manager's Begin, so no other thread can change the slot midway. std::mutex
    // is not recursive: nothing that runs inside on this thread may call the bulletin Begin or
    // End.
    std::lock_guard<std::mutex> lock(g_bulletinLock);
    return Call([&](IOLIFUserGroupMgr* f) {
        // The slot is looked up inside the call, so no map entry is made when there is no manager
        // to ask.
        return OLFlatBegin<COLSearchSinkWrapper>(BulletinSinkId(vehicle), sink,
                                                 [&](COLSearchSinkWrapper* wrapper) { return f->SearchBulletinsBeginByVehicle(vehicle, receiveCount, beginTime, endTime, wrapper); });
    });
}

// Needs no lock, since it touches neither the map nor a wrapper id.
int OLUserGroupSearchBulletinsNextByVehicle(const _taguuid_t* vehicle)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->SearchBulletinsNextByVehicle(vehicle); });
}

int OLUserGroupSearchBulletinsEndByVehicle(const _taguuid_t* vehicle)
{
    // The same lock as in Begin, so an End cannot take away a wrapper whose id a Begin is just
    // storing.
    std::lock_guard<std::mutex> lock(g_bulletinLock);
    return Call([&](IOLIFUserGroupMgr* f) {
        return EndSearch(BulletinSinkId(vehicle), [&] { return f->SearchBulletinsEndByVehicle(vehicle); });
    });
}

// Bulletin results are read by vehicle because several vehicles' searches can be open together;
// the session getters need no such key.
int OLUserGroupGetSearchBulletinsRetRecordCntByVehicle(const _taguuid_t* vehicle, int32_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchBulletinsRetRecordCntByVehicle(vehicle, out); });
}

int OLUserGroupGetSearchBulletinsRetRecordByVehicle(const _taguuid_t* vehicle, int32_t index, tagOLSPBulletin_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchBulletinsRetRecordByVehicle(vehicle, index, out); });
}

int OLUserGroupGetSearchBulletinsRetUpdateTimeByVehicle(const _taguuid_t* vehicle, int32_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchBulletinsRetUpdateTimeByVehicle(vehicle, out); });
}

int OLUserGroupGetSearchBulletinsRetSearchTimeByVehicle(const _taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchBulletinsRetSearchTimeByVehicle(vehicle, beginTime, endTime); });
}

// The wrapper serves this one answer, so no id is stored and no End has to follow.
int OLUserGroupCommitMaintainSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session, const tagOLIFSink_t* sink)
{
    return Call([&](IOLIFUserGroupMgr* f) {
        return OLFlatSingleShot<COLSinkWrapper>(sink, [&](COLSinkWrapper* wrapper) { return f->CommitMaintainSession(vehicle, session, wrapper); });
    });
}

// Repairs travel in the maintenance record type; just the manager method called tells the two
// kinds apart.
int OLUserGroupCommitRepairSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session, const tagOLIFSink_t* sink)
{
    return Call([&](IOLIFUserGroupMgr* f) {
        return OLFlatSingleShot<COLSinkWrapper>(sink, [&](COLSinkWrapper* wrapper) { return f->CommitRepairSession(vehicle, session, wrapper); });
    });
}

int OLUserGroupCommitSuccorSession(const _taguuid_t* vehicle, const tagOLCBNSPSuccorSession_t* session, const tagOLIFSink_t* sink)
{
    return Call([&](IOLIFUserGroupMgr* f) {
        return OLFlatSingleShot<COLSinkWrapper>(sink, [&](COLSinkWrapper* wrapper) { return f->CommitSuccorSession(vehicle, session, wrapper); });
    });
}

// The times come first and receiveCount last, unlike in the bulletin search.
int OLUserGroupSearchMaintainSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime, int32_t receiveCount, const tagOLIFSearchSink_t* sink)
{
    return Call([&](IOLIFUserGroupMgr* f) {
        // The slot is shared by all vehicles, so a search for one vehicle must be ended before
        // another vehicle's begins.
        return OLFlatBegin<COLSearchSinkWrapper>(&g_maintainSinkId, sink,
                                                 [&](COLSearchSinkWrapper* wrapper) { return f->SearchMaintainSessionsBeginByVehicle(vehicle, beginTime, endTime, receiveCount, wrapper); });
    });
}

int OLUserGroupSearchMaintainSessionsNextByVehicle()
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->SearchMaintainSessionsNextByVehicle(); });
}

// Must use the slot its own Begin filled: another kind's slot could drop a wrapper that a running
// search still calls.
int OLUserGroupSearchMaintainSessionsEndByVehicle()
{
    return Call([&](IOLIFUserGroupMgr* f) { return EndSearch(&g_maintainSinkId, [&] { return f->SearchMaintainSessionsEndByVehicle(); }); });
}

int OLUserGroupGetSearchMaintainSessionsRetRecordCnt(int32_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchMaintainSessionsRetRecordCnt(out); });
}

int OLUserGroupGetSearchMaintainSessionsRetRecord(int32_t index, tagOLCBNSPMaintainSession_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchMaintainSessionsRetRecord(index, out); });
}

int OLUserGroupGetSearchMaintainSessionsRetUpdateTime(int32_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchMaintainSessionsRetUpdateTime(out); });
}

// The vehicle is an output here: it tells which vehicle the kind's single search was begun for.
int OLUserGroupGetSearchMaintainSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchMaintainSessionsRetSearchParam(vehicle, beginTime, endTime); });
}

// Works like the maintenance search but with a slot of its own, so the two kinds can be open at
// the same time.
int OLUserGroupSearchRepairSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime, int32_t receiveCount, const tagOLIFSearchSink_t* sink)
{
    return Call([&](IOLIFUserGroupMgr* f) {
        return OLFlatBegin<COLSearchSinkWrapper>(&g_repairSinkId, sink,
                                                 [&](COLSearchSinkWrapper* wrapper) { return f->SearchRepairSessionsBeginByVehicle(vehicle, beginTime, endTime, receiveCount, wrapper); });
    });
}

int OLUserGroupSearchRepairSessionsNextByVehicle()
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->SearchRepairSessionsNextByVehicle(); });
}

int OLUserGroupSearchRepairSessionsEndByVehicle()
{
    return Call([&](IOLIFUserGroupMgr* f) { return EndSearch(&g_repairSinkId, [&] { return f->SearchRepairSessionsEndByVehicle(); }); });
}

int OLUserGroupGetSearchRepairSessionsRetRecordCnt(int32_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchRepairSessionsRetRecordCnt(out); });
}

int OLUserGroupGetSearchRepairSessionsRetRecord(int32_t index, tagOLCBNSPMaintainSession_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchRepairSessionsRetRecord(index, out); });
}

int OLUserGroupGetSearchRepairSessionsRetUpdateTime(int32_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchRepairSessionsRetUpdateTime(out); });
}

// Fills all three outputs from the repair search, independent of the maintenance one.
int OLUserGroupGetSearchRepairSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchRepairSessionsRetSearchParam(vehicle, beginTime, endTime); });
}

int OLUserGroupSearchSuccorSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime, int32_t receiveCount, const tagOLIFSearchSink_t* sink)
{
    return Call([&](IOLIFUserGroupMgr* f) {
        return OLFlatBegin<COLSearchSinkWrapper>(&g_succorSinkId, sink,
                                                 [&](COLSearchSinkWrapper* wrapper) { return f->SearchSuccorSessionsBeginByVehicle(vehicle, beginTime, endTime, receiveCount, wrapper); });
    });
}

int OLUserGroupSearchSuccorSessionsNextByVehicle()
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->SearchSuccorSessionsNextByVehicle(); });
}

// After a logout has dropped the search the manager answers -1, and EndSearch still frees the
// wrapper; callers should therefore call End even then.
int OLUserGroupSearchSuccorSessionsEndByVehicle()
{
    return Call([&](IOLIFUserGroupMgr* f) { return EndSearch(&g_succorSinkId, [&] { return f->SearchSuccorSessionsEndByVehicle(); }); });
}

int OLUserGroupGetSearchSuccorSessionsRetRecordCnt(int32_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchSuccorSessionsRetRecordCnt(out); });
}

// Rescue sessions have their own record type, so this getter cannot be swapped with the other two
// kinds' unnoticed.
int OLUserGroupGetSearchSuccorSessionsRetRecord(int32_t index, tagOLCBNSPSuccorSession_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchSuccorSessionsRetRecord(index, out); });
}

int OLUserGroupGetSearchSuccorSessionsRetUpdateTime(int32_t* out)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchSuccorSessionsRetUpdateTime(out); });
}

int OLUserGroupGetSearchSuccorSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime)
{
    return Call([&](IOLIFUserGroupMgr* f) { return f->GetSearchSuccorSessionsRetSearchParam(vehicle, beginTime, endTime); });
}

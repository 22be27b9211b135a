/*
 * Forwards service-provider calls to the group manager that is current when the call is made. Each
 * slot wraps its arguments in a lambda and gives it to Locked, which pairs it with GroupOf and
 * passes both to OLLockedCall; the int that comes back is returned unchanged. No manager pointer
 * or search state is kept here, so a Begin call and its later Next, getters and End meet the same
 * search only while the manager behind them stays the same.
 */
#include "online/accounts/COLIFWrapperUserMgrGroup.h"

#include "online/accounts/IOLIFUserMgr.h"
#include "online/accounts/OLLockedCall.h"

namespace {

// The current service-provider manager, or null.
IOLIFUserGroupMgr* GroupOf(COLMgrCtrl* ctrl)
{
    // The user manager can be absent, so it is tested before its group part is asked for. Both
    // missing levels end as the same null. ctrl itself is not tested and must point to a live
    // controller.
    IOLIFUserMgr* user = ctrl->GetMgrUser();
    return user != nullptr ? user->GetUserGroupMgr() : nullptr;
}

// Being a free function, this has no access to the wrapper object: the controller that GroupOf
// receives comes from OLLockedCall, not from the slot's own instance. The unnamed namespace lets
// other source files define their own Locked with a different getter.
template <class TCall>
int Locked(TCall&& call)
{
    // GroupOf is passed as a function pointer and not called here, so the lookup is left to
    // OLLockedCall instead of happening ahead of it. The cast forwards the lambda as std::forward
    // would.
    return OLLockedCall(&GroupOf, static_cast<TCall&&>(call));
}

}  // namespace

// The lambda captures the parameters by reference, here and in the slots below. It must therefore
// run before the slot returns and must not be stored for later.
int COLIFWrapperUserMgrGroup::HasSPByVehicle(const _taguuid_t* vehicle, uint32_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->HasSPByVehicle(vehicle, out); });
}

int COLIFWrapperUserMgrGroup::GetSPByVehicle(const _taguuid_t* vehicle, tagOLSPGroup_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSPByVehicle(vehicle, out); });
}

// receiveCount comes before the two times here, while the session searches below put it last. The
// three are int32_t, so a swapped order compiles without complaint.
int COLIFWrapperUserMgrGroup::SearchBulletinsBeginByVehicle(const _taguuid_t* vehicle, int32_t receiveCount, int32_t beginTime, int32_t endTime, IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->SearchBulletinsBeginByVehicle(vehicle, receiveCount, beginTime, endTime, sink); });
}

// The bulletin search is continued, ended and read by vehicle, so the same id has to be passed
// again after the Begin call.
int COLIFWrapperUserMgrGroup::SearchBulletinsNextByVehicle(const _taguuid_t* vehicle)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->SearchBulletinsNextByVehicle(vehicle); });
}

int COLIFWrapperUserMgrGroup::SearchBulletinsEndByVehicle(const _taguuid_t* vehicle)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->SearchBulletinsEndByVehicle(vehicle); });
}

int COLIFWrapperUserMgrGroup::GetSearchBulletinsRetRecordCntByVehicle(const _taguuid_t* vehicle, int32_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchBulletinsRetRecordCntByVehicle(vehicle, out); });
}

// The record count and each record are fetched by separate locked calls. An index checked against
// an earlier count can be out of date by the time it is used, so the answer of this call still has
// to be checked.
int COLIFWrapperUserMgrGroup::GetSearchBulletinsRetRecordByVehicle(const _taguuid_t* vehicle, int32_t index, tagOLSPBulletin_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchBulletinsRetRecordByVehicle(vehicle, index, out); });
}

int COLIFWrapperUserMgrGroup::GetSearchBulletinsRetUpdateTimeByVehicle(const _taguuid_t* vehicle, int32_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchBulletinsRetUpdateTimeByVehicle(vehicle, out); });
}

// vehicle is an input here, unlike in the session getters named SearchParam, where it is an
// output.
int COLIFWrapperUserMgrGroup::GetSearchBulletinsRetSearchTimeByVehicle(const _taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchBulletinsRetSearchTimeByVehicle(vehicle, beginTime, endTime); });
}

int COLIFWrapperUserMgrGroup::CommitMaintainSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session, IOLIFSink* sink)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->CommitMaintainSession(vehicle, session, sink); });
}

// Repair sessions share the record type of maintenance sessions, so the compiler cannot catch a
// mix-up; the method chosen is what tells the two kinds apart.
int COLIFWrapperUserMgrGroup::CommitRepairSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session, IOLIFSink* sink)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->CommitRepairSession(vehicle, session, sink); });
}

int COLIFWrapperUserMgrGroup::CommitSuccorSession(const _taguuid_t* vehicle, const tagOLCBNSPSuccorSession_t* session, IOLIFSink* sink)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->CommitSuccorSession(vehicle, session, sink); });
}

// The order is begin, end, count. For times 100 and 200 and a count of 20 the call is (vehicle,
// 100, 200, 20, sink), whereas the bulletin search takes (vehicle, 20, 100, 200, sink).
int COLIFWrapperUserMgrGroup::SearchMaintainSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime, int32_t receiveCount, IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->SearchMaintainSessionsBeginByVehicle(vehicle, beginTime, endTime, receiveCount, sink); });
}

// No vehicle is passed, so the manager has to know from its own state which search is meant. A
// Begin call must come first.
int COLIFWrapperUserMgrGroup::SearchMaintainSessionsNextByVehicle()
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->SearchMaintainSessionsNextByVehicle(); });
}

int COLIFWrapperUserMgrGroup::SearchMaintainSessionsEndByVehicle()
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->SearchMaintainSessionsEndByVehicle(); });
}

int COLIFWrapperUserMgrGroup::GetSearchMaintainSessionsRetRecordCnt(int32_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchMaintainSessionsRetRecordCnt(out); });
}

int COLIFWrapperUserMgrGroup::GetSearchMaintainSessionsRetRecord(int32_t index, tagOLCBNSPMaintainSession_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchMaintainSessionsRetRecord(index, out); });
}

int COLIFWrapperUserMgrGroup::GetSearchMaintainSessionsRetUpdateTime(int32_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchMaintainSessionsRetUpdateTime(out); });
}

// Gives back the vehicle and the time range, but not receiveCount, for which there is no output.
int COLIFWrapperUserMgrGroup::GetSearchMaintainSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchMaintainSessionsRetSearchParam(vehicle, beginTime, endTime); });
}

int COLIFWrapperUserMgrGroup::SearchRepairSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime, int32_t receiveCount, IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->SearchRepairSessionsBeginByVehicle(vehicle, beginTime, endTime, receiveCount, sink); });
}

int COLIFWrapperUserMgrGroup::SearchRepairSessionsNextByVehicle()
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->SearchRepairSessionsNextByVehicle(); });
}

int COLIFWrapperUserMgrGroup::SearchRepairSessionsEndByVehicle()
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->SearchRepairSessionsEndByVehicle(); });
}

int COLIFWrapperUserMgrGroup::GetSearchRepairSessionsRetRecordCnt(int32_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchRepairSessionsRetRecordCnt(out); });
}

// Fills the maintenance record type although the search is for repairs, so code that handles both
// must remember which search a record came from.
int COLIFWrapperUserMgrGroup::GetSearchRepairSessionsRetRecord(int32_t index, tagOLCBNSPMaintainSession_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchRepairSessionsRetRecord(index, out); });
}

int COLIFWrapperUserMgrGroup::GetSearchRepairSessionsRetUpdateTime(int32_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchRepairSessionsRetUpdateTime(out); });
}

int COLIFWrapperUserMgrGroup::GetSearchRepairSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchRepairSessionsRetSearchParam(vehicle, beginTime, endTime); });
}

// Maintenance, repair and succor searches each have their own set of slots. Next, End and the
// getters must come from the same set as the Begin call.
int COLIFWrapperUserMgrGroup::SearchSuccorSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime, int32_t receiveCount, IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->SearchSuccorSessionsBeginByVehicle(vehicle, beginTime, endTime, receiveCount, sink); });
}

int COLIFWrapperUserMgrGroup::SearchSuccorSessionsNextByVehicle()
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->SearchSuccorSessionsNextByVehicle(); });
}

int COLIFWrapperUserMgrGroup::SearchSuccorSessionsEndByVehicle()
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->SearchSuccorSessionsEndByVehicle(); });
}

int COLIFWrapperUserMgrGroup::GetSearchSuccorSessionsRetRecordCnt(int32_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchSuccorSessionsRetRecordCnt(out); });
}

int COLIFWrapperUserMgrGroup::GetSearchSuccorSessionsRetRecord(int32_t index, tagOLCBNSPSuccorSession_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchSuccorSessionsRetRecord(index, out); });
}

int COLIFWrapperUserMgrGroup::GetSearchSuccorSessionsRetUpdateTime(int32_t* out)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchSuccorSessionsRetUpdateTime(out); });
}

int COLIFWrapperUserMgrGroup::GetSearchSuccorSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime)
{
    return Locked([&](IOLIFUserGroupMgr* m) { return m->GetSearchSuccorSessionsRetSearchParam(vehicle, beginTime, endTime); });
}

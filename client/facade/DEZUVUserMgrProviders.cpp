// The user manager's notifications and the service provider of a vehicle:
// its group, bulletin search and the three session families.
#include <algorithm>
#include <vector>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVNotify.h"
#include "client/facade/DEZUVOutcomeSinks.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/OLIOSSPBulletin.h"
#include "client/facade/OLIOSSPGroup.h"
#include "online/accounts/OLUserGroupApi.h"
#include "online/accounts/OLUserNotifyApi.h"
#include "online/core/api/OLCtrlApi.h"

namespace {

// A time of the flat interface as the screens get it: nil for 0 or less.
DEZUVDate PositiveDate(int32_t seconds) {
  if (seconds <= 0) return std::nullopt;
  return DEZUVDateFromRecord(seconds);
}

// Takes either count getter, as both have the same signature. A failed call and an empty list both
// read as 0.
int Count(int (*fn)(int32_t*)) {
  int32_t n = 0;
  return fn(&n) == 0 ? n : 0;
}

}  // namespace

// ----- Notifications

int DEZUVUserMgr::getNotifyCnt() { return Count(&OLUserNotifyGetNotifyCnt); }

int DEZUVUserMgr::getUnreadedNotifyCnt() { return Count(&OLUserNotifyGetUnreadedNotifyCnt); }

DEZUVArray<DEZUVNotify> DEZUVUserMgr::getNotifyByStartIdx(int start, int recvCnt) {
  // A negative start is refused like a negative count, before the logic is asked.
  if (recvCnt < 0 || start < 0) return nullptr;
  // The logic refuses a page that reaches past its list: it is asked for the
  // part it holds and the rest of the page stays empty.
  int32_t total = 0;
  // A count of 0 skips this call: total stays 0, no records are read, and the answer is an empty
  // array and not nil.
  if (recvCnt > 0 && OLUserNotifyGetNotifyCnt(&total) != 0) return nullptr;
  // The subtraction is done in 64 bits so that it cannot overflow. With 10 notifications, start 8
  // and a count of 5, 10 - 8 gives 2 records to read and 3 empty objects. With start 12 the
  // difference of -2 is clamped to 0, and all 5 objects are empty.
  const int available = static_cast<int>(std::clamp<int64_t>(int64_t{total} - start, 0, recvCnt));
  std::vector<tagOLIFNotify_t> records(static_cast<size_t>(available));
  // The records are zeroed before the call because the release loop at the end visits every one of
  // them, also after a failure, and must not meet uninitialised pointers.
  for (tagOLIFNotify_t& r : records) DEZUVZeroRecord(&r);
  // With nothing to read the logic is not called, and 0 stands for success, so a page wholly past
  // the end still yields its empty objects.
  const int ret = available > 0 ? OLUserNotifyGetNotifyByStartIdx(start, available, records.data()) : 0;
  DEZUVArray<DEZUVNotify> notifies;
  if (ret == 0) {
    tagOLIFNotify_t empty;
    DEZUVZeroRecord(&empty);
    // The array has the size the caller asked for, not the number of records read. In the example
    // with 2 records, indexes 0 and 1 take them and 2 to 4 take the empty one.
    notifies = DEZUVArrayFromRecords<DEZUVNotify>(recvCnt, [&](size_t i, DEZUVNotify& n) {
      DEZUVNotifyFromRecord(i < records.size() ? records[i] : empty, n);
    });
  }
  // The picture paths are ours once the logic has filled the records.
  for (tagOLIFNotify_t& r : records) OLReleaseNotifyRecord(&r);
  return notifies;
}

bool DEZUVUserMgr::delNotify(uint32_t notifyId) { return OLUserNotifyDelNotify(notifyId) == 0; }

bool DEZUVUserMgr::delAllNotify() { return OLUserNotifyDelAllNotify() == 0; }

bool DEZUVUserMgr::setNotifyReaded(uint32_t notifyId) { return OLUserNotifySetNotifyReaded(notifyId) == 0; }

// ----- The provider and its bulletins

bool DEZUVUserMgr::hasSPByVehicle(const _DEZUVUuid_t& vehicle) {
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  uint32_t provider = 0;
  // The call can succeed and still report provider 0, which means the vehicle has none, so both
  // conditions are needed.
  return OLUserGroupHasSPByVehicle(&id, &provider) == 0 && provider != 0;
}

bool DEZUVUserMgr::getSP(OLIOSSPGroup* group, const _DEZUVUuid_t& byVehicle) {
  if (group == nullptr) return false;
  const _taguuid_t id = DEZUVUuidToRecord(byVehicle);
  tagOLSPGroup_t record;
  // Zeroing makes the release below valid even when the call fails before it has filled anything.
  DEZUVZeroRecord(&record);
  // The result is kept in a variable because the release has to run on both paths. It must also
  // come after the conversion, which reads the record.
  const int ret = OLUserGroupGetSPByVehicle(&id, &record);
  if (ret == 0) OLIOSSPGroupFromRecord(record, *group);
  OLReleaseSPGroupInfo(&record);
  return ret == 0;
}

bool DEZUVUserMgr::searchBulletinsBeginByVehicle(const _DEZUVUuid_t& vehicle, int recvCnt, const DEZUVDate& beginTime,
                                                 const DEZUVDate& endTime, DEZUVSearchDelegate* delegate) {
  if (delegate == nullptr) return false;
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  // Finished pages and picture updates share the one context made by the slot, so both kinds of
  // outcome belong to the same request. The callbacks reach the manager through find and hold no
  // pointer to it.
  return m_searchSPBulletins.begin(delegate, [&](void* context) {
    const tagOLIFSearchSink_t sink{
        context,
        &DEZUVSearchFinishedSink<DEZUVUserMgr, &DEZUVUserMgr::find, &DEZUVUserMgr::onSearchSPBulletinsFinished>,
        &DEZUVPicUpdateSink<DEZUVUserMgr, &DEZUVUserMgr::find, &DEZUVUserMgr::onSearchSPBulletinsPicUpdated>};
    return OLUserGroupSearchBulletinsBeginByVehicle(&id, recvCnt, DEZUVDateToRecord32(beginTime),
                                                    DEZUVDateToRecord32(endTime), &sink);
  });
}

bool DEZUVUserMgr::searchBulletinsNextByVehicle(const _DEZUVUuid_t& vehicle) {
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  // Neither a delegate nor a sink goes along: the search continues under those given at its begin.
  return m_searchSPBulletins.next([&] { return OLUserGroupSearchBulletinsNextByVehicle(&id); });
}

bool DEZUVUserMgr::searchBulletinsEndByVehicle(const _DEZUVUuid_t& vehicle) {
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  // The id is captured by value, so the closure owns its copy and does not depend on this
  // function's frame.
  return m_searchSPBulletins.end([id] { return OLUserGroupSearchBulletinsEndByVehicle(&id); }, false);
}

// The result getters from here on read what the logic holds for the vehicle and do not look at the
// slot. A count of 0 can mean an empty result or a failed call.
int DEZUVUserMgr::getSearchBulletinsRetRecordCntByVehicle(const _DEZUVUuid_t& vehicle) {
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  int32_t n = 0;
  return OLUserGroupGetSearchBulletinsRetRecordCntByVehicle(&id, &n) == 0 ? n : 0;
}

std::shared_ptr<OLIOSSPBulletin> DEZUVUserMgr::getSearchBulletinsRetRecordByVehicle(const _DEZUVUuid_t& vehicle,
                                                                                    int idx) {
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  tagOLSPBulletin_t record;
  // As in getSP, the record is zeroed first and released on success and failure alike, after the
  // conversion has read it. The object is made once the logic has answered 0, so a failure returns
  // a null pointer and not an empty bulletin.
  DEZUVZeroRecord(&record);
  std::shared_ptr<OLIOSSPBulletin> bulletin;
  if (OLUserGroupGetSearchBulletinsRetRecordByVehicle(&id, idx, &record) == 0) {
    bulletin = std::make_shared<OLIOSSPBulletin>();
    OLIOSSPBulletinFromRecord(record, *bulletin);
  }
  OLReleaseBulletinRecord(&record);
  return bulletin;
}

DEZUVDate DEZUVUserMgr::getSearchBulletinsRetUpdateTimeByVehicle(const _DEZUVUuid_t& vehicle) {
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  int32_t seconds = 0;
  // A failed call and a time of 0 or less give the same nil, so the caller cannot tell them apart.
  if (OLUserGroupGetSearchBulletinsRetUpdateTimeByVehicle(&id, &seconds) != 0) return std::nullopt;
  return PositiveDate(seconds);
}

DEZUVDate DEZUVUserMgr::getSearchBulletinsRetSearchBeginTimeByVehicle(const _DEZUVUuid_t& vehicle) {
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  // The logic hands out both ends of the searched period in one call, so the end is fetched here
  // too and ignored.
  int32_t begin = 0, end = 0;
  if (OLUserGroupGetSearchBulletinsRetSearchTimeByVehicle(&id, &begin, &end) != 0) return std::nullopt;
  return PositiveDate(begin);
}

DEZUVDate DEZUVUserMgr::getSearchBulletinsRetSearchEndTimeByVehicle(const _DEZUVUuid_t& vehicle) {
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  int32_t begin = 0, end = 0;
  // The same call as for the begin time; here the begin is the value ignored.
  if (OLUserGroupGetSearchBulletinsRetSearchTimeByVehicle(&id, &begin, &end) != 0) return std::nullopt;
  return PositiveDate(end);
}

// ----- Sessions: the three families

bool DEZUVUserMgr::commitMaintainSession(const OLIOSSPMaintainSession* session, const _DEZUVUuid_t& byVehicle,
                                         IOLIOSDelegate* delegate) {
  // The sink finds the manager when the outcome arrives, so nothing is delivered if the manager is
  // gone by then. Since find is private, it can be named as a template argument here because this
  // is a member function.
  return m_maintain.commit(
      session, byVehicle, delegate,
      &DEZUVFinishedSink<DEZUVUserMgr, &DEZUVUserMgr::find, &DEZUVUserMgr::onMaintainSessionCommitFinished>);
}

bool DEZUVUserMgr::commitRepairSession(const OLIOSSPRepairSession* session, const _DEZUVUuid_t& byVehicle,
                                       IOLIOSDelegate* delegate) {
  // The callback must be the one of the same family. All three have the same signature, so a wrong
  // one would compile, and the id check might not stop it: every slot starts at id 1, so ids of
  // different families can coincide, and one kind's outcome could then reach another kind's
  // delegate.
  return m_repair.commit(
      session, byVehicle, delegate,
      &DEZUVFinishedSink<DEZUVUserMgr, &DEZUVUserMgr::find, &DEZUVUserMgr::onRepairSessionCommitFinished>);
}

bool DEZUVUserMgr::commitSuccorSession(const OLIOSSPSuccorSession* session, const _DEZUVUuid_t& byVehicle,
                                       IOLIOSDelegate* delegate) {
  return m_succor.commit(
      session, byVehicle, delegate,
      &DEZUVFinishedSink<DEZUVUserMgr, &DEZUVUserMgr::find, &DEZUVUserMgr::onSuccorSessionCommitFinished>);
}

// The eight methods of a family, by the family's name.
#define DEZUV_SESSION_FAMILY(Kind, member)                                                                            \
  bool DEZUVUserMgr::search##Kind##SessionsBeginByVehicle(const _DEZUVUuid_t& vehicle, int recvCnt,                  \
                                                          const DEZUVDate& beginTime, const DEZUVDate& endTime,      \
                                                          DEZUVSearchDelegate* delegate) {                           \
    return member.searchBegin(                                                                                        \
        vehicle, recvCnt, beginTime, endTime, delegate,                                                               \
        &DEZUVSearchFinishedSink<DEZUVUserMgr, &DEZUVUserMgr::find, &DEZUVUserMgr::onSearchSP##Kind##SessionsFinished>); \
  }                                                                                                                   \
  bool DEZUVUserMgr::search##Kind##SessionsNextByVehicle(const _DEZUVUuid_t&) { return member.searchNext(); }        \
  bool DEZUVUserMgr::search##Kind##SessionsEndByVehicle(const _DEZUVUuid_t&) { return member.searchEnd(); }          \
  int DEZUVUserMgr::getSearch##Kind##SessionsRetRecordCntByVehicle(const _DEZUVUuid_t& vehicle) {                    \
    return member.getCount(vehicle);                                                                                  \
  }                                                                                                                   \
  std::shared_ptr<OLIOSSP##Kind##Session> DEZUVUserMgr::getSearch##Kind##SessionsRetRecordByVehicle(                 \
      const _DEZUVUuid_t& vehicle, int idx) {                                                                         \
    return member.getRecord(vehicle, idx);                                                                            \
  }                                                                                                                   \
  DEZUVDate DEZUVUserMgr::getSearch##Kind##SessionsRetUpdateTimeByVehicle(const _DEZUVUuid_t& vehicle) {             \
    return member.getUpdateTime(vehicle);                                                                             \
  }                                                                                                                   \
  DEZUVDate DEZUVUserMgr::getSearch##Kind##SessionsRetSearchBeginTimeByVehicle(const _DEZUVUuid_t& vehicle) {        \
    return member.getBeginTime(vehicle);                                                                              \
  }                                                                                                                   \
  DEZUVDate DEZUVUserMgr::getSearch##Kind##SessionsRetSearchEndTimeByVehicle(const _DEZUVUuid_t& vehicle) {          \
    return member.getEndTime(vehicle);                                                                                \
  }

// The first argument is pasted into the method names, the session type and the callback, so it
// must match the header's spelling; the second picks the family that does the work. Maintain gives
// searchMaintainSessionsBeginByVehicle, which reports to onSearchSPMaintainSessionsFinished and
// returns records as OLIOSSPMaintainSession. The Next and End methods ignore their vehicle and act
// on the family's one search, while the result getters pass the vehicle on. A method added to the
// macro needs a declaration for each of the three kinds.
DEZUV_SESSION_FAMILY(Maintain, m_maintain)
DEZUV_SESSION_FAMILY(Repair, m_repair)
DEZUV_SESSION_FAMILY(Succor, m_succor)

#undef DEZUV_SESSION_FAMILY

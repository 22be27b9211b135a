// TDEZUVSPSessionFamily.h - one kind of service session of the user manager
// (maintenance, repair or rescue; TKind from DEZUVSPSessionKinds.h): the
// commit of a new session and the paged search of the filed ones, with their
// two request slots. Main thread only; the callback functions are the
// manager's, which post the outcomes back to deliverCommit and
// deliverSearch.
#pragma once

#include <cstdint>
#include <memory>

#include "client/facade/DEZUVCommitSlot.h"
#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVTypes.h"
#include "client/facade/TDEZUVRequestSlot.h"
#include "online/core/api/OLIFSinkRecords.h"

template <class TKind>
class TDEZUVSPSessionFamily {
 public:
  using Object = typename TKind::Object;
  using Record = typename TKind::Record;
  using FinishedFn = void (*)(void* context, int result);

  // NO when the logic refuses (the slot keeps the pending commit); a null
  // session commits a new object's defaults.
  bool commit(const Object* session, const _DEZUVUuid_t& vehicle, IOLIOSDelegate* delegate, FinishedFn finished) {
    Record record;
    TKind::ToRecord(session != nullptr ? *session : Object(), record);
    const _taguuid_t v = DEZUVUuidToRecord(vehicle);
    return m_commit.commit(delegate, [&](void* context) {
      const tagOLIFSink_t sink{context, finished, nullptr};
      return TKind::Commit(&v, &record, &sink);
    });
  }

  // NO while a search of the kind is open or for a null delegate.
  bool searchBegin(const _DEZUVUuid_t& vehicle, int recvCnt, const DEZUVDate& beginTime, const DEZUVDate& endTime,
                   DEZUVSearchDelegate* delegate, FinishedFn finished) {
    if (delegate == nullptr) return false;
    const _taguuid_t v = DEZUVUuidToRecord(vehicle);
    return m_search.begin(delegate, [&](void* context) {
      const tagOLIFSearchSink_t sink{context, finished, nullptr};
      return TKind::Begin(&v, DEZUVDateToRecord32(beginTime), DEZUVDateToRecord32(endTime), recvCnt, &sink);
    });
  }
  bool searchNext() { return m_search.next([] { return TKind::Next(); }); }
  // YES with no search open.
  bool searchEnd() { return m_search.end([] { return TKind::End(); }, true); }

  // Results: 0 or nil when the search's parameters name another vehicle;
  // when they cannot be read the logic is asked all the same.
  int getCount(const _DEZUVUuid_t& vehicle) {
    if (readParam(vehicle).match == kOther) return 0;
    int32_t n = 0;
    return TKind::Count(&n) == 0 ? n : 0;
  }
  std::shared_ptr<Object> getRecord(const _DEZUVUuid_t& vehicle, int idx) {
    if (readParam(vehicle).match == kOther) return nullptr;
    Record record;
    DEZUVZeroRecord(&record);
    if (TKind::At(idx, &record) != 0) return nullptr;
    auto session = std::make_shared<Object>();
    TKind::FromRecord(record, *session);
    return session;
  }
  DEZUVDate getUpdateTime(const _DEZUVUuid_t& vehicle) {
    if (readParam(vehicle).match == kOther) return std::nullopt;
    int32_t seconds = 0;
    if (TKind::UpdateTime(&seconds) != 0 || seconds <= 0) return std::nullopt;
    return DEZUVDateFromRecord(seconds);
  }
  // The searched range: only from parameters that name this vehicle.
  DEZUVDate getBeginTime(const _DEZUVUuid_t& vehicle) {
    const Param p = readParam(vehicle);
    if (p.match != kSame || p.begin <= 0) return std::nullopt;
    return DEZUVDateFromRecord(p.begin);
  }
  DEZUVDate getEndTime(const _DEZUVUuid_t& vehicle) {
    const Param p = readParam(vehicle);
    if (p.match != kSame || !TKind::EndTimeIsDate(p.end)) return std::nullopt;
    return DEZUVDateFromRecord(p.end);
  }

  void deliverCommit(const _DEZUVDelegateRet_t& ret) { m_commit.deliverOneShot(ret); }
  void withdrawCommitDelegate(const IOLIOSDelegate* delegate) { m_commit.withdraw(delegate); }
  void deliverSearch(const _DEZUVSearchDelegateRet_t& ret) { m_search.deliverFinished(ret); }

  int64_t commitId() const { return m_commit.requestId(); }
  int64_t searchId() const { return m_search.requestId(); }
  IOLIOSDelegate* commitDelegate() const { return m_commit.delegate(); }

 private:
  enum Match { kUnread, kSame, kOther };
  struct Param {
    Match match;
    int32_t begin;
    int32_t end;
  };
  static Param readParam(const _DEZUVUuid_t& vehicle) {
    _taguuid_t v{};
    Param p{kUnread, 0, 0};
    if (TKind::Param(&v, &p.begin, &p.end) != 0) return Param{kUnread, 0, 0};
    p.match = DEZUVUuidFromRecord(v) == vehicle ? kSame : kOther;
    return p;
  }

  DEZUVCommitSlot m_commit;
  TDEZUVRequestSlot<DEZUVSearchDelegate> m_search;
};

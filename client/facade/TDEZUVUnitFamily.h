// TDEZUVUnitFamily.h - the unit operations the managers of user-defined
// units share (meter boards, diagnosis, warnings): the account's list, the
// ordered lists attached to each vehicle, and the cloud's search and
// download, written once over a traits struct that names the flat functions
// and the index record of one family:
//
//   struct Traits {
//     using IdxRecord = tagOL..UnitIdxInfo_t;  using IdxInfo = ..UnitIdxInfo;
//     static const _taguuid_t& IdOf(const IdxRecord&);
//     static const _taguuid_t& ParentOf(const IdxRecord&);
//     static void FromRecord(const IdxRecord&, IdxInfo&);
//     static constexpr auto GetUnitCnt = &OL..UnitGetUnitCnt;  ... (see uses)
//   };
//
// Answers follow the facade's rule: 0 from the flat function gives true, a
// count of 0, a nil date or the all-zero id otherwise; out-objects are filled
// only on success. A setter's "nothing changed" counts as taken (setterTook).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DOZERUZMgrCalls.h"
#include "client/facade/TDEZUVRequestSlot.h"
#include "core/foundation/UnitAttrEnum.h"
#include "online/core/api/OLIFSinkRecords.h"

template <class T>
struct TDEZUVUnitFamily {
  using IdxRecord = typename T::IdxRecord;
  using IdxInfo = typename T::IdxInfo;

  // ----- The account's units
  static int getUnitCnt() {
    int n = 0;
    return T::GetUnitCnt(&n) == 0 ? n : 0;
  }

  static bool getUnitIdxInfo(IdxInfo* info, int atIdx) {
    return dozeruz_mgr::ReadInto<IdxRecord>(
        info, [&](IdxRecord* r) { return T::GetUnitIdxInfoAtIdx(atIdx, r); }, T::FromRecord);
  }

  static bool getUnit(const _DEZUVUuid_t& unitId, IdxInfo* info) {
    const _taguuid_t id = DEZUVUuidToRecord(unitId);
    return dozeruz_mgr::ReadInto<IdxRecord>(info, [&](IdxRecord* r) { return T::GetUnitIdxInfo(&id, r); },
                                            T::FromRecord);
  }

  static bool hasUnit(const _DEZUVUuid_t& unitId) {
    return dozeruz_mgr::ScanList<IdxRecord>(T::GetUnitCnt, T::GetUnitIdxInfoAtIdx, [&](const IdxRecord& r) {
      return dozeruz_mgr::SameId(T::IdOf(r), unitId);
    });
  }

  static bool isUseParentUnit(const _DEZUVUuid_t& parentId) {
    return dozeruz_mgr::ScanList<IdxRecord>(T::GetUnitCnt, T::GetUnitIdxInfoAtIdx, [&](const IdxRecord& r) {
      return dozeruz_mgr::SameId(T::ParentOf(r), parentId);
    });
  }

  // A new unit of the account: create() calls the flat create function and
  // answers its result; the answer is the unit that call listed, found as
  // the one id the list did not hold before (the logic says nothing of where
  // it lists it). The all-zero id when the logic refused or the new unit
  // cannot be read.
  template <class TCreate>
  static _DEZUVUuid_t createUnit(TCreate&& create) {
    const std::vector<_taguuid_t> before = listedIds();
    if (create() != 0) return _DEZUVUuid_t{};
    for (const _taguuid_t& id : listedIds()) {
      const bool known = std::any_of(before.begin(), before.end(),
                                     [&](const _taguuid_t& old) { return std::memcmp(&old, &id, sizeof(id)) == 0; });
      if (!known) return DEZUVUuidFromRecord(id);
    }
    return _DEZUVUuid_t{};
  }

  static bool removeUnit(const _DEZUVUuid_t& unitId) {
    const _taguuid_t id = DEZUVUuidToRecord(unitId);
    return T::RemoveUnit(&id) == 0;
  }

  static bool shareUnit(const _DEZUVUuid_t& unitId, bool shared) {
    const _taguuid_t id = DEZUVUuidToRecord(unitId);
    return T::ShareUnit(&id, shared ? 1 : 0) == 0;
  }

  // Attributes 2 and 5; false when the unit cannot be read.
  static bool isShareUnit(const _DEZUVUuid_t& unitId) {
    const _taguuid_t id = DEZUVUuidToRecord(unitId);
    IdxRecord r;
    DEZUVZeroRecord(&r);
    if (T::GetUnitIdxInfo(&id, &r) != 0) return false;
    return r.attr == Obd2Core::UNIT_ATTR_OWN_SHARED || r.attr == Obd2Core::UNIT_ATTR_COPY_SHARED;
  }

  // A unit's setter answers 9 when the unit already holds what it was
  // given (a warning's rules or a board's size equal to the stored ones):
  // nothing changed and nothing was refused, so the unit holds what was
  // asked. The sharing switch is not read so: its 9 also stands for a unit
  // that cannot be shared.
  static constexpr int kSetterFoundItEqual = 9;
  static bool setterTook(int result) { return result == 0 || result == kSetterFoundItEqual; }

  // Title cut to 31 UTF-16 units.
  static bool setUnitTitle(const _DEZUVUuid_t& unitId, const DEZUVText& title) {
    const _taguuid_t id = DEZUVUuidToRecord(unitId);
    char16_t units[kDEZUVUnitTitleUnits + 1] = {};
    DEZUVTextToRecord(title, units);
    return setterTook(T::SetUnitTitle(&id, units));
  }

  // Description cut to 511 UTF-16 units.
  static bool setUnitDesc(const _DEZUVUuid_t& unitId, const DEZUVText& desc) {
    const _taguuid_t id = DEZUVUuidToRecord(unitId);
    char16_t units[kDEZUVUnitDescUnits + 1] = {};
    DEZUVTextToRecord(desc, units);
    return setterTook(T::SetUnitDesc(&id, units));
  }

  static bool setUnitVehicleType(const _DEZUVUuid_t& unitId, uint32_t vehicleType) {
    const _taguuid_t id = DEZUVUuidToRecord(unitId);
    return setterTook(T::SetUnitVehicleType(&id, vehicleType));
  }

  static bool userUnit(const _DEZUVUuid_t& unitId) {
    const _taguuid_t id = DEZUVUuidToRecord(unitId);
    return T::UserUnit(&id) == 0;
  }

  // The ids of the account's units in list order (those that cannot be read
  // left out).
  static std::vector<_taguuid_t> listedIds() {
    std::vector<_taguuid_t> ids;
    int n = 0;
    if (T::GetUnitCnt(&n) != 0 || n <= 0) return ids;
    ids.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      IdxRecord r;
      DEZUVZeroRecord(&r);
      if (T::GetUnitIdxInfoAtIdx(i, &r) == 0) ids.push_back(T::IdOf(r));
    }
    return ids;
  }

  // ----- Units attached to a vehicle
  static int getUnitCntInVehicle(const _DEZUVUuid_t& vehicle) {
    const _taguuid_t v = DEZUVUuidToRecord(vehicle);
    int n = 0;
    return T::VehicleGetUnitCnt(&v, &n) == 0 ? n : 0;
  }

  // The id at a position of the vehicle's list; false when unreadable.
  static bool unitIdInVehicle(const _DEZUVUuid_t& vehicle, int atUnitIdx, _taguuid_t* unit) {
    const _taguuid_t v = DEZUVUuidToRecord(vehicle);
    return T::VehicleGetUnitIdAt(&v, atUnitIdx, unit) == 0;
  }

  // The unit at a position of the vehicle's list, read from the account's units.
  static bool getUnitIdxInfo(IdxInfo* info, int atUnitIdx, const _DEZUVUuid_t& inVehicle) {
    return dozeruz_mgr::ReadInto<IdxRecord>(
        info,
        [&](IdxRecord* r) {
          _taguuid_t unit{};
          const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
          const int got = T::VehicleGetUnitIdAt(&v, atUnitIdx, &unit);
          return got != 0 ? got : T::GetUnitIdxInfo(&unit, r);
        },
        T::FromRecord);
  }

  static bool hasUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle) {
    const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
    const _taguuid_t id = DEZUVUuidToRecord(unitId);
    int has = 0;
    return T::VehicleHasUnit(&v, &id, &has) == 0 && has != 0;
  }

  static bool insertUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& toVehicle, int atPos) {
    const _taguuid_t v = DEZUVUuidToRecord(toVehicle);
    const _taguuid_t id = DEZUVUuidToRecord(unitId);
    return T::VehicleInsertUnit(&v, &id, atPos) == 0;
  }

  static bool removeUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle) {
    const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
    const _taguuid_t id = DEZUVUuidToRecord(unitId);
    return T::VehicleRemoveUnit(&v, &id) == 0;
  }

  static bool exchangeUnitAtPos(int pos1, int pos2, const _DEZUVUuid_t& inVehicle) {
    const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
    return T::VehicleExchangeUnit(&v, pos1, pos2) == 0;
  }

  static bool replaceUnitFromPos(int fromPos, int toPos, const _DEZUVUuid_t& inVehicle) {
    const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
    return T::VehicleReplaceUnit(&v, fromPos, toPos) == 0;
  }

  // ----- The cloud's units
  // No search or download without a delegate that can end it. pic may be
  // null (a family whose searches bring no pictures).
  static bool beginSearchUnits(TDEZUVRequestSlot<DEZUVSearchDelegate>& slot, int sortKind, int recvCnt,
                               DEZUVSearchDelegate* delegate, void (*finished)(void*, int),
                               void (*pic)(void*, int, int)) {
    if (delegate == nullptr) return false;
    return slot.begin(delegate, [&](void* context) {
      tagOLIFSearchSink_t sink{context, finished, pic};
      return T::BeginSearchUnits(sortKind, recvCnt, &sink);
    });
  }

  static bool nextSearchUnits(TDEZUVRequestSlot<DEZUVSearchDelegate>& slot) {
    return slot.next([] { return T::NextSearchUnits(); });
  }

  // True with nothing open; a failing end keeps the search open.
  static bool endSearchUnits(TDEZUVRequestSlot<DEZUVSearchDelegate>& slot) {
    return slot.end([] { return T::EndSearchUnits(); });
  }

  static int getSearchUnitsCnt() {
    int n = 0;
    return T::GetSearchUnitsCnt(&n) == 0 ? n : 0;
  }

  static bool getSearchUnitIdxInfo(IdxInfo* info, int atIdx) {
    return dozeruz_mgr::ReadInto<IdxRecord>(
        info, [&](IdxRecord* r) { return T::GetSearchUnitIdxInfoAtIdx(atIdx, r); }, T::FromRecord);
  }

  static DEZUVDate getSearchUnitsLastTime() { return dozeruz_mgr::LastTime(T::GetSearchUnitsLastTime); }

  // 0 when the call gives nothing.
  static int getSearchUnitsLastSortKind() {
    int kind = 0;
    T::GetSearchUnitsLastSortKind(&kind);
    return kind;
  }

  static bool beginDownloadUnit(TDEZUVRequestSlot<DEZUVSearchDelegate>& slot, const _DEZUVUuid_t& unitId,
                                DEZUVSearchDelegate* delegate, void (*finished)(void*, int)) {
    if (delegate == nullptr) return false;
    const _taguuid_t id = DEZUVUuidToRecord(unitId);
    return slot.begin(delegate, [&](void* context) {
      tagOLIFSearchSink_t sink{context, finished, nullptr};
      return T::BeginDownloadUnit(&id, &sink);
    });
  }

  // False with nothing open.
  static bool endDownloadUnit(TDEZUVRequestSlot<DEZUVSearchDelegate>& slot) {
    return slot.end([] { return T::EndDownloadUnit(); }, false);
  }
};

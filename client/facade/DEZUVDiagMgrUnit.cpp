// The diagnosis manager's unit operations: the account's units, the units
// attached to each vehicle, the cloud's units and the editors' catalogues.
#include <cstring>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVOutcomeSinks.h"
#include "client/facade/TDEZUVMonitorItemFamily.h"
#include "client/facade/TDEZUVUnitFamily.h"
#include "online/dashboards/OLDiagApi.h"

using namespace dozeruz_mgr;

namespace {

// Binds the shared unit template to the diagnosis functions. Types, accessors and function
// addresses are all static, so the binding is settled at compile time and no object of it is made.
// The template picks the entries by name, so a rename here needs the same rename there.
struct tagDiagUnitFlat {
  using IdxRecord = tagOLDiagUnitIdxInfo_t;
  using IdxInfo = DEZUVDiagUnitIdxInfo;
  // This and ParentOf return references into the record, good only while that record lives.
  static const _taguuid_t& IdOf(const IdxRecord& r) { return r.uuid; }
  static const _taguuid_t& ParentOf(const IdxRecord& r) { return r.parentUuid; }
  static void FromRecord(const IdxRecord& r, IdxInfo& info) { DEZUVDiagUnitIdxInfoFromRecord(r, info); }
  // A wrapper and not a plain address like the entries below, because the logic takes the type
  // signed and the facade holds it unsigned.
  static int SetUnitVehicleType(const _taguuid_t* id, uint32_t type) {
    return OLDiagUnitSetUnitVehicleType(id, static_cast<int32_t>(type));
  }
  static constexpr auto GetUnitCnt = &OLDiagUnitGetUnitCnt;
  static constexpr auto GetUnitIdxInfoAtIdx = &OLDiagUnitGetUnitIdxInfoAtIdx;
  static constexpr auto GetUnitIdxInfo = &OLDiagUnitGetUnitIdxInfo;
  static constexpr auto RemoveUnit = &OLDiagUnitRemoveUnit;
  static constexpr auto ShareUnit = &OLDiagUnitShareUnit;
  static constexpr auto SetUnitTitle = &OLDiagUnitSetUnitTitle;
  static constexpr auto SetUnitDesc = &OLDiagUnitSetUnitDesc;
  static constexpr auto UserUnit = &OLDiagUnitUserUnit;
  // The Vehicle entries act on the list of units attached to one vehicle; the entries above act on
  // the account's own units.
  static constexpr auto VehicleGetUnitCnt = &OLDiagVehicleUnitGetUnitCntInVehicle;
  static constexpr auto VehicleGetUnitIdAt = &OLDiagVehicleUnitGetUnitIdxInfoInVehicle;
  static constexpr auto VehicleHasUnit = &OLDiagVehicleUnitHasUnitInVehicle;
  static constexpr auto VehicleInsertUnit = &OLDiagVehicleUnitInsertUnitToVehicle;
  static constexpr auto VehicleRemoveUnit = &OLDiagVehicleUnitRemoveUnitInVehicle;
  static constexpr auto VehicleExchangeUnit = &OLDiagVehicleUnitExchangeUnitInVehicle;
  static constexpr auto VehicleReplaceUnit = &OLDiagVehicleUnitReplaceUnitInVehicle;
  static constexpr auto BeginSearchUnits = &OLDiagUnitBeginSearchUnits;
  static constexpr auto NextSearchUnits = &OLDiagUnitNextSearchUnits;
  static constexpr auto EndSearchUnits = &OLDiagUnitEndSearchUnits;
  static constexpr auto GetSearchUnitsCnt = &OLDiagUnitGetSearchUnitsCnt;
  static constexpr auto GetSearchUnitIdxInfoAtIdx = &OLDiagUnitGetSearchUnitIdxInfoAtIdx;
  static constexpr auto GetSearchUnitsLastTime = &OLDiagUnitGetSearchUnitsLastTime;
  static constexpr auto GetSearchUnitsLastSortKind = &OLDiagUnitGetSearchUnitsLastSortKind;
  static constexpr auto BeginDownloadUnit = &OLDiagUnitBeginDownloadUnit;
  static constexpr auto EndDownloadUnit = &OLDiagUnitEndDownloadUnit;
};

using Units = TDEZUVUnitFamily<tagDiagUnitFlat>;

// The same kind of binding for the trace catalogue. The mode catalogue, which also has sub-items,
// does not use it and is read by direct calls further down.
struct tagDiagTraceItemFlat {
  static constexpr auto GetItemCnt = &OLDiagUnitGetRawTraceMonitorItemCnt;
  static constexpr auto GetItemByIdx = &OLDiagUnitGetRawTraceMonitorItemByIdx;
  static constexpr auto GetItemById = &OLDiagUnitGetRawTraceMonitorItemById;
  static constexpr auto GetMinMax = &OLDiagUnitGetNumberTraceMonitorItemMinMaxValue;
  static constexpr auto GetItemsInEnum = &OLDiagUnitGetTraceMonitorItemsInEnum;
  static constexpr auto ValueToItemValue = &OLDiagUnitTraceMonitorValueToMonitorItemValue;
};

using TraceItems = TDEZUVMonitorItemFamily<tagDiagTraceItemFlat>;

// A dash-board record whose arrays are freed when it goes.
struct CBoardRecord {
  tagOLDiagDashBoard_t record;
  // Zeroed at once, so the destructor finds null pointers and not stray ones when the record was
  // never filled.
  CBoardRecord() { DEZUVZeroRecord(&record); }
  ~CBoardRecord() { DEZUVDiagDashBoardRecordFree(record); }
  // A copy would hold the same array pointers, and both destructors would free them.
  CBoardRecord(const CBoardRecord&) = delete;
  CBoardRecord& operator=(const CBoardRecord&) = delete;
};

}  // namespace

int DEZUVDiagMgr::getUnitCnt() { return Units::getUnitCnt(); }

bool DEZUVDiagMgr::getUnitIdxInfo(DEZUVDiagUnitIdxInfo* info, int atIdx) { return Units::getUnitIdxInfo(info, atIdx); }

bool DEZUVDiagMgr::getUnit(const _DEZUVUuid_t& unitId, DEZUVDiagUnitIdxInfo* idxInfo) {
  return Units::getUnit(unitId, idxInfo);
}

bool DEZUVDiagMgr::hasUnit(const _DEZUVUuid_t& unitId) { return Units::hasUnit(unitId); }

bool DEZUVDiagMgr::isUseParentUnit(const _DEZUVUuid_t& parentId) { return Units::isUseParentUnit(parentId); }

int DEZUVDiagMgr::getUnitDiagKindAtIdx(int idx) {
  int32_t kind = 0;
  // A failed call answers 0, which is neither of the kinds counted below: 1 for mode units, 2 for
  // trace units.
  return OLDiagUnitGetUnitDiagKindAtIdx(idx, &kind) == 0 ? kind : 0;
}

int DEZUVDiagMgr::getUnitDiagKindByUuid(const _DEZUVUuid_t& unitId) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  int32_t kind = 0;
  return OLDiagUnitGetUnitDiagKind(&id, &kind) == 0 ? kind : 0;
}

// Shares its name with the index-info read above and is chosen by the pointer's type, so a bare
// nullptr as second argument would be ambiguous and not compile.
bool DEZUVDiagMgr::getUnit(const _DEZUVUuid_t& unitId, DEZUVDiagDashBoard* dashBoard) {
  if (dashBoard == nullptr) return false;
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  CBoardRecord board;
  // On failure the caller's dash-board is left as it was. Either way out, board's destructor frees
  // the arrays the logic may have put in the record.
  if (OLDiagUnitGetUnitDashBoard(&id, &board.record) != 0) return false;
  DEZUVDiagDashBoardFromRecord(board.record, *dashBoard);
  return true;
}

_DEZUVUuid_t DEZUVDiagMgr::createUnitWithDashBoard(const DEZUVDiagDashBoard* dashBoard, const DEZUVText& title,
                                                   const DEZUVText& desc, uint32_t vehicleType) {
  // Declared ahead of the lambda that takes it by reference, so the record and its arrays last
  // through the create call and are freed when this method returns.
  CBoardRecord board;
  DEZUVDiagDashBoardToRecord(dashBoard, board.record);
  // The extra unit leaves room for the closing zero after a title of full length; the
  // description's buffer is sized the same way.
  char16_t titleUnits[kDEZUVUnitTitleUnits + 1] = {};
  char16_t descUnits[kDEZUVUnitDescUnits + 1] = {};
  DEZUVTextToRecord(title, titleUnits);
  DEZUVTextToRecord(desc, descUnits);
  // The lambda only makes the logic's call; createUnit runs it and supplies the id that is
  // returned.
  return Units::createUnit([&] {
    return OLDiagUnitCreateUnitWithDashBoard(&board.record, titleUnits, descUnits, static_cast<int32_t>(vehicleType));
  });
}

bool DEZUVDiagMgr::removeUnit(const _DEZUVUuid_t& unitId) { return Units::removeUnit(unitId); }

// Sharing and unsharing are one template call with a flag, so a change to that call affects both.
bool DEZUVDiagMgr::shareUnit(const _DEZUVUuid_t& unitId) { return Units::shareUnit(unitId, true); }

bool DEZUVDiagMgr::unshareUnit(const _DEZUVUuid_t& unitId) { return Units::shareUnit(unitId, false); }

bool DEZUVDiagMgr::isShareUnit(const _DEZUVUuid_t& unitId) { return Units::isShareUnit(unitId); }

bool DEZUVDiagMgr::setUnit(const _DEZUVUuid_t& unitId, const DEZUVDiagDashBoard* dashBoard) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  CBoardRecord board;
  DEZUVDiagDashBoardToRecord(dashBoard, board.record);
  // The result goes through the template's setterTook, not through a plain comparison with 0 as in
  // the leaf setters below.
  return Units::setterTook(OLDiagUnitSetUnitDashBoard(&id, &board.record));
}

bool DEZUVDiagMgr::setUnitTitle(const _DEZUVUuid_t& unitId, const DEZUVText& title) {
  return Units::setUnitTitle(unitId, title);
}

bool DEZUVDiagMgr::setUnitDesc(const _DEZUVUuid_t& unitId, const DEZUVText& desc) {
  return Units::setUnitDesc(unitId, desc);
}

bool DEZUVDiagMgr::setUnitVehicleType(const _DEZUVUuid_t& unitId, uint32_t vehicleType) {
  return Units::setUnitVehicleType(unitId, vehicleType);
}

// Changes the value of one leaf of the begin condition without sending the whole dash-board as
// setUnit does. The logic takes the leaf index before the value, the reverse of the order here,
// and the index is passed on unchecked.
bool DEZUVDiagMgr::setTraceUnitBeginCondLeafSatisfyValue(const _DEZUVUuid_t& unitId,
                                                         const tagDEZUVDiagTraceSatisfyValueUnion& value,
                                                         int atLeafIdx) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  tagOLDiagTraceSatisfyValue_t v;
  DEZUVDiagTraceSatisfyValueToRecord(value, v);
  return OLDiagUnitSetTraceUnitBeginCondLeafSatisfyValue(&id, atLeafIdx, &v) == 0;
}

bool DEZUVDiagMgr::setTraceUnitEndCondLeafSatisfyValue(const _DEZUVUuid_t& unitId,
                                                       const tagDEZUVDiagTraceSatisfyValueUnion& value, int atLeafIdx) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  tagOLDiagTraceSatisfyValue_t v;
  DEZUVDiagTraceSatisfyValueToRecord(value, v);
  return OLDiagUnitSetTraceUnitEndCondLeafSatisfyValue(&id, atLeafIdx, &v) == 0;
}

bool DEZUVDiagMgr::userUnit(const _DEZUVUuid_t& unitId) { return Units::userUnit(unitId); }

// ----- Units attached to a vehicle

int DEZUVDiagMgr::getUnitCntInVehicle(const _DEZUVUuid_t& vehicle) { return Units::getUnitCntInVehicle(vehicle); }

// The index counts units of both kinds. In a list of mode A, trace B, mode C, index 1 is B here,
// while getModeUnitIdxInfo gives C for index 1.
bool DEZUVDiagMgr::getUnitIdxInfo(DEZUVDiagUnitIdxInfo* info, int atUnitIdx, const _DEZUVUuid_t& inVehicle) {
  return Units::getUnitIdxInfo(info, atUnitIdx, inVehicle);
}

// Walks the vehicle's list counting the units of the kind; with stopAt >= 0
// it stops at the unit that is the stopAt-th of the kind and writes its id.
// The count of such units (or stopAt + 1 when found).
int DEZUVDiagMgr::unitsOfKindInVehicle(const _DEZUVUuid_t& vehicle, int kind, int stopAt, _taguuid_t* found) {
  const int n = Units::getUnitCntInVehicle(vehicle);
  int seen = 0;
  for (int i = 0; i < n; ++i) {
    _taguuid_t unit{};
    // A place whose id cannot be read is passed over without being counted, so the units after it
    // move up by one in the numbering by kind. The same goes for a unit whose kind cannot be read.
    if (!Units::unitIdInVehicle(vehicle, i, &unit)) continue;
    int32_t k = 0;
    if (OLDiagUnitGetUnitDiagKind(&unit, &k) != 0 || k != kind) continue;
    // seen is still the number of matches before this unit, which is its own zero-based index
    // within the kind. With kinds 1, 2, 1, kind 1 and stopAt 1, the first unit raises seen to 1,
    // the second is skipped, and the third matches and returns 2. A stopAt of -1 never matches, as
    // seen starts at 0 and only grows, so found may be null then.
    if (seen == stopAt) {
      *found = unit;
      return seen + 1;
    }
    ++seen;
  }
  // When a unit was asked for and not found, seen is at most stopAt, so this can't be taken for
  // the stopAt + 1 of a find.
  return seen;
}

int DEZUVDiagMgr::getModeUnitCntInVehicle(const _DEZUVUuid_t& vehicle) {
  // Kind 1 is a mode unit; -1 makes the walk count to the end. Each call walks the list anew and
  // asks the kind of each unit it can read, so a loop that calls this as its bound repeats all of
  // that.
  return unitsOfKindInVehicle(vehicle, 1, -1, nullptr);
}

int DEZUVDiagMgr::getTraceUnitCntInVehicle(const _DEZUVUuid_t& vehicle) {
  return unitsOfKindInVehicle(vehicle, 2, -1, nullptr);
}

bool DEZUVDiagMgr::getModeUnitIdxInfo(DEZUVDiagUnitIdxInfo* info, int atUnitIdx, const _DEZUVUuid_t& inVehicle) {
  // A negative index must stop here. With -1 on a vehicle without mode units the walk would return
  // 0, which equals -1 + 1, and the zeroed id would pass as a find.
  if (info == nullptr || atUnitIdx < 0) return false;
  _taguuid_t unit{};
  // With two mode units and index 2 the walk returns 2 and not 3, so the index is refused.
  if (unitsOfKindInVehicle(inVehicle, 1, atUnitIdx, &unit) != atUnitIdx + 1) return false;
  // The walk yields only an id; the info is then looked up by that id among the account's units,
  // so the answer is false when that lookup fails.
  return Units::getUnit(DEZUVUuidFromRecord(unit), info);
}

bool DEZUVDiagMgr::getTraceUnitIdxInfo(DEZUVDiagUnitIdxInfo* info, int atUnitIdx, const _DEZUVUuid_t& inVehicle) {
  // The same guard as for mode units, for the same reason: -1 would pass as a find on a vehicle
  // without trace units.
  if (info == nullptr || atUnitIdx < 0) return false;
  _taguuid_t unit{};
  if (unitsOfKindInVehicle(inVehicle, 2, atUnitIdx, &unit) != atUnitIdx + 1) return false;
  return Units::getUnit(DEZUVUuidFromRecord(unit), info);
}

bool DEZUVDiagMgr::hasUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle) {
  return Units::hasUnit(unitId, inVehicle);
}

bool DEZUVDiagMgr::insertUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& toVehicle, int atPos) {
  return Units::insertUnit(unitId, toVehicle, atPos);
}

// Takes the unit off this vehicle's list. The overload without a vehicle removes the unit itself,
// so leaving out the second argument still compiles but does something else.
bool DEZUVDiagMgr::removeUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle) {
  return Units::removeUnit(unitId, inVehicle);
}

bool DEZUVDiagMgr::exchangeUnitAtPos(int pos1, int pos2, const _DEZUVUuid_t& inVehicle) {
  return Units::exchangeUnitAtPos(pos1, pos2, inVehicle);
}

bool DEZUVDiagMgr::replaceUnitFromPos(int fromPos, int toPos, const _DEZUVUuid_t& inVehicle) {
  return Units::replaceUnitFromPos(fromPos, toPos, inVehicle);
}

// ----- The cloud's units: no picture function, so the search never reports
// pictures.

bool DEZUVDiagMgr::beginSearchUnitsBySortKind(int sortKind, int recvCnt, DEZUVSearchDelegate* delegate) {
  // The template is called through static functions, so the slot that tracks the search is the
  // manager's and is handed in. The sink is built for this one operation: it finds the manager
  // through find and passes the outcome to onSearchUnitsFinished.
  return Units::beginSearchUnits(
      m_searchUnits, sortKind, recvCnt, delegate,
      &DEZUVSearchFinishedSink<DEZUVDiagMgr, &DEZUVDiagMgr::find, &DEZUVDiagMgr::onSearchUnitsFinished>, nullptr);
}

bool DEZUVDiagMgr::nextSearchUnits() { return Units::nextSearchUnits(m_searchUnits); }

bool DEZUVDiagMgr::endSearchUnits() { return Units::endSearchUnits(m_searchUnits); }

// Judged by whether a last time exists and not by the count, since a count of 0 alone could not
// tell a search that found nothing from no search at all.
bool DEZUVDiagMgr::hasSearchUnitsRet() { return getSearchUnitsLastTime().has_value(); }

int DEZUVDiagMgr::getSearchUnitsCnt() { return Units::getSearchUnitsCnt(); }

bool DEZUVDiagMgr::getSearchUnitIdxInfo(DEZUVDiagUnitIdxInfo* info, int atIdx) {
  return Units::getSearchUnitIdxInfo(info, atIdx);
}

DEZUVDate DEZUVDiagMgr::getSearchUnitsLastTime() { return Units::getSearchUnitsLastTime(); }

int DEZUVDiagMgr::getSearchUnitsLastSortKind() { return Units::getSearchUnitsLastSortKind(); }

// Has its own slot and finished handler, so its outcome is kept apart from that of a unit search.
bool DEZUVDiagMgr::beginDownloadUnit(const _DEZUVUuid_t& unitId, DEZUVSearchDelegate* delegate) {
  return Units::beginDownloadUnit(
      m_downloadUnit, unitId, delegate,
      &DEZUVSearchFinishedSink<DEZUVDiagMgr, &DEZUVDiagMgr::find, &DEZUVDiagMgr::onDownloadUnitFinished>);
}

bool DEZUVDiagMgr::endDownloadUnit() { return Units::endDownloadUnit(m_downloadUnit); }

// ----- Catalogues

int DEZUVDiagMgr::getRawModeMonitorItemCnt() {
  int32_t n = 0;
  // A failed call looks like an empty catalogue, so a loop up to this count simply does nothing.
  return OLDiagUnitGetRawModeMonitorItemCnt(&n) == 0 ? n : 0;
}

// Takes a place in the catalogue, from 0 up to the count above, while the next method takes the
// item's own id. Both are plain integers and convert silently, so mixing them up compiles.
bool DEZUVDiagMgr::getRawModeMonitorItemByItemIdx(DEZUVMonitorItem* item, int itemIdx) {
  return ReadInto<tagOLMonitorItem_t>(
      item, [&](tagOLMonitorItem_t* r) { return OLDiagUnitGetRawModeMonitorItemByIdx(itemIdx, r); },
      DEZUVMonitorItemFromRecord);
}

bool DEZUVDiagMgr::getRawModeMonitorItemByItemId(DEZUVMonitorItem* item, uint32_t itemId) {
  return ReadInto<tagOLMonitorItem_t>(
      item, [&](tagOLMonitorItem_t* r) { return OLDiagUnitGetRawModeMonitorItemById(itemId, r); },
      DEZUVMonitorItemFromRecord);
}

int DEZUVDiagMgr::getRawModeMonitorSubItemCntByItemId(uint32_t itemId) {
  int32_t n = 0;
  return OLDiagUnitGetRawModeMonitorSubItemCnt(itemId, &n) == 0 ? n : 0;
}

// The index counts within the sub-items of itemId, so it is bounded by the count for that same
// item and means nothing under another.
bool DEZUVDiagMgr::getRawModeMonitorSubItemBySubItemIdx(DEZUVMonitorItem* item, uint32_t itemId, int subItemIdx) {
  return ReadInto<tagOLMonitorItem_t>(
      item, [&](tagOLMonitorItem_t* r) { return OLDiagUnitGetRawModeMonitorSubItemByIdx(itemId, subItemIdx, r); },
      DEZUVMonitorItemFromRecord);
}

bool DEZUVDiagMgr::getRawModeMonitorSubItemBySubItemId(DEZUVMonitorItem* item, uint32_t itemId, uint32_t subItemId) {
  return ReadInto<tagOLMonitorItem_t>(
      item, [&](tagOLMonitorItem_t* r) { return OLDiagUnitGetRawModeMonitorSubItemById(itemId, subItemId, r); },
      DEZUVMonitorItemFromRecord);
}

int DEZUVDiagMgr::getRawTraceMonitorItemCnt() { return TraceItems::getRawMonitorItemCnt(); }

bool DEZUVDiagMgr::getRawTraceMonitorItemByItemIdx(DEZUVMonitorItem* item, int itemIdx) {
  return TraceItems::getRawMonitorItemByItemIdx(item, itemIdx);
}

bool DEZUVDiagMgr::getRawTraceMonitorItemByItemId(DEZUVMonitorItem* item, uint32_t itemId) {
  return TraceItems::getRawMonitorItemByItemId(item, itemId);
}

// The minimum and the maximum are separate methods here, but both rest on the one GetMinMax entry
// bound above.
bool DEZUVDiagMgr::getNumberTraceMonitorItemMinValue(DEZUVMonitorValue* value, uint32_t itemId) {
  return TraceItems::getNumberMonitorItemMinValue(value, itemId);
}

bool DEZUVDiagMgr::getNumberTraceMonitorItemMaxValue(DEZUVMonitorValue* value, uint32_t itemId) {
  return TraceItems::getNumberMonitorItemMaxValue(value, itemId);
}

DEZUVArray<DEZUVMonitorItemValue> DEZUVDiagMgr::getTraceMonitorItemsInEnumByItemId(uint32_t itemId) {
  return TraceItems::getMonitorItemsInEnumByItemId(itemId);
}

bool DEZUVDiagMgr::traceMonitorValueToMonitorItemValue(const DEZUVMonitorValue* value,
                                                       DEZUVMonitorItemValue* itemValue, uint32_t itemId) {
  return TraceItems::monitorValueToMonitorItemValue(value, itemValue, itemId);
}

void DEZUVDiagMgr::traceLeafCond(const DEZUVDiagTraceLeafCond* leaf, DEZUVMonitorItem* item, DEZUVMonitorValue* value,
                                 DEZUVMonitorItemValue* itemValue) {
  if (leaf == nullptr || item == nullptr || value == nullptr) return;
  // Must come first: the leaf holds only an item id and raw bytes, and the kind that says how to
  // read them is in the catalogue's item.
  getRawTraceMonitorItemByItemId(item, leaf->itemId);
  value->mvk = item->valueMVK;
  // The union carries no tag: its bytes are read as the item's kind says.
  if (item->valueMVK == 3) {
    // A union's members all start at its first byte, so copying from its address gets the number
    // whichever member was written. The size is that of the destination, so the copy cannot run
    // past the field.
    std::memcpy(&value->dValue, &leaf->satisfyValue, sizeof(value->dValue));
  } else if (item->valueMVK >= 0 && item->valueMVK <= 2) {
    // Kinds 0 to 2 share the integer field. For a kind outside 0 to 3 neither field is written,
    // and value keeps the number it came with.
    std::memcpy(&value->nValue, &leaf->satisfyValue, sizeof(value->nValue));
  }
  // Comes last because the conversion reads value, whose kind and number are set only by the steps
  // above.
  traceMonitorValueToMonitorItemValue(value, itemValue, leaf->itemId);
}

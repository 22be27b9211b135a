// The warning manager's operations: the item catalogue of the rule editor,
// the account's units, the units attached to each vehicle and the cloud's
// units; all but the rule content go through the families the meter-board
// manager shares.
#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVOutcomeSinks.h"
#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "client/facade/TDEZUVMonitorItemFamily.h"
#include "client/facade/TDEZUVUnitFamily.h"
#include "online/accounts/OLWarnUnitApi.h"

namespace {

// The warning side names its items by int.
struct tagWarnItemFlat {
  // These two flat functions already fit the family and are bound by address; the static functions
  // below exist to convert the item id.
  static constexpr auto GetItemCnt = &OLWarnUnitGetRawMonitorItemCnt;
  static constexpr auto GetItemByIdx = &OLWarnUnitGetRawMonitorItemByIdx;
  // The cast keeps the 32 bits of the id, so one above 2147483647 reaches the logic as a negative
  // number: 0xFFFFFFFF becomes -1.
  static int GetItemById(uint32_t id, tagOLMonitorItem_t* out) {
    return OLWarnUnitGetRawMonitorItemById(static_cast<int>(id), out);
  }
  // Both ends of the range come from one flat call, while the manager offers minimum and maximum
  // as two separate methods.
  static int GetMinMax(uint32_t id, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) {
    return OLWarnUnitGetNumberMonitorItemMinMaxValue(static_cast<int>(id), min, max);
  }
  static int GetItemsInEnum(uint32_t id, tagOLMonitorItemValue_t* out) {
    return OLWarnUnitGetMonitorItemsInEnum(static_cast<int>(id), out);
  }
  // The id comes first here and last in the manager's method of the same purpose; value is the
  // input and out the result.
  static int ValueToItemValue(uint32_t id, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out) {
    return OLWarnUnitMonitorValueToMonitorItemValue(static_cast<int>(id), value, out);
  }
};

using Items = TDEZUVMonitorItemFamily<tagWarnItemFlat>;

// Compile-time table that binds the shared unit family to the warning functions of the online
// logic. The family finds its entries by name, so a renamed entry fails to compile where it is
// used, but two exchanged functions of the same signature would still compile and carry out the
// wrong operation.
struct tagWarnUnitFlat {
  using IdxRecord = tagOLWarnUnitIdxInfo_t;
  using IdxInfo = DEZUVWarnUnitIdxInfo;
  // Returns a reference into the record, as ParentOf does, so the id must be used or copied while
  // the record still exists.
  static const _taguuid_t& IdOf(const IdxRecord& r) { return r.uuid; }
  static const _taguuid_t& ParentOf(const IdxRecord& r) { return r.parentUuid; }
  // The conversion clears info before filling it, so an entry object can be reused from one record
  // to the next.
  static void FromRecord(const IdxRecord& r, IdxInfo& info) { DEZUVWarnUnitIdxInfoFromRecord(r, info); }
  static constexpr auto SetUnitVehicleType = &OLWarnUnitSetUnitVehicleType;
  static constexpr auto GetUnitCnt = &OLWarnUnitGetUnitCnt;
  static constexpr auto GetUnitIdxInfoAtIdx = &OLWarnUnitGetUnitIdxInfoAtIdx;
  static constexpr auto GetUnitIdxInfo = &OLWarnUnitGetUnitIdxInfo;
  static constexpr auto RemoveUnit = &OLWarnUnitRemoveUnit;
  static constexpr auto ShareUnit = &OLWarnUnitShareUnit;
  static constexpr auto SetUnitTitle = &OLWarnUnitSetUnitTitle;
  static constexpr auto SetUnitDesc = &OLWarnUnitSetUnitDesc;
  static constexpr auto UserUnit = &OLWarnUnitUserUnit;
  static constexpr auto VehicleGetUnitCnt = &OLWarnVehicleUnitGetUnitCntInVehicle;
  // From here to VehicleReplaceUnit the entries work on the list of one vehicle, not on the
  // account's list.
  static constexpr auto VehicleGetUnitIdAt = &OLWarnVehicleUnitGetUnitIdxInfoInVehicle;
  static constexpr auto VehicleHasUnit = &OLWarnVehicleUnitHasUnitInVehicle;
  static constexpr auto VehicleInsertUnit = &OLWarnVehicleUnitInsertUnitToVehicle;
  static constexpr auto VehicleRemoveUnit = &OLWarnVehicleUnitRemoveUnitInVehicle;
  static constexpr auto VehicleExchangeUnit = &OLWarnVehicleUnitExchangeUnitInVehicle;
  static constexpr auto VehicleReplaceUnit = &OLWarnVehicleUnitReplaceUnitInVehicle;
  static constexpr auto BeginSearchUnits = &OLWarnUnitBeginSearchUnits;
  static constexpr auto NextSearchUnits = &OLWarnUnitNextSearchUnits;
  static constexpr auto EndSearchUnits = &OLWarnUnitEndSearchUnits;
  static constexpr auto GetSearchUnitsCnt = &OLWarnUnitGetSearchUnitsCnt;
  static constexpr auto GetSearchUnitIdxInfoAtIdx = &OLWarnUnitGetSearchUnitIdxInfoAtIdx;
  static constexpr auto GetSearchUnitsLastTime = &OLWarnUnitGetSearchUnitsLastTime;
  static constexpr auto GetSearchUnitsLastSortKind = &OLWarnUnitGetSearchUnitsLastSortKind;
  static constexpr auto BeginDownloadUnit = &OLWarnUnitBeginDownloadUnit;
  static constexpr auto EndDownloadUnit = &OLWarnUnitEndDownloadUnit;
};

using Units = TDEZUVUnitFamily<tagWarnUnitFlat>;

// A content record whose arrays (the logic's or the conversion's) are freed
// when it goes; nothing of it is kept.
struct CBoardRecord {
  tagOLWarnDashBoard_t record;
  // Zeroed before any use, so the destructor finds empty arrays and not indeterminate pointers
  // when a read fails before filling the record.
  CBoardRecord() { DEZUVZeroRecord(&record); }
  // Runs on every way out of the scope, so the methods below can return early without freeing
  // anything themselves.
  ~CBoardRecord() { DEZUVWarnDashBoardRecordFree(record); }
  // A copy would hold the same array pointers and both destructors would free them, hence no
  // copying.
  CBoardRecord(const CBoardRecord&) = delete;
  CBoardRecord& operator=(const CBoardRecord&) = delete;
};

}  // namespace

// ----- The item catalogue

int DEZUVWarnMgr::getRawMonitorItemCnt() { return Items::getRawMonitorItemCnt(); }

bool DEZUVWarnMgr::getRawMonitorItemByItemIdx(DEZUVMonitorItem* item, int itemIdx) {
  return Items::getRawMonitorItemByItemIdx(item, itemIdx);
}

bool DEZUVWarnMgr::getRawMonitorItemByItemId(DEZUVMonitorItem* item, uint32_t itemId) {
  return Items::getRawMonitorItemByItemId(item, itemId);
}

bool DEZUVWarnMgr::getNumberMonitorItemMinValue(DEZUVMonitorValue* value, uint32_t itemId) {
  return Items::getNumberMonitorItemMinValue(value, itemId);
}

bool DEZUVWarnMgr::getNumberMonitorItemMaxValue(DEZUVMonitorValue* value, uint32_t itemId) {
  return Items::getNumberMonitorItemMaxValue(value, itemId);
}

DEZUVArray<DEZUVMonitorItemValue> DEZUVWarnMgr::getMonitorItemsInEnumByItemId(uint32_t itemId) {
  return Items::getMonitorItemsInEnumByItemId(itemId);
}

bool DEZUVWarnMgr::monitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                                  uint32_t itemId) {
  return Items::monitorValueToMonitorItemValue(value, itemValue, itemId);
}

// ----- The account's units

int DEZUVWarnMgr::getUnitCnt() { return Units::getUnitCnt(); }

bool DEZUVWarnMgr::getUnitIdxInfo(DEZUVWarnUnitIdxInfo* info, int atIdx) { return Units::getUnitIdxInfo(info, atIdx); }

// The type of the second argument selects between this index entry and the rule content of the
// other getUnit. A bare nullptr fits both overloads and does not compile.
bool DEZUVWarnMgr::getUnit(const _DEZUVUuid_t& unitId, DEZUVWarnUnitIdxInfo* idxInfo) {
  return Units::getUnit(unitId, idxInfo);
}

bool DEZUVWarnMgr::hasUnit(const _DEZUVUuid_t& unitId) { return Units::hasUnit(unitId); }

bool DEZUVWarnMgr::isUseParentUnit(const _DEZUVUuid_t& parentId) { return Units::isUseParentUnit(parentId); }

// Reads the rules of a unit in three steps: the id is converted to the logic's form, the logic
// fills a guarded record, and the conversion builds the rule objects in dashBoard from it.
bool DEZUVWarnMgr::getUnit(const _DEZUVUuid_t& unitId, DEZUVWarnDashBoard* dashBoard) {
  // Tested before the flat call, so the logic is not asked for a content that has nowhere to go.
  if (dashBoard == nullptr) return false;
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  CBoardRecord board;
  // A failed read leaves the caller's dashBoard as it was, because the conversion has not started
  // yet.
  if (OLWarnUnitGetUnitDashBoard(&id, &board.record) != 0) return false;
  // Has to finish while board is in scope, since the arrays it reads are freed when the method
  // returns.
  DEZUVWarnDashBoardFromRecord(board.record, *dashBoard);
  return true;
}

// Prepares everything the flat call needs in local storage, the rules as a record and both texts
// as UTF-16 arrays, then leaves the call and the making of the returned id to the family's
// createUnit.
_DEZUVUuid_t DEZUVWarnMgr::createUnitWithDashBoard(const DEZUVWarnDashBoard* dashBoard, const DEZUVText& title,
                                                   const DEZUVText& desc, uint32_t vehicleType) {
  CBoardRecord board;
  // A null dashBoard is passed on without a test here; the conversion deals with it.
  DEZUVWarnDashBoardToRecord(dashBoard, board.record);
  // One unit more than the longest text, for the closing zero: a title of 40 units keeps its first
  // 31, and the 32nd place stays zero.
  char16_t titleUnits[kDEZUVUnitTitleUnits + 1] = {};
  char16_t descUnits[kDEZUVUnitDescUnits + 1] = {};
  DEZUVTextToRecord(title, titleUnits);
  DEZUVTextToRecord(desc, descUnits);
  // The lambda borrows the record and both text arrays by reference, so it must be called before
  // this method returns and must not be stored.
  return Units::createUnit(
      [&] { return OLWarnUnitCreateUnitWithDashBoard(&board.record, titleUnits, descUnits, vehicleType); });
}

bool DEZUVWarnMgr::removeUnit(const _DEZUVUuid_t& unitId) { return Units::removeUnit(unitId); }

// Sharing and its withdrawal are one family operation with a flag; unshareUnit passes false.
bool DEZUVWarnMgr::shareUnit(const _DEZUVUuid_t& unitId) { return Units::shareUnit(unitId, true); }

bool DEZUVWarnMgr::unshareUnit(const _DEZUVUuid_t& unitId) { return Units::shareUnit(unitId, false); }

// The unit's attribute decides: 2 (own and shared) and 5 (copied, modified and shared) give true,
// while a unit merely copied, with 3, gives false.
bool DEZUVWarnMgr::isShareUnit(const _DEZUVUuid_t& unitId) { return Units::isShareUnit(unitId); }

// Replaces the rule content only; title, description and vehicle type have setters of their own.
// Unlike getUnit, it does not refuse a null dashBoard, which goes through the same conversion as
// in createUnitWithDashBoard and so stands for a content without rules.
bool DEZUVWarnMgr::setUnit(const _DEZUVUuid_t& unitId, const DEZUVWarnDashBoard* dashBoard) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  CBoardRecord board;
  DEZUVWarnDashBoardToRecord(dashBoard, board.record);
  // The family's setterTook turns the answer into the result, where getUnit compares it with 0
  // directly.
  return Units::setterTook(OLWarnUnitSetUnitDashBoard(&id, &board.record));
}

bool DEZUVWarnMgr::setUnitTitle(const _DEZUVUuid_t& unitId, const DEZUVText& title) {
  return Units::setUnitTitle(unitId, title);
}

bool DEZUVWarnMgr::setUnitDesc(const _DEZUVUuid_t& unitId, const DEZUVText& desc) {
  return Units::setUnitDesc(unitId, desc);
}

bool DEZUVWarnMgr::setUnitVehicleType(const _DEZUVUuid_t& unitId, uint32_t vehicleType) {
  return Units::setUnitVehicleType(unitId, vehicleType);
}

bool DEZUVWarnMgr::userUnit(const _DEZUVUuid_t& unitId) { return Units::userUnit(unitId); }

// ----- Units attached to a vehicle

int DEZUVWarnMgr::getUnitCntInVehicle(const _DEZUVUuid_t& vehicle) { return Units::getUnitCntInVehicle(vehicle); }

// The vehicle id selects this overload. atUnitIdx counts in that vehicle's own order, so the same
// number can mean another unit than in the account's list.
bool DEZUVWarnMgr::getUnitIdxInfo(DEZUVWarnUnitIdxInfo* info, int atUnitIdx, const _DEZUVUuid_t& inVehicle) {
  return Units::getUnitIdxInfo(info, atUnitIdx, inVehicle);
}

// Asks about the vehicle's list, whereas the overload without a vehicle asks about the account's.
bool DEZUVWarnMgr::hasUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle) {
  return Units::hasUnit(unitId, inVehicle);
}

bool DEZUVWarnMgr::insertUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& toVehicle, int atPos) {
  return Units::insertUnit(unitId, toVehicle, atPos);
}

// Takes the unit off this vehicle only. Leaving out the vehicle id calls the other overload, which
// removes the unit from the account.
bool DEZUVWarnMgr::removeUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle) {
  return Units::removeUnit(unitId, inVehicle);
}

bool DEZUVWarnMgr::exchangeUnitAtPos(int pos1, int pos2, const _DEZUVUuid_t& inVehicle) {
  return Units::exchangeUnitAtPos(pos1, pos2, inVehicle);
}

// The two positions have different roles here, unlike in exchangeUnitAtPos, and both are plain
// ints, so a call with them swapped still compiles.
bool DEZUVWarnMgr::replaceUnitFromPos(int fromPos, int toPos, const _DEZUVUuid_t& inVehicle) {
  return Units::replaceUnitFromPos(fromPos, toPos, inVehicle);
}

// ----- The cloud's units: no picture function, so the search never reports
// pictures.

bool DEZUVWarnMgr::beginSearchUnitsBySortKind(int sortKind, int recvCnt, DEZUVSearchDelegate* delegate) {
  // The lookup and the receiving method are template arguments of the sink, so the callback needs
  // no manager pointer and finds the manager when it fires. The closing nullptr stands in the
  // place of the picture callback.
  return Units::beginSearchUnits(
      m_searchUnits, sortKind, recvCnt, delegate,
      &DEZUVSearchFinishedSink<DEZUVWarnMgr, &DEZUVWarnMgr::find, &DEZUVWarnMgr::onSearchUnitsFinished>, nullptr);
}

bool DEZUVWarnMgr::nextSearchUnits() { return Units::nextSearchUnits(m_searchUnits); }

bool DEZUVWarnMgr::endSearchUnits() { return Units::endSearchUnits(m_searchUnits); }

// Rests on the time alone and not on the count, so a search that has a time but brought 0 units
// still answers true.
bool DEZUVWarnMgr::hasSearchUnitsRet() { return getSearchUnitsLastTime().has_value(); }

// Takes no slot, as the other getters of search results do: they ask the logic directly, whether
// or not a search is open here.
int DEZUVWarnMgr::getSearchUnitsCnt() { return Units::getSearchUnitsCnt(); }

bool DEZUVWarnMgr::getSearchUnitIdxInfo(DEZUVWarnUnitIdxInfo* info, int atIdx) {
  return Units::getSearchUnitIdxInfo(info, atIdx);
}

DEZUVDate DEZUVWarnMgr::getSearchUnitsLastTime() { return Units::getSearchUnitsLastTime(); }

int DEZUVWarnMgr::getSearchUnitsLastSortKind() { return Units::getSearchUnitsLastSortKind(); }

bool DEZUVWarnMgr::beginDownloadUnit(const _DEZUVUuid_t& unitId, DEZUVSearchDelegate* delegate) {
  // Works on its own slot, so a download can be open beside a search. The sink template is the
  // same; the different receiving method is what leads the outcome to m_downloadUnit.
  return Units::beginDownloadUnit(
      m_downloadUnit, unitId, delegate,
      &DEZUVSearchFinishedSink<DEZUVWarnMgr, &DEZUVWarnMgr::find, &DEZUVWarnMgr::onDownloadUnitFinished>);
}

// Ending twice gives false the second time, whereas endSearchUnits answers true with nothing open.
bool DEZUVWarnMgr::endDownloadUnit() { return Units::endDownloadUnit(m_downloadUnit); }

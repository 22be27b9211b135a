// The VI manager's meter-board unit operations: the account's units, the
// vehicles' unit lists and the cloud's units, over the unit family the
// managers of user-defined units share.
#include "client/facade/DEZUVOutcomeSinks.h"
#include "client/facade/DOZERUZDashBoard.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZMgrCalls.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "client/facade/TDEZUVUnitFamily.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "online/dashboards/OLVIVehicleUnitApi.h"

using namespace dozeruz_mgr;

namespace {

// Binds the shared unit family to meter-board units: the template finds its record type, facade
// type and online calls here by name. There is no per-object data, so the family needs no
// instance. A name the template uses has to exist here, or the code stops compiling where that
// name is needed.
struct tagVIUnitFlat {
  using IdxRecord = tagOLVIUnitIdxInfo_t;
  using IdxInfo = DOZERUZUnitIdxInfo;
  // The reference points into r and lasts no longer than the record does, so an id needed later
  // has to be copied.
  static const _taguuid_t& IdOf(const IdxRecord& r) { return r.id; }
  static const _taguuid_t& ParentOf(const IdxRecord& r) { return r.parentId; }
  static void FromRecord(const IdxRecord& r, IdxInfo& info) { DOZERUZUnitIdxInfoFromRecord(r, info); }
  // With auto, this and the pointers below take their types from the functions they name, so each
  // name has to stand for a single function; an overloaded one would leave auto nothing to deduce
  // from.
  static constexpr auto GetUnitCnt = &OLVIUnitGetUnitCnt;
  static constexpr auto GetUnitIdxInfoAtIdx = &OLVIUnitGetUnitIdxInfoAtIdx;
  static constexpr auto GetUnitIdxInfo = &OLVIUnitGetUnitIdxInfo;
  static constexpr auto RemoveUnit = &OLVIUnitRemoveUnit;
  static constexpr auto ShareUnit = &OLVIUnitShareUnit;
  static constexpr auto SetUnitTitle = &OLVIUnitSetUnitTitle;
  static constexpr auto SetUnitDesc = &OLVIUnitSetUnitDesc;
  static constexpr auto SetUnitVehicleType = &OLVIUnitSetUnitVehicleType;
  static constexpr auto UserUnit = &OLVIUnitUserUnit;
  static constexpr auto VehicleGetUnitCnt = &OLVIVehicleUnitGetUnitCntInVehicle;
  static constexpr auto VehicleGetUnitIdAt = &OLVIVehicleUnitGetUnitIdxInfoInVehicle;
  static constexpr auto VehicleHasUnit = &OLVIVehicleUnitHasUnitInVehicle;
  static constexpr auto VehicleInsertUnit = &OLVIVehicleUnitInsertUnitToVehicle;
  static constexpr auto VehicleRemoveUnit = &OLVIVehicleUnitRemoveUnitInVehicle;
  static constexpr auto VehicleExchangeUnit = &OLVIVehicleUnitExchangeUnitInVehicle;
  static constexpr auto VehicleReplaceUnit = &OLVIVehicleUnitReplaceUnitInVehicle;
  static constexpr auto BeginSearchUnits = &OLVIUnitBeginSearchUnits;
  static constexpr auto NextSearchUnits = &OLVIUnitNextSearchUnits;
  static constexpr auto EndSearchUnits = &OLVIUnitEndSearchUnits;
  static constexpr auto GetSearchUnitsCnt = &OLVIUnitGetSearchUnitsCnt;
  static constexpr auto GetSearchUnitIdxInfoAtIdx = &OLVIUnitGetSearchUnitIdxInfoAtIdx;
  static constexpr auto GetSearchUnitsLastTime = &OLVIUnitGetSearchUnitsLastTime;
  static constexpr auto GetSearchUnitsLastSortKind = &OLVIUnitGetSearchUnitsLastSortKind;
  static constexpr auto BeginDownloadUnit = &OLVIUnitBeginDownloadUnit;
  static constexpr auto EndDownloadUnit = &OLVIUnitEndDownloadUnit;
};

using Units = TDEZUVUnitFamily<tagVIUnitFlat>;

}  // namespace

int DOZERUZMgr::getUnitCnt() { return Units::getUnitCnt(); }

bool DOZERUZMgr::getUnitIdxInfo(DOZERUZUnitIdxInfo* info, int atIdx) { return Units::getUnitIdxInfo(info, atIdx); }

// The type of the second argument alone separates this overload from the one that reads a
// DOZERUZDashBoard, so a literal nullptr there is ambiguous and does not compile.
bool DOZERUZMgr::getUnit(const _DEZUVUuid_t& unitId, DOZERUZUnitIdxInfo* idxInfo) {
  return Units::getUnit(unitId, idxInfo);
}

bool DOZERUZMgr::hasUnit(const _DEZUVUuid_t& unitId) { return Units::hasUnit(unitId); }

bool DOZERUZMgr::isUseParentUnit(const _DEZUVUuid_t& parentId) { return Units::isUseParentUnit(parentId); }

// Reads the unit's whole board instead of its index entry. The board is not part of the family's
// traits, so the online call is made here, wrapped in a lambda that fills a record for
// DOZERUZDashBoardFromRecord to convert. The lambda holds id by reference and may not outlive this
// call.
bool DOZERUZMgr::getUnit(const _DEZUVUuid_t& unitId, DOZERUZDashBoard* dashBoard) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  return ReadInto<tagOLVIDashBoard_t>(
      dashBoard, [&](tagOLVIDashBoard_t* r) { return OLVIUnitGetUnitDashBoard(&id, r); }, DOZERUZDashBoardFromRecord);
}

_DEZUVUuid_t DOZERUZMgr::createUnitWithDashBoard(const DOZERUZDashBoard* dashBoard, const DEZUVText& title,
                                                 const DEZUVText& desc, uint32_t vehicleType) {
  tagOLVIDashBoard_t board;
  // The board is declared without an initializer, so this conversion has to run before its address
  // goes to the online call.
  DOZERUZDashBoardToRecord(dashBoard, board);
  // The extra element leaves room for a terminating zero after kDEZUVUnitTitleUnits code units,
  // and the empty braces make the buffer an empty string until the title is written.
  char16_t titleUnits[kDEZUVUnitTitleUnits + 1] = {};
  char16_t descUnits[kDEZUVUnitDescUnits + 1] = {};
  DEZUVTextToRecord(title, titleUnits);
  DEZUVTextToRecord(desc, descUnits);
  // The family receives the creation as a lambda because the arguments are specific to boards; the
  // id returned to the caller is what Units::createUnit makes of that call.
  return Units::createUnit([&] { return OLVIUnitCreateUnitWithDashBoard(&board, titleUnits, descUnits, vehicleType); });
}

bool DOZERUZMgr::removeUnit(const _DEZUVUuid_t& unitId) { return Units::removeUnit(unitId); }

// Sharing and unsharing are one family call with opposite flags, so a change to that call affects
// unshareUnit too.
bool DOZERUZMgr::shareUnit(const _DEZUVUuid_t& unitId) { return Units::shareUnit(unitId, true); }

bool DOZERUZMgr::unshareUnit(const _DEZUVUuid_t& unitId) { return Units::shareUnit(unitId, false); }

bool DOZERUZMgr::isShareUnit(const _DEZUVUuid_t& unitId) { return Units::isShareUnit(unitId); }

// Replaces the board alone; title, description and vehicle type go through their own setters, so
// changing all four takes four calls, and each can fail separately.
bool DOZERUZMgr::setUnit(const _DEZUVUuid_t& unitId, const DOZERUZDashBoard* dashBoard) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  tagOLVIDashBoard_t board;
  DOZERUZDashBoardToRecord(dashBoard, board);
  return Units::setterTook(OLVIUnitSetUnitDashBoard(&id, &board));
}

bool DOZERUZMgr::setUnitTitle(const _DEZUVUuid_t& unitId, const DEZUVText& title) {
  return Units::setUnitTitle(unitId, title);
}

bool DOZERUZMgr::setUnitDesc(const _DEZUVUuid_t& unitId, const DEZUVText& desc) {
  return Units::setUnitDesc(unitId, desc);
}

bool DOZERUZMgr::setUnitVehicleType(const _DEZUVUuid_t& unitId, uint32_t vehicleType) {
  return Units::setUnitVehicleType(unitId, vehicleType);
}

bool DOZERUZMgr::setUnitSamplePic(const _DEZUVUuid_t& unitId, const DEZUVText& picFilePath) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  // Holds 511 bytes of path and a terminating zero. This is a char buffer, unlike the char16_t
  // buffers that carry the title and description.
  char path[512] = {};
  DEZUVPathToRecord(picFilePath, path);
  // Success is exactly 0, tested here and not through Units::setterTook as in setUnit: results of
  // -1 and 1 both give false.
  return OLVIUnitSetUnitSamplePic(&id, path) == 0;
}

bool DOZERUZMgr::userUnit(const _DEZUVUuid_t& unitId) { return Units::userUnit(unitId); }

int DOZERUZMgr::getUnitCntInVehicle(const _DEZUVUuid_t& vehicle) { return Units::getUnitCntInVehicle(vehicle); }

// The index is a position in this vehicle's own list, so the same number can name a different unit
// in the overload without a vehicle.
bool DOZERUZMgr::getUnitIdxInfo(DOZERUZUnitIdxInfo* info, int atUnitIdx, const _DEZUVUuid_t& inVehicle) {
  return Units::getUnitIdxInfo(info, atUnitIdx, inVehicle);
}

bool DOZERUZMgr::hasUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle) {
  return Units::hasUnit(unitId, inVehicle);
}

bool DOZERUZMgr::insertUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& toVehicle, int atPos) {
  return Units::insertUnit(unitId, toVehicle, atPos);
}

// Takes the unit out of one vehicle's list. Leaving out inVehicle still compiles but selects the
// overload that removes the unit itself.
bool DOZERUZMgr::removeUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle) {
  return Units::removeUnit(unitId, inVehicle);
}

// Both positions are passed on as given, with no range check at this level.
bool DOZERUZMgr::exchangeUnitAtPos(int pos1, int pos2, const _DEZUVUuid_t& inVehicle) {
  return Units::exchangeUnitAtPos(pos1, pos2, inVehicle);
}

bool DOZERUZMgr::replaceUnitFromPos(int fromPos, int toPos, const _DEZUVUuid_t& inVehicle) {
  return Units::replaceUnitFromPos(fromPos, toPos, inVehicle);
}

// The two sinks are built from the manager type, its find and a handler as template arguments, so
// the addresses passed on are tied to no particular object. One sink leads to
// onSearchUnitsFinished, the other to onSearchUnitsPicUpdated. The search's state is kept in
// m_searchUnits, which nextSearchUnits and endSearchUnits also use, so this call comes first.
bool DOZERUZMgr::beginSearchUnitsBySortKind(int sortKind, int recvCnt, DEZUVSearchDelegate* delegate) {
  return Units::beginSearchUnits(
      m_searchUnits, sortKind, recvCnt, delegate,
      &DEZUVSearchFinishedSink<DOZERUZMgr, &DOZERUZMgr::find, &DOZERUZMgr::onSearchUnitsFinished>,
      &DEZUVPicUpdateSink<DOZERUZMgr, &DOZERUZMgr::find, &DOZERUZMgr::onSearchUnitsPicUpdated>);
}

bool DOZERUZMgr::nextSearchUnits() { return Units::nextSearchUnits(m_searchUnits); }

bool DOZERUZMgr::endSearchUnits() { return Units::endSearchUnits(m_searchUnits); }

// Judges by whether a last search time is present, not by the number of units: with a time set and
// a count of 0 the answer is still true.
bool DOZERUZMgr::hasSearchUnitsRet() { return getSearchUnitsLastTime().has_value(); }

int DOZERUZMgr::getSearchUnitsCnt() { return Units::getSearchUnitsCnt(); }

bool DOZERUZMgr::getSearchUnitIdxInfo(DOZERUZUnitIdxInfo* info, int atIdx) {
  return Units::getSearchUnitIdxInfo(info, atIdx);
}

DEZUVDate DOZERUZMgr::getSearchUnitsLastTime() { return Units::getSearchUnitsLastTime(); }

int DOZERUZMgr::getSearchUnitsLastSortKind() { return Units::getSearchUnitsLastSortKind(); }

// Uses m_downloadUnit, apart from the search's m_searchUnits, and endDownloadUnit has to be given
// the same member. It passes a completion sink but none for pictures.
bool DOZERUZMgr::beginDownloadUnit(const _DEZUVUuid_t& unitId, DEZUVSearchDelegate* delegate) {
  return Units::beginDownloadUnit(
      m_downloadUnit, unitId, delegate,
      &DEZUVSearchFinishedSink<DOZERUZMgr, &DOZERUZMgr::find, &DOZERUZMgr::onDownloadUnitFinished>);
}

bool DOZERUZMgr::endDownloadUnit() { return Units::endDownloadUnit(m_downloadUnit); }

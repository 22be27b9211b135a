// The VI manager's meter-board unit operations: the account's units, the
// vehicles' unit lists and the cloud's units.
#include "client/facade/DEZUVOutcomeSinks.h"
#include "client/facade/DOZERUZDashBoard.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZMgrCalls.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "core/foundation/UnitAttrEnum.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "online/dashboards/OLVIVehicleUnitApi.h"

using namespace dozeruz_mgr;

int DOZERUZMgr::getUnitCnt() {
  int n = 0;
  return OLVIUnitGetUnitCnt(&n) == 0 ? n : 0;
}

bool DOZERUZMgr::getUnitIdxInfo(DOZERUZUnitIdxInfo* info, int atIdx) {
  return ReadInto<tagOLVIUnitIdxInfo_t>(
      info, [&](tagOLVIUnitIdxInfo_t* r) { return OLVIUnitGetUnitIdxInfoAtIdx(atIdx, r); },
      DOZERUZUnitIdxInfoFromRecord);
}

bool DOZERUZMgr::getUnit(const _DEZUVUuid_t& unitId, DOZERUZUnitIdxInfo* idxInfo) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  return ReadInto<tagOLVIUnitIdxInfo_t>(
      idxInfo, [&](tagOLVIUnitIdxInfo_t* r) { return OLVIUnitGetUnitIdxInfo(&id, r); }, DOZERUZUnitIdxInfoFromRecord);
}

bool DOZERUZMgr::hasUnit(const _DEZUVUuid_t& unitId) {
  return ScanList<tagOLVIUnitIdxInfo_t>(OLVIUnitGetUnitCnt, OLVIUnitGetUnitIdxInfoAtIdx,
                                        [&](const tagOLVIUnitIdxInfo_t& r) { return SameId(r.id, unitId); });
}

bool DOZERUZMgr::isUseParentUnit(const _DEZUVUuid_t& parentId) {
  return ScanList<tagOLVIUnitIdxInfo_t>(OLVIUnitGetUnitCnt, OLVIUnitGetUnitIdxInfoAtIdx,
                                        [&](const tagOLVIUnitIdxInfo_t& r) { return SameId(r.parentId, parentId); });
}

bool DOZERUZMgr::getUnit(const _DEZUVUuid_t& unitId, DOZERUZDashBoard* dashBoard) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  return ReadInto<tagOLVIDashBoard_t>(
      dashBoard, [&](tagOLVIDashBoard_t* r) { return OLVIUnitGetUnitDashBoard(&id, r); }, DOZERUZDashBoardFromRecord);
}

_DEZUVUuid_t DOZERUZMgr::createUnitWithDashBoard(const DOZERUZDashBoard* dashBoard, const DEZUVText& title,
                                                 const DEZUVText& desc, uint32_t vehicleType) {
  tagOLVIDashBoard_t board;
  DOZERUZDashBoardToRecord(dashBoard, board);
  char16_t titleUnits[32] = {};
  char16_t descUnits[512] = {};
  DEZUVTextToRecord(title, titleUnits);
  DEZUVTextToRecord(desc, descUnits);
  if (OLVIUnitCreateUnitWithDashBoard(&board, titleUnits, descUnits, vehicleType) != 0) return _DEZUVUuid_t{};
  // The logic puts a new unit first; a failing read leaves the zeroed record.
  tagOLVIUnitIdxInfo_t first;
  DEZUVZeroRecord(&first);
  if (OLVIUnitGetUnitIdxInfoAtIdx(0, &first) != 0) DEZUVZeroRecord(&first);
  return DEZUVUuidFromRecord(first.id);
}

bool DOZERUZMgr::removeUnit(const _DEZUVUuid_t& unitId) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  return OLVIUnitRemoveUnit(&id) == 0;
}

bool DOZERUZMgr::shareUnit(const _DEZUVUuid_t& unitId) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  return OLVIUnitShareUnit(&id, 1) == 0;
}

bool DOZERUZMgr::unshareUnit(const _DEZUVUuid_t& unitId) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  return OLVIUnitShareUnit(&id, 0) == 0;
}

bool DOZERUZMgr::isShareUnit(const _DEZUVUuid_t& unitId) {
  DOZERUZUnitIdxInfo info;
  if (!getUnit(unitId, &info)) return false;
  return info.attr == Obd2Core::UNIT_ATTR_OWN_SHARED || info.attr == Obd2Core::UNIT_ATTR_COPY_SHARED;
}

bool DOZERUZMgr::setUnit(const _DEZUVUuid_t& unitId, const DOZERUZDashBoard* dashBoard) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  tagOLVIDashBoard_t board;
  DOZERUZDashBoardToRecord(dashBoard, board);
  return OLVIUnitSetUnitDashBoard(&id, &board) == 0;
}

bool DOZERUZMgr::setUnitTitle(const _DEZUVUuid_t& unitId, const DEZUVText& title) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  char16_t units[32] = {};
  DEZUVTextToRecord(title, units);
  return OLVIUnitSetUnitTitle(&id, units) == 0;
}

bool DOZERUZMgr::setUnitDesc(const _DEZUVUuid_t& unitId, const DEZUVText& desc) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  char16_t units[512] = {};
  DEZUVTextToRecord(desc, units);
  return OLVIUnitSetUnitDesc(&id, units) == 0;
}

bool DOZERUZMgr::setUnitVehicleType(const _DEZUVUuid_t& unitId, uint32_t vehicleType) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  return OLVIUnitSetUnitVehicleType(&id, vehicleType) == 0;
}

bool DOZERUZMgr::setUnitSamplePic(const _DEZUVUuid_t& unitId, const DEZUVText& picFilePath) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  char path[512] = {};
  DEZUVPathToRecord(picFilePath, path);
  return OLVIUnitSetUnitSamplePic(&id, path) == 0;
}

bool DOZERUZMgr::userUnit(const _DEZUVUuid_t& unitId) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  return OLVIUnitUserUnit(&id) == 0;
}

int DOZERUZMgr::getUnitCntInVehicle(const _DEZUVUuid_t& vehicle) {
  const _taguuid_t v = DEZUVUuidToRecord(vehicle);
  int n = 0;
  return OLVIVehicleUnitGetUnitCntInVehicle(&v, &n) == 0 ? n : 0;
}

bool DOZERUZMgr::getUnitIdxInfo(DOZERUZUnitIdxInfo* info, int atUnitIdx, const _DEZUVUuid_t& inVehicle) {
  const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
  return ReadInto<tagOLVIUnitIdxInfo_t>(
      info,
      [&](tagOLVIUnitIdxInfo_t* r) {
        _taguuid_t unit{};
        const int got = OLVIVehicleUnitGetUnitIdxInfoInVehicle(&v, atUnitIdx, &unit);
        return got != 0 ? got : OLVIUnitGetUnitIdxInfo(&unit, r);
      },
      DOZERUZUnitIdxInfoFromRecord);
}

bool DOZERUZMgr::hasUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle) {
  const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  int has = 0;
  return OLVIVehicleUnitHasUnitInVehicle(&v, &id, &has) == 0 && has != 0;
}

bool DOZERUZMgr::insertUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& toVehicle, int atPos) {
  const _taguuid_t v = DEZUVUuidToRecord(toVehicle);
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  return OLVIVehicleUnitInsertUnitToVehicle(&v, &id, atPos) == 0;
}

bool DOZERUZMgr::removeUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle) {
  const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  return OLVIVehicleUnitRemoveUnitInVehicle(&v, &id) == 0;
}

bool DOZERUZMgr::exchangeUnitAtPos(int pos1, int pos2, const _DEZUVUuid_t& inVehicle) {
  const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
  return OLVIVehicleUnitExchangeUnitInVehicle(&v, pos1, pos2) == 0;
}

bool DOZERUZMgr::replaceUnitFromPos(int fromPos, int toPos, const _DEZUVUuid_t& inVehicle) {
  const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
  return OLVIVehicleUnitReplaceUnitInVehicle(&v, fromPos, toPos) == 0;
}

// As for skins: no search or download without a delegate that can end it.
bool DOZERUZMgr::beginSearchUnitsBySortKind(int sortKind, int recvCnt, DEZUVSearchDelegate* delegate) {
  if (delegate == nullptr) return false;
  return m_searchUnits.begin(delegate, [&](void* context) {
    tagOLIFSearchSink_t sink{context, &DEZUVSearchFinishedSink<DOZERUZMgr, &DOZERUZMgr::find, &DOZERUZMgr::onSearchUnitsFinished>,
                             &DEZUVPicUpdateSink<DOZERUZMgr, &DOZERUZMgr::find, &DOZERUZMgr::onSearchUnitsPicUpdated>};
    return OLVIUnitBeginSearchUnits(sortKind, recvCnt, &sink);
  });
}

bool DOZERUZMgr::nextSearchUnits() {
  return m_searchUnits.next([] { return OLVIUnitNextSearchUnits(); });
}

bool DOZERUZMgr::endSearchUnits() {
  return m_searchUnits.end([] { return OLVIUnitEndSearchUnits(); });
}

bool DOZERUZMgr::hasSearchUnitsRet() { return getSearchUnitsLastTime().has_value(); }

int DOZERUZMgr::getSearchUnitsCnt() {
  int n = 0;
  return OLVIUnitGetSearchUnitsCnt(&n) == 0 ? n : 0;
}

bool DOZERUZMgr::getSearchUnitIdxInfo(DOZERUZUnitIdxInfo* info, int atIdx) {
  return ReadInto<tagOLVIUnitIdxInfo_t>(
      info, [&](tagOLVIUnitIdxInfo_t* r) { return OLVIUnitGetSearchUnitIdxInfoAtIdx(atIdx, r); },
      DOZERUZUnitIdxInfoFromRecord);
}

DEZUVDate DOZERUZMgr::getSearchUnitsLastTime() { return LastTime(OLVIUnitGetSearchUnitsLastTime); }

int DOZERUZMgr::getSearchUnitsLastSortKind() {
  int kind = 0;
  OLVIUnitGetSearchUnitsLastSortKind(&kind);
  return kind;
}

bool DOZERUZMgr::beginDownloadUnit(const _DEZUVUuid_t& unitId, DEZUVSearchDelegate* delegate) {
  if (delegate == nullptr) return false;
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  return m_downloadUnit.begin(delegate, [&](void* context) {
    tagOLIFSearchSink_t sink{
        context, &DEZUVSearchFinishedSink<DOZERUZMgr, &DOZERUZMgr::find, &DOZERUZMgr::onDownloadUnitFinished>, nullptr};
    return OLVIUnitBeginDownloadUnit(&id, &sink);
  });
}

bool DOZERUZMgr::endDownloadUnit() {
  return m_downloadUnit.end([] { return OLVIUnitEndDownloadUnit(); }, false);
}

// DEZUVWarnMgr.h - the screens' entry to the user's warning units: rule sets
// the online logic evaluates on the live values of the vehicles they are
// attached to, raising a warning (a global event) when a rule's condition
// holds. Through it the warning screens read the catalogue of items a
// condition can watch and turn condition values into text, edit the
// account's units, attach them to vehicles, and search and download the
// units other users share.
//
// Every method runs on the main thread and calls the online logic's flat
// interface: an answer of 0 gives true, any other false, 0, nil or the
// all-zero id; out-objects are filled only on success (a null one answers
// false).
//
// The two asynchronous kinds (unit search, unit download) keep one slot each
// (delegate, not owned, and request id); outcomes reach the delegate on the
// main thread only while their id is the slot's, and no delivery closes a
// slot: only its end does. A search brings no pictures: onPicUpdate is never
// called.
//
// The operations are in DEZUVWarnMgrUnit.cpp, the deliveries here in
// DEZUVWarnMgr.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "client/facade/DEZUVDelegateRet.h"
#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVTypes.h"
#include "client/facade/TDEZUVRequestSlot.h"

class DEZUVMonitorItem;
class DEZUVMonitorItemValue;
class DEZUVMonitorValue;
class DEZUVWarnDashBoard;
class DEZUVWarnUnitIdxInfo;

class DEZUVWarnMgr : public std::enable_shared_from_this<DEZUVWarnMgr> {
 public:
  // Both slots empty, both ids 1.
  DEZUVWarnMgr();
  DEZUVWarnMgr(const DEZUVWarnMgr&) = delete;
  DEZUVWarnMgr& operator=(const DEZUVWarnMgr&) = delete;

  // ----- The items a condition can watch
  int getRawMonitorItemCnt();
  bool getRawMonitorItemByItemIdx(DEZUVMonitorItem* item, int itemIdx);
  bool getRawMonitorItemByItemId(DEZUVMonitorItem* item, uint32_t itemId);
  bool getNumberMonitorItemMinValue(DEZUVMonitorValue* value, uint32_t itemId);
  bool getNumberMonitorItemMaxValue(DEZUVMonitorValue* value, uint32_t itemId);
  // One entry per value from the item's minimum to its maximum; empty when
  // the maximum lies below the minimum; nil when unreadable or too many.
  DEZUVArray<DEZUVMonitorItemValue> getMonitorItemsInEnumByItemId(uint32_t itemId);
  bool monitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                      uint32_t itemId);

  // ----- The account's units
  int getUnitCnt();
  bool getUnitIdxInfo(DEZUVWarnUnitIdxInfo* info, int atIdx);
  bool getUnit(const _DEZUVUuid_t& unitId, DEZUVWarnUnitIdxInfo* idxInfo);
  // True when a unit of that id is in the account's list.
  bool hasUnit(const _DEZUVUuid_t& unitId);
  // True when some unit of the account was copied from parentId.
  bool isUseParentUnit(const _DEZUVUuid_t& parentId);
  // Replaces the content's rules with new objects.
  bool getUnit(const _DEZUVUuid_t& unitId, DEZUVWarnDashBoard* dashBoard);
  // The new unit's id (the logic puts it first), or the all-zero id. Title
  // cut to 31 UTF-16 units, description to 511; a null content has no rules.
  _DEZUVUuid_t createUnitWithDashBoard(const DEZUVWarnDashBoard* dashBoard, const DEZUVText& title,
                                       const DEZUVText& desc, uint32_t vehicleType);
  bool removeUnit(const _DEZUVUuid_t& unitId);
  bool shareUnit(const _DEZUVUuid_t& unitId);
  bool unshareUnit(const _DEZUVUuid_t& unitId);
  // True for attributes 2 and 5; false when the unit cannot be read.
  bool isShareUnit(const _DEZUVUuid_t& unitId);
  bool setUnit(const _DEZUVUuid_t& unitId, const DEZUVWarnDashBoard* dashBoard);
  bool setUnitTitle(const _DEZUVUuid_t& unitId, const DEZUVText& title);
  bool setUnitDesc(const _DEZUVUuid_t& unitId, const DEZUVText& desc);
  bool setUnitVehicleType(const _DEZUVUuid_t& unitId, uint32_t vehicleType);
  // Takes a searched or downloaded cloud unit into the account, first in its
  // list (true also when it is there already).
  bool userUnit(const _DEZUVUuid_t& unitId);

  // ----- Units attached to a vehicle (the logic evaluates these on it)
  int getUnitCntInVehicle(const _DEZUVUuid_t& vehicle);
  // The unit at a position of the vehicle's list, read from the account's units.
  bool getUnitIdxInfo(DEZUVWarnUnitIdxInfo* info, int atUnitIdx, const _DEZUVUuid_t& inVehicle);
  bool hasUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle);
  bool insertUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& toVehicle, int atPos);
  bool removeUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle);
  bool exchangeUnitAtPos(int pos1, int pos2, const _DEZUVUuid_t& inVehicle);
  bool replaceUnitFromPos(int fromPos, int toPos, const _DEZUVUuid_t& inVehicle);

  // ----- The cloud's units. A begin is refused while its slot is open, for
  // a null delegate, or when the logic refuses. Each page ends in onFinished
  // (0 more to come, 5 all received, negative: failed).
  bool beginSearchUnitsBySortKind(int sortKind, int recvCnt, DEZUVSearchDelegate* delegate);
  bool nextSearchUnits();
  // True with nothing open; a failing end keeps the search open.
  bool endSearchUnits();
  // True when a last search time is there (running or stored search).
  bool hasSearchUnitsRet();
  int getSearchUnitsCnt();
  bool getSearchUnitIdxInfo(DEZUVWarnUnitIdxInfo* info, int atIdx);
  DEZUVDate getSearchUnitsLastTime();
  // 0 when the call gives nothing.
  int getSearchUnitsLastSortKind();
  bool beginDownloadUnit(const _DEZUVUuid_t& unitId, DEZUVSearchDelegate* delegate);
  // False with nothing open.
  bool endDownloadUnit();

  // ----- Deliveries: the on-methods run on the logic's thread and post a
  // copy; the proc-methods run on the main thread and call the delegate
  // while the outcome's id is the slot's.
  void onSearchUnitsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procSearchUnitsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void onDownloadUnitFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procDownloadUnitFinished(const _DEZUVSearchDelegateRet_t& ret);

  // The slots' current request ids.
  int64_t searchUnitsId() const { return m_searchUnits.requestId(); }
  int64_t downloadUnitId() const { return m_downloadUnit.requestId(); }

 private:
  // The manager the callbacks deliver to: the global manager's, when both
  // still exist.
  static std::shared_ptr<DEZUVWarnMgr> find();

  TDEZUVRequestSlot<DEZUVSearchDelegate> m_searchUnits;
  TDEZUVRequestSlot<DEZUVSearchDelegate> m_downloadUnit;
};

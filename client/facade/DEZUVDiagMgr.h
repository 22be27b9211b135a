// DEZUVDiagMgr.h - the screens' entry to the diagnosis side of the online
// logic: the account's diagnosis units (mode and trace units), the units
// attached to each vehicle, the catalogues of check items the editors offer,
// the cloud store of shared units; running a unit on the connected vehicle,
// clearing its trouble codes, and the reports: the current check's, the
// cloud's search and download, and one stored report opened for reading
// (the related report).
//
// Every method runs on the main thread and calls the online logic's flat
// interface: an answer of 0 gives true, any other false, 0, nil or the
// all-zero id; out-objects are filled only on success.
//
// Asynchronous requests keep one slot per kind (delegate, not owned, and
// request id); outcomes reach the delegate on the main thread only while
// their id is the slot's, and no delivery closes a slot: only its end does.
// The check and clearing callbacks come on the thread the vehicle core
// reports on, the others on the logic's thread; they only copy the outcome
// and post it.
//
// The unit operations are in DEZUVDiagMgrUnit.cpp, checks and trouble codes
// in DEZUVDiagMgrCheck.cpp, reports in DEZUVDiagMgrReport.cpp, the
// deliveries here in DEZUVDiagMgr.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "client/facade/DEZUVDelegateRet.h"
#include "client/facade/DEZUVDiagDelegate.h"
#include "client/facade/DEZUVDiagDelegateRet.h"
#include "client/facade/DEZUVDiagTraceLeafCond.h"
#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVTypes.h"
#include "client/facade/TDEZUVRequestSlot.h"

class DEZUVDiagDashBoard;
class DEZUVDiagModeItemValue;
class DEZUVDiagReportInfo;
class DEZUVDiagUnitIdxInfo;
class DEZUVMonitorItem;
class DEZUVMonitorItemValue;
class DEZUVMonitorValue;
class DEZUVMonitorValueSamples;

class DEZUVDiagMgr : public std::enable_shared_from_this<DEZUVDiagMgr> {
 public:
  // Every slot empty, every id 1.
  DEZUVDiagMgr();
  DEZUVDiagMgr(const DEZUVDiagMgr&) = delete;
  DEZUVDiagMgr& operator=(const DEZUVDiagMgr&) = delete;

  // ----- The account's units
  int getUnitCnt();
  bool getUnitIdxInfo(DEZUVDiagUnitIdxInfo* info, int atIdx);
  bool getUnit(const _DEZUVUuid_t& unitId, DEZUVDiagUnitIdxInfo* idxInfo);
  bool hasUnit(const _DEZUVUuid_t& unitId);
  bool isUseParentUnit(const _DEZUVUuid_t& parentId);
  // 1 mode, 2 trace; 0 when it cannot be read.
  int getUnitDiagKindAtIdx(int idx);
  int getUnitDiagKindByUuid(const _DEZUVUuid_t& unitId);
  // Mode or trace content by the unit's kind.
  bool getUnit(const _DEZUVUuid_t& unitId, DEZUVDiagDashBoard* dashBoard);
  // The new unit's id or the all-zero id. Title cut to 31 UTF-16 units,
  // description to 511.
  _DEZUVUuid_t createUnitWithDashBoard(const DEZUVDiagDashBoard* dashBoard, const DEZUVText& title,
                                       const DEZUVText& desc, uint32_t vehicleType);
  bool removeUnit(const _DEZUVUuid_t& unitId);
  bool shareUnit(const _DEZUVUuid_t& unitId);
  bool unshareUnit(const _DEZUVUuid_t& unitId);
  bool isShareUnit(const _DEZUVUuid_t& unitId);
  bool setUnit(const _DEZUVUuid_t& unitId, const DEZUVDiagDashBoard* dashBoard);
  bool setUnitTitle(const _DEZUVUuid_t& unitId, const DEZUVText& title);
  bool setUnitDesc(const _DEZUVUuid_t& unitId, const DEZUVText& desc);
  bool setUnitVehicleType(const _DEZUVUuid_t& unitId, uint32_t vehicleType);
  bool setTraceUnitBeginCondLeafSatisfyValue(const _DEZUVUuid_t& unitId,
                                             const tagDEZUVDiagTraceSatisfyValueUnion& value, int atLeafIdx);
  bool setTraceUnitEndCondLeafSatisfyValue(const _DEZUVUuid_t& unitId, const tagDEZUVDiagTraceSatisfyValueUnion& value,
                                           int atLeafIdx);
  bool userUnit(const _DEZUVUuid_t& unitId);

  // ----- Units attached to a vehicle
  int getUnitCntInVehicle(const _DEZUVUuid_t& vehicle);
  bool getUnitIdxInfo(DEZUVDiagUnitIdxInfo* info, int atUnitIdx, const _DEZUVUuid_t& inVehicle);
  // Units of one kind in the vehicle's order (a unit whose kind cannot be
  // read counts as neither).
  int getModeUnitCntInVehicle(const _DEZUVUuid_t& vehicle);
  bool getModeUnitIdxInfo(DEZUVDiagUnitIdxInfo* info, int atUnitIdx, const _DEZUVUuid_t& inVehicle);
  int getTraceUnitCntInVehicle(const _DEZUVUuid_t& vehicle);
  bool getTraceUnitIdxInfo(DEZUVDiagUnitIdxInfo* info, int atUnitIdx, const _DEZUVUuid_t& inVehicle);
  bool hasUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle);
  bool insertUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& toVehicle, int atPos);
  bool removeUnit(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& inVehicle);
  bool exchangeUnitAtPos(int pos1, int pos2, const _DEZUVUuid_t& inVehicle);
  bool replaceUnitFromPos(int fromPos, int toPos, const _DEZUVUuid_t& inVehicle);

  // ----- The cloud's units: as the meter-board units, except that a search
  // brings no pictures (onPicUpdate is never called).
  bool beginSearchUnitsBySortKind(int sortKind, int recvCnt, DEZUVSearchDelegate* delegate);
  bool nextSearchUnits();
  bool endSearchUnits();
  bool hasSearchUnitsRet();
  int getSearchUnitsCnt();
  bool getSearchUnitIdxInfo(DEZUVDiagUnitIdxInfo* info, int atIdx);
  DEZUVDate getSearchUnitsLastTime();
  int getSearchUnitsLastSortKind();
  bool beginDownloadUnit(const _DEZUVUuid_t& unitId, DEZUVSearchDelegate* delegate);
  bool endDownloadUnit();

  // ----- Check-item catalogues of the editors
  int getRawModeMonitorItemCnt();
  bool getRawModeMonitorItemByItemIdx(DEZUVMonitorItem* item, int itemIdx);
  bool getRawModeMonitorItemByItemId(DEZUVMonitorItem* item, uint32_t itemId);
  int getRawModeMonitorSubItemCntByItemId(uint32_t itemId);
  bool getRawModeMonitorSubItemBySubItemIdx(DEZUVMonitorItem* item, uint32_t itemId, int subItemIdx);
  bool getRawModeMonitorSubItemBySubItemId(DEZUVMonitorItem* item, uint32_t itemId, uint32_t subItemId);
  int getRawTraceMonitorItemCnt();
  bool getRawTraceMonitorItemByItemIdx(DEZUVMonitorItem* item, int itemIdx);
  bool getRawTraceMonitorItemByItemId(DEZUVMonitorItem* item, uint32_t itemId);
  bool getNumberTraceMonitorItemMinValue(DEZUVMonitorValue* value, uint32_t itemId);
  bool getNumberTraceMonitorItemMaxValue(DEZUVMonitorValue* value, uint32_t itemId);
  // One entry per value from the item's minimum to its maximum; nil when
  // unreadable or too many.
  DEZUVArray<DEZUVMonitorItemValue> getTraceMonitorItemsInEnumByItemId(uint32_t itemId);
  bool traceMonitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                           uint32_t itemId);
  // Describes a leaf: its catalogue item, its value of the item's kind (a
  // point item leaves the value as it was) and that value's display text.
  void traceLeafCond(const DEZUVDiagTraceLeafCond* leaf, DEZUVMonitorItem* item, DEZUVMonitorValue* value,
                     DEZUVMonitorItemValue* itemValue);

  // ----- The connected vehicle (DEZUVDiagMgrCheck.cpp)
  bool isSupportModeMonitorItem(uint32_t itemId);
  bool isSupportModeMonitorSubItem(uint32_t itemId, uint32_t subItemId);
  bool isSupportTraceMonitorItem(uint32_t itemId);
  bool isCanRunUnit(const _DEZUVUuid_t& unitId);

  // Runs a unit on the current vehicle: NO while a check runs here, for a
  // null delegate, when the current vehicle is not connected, or when the
  // logic refuses (a check or a clearing running there).
  bool beginCheckUnit(const _DEZUVUuid_t& unitId, DEZUVDiagDelegate* delegate);
  // 1 (reportUuid untouched) with no check open; else the logic's answer:
  // 11 when a trace check ended with keep made a report (its id written),
  // 0 otherwise (the zero id written), -1 when the logic had none running.
  int endCheckUnit(bool keep, _DEZUVUuid_t* reportUuid);
  // The report of the running or just finished check.
  int getCurModeReportItemCntByParentItemId(uint32_t parentItemId);
  std::shared_ptr<DEZUVDiagModeItemValue> getCurModeReportItemValueByParentItemId(uint32_t parentItemId, int idx);
  bool isCurModeReportOK();
  int getCurTraceReportSpendMilliSecond();
  int getCurTraceReportCheckItemCnt();
  bool getCurTraceReportCheckItem(DEZUVMonitorItem* item, int idx);
  bool getCurTraceReportItemFirstValue(DEZUVMonitorItemValue* value, uint32_t itemId);
  bool getCurTraceReportItemLastValue(DEZUVMonitorItemValue* value, uint32_t itemId);
  std::shared_ptr<DEZUVMonitorValueSamples> getCurTraceReportItemAllValueByItemId(uint32_t itemId);

  // Clears the current vehicle's stored trouble codes: as beginCheckUnit;
  // the finish comes with an all-zero report id.
  bool beginClearTC(DEZUVDiagDelegate* delegate);
  // YES with nothing open; NO (still open) when the logic refuses.
  bool endClearTC();

  // ----- Reports (DEZUVDiagMgrReport.cpp): a cloud search is for one vehicle
  // and one unit over a period; its getters answer 0, NO or nil when the
  // search is for another vehicle or unit.
  bool beginSearchReports(const _DEZUVUuid_t& vehicle, const _DEZUVUuid_t& unit, const DEZUVDate& beginTime,
                          const DEZUVDate& endTime, int recvCnt, DEZUVSearchDelegate* delegate);
  bool nextSearchReports();
  // YES with nothing open. Otherwise frees the slot whatever the logic
  // answers (a new search may begin at once) and answers YES only when the
  // logic ended it; the id stays, so a late page of the old search finds no
  // delegate and is dropped.
  bool endSearchReports();
  bool hasSearchReportsRet(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle);
  int getSearchReportsCnt(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle);
  bool getsearchReportsInfo(DEZUVDiagReportInfo* info, const _DEZUVUuid_t& unit, int atIdx,
                            const _DEZUVUuid_t& vehicle);
  DEZUVDate getSearchReportsLastTime(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle);
  DEZUVDate getSearchReportsParamBeginTime(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle);
  DEZUVDate getSearchReportsParamEndTime(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle);
  bool beginDownloadReport(const _DEZUVUuid_t& report, const _DEZUVUuid_t& vehicle, const _DEZUVUuid_t& unit,
                           DEZUVSearchDelegate* delegate);
  // YES with nothing open.
  bool endDownloadReport();

  // The related report: one stored report opened for reading until its end.
  bool beginRelReport(const _DEZUVUuid_t& vehicle, const _DEZUVUuid_t& unit, const _DEZUVUuid_t& report);
  bool endRelReport();
  std::shared_ptr<DEZUVDiagReportInfo> getRelReportInfo();
  // Title cut to 31 units.
  bool setRelReportTitle(const DEZUVText& title);
  int getRelModeReportItemCntByParentItemId(uint32_t parentItemId);
  std::shared_ptr<DEZUVDiagModeItemValue> getRelModeReportItemValueByParentItemId(uint32_t parentItemId, int idx);
  bool isRelModeReportOK();
  int getRelTraceReportSpendMilliSecond();
  int getRelTraceReportCheckItemCnt();
  bool getRelTraceReportCheckItem(DEZUVMonitorItem* item, int idx);
  bool getRelTraceReportItemFirstValue(DEZUVMonitorItemValue* value, uint32_t itemId);
  bool getRelTraceReportItemLastValue(DEZUVMonitorItemValue* value, uint32_t itemId);
  std::shared_ptr<DEZUVMonitorValueSamples> getRelTraceReportItemAllValueByItemId(uint32_t itemId);

  // ----- Deliveries: the on-methods run on the reporting thread and post a
  // copy; the proc-methods run on the main thread and call the delegate
  // while the outcome's id is the slot's.
  void onCheckModeUnitBegin(const _DEZUVDiagDelegateRet_t& ret);
  void procCheckModeUnitBegin(const _DEZUVDiagDelegateRet_t& ret);
  void onCheckModeUnitStep(const _DEZUVDiagDelegateRet_t& ret);
  void procCheckModeUnitStep(const _DEZUVDiagDelegateRet_t& ret);
  void onCheckTraceUnitBegin(const _DEZUVDiagDelegateRet_t& ret);
  void procCheckTraceUnitBegin(const _DEZUVDiagDelegateRet_t& ret);
  void onCheckTraceUnitStep(const _DEZUVDiagDelegateRet_t& ret);
  void procCheckTraceUnitStep(const _DEZUVDiagDelegateRet_t& ret);
  void onCheckUnitFinished(const _DEZUVDiagDelegateRet_t& ret);
  void procCheckUnitFinished(const _DEZUVDiagDelegateRet_t& ret);
  void onClearTCFinished(const _DEZUVDiagDelegateRet_t& ret);
  void procClearTCFinished(const _DEZUVDiagDelegateRet_t& ret);
  void onSearchUnitsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procSearchUnitsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void onDownloadUnitFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procDownloadUnitFinished(const _DEZUVSearchDelegateRet_t& ret);
  void onSearchReportsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procSearchReportsFinished(const _DEZUVSearchDelegateRet_t& ret);
  void onDownloadReportFinished(const _DEZUVSearchDelegateRet_t& ret);
  void procDownloadReportFinished(const _DEZUVSearchDelegateRet_t& ret);

  // The slots' current request ids.
  int64_t searchUnitsId() const { return m_searchUnits.requestId(); }
  int64_t downloadUnitId() const { return m_downloadUnit.requestId(); }
  int64_t checkUnitId() const { return m_checkUnit.requestId(); }
  int64_t clearTCId() const { return m_clearTC.requestId(); }
  int64_t searchReportsId() const { return m_searchReports.requestId(); }
  int64_t downloadReportId() const { return m_downloadReport.requestId(); }

 private:
  // The manager the callbacks deliver to: the global manager's, when both
  // still exist.
  static std::shared_ptr<DEZUVDiagMgr> find();
  // True when the vehicle selected now is connected (status 3): the vehicle
  // core drops a check or a clearing silently otherwise.
  static bool curVehicleConnected();
  int unitsOfKindInVehicle(const _DEZUVUuid_t& vehicle, int kind, int stopAt, _taguuid_t* found);

  // The check's and clearing's callback functions (the vehicle core's thread).
  static void checkModeBeginSink(void* context, const char16_t* text);
  static void checkModeStepSink(void* context, const char16_t* text, int percent);
  static void checkTraceBeginSink(void* context);
  static void checkTraceStepSink(void* context);
  static void checkFinishedSink(void* context, int result, const _taguuid_t* reportId);
  static void clearTCFinishedSink(void* context, int result, const _taguuid_t* reportId);

  TDEZUVRequestSlot<DEZUVSearchDelegate> m_searchUnits;
  TDEZUVRequestSlot<DEZUVSearchDelegate> m_downloadUnit;
  TDEZUVRequestSlot<DEZUVDiagDelegate> m_checkUnit;
  TDEZUVRequestSlot<DEZUVDiagDelegate> m_clearTC;
  TDEZUVRequestSlot<DEZUVSearchDelegate> m_searchReports;
  TDEZUVRequestSlot<DEZUVSearchDelegate> m_downloadReport;
};

#pragma once
// The account's warning units on the online side: the monitor items a rule
// may test, the units with their rule content (read and written in one
// level), and the cloud family's warning workers. The units themselves live
// in the core's warning-unit controller of the open account.
#include "online/accounts/COLUnitKindWarn.h"
#include "online/accounts/IOLIFWarnUnitMgr.h"
#include "online/core/COLMgr.h"
#include "online/dashboards/TOLUnitFamily.h"

namespace Obd2Core {
class ICtrl;
class IWarningUnitCtrl;
class IUnitBase;
class IWarningUnit;
}

class COLMgrWarnUnit final : public COLMgr, public IOLIFWarnUnitMgr {
public:
    COLMgrWarnUnit();
    ~COLMgrWarnUnit() override;
    COLMgrWarnUnit(const COLMgrWarnUnit&) = delete;
    COLMgrWarnUnit& operator=(const COLMgrWarnUnit&) = delete;

    int Open(int online, const tagOLUserLoginResult_t* account) override;
    int SetOnline(const tagOLUserLoginResult_t* account) override;
    int Close() override;
    int Run() override;
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    int GetRawMonitorItemCnt(int* out) override;
    int GetRawMonitorItemByIdx(int position, tagOLMonitorItem_t* out) override;
    int GetRawMonitorItemById(int itemId, tagOLMonitorItem_t* out) override;
    int GetNumberMonitorItemMinMaxValue(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) override;
    int GetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* out) override;
    int MonitorValueToMonitorItemValue(int itemId, const tagOLMonitorValue_t* value,
                                       tagOLMonitorItemValue_t* out) override;
    int GetUnitCnt(int* out) override;
    int GetUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out) override;
    int GetUnitIdxInfo(const _taguuid_t* id, tagOLWarnUnitIdxInfo_t* out) override;
    int GetUnitDashBoardAtIdx(int position, tagOLWarnDashBoard_t* out) override;
    int GetUnitDashBoard(const _taguuid_t* id, tagOLWarnDashBoard_t* out) override;
    int CreateUnitWithDashBoard(const tagOLWarnDashBoard_t* board, const char16_t* title, const char16_t* desc,
                                uint32_t vehicleType) override;
    int UserUnit(const _taguuid_t* id) override;
    int RemoveUnit(const _taguuid_t* id) override;
    int ShareUnit(const _taguuid_t* id, int share) override;
    int SetUnitTitle(const _taguuid_t* id, const char16_t* title) override;
    int SetUnitDesc(const _taguuid_t* id, const char16_t* desc) override;
    int SetUnitVehicleType(const _taguuid_t* id, uint32_t vehicleType) override;
    int SetUnitDashBoard(const _taguuid_t* id, const tagOLWarnDashBoard_t* board) override;
    int BeginDownloadUnit(const _taguuid_t* id, IOLIFSearchSink* sink) override;
    int EndDownloadUnit() override;
    int BeginSearchUnits(int sortKind, int pageSize, IOLIFSearchSink* sink) override;
    int NextSearchUnits() override;
    int EndSearchUnits() override;
    int GetSearchUnitsCnt(int* out) override;
    int GetSearchUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out) override;
    int GetSearchUnitsLastTime(int* out) override;
    int GetSearchUnitsLastSortKind(int* out) override;

    // 1 while the unit operations may run: no sync worker, or one that is in
    // step with the cloud or uploading (states 4 and 5); else 0.
    int IsUnitsReady();
    // The open account's warning-unit controller (null while closed).
    Obd2Core::IWarningUnitCtrl* UnitCtrl() const { return m_pCtrl; }
    // The core control whose warning units are used; by default the
    // controller's open core. Set before Open.
    void SetCoreCtrl(Obd2Core::ICtrl* core) { m_pCoreOverride = core; }
    // The storage whose warning search cache is used; by default the
    // controller's. Set before Open.
    void SetStorage(IOLCBSMgrSink* storage) { m_pStorageOverride = storage; }
    // The cloud workers (tests look at the sync worker's state).
    TOLUnitFamily<COLUnitKindWarn>& Family() { return m_family; }

private:
    Obd2Core::ICtrl* Core();
    IOLCBSMgrSink* Storage();
    // -1 closed or busy; else 0.
    int UnitGate();
    // Runs fn(IUnitBase*) on the listed unit with that id; the lookup's
    // failure otherwise. The reference is released afterwards.
    template <class TFn>
    int WithUnit(const _taguuid_t& id, TFn&& fn);
    static void FillIdxInfo(Obd2Core::IUnitBase* unit, tagOLWarnUnitIdxInfo_t* out);
    static int ReadBoard(Obd2Core::IUnitBase* unit, tagOLWarnDashBoard_t* out);
    static int WriteBoard(Obd2Core::IUnitBase* unit, const tagOLWarnDashBoard_t* board);

    int m_bOpened;
    Obd2Core::IWarningUnitCtrl* m_pCtrl;
    // The sync worker (only while online), the search and the download worker.
    TOLUnitFamily<COLUnitKindWarn> m_family;
    Obd2Core::ICtrl* m_pCoreOverride;
    IOLCBSMgrSink* m_pStorageOverride;
};

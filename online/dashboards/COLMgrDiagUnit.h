#pragma once
// The account's diagnosis units as the core's diagnosis-unit controller keeps
// them, and the raw monitor items a unit may be built from. The cloud side
// (search, download, synchronisation) is the unit family of the diagnosis kind.
//
// Readiness: the unit operations (slots 12 to 29) run only while the manager
// is open and the units are not being replaced by a synchronisation; the
// vehicle-unit and report managers ask IsUnitsReady too.
#include "online/core/COLMgr.h"
#include "online/dashboards/COLUnitKindDiag.h"
#include "online/dashboards/IOLIFDiagUnitMgr.h"
#include "online/dashboards/TOLUnitFamily.h"

class IOLDiagEnv;

namespace Obd2Core {
class IDiagnoseUnitCtrl;
class IUnitBase;
}

class COLMgrDiagUnit final : public COLMgr, public IOLIFDiagUnitMgr {
public:
    // The display orders of the sub-items of mode item 1 and of the trace items.
    static constexpr int kSubItemCount = 79;
    static constexpr int kTraceItemCount = 141;
    static int32_t SubItemAt(int index);     // 0 outside 0..78
    static int32_t TraceItemAt(int index);   // 0 outside 0..140

    explicit COLMgrDiagUnit(IOLDiagEnv* env);
    ~COLMgrDiagUnit() override;
    COLMgrDiagUnit(const COLMgrDiagUnit&) = delete;
    COLMgrDiagUnit& operator=(const COLMgrDiagUnit&) = delete;

    int Open(int online, const tagOLUserLoginResult_t* result) override;
    int SetOnline(const tagOLUserLoginResult_t* result) override;
    int Close() override;
    int Run() override;
    TOLUnitFamily<COLUnitKindDiag>& Family() { return m_family; }
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    int IsOpened() const { return m_bOpened; }
    // Opened and no synchronisation in a state that replaces the units.
    int IsUnitsReady();
    Obd2Core::IDiagnoseUnitCtrl* GetCoreCtrl() const { return m_pCtrl; }
    IOLDiagEnv* GetEnv() const { return m_pEnv; }

    int GetRawModeMonitorItemCnt(int32_t* out) override;
    int GetRawModeMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out) override;
    int GetRawModeMonitorItemById(uint32_t item, tagOLMonitorItem_t* out) override;
    int GetRawModeMonitorSubItemCnt(uint32_t item, int32_t* out) override;
    int GetRawModeMonitorSubItemByIdx(uint32_t item, int32_t index, tagOLMonitorItem_t* out) override;
    int GetRawModeMonitorSubItemById(uint32_t item, uint32_t sub, tagOLMonitorItem_t* out) override;
    int GetRawTraceMonitorItemCnt(int32_t* out) override;
    int GetRawTraceMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out) override;
    int GetRawTraceMonitorItemById(uint32_t item, tagOLMonitorItem_t* out) override;
    int GetNumberTraceMonitorItemMinMaxValue(uint32_t item, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) override;
    int GetTraceMonitorItemsInEnum(uint32_t item, tagOLMonitorItemValue_t* out) override;
    int TraceMonitorValueToMonitorItemValue(uint32_t item, const tagOLMonitorValue_t* value,
                                            tagOLMonitorItemValue_t* out) override;
    int GetUnitCnt(int32_t* out) override;
    int GetUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out) override;
    int GetUnitIdxInfo(const _taguuid_t* unit, tagOLDiagUnitIdxInfo_t* out) override;
    int GetUnitDashBoardAtIdx(int32_t index, tagOLDiagDashBoard_t* out) override;
    int GetUnitDashBoard(const _taguuid_t* unit, tagOLDiagDashBoard_t* out) override;
    int GetUnitDiagKindAtIdx(int32_t index, int32_t* kind) override;
    int GetUnitDiagKind(const _taguuid_t* unit, int32_t* kind) override;
    int CreateUnitWithDashBoard(const tagOLDiagDashBoard_t* board, const char16_t* title, const char16_t* desc,
                                int32_t vehicleType) override;
    int UserUnit(const _taguuid_t* unit) override;
    int RemoveUnit(const _taguuid_t* unit) override;
    int ShareUnit(const _taguuid_t* unit, int32_t shared) override;
    int SetUnitTitle(const _taguuid_t* unit, const char16_t* title) override;
    int SetUnitDesc(const _taguuid_t* unit, const char16_t* desc) override;
    int SetUnitVehicleType(const _taguuid_t* unit, int32_t type) override;
    int SetUnitSamplePic(const _taguuid_t* unit, const char* srcPath) override;
    int SetUnitDashBoard(const _taguuid_t* unit, const tagOLDiagDashBoard_t* board) override;
    int SetTraceUnitBeginCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf,
                                              const tagOLDiagTraceSatisfyValue_t* value) override;
    int SetTraceUnitEndCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf,
                                            const tagOLDiagTraceSatisfyValue_t* value) override;
    int BeginSearchUnits(int32_t sortKind, int32_t pageSize, IOLIFSearchSink* sink) override;
    int NextSearchUnits() override;
    int EndSearchUnits() override;
    int GetSearchUnitsCnt(int32_t* out) override;
    int GetSearchUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out) override;
    int GetSearchUnitsLastTime(int32_t* out) override;
    int GetSearchUnitsLastSortKind(int32_t* out) override;
    int BeginDownloadUnit(const _taguuid_t* unit, IOLIFSearchSink* sink) override;
    int EndDownloadUnit() override;

private:
    // The unit of an id with a reference for the caller; the core's code.
    int FindUnit(const _taguuid_t* unit, Obd2Core::IUnitBase** out);
    // Applies a dash board's content to a unit of its kind (creation steps 2 and 3).
    static int ApplyDashBoard(Obd2Core::IUnitBase* unit, const tagOLDiagDashBoard_t* board);
    static int DashBoardFromCore(Obd2Core::IUnitBase* unit, tagOLDiagDashBoard_t* out);
    int SetLeafValue(const _taguuid_t* unit, int32_t leaf, const tagOLDiagTraceSatisfyValue_t* value, bool begin);

    IOLDiagEnv* m_pEnv;
    int m_bOpened;
    int m_bOnline;
    Obd2Core::IDiagnoseUnitCtrl* m_pCtrl;
    TOLUnitFamily<COLUnitKindDiag> m_family;
};

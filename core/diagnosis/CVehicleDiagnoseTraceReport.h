#pragma once
// One trace report of one vehicle: made new and filled by the trace watcher,
// opened from its file "diag/t_reports/<unit>/<report>.db" in the vehicle
// folder (a safe file), or read from a buffer (a data pack's payload).
// Every operation on the content holds the report's own recursive mutex: the
// watcher fills a report on "Obd2CoreThread" while the online logic reads it.

#include <cstdint>

#include "core/diagnosis/CVDTReportInfo.h"
#include "core/diagnosis/IVehicleDiagnoseTraceReport.h"

namespace Obd2Core {

class CVehicleToolBox;
class CVDUnitReportMgrInfo;
class IDiagnoseTraceUnit;
class CConfigCtrl;

class CVehicleDiagnoseTraceReport final : public IVehicleDiagnoseTraceReport {
public:
    // The report list is known only to a report the watcher makes; it learns
    // the new titles.
    CVehicleDiagnoseTraceReport(CVehicleToolBox* toolBox, CVDUnitReportMgrInfo* list);

    int Release() override;
    int AddRef() override;
    int GetRefCount() override;
    int GetUuid(_taguuid_t* out) override;   // the unit's uuid
    int GetReportUuid(_taguuid_t* out) override;
    int GetKind(int* out) override;
    int GetBeginTime(int* out) override;
    int GetEndTime(int* out) override;
    int GetTitle(char16_t* out) override;
    int SetTitle(const char16_t* title) override;
    int GetSpendMilliSecond(int* out) override;
    int GetCheckItemCnt(int* out) override;
    int GetCheckItem(int idx, tagMonitorItem_t* out) override;
    int GetItemFirstValue(int itemId, tagMonitorItemValue_t* out) override;
    int GetItemLastValue(int itemId, tagMonitorItemValue_t* out) override;
    int GetItemAllValue(int itemId, tagMonitorValueSamples_t* out) override;
    int CalcPackSize() override;
    int Pack(uint8_t* buf, int* size) override;
    int WriteFile(const char* path) override;

    // Filling: CreateNew, BeginFill, AddValue per value, FinishAndSave.
    int CreateNew(IDiagnoseTraceUnit* unit);
    // pid13: bit 0 of the flags (the oxygen-sensor items' title lines).
    int BeginFill(int pid13);
    // 0; -1 not open and begun; -17 no series for the item; -19 the report
    // holds CVDTReportInfo::kMaxSamples values already (the value is dropped).
    int AddValue(int itemId, const tagMonitorValue_t& value);
    int FinishAndSave();
    int OpenFromFile(const _taguuid_t& unit, const _taguuid_t& report);
    // len bytes of the buffer form.
    int OpenFromBuffer(const uint8_t* buf, int len);

    // For the watcher, without building texts: the item id of a series and
    // the last value of an item (-17 when it has none).
    int GetSeriesItemId(int idx, int32_t* itemId);
    int GetLastSample(int itemId, tagMonitorValue_t* out);
    int IsBegun();

    // The report file of a unit's report in the vehicle folder.
    static void MakeFilePath(const char* vehicleDir, const _taguuid_t& unit, const _taguuid_t& report,
                             char* path512);

private:
    ~CVehicleDiagnoseTraceReport();
    CConfigCtrl* Config() const;
    int WriteOwnFile();
    int ItemValue(int itemId, int last, tagMonitorItemValue_t* out);

    CVehicleToolBox* m_pToolBox;
    sysHandle m_hMutex;
    int m_nRef;
    CVDTReportInfo m_info;
    int m_nOpen;
    int m_nValid;
    uint32_t m_uiBeginTick;
    int m_nBegun;
    CVDUnitReportMgrInfo* m_pList;
};

// 1 when a buffer's report head names a trace report (u32 at 16, little-endian, is 2).
int IsTraceReportData(const uint8_t* buf, int len);

} // namespace Obd2Core

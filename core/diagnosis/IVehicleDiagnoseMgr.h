#pragma once
// A vehicle's diagnosis manager as the online logic sees it: checks, the
// clearing of trouble codes, support tests, report queries and the upload
// walk. Every operation answers -1 while the manager is not initialised,
// except CreateReportFromPack.

#include "core/diagnosis/DiagnoseReportInfo.h"
#include "core/foundation/DataPack.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class IVehicleDiagnoseMgrListen;
class IVehicleDiagnoseReport;

class IVehicleDiagnoseMgr {
public:
    virtual int SetListener(IVehicleDiagnoseMgrListen* listener) = 0;
    virtual int ClearListener() = 0;
    virtual int IsCanRunUnitKind(int checkItem, int* out) = 0;
    virtual int IsSupportModeMonitorItem(int checkItem, int subItem, int* out) = 0;
    virtual int IsSupportTraceMonitorItem(int itemId, int* out) = 0;
    virtual int GetUnitReportCount(const _taguuid_t& unit, int* count) = 0;
    virtual int GetUnitReportCountInTimeSpan(const _taguuid_t& unit, int begin, int end, int* count, int* firstIdx) = 0;
    virtual int GetUnitReportInfoByIdx(const _taguuid_t& unit, int idx, tagDiagnoseReportInfo_t* info) = 0;
    virtual int GetReportById(const _taguuid_t& report, IVehicleDiagnoseReport** out) = 0;
    virtual int IsHasReport(const _taguuid_t& report, int* has) = 0;
    virtual int BeginCheckUnit(const _taguuid_t& unit, IVehicleDiagnoseReport** report) = 0;
    // keep 0 abandons the check; else a kept report's uuid (answer 11).
    virtual int EndCheckUnit(int keep, _taguuid_t* report) = 0;
    virtual int CheckUnitItemsByIdx(int unitIdx, int* ids, int* inOutCount) = 0;
    virtual int CheckUnitItemsById(const _taguuid_t& unit, int* ids, int* inOutCount) = 0;
    virtual int GetUnitSupportByIdx(int unitIdx, int* condOk, int* allItems, int* anyItem) = 0;
    virtual int GetUnitSupportById(const _taguuid_t& unit, int* condOk, int* allItems, int* anyItem) = 0;
    virtual int BeginClearTC() = 0;
    virtual int GetUploadReportCount(int* count) = 0;
    virtual int BeginUploadReports(tagDataPack_t* pack, _taguuid_t* unit, tagDiagnoseReportInfo_t* info) = 0;
    // 5 when no report is left.
    virtual int NextUploadReport(tagDataPack_t* pack, _taguuid_t* unit, tagDiagnoseReportInfo_t* info) = 0;
    virtual int SetCurReportUploaded() = 0;
    virtual int EndUploadReports() = 0;
    // out is null (answer -20) for a pack of neither report kind.
    virtual int CreateReportFromPack(const tagDataPack_t* pack, IVehicleDiagnoseReport** out) = 0;

protected:
    ~IVehicleDiagnoseMgr() = default;
};

// Packs a report's buffer form into a data pack: 0, -4 null report, -1
// another kind, -19 or the pack's error.
int PackDiagnoseReport(IVehicleDiagnoseReport* report, tagDataPack_t* pack);

} // namespace Obd2Core

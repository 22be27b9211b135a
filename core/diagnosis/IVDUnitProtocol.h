#pragma once
// A runner: the life of one diagnosis unit on one vehicle, as the vehicle's
// diagnosis manager drives it. Step codes: 0 nothing happened, 1 a check
// began, 2 a check went on, 3 a check finished and its report was listed,
// 4 the check was abandoned (link not connected, report discarded).

#include <cstdint>

#include "core/diagnosis/DiagnoseReportInfo.h"
#include "core/foundation/DataPack.h"
#include "core/link/VSDAContentRequest.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class IVehicleDiagnoseReport;

class IVDUnitProtocol {
public:
    virtual ~IVDUnitProtocol() = default;

    virtual int GetUnitUuid(_taguuid_t* out) = 0;
    virtual int GetUnitKind() = 0;
    virtual int GetReportCount() = 0;
    virtual int GetReportCountInTimeSpan(int begin, int end, int* firstIdx) = 0;
    virtual int GetReportInfoByIdx(int idx, tagDiagnoseReportInfo_t* out) = 0;
    virtual int GetReportInfoById(const _taguuid_t& report, tagDiagnoseReportInfo_t* out) = 0;
    virtual int GetReportByIdx(int idx, IVehicleDiagnoseReport** out) = 0;
    virtual int GetReportById(const _taguuid_t& report, IVehicleDiagnoseReport** out) = 0;
    virtual int IsHasReport(const _taguuid_t& report) = 0;
    virtual int GetUnsupportedItems(int* ids, int* inOutCount) = 0;
    virtual int GetSupportFlags(int* condOk, int* allItems, int* anyItem) = 0;
    virtual int GetUploadReportInfos(CDiagnoseReportInfoList& infos) = 0;
    virtual int SetReportUploaded(const _taguuid_t& report) = 0;
    virtual int Start() = 0;
    virtual int Stop() = 0;
    virtual int End(_taguuid_t* report) = 0;
    virtual int Step() = 0;
    virtual int GetRequests(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second) = 0;
    virtual int IsRunning() = 0;
    virtual int GetCurReport(IVehicleDiagnoseReport** out) = 0;
    virtual int PackReport(const _taguuid_t& report, tagDataPack_t* pack) = 0;
    virtual int CreateReportFromPack(const tagDataPack_t* pack, IVehicleDiagnoseReport** out) = 0;
    virtual int IsChecking() = 0;
    virtual int IsInstantRun() = 0;
    // The report list written now.
    virtual int SaveReportList(int force) = 0;
};

class IVDUnitProtocolMode : public IVDUnitProtocol {
public:
    // 0-100.
    virtual int GetProgress() = 0;
    // The check item being read; 0 when not checking.
    virtual int GetCurItem() = 0;
};

} // namespace Obd2Core

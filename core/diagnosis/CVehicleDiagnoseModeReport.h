#pragma once
// One mode report of one vehicle: made new and filled by the mode check,
// opened from its file "diag/m_reports/<unit>/<report>.db" in the vehicle
// folder (a safe file), or read from a buffer (a data pack's payload).
// Every operation on the content holds the report's own recursive mutex: the
// check fills a report on "Obd2CoreThread" while the online logic reads it.

#include <cstdint>

#include "core/diagnosis/CVDMReportInfo.h"
#include "core/diagnosis/IVehicleDiagnoseModeReport.h"

namespace Obd2Core {

class CVehicleToolBox;
class CVDUnitReportMgrInfo;
class IDiagnoseModeUnit;
class CConfigCtrl;

class CVehicleDiagnoseModeReport final : public IVehicleDiagnoseModeReport {
public:
    // The report list is known only to a report the mode check makes; it
    // learns the new titles.
    CVehicleDiagnoseModeReport(CVehicleToolBox* toolBox, CVDUnitReportMgrInfo* list);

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
    int GetItemCntByParentItemId(uint32_t parent, int* count) override;
    int GetItemValueByParentItemId(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) override;
    int IsOK(int* out) override;
    int CalcPackSize() override;
    int Pack(uint8_t* buf, int* size) override;
    int WriteFile(const char* path) override;

    // Building: CreateNew, BeginFill, AddItem per result, FinishAndSave.
    int CreateNew(IDiagnoseModeUnit* unit);
    int BeginFill();
    // Takes the item also when refused (-1): it is deleted then.
    int AddItem(CVDMReportInfoItem* item);
    int FinishAndSave();
    int OpenFromFile(const _taguuid_t& unit, const _taguuid_t& report);
    // len bytes of the buffer form.
    int OpenFromBuffer(const uint8_t* buf, int len);

    // The report file of a unit's report in the vehicle folder.
    static void MakeFilePath(const char* vehicleDir, const _taguuid_t& unit, const _taguuid_t& report,
                             char* path512);

private:
    ~CVehicleDiagnoseModeReport();
    CConfigCtrl* Config() const;
    int WriteOwnFile();

    CVehicleToolBox* m_pToolBox;
    sysHandle m_hMutex;
    int m_nRef;
    CVDMReportInfo m_info;
    uint32_t m_uiBuilding;
    uint32_t m_uiValid;
    uint32_t m_uiBeginTick;
    uint32_t m_uiBegun;
    CVDUnitReportMgrInfo* m_pList;
};

// 1 when a buffer's report head names a mode report (u32 at 16, little-endian, is 1).
int IsModeReportData(const uint8_t* buf, int len);

} // namespace Obd2Core

/*
 * Keeps the result of one mode check in m_info and moves it between the running check, the
 * report's own file and plain byte buffers. Content is set once, by CreateNew, OpenFromFile or
 * OpenFromBuffer; each refuses when m_uiValid is already set, and reads of the content fail until
 * then. Building goes CreateNew, BeginFill, AddItem, FinishAndSave, with m_uiBuilding and
 * m_uiBegun refusing calls out of that order. A loaded report never has m_uiBuilding set, so it
 * cannot be filled further.
 */
#include "core/diagnosis/CVehicleDiagnoseModeReport.h"

#include <cstring>
#include <vector>

#include "core/diagnosis/CVDUnitReportMgrInfo.h"
#include "core/diagnosis/IDiagnoseModeUnit.h"
#include "core/diagnosis/ReportFileBytes.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVehicleToolBox.h"
#include "systemlib/system/CSysAutoLock.h"

namespace Obd2Core {

// The length is tested before byte 16 is read, so a cut-off head answers 0. Bytes 01 00 00 00 at
// offset 16 give 1, while 02 00 00 00, the value a trace report carries there, gives 0.
int IsModeReportData(const uint8_t* buf, int len)
{
    if (buf == nullptr || len < CVDMReportInfo::kHeadSize) {
        return 0;
    }
    return SysBufReadU32(buf + 16, 0) == 1u ? 1 : 0;
}

// The count starts at 1: whoever makes the report owns that reference and gives it up with
// Release.
CVehicleDiagnoseModeReport::CVehicleDiagnoseModeReport(CVehicleToolBox* toolBox, CVDUnitReportMgrInfo* list)
    : m_pToolBox(toolBox), m_hMutex(SysCreateMutex()), m_nRef(1), m_uiBuilding(0), m_uiValid(0),
      m_uiBeginTick(0), m_uiBegun(0), m_pList(list)
{
}

CVehicleDiagnoseModeReport::~CVehicleDiagnoseModeReport()
{
    SysCloseMutex(m_hMutex);
}

void CVehicleDiagnoseModeReport::MakeFilePath(const char* vehicleDir, const _taguuid_t& unit,
                                              const _taguuid_t& report, char* path512)
{
    SysMakeUuidPath2(vehicleDir, "diag/m_reports/%s/%s.db", &unit, &report, path512);
}

CConfigCtrl* CVehicleDiagnoseModeReport::Config() const
{
    if (m_pToolBox == nullptr || m_pToolBox->GetCoreTools() == nullptr) {
        return nullptr;
    }
    return m_pToolBox->GetCoreTools()->GetConfigCtrl();
}

int CVehicleDiagnoseModeReport::Release()
{
    int n;
    {
        // The lock's scope must end before the delete, because the destructor closes the very
        // mutex the lock would still have to unlock. The count is copied to n, since m_nRef is
        // gone once the object is deleted.
        CSysAutoLock lock(m_hMutex);
        n = --m_nRef;
    }
    if (n == 0) {
        delete this;
    }
    return n;
}

int CVehicleDiagnoseModeReport::AddRef()
{
    CSysAutoLock lock(m_hMutex);
    return ++m_nRef;
}

int CVehicleDiagnoseModeReport::GetRefCount()
{
    CSysAutoLock lock(m_hMutex);
    return m_nRef;
}

int CVehicleDiagnoseModeReport::GetUuid(_taguuid_t* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0) return -1;
    *out = m_info.m_unitUuid;
    return 0;
}

int CVehicleDiagnoseModeReport::GetReportUuid(_taguuid_t* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0) return -1;
    *out = m_info.m_reportUuid;
    return 0;
}

int CVehicleDiagnoseModeReport::GetKind(int* out)
{
    if (out == nullptr) return -4;
    *out = 1;
    return 0;
}

int CVehicleDiagnoseModeReport::GetBeginTime(int* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0) return -1;
    *out = static_cast<int>(m_info.m_uiBeginTime);
    return 0;
}

int CVehicleDiagnoseModeReport::GetEndTime(int* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0) return -1;
    *out = static_cast<int>(m_info.m_uiEndTime);
    return 0;
}

int CVehicleDiagnoseModeReport::GetTitle(char16_t* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0) return -1;
    // The whole fixed array is copied, not just the text up to its terminator, so out needs room
    // for all of it even when the title is short.
    std::memcpy(out, m_info.m_szTitle, sizeof(m_info.m_szTitle));
    return 0;
}

int CVehicleDiagnoseModeReport::SetTitle(const char16_t* title)
{
    if (title == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0) return -1;
    // Zero-filled and filled up to index 62 at most, so the text always ends in a zero: a title of
    // 70 units keeps its first 63. The zeroed tail also lets the memcmp below compare whole
    // arrays.
    char16_t cut[64] = {};
    for (int i = 0; i < 63 && title[i] != 0; ++i) {
        cut[i] = title[i];
    }
    if (std::memcmp(cut, m_info.m_szTitle, sizeof(cut)) == 0) {
        return 0;
    }
    std::memcpy(m_info.m_szTitle, cut, sizeof(cut));
    // Only a report that knows its list stores the title, in its file and in the list's record.
    // Without a list the new title lives in memory alone.
    if (m_pList != nullptr) {
        WriteOwnFile();
        m_pList->SetTitle(m_info.m_reportUuid, cut);
    }
    return 0;
}

int CVehicleDiagnoseModeReport::GetItemCntByParentItemId(uint32_t parent, int* count)
{
    if (count == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0) return -1;
    int n = m_info.GetItemCntByParentItemId(parent);
    // A negative count is an error code from m_info; it is passed on and *count stays as it was.
    if (n < 0) return n;
    *count = n;
    return 0;
}

int CVehicleDiagnoseModeReport::GetItemValueByParentItemId(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0) return -1;
    return m_info.GetItemValueByParentItemId(parent, idx, out);
}

int CVehicleDiagnoseModeReport::IsOK(int* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0) return -1;
    *out = m_info.IsOK();
    return 0;
}

int CVehicleDiagnoseModeReport::CalcPackSize()
{
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0) return 0;
    return m_info.GetSize(CVDMReportInfo::kForm_Buffer);
}

int CVehicleDiagnoseModeReport::Pack(uint8_t* buf, int* size)
{
    if (size == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0) return -1;
    int need = m_info.GetSize(CVDMReportInfo::kForm_Buffer);
    // The caller's capacity has to be read before *size is overwritten with the needed size. With
    // need 300 and *size 100 the call leaves 300 in *size and returns -19, so a first call with a
    // null buffer serves to ask for the size.
    int have = *size;
    *size = need;
    if (buf == nullptr || have < need) {
        return -19;
    }
    m_info.Write(buf, CVDMReportInfo::kForm_Buffer);
    return 0;
}

int CVehicleDiagnoseModeReport::WriteFile(const char* path)
{
    if (path == nullptr || path[0] == 0) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0) return -1;
    // An exported copy uses the buffer form, which OpenFromBuffer reads; OpenFromFile expects the
    // file form that WriteOwnFile produces.
    std::vector<uint8_t> bytes(static_cast<size_t>(m_info.GetSize(CVDMReportInfo::kForm_Buffer)));
    m_info.Write(bytes.data(), CVDMReportInfo::kForm_Buffer);
    return WriteReportFileBytes(path, bytes);
}

// Takes no lock itself: SetTitle and FinishAndSave call it with the mutex held, and m_info must
// not change between GetSize and Write.
int CVehicleDiagnoseModeReport::WriteOwnFile()
{
    if (m_pToolBox == nullptr) return -1;
    char path[SYS_MAX_PATH] = {};
    MakeFilePath(m_pToolBox->GetVehicleDir(), m_info.m_unitUuid, m_info.m_reportUuid, path);
    if (path[0] == 0) return -1;
    std::vector<uint8_t> bytes(static_cast<size_t>(m_info.GetSize(CVDMReportInfo::kForm_File)));
    m_info.Write(bytes.data(), CVDMReportInfo::kForm_File);
    // A failed write keeps the backup of the last good save.
    if (WriteReportFileBytes(path, bytes) != 0 || SysSafeFileCommit(path) != 1) return -1;
    return 0;
}

int CVehicleDiagnoseModeReport::CreateNew(IDiagnoseModeUnit* unit)
{
    if (unit == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid != 0) return -1;
    _taguuid_t unitUuid;
    // The unit's uuid is fetched before m_info is touched, so a failure here leaves the report
    // empty and CreateNew can be called again.
    if (unit->GetUuid(&unitUuid) != 0) return -1;
    SysUuidGenerate(&m_info.m_reportUuid);
    m_info.m_unitUuid = unitUuid;
    if (m_pToolBox != nullptr) {
        m_info.m_vehicleUuid = *m_pToolBox->GetUuid();
    }
    m_uiBuilding = 1;
    // Valid from here on, so the getters already answer while the check is still filling the
    // report.
    m_uiValid = 1;
    return 0;
}

int CVehicleDiagnoseModeReport::BeginFill()
{
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0 || m_uiBuilding == 0 || m_uiBegun != 0) return -1;
    m_info.m_uiBeginTime = static_cast<uint32_t>(SysGetTime());
    // Begin and end start equal; AddItem and FinishAndSave then move the end forward.
    m_info.m_uiEndTime = m_info.m_uiBeginTime;
    m_uiBeginTick = SysGetTickCount();
    m_uiBegun = 1;
    return 0;
}

int CVehicleDiagnoseModeReport::AddItem(CVDMReportInfoItem* item)
{
    CSysAutoLock lock(m_hMutex);
    if (item == nullptr) return -4;
    if (m_uiValid == 0 || m_uiBuilding == 0 || m_uiBegun == 0) {
        delete item;
        return -1;
    }
    // Each result moves the end time, so a reader of a running report sees when the latest item
    // came in.
    m_info.m_uiEndTime = static_cast<uint32_t>(SysGetTime());
    m_info.AddItem(item);
    return 0;
}

int CVehicleDiagnoseModeReport::FinishAndSave()
{
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid == 0 || m_uiBuilding == 0 || m_uiBegun == 0) return -1;
    m_info.m_uiEndTime = static_cast<uint32_t>(SysGetTime());
    int r = WriteOwnFile();
    // Building ends whether or not the write succeeded: further items are refused, and the caller
    // learns of a failed save only from r.
    m_uiBegun = 0;
    m_uiBuilding = 0;
    return r;
}

int CVehicleDiagnoseModeReport::OpenFromFile(const _taguuid_t& unit, const _taguuid_t& report)
{
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid != 0) return -1;
    if (m_pToolBox == nullptr) return -4;
    char path[SYS_MAX_PATH] = {};
    MakeFilePath(m_pToolBox->GetVehicleDir(), unit, report, path);
    std::vector<uint8_t> bytes;
    int r = ReadReportFileBytes(path, bytes);
    if (r == 0) r = m_info.Read(bytes.data(), static_cast<int>(bytes.size()), CVDMReportInfo::kForm_File, Config());
    // Set only after both the read and the parse succeeded; after a failure the getters keep
    // answering -1.
    if (r == 0) m_uiValid = 1;
    return r;
}

int CVehicleDiagnoseModeReport::OpenFromBuffer(const uint8_t* buf, int len)
{
    CSysAutoLock lock(m_hMutex);
    if (m_uiValid != 0) return -1;
    int r = m_info.Read(buf, len, CVDMReportInfo::kForm_Buffer, Config());
    if (r == 0) m_uiValid = 1;
    return r;
}

} // namespace Obd2Core

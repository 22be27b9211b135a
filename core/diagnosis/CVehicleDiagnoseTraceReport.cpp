/*
 * Records the values of a trace unit's items over time and gives them back as single values with
 * text, as sample arrays or as packed bytes. CreateNew adds the series, BeginFill sets the
 * starting point, AddValue stamps samples with the milliseconds since then, and FinishAndSave
 * writes the file. OpenFromFile and OpenFromBuffer load a ready report instead; m_nValid lets
 * content be set only once. m_nOpen and m_nBegun tell a report being recorded from a finished or
 * loaded one.
 */
#include "core/diagnosis/CVehicleDiagnoseTraceReport.h"

#include <cstring>
#include <vector>

#include "core/dashboard/DataItemOps.h"
#include "core/diagnosis/CVDUnitReportMgrInfo.h"
#include "core/diagnosis/IDiagnoseTraceUnit.h"
#include "core/diagnosis/ReportFileBytes.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CDiagnoseRel.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVehicleToolBox.h"
#include "systemlib/system/CSysAutoLock.h"

namespace Obd2Core {

int IsTraceReportData(const uint8_t* buf, int len)
{
    // A buffer shorter than a report head is turned away before byte 16 is read. The value 2 there
    // marks a trace report, the same number GetKind returns.
    if (buf == nullptr || len < CVDTReportInfo::kHeadSize) return 0;
    return SysBufReadU32(buf + 16, 0) == 2u ? 1 : 0;
}

CVehicleDiagnoseTraceReport::CVehicleDiagnoseTraceReport(CVehicleToolBox* toolBox, CVDUnitReportMgrInfo* list)
    : m_pToolBox(toolBox), m_hMutex(SysCreateMutex()), m_nRef(1), m_nOpen(0), m_nValid(0), m_uiBeginTick(0),
      m_nBegun(0), m_pList(list)
{
}

CVehicleDiagnoseTraceReport::~CVehicleDiagnoseTraceReport()
{
    SysCloseMutex(m_hMutex);
}

void CVehicleDiagnoseTraceReport::MakeFilePath(const char* vehicleDir, const _taguuid_t& unit,
                                               const _taguuid_t& report, char* path512)
{
    SysMakeUuidPath2(vehicleDir, "diag/t_reports/%s/%s.db", &unit, &report, path512);
}

CConfigCtrl* CVehicleDiagnoseTraceReport::Config() const
{
    if (m_pToolBox == nullptr || m_pToolBox->GetCoreTools() == nullptr) return nullptr;
    return m_pToolBox->GetCoreTools()->GetConfigCtrl();
}

int CVehicleDiagnoseTraceReport::Release()
{
    int n;
    {
        // Only the count changes under the lock; the delete comes after the scope, because the
        // destructor closes this mutex.
        CSysAutoLock lock(m_hMutex);
        n = --m_nRef;
    }
    if (n == 0) delete this;
    return n;
}

int CVehicleDiagnoseTraceReport::AddRef()
{
    CSysAutoLock lock(m_hMutex);
    return ++m_nRef;
}

int CVehicleDiagnoseTraceReport::GetRefCount()
{
    CSysAutoLock lock(m_hMutex);
    return m_nRef;
}

int CVehicleDiagnoseTraceReport::GetUuid(_taguuid_t* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0) return -1;
    *out = m_info.m_unitUuid;
    return 0;
}

int CVehicleDiagnoseTraceReport::GetReportUuid(_taguuid_t* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0) return -1;
    *out = m_info.m_reportUuid;
    return 0;
}

int CVehicleDiagnoseTraceReport::GetKind(int* out)
{
    if (out == nullptr) return -4;
    *out = 2;
    return 0;
}

int CVehicleDiagnoseTraceReport::GetBeginTime(int* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0) return -1;
    *out = m_info.m_iBeginTime;
    return 0;
}

int CVehicleDiagnoseTraceReport::GetEndTime(int* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    // The end is derived, not stored, and part seconds are dropped: a begin time of 1000 with 4999
    // ms spent gives 1004. While recording it moves on with each AddValue.
    if (m_nValid == 0) return -1;
    *out = m_info.m_iBeginTime + m_info.m_iSpendMs / 1000;
    return 0;
}

int CVehicleDiagnoseTraceReport::GetTitle(char16_t* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0) return -1;
    // Copies the full title array whatever the text's length, so out must be as large as that
    // array.
    std::memcpy(out, m_info.m_szTitle, sizeof(m_info.m_szTitle));
    return 0;
}

int CVehicleDiagnoseTraceReport::SetTitle(const char16_t* title)
{
    if (title == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0) return -1;
    // At most 63 units are kept and the rest stays zero, so the stored title is always terminated.
    char16_t cut[64] = {};
    for (int i = 0; i < 63 && title[i] != 0; ++i) cut[i] = title[i];
    std::memcpy(m_info.m_szTitle, cut, sizeof(cut));
    // A report still being recorded has no file yet: FinishAndSave writes
    // the title with it.
    if (m_pList != nullptr && m_nOpen == 0) {
        WriteOwnFile();
        m_pList->SetTitle(m_info.m_reportUuid, cut);
    }
    return 0;
}

int CVehicleDiagnoseTraceReport::GetSpendMilliSecond(int* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0) return -1;
    *out = m_info.m_iSpendMs;
    return 0;
}

int CVehicleDiagnoseTraceReport::GetCheckItemCnt(int* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0) return -1;
    *out = m_info.GetSeriesCount();
    return 0;
}

int CVehicleDiagnoseTraceReport::GetCheckItem(int idx, tagMonitorItem_t* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0) return -1;
    const CVDTRTraceItemInfoBase* s = m_info.GetSeries(idx);
    if (s == nullptr) return -4;
    // Cleared first, so the title and unit are empty strings when there is no config or no name is
    // found.
    std::memset(out, 0, sizeof(*out));
    out->iItemId = s->GetItemId();
    out->iKind = GetItemValueKind(s->GetItemId());
    CConfigCtrl* config = Config();
    if (config != nullptr) {
        char16_t text[128] = {};
        if (config->GetDiagnoseRel() != nullptr) {
            // Bit 0 of the flags is the pid13 choice BeginFill recorded, so a title asked for
            // later uses the setting of the recording, not a current one.
            config->GetDiagnoseRel()->GetTraceTitleLine(s->GetItemId(), text, m_info.m_iFlags & 1);
            // The line may be longer than the field: 63 units at most are taken into the 64 of
            // szTitle.
            SysWcsNCpy(out->szTitle, 64, text, 63);
        }
        // The same buffer serves both lookups, so the title is wiped before the unit name is
        // fetched.
        std::memset(text, 0, sizeof(text));
        if (config->GetUnitName(GetItemUnitType(s->GetItemId()), text) == 0) {
            SysWcsNCpy(out->szUnit, 16, text, 15);
        }
    }
    return 0;
}

int CVehicleDiagnoseTraceReport::ItemValue(int itemId, int last, tagMonitorItemValue_t* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0) return -1;
    const CVDTRTraceItemInfoBase* s = m_info.FindSeries(itemId);
    // An empty series must be caught here, since the last index would otherwise be 0 - 1 = -1. It
    // answers -17, just as an item the report does not have.
    if (s == nullptr || s->GetCount() == 0) return -17;
    tagMonitorValue_t value{};
    s->GetSample(last != 0 ? s->GetCount() - 1 : 0, &value, nullptr);
    std::memset(out, 0, sizeof(*out));
    GetItemValueText(Config(), itemId, &value, out);
    // Stored after the text call, so the raw sample stands whatever that call left in the field.
    out->stValue = value;
    return 0;
}

int CVehicleDiagnoseTraceReport::GetItemFirstValue(int itemId, tagMonitorItemValue_t* out)
{
    return ItemValue(itemId, 0, out);
}

int CVehicleDiagnoseTraceReport::GetItemLastValue(int itemId, tagMonitorItemValue_t* out)
{
    return ItemValue(itemId, 1, out);
}

// Hands out copies in up to three arrays made with new[]; the report keeps no pointer to them, so
// they belong to the caller. pValues must be read by uKind: double for a real, tagPoint_t for a
// point and int32_t for the other kinds.
int CVehicleDiagnoseTraceReport::GetItemAllValue(int itemId, tagMonitorValueSamples_t* out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0) return -1;
    const CVDTRTraceItemInfoBase* s = m_info.FindSeries(itemId);
    if (s == nullptr) return -17;
    std::memset(out, 0, sizeof(*out));
    const int kind = GetItemValueKind(itemId);
    const int n = s->GetCount();
    out->uKind = static_cast<uint32_t>(kind);
    out->nBeginTime = m_info.m_iBeginTime;
    out->nCount = n;
    // An item without samples is a success with nCount 0 and no arrays; the pointers keep the null
    // from the memset.
    if (n == 0) return 0;
    out->pBegins = new int64_t[static_cast<size_t>(n)];
    out->pEnds = new int64_t[static_cast<size_t>(n)];
    int32_t* ints = nullptr;
    double* reals = nullptr;
    tagPoint_t* points = nullptr;
    // Just one of the three typed pointers is set, and the loop below picks the value field by
    // whichever is not null. A new value kind needs its branch in both places.
    if (kind == MONITOR_VALUE_REAL) {
        out->pValues = reals = new double[static_cast<size_t>(n)];
    } else if (kind == MONITOR_VALUE_POINT) {
        out->pValues = points = new tagPoint_t[static_cast<size_t>(n)];
    } else {
        out->pValues = ints = new int32_t[static_cast<size_t>(n)];
    }
    for (int i = 0; i < n; ++i) {
        tagMonitorValue_t v{};
        int32_t offset = 0;
        s->GetSample(i, &v, &offset);
        // The begin time is in seconds and the offset in milliseconds. It is widened before
        // multiplying because the product does not fit 32 bits: 1700000000 with offset 250 gives
        // 1700000000250.
        const int64_t t = static_cast<int64_t>(m_info.m_iBeginTime) * 1000 + offset;
        // A sample is a moment, not a span, so its begin and end are the same.
        out->pBegins[i] = t;
        out->pEnds[i] = t;
        if (reals != nullptr) reals[i] = v.dValue;
        else if (points != nullptr) points[i] = v.ptValue;
        else ints[i] = v.iValue;
    }
    return 0;
}

int CVehicleDiagnoseTraceReport::CalcPackSize()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0) return 0;
    return static_cast<int>(m_info.GetSize());
}

int CVehicleDiagnoseTraceReport::Pack(uint8_t* buf, int* size)
{
    if (size == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0) return -1;
    const int need = static_cast<int>(m_info.GetSize());
    // Read before *size is replaced by the needed size. A buffer that is null or too small gives
    // -19 with the size to allocate, and nothing is written to it.
    const int have = *size;
    *size = need;
    if (buf == nullptr || have < need) return -19;
    m_info.Write(buf, CVDTReportInfo::kForm_Buffer);
    return 0;
}

int CVehicleDiagnoseTraceReport::WriteFile(const char* path)
{
    if (path == nullptr || path[0] == 0) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0) return -1;
    std::vector<uint8_t> bytes(static_cast<size_t>(m_info.GetSize()));
    // Exports use the buffer form, not the file form OpenFromFile reads. GetSize takes no form, so
    // both forms are allocated with the same size.
    m_info.Write(bytes.data(), CVDTReportInfo::kForm_Buffer);
    return WriteReportFileBytes(path, bytes);
}

// Expects the caller to hold the mutex, as SetTitle and FinishAndSave do, so that the content
// cannot grow between sizing and writing.
int CVehicleDiagnoseTraceReport::WriteOwnFile()
{
    if (m_pToolBox == nullptr) return -1;
    char path[SYS_MAX_PATH] = {};
    MakeFilePath(m_pToolBox->GetVehicleDir(), m_info.m_unitUuid, m_info.m_reportUuid, path);
    if (path[0] == 0) return -1;
    std::vector<uint8_t> bytes(static_cast<size_t>(m_info.GetSize()));
    m_info.Write(bytes.data(), CVDTReportInfo::kForm_File);
    // A failed write keeps the backup of the last good save.
    if (WriteReportFileBytes(path, bytes) != 0 || SysSafeFileCommit(path) != 1) return -1;
    return 0;
}

int CVehicleDiagnoseTraceReport::CreateNew(IDiagnoseTraceUnit* unit)
{
    if (unit == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nValid != 0) return -1;
    _taguuid_t unitUuid;
    // Asked before Clear, so a unit that cannot name itself leaves the report unchanged and still
    // unused.
    if (unit->GetUuid(&unitUuid) != 0) return -1;
    m_info.Clear();
    SysUuidGenerate(&m_info.m_reportUuid);
    m_info.m_unitUuid = unitUuid;
    if (m_pToolBox != nullptr) m_info.m_vehicleUuid = *m_pToolBox->GetUuid();
    int32_t n = 0;
    unit->GetItemCnt(&n);
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = 0;
        // Series follow the unit's item order; an item that cannot be read is skipped, so a series
        // index may be lower than the item's index in the unit.
        if (unit->GetItemByIdx(i, &id) == 0) m_info.AddSeries(id);
    }
    m_nOpen = 1;
    m_nValid = 1;
    return 0;
}

int CVehicleDiagnoseTraceReport::BeginFill(int pid13)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0 || m_nOpen == 0 || m_nBegun != 0) return -1;
    // Replaces bit 0 and keeps the other flags: flags 6 with pid13 5 become 7, and flags 7 with
    // pid13 0 become 6. Any nonzero pid13 counts as 1.
    m_info.m_iFlags = (m_info.m_iFlags & ~1) | (pid13 != 0 ? 1 : 0);
    m_info.m_iBeginTime = static_cast<int32_t>(SysGetTime());
    // The tick is the zero point for all sample offsets, while the time above only places the
    // recording on the calendar.
    m_uiBeginTick = SysGetTickCount();
    m_nBegun = 1;
    return 0;
}

int CVehicleDiagnoseTraceReport::AddValue(int itemId, const tagMonitorValue_t& value)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0 || m_nOpen == 0 || m_nBegun == 0) return -1;
    const int32_t offset = static_cast<int32_t>(SysTickDiff(SysGetTickCount(), m_uiBeginTick));
    // The time spent advances even when AddSample then refuses the value, so a running report's
    // length follows the calls, not the stored samples.
    m_info.m_iSpendMs = offset;
    return m_info.AddSample(itemId, value, offset);
}

int CVehicleDiagnoseTraceReport::FinishAndSave()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nValid == 0 || m_nOpen == 0 || m_nBegun == 0) return -1;
    // Measured once more, so the length also covers the time after the last sample.
    m_info.m_iSpendMs = static_cast<int32_t>(SysTickDiff(SysGetTickCount(), m_uiBeginTick));
    const int r = WriteOwnFile();
    m_nBegun = 0;
    // Closed even if the write failed: AddValue is refused from now on, and SetTitle starts
    // writing to the file and the list.
    m_nOpen = 0;
    return r;
}

int CVehicleDiagnoseTraceReport::OpenFromFile(const _taguuid_t& unit, const _taguuid_t& report)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nValid != 0) return -1;
    if (m_pToolBox == nullptr) return -4;
    char path[SYS_MAX_PATH] = {};
    MakeFilePath(m_pToolBox->GetVehicleDir(), unit, report, path);
    std::vector<uint8_t> bytes;
    int r = ReadReportFileBytes(path, bytes);
    if (r == 0) r = m_info.Read(bytes.data(), static_cast<int>(bytes.size()), CVDTReportInfo::kForm_File);
    // Only m_nValid is set, never m_nOpen, so a loaded report can be read but BeginFill and
    // AddValue refuse it.
    if (r == 0) m_nValid = 1;
    return r;
}

int CVehicleDiagnoseTraceReport::OpenFromBuffer(const uint8_t* buf, int len)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nValid != 0) return -1;
    // Null or empty input is refused here with -1, before the parser sees it.
    if (buf == nullptr || len <= 0) return -1;
    const int r = m_info.Read(buf, len, CVDTReportInfo::kForm_Buffer);
    if (r == 0) m_nValid = 1;
    return r;
}

int CVehicleDiagnoseTraceReport::GetSeriesItemId(int idx, int32_t* itemId)
{
    CSysAutoLock lock(m_hMutex);
    const CVDTRTraceItemInfoBase* s = m_info.GetSeries(idx);
    if (s == nullptr || itemId == nullptr) return -4;
    *itemId = s->GetItemId();
    return 0;
}

int CVehicleDiagnoseTraceReport::GetLastSample(int itemId, tagMonitorValue_t* out)
{
    CSysAutoLock lock(m_hMutex);
    const CVDTRTraceItemInfoBase* s = m_info.FindSeries(itemId);
    // A missing item, an empty series and a null out all answer -17. Unlike GetItemLastValue this
    // returns the bare value without building its text.
    if (s == nullptr || s->GetCount() == 0 || out == nullptr) return -17;
    return s->GetSample(s->GetCount() - 1, out, nullptr);
}

int CVehicleDiagnoseTraceReport::IsBegun()
{
    CSysAutoLock lock(m_hMutex);
    // Nonzero only between BeginFill and FinishAndSave; a report just created, finished or loaded
    // gives 0.
    return m_nBegun;
}

} // namespace Obd2Core

/*
 * Keeps one meter's statistics and its value series of a single tour, in memory and on disk.
 * SetValue stores the newest value and hands it to Fold no more often than the item's interval
 * allows; Fold feeds the statistics object and, if the tour matches, the series. BeginTour opens a
 * tour record and a series, EndTour folds the last value and closes the series, and WriteFile
 * stores both and lets a closed series go. The record file passes through the base info class:
 * FromItem and Write pack it, Read and ToItem parse it and replace the statistics object.
 */
#include "core/dashboard/CVehicleVIUnitMeterInfo.h"

#include <cstring>

#include "core/dashboard/DataItemOps.h"
#include "core/dashboard/TVVIMTourSamples.h"
#include "core/dashboard/VIPath.h"
#include "core/foundation/DataItemTable.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "core/link/CVehicleToolBox.h"

namespace Obd2Core {

namespace {
using MeterHead = TBDSComHead<CVehicleVIUnitMeterInfo, 1u, 1u, 0u>;
using MeterTool = TBDSComDataTool<MeterHead, CVehicleVIUnitMeterInfo::CVVIUnitMeterBaseInfoBD,
                                  CVehicleVIUnitMeterInfo, 1>;

// Wall time now in ms (local seconds since 1970 and the millisecond within).
int64_t WallMs()
{
    const int32_t t = SysGetTime();
    _tagSysDateTime_t dt;
    std::memset(&dt, 0, sizeof(dt));
    SysGetLocalTime(&dt);
    // The two reads may straddle a second; then the second's start is taken.
    const int64_t ms = dt.second == t % 60 ? dt.microsecond / 1000 : 0;
    // Widened before the multiplication, since seconds since 1970 times 1000 overflow 32 bits.
    // With t = 1000 and ms = 250 the result is 1000250.
    return static_cast<int64_t>(t) * 1000 + ms;
}

// The code comes from the statistics object and selects the element type of the series. For other
// codes the null result leaves the meter with statistics but no series.
CVVIMTourSamplesBase* CreateSeries(int dataTypeCode)
{
    switch (dataTypeCode) {
    case 0:
        return new TVVIMTourSamples<int>();
    case 1:
        return new TVVIMTourSamples<double>();
    case 2:
        return new TVVIMTourSamples<tagPoint_t>();
    default:
        return nullptr;
    }
}
} // namespace

uint32_t GetVIMeterFoldInterval(int item)
{
    if (IsPSItem(item)) return 5000;
    if (IsESItem(item)) return 2000;
    if (IsVSItem(item)) return 500;
    if (IsApplyItem(item)) return 5000;
    // Zero turns the throttle in SetValue off, so such an item folds at every value.
    return 0;
}

// ----- base info of the meter record file

CVehicleVIUnitMeterInfo::CVVIUnitMeterBaseInfoBD::~CVVIUnitMeterBaseInfoBD() { delete m_pRead; }

void CVehicleVIUnitMeterInfo::CVVIUnitMeterBaseInfoBD::Clear()
{
    m_bytes.clear();
    // Frees a parsed object that ToItem never took over; after a handover the pointer is null and
    // this does nothing.
    delete m_pRead;
    m_pRead = nullptr;
    m_nDataType = -1;
    m_unit = _taguuid_t{};
    m_meter = _taguuid_t{};
    m_nBegin = m_nUpdate = 0;
}

int CVehicleVIUnitMeterInfo::CVVIUnitMeterBaseInfoBD::Write(const char* base, uint8_t* buf)
{
    (void)base;
    // FromItem must have packed the bytes first, and buf must hold Size() bytes. After Clear or
    // Read the size is 0 and nothing is copied.
    if (!m_bytes.empty()) {
        std::memcpy(buf, m_bytes.data(), m_bytes.size());
    }
    return Size();
}

// Returns the number of bytes used, or -1 for a null or short buffer or unreadable statistics.
// With 100 bytes of statistics the result is 144; when no object exists for the type code it is
// 44.
int CVehicleVIUnitMeterInfo::CVVIUnitMeterBaseInfoBD::Read(const char* base, const uint8_t* buf, int len)
{
    (void)base;
    Clear();
    if (buf == nullptr || len < kCommonSize) {
        return -1;
    }
    std::memcpy(&m_nDataType, buf, 4);
    std::memcpy(&m_unit, buf + 4, 16);
    std::memcpy(&m_meter, buf + 20, 16);
    std::memcpy(&m_nBegin, buf + 36, 4);
    std::memcpy(&m_nUpdate, buf + 40, 4);
    int used = kCommonSize;
    m_pRead = CreateVVIMDataByCode(m_nDataType);
    if (m_pRead != nullptr) {
        const int n = m_pRead->ReadStat(buf + kCommonSize, len - kCommonSize);
        // The half-read object stays owned here and goes with the next Clear or the destructor.
        if (n < 0) {
            return -1;
        }
        used += n;
        m_pRead->m_unitUuid = m_unit;
        m_pRead->m_meterUuid = m_meter;
        m_pRead->m_nBeginTime = m_nBegin;
        m_pRead->m_nUpdateTime = m_nUpdate;
    }
    return used;
}

int CVehicleVIUnitMeterInfo::CVVIUnitMeterBaseInfoBD::ToItem(const char* base, CVehicleVIUnitMeterInfo& item)
{
    (void)base;
    // A file whose data type differs from the meter's value type is taken as
    // stored: the statistics object follows the file.
    delete item.m_pData;
    // Ownership moves to the meter record, so a pointer taken from GetData earlier is stale from
    // here on. The member is cleared next so that the destructor does not delete the object a
    // second time.
    item.m_pData = m_pRead;
    m_pRead = nullptr;
    return 0;
}

int CVehicleVIUnitMeterInfo::CVVIUnitMeterBaseInfoBD::FromItem(const char* base, const CVehicleVIUnitMeterInfo& item)
{
    (void)base;
    const CVVIMDataBase* d = item.m_pData;
    const int statSize = d != nullptr ? d->GetStatSize() : 0;
    // The size is fixed before anything is copied, because WriteStat fills the space behind the
    // common part. Without a statistics object only the 44 bytes remain, with type -1 and zero
    // times.
    m_bytes.assign(static_cast<size_t>(kCommonSize + statSize), 0);
    const int32_t type = d != nullptr ? d->m_nDataType : -1;
    const int32_t begin = d != nullptr ? d->m_nBeginTime : 0;
    const int32_t update = d != nullptr ? d->m_nUpdateTime : 0;
    std::memcpy(m_bytes.data(), &type, 4);
    std::memcpy(m_bytes.data() + 4, &item.m_unitUuid, 16);
    std::memcpy(m_bytes.data() + 20, &item.m_meterUuid, 16);
    std::memcpy(m_bytes.data() + 36, &begin, 4);
    std::memcpy(m_bytes.data() + 40, &update, 4);
    if (d != nullptr) {
        d->WriteStat(m_bytes.data() + kCommonSize);
    }
    return 0;
}

// ----- the meter record

CVehicleVIUnitMeterInfo::CVehicleVIUnitMeterInfo(CVehicleToolBox* toolBox, const _taguuid_t& unit, IVIMeter* meter)
    : m_pToolBox(toolBox), m_pMeter(meter), m_nValueType(-1), m_pData(nullptr), m_cur{}, m_nLastFoldTick(kNoFold),
      m_nHasValue(0), m_nItem(0), m_unitUuid(unit), m_meterUuid{}
{
    if (m_pMeter != nullptr) {
        m_pMeter->AddRef();
        m_pMeter->GetItemId(&m_nItem);
        m_pMeter->GetUuid(&m_meterUuid);
    }
    // Needs the item id read just above; without a meter the id is still 0.
    m_nValueType = GetItemValueKind(m_nItem);
    m_pData = CreateVVIMData(m_nValueType);
    if (m_pData != nullptr) {
        m_pData->m_unitUuid = m_unitUuid;
        m_pData->m_meterUuid = m_meterUuid;
    }
    m_cur.iKind = m_nValueType;
}

CVehicleVIUnitMeterInfo::~CVehicleVIUnitMeterInfo()
{
    // Must come before the series and the statistics object are freed, because the final fold
    // still uses both. Nothing is written here, so changes survive only if WriteFile ran before.
    EndTour();
    DropSeries();
    if (m_pMeter != nullptr) {
        m_pMeter->Release();
    }
    delete m_pData;
}

void CVehicleVIUnitMeterInfo::Fold(const tagMonitorValue_t* value)
{
    if (m_pData == nullptr) {
        return;
    }
    m_pData->AddValue(value);
    // The last record is the newest one. The value joins the series only if that record's tour is
    // the series' tour; the test for 0 keeps the index from becoming -1.
    const int n = m_pData->GetTourRecordCount();
    if (m_pSeries == nullptr || n == 0 ||
        std::memcmp(&m_pData->GetTourRecordByIdx(n - 1)->m_uuid, &m_seriesTour, sizeof(m_seriesTour)) != 0) {
        return;
    }
    // Milliseconds since the tour began: a begin time of 1000 s and a wall time of 1002500 ms give
    // 2500.
    int64_t offset = WallMs() - static_cast<int64_t>(m_nSeriesBegin) * 1000;
    if (offset < 0) {
        offset = 0;  // the clock was set back during the tour
    } else if (offset > INT32_MAX) {
        // The offset is stored in 32 bits, which lasts about 24.8 days; later values all get this
        // largest offset.
        offset = INT32_MAX;
    }
    m_pSeries->AppendValue(static_cast<int32_t>(offset), *value);
    m_nSeriesDirty = 1;
}

// Discards the series without writing it, so a caller that wants to keep the values has to save
// them first.
void CVehicleVIUnitMeterInfo::DropSeries()
{
    delete m_pSeries;
    m_pSeries = nullptr;
    m_seriesTour = _taguuid_t{};
    m_nSeriesBegin = 0;
    m_nSeriesDirty = 0;
    m_nSeriesOpen = 0;
}

void CVehicleVIUnitMeterInfo::EndTour()
{
    if (m_nHasValue != 0) {
        // A value that SetValue held back within the interval is only in m_cur, so without this
        // the tour's last value could be missing from the statistics.
        Fold(&m_cur);
    }
    // The series stays in memory, closed, until WriteFile has written it or the next BeginTour
    // replaces it.
    m_nSeriesOpen = 0;
    std::memset(&m_cur, 0, sizeof(m_cur));
    m_cur.iKind = m_nValueType;
    m_nLastFoldTick = kNoFold;
    // Makes a second call harmless, such as the one from the destructor: it finds no value and
    // folds nothing.
    m_nHasValue = 0;
}

void CVehicleVIUnitMeterInfo::BeginTour(const tagTourSample_t* tour)
{
    if (m_pData != nullptr) {
        m_pData->BeginTourRecord(tour);
        // A series of an earlier tour that was never saved is written first.
        if (m_pSeries != nullptr && m_nSeriesDirty != 0) {
            char path[SYS_MAX_PATH];
            GetSeriesPath(m_seriesTour, path);
            m_pSeries->WriteSeriesFile(path);
        }
        DropSeries();
        // Uses the type of the statistics object, not m_nValueType, because a record read from
        // file may have brought a different type.
        m_pSeries = CreateSeries(m_pData->m_nDataType);
        if (m_pSeries != nullptr) {
            m_seriesTour = tour->uuid;
            m_nSeriesBegin = tour->nBeginTime;
            m_nSeriesOpen = 1;
        }
    }
    // Lets the first value of the new tour fold at once, whatever time has passed since the last
    // fold. Clearing the value flag keeps a value from before the tour out of EndTour's final
    // fold.
    m_nLastFoldTick = kNoFold;
    m_nHasValue = 0;
}

void CVehicleVIUnitMeterInfo::ResetStat()
{
    DropSeries();
    if (m_pData == nullptr) {
        return;
    }
    // The tour records supply the names of the series files, so the files must be deleted before
    // the statistics object drops its records.
    for (int k = 0; k < m_pData->GetTourRecordCount(); ++k) {
        char path[SYS_MAX_PATH];
        GetSeriesPath(m_pData->GetTourRecordByIdx(k)->m_uuid, path);
        SysSafeFileDelete(path);
    }
    m_pData->ResetStat();
}

const CVVIMTourSamplesBase* CVehicleVIUnitMeterInfo::GetLiveSeries(const _taguuid_t& tour) const
{
    if (m_pSeries == nullptr || std::memcmp(&tour, &m_seriesTour, sizeof(tour)) != 0) {
        return nullptr;
    }
    // The record keeps ownership. The pointer dies when the series is dropped, by BeginTour, by
    // ResetStat or by WriteFile after the tour end, so it must not be kept.
    return m_pSeries;
}

int CVehicleVIUnitMeterInfo::SetValue(const tagMonitorValue_t* value)
{
    m_nHasValue = 1;
    m_cur = *value;
    const uint32_t interval = GetVIMeterFoldInterval(m_nItem);
    const uint32_t now = SysGetTickCount();
    // For a PID item (500 ms) last folded at tick 1000, a value at 1400 only becomes the current
    // one and returns 10, while one at 1500 folds.
    if (interval != 0 && m_nLastFoldTick != kNoFold && SysTickDiff(now, m_nLastFoldTick) < interval) {
        return 10;
    }
    // A tick that happens to equal the "none" mark would make the next
    // value fold at once; step past it.
    m_nLastFoldTick = now == kNoFold ? now - 1 : now;
    // Items without statistics still advance the fold tick and return 0, but their values reach
    // Fold only through EndTour.
    if (IsItemWithoutStatistics(m_nItem) == 0) {
        Fold(value);
    }
    return 0;
}

void CVehicleVIUnitMeterInfo::GetFolder(char* out512) const
{
    char unit[33];
    char meter[33];
    SysUuidToStr(&m_unitUuid, unit);
    SysUuidToStr(&m_meterUuid, meter);
    // Without a tool box the path is relative and starts at "vi/".
    VIPathJoin(out512, {m_pToolBox != nullptr ? m_pToolBox->GetVehicleDir() : "", "vi/", unit, "/", meter, "/"});
}

void CVehicleVIUnitMeterInfo::GetFilePath(char* out512) const
{
    char dir[SYS_MAX_PATH];
    GetFolder(dir);
    VIPathJoin(out512, {dir, "mgr.db"});
}

int CVehicleVIUnitMeterInfo::ReadFile()
{
    char path[SYS_MAX_PATH];
    GetFilePath(path);
    return MeterTool::Read("", path, *this, 1);
}

void CVehicleVIUnitMeterInfo::GetSeriesPath(const _taguuid_t& tour, char* out512) const
{
    char dir[SYS_MAX_PATH];
    char text[33];
    GetFolder(dir);
    SysUuidToStr(&tour, text);
    VIPathJoin(out512, {dir, text, ".db"});
}

int CVehicleVIUnitMeterInfo::WriteFile()
{
    char path[SYS_MAX_PATH];
    GetFilePath(path);
    const int ret = MeterTool::Write("", path, *this, 1);
    // Written whatever the result of the record file; the returned code speaks for the record file
    // alone.
    if (m_pSeries != nullptr && m_nSeriesDirty != 0) {
        GetSeriesPath(m_seriesTour, path);
        m_pSeries->WriteSeriesFile(path);
        m_nSeriesDirty = 0;
    }
    // Has to follow the write above, or the values of a finished tour would be lost. An open
    // series stays to take further values.
    if (m_pSeries != nullptr && m_nSeriesOpen == 0) {
        DropSeries();
    }
    return ret;
}

} // namespace Obd2Core

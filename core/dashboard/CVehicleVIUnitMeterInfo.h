#pragma once
// One meter of a board attached to a vehicle: the meter, the value type of
// its item, its statistics object, its current (newest) value and when a
// value was last folded into the statistics. Stored in
// "vi/<board>/<meter>/mgr.db" under the vehicle folder.
#include <cstdint>
#include <vector>

#include "core/dashboard/CVVIMDataBase.h"
#include "core/dashboard/CVVIMTourSamplesBase.h"
#include "core/dashboard/IVIMeter.h"
#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

class CVehicleToolBox;

class CVehicleVIUnitMeterInfo {
public:
    // Base info of the meter record file: the 44-byte common part (data type,
    // board uuid, meter uuid, begin and update time), then by data type the
    // overall figures, the tour record count and the tour records; packed,
    // host byte order.
    class CVVIUnitMeterBaseInfoBD {
    public:
        CVVIUnitMeterBaseInfoBD() = default;
        ~CVVIUnitMeterBaseInfoBD();
        CVVIUnitMeterBaseInfoBD(const CVVIUnitMeterBaseInfoBD&) = delete;
        CVVIUnitMeterBaseInfoBD& operator=(const CVVIUnitMeterBaseInfoBD&) = delete;
        void Clear();
        int Size() const { return static_cast<int>(m_bytes.size()); }
        int Write(const char* base, uint8_t* buf);
        int Read(const char* base, const uint8_t* buf, int len);
        int ToItem(const char* base, CVehicleVIUnitMeterInfo& item);
        int FromItem(const char* base, const CVehicleVIUnitMeterInfo& item);

    private:
        std::vector<uint8_t> m_bytes;
        CVVIMDataBase* m_pRead = nullptr;  // parsed by Read, handed over by ToItem
        int32_t m_nDataType = -1;
        _taguuid_t m_unit{};
        _taguuid_t m_meter{};
        int32_t m_nBegin = 0;
        int32_t m_nUpdate = 0;
    };

    static constexpr int kCommonSize = 44;
    static constexpr uint32_t kNoFold = 0xFFFFFFFFu;

    CVehicleVIUnitMeterInfo(CVehicleToolBox* toolBox, const _taguuid_t& unit, IVIMeter* meter);
    // Folds the current value as at a tour end.
    ~CVehicleVIUnitMeterInfo();
    CVehicleVIUnitMeterInfo(const CVehicleVIUnitMeterInfo&) = delete;
    CVehicleVIUnitMeterInfo& operator=(const CVehicleVIUnitMeterInfo&) = delete;

    const _taguuid_t& GetMeterUuid() const { return m_meterUuid; }
    int GetItemId() const { return m_nItem; }
    IVIMeter* GetMeter() const { return m_pMeter; }
    CVVIMDataBase* GetData() const { return m_pData; }

    // The tour end of this meter: a value of the tour is folded once more
    // (also for items without statistics), then the current value clears.
    void EndTour();
    void BeginTour(const tagTourSample_t* tour);
    // 0 when folded into the statistics, 10 when only the current value changed.
    int SetValue(const tagMonitorValue_t* value);

    // "vi/<board>/<meter>/mgr.db" and the meter's folder under the vehicle folder.
    void GetFilePath(char* out512) const;
    void GetFolder(char* out512) const;
    // "vi/<board>/<meter>/<tour>.db": the meter's value series of one tour.
    void GetSeriesPath(const _taguuid_t& tour, char* out512) const;
    int ReadFile();
    // Writes the meter record file and, when it changed, the value series of
    // the tour being recorded (a finished tour's series is then let go).
    int WriteFile();

    // The statistics start over: every tour record goes, with its value
    // series file, and the series being recorded is dropped unwritten.
    void ResetStat();
    // The value series being recorded for that tour, or null (another tour,
    // or none). Read by the series reader so that a running tour's values are
    // seen before they are written.
    const CVVIMTourSamplesBase* GetLiveSeries(const _taguuid_t& tour) const;

    CVehicleToolBox* m_pToolBox;
    IVIMeter* m_pMeter;
    int32_t m_nValueType;
    CVVIMDataBase* m_pData;
    tagMonitorValue_t m_cur;
    uint32_t m_nLastFoldTick;
    int32_t m_nHasValue;

private:
    friend class CVVIUnitMeterBaseInfoBD;
    // Folds a value into the statistics and, while a tour is recorded, into
    // that tour's value series, so the series holds exactly the values its
    // tour record counted.
    void Fold(const tagMonitorValue_t* value);
    void DropSeries();

    int32_t m_nItem;
    _taguuid_t m_unitUuid;
    _taguuid_t m_meterUuid;
    // The value series of the tour this meter records (owned; null when none),
    // its tour, the tour's begin time (s), unwritten changes, tour still open.
    CVVIMTourSamplesBase* m_pSeries = nullptr;
    _taguuid_t m_seriesTour{};
    int32_t m_nSeriesBegin = 0;
    int32_t m_nSeriesDirty = 0;
    int32_t m_nSeriesOpen = 0;
};

// The fold interval of an item's class in ms: position 5,000, phone sensor
// 2,000, PID 500, derived 5,000; 0 for other items (no interval).
uint32_t GetVIMeterFoldInterval(int item);

} // namespace Obd2Core

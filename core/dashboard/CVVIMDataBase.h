#pragma once
// The statistics of one meter of a board attached to a vehicle: overall
// minimum, maximum, last folded value, count and total since the last reset,
// and one tour record per vehicle tour (in the order the tours were begun).
// Plain in-memory object of its meter record; the owner's lock covers it.
#include <cstdint>

#include "core/dashboard/CVVIMTourRecordBase.h"
#include "core/foundation/MonitorValue.h"
#include "core/samples/TourSample.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVVIMDataBase {
public:
    CVVIMDataBase();
    virtual ~CVVIMDataBase() = default;

    virtual void GetMinValue(tagMonitorValue_t* out) const = 0;
    virtual void GetMaxValue(tagMonitorValue_t* out) const = 0;
    virtual void GetLastValue(tagMonitorValue_t* out) const = 0;
    virtual void GetAvgValue(tagMonitorValue_t* out) const = 0;
    virtual int GetTourRecordCount() const = 0;
    // Number of tour records from the first that begins at or after begin up
    // to the one before the first updated after end; *first their first index.
    virtual int GetTourRecordRange(int begin, int end, int* first) const;
    // idx must be valid (null otherwise).
    virtual CVVIMTourRecordBase* GetTourRecordByIdx(int idx) const = 0;
    virtual void AppendTourRecord(CVVIMTourRecordBase* record) = 0;
    // 0 also when the tour has no record.
    virtual int RemoveTourRecord(const _taguuid_t& tour) = 0;
    virtual void BeginTourRecord(const tagTourSample_t* tour) = 0;
    virtual void AddValue(const tagMonitorValue_t* value) = 0;
    virtual void ResetStat() = 0;
    virtual int GetValueCount() const = 0;

    // The stored form after the 44-byte common part of the meter file: the
    // overall figures, the tour record count and the tour records.
    virtual int GetStatSize() const = 0;
    virtual void WriteStat(uint8_t* buf) const = 0;
    // Bytes used, or -1 when the block is truncated or malformed.
    virtual int ReadStat(const uint8_t* buf, int len) = 0;

    int32_t m_nDataType;
    _taguuid_t m_unitUuid;
    _taguuid_t m_meterUuid;
    int32_t m_nBeginTime;
    int32_t m_nUpdateTime;
};

// The statistics object of a meter's value type: 4 point, 3 real, 0-2
// integer; null for any other type. Its data type code is set.
CVVIMDataBase* CreateVVIMData(int valueType);
// The same by the data type code of a meter file (0 integer, 1 real, 2 point).
CVVIMDataBase* CreateVVIMDataByCode(int code);

} // namespace Obd2Core

#pragma once
// The vehicle-state store of a tour: rows of the PID values that changed
// since the previous sample, with a full row (every value PID the vehicle
// supports) at the first sample, at least every 120,000 ms and at the end of
// the tour. A sample is rebuilt from the nearest full row at or before it.
//
// Not locked: the container's mutex covers it.
#include <cstdint>
#include <vector>

#include "core/samples/VSSample.h"

namespace Obd2Core {

class CVehicleToolBox;

// One row: time offset from the begin time (ms), number of values, index of
// the first value in the values table.
struct tagVSSampleInfoPidMgr_t {
    uint32_t uOffset;
    int32_t nCount;
    int32_t nFirst;
};
static_assert(sizeof(tagVSSampleInfoPidMgr_t) == 12);

// One value of a row: the PID and its value in the table's (host) form; the
// f64 of PIDs 0x34-0x3B in the second part.
struct tagVSSampleInfoPid_t {
    uint8_t ucPid;
    uint8_t ucReserved[7];
    uint8_t ucValue[8];
    uint8_t ucValue2[8];
};
static_assert(sizeof(tagVSSampleInfoPid_t) == 24);

class CVSSampleInfo {
public:
    static constexpr uint32_t kFullRowSpanMs = 120001;

    explicit CVSSampleInfo(CVehicleToolBox* box = nullptr);

    // The container's store interface.
    int AddSample(const tagVSSample_t& sample);
    int OnTourFinish();
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    int GetIdxRangeInTime(int begin, int end, int* first) const;
    int GetSample(int index, tagVSSample_t* out);
    // *out 1 when the car lists the PID and some sample holds the item's
    // value, whether or not the first one does.
    int IsSupportItem(int pid, int sub, int* out);
    int IsSupportKind(int pid, int* out) const;
    uint64_t GetBeginTime() const { return m_u64Begin; }
    uint64_t GetEndTime() const { return m_u64End; }
    bool IsEmpty() const { return !m_bTables; }
    void Clear();

    // full 0: a full row only when due. 0.
    int AddSample(const tagVSSample_t& sample, int full);

    // The stored form's parts.
    const uint8_t* GetSupportWords() const { return m_support; }
    uint8_t GetO2Location() const { return m_ucO2Location; }
    uint8_t GetObdStandard() const { return m_ucObdStandard; }
    const std::vector<tagVSSampleInfoPidMgr_t>& GetRows() const { return m_rows; }
    const std::vector<tagVSSampleInfoPid_t>& GetValues() const { return m_values; }
    // The head's fields of a loaded form.
    void SetHead(uint64_t begin, uint64_t end, const uint8_t support[32], uint8_t o2, uint8_t obd);
    // Moves loaded tables in (the first-value indexes already set).
    void SetTables(std::vector<tagVSSampleInfoPidMgr_t>&& rows, std::vector<tagVSSampleInfoPid_t>&& values);

private:
    // The row PIDs of the support words (the key set of a full row).
    void KeySet(uint8_t set[32]) const;
    bool IsFullRow(int row, const uint8_t key[32]) const;
    // The row a sample is rebuilt from: the last full row at or before it,
    // else row 0. Full rows are indexed once, as rows come in.
    int StartRow(int index);
    void ApplyRow(int row, tagVSSample_t* out) const;
    void BaseSample(tagVSSample_t* out) const;

    CVehicleToolBox* m_pBox;
    bool m_bTables = false;
    uint64_t m_u64Begin = 0;
    uint64_t m_u64End = 0;
    uint8_t m_support[32];
    uint8_t m_ucO2Location = 0;
    uint8_t m_ucObdStandard = 0;
    std::vector<tagVSSampleInfoPidMgr_t> m_rows;
    std::vector<tagVSSampleInfoPid_t> m_values;
    tagVSSample_t m_last;
    uint32_t m_uLastFullTick = 0;
    // The last rebuilt sample: reading forward replays one row per sample.
    int m_nCacheIdx = -1;
    tagVSSample_t m_cache;
    // The full rows among the first m_nIndexedRows rows, ascending. A tour
    // imported from the adapter has full rows only at its ends (they are
    // spaced by the clock of the machine that wrote it), so searching back
    // row by row made an in-order read quadratic.
    std::vector<int> m_fullRows;
    int m_nIndexedRows = 0;
};

} // namespace Obd2Core

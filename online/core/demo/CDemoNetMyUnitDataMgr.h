#pragma once
// One demo account's own units of one kind: "%sviunit/my_unit.db",
// "%sdiagunit/my_unit.db" or "%swarnunit/my_unit.db". Sync time, unit count n,
// n ids, n states, vehicle count m, m vehicle ids, then per vehicle its unit
// count k and k unit ids.
#include <cstdint>
#include <vector>

#include "online/core/net/OLCBNRecords.h"

class CDemoNetMyUnitDataMgr {
public:
    virtual ~CDemoNetMyUnitDataMgr() = default;

    int Load(const char* path);
    int Save(const char* path) const;
    // 1 when the bytes form a whole file (every count bounded by the data);
    // else 0 and the state is empty.
    int Parse(const uint8_t* data, size_t size);
    std::vector<uint8_t> Serialize() const;
    void Clear();

    // Takes ids, states and assignments (unit files and index records are not kept).
    // 0, or -4 for a list whose counts and arrays disagree.
    int SetFrom(const tagOLCBNMyUnits_t* units);
    // Fills fresh arrays (free with OLFreeCBNMyUnits); unit files are the
    // paths of the shared unit files made by unitFile(i), index records null.
    template <class F>
    void FillTo(tagOLCBNMyUnits_t* out, F unitFile) const;

    int32_t GetSyncTime() const { return m_nSyncTime; }
    void SetSyncTime(int32_t t) { m_nSyncTime = t; }
    int GetUnitCount() const { return static_cast<int>(m_ids.size()); }
    const _taguuid_t* GetUnitId(int i) const { return &m_ids[static_cast<size_t>(i)]; }

private:
    int32_t m_nSyncTime = 0;
    std::vector<_taguuid_t> m_ids;
    std::vector<int32_t> m_states;
    std::vector<_taguuid_t> m_vehicles;
    std::vector<std::vector<_taguuid_t>> m_lists;
};

#include <cstring>

template <class F>
void CDemoNetMyUnitDataMgr::FillTo(tagOLCBNMyUnits_t* out, F unitFile) const
{
    std::memset(out, 0, sizeof(*out));
    size_t n = m_ids.size();
    out->unitCount = static_cast<int32_t>(n);
    if (n > 0) {
        out->unitIds = new _taguuid_t[n];
        out->unitStates = new int32_t[n];
        out->unitFiles = new char*[n];
        for (size_t i = 0; i < n; ++i) {
            out->unitIds[i] = m_ids[i];
            out->unitStates[i] = m_states[i];
            out->unitFiles[i] = new char[512]();
            unitFile(&m_ids[i], out->unitFiles[i]);
        }
    }
    size_t m = m_vehicles.size();
    out->vehicleCount = static_cast<int32_t>(m);
    if (m > 0) {
        out->vehicleIds = new _taguuid_t[m];
        out->listLengths = new int32_t[m];
        out->lists = new _taguuid_t*[m];
        for (size_t j = 0; j < m; ++j) {
            out->vehicleIds[j] = m_vehicles[j];
            out->listLengths[j] = static_cast<int32_t>(m_lists[j].size());
            out->lists[j] = m_lists[j].empty() ? nullptr : new _taguuid_t[m_lists[j].size()];
            for (size_t k = 0; k < m_lists[j].size(); ++k) {
                out->lists[j][k] = m_lists[j][k];
            }
        }
    }
}

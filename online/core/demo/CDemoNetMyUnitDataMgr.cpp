/*
 * Keeps one account's unit list as parallel vectors: ids with states, and vehicles with their
 * lists of unit ids. Load and Save move it between disk and memory through Parse and Serialize,
 * which must agree field by field because the format carries no tags. SetFrom takes over a list
 * supplied by a request, and FillTo hands the content back in fresh arrays. A failed Load or Parse
 * leaves an empty object, while a refused SetFrom leaves the old content.
 */
#include "online/core/demo/CDemoNetMyUnitDataMgr.h"

#include "online/core/demo/DemoNetFiles.h"

void CDemoNetMyUnitDataMgr::Clear()
{
    m_nSyncTime = 0;
    m_ids.clear();
    m_states.clear();
    m_vehicles.clear();
    m_lists.clear();
}

int CDemoNetMyUnitDataMgr::Load(const char* path)
{
    Clear();
    std::vector<uint8_t> bytes;
    if (!DemoNetReadFile(path, bytes)) {
        return 0;
    }
    return Parse(bytes.data(), bytes.size());
}

int CDemoNetMyUnitDataMgr::Parse(const uint8_t* data, size_t size)
{
    Clear();
    if (data == nullptr) {
        return 0;
    }
    CDemoNetReader r(data, size);
    int32_t n = 0;
    int32_t m = 0;
    // Passing the smallest size of an entry bounds n by the bytes that remain. A damaged count is
    // thus refused before the resize, and the reads of ids and states below need no checks of
    // their own.
    bool ok = r.GetI32(&m_nSyncTime) && r.GetCount(&n, sizeof(_taguuid_t) + sizeof(int32_t));
    if (ok) {
        m_ids.resize(static_cast<size_t>(n));
        m_states.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            r.Get(&m_ids[static_cast<size_t>(i)], sizeof(_taguuid_t));
        }
        for (int32_t i = 0; i < n; ++i) {
            r.GetI32(&m_states[static_cast<size_t>(i)]);
        }
        // Each vehicle needs its id and its list length at least.
        ok = r.GetCount(&m, sizeof(_taguuid_t) + sizeof(int32_t));
    }
    if (ok) {
        m_vehicles.resize(static_cast<size_t>(m));
        m_lists.resize(static_cast<size_t>(m));
        for (int32_t j = 0; j < m; ++j) {
            r.Get(&m_vehicles[static_cast<size_t>(j)], sizeof(_taguuid_t));
        }
        // The check above covered only the length field of each vehicle, not the ids in its list,
        // so every k is tested against what is left. With lists of 2 and 3 units the data here
        // reads 2, two ids, 3, three ids.
        for (int32_t j = 0; j < m && ok; ++j) {
            int32_t k = 0;
            ok = r.GetCount(&k, sizeof(_taguuid_t));
            if (ok) {
                std::vector<_taguuid_t>& list = m_lists[static_cast<size_t>(j)];
                list.resize(static_cast<size_t>(k));
                for (int32_t i = 0; i < k; ++i) {
                    r.Get(&list[static_cast<size_t>(i)], sizeof(_taguuid_t));
                }
            }
        }
    }
    // Some vectors may already be filled when a later count fails; clearing them keeps half a list
    // from being used.
    if (!ok) {
        Clear();
        return 0;
    }
    return 1;
}

std::vector<uint8_t> CDemoNetMyUnitDataMgr::Serialize() const
{
    std::vector<uint8_t> out;
    DemoNetPutI32(out, m_nSyncTime);
    DemoNetPutI32(out, static_cast<int32_t>(m_ids.size()));
    for (const _taguuid_t& id : m_ids) {
        DemoNetPut(out, &id, sizeof(id));
    }
    // States follow after all ids, not paired with them, just as Parse reads them.
    for (int32_t s : m_states) {
        DemoNetPutI32(out, s);
    }
    DemoNetPutI32(out, static_cast<int32_t>(m_vehicles.size()));
    for (const _taguuid_t& id : m_vehicles) {
        DemoNetPut(out, &id, sizeof(id));
    }
    for (const std::vector<_taguuid_t>& list : m_lists) {
        DemoNetPutI32(out, static_cast<int32_t>(list.size()));
        for (const _taguuid_t& id : list) {
            DemoNetPut(out, &id, sizeof(id));
        }
    }
    return out;
}

int CDemoNetMyUnitDataMgr::Save(const char* path) const { return DemoNetWriteFile(path, Serialize()); }

int CDemoNetMyUnitDataMgr::SetFrom(const tagOLCBNMyUnits_t* units)
{
    if (units == nullptr || units->unitCount < 0 || units->vehicleCount < 0
        || (units->unitCount > 0 && (units->unitIds == nullptr || units->unitStates == nullptr))
        || (units->vehicleCount > 0
            && (units->vehicleIds == nullptr || units->listLengths == nullptr || units->lists == nullptr))) {
        return -4;
    }
    // All lengths and pointers are checked before Clear, so a bad list changes nothing. A vehicle
    // without units may have a null list.
    for (int32_t j = 0; j < units->vehicleCount; ++j) {
        if (units->listLengths[j] < 0 || (units->listLengths[j] > 0 && units->lists[j] == nullptr)) {
            return -4;
        }
    }
    // This also resets the sync time to 0; a caller that wants one must call SetSyncTime
    // afterwards.
    Clear();
    m_ids.assign(units->unitIds, units->unitIds + units->unitCount);
    m_states.assign(units->unitStates, units->unitStates + units->unitCount);
    m_vehicles.assign(units->vehicleIds, units->vehicleIds + units->vehicleCount);
    m_lists.resize(static_cast<size_t>(units->vehicleCount));
    for (int32_t j = 0; j < units->vehicleCount; ++j) {
        m_lists[static_cast<size_t>(j)].assign(units->lists[j], units->lists[j] + units->listLengths[j]);
    }
    return 0;
}

#pragma once
// The shared unit list of one kind, common to every demo account:
// "viskin/mgr.db", "viunit/mgr.db", "diagunit/mgr.db" or "warnunit/mgr.db".
// Count n, then n items: the index record T followed by a 32-bit shared flag
// (non-zero: found by searches). Items keep the order of their first upload.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "online/core/demo/CDemoNetUnitDownloads.h"
#include "online/core/demo/DemoNetFiles.h"

template <class T>
class TDemoNetUnitDataMgr {
public:
    struct _Item_t {
        T record;
        uint32_t shared;
    };

    int Load(const char* path)
    {
        std::vector<uint8_t> bytes;
        if (!DemoNetReadFile(path, bytes)) {
            return 0;
        }
        return Parse(bytes.data(), bytes.size());
    }
    // Load for an observer outside the demo thread (a test looking at the
    // store): a list caught between its write and its checksum is left as it
    // is and reads 0, where Load would put the backup over the new list.
    int Peek(const char* path)
    {
        std::vector<uint8_t> bytes;
        if (!DemoNetReadFile(path, bytes, 0)) {
            return 0;
        }
        return Parse(bytes.data(), bytes.size());
    }
    // 1 when the bytes hold a count and that many whole items; else 0, list unchanged.
    int Parse(const uint8_t* data, size_t size)
    {
        if (data == nullptr) {
            return 0;
        }
        CDemoNetReader r(data, size);
        int32_t n = 0;
        if (!r.GetCount(&n, kItemSize)) {
            return 0;
        }
        std::vector<_Item_t> items(static_cast<size_t>(n));
        for (_Item_t& item : items) {
            std::memset(&item, 0, sizeof(item));
            r.Get(&item.record, sizeof(T));
            r.Get(&item.shared, sizeof(uint32_t));
        }
        m_items.swap(items);
        return 1;
    }
    std::vector<uint8_t> Serialize() const
    {
        std::vector<uint8_t> out;
        DemoNetPutI32(out, static_cast<int32_t>(m_items.size()));
        for (const _Item_t& item : m_items) {
            DemoNetPut(out, &item.record, sizeof(T));
            DemoNetPut(out, &item.shared, sizeof(uint32_t));
        }
        return out;
    }
    int Save(const char* path) const { return DemoNetWriteFile(path, Serialize()); }

    int Find(const _taguuid_t* id) const
    {
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (std::memcmp(&m_items[i].record, id, 16) == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // 1 when appended (shared flag 0); 0 when a unit of that id exists.
    int AddUnit(const T& record)
    {
        if (Find(reinterpret_cast<const _taguuid_t*>(&record)) >= 0) {
            return 0;
        }
        _Item_t item;
        std::memset(&item, 0, sizeof(item));
        item.record = record;
        m_items.push_back(item);
        return 1;
    }
    // Replaces the record part in place, keeping the shared flag.
    void UpdateUnit(const T& record)
    {
        int i = Find(reinterpret_cast<const _taguuid_t*>(&record));
        if (i >= 0) {
            m_items[static_cast<size_t>(i)].record = record;
        }
    }
    // Shared items only: total counts them; the page starts at rank offset and
    // holds at most count records, in the order the sort kind asks for:
    // 1 newest first (the last unit first shared leads), 2 most downloaded
    // first (equal counts in the stored order), 3 and any other kind the
    // stored order, which is the store's own choice.
    void Search(int offset, int sortKind, int count, std::vector<T>& page, int* total,
                const CDemoNetUnitDownloads* downloads = nullptr) const
    {
        page.clear();
        std::vector<const _Item_t*> shared;
        for (const _Item_t& item : m_items) {
            if (item.shared != 0) {
                shared.push_back(&item);
            }
        }
        if (sortKind == 1) {
            std::reverse(shared.begin(), shared.end());
        } else if (sortKind == 2 && downloads != nullptr) {
            // Each unit's count is looked up once, not at every comparison.
            std::vector<std::pair<int32_t, const _Item_t*>> ranked;
            ranked.reserve(shared.size());
            for (const _Item_t* item : shared) {
                ranked.emplace_back(downloads->Get(reinterpret_cast<const _taguuid_t*>(&item->record)), item);
            }
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            for (size_t i = 0; i < ranked.size(); ++i) shared[i] = ranked[i].second;
        }
        *total = static_cast<int>(shared.size());
        for (int rank = std::max(offset, 0); rank < *total && static_cast<int>(page.size()) < count; ++rank) {
            page.push_back(shared[static_cast<size_t>(rank)]->record);
        }
    }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    _Item_t& At(int i) { return m_items[static_cast<size_t>(i)]; }

    static constexpr size_t kItemSize = sizeof(T) + sizeof(uint32_t);

private:
    std::vector<_Item_t> m_items;
};

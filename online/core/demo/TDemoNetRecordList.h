#pragma once
// A list file of fixed-size records without a head: count n, then n records.
// The base of the demo's vehicle list, tour lists and report lists.
#include <cstring>
#include <vector>

#include "online/core/demo/DemoNetFiles.h"

template <class T>
class TDemoNetRecordList {
public:
    // 1 when the file passed the safe-file check and parsed; else 0 and the
    // list is left as it was.
    int Load(const char* path)
    {
        std::vector<uint8_t> bytes;
        if (!DemoNetReadFile(path, bytes)) {
            return 0;
        }
        return Parse(bytes.data(), bytes.size());
    }
    // 1 when the bytes hold a count and that many whole records; else 0, list unchanged.
    int Parse(const uint8_t* data, size_t size)
    {
        if (data == nullptr) {
            return 0;
        }
        CDemoNetReader r(data, size);
        int32_t n = 0;
        if (!r.GetCount(&n, sizeof(T))) {
            return 0;
        }
        std::vector<T> items(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            r.Get(&items[static_cast<size_t>(i)], sizeof(T));
        }
        m_items.swap(items);
        return 1;
    }
    std::vector<uint8_t> Serialize() const
    {
        std::vector<uint8_t> out;
        DemoNetPutI32(out, static_cast<int32_t>(m_items.size()));
        if (!m_items.empty()) {
            DemoNetPut(out, m_items.data(), m_items.size() * sizeof(T));
        }
        return out;
    }
    int Save(const char* path) const { return DemoNetWriteFile(path, Serialize()); }

    // Index of the record whose first 16 bytes equal the id, -1 when absent.
    int Find(const _taguuid_t* id) const
    {
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (std::memcmp(&m_items[i], id, 16) == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const T& At(int i) const { return m_items[static_cast<size_t>(i)]; }

protected:
    // Newest first: before the first stored record whose time is not later.
    int InsertByTime(const T& item, int32_t (*timeOf)(const T&))
    {
        int found = Find(reinterpret_cast<const _taguuid_t*>(&item));
        if (found >= 0) {
            return found;
        }
        size_t pos = 0;
        while (pos < m_items.size() && timeOf(m_items[pos]) > timeOf(item)) {
            ++pos;
        }
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(pos), item);
        return static_cast<int>(pos);
    }
    // Records whose time lies in [begin, end] (in stored order); the page from
    // offset, at most count of them (a count below 0 means no limit).
    void SearchByTime(int32_t (*timeOf)(const T&), int begin, int end, int offset, int count,
        std::vector<T>& page, int* total) const
    {
        page.clear();
        int kept = 0;
        for (const T& item : m_items) {
            int32_t t = timeOf(item);
            if (t < begin || t > end) {
                continue;
            }
            if (kept >= offset && (count < 0 || static_cast<int>(page.size()) < count)) {
                page.push_back(item);
            }
            ++kept;
        }
        *total = kept;
    }

    std::vector<T> m_items;
};

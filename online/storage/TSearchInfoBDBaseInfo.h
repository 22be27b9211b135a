#pragma once
// Carries a TStoSearchInfo in and out of its cache file through the record
// store (Obd2Core::TBDSComDataTool): the parameters, the search time (i32),
// the item count n (i32) and n item records, all raw images in host order.
// A read makes a new container and hands it to the cache; a write only
// borrows the cache's container.
//
// Read never looks past the bytes it is given: a count that is negative or
// promises more items than the block holds refuses the block (-20) and
// nothing reaches the cache.
#include <cstdint>
#include <cstring>

#include "systemlib/system/systemapi.h"

template <class Cache, class Param, class Item, class Container>
class TSearchInfoBDBaseInfo {
public:
    static constexpr int kFixedSize = static_cast<int>(sizeof(Param)) + 8;

    TSearchInfoBDBaseInfo() { std::memset(static_cast<void*>(&m_param), 0, sizeof(Param)); }
    ~TSearchInfoBDBaseInfo() { Clear(); }
    TSearchInfoBDBaseInfo(const TSearchInfoBDBaseInfo&) = delete;
    TSearchInfoBDBaseInfo& operator=(const TSearchInfoBDBaseInfo&) = delete;

    void Clear()
    {
        if (m_bOwned) {
            delete m_pItems;
        }
        m_pItems = nullptr;
        m_bOwned = false;
        std::memset(static_cast<void*>(&m_param), 0, sizeof(Param));
        m_nSearchTime = 0;
    }

    int Size()
    {
        int n = m_pItems != nullptr ? m_pItems->GetCount() : 0;
        return kFixedSize + n * static_cast<int>(sizeof(Item));
    }

    int Write(const char* base, uint8_t* buf)
    {
        (void)base;
        int n = m_pItems != nullptr ? m_pItems->GetCount() : 0;
        std::memcpy(buf, &m_param, sizeof(Param));
        std::memcpy(buf + sizeof(Param), &m_nSearchTime, 4);
        int32_t count = n;
        std::memcpy(buf + sizeof(Param) + 4, &count, 4);
        if (n > 0) {
            std::memcpy(buf + kFixedSize, m_pItems->GetItems(), static_cast<size_t>(n) * sizeof(Item));
        }
        int size = kFixedSize + n * static_cast<int>(sizeof(Item));
        if (!m_bOwned) {
            m_pItems = nullptr;
        }
        return size;
    }

    int Read(const char* base, const uint8_t* buf, int len)
    {
        (void)base;
        Clear();
        if (buf == nullptr || len < kFixedSize) {
            return -20;
        }
        int32_t count = 0;
        std::memcpy(&m_param, buf, sizeof(Param));
        std::memcpy(&m_nSearchTime, buf + sizeof(Param), 4);
        std::memcpy(&count, buf + sizeof(Param) + 4, 4);
        if (count < 0 || count > (len - kFixedSize) / static_cast<int>(sizeof(Item))) {
            Clear();
            return -20;
        }
        Container* items = new Container();
        for (int i = 0; i < count; ++i) {
            Item item;
            std::memcpy(static_cast<void*>(&item), buf + kFixedSize + static_cast<size_t>(i) * sizeof(Item),
                        sizeof(Item));
            if (items->InsertItem(items->GetCount(), item) != 0) {
                delete items;
                Clear();
                return -1;
            }
        }
        m_pItems = items;
        m_bOwned = true;
        return kFixedSize + count * static_cast<int>(sizeof(Item));
    }

    // Hands the read container to the cache, which deletes its old one.
    int ToItem(const char* base, Cache& cache)
    {
        (void)base;
        cache.Clear();
        std::memcpy(static_cast<void*>(&cache.m_param), &m_param, sizeof(Param));
        cache.m_nSearchTime = m_nSearchTime;
        cache.SetItems(m_bOwned ? m_pItems : nullptr);
        m_pItems = nullptr;
        m_bOwned = false;
        return 0;
    }

    int FromItem(const char* base, const Cache& cache)
    {
        (void)base;
        Clear();
        std::memcpy(&m_param, static_cast<const void*>(&cache.m_param), sizeof(Param));
        m_nSearchTime = cache.m_nSearchTime;
        m_pItems = cache.m_pItems;
        m_bOwned = false;
        return 0;
    }

private:
    Param m_param;
    int32_t m_nSearchTime = 0;
    Container* m_pItems = nullptr;
    bool m_bOwned = false;
};

#pragma once
// Ordered array of value copies (plain records, scalars, pointers). Items keep
// their insertion order; the key only finds an item. The array grows by exactly
// 4 slots when full and shrinks only by Clear. No lock: owners lock around it.

#include <cstring>
#include <new>
#include <type_traits>

#include "core/foundation/ContainerCompare.h"

namespace Obd2Core {

template <class T, class Key, class Compare>
class TStructContainer {
public:
    TStructContainer() = default;
    TStructContainer(const TStructContainer& other) { *this = other; }
    virtual ~TStructContainer() { Clear(); }

    // Frees the own array, then copies count and items of the other container.
    TStructContainer& operator=(const TStructContainer& other)
    {
        if (this == &other) {
            return *this;
        }
        Clear();
        if (other.m_nCount > 0) {
            T* items = new (std::nothrow) T[other.m_nCount]();
            if (items == nullptr) {
                return *this;
            }
            for (int i = 0; i < other.m_nCount; ++i) {
                CopySlot(items[i], other.m_pItems[i]);
            }
            m_pItems = items;
            m_nCapacity = other.m_nCount;
            m_nCount = other.m_nCount;
        }
        return *this;
    }

    // The index is clamped into 0..count. 0, or -1 when the array cannot grow.
    int InsertItem(int index, const T& item)
    {
        if (m_nCount == m_nCapacity && Grow() != 0) {
            return -1;
        }
        if (index < 0) {
            index = 0;
        }
        if (index > m_nCount) {
            index = m_nCount;
        }
        for (int i = m_nCount; i > index; --i) {
            CopySlot(m_pItems[i], m_pItems[i - 1]);
        }
        CopySlot(m_pItems[index], item);
        ++m_nCount;
        return 0;
    }

    int RemoveItemByIdx(int index)
    {
        if (index < 0 || index >= m_nCount) {
            return -4;
        }
        for (int i = index; i < m_nCount - 1; ++i) {
            CopySlot(m_pItems[i], m_pItems[i + 1]);
        }
        ZeroSlot(m_pItems[m_nCount - 1]);
        --m_nCount;
        return 0;
    }

    // A missing key gives -4.
    int RemoveItemByKey(const Key& key) { return RemoveItemByIdx(FindIdxByKey(key)); }

    int FindIdxByKey(const Key& key) const
    {
        for (int i = 0; i < m_nCount; ++i) {
            if (Compare::IsMatch(m_pItems[i], key)) {
                return i;
            }
        }
        return -1;
    }

    int GetItemByKey(const Key& key, T& out) const
    {
        int index = FindIdxByKey(key);
        if (index < 0) {
            return -17;
        }
        CopySlot(out, m_pItems[index]);
        return 0;
    }

    // 0, -4 when out of range.
    int GetItemByIdx(int index, T& out) const
    {
        if (index < 0 || index >= m_nCount) {
            return -4;
        }
        CopySlot(out, m_pItems[index]);
        return 0;
    }

    // The slot itself, or null when out of range. Valid until the next change.
    T* GetItemPtrByIdx(int index) { return (index < 0 || index >= m_nCount) ? nullptr : &m_pItems[index]; }
    const T* GetItemPtrByIdx(int index) const
    {
        return (index < 0 || index >= m_nCount) ? nullptr : &m_pItems[index];
    }

    int ExchangeItemByIdx(int a, int b)
    {
        if (a < 0 || a >= m_nCount || b < 0 || b >= m_nCount) {
            return -4;
        }
        if (a == b) {
            return 10;
        }
        T tmp{};
        CopySlot(tmp, m_pItems[a]);
        CopySlot(m_pItems[a], m_pItems[b]);
        CopySlot(m_pItems[b], tmp);
        return 0;
    }

    // Moves the item at from so that it ends at index to (counted in the list
    // after the removal); nothing is overwritten.
    int ReplaceItemByIdx(int from, int to)
    {
        if (from < 0 || from >= m_nCount || to < 0 || to >= m_nCount) {
            return -4;
        }
        if (from == to) {
            return 10;
        }
        T tmp{};
        CopySlot(tmp, m_pItems[from]);
        if (from < to) {
            for (int i = from; i < to; ++i) {
                CopySlot(m_pItems[i], m_pItems[i + 1]);
            }
        } else {
            for (int i = from; i > to; --i) {
                CopySlot(m_pItems[i], m_pItems[i - 1]);
            }
        }
        CopySlot(m_pItems[to], tmp);
        return 0;
    }

    void Clear()
    {
        delete[] m_pItems;
        m_pItems = nullptr;
        m_nCount = 0;
        m_nCapacity = 0;
    }

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    T* GetItems() { return m_pItems; }
    const T* GetItems() const { return m_pItems; }

protected:
    static void CopySlot(T& dst, const T& src)
    {
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memcpy(static_cast<void*>(&dst), static_cast<const void*>(&src), sizeof(T));
        } else {
            dst = src;
        }
    }

    static void ZeroSlot(T& slot)
    {
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memset(static_cast<void*>(&slot), 0, sizeof(T));
        } else {
            slot = T();
        }
    }

    int Grow()
    {
        int capacity = m_nCapacity + 4;
        T* items = new (std::nothrow) T[capacity]();
        if (items == nullptr) {
            return -1;
        }
        for (int i = 0; i < m_nCount; ++i) {
            CopySlot(items[i], m_pItems[i]);
        }
        delete[] m_pItems;
        m_pItems = items;
        m_nCapacity = capacity;
        return 0;
    }

    int m_nCount = 0;
    int m_nCapacity = 0;
    T* m_pItems = nullptr;
};

// Value container without a key.
template <class T>
class TStructNoKeyContainer : public TStructContainer<T, int, TNullCompare> {
};

} // namespace Obd2Core

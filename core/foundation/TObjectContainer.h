#pragma once
// Ordered array of owned objects (pointers to objects with a virtual
// destructor). The container deletes what it holds unless told to keep it.
// Grows by 4 slots like every container; no lock.

#include <cstring>
#include <new>

#include "core/foundation/ContainerCompare.h"

namespace Obd2Core {

template <class T, class Key, class Compare>
class TObjectContainer {
public:
    TObjectContainer() = default;
    TObjectContainer(const TObjectContainer&) = delete;
    TObjectContainer& operator=(const TObjectContainer&) = delete;
    virtual ~TObjectContainer() { Clear(0); }

    // Takes ownership of the object. The index is clamped into 0..count.
    // 0, or -1 when the array cannot grow (the object stays the caller's).
    int InsertItem(int index, T* object)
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
            m_pItems[i] = m_pItems[i - 1];
        }
        m_pItems[index] = object;
        ++m_nCount;
        return 0;
    }

    // Deletes the object unless keep is non-zero.
    int RemoveItemByIdx(int index, int keep)
    {
        if (index < 0 || index >= m_nCount) {
            return -4;
        }
        T* object = m_pItems[index];
        for (int i = index; i < m_nCount - 1; ++i) {
            m_pItems[i] = m_pItems[i + 1];
        }
        m_pItems[m_nCount - 1] = nullptr;
        --m_nCount;
        if (keep == 0) {
            delete object;
        }
        return 0;
    }

    // A missing key removes nothing and gives 0.
    int RemoveItemByKey(const Key& key, int keep)
    {
        int index = FindIdxByKey(key);
        if (index < 0) {
            return 0;
        }
        return RemoveItemByIdx(index, keep);
    }

    int FindIdxByKey(const Key& key) const
    {
        for (int i = 0; i < m_nCount; ++i) {
            if (Compare::IsMatch(m_pItems[i], key)) {
                return i;
            }
        }
        return -1;
    }

    // The object stays owned by the container.
    int GetItemByKey(const Key& key, T*& out) const
    {
        int index = FindIdxByKey(key);
        if (index < 0) {
            return -17;
        }
        out = m_pItems[index];
        return 0;
    }

    int GetItemByIdx(int index, T*& out) const
    {
        if (index < 0 || index >= m_nCount) {
            return -4;
        }
        out = m_pItems[index];
        return 0;
    }

    // The object at index, or null when out of range.
    T* GetItemPtrByIdx(int index) const { return (index < 0 || index >= m_nCount) ? nullptr : m_pItems[index]; }

    int ExchangeItemByIdx(int a, int b)
    {
        if (a < 0 || a >= m_nCount || b < 0 || b >= m_nCount) {
            return -4;
        }
        if (a == b) {
            return 10;
        }
        T* tmp = m_pItems[a];
        m_pItems[a] = m_pItems[b];
        m_pItems[b] = tmp;
        return 0;
    }

    // Moves the object so that it ends at index to; ownership unchanged.
    int ReplaceItemByIdx(int from, int to)
    {
        if (from < 0 || from >= m_nCount || to < 0 || to >= m_nCount) {
            return -4;
        }
        if (from == to) {
            return 10;
        }
        T* object = m_pItems[from];
        RemoveItemByIdx(from, 1);
        InsertItem(to, object); // the freed slot is there, no growth needed
        return 0;
    }

    // Deletes every object unless keep is non-zero, then frees the array.
    void Clear(int keep)
    {
        if (keep == 0) {
            for (int i = 0; i < m_nCount; ++i) {
                delete m_pItems[i];
            }
        }
        delete[] m_pItems;
        m_pItems = nullptr;
        m_nCount = 0;
        m_nCapacity = 0;
    }

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    T** GetItems() const { return m_pItems; }

protected:
    int Grow()
    {
        int capacity = m_nCapacity + 4;
        T** items = new (std::nothrow) T*[capacity]();
        if (items == nullptr) {
            return -1;
        }
        for (int i = 0; i < m_nCount; ++i) {
            items[i] = m_pItems[i];
        }
        delete[] m_pItems;
        m_pItems = items;
        m_nCapacity = capacity;
        return 0;
    }

    int m_nCount = 0;
    int m_nCapacity = 0;
    T** m_pItems = nullptr;
};

// Object container without a key.
template <class T>
class TObjectNoKeyContainer : public TObjectContainer<T, int, TObjNullCompare> {
};

} // namespace Obd2Core

#pragma once
// The pointer array under the entity and object containers: an ordered array of
// pointers that grows by 4 slots, found by key through Compare::IsMatch. It
// keeps the slots only; what a slot means for the pointee (a reference, or
// ownership) is the derived container's business. No lock.

#include <new>

namespace Obd2Core {

template <class T, class Key, class Compare>
class TPointerArray {
public:
    TPointerArray(const TPointerArray&) = delete;
    TPointerArray& operator=(const TPointerArray&) = delete;

    int FindIdxByKey(const Key& key) const
    {
        for (int i = 0; i < m_nCount; ++i) {
            if (Compare::IsMatch(m_pItems[i], key)) {
                return i;
            }
        }
        return -1;
    }

    // The pointer at index as it is, or null when out of range.
    T* GetItemPtrByIdx(int index) const { return (index < 0 || index >= m_nCount) ? nullptr : m_pItems[index]; }

    // 0; 10 when both indices are the same; -4 when one is out of range.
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

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    T** GetItems() const { return m_pItems; }

protected:
    TPointerArray() = default;
    ~TPointerArray() = default;

    // Puts p at index, clamped into 0..count, moving the later slots up.
    // 0, or -1 when the array cannot grow.
    int InsertSlot(int index, T* p)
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
        m_pItems[index] = p;
        ++m_nCount;
        return 0;
    }

    // Takes the pointer out of a valid index, moving the later slots down; the
    // freed last slot is nulled.
    T* RemoveSlot(int index)
    {
        T* p = m_pItems[index];
        for (int i = index; i < m_nCount - 1; ++i) {
            m_pItems[i] = m_pItems[i + 1];
        }
        m_pItems[m_nCount - 1] = nullptr;
        --m_nCount;
        return p;
    }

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

} // namespace Obd2Core

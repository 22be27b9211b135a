#pragma once
// Ordered array of reference-counted entities. Each slot holds one reference:
// insert adds one, remove and Clear release it. Grows by 4 slots; no lock.

#include <new>

#include "core/foundation/ContainerCompare.h"
#include "core/foundation/IEntity.h"

namespace Obd2Core {

template <class E, class Key = _taguuid_t, class Compare = CEntityUuidCompare>
class TEntityContainer {
public:
    TEntityContainer() = default;
    TEntityContainer(const TEntityContainer&) = delete;
    TEntityContainer& operator=(const TEntityContainer&) = delete;
    virtual ~TEntityContainer() { Clear(); }

    // Adds a reference for the slot. The index is clamped into 0..count.
    // 0; -1 when the array cannot grow; -4 for a null entity.
    int InsertItem(int index, E* entity)
    {
        if (entity == nullptr) {
            return -4;
        }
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
        m_pItems[index] = entity;
        ++m_nCount;
        entity->AddRef();
        return 0;
    }

    // Releases the slot's reference (which may destroy the entity).
    int RemoveItemByIdx(int index)
    {
        if (index < 0 || index >= m_nCount) {
            return -4;
        }
        E* entity = m_pItems[index];
        for (int i = index; i < m_nCount - 1; ++i) {
            m_pItems[i] = m_pItems[i + 1];
        }
        m_pItems[m_nCount - 1] = nullptr;
        --m_nCount;
        // Released after the slot is gone, so a destructor that looks at the
        // container no longer finds itself.
        entity->Release();
        return 0;
    }

    // A missing key removes nothing and gives 0.
    int RemoveItemByKey(const Key& key)
    {
        int index = FindIdxByKey(key);
        if (index < 0) {
            return 0;
        }
        return RemoveItemByIdx(index);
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

    // out receives the entity with one reference added for the caller.
    int GetItemByKey(const Key& key, E*& out) const
    {
        int index = FindIdxByKey(key);
        if (index < 0) {
            return -17;
        }
        out = m_pItems[index];
        out->AddRef();
        return 0;
    }

    // out receives the entity with one reference added for the caller.
    int GetItemByIdx(int index, E*& out) const
    {
        if (index < 0 || index >= m_nCount) {
            return -4;
        }
        out = m_pItems[index];
        out->AddRef();
        return 0;
    }

    // The entity at index without a reference added, or null when out of range.
    E* GetItemPtrByIdx(int index) const { return (index < 0 || index >= m_nCount) ? nullptr : m_pItems[index]; }

    int ExchangeItemByIdx(int a, int b)
    {
        if (a < 0 || a >= m_nCount || b < 0 || b >= m_nCount) {
            return -4;
        }
        if (a == b) {
            return 10;
        }
        E* tmp = m_pItems[a];
        m_pItems[a] = m_pItems[b];
        m_pItems[b] = tmp;
        return 0;
    }

    // Moves the entity; its reference count ends where it started.
    int ReplaceItemByIdx(int from, int to)
    {
        if (from < 0 || from >= m_nCount || to < 0 || to >= m_nCount) {
            return -4;
        }
        if (from == to) {
            return 10;
        }
        E* entity = m_pItems[from];
        entity->AddRef();
        RemoveItemByIdx(from);
        InsertItem(to, entity);
        entity->Release();
        return 0;
    }

    void Clear()
    {
        // Detach the array first: a Release may run code that looks at us.
        E** items = m_pItems;
        int count = m_nCount;
        m_pItems = nullptr;
        m_nCount = 0;
        m_nCapacity = 0;
        for (int i = 0; i < count; ++i) {
            items[i]->Release();
        }
        delete[] items;
    }

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    E** GetItems() const { return m_pItems; }

protected:
    int Grow()
    {
        int capacity = m_nCapacity + 4;
        E** items = new (std::nothrow) E*[capacity]();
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
    E** m_pItems = nullptr;
};

} // namespace Obd2Core

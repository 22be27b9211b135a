#pragma once
// Ordered array of reference-counted entities. Each slot holds one reference:
// insert adds one, remove and Clear release it. The slots are a TPointerArray.

#include "core/foundation/ContainerCompare.h"
#include "core/foundation/IEntity.h"
#include "core/foundation/TPointerArray.h"

namespace Obd2Core {

template <class E, class Key = _taguuid_t, class Compare = CEntityUuidCompare>
class TEntityContainer : public TPointerArray<E, Key, Compare> {
    using Base = TPointerArray<E, Key, Compare>;

public:
    TEntityContainer() = default;
    TEntityContainer(const TEntityContainer&) = delete;
    TEntityContainer& operator=(const TEntityContainer&) = delete;
    virtual ~TEntityContainer() { Clear(); }

    using Base::FindIdxByKey;

    // Adds a reference for the slot. The index is clamped into 0..count.
    // 0; -1 when the array cannot grow; -4 for a null entity.
    int InsertItem(int index, E* entity)
    {
        if (entity == nullptr) {
            return -4;
        }
        if (Base::InsertSlot(index, entity) != 0) {
            return -1;
        }
        entity->AddRef();
        return 0;
    }

    // Releases the slot's reference (which may destroy the entity).
    int RemoveItemByIdx(int index)
    {
        if (index < 0 || index >= m_nCount) {
            return -4;
        }
        E* entity = Base::RemoveSlot(index);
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

protected:
    using Base::m_nCapacity;
    using Base::m_nCount;
    using Base::m_pItems;
};

} // namespace Obd2Core

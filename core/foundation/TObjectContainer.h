#pragma once
// Ordered array of owned objects (pointers to objects with a virtual
// destructor). The container deletes what it holds unless told to keep it.
// The slots are a TPointerArray.

#include <cstring>

#include "core/foundation/ContainerCompare.h"
#include "core/foundation/TPointerArray.h"

namespace Obd2Core {

template <class T, class Key, class Compare>
class TObjectContainer : public TPointerArray<T, Key, Compare> {
    using Base = TPointerArray<T, Key, Compare>;

public:
    TObjectContainer() = default;
    TObjectContainer(const TObjectContainer&) = delete;
    TObjectContainer& operator=(const TObjectContainer&) = delete;
    virtual ~TObjectContainer() { Clear(0); }

    using Base::FindIdxByKey;

    // Takes ownership of the object. The index is clamped into 0..count.
    // 0, or -1 when the array cannot grow (the object stays the caller's).
    int InsertItem(int index, T* object) { return Base::InsertSlot(index, object); }

    // Deletes the object unless keep is non-zero.
    int RemoveItemByIdx(int index, int keep)
    {
        if (index < 0 || index >= m_nCount) {
            return -4;
        }
        T* object = Base::RemoveSlot(index);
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

protected:
    using Base::m_nCapacity;
    using Base::m_nCount;
    using Base::m_pItems;
};

// Object container without a key.
template <class T>
class TObjectNoKeyContainer : public TObjectContainer<T, int, TObjNullCompare> {
};

} // namespace Obd2Core

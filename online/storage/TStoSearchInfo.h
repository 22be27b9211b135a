#pragma once
// One finished cloud search kept by a storage controller: the parameters it
// was made with, its search time (seconds since 1970; 0 = none stored) and its
// result items in the caller's order. The container exists for the whole life
// of the cache; Clear empties it and frees its array.
#include <cstdint>
#include <cstring>
#include <new>

template <class Param, class Item, class Key, class Container>
class TStoSearchInfo {
public:
    TStoSearchInfo() : m_pItems(new Container())
    {
        std::memset(static_cast<void*>(&m_param), 0, sizeof(Param));
    }
    virtual ~TStoSearchInfo()
    {
        TStoSearchInfo::Clear();
        delete m_pItems;
    }
    TStoSearchInfo(const TStoSearchInfo&) = delete;
    TStoSearchInfo& operator=(const TStoSearchInfo&) = delete;

    virtual void Clear()
    {
        std::memset(static_cast<void*>(&m_param), 0, sizeof(Param));
        m_nSearchTime = 0;
        m_pItems->Clear();
    }

    // Takes the container over; the old one is deleted. Null gives an empty one.
    void SetItems(Container* items)
    {
        if (items == m_pItems) {
            return;
        }
        delete m_pItems;
        m_pItems = items != nullptr ? items : new Container();
    }

    Param m_param;
    int32_t m_nSearchTime = 0;
    Container* m_pItems;
};

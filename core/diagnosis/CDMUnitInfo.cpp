/*
 * Keeps an ordered list of check items, each owning a list of sub-item ids, next to a start
 * condition and parameter. Calls that take an id turn it into an index with FindItem and then work
 * on that entry. Lookups answer a miss with 0, -1 or null, while the add and remove calls report
 * through a bool whether the list changed. Nothing here locks, so a caller that shares an object
 * between threads has to.
 */
#include "core/diagnosis/CDMUnitInfo.h"

namespace Obd2Core {

CDMUnitInfo::CDMUnitInfo() : CUnitComInfo(kKind) {}

CDMUnitInfo::~CDMUnitInfo() = default;

void CDMUnitInfo::Clear()
{
    m_items.clear();
    Reset();
}

void CDMUnitInfo::Reset()
{
    m_iStartCond = kDefaultStartCond;
    m_uiStartParam = 0;
    m_items.clear();
    // The qualified name runs the base version; a plain Reset() would call this override again
    // without end.
    CUnitComInfo::Reset();
}

void CDMUnitInfo::CopyInfoTo(CDMUnitInfo& other) const
{
    if (&other == this) {
        return;
    }
    CopyComInfoTo(other);
    other.m_iStartCond = m_iStartCond;
    other.m_uiStartParam = m_uiStartParam;
    other.m_items = m_items;
}

int32_t CDMUnitInfo::GetItemByIdx(int32_t index) const
{
    // A stored id of 0 reads the same as a miss, so loop up to GetItemCnt rather than until 0
    // comes back.
    if (index < 0 || index >= GetItemCnt()) {
        return 0;
    }
    return m_items[static_cast<size_t>(index)].id;
}

int32_t CDMUnitInfo::FindItem(int32_t item) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == item) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t CDMUnitInfo::GetSubItemCnt(int32_t item) const
{
    const int32_t idx = FindItem(item);
    return idx < 0 ? 0 : static_cast<int32_t>(m_items[static_cast<size_t>(idx)].subs.size());
}

int32_t CDMUnitInfo::GetSubItem(int32_t item, int32_t index) const
{
    const int32_t idx = FindItem(item);
    if (idx < 0) {
        return 0;
    }
    const std::vector<int32_t>& subs = m_items[static_cast<size_t>(idx)].subs;
    if (index < 0 || static_cast<size_t>(index) >= subs.size()) {
        return 0;
    }
    return subs[static_cast<size_t>(index)];
}

const std::vector<int32_t>* CDMUnitInfo::GetSubItemsByIdx(int32_t index) const
{
    if (index < 0 || index >= GetItemCnt()) {
        return nullptr;
    }
    // The pointer aims into m_items, so adding, removing or replacing items can leave it dangling;
    // finish with it before the next edit.
    return &m_items[static_cast<size_t>(index)].subs;
}

void CDMUnitInfo::SetItems(int32_t n, const int32_t* ids)
{
    m_items.clear();
    if (n <= 0 || ids == nullptr) {
        return;
    }
    m_items.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // Repeated ids are kept: {7, 7} gives two entries, and calls by id do not reach the second
        // until the first is removed.
        m_items.push_back(Item{ids[i], {}});
    }
}

bool CDMUnitInfo::AddItem(int32_t item)
{
    if (FindItem(item) >= 0) {
        return false;
    }
    m_items.push_back(Item{item, {}});
    return true;
}

bool CDMUnitInfo::RemoveItem(int32_t item)
{
    const int32_t idx = FindItem(item);
    if (idx < 0) {
        return false;
    }
    m_items.erase(m_items.begin() + idx);
    return true;
}

bool CDMUnitInfo::SetSubItems(int32_t item, int32_t n, const int32_t* ids)
{
    // An absent id gives -1, which the range check of SetSubItemsByIdx turns into false.
    return SetSubItemsByIdx(FindItem(item), n, ids);
}

bool CDMUnitInfo::SetSubItemsByIdx(int32_t idx, int32_t n, const int32_t* ids)
{
    if (idx < 0 || idx >= GetItemCnt()) {
        return false;
    }
    std::vector<int32_t>& subs = m_items[static_cast<size_t>(idx)].subs;
    if (n <= 0 || ids == nullptr) {
        subs.clear();
    } else {
        // ids must not point into this same list, for instance through GetSubItemsByIdx, because
        // assign may not read from the vector it fills.
        subs.assign(ids, ids + n);
    }
    return true;
}

bool CDMUnitInfo::AddSubItem(int32_t item, int32_t sub)
{
    const int32_t idx = FindItem(item);
    if (idx < 0) {
        // False stands for two cases, an absent item here and a sub-item already listed below.
        return false;
    }
    std::vector<int32_t>& subs = m_items[static_cast<size_t>(idx)].subs;
    for (int32_t s : subs) {
        if (s == sub) {
            return false;
        }
    }
    subs.push_back(sub);
    return true;
}

bool CDMUnitInfo::RemoveSubItem(int32_t item, int32_t sub)
{
    const int32_t idx = FindItem(item);
    if (idx < 0) {
        return false;
    }
    std::vector<int32_t>& subs = m_items[static_cast<size_t>(idx)].subs;
    for (size_t i = 0; i < subs.size(); ++i) {
        if (subs[i] == sub) {
            subs.erase(subs.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

} // namespace Obd2Core

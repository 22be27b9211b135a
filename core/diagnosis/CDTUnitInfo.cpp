/*
 * Owns two condition trees built from raw arrays, and two parallel vectors in which entry i of
 * m_attrs belongs to entry i of m_ids. Paths that overwrite a tree free its old arrays first, and
 * edits of the item list change both vectors in step. New trees come in through Replace, which
 * reports whether anything changed.
 */
#include "core/diagnosis/CDTUnitInfo.h"

#include <cstring>

#include "core/diagnosis/DiagnoseTraceLeafCond.h"

namespace Obd2Core {

CDTUnitInfo::CDTUnitInfo() : CUnitComInfo(kKind)
{
    // The roots must be zeroed first, because ResetRoot frees whatever their pointers name and
    // they hold no set value yet.
    std::memset(&m_stBegin, 0, sizeof(m_stBegin));
    std::memset(&m_stEnd, 0, sizeof(m_stEnd));
    ResetRoot(m_stBegin);
    ResetRoot(m_stEnd);
}

CDTUnitInfo::~CDTUnitInfo()
{
    DestroyDiagnoseTraceCond(&m_stBegin);
    DestroyDiagnoseTraceCond(&m_stEnd);
}

void CDTUnitInfo::ResetRoot(tagDiagnoseTraceCond_t& root)
{
    // Freeing comes before the memset, which would otherwise wipe the pointers and leak the
    // arrays.
    DestroyDiagnoseTraceCond(&root);
    std::memset(&root, 0, sizeof(root));
    root.iRelation = DTU_NODE_ALL;
}

void CDTUnitInfo::Clear()
{
    ResetRoot(m_stBegin);
    ResetRoot(m_stEnd);
    m_ids.clear();
    m_attrs.clear();
    Reset();
}

void CDTUnitInfo::Reset()
{
    CUnitComInfo::Reset();
    ResetRoot(m_stBegin);
    ResetRoot(m_stEnd);
    m_ids.clear();
    m_attrs.clear();
}

void CDTUnitInfo::CopyInfoTo(CDTUnitInfo& other) const
{
    // Without this test a self-copy would free the trees it is about to copy from.
    if (&other == this) {
        return;
    }
    CopyComInfoTo(other);
    DestroyDiagnoseTraceCond(&other.m_stBegin);
    DestroyDiagnoseTraceCond(&other.m_stEnd);
    CopyDiagnoseTraceCond(&m_stBegin, &other.m_stBegin);
    CopyDiagnoseTraceCond(&m_stEnd, &other.m_stEnd);
    other.m_ids = m_ids;
    other.m_attrs = m_attrs;
}

bool CDTUnitInfo::Replace(tagDiagnoseTraceCond_t& stored, const tagDiagnoseTraceCond_t& tree)
{
    if (&stored == &tree || IsSameDiagnoseTraceCond(&stored, &tree) != 0) {
        return false;
    }
    tagDiagnoseTraceCond_t copy;
    std::memset(&copy, 0, sizeof(copy));
    // The copy is made before the old tree is freed, since tree may be a branch inside stored,
    // reached through GetBeginCond or GetEndCond.
    CopyDiagnoseTraceCond(&tree, &copy);
    DestroyDiagnoseTraceCond(&stored);
    // Plain assignment hands the arrays of copy over to stored, so copy must not be destroyed
    // here.
    stored = copy;
    return true;
}

int32_t CDTUnitInfo::GetItemByIdx(int32_t index) const
{
    return index < 0 || index >= GetItemCnt() ? 0 : m_ids[static_cast<size_t>(index)];
}

int32_t CDTUnitInfo::GetItemAttrWordByIdx(int32_t index) const
{
    // The bound comes from m_ids, which is why both vectors must keep equal length.
    return index < 0 || index >= GetItemCnt() ? 0 : m_attrs[static_cast<size_t>(index)];
}

int32_t CDTUnitInfo::FindItem(int32_t item) const
{
    for (size_t i = 0; i < m_ids.size(); ++i) {
        if (m_ids[i] == item) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void CDTUnitInfo::SetItems(int32_t n, const int32_t* ids)
{
    m_ids.clear();
    m_attrs.clear();
    if (n <= 0 || ids == nullptr) {
        return;
    }
    m_ids.assign(ids, ids + n);
    // Earlier attribute words are lost even for ids that stay in the list; a caller that wants
    // them must set them again by index.
    m_attrs.assign(static_cast<size_t>(n), 0);
}

void CDTUnitInfo::SetItemAttrWordByIdx(int32_t index, int32_t word)
{
    if (index >= 0 && index < GetItemCnt()) {
        m_attrs[static_cast<size_t>(index)] = word;
    }
}

bool CDTUnitInfo::AddItem(int32_t item)
{
    if (FindItem(item) >= 0) {
        return false;
    }
    m_ids.push_back(item);
    m_attrs.push_back(0);
    return true;
}

bool CDTUnitInfo::RemoveItem(int32_t item)
{
    const int32_t idx = FindItem(item);
    if (idx < 0) {
        return false;
    }
    m_ids.erase(m_ids.begin() + idx);
    m_attrs.erase(m_attrs.begin() + idx);
    return true;
}

} // namespace Obd2Core

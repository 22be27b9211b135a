#pragma once
// The information of a diagnosis trace unit: the common unit part, the begin
// and end condition trees (owned, deep-copied) and the recorded items with one
// attribute word each (bit 0: shown in the trace views; the other bits are
// kept as stored). Lookups by id are linear and the first match wins.

#include <cstdint>
#include <vector>

#include "core/foundation/CUnitComInfo.h"
#include "core/foundation/DiagnoseTraceCond.h"

namespace Obd2Core {

class CDTUnitInfo : public CUnitComInfo {
public:
    static constexpr int kKind = 2;

    CDTUnitInfo();
    ~CDTUnitInfo() override;

    // Frees both trees and both lists, then Reset.
    void Clear() override;
    // Common reset, two empty roots of relation 1, no items.
    void Reset() override;
    // Common part, deep copies of both trees and copies of both lists.
    void CopyInfoTo(CDTUnitInfo& other) const;

    const tagDiagnoseTraceCond_t& GetBeginCond() const { return m_stBegin; }
    const tagDiagnoseTraceCond_t& GetEndCond() const { return m_stEnd; }
    // Stores a deep copy unless the stored tree is the same; true when replaced.
    bool SetBeginCond(const tagDiagnoseTraceCond_t& tree) { return Replace(m_stBegin, tree); }
    bool SetEndCond(const tagDiagnoseTraceCond_t& tree) { return Replace(m_stEnd, tree); }

    int32_t GetItemCnt() const { return static_cast<int32_t>(m_ids.size()); }
    // 0 outside the list.
    int32_t GetItemByIdx(int32_t index) const;
    int32_t GetItemAttrWordByIdx(int32_t index) const;
    // Index of the first item with the id, or -1.
    int32_t FindItem(int32_t item) const;
    // The n ids in order with attribute word 0; a negative n empties the list.
    void SetItems(int32_t n, const int32_t* ids);
    // The whole attribute word of the item at an index (nothing outside).
    void SetItemAttrWordByIdx(int32_t index, int32_t word);
    bool AddItem(int32_t item);
    bool RemoveItem(int32_t item);

private:
    static bool Replace(tagDiagnoseTraceCond_t& stored, const tagDiagnoseTraceCond_t& tree);
    static void ResetRoot(tagDiagnoseTraceCond_t& root);

    tagDiagnoseTraceCond_t m_stBegin;
    tagDiagnoseTraceCond_t m_stEnd;
    std::vector<int32_t> m_ids;
    std::vector<int32_t> m_attrs;
};

} // namespace Obd2Core

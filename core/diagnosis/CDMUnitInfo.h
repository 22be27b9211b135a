#pragma once
// The information of a diagnosis mode unit: the common unit part, the start
// condition and parameter, and the check items in the user's order, each with
// its own list of sub-items. Lookups by id are linear and the first match wins.

#include <cstdint>
#include <vector>

#include "core/foundation/CUnitComInfo.h"

namespace Obd2Core {

class CDMUnitInfo : public CUnitComInfo {
public:
    static constexpr int kKind = 1;
    static constexpr int32_t kDefaultStartCond = 5; // Manual

    CDMUnitInfo();
    ~CDMUnitInfo() override;

    // Frees the lists, then Reset.
    void Clear() override;
    // Start condition 5, parameter 0, no items, then the common reset.
    void Reset() override;
    // Common part, start condition and parameter, and fresh copies of every list.
    void CopyInfoTo(CDMUnitInfo& other) const;

    int32_t GetStartCond() const { return m_iStartCond; }
    void SetStartCond(int32_t cond) { m_iStartCond = cond; }
    uint32_t GetStartParam() const { return m_uiStartParam; }
    void SetStartParam(uint32_t param) { m_uiStartParam = param; }

    int32_t GetItemCnt() const { return static_cast<int32_t>(m_items.size()); }
    // 0 outside the list.
    int32_t GetItemByIdx(int32_t index) const;
    // Index of the first item with the id, or -1.
    int32_t FindItem(int32_t item) const;
    // 0 when the item is absent.
    int32_t GetSubItemCnt(int32_t item) const;
    // 0 when the item is absent or the index outside its list.
    int32_t GetSubItem(int32_t item, int32_t index) const;
    // The sub-items of the item at an index (null outside the list).
    const std::vector<int32_t>* GetSubItemsByIdx(int32_t index) const;

    // The n ids in order, each without sub-items; a negative n empties the list.
    void SetItems(int32_t n, const int32_t* ids);
    // Appends the id without sub-items unless it is present; true when added.
    bool AddItem(int32_t item);
    // Removes the first item with the id and its sub-items; true when removed.
    bool RemoveItem(int32_t item);
    // Replaces the sub-items of the first item with the id; false when absent.
    bool SetSubItems(int32_t item, int32_t n, const int32_t* ids);
    // The same for the item at an index (a stored unit may list an id twice).
    bool SetSubItemsByIdx(int32_t index, int32_t n, const int32_t* ids);
    bool AddSubItem(int32_t item, int32_t sub);
    bool RemoveSubItem(int32_t item, int32_t sub);

private:
    struct Item {
        int32_t id;
        std::vector<int32_t> subs;
    };

    int32_t m_iStartCond = kDefaultStartCond;
    uint32_t m_uiStartParam = 0;
    std::vector<Item> m_items;
};

} // namespace Obd2Core

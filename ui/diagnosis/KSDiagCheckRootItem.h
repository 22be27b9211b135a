#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/diagnosis/KSDiagCheckLeafItem.h"

// A check item of the editors' tree with its sub items. It is chosen while
// at least one sub item is, or, having none, when it was chosen itself.
// Positions name a sub item; -1 names the check item's own row.
class KSDiagCheckRootItem {
public:
    uint32_t itemId = 0;
    bool isSeled = false;
    std::vector<KSDiagCheckLeafItem> leafItems;

    int leafItemCount() const { return static_cast<int>(leafItems.size()); }
    bool leafItemSeledAtIdx(int idx) const;
    void setLeafItemSeled(bool seled, int idx);
    // The catalogue's title of the check item (-1) or of a sub item; nullopt
    // when the catalogue does not know it.
    std::optional<std::string> getItemTitleAtIdx(int idx) const;
    // Appends the ids of the chosen sub items, in order.
    void getSelRet(std::vector<uint32_t>& ids) const;
    void delLeafItem(int idx);
    // One chosen sub item per id, appended in order (duplicates are not looked for).
    void addLeafItems(const std::vector<uint32_t>& ids);

    // The picker's row of a catalogue item: every sub item the unit lacks,
    // none chosen; nullptr when the unit already has all of them (a null
    // list stands for a check item the unit does not have at all).
    static std::shared_ptr<KSDiagCheckRootItem> createRootItemWithItemId(uint32_t itemId,
                                                                         const std::vector<uint32_t>* alreadySelLeafItems);
    // The editor's row: the check item and every sub item chosen.
    static std::shared_ptr<KSDiagCheckRootItem> createRootItemWithItemId(uint32_t itemId,
                                                                         const std::vector<uint32_t>& leafItems);
};

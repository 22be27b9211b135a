#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/diagnosis/KSDiagCheckIds.h"
#include "ui/diagnosis/KSDiagCheckRootItem.h"

// The editors' tree of check items and sub items, shown as one flat list:
// each check item's row followed by the rows of its sub items. A row maps to
// (check-item position, sub-item position), -1 for the check item's own row.
class KSDiagCheckRootItems {
public:
    std::vector<std::shared_ptr<KSDiagCheckRootItem>> items;

    // The picker's tree: in catalogue order, every check item the unit does
    // not have and, of those it has, the sub items it lacks; check items it
    // has completely are left out.
    static std::shared_ptr<KSDiagCheckRootItems> createRootItemsWithalreadySelRootItems(const KSDiagCheckIds& already);
    // The editor's tree: the pair as it is, everything chosen.
    static std::shared_ptr<KSDiagCheckRootItems> createRootItemsWithRootItems(const KSDiagCheckIds& chosen);

    int getItemCount() const;
    // 0 beyond the end or for an empty tree.
    int getRootItemIdxByIdx(int row) const;
    // -1 on a check item's row, beyond the end and for an empty tree.
    int getLeafItemIdxByIdx(int row) const;
    bool getItemRootItemAtIdx(int row) const;
    // Rows outside the list are left alone (NO, nullopt).
    void setItemSeled(bool seled, int row);
    bool getItemSeledAtIdx(int row) const;
    std::optional<std::string> getItemTitleAtIdx(int row) const;
    // The chosen check items in order, each with its chosen sub items.
    KSDiagCheckIds getSelRet() const;
    // A sub item's row removes it, and its check item once none is left; a
    // check item's row removes it with all its sub items.
    void delItemAtIdx(int row);
    // Picked ids join a check item already listed (found among those present
    // before the merge) as chosen sub items; new check items go to the end.
    void addRootItems(const KSDiagCheckIds& picked);

private:
    bool inRange(int row) const { return row >= 0 && row < getItemCount(); }
};

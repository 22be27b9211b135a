/*
 * Keeps a check item's own flag in step with the flags of its sub items, and builds such items in
 * two ways. The picker's form reads the sub items from the catalogue, leaves out those already
 * present and chooses none; the editor's form takes given ids and chooses all of them. Choosing
 * goes through one setter, where -1 stands for the check item itself.
 */
#include "ui/diagnosis/KSDiagCheckRootItem.h"

#include "client/facade/DEZUVMonitorItem.h"
#include "ui/diagnosis/KSDiagCheckIds.h"
#include "ui/diagnosis/KSDiagServices.h"

bool KSDiagCheckRootItem::leafItemSeledAtIdx(int idx) const {
    if (idx == -1) return isSeled;
    if (idx < 0 || idx >= leafItemCount()) return false;
    return leafItems[idx].isSeled;
}

void KSDiagCheckRootItem::setLeafItemSeled(bool seled, int idx) {
    if (idx == -1) {
        // The check item's own row carries all its sub items along, in both directions.
        for (auto& leaf : leafItems) leaf.isSeled = seled;
        isSeled = seled;
        return;
    }
    if (idx < 0 || idx >= leafItemCount()) return;
    leafItems[idx].isSeled = seled;
    if (seled) {
        // One chosen sub item is enough to make the check item chosen.
        isSeled = true;
        return;
    }
    // After a sub item is cleared, the check item stays chosen while another one still is;
    // clearing the last clears it too.
    for (const auto& leaf : leafItems)
        if (leaf.isSeled) return;
    isSeled = false;
}

std::optional<std::string> KSDiagCheckRootItem::getItemTitleAtIdx(int idx) const {
    auto& s = KSDiagServices::shared();
    DEZUVMonitorItem item;
    if (idx == -1) {
        s.getRawModeMonitorItemById(&item, itemId);
    } else {
        if (idx < 0 || idx >= leafItemCount()) return std::nullopt;
        s.getRawModeMonitorSubItemById(&item, itemId, leafItems[idx].itemId);
    }
    return item.title;
}

void KSDiagCheckRootItem::getSelRet(std::vector<uint32_t>& ids) const {
    for (const auto& leaf : leafItems)
        if (leaf.isSeled) ids.push_back(leaf.itemId);
}

void KSDiagCheckRootItem::delLeafItem(int idx) {
    if (idx < 0 || idx >= leafItemCount()) return;
    // The check item's flag is not recomputed here, and an item left without sub items is removed
    // by the tree, not by this method.
    leafItems.erase(leafItems.begin() + idx);
}

void KSDiagCheckRootItem::addLeafItems(const std::vector<uint32_t>& ids) {
    for (uint32_t id : ids) leafItems.push_back({id, true});
}

std::shared_ptr<KSDiagCheckRootItem> KSDiagCheckRootItem::createRootItemWithItemId(
    uint32_t itemId, const std::vector<uint32_t>* alreadySelLeafItems) {
    auto& s = KSDiagServices::shared();
    auto root = std::make_shared<KSDiagCheckRootItem>();
    root->itemId = itemId;
    const int count = s.getRawModeMonitorSubItemCnt(itemId);
    DEZUVMonitorItem scratch;
    for (int k = 0; k < count; ++k) {
        // The same object is reused for each read, so it is emptied first and no field of the
        // previous sub item can linger.
        scratch.clear();
        if (!s.getRawModeMonitorSubItemByIdx(&scratch, itemId, k)) continue;
        if (alreadySelLeafItems && KSDiagCheckIds::indexOf(*alreadySelLeafItems, scratch.itemId) >= 0) continue;
        root->leafItems.push_back({scratch.itemId, false});
    }
    // A non-null list with nothing left to offer means the item is complete, also when the
    // catalogue has no sub items for it. With a null list the item is kept even if it has none.
    if (root->leafItems.empty() && alreadySelLeafItems) return nullptr;
    return root;
}

std::shared_ptr<KSDiagCheckRootItem> KSDiagCheckRootItem::createRootItemWithItemId(uint32_t itemId,
                                                                                   const std::vector<uint32_t>& leafItems) {
    auto root = std::make_shared<KSDiagCheckRootItem>();
    root->itemId = itemId;
    // Set directly, because addLeafItems does not touch this flag and the id list may be empty.
    root->isSeled = true;
    root->addLeafItems(leafItems);
    return root;
}

/*
 * Maps a flat list of rows onto a two-level tree and passes work on a row to the check item that
 * owns it. Each check item takes one row plus one per sub item, so row numbers are recomputed from
 * the current tree at every call and shift after a deletion or a merge. Trees are built from the
 * catalogue for the picker or from an id pair for the editor, and the chosen state is read back as
 * such a pair.
 */
#include "ui/diagnosis/KSDiagCheckRootItems.h"

#include "client/facade/DEZUVMonitorItem.h"
#include "ui/diagnosis/KSDiagServices.h"

std::shared_ptr<KSDiagCheckRootItems> KSDiagCheckRootItems::createRootItemsWithalreadySelRootItems(
    const KSDiagCheckIds& already) {
    auto& s = KSDiagServices::shared();
    auto tree = std::make_shared<KSDiagCheckRootItems>();
    const int count = s.getRawModeMonitorItemCnt();
    DEZUVMonitorItem scratch;
    for (int k = 0; k < count; ++k) {
        scratch.clear();
        if (!s.getRawModeMonitorItemByIdx(&scratch, k)) continue;
        const int p = KSDiagCheckIds::indexOf(already.rootIds, scratch.itemId);
        static const std::vector<uint32_t> kNone;
        const std::vector<uint32_t>* have = nullptr;
        // Three cases: a null pointer for an item the unit lacks, its sub-item list when there is
        // one, and an empty list when the id is present but leafIds is shorter than rootIds.
        if (p >= 0) have = p < static_cast<int>(already.leafIds.size()) ? &already.leafIds[p] : &kNone;
        // Null means the unit already has everything of this item, so it gets no row.
        if (auto root = KSDiagCheckRootItem::createRootItemWithItemId(scratch.itemId, have))
            tree->items.push_back(std::move(root));
    }
    return tree;
}

std::shared_ptr<KSDiagCheckRootItems> KSDiagCheckRootItems::createRootItemsWithRootItems(const KSDiagCheckIds& chosen) {
    auto tree = std::make_shared<KSDiagCheckRootItems>();
    tree->addRootItems(chosen);
    return tree;
}

int KSDiagCheckRootItems::getItemCount() const {
    int n = 0;
    for (const auto& root : items) n += 1 + root->leafItemCount();
    return n;
}

// f is the row of the current check item. With items of 2 and 1 sub items the rows are 0 to 4: for
// row 3 the first test, 0 + 2 >= 3, fails, f becomes 3, and 3 + 1 >= 3 gives item 1.
int KSDiagCheckRootItems::getRootItemIdxByIdx(int row) const {
    int f = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const int cnt = items[i]->leafItemCount();
        if (f + cnt >= row) return static_cast<int>(i);
        f += 1 + cnt;
    }
    return 0;
}

int KSDiagCheckRootItems::getLeafItemIdxByIdx(int row) const {
    int f = 0;
    for (const auto& root : items) {
        const int cnt = root->leafItemCount();
        if (row <= f + cnt) {
            // In the same tree row 4 gives 4 - 3 - 1 = 0, the first sub item of item 1, while row
            // 3 gives -1, its own row.
            const int j = row - f - 1;
            return j >= 0 && j < cnt ? j : -1;
        }
        f += 1 + cnt;
    }
    return -1;
}

// Also true for a row beyond the end, since -1 is returned there too.
bool KSDiagCheckRootItems::getItemRootItemAtIdx(int row) const { return getLeafItemIdxByIdx(row) == -1; }

void KSDiagCheckRootItems::setItemSeled(bool seled, int row) {
    // The check must come first: the row mapping answers 0 for an empty tree, and items[0] would
    // not exist.
    if (!inRange(row)) return;
    items[getRootItemIdxByIdx(row)]->setLeafItemSeled(seled, getLeafItemIdxByIdx(row));
}

bool KSDiagCheckRootItems::getItemSeledAtIdx(int row) const {
    if (!inRange(row)) return false;
    return items[getRootItemIdxByIdx(row)]->leafItemSeledAtIdx(getLeafItemIdxByIdx(row));
}

std::optional<std::string> KSDiagCheckRootItems::getItemTitleAtIdx(int row) const {
    if (!inRange(row)) return std::nullopt;
    return items[getRootItemIdxByIdx(row)]->getItemTitleAtIdx(getLeafItemIdxByIdx(row));
}

KSDiagCheckIds KSDiagCheckRootItems::getSelRet() const {
    KSDiagCheckIds out;
    for (const auto& root : items) {
        if (!root->isSeled) continue;
        out.rootIds.push_back(root->itemId);
        // Added even when no sub item is chosen, so that both lists keep matching positions.
        out.leafIds.emplace_back();
        root->getSelRet(out.leafIds.back());
    }
    return out;
}

void KSDiagCheckRootItems::delItemAtIdx(int row) {
    if (!inRange(row)) return;
    const int r = getRootItemIdxByIdx(row);
    // Both positions are worked out before anything is erased, because erasing changes the row
    // numbering.
    const int leaf = getLeafItemIdxByIdx(row);
    auto& root = items[r];
    if (leaf >= 0) {
        root->delLeafItem(leaf);
        if (root->leafItemCount() > 0) return;
    }
    items.erase(items.begin() + r);
}

void KSDiagCheckRootItems::addRootItems(const KSDiagCheckIds& picked) {
    // The search stops at the old size, so an id that appears twice among the new ones gives two
    // separate check items.
    const size_t before = items.size();
    static const std::vector<uint32_t> kNone;
    for (size_t i = 0; i < picked.rootIds.size(); ++i) {
        const uint32_t id = picked.rootIds[i];
        // A missing sub-item list counts as an empty one.
        const auto& leaves = i < picked.leafIds.size() ? picked.leafIds[i] : kNone;
        bool found = false;
        for (size_t k = 0; k < before; ++k) {
            if (items[k]->itemId != id) continue;
            items[k]->addLeafItems(leaves);
            found = true;
            break;
        }
        if (!found) items.push_back(KSDiagCheckRootItem::createRootItemWithItemId(id, leaves));
    }
}

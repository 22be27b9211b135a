// The check-item tree, its picker and the check-item editor.
#include "DiagFixture.h"
#include "ui/diagnosis/KSDiagCheckRootItems.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemsViewController.h"

namespace {

using Ids = KSDiagCheckIds;

// Rows of a tree as "id" for a check item and "id.sub" for a sub item, with
// a "*" when chosen.
std::vector<std::string> flat(const KSDiagCheckRootItems& tree) {
    // The strings keep tree order and each tick sits in its own row's text, so one comparison
    // checks the order, nesting and ticks of the whole tree.
    std::vector<std::string> out;
    for (int r = 0; r < tree.getItemCount(); ++r) {
        // An out-of-range row also maps to root index 0, so indexing items is valid only because
        // the loop stays below getItemCount(). An empty tree skips the loop and gives an empty
        // vector.
        const auto& root = *tree.items[tree.getRootItemIdxByIdx(r)];
        // A negative leaf index marks the check item's own row. Otherwise it is a position within
        // leafItems, not an id: in the full catalogue row 2 gives leaf 1, printed as "1.102".
        const int leaf = tree.getLeafItemIdxByIdx(r);
        std::string s = std::to_string(root.itemId);
        if (leaf >= 0) s += "." + std::to_string(root.leafItems[leaf].itemId);
        if (tree.getItemSeledAtIdx(r)) s += "*";
        out.push_back(s);
    }
    return out;
}

struct CheckTree : DiagScreens {};

// One recorder serves both screens but keeps their reports in separate vectors, so a test can tell
// which screen reported, how often, and with which ids.
struct Delegates : KSDiagModeUnitEditCheckItemsViewControllerDelegate, KSDiagModeUnitEditCheckItemSelViewControllerDelegate {
    std::vector<Ids> edited, picked;
    void diagModeUnitEditCheckItemsViewControllerSeled(KSDiagModeUnitEditCheckItemsViewController*, const Ids& c) override {
        // push_back stores a copy, so the recorded ids remain usable after the screen that passed
        // the reference has closed.
        edited.push_back(c);
    }
    void diagModeUnitEditCheckItemSelViewControllerSeled(KSDiagModeUnitEditCheckItemSelViewController*,
                                                         const Ids& p) override {
        picked.push_back(p);
    }
};

}  // namespace

// The two lists in Ids are parallel: the sub-item list at position n belongs to the check item at
// position n. With {3, 1} and {{302}, {102}}, item 3 loses 302 and item 1 loses 102, while the
// offered rows stay in catalogue order.
TEST_F(CheckTree, PickerOffersWhatTheUnitLacks) {
    struct Case {
        const char* name;
        Ids already;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"nothing chosen: the whole catalogue", {}, {"1", "1.101", "1.102", "1.103", "2", "3", "3.301", "3.302"}},
        {"a check item had completely is not offered", {{1}, {{101, 102, 103}}}, {"2", "3", "3.301", "3.302"}},
        {"one had in part comes with the rest only", {{3, 1}, {{302}, {102}}}, {"1", "1.101", "1.103", "2", "3", "3.301"}},
        {"an item without sub items disappears once chosen", {{2}, {{}}}, {"1", "1.101", "1.102", "1.103", "3", "3.301", "3.302"}},
        {"a missing sub-item list counts as none", {{2}, {}}, {"1", "1.101", "1.102", "1.103", "3", "3.301", "3.302"}},
    };
    for (const auto& c : cases) {
        auto tree = KSDiagCheckRootItems::createRootItemsWithalreadySelRootItems(c.already);
        EXPECT_EQ(flat(*tree), c.offered) << c.name;
    }
}

TEST_F(CheckTree, TickingSubItemsTicksAndClearsTheirCheckItem) {
    auto tree = KSDiagCheckRootItems::createRootItemsWithalreadySelRootItems({});
    // Rows: 0 "1", 1..3 its subs, 4 "2", 5 "3", 6..7 its subs.
    tree->setItemSeled(true, 2);
    EXPECT_EQ(flat(*tree)[0], "1*") << "ticking a sub item ticks its check item";
    // Row 3 (102) is ticked before row 2 (101) is cleared, so the check item never passes through
    // a state with no ticked sub item.
    tree->setItemSeled(true, 3);
    tree->setItemSeled(false, 2);
    EXPECT_EQ(flat(*tree)[0], "1*") << "another sub item is still ticked";
    tree->setItemSeled(false, 3);
    EXPECT_EQ(flat(*tree)[0], "1") << "clearing the last ticked sub item clears it";
    tree->setItemSeled(true, 5);
    EXPECT_EQ(flat(*tree), (std::vector<std::string>{"1", "1.101", "1.102", "1.103", "2", "3*", "3.301*", "3.302*"}))
        << "a check item's row ticks all its sub items";
    // Row 4 has no sub items, so ticking it affects only itself. It is reported with an empty
    // inner list, which keeps both arrays the same length. Item 2 comes before item 3 although it
    // was ticked later, because the result follows tree order.
    tree->setItemSeled(true, 4);
    EXPECT_EQ(tree->getSelRet(), (Ids{{2, 3}, {{}, {301, 302}}}));
    // Clearing a check item's row also clears its sub items. If 301 or 302 stayed ticked, item 3
    // would still have something to report.
    tree->setItemSeled(false, 5);
    EXPECT_EQ(tree->getSelRet(), (Ids{{2}, {{}}}));
    // Rows outside the list change nothing (the mapping sends them to row 0).
    tree->setItemSeled(true, 99);
    tree->setItemSeled(true, -1);
    // Had either call acted on the fallback row 0, item 1 and its sub items would appear here.
    EXPECT_EQ(tree->getSelRet(), (Ids{{2}, {{}}}));
    EXPECT_EQ(KSDiagCheckRootItems::createRootItemsWithalreadySelRootItems({})->getSelRet(), Ids{})
        << "nothing ticked reports two empty arrays";
}

// Each check item takes one row plus one per sub item, so this tree has 3 + 1 + 2 = 6 rows and row
// 6 is the first past the end. Rows 6 and -1 give the same answer as row 0, so callers must check
// the range themselves before acting on the result.
TEST_F(CheckTree, RowMapping) {
    auto tree = KSDiagCheckRootItems::createRootItemsWithRootItems({{1, 2, 3}, {{101, 102}, {}, {301}}});
    // Rows: 0 "1", 1 "1.101", 2 "1.102", 3 "2", 4 "3", 5 "3.301".
    const struct {
        int row, root, leaf;
    } cases[] = {{0, 0, -1}, {1, 0, 0}, {2, 0, 1}, {3, 1, -1}, {4, 2, -1}, {5, 2, 0}, {6, 0, -1}, {-1, 0, -1}};
    for (auto c : cases) {
        EXPECT_EQ(tree->getRootItemIdxByIdx(c.row), c.root) << c.row;
        EXPECT_EQ(tree->getLeafItemIdxByIdx(c.row), c.leaf) << c.row;
    }
    KSDiagCheckRootItems empty;
    EXPECT_EQ(empty.getItemCount(), 0);
    // Root index 0 comes back even though items is empty, so it must not be used as an index
    // without checking the count first.
    EXPECT_EQ(empty.getRootItemIdxByIdx(0), 0);
    EXPECT_EQ(empty.getLeafItemIdxByIdx(0), -1);
    EXPECT_FALSE(empty.getItemSeledAtIdx(0));
    EXPECT_FALSE(empty.getItemTitleAtIdx(0));
    // Nothing is asserted afterwards: the call only has to return without touching an item that
    // does not exist.
    empty.delItemAtIdx(0);
    EXPECT_EQ(tree->getItemTitleAtIdx(2), "Oil");
    EXPECT_EQ(tree->getItemTitleAtIdx(3), "Trouble codes");
}

TEST_F(CheckTree, DeletingAndMerging) {
    // Unlike the picker's tree, one built from given ids starts with every row ticked, so
    // getSelRet() returns everything it still holds.
    auto tree = KSDiagCheckRootItems::createRootItemsWithRootItems({{1, 3}, {{101, 102}, {301}}});
    EXPECT_EQ(flat(*tree), (std::vector<std::string>{"1*", "1.101*", "1.102*", "3*", "3.301*"}));
    tree->delItemAtIdx(4);
    EXPECT_EQ(flat(*tree), (std::vector<std::string>{"1*", "1.101*", "1.102*"}))
        << "deleting the last sub item removes its check item";
    tree->delItemAtIdx(1);
    EXPECT_EQ(flat(*tree), (std::vector<std::string>{"1*", "1.102*"}));
    // Item 1 appears twice in the argument and both entries merge into the one already listed. Its
    // sub items are appended in argument order, 103 then 101, rather than sorted by id, and 101
    // can return although it was deleted earlier.
    tree->addRootItems({{1, 2, 1}, {{103}, {}, {101}}});
    EXPECT_EQ(flat(*tree), (std::vector<std::string>{"1*", "1.102*", "1.103*", "1.101*", "2*"}))
        << "sub items join the listed check item, a new check item goes to the end";
    tree->delItemAtIdx(0);
    EXPECT_EQ(flat(*tree), (std::vector<std::string>{"2*"})) << "a check item's row goes with all its sub items";
    tree->delItemAtIdx(0);
    EXPECT_EQ(tree->getSelRet(), Ids{});
}

TEST_F(CheckTree, PickerScreenTicksByTapAndReportsTheTicked) {
    auto d = std::make_shared<Delegates>();
    auto picker = open<KSDiagModeUnitEditCheckItemSelViewController>("KSDiagModeUnitEditCheckItemSelViewController");
    // The ids already held and the delegate are set before the page is shown, and the rows checked
    // below already leave out Coolant (101).
    picker->alreadedSel = {{1}, {{101}}};
    picker->delegate = d;
    show(picker);
    auto& table = *picker->itemsTableView;
    EXPECT_EQ(rows(table, 0), (std::vector<std::string>{"RootItemCell: Engine", "LeafItemCell: Oil", "LeafItemCell: Idle",
                                                         "RootItemCell: Trouble codes", "RootItemCell: Brakes",
                                                         "LeafItemCell: Front", "LeafItemCell: Rear"}));
    picker->didSelectRow(table, {0, 2});
    // The cell is requested from the data source on each call, so the checkmark reflects the
    // current ticks and not a cell fetched before the tap.
    auto ticked = [&](int row) {
        return table.dataSource()->cellForRow(table, {0, row})->accessory() == ui::CellAccessory::Checkmark;
    };
    EXPECT_TRUE(ticked(2));
    EXPECT_TRUE(ticked(0)) << "its check item is ticked too";
    EXPECT_FALSE(ticked(1));
    // Tapping Trouble codes twice ticks and then clears it, which is why item 2 is missing from
    // the report.
    picker->didSelectRow(table, {0, 3});
    picker->didSelectRow(table, {0, 3});
    picker->goFinish();
    host.advance(1);
    ASSERT_EQ(d->picked.size(), 1u);
    // Only the newly ticked ids are reported. 101, passed in as already held, is not repeated, so
    // the receiver has to merge the result into its own tree.
    EXPECT_EQ(d->picked[0], (Ids{{1}, {{103}}}));
    EXPECT_EQ(top(), rootPage);
}

TEST_F(CheckTree, EditorDeletesAddsThroughThePickerAndFinishes) {
    auto d = std::make_shared<Delegates>();
    auto editor = open<KSDiagModeUnitEditCheckItemsViewController>("KSDiagModeUnitEditCheckItemsViewController");
    editor->alreadedSel = {{1, 2}, {{101, 102}, {}}};
    editor->delegate = d;
    show(editor);
    auto& table = *editor->itemsTableView;
    EXPECT_EQ(rows(table, 0), (std::vector<std::string>{"RootItemCell: Engine", "LeafItemCell: Coolant",
                                                         "LeafItemCell: Oil", "RootItemCell: Trouble codes"}));
    // Delete mode, a committed delete of a sub-item row.
    editor->deleteItemBtnClick();
    EXPECT_TRUE(table.editing());
    editor->commitDelete(table, {0, 1});
    // Four rows become three: Coolant goes, while Engine stays because Oil is still under it.
    EXPECT_EQ(table.numberOfRows(0), 3);
    // Adding ends delete mode first; the picker gets what the tree holds.
    editor->addItemsBtnClick();
    host.advance(1);
    EXPECT_FALSE(table.editing());
    auto picker = std::dynamic_pointer_cast<KSDiagModeUnitEditCheckItemSelViewController>(top());
    // The cast gives null if another page is on top, so the test must stop here before the picker
    // is dereferenced.
    ASSERT_TRUE(picker);
    // 101 was deleted in the editor and is no longer passed as held, so the picker can offer
    // Coolant again.
    EXPECT_EQ(picker->alreadedSel, (Ids{{1, 2}, {{102}, {}}}));
    EXPECT_EQ(picker->itemsTableView->numberOfRows(0), 6) << "Engine with Coolant and Idle, Brakes with both";
    picker->didSelectRow(*picker->itemsTableView, {0, 2});  // Idle
    picker->didSelectRow(*picker->itemsTableView, {0, 3});  // Brakes and its sub items
    picker->goFinish();
    host.advance(1);
    EXPECT_EQ(top(), editor);
    // The picked ids are merged into the existing tree: Idle lands after Oil under Engine, and
    // Brakes goes to the end with both sub items.
    EXPECT_EQ(rows(table, 0), (std::vector<std::string>{"RootItemCell: Engine", "LeafItemCell: Oil", "LeafItemCell: Idle",
                                                         "RootItemCell: Trouble codes", "RootItemCell: Brakes",
                                                         "LeafItemCell: Front", "LeafItemCell: Rear"}));
    editor->goFinish();
    host.advance(1);
    ASSERT_EQ(d->edited.size(), 1u);
    // The editor reports its complete remaining selection, not just what was added, so the
    // receiver can replace its old ids with it.
    EXPECT_EQ(d->edited[0], (Ids{{1, 2, 3}, {{102, 103}, {}, {301, 302}}}));
    EXPECT_EQ(top(), rootPage);
}

// Deleting row 0 repeatedly takes two passes: first item 2, then item 3 together with 301. Each
// commit must shrink the table or the loop would not end.
TEST_F(CheckTree, EditorEmptiedReportsEmptyAndBackReportsNothing) {
    auto d = std::make_shared<Delegates>();
    auto editor = open<KSDiagModeUnitEditCheckItemsViewController>("KSDiagModeUnitEditCheckItemsViewController");
    editor->alreadedSel = {{2, 3}, {{}, {301}}};
    editor->delegate = d;
    show(editor);
    while (editor->itemsTableView->numberOfRows(0) > 0) editor->commitDelete(*editor->itemsTableView, {0, 0});
    editor->goBack();
    host.advance(1);
    EXPECT_TRUE(d->edited.empty());

    // The same recorder is reused, and it was just checked to be empty, so the single report below
    // can only come from this second editor.
    auto again = open<KSDiagModeUnitEditCheckItemsViewController>("KSDiagModeUnitEditCheckItemsViewController");
    again->alreadedSel = {{2, 3}, {{}, {301}}};
    again->delegate = d;
    show(again);
    while (again->itemsTableView->numberOfRows(0) > 0) again->commitDelete(*again->itemsTableView, {0, 0});
    again->goFinish();
    host.advance(1);
    ASSERT_EQ(d->edited.size(), 1u);
    // Finishing with no rows still calls the delegate, with two empty arrays. A receiver must take
    // that as everything removed, whereas going back gives no call at all.
    EXPECT_EQ(d->edited[0], Ids{});
}

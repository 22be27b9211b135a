// The trace condition editors: the condition list, the leaf screen and the
// item picker, each on its working copy.
#include <cmath>

#include "platform/ui/Resources.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "tests/ui/diagnosis/TraceScreens.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCondSetViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditRootCondViewController.h"

using namespace tracetest;

namespace {

// Stands in for the unit's edit page and keeps each condition the list hands back at its finish.
// It stores the pointer itself, so a test can check that the very object it passed in comes back,
// and an empty list proves that nothing was reported.
struct CondClient : KSDiagTraceUnitEditRootCondViewControllerDelegate {
    std::vector<std::shared_ptr<DEZUVDiagTraceCond>> updates;
    void diagTraceUnitEditRootCondViewControllerCondUpdated(KSDiagTraceUnitEditRootCondViewController&,
                                                            const std::shared_ptr<DEZUVDiagTraceCond>& c) override {
        updates.push_back(c);
    }
};

// Keeps the answers of the two picker modes apart, so a test also notices when the picker answers
// through the wrong callback.
struct PickerClient : KSDiagTraceUnitEditCheckItemSelViewControllerDelegate {
    std::vector<uint32_t> single;
    std::vector<std::vector<uint32_t>> multiple;
    void diagTraceUnitEditCheckItemSelViewControllerSeledItem(KSDiagTraceUnitEditCheckItemSelViewController&,
                                                              uint32_t id) override {
        single.push_back(id);
    }
    void diagTraceUnitEditCheckItemSelViewControllerSeledItems(KSDiagTraceUnitEditCheckItemSelViewController&,
                                                               const std::vector<uint32_t>& ids) override {
        multiple.push_back(ids);
    }
};

// Fixture for the chain from condition list to leaf screen to item picker. The list edits
// traceCond, a copy of the condition it was given, and a leaf screen edits myLeafCond; goFinish()
// passes the work up one level, and goBack() drops it.
struct CondEditors : TraceScreens {
    std::shared_ptr<CondClient> client = std::make_shared<CondClient>();

    // The caller keeps its own pointer to cond. That is how tests watch the unit's side while the
    // list works on list->traceCond.
    std::shared_ptr<KSDiagTraceUnitEditRootCondViewController> openList(std::shared_ptr<DEZUVDiagTraceCond> cond) {
        auto list = make<KSDiagTraceUnitEditRootCondViewController>("KSDiagTraceUnitEditRootCondViewController");
        list->delegate = client;
        list->rawtraceCond = std::move(cond);
        return show(list);
    }
    // The leaf screen the list's add button opens.
    std::shared_ptr<KSDiagTraceUnitEditCondSetViewController> addLeaf(KSDiagTraceUnitEditRootCondViewController& list) {
        list.addLeafCondBtnClick();
        host.advance(1);
        return topAs<KSDiagTraceUnitEditCondSetViewController>();
    }
    // The leaf screen has the item in row 0, the relation in row 1 and the value in row 2. The
    // result is null when the item's value is not typed, because that row then uses a cell without
    // a text field.
    std::shared_ptr<ui::TextField> valueField(KSDiagTraceUnitEditCondSetViewController& leaf) {
        auto cell = leaf.contentTableView->cellForRow({0, 2});
        return cell ? std::dynamic_pointer_cast<ui::TextField>(cell->viewWithTag(100)) : nullptr;
    }
    // Calls the leaf screen's picker callback directly, without going through the picker page. The
    // local picker merely fills the sender argument.
    void chooseItem(KSDiagTraceUnitEditCondSetViewController& leaf, uint32_t id) {
        KSDiagTraceUnitEditCheckItemSelViewController picker;
        leaf.diagTraceUnitEditCheckItemSelViewControllerSeledItem(picker, id);
        host.advance(1);
    }
};

TEST_F(CondEditors, ANewLeafTakesTheMiddleOfItsItemsRange) {
    auto list = openList(Cond(1, {}));
    auto leaf = addLeaf(*list);
    ASSERT_TRUE(leaf);
    // The first catalogue item: engine speed, 0 to 8000.
    EXPECT_EQ(leaf->myLeafCond->itemId, kRpm);
    EXPECT_EQ(leaf->myLeafCond->rel, 1);
    EXPECT_FALSE(leaf->myLeafCond->isCanSet());
    // The middle of 0 to 8000. The value field must show the same figure, since finishing reads
    // the field back.
    EXPECT_EQ(leaf->myLeafCond->satisfyValue.nValue, 4000);
    ASSERT_TRUE(valueField(*leaf));
    EXPECT_EQ(valueField(*leaf)->textOrEmpty(), "4000");
    EXPECT_EQ(leaf->contentTableView->cellForRow({0, 0})->accessory(), ui::CellAccessory::DisclosureIndicator);

    // Another item: the middle of its range, the chosen relation kept.
    leaf->seledCondSelAction(2);
    struct Case {
        uint32_t item;
        bool real;
        double value;
    } cases[] = {{kVolt, true, 2.5}, {kSpeed, false, 127}, {kGear, false, 1}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.item);
        chooseItem(*leaf, c.item);
        EXPECT_EQ(leaf->myLeafCond->itemId, c.item);
        EXPECT_EQ(leaf->myLeafCond->rel, 3);
        if (c.real) EXPECT_DOUBLE_EQ(leaf->myLeafCond->satisfyValue.dValue, c.value);
        else EXPECT_EQ(leaf->myLeafCond->satisfyValue.nValue, static_cast<int>(c.value));
        EXPECT_EQ(RowText(*leaf->contentTableView, 0, 1, 100), "DEZUV_DTLCR_GreaterEqual");
    }
}

TEST_F(CondEditors, AddedLeavesAndTheRelationReachTheUnitOnlyAtFinish) {
    auto cond = Cond(1, {Leaf(kSpeed, 1, 60)});
    auto list = openList(cond);
    EXPECT_TRUE(list->condsRelSwitch->isOn());
    auto leaf = addLeaf(*list);
    ASSERT_TRUE(leaf);
    leaf->goFinish();
    host.advance(1);
    EXPECT_EQ(top(), list);
    // The leaf screen's finish reaches the list's working copy, which now has two leaves, while
    // the unit's condition still has one.
    EXPECT_EQ(LeafCount(*list->traceCond), 2u);
    EXPECT_EQ(RowText(*list->leafCondTableView, 0, 1, 100), "Engine speed");
    EXPECT_EQ(RowText(*list->leafCondTableView, 0, 1, 101), "DEZUV_DTLCR_Greater 4000 rpm");
    EXPECT_EQ(LeafCount(*cond), 1u) << "the unit's condition waits for the list's finish";

    // The switch turned off: any leaf holds.
    host.tap(list->condsRelSwitch->convertToWindow({25, 15}));
    EXPECT_EQ(list->traceCond->rel, 2);
    EXPECT_EQ(list->condsRelLabel->text(), "CondRelOr");
    list->goFinish();
    host.advance(1);
    EXPECT_EQ(top(), rootPage);
    EXPECT_EQ(cond->rel, 2);
    ASSERT_EQ(LeafCount(*cond), 2u);
    // The new leaf comes after the existing one, so the order of the conditions is kept.
    EXPECT_EQ((*cond->leafConds)[1]->satisfyValue.nValue, 4000);
    ASSERT_EQ(client->updates.size(), 1u);
    // The list writes into the object it was given and hands that one back, so other holders of
    // the pointer see the change too.
    EXPECT_EQ(client->updates[0], cond);
}

TEST_F(CondEditors, BackLeavesTheUnitsConditionUntouched) {
    // Each kind of edit follows: adding, deleting, changing the relation and changing a leaf. All
    // of them must vanish with goBack().
    auto cond = Cond(1, {Leaf(kSpeed, 1, 60), Leaf(kRpm, 2, 900)});
    auto list = openList(cond);
    auto leaf = addLeaf(*list);
    leaf->goFinish();
    host.advance(1);
    list->deleteLeafCondBtnClick();
    EXPECT_TRUE(list->leafCondTableView->editing());
    // Removes the speed leaf from the copy, so row 0 is now the copy of the rpm leaf with relation
    // 2. That is the leaf opened further down.
    list->commitDelete(*list->leafCondTableView, {0, 0});
    list->condsRelSwitch->setOn(false);
    list->condsRelSwitchValueChanged();
    // An existing leaf edited on its screen, then dropped with the list.
    list->didSelectRow(*list->leafCondTableView, {0, 0});
    host.advance(1);
    auto edit = topAs<KSDiagTraceUnitEditCondSetViewController>();
    ASSERT_TRUE(edit);
    // Index 4 gives the copied rpm leaf relation 5.
    edit->seledCondSelAction(4);
    edit->goFinish();
    host.advance(1);
    list->goBack();
    host.advance(1);
    EXPECT_EQ(top(), rootPage);
    EXPECT_TRUE(client->updates.empty());
    EXPECT_EQ(cond->rel, 1);
    ASSERT_EQ(LeafCount(*cond), 2u);
    EXPECT_EQ((*cond->leafConds)[0]->itemId, kSpeed);
    // Still 2, though the copy was set to 5 and finished on its own screen. This holds only if the
    // leaves are copied as well; a new list of the same leaf pointers would have let the edit
    // through.
    EXPECT_EQ((*cond->leafConds)[1]->rel, 2);
}

TEST_F(CondEditors, AListWithAllLeavesDeletedFinishesWithItsRelationAndNoLeaves) {
    auto cond = Cond(2, {Leaf(kSpeed, 1, 60)});
    auto list = openList(cond);
    EXPECT_FALSE(list->condsRelSwitch->isOn());
    list->commitDelete(*list->leafCondTableView, {0, 0});
    // A condition without leaves is a valid result: the finish is accepted, and relation 2 is kept
    // although nothing is left for it to join.
    list->goFinish();
    host.advance(1);
    EXPECT_EQ(cond->rel, 2);
    EXPECT_EQ(LeafCount(*cond), 0u);
}

TEST_F(CondEditors, AnExistingLeafKeepsItsItem) {
    auto cond = Cond(1, {Leaf(kSpeed, 5, 88)});
    auto list = openList(cond);
    list->didSelectRow(*list->leafCondTableView, {0, 0});
    host.advance(1);
    auto leaf = topAs<KSDiagTraceUnitEditCondSetViewController>();
    ASSERT_TRUE(leaf);
    // A new leaf shows the arrow here, because its item can still be chosen. For an existing leaf
    // the arrow is gone, and the tap below must do nothing either.
    EXPECT_EQ(leaf->contentTableView->cellForRow({0, 0})->accessory(), ui::CellAccessory::None);
    leaf->didSelectRow(*leaf->contentTableView, {0, 0});
    host.advance(1);
    EXPECT_EQ(top(), leaf) << "the item row of an existing leaf opens nothing";
    // Setting the text alone changes no condition; the leaf screen reads the field when it
    // finishes.
    valueField(*leaf)->setText("91");
    leaf->canSetSwitchValueChanged(true);
    leaf->goFinish();
    host.advance(1);
    EXPECT_EQ(RowText(*list->leafCondTableView, 0, 0, 101), "DEZUV_DTLCR_Equal 91 km/h");
    // The leaf is finished and the list's row already shows 91, but the stored leaf keeps 88 until
    // the list finishes as well.
    EXPECT_EQ((*cond->leafConds)[0]->satisfyValue.nValue, 88) << "until the list finishes";
    list->goFinish();
    host.advance(1);
    const auto& stored = (*cond->leafConds)[0];
    EXPECT_EQ(stored->itemId, kSpeed);
    EXPECT_EQ(stored->satisfyValue.nValue, 91);
    EXPECT_TRUE(stored->isCanSet());
    EXPECT_EQ(stored->rel, 5);
}

TEST_F(CondEditors, TypedValuesAreCheckedAndStoredByTheItemsKind) {
    // Declared before the table because a row keeps a pointer into this string.
    const std::string longDigits(400, '9');  // beyond a double
    struct Case {
        uint32_t item;
        const char* text;
        const char* alert;  // nullptr: accepted
        double value;
    } cases[] = {
        {kRpm, "", "ItemValueInputError_Null", 0},      {kRpm, "12a", "ItemValueInputError_Range", 0},
        {kRpm, "0", nullptr, 0},                        {kRpm, "12.5", nullptr, 12},
        {kRpm, "8000.9", nullptr, 8000},                {kVolt, "3.25", nullptr, 3.25},
        {kVolt, "1.", "ItemValueInputError_Range", 0},
        // Beyond what the item reads, or beyond any figure: refused, never
        // cut to a limit, with the same message as a text that is no number.
        {kRpm, "-35", "ItemValueInputError_Range", 0},  {kRpm, "8001", "ItemValueInputError_Range", 0},
        {kRpm, "99999999999", "ItemValueInputError_Range", 0},
        {kRpm, "1e309", "ItemValueInputError_Range", 0},
        {kVolt, "5.01", "ItemValueInputError_Range", 0},
        {kVolt, longDigits.c_str(), "ItemValueInputError_Range", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " for " + std::to_string(c.item));
        auto client2 = std::make_shared<CondClient>();
        auto list = openList(Cond(1, {}));
        auto leaf = addLeaf(*list);
        // A new leaf already has kRpm as its item, so just the kVolt rows need a choice.
        if (c.item != kRpm) chooseItem(*leaf, c.item);
        ASSERT_TRUE(valueField(*leaf));
        valueField(*leaf)->setText(std::string(c.text));
        leaf->goFinish();
        host.advance(1);
        if (c.alert) {
            EXPECT_EQ(lastAlert(), c.alert);
            EXPECT_EQ(top(), leaf) << "the leaf screen stays open";
            // The refused text stays in the field as typed, so the user can correct it.
            EXPECT_EQ(valueField(*leaf)->textOrEmpty(), c.text);
            closeAlerts();
            // After a refusal the leaf screen is still on top and must be left before the list can
            // be.
            leaf->goBack();
            host.advance(1);
        } else {
            EXPECT_EQ(top(), list);
            ASSERT_EQ(LeafCount(*list->traceCond), 1u);
            const auto& stored = (*list->traceCond->leafConds)[0];
            if (c.item == kVolt) EXPECT_DOUBLE_EQ(stored->satisfyValue.dValue, c.value);
            else EXPECT_EQ(stored->satisfyValue.nValue, static_cast<int>(c.value));
        }
        list->goBack();
        host.advance(1);
    }
}

// The field of the first item stays behind when the new item's value is
// chosen from a list or only shown: finishing must keep the new value.
TEST_F(CondEditors, AChosenValueIsNotOverwrittenByTheFieldOfAnEarlierItem) {
    struct Case {
        uint32_t item;
        // kGear offers its values in a menu, where index 2 is "Reverse" with the value 2. kStatus
        // offers no choice at all, so it must keep the 4 it was given when the item was chosen.
        int chooseIdx;  // -1: nothing chosen
        int value;
        const char* shown;
    } cases[] = {{kGear, 2, 2, "Reverse"}, {kStatus, -1, 4, "4"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.item);
        auto list = openList(Cond(1, {}));
        auto leaf = addLeaf(*list);
        ASSERT_TRUE(valueField(*leaf));
        // 123 is a valid engine speed, so reading this old field at the finish would raise no
        // alert; the wrong number would simply be stored. The check of the stored value below is
        // what catches it.
        valueField(*leaf)->setText("123");
        chooseItem(*leaf, c.item);
        EXPECT_EQ(leaf->contentTableView->cellForRow({0, 2})->reuseIdentifier(), "SelValueCell");
        if (c.chooseIdx >= 0) {
            leaf->didSelectRow(*leaf->contentTableView, {0, 2});
            ASSERT_TRUE(host.chooseMenuItem(c.chooseIdx));
        }
        EXPECT_EQ(RowText(*leaf->contentTableView, 0, 2, 100), c.shown);
        leaf->goFinish();
        host.advance(1);
        EXPECT_TRUE(host.recorder().alerts.empty());
        ASSERT_EQ(LeafCount(*list->traceCond), 1u);
        EXPECT_EQ((*list->traceCond->leafConds)[0]->satisfyValue.nValue, c.value);
        list->goBack();
        host.advance(1);
    }
}

TEST_F(CondEditors, TheRelationMenuOffersTheFiveComparisons) {
    auto list = openList(Cond(1, {}));
    auto leaf = addLeaf(*list);
    leaf->didSelectRow(*leaf->contentTableView, {0, 1});
    // The fifth entry, index 4, is relation 5, Equal.
    ASSERT_TRUE(host.chooseMenuItem(4));
    EXPECT_EQ(leaf->myLeafCond->rel, 5);
    EXPECT_EQ(RowText(*leaf->contentTableView, 0, 1, 100), "DEZUV_DTLCR_Equal");
    // Opening the item picker from a new leaf's item row: single mode.
    leaf->didSelectRow(*leaf->contentTableView, {0, 0});
    host.advance(1);
    auto picker = topAs<KSDiagTraceUnitEditCheckItemSelViewController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selModeKind, 0);
    // Row 1 is kSpeed, after kRpm in row 0. In single mode one tap is the whole choice: it reports
    // the item and closes the picker, with no finish needed.
    picker->didSelectRow(*picker->tableView, {0, 1});
    host.advance(1);
    EXPECT_EQ(top(), leaf);
    EXPECT_EQ(leaf->myLeafCond->itemId, kSpeed);
    // The relation was chosen before the item and must survive the change of item, although the
    // value is reset to suit it.
    EXPECT_EQ(leaf->myLeafCond->rel, 5);
}

TEST_F(CondEditors, ThePickerListsByMode) {
    auto client2 = std::make_shared<PickerClient>();
    auto single = make<KSDiagTraceUnitEditCheckItemSelViewController>("KSDiagTraceUnitEditCheckItemSelViewController");
    single->delegate = client2;
    show(single);
    EXPECT_FALSE(KSDiagTraceUnitEditCheckItemSelViewController::monitorIdIncludedInItemIds(kPos, single->unRawItemIds))
        << "a position is never the item of a leaf";
    // One fewer than the catalogue: the position is the one item left out. The multiple mode below
    // lists it again.
    EXPECT_EQ(single->unRawItemIds.size(), fake.items.size() - 1);
    EXPECT_EQ(single->tableView->numberOfRows(0), static_cast<int>(fake.items.size()) - 1);
    single->goBack();
    host.advance(1);

    auto multi = make<KSDiagTraceUnitEditCheckItemSelViewController>("KSDiagTraceUnitEditCheckItemSelViewController");
    multi->delegate = client2;
    multi->selModeKind = 1;
    // Items marked in advance, set before the page is shown. Row 2 is kVolt, hence its checkmark.
    multi->rawSeledItemIds = {kVolt, kPos};
    show(multi);
    ASSERT_EQ(multi->unRawItemIds.size(), fake.items.size());
    EXPECT_EQ(multi->tableView->cellForRow({0, 2})->accessory(), ui::CellAccessory::Checkmark);
    EXPECT_EQ(multi->tableView->cellForRow({0, 0})->accessory(), ui::CellAccessory::None);
    // Taps toggle; finish hands back the marked ids in list order.
    multi->didSelectRow(*multi->tableView, {0, 0});
    // kVolt came in marked, so this tap unmarks it, while the tap on row 0 has marked kRpm. kPos
    // is left alone and stays marked.
    multi->didSelectRow(*multi->tableView, {0, 2});
    EXPECT_EQ(multi->tableView->cellForRow({0, 0})->accessory(), ui::CellAccessory::Checkmark);
    multi->goFinish();
    host.advance(1);
    ASSERT_EQ(client2->multiple.size(), 1u);
    // kRpm comes first though it was marked last, because the answer follows the list and not the
    // order of the taps.
    EXPECT_EQ(client2->multiple[0], (std::vector<uint32_t>{kRpm, kPos}));

    auto none = make<KSDiagTraceUnitEditCheckItemSelViewController>("KSDiagTraceUnitEditCheckItemSelViewController");
    none->delegate = client2;
    none->selModeKind = 1;
    show(none);
    // Finishing with nothing marked is allowed and still reports, with an empty list, so the
    // receiver can tell it from going back.
    none->goFinish();
    host.advance(1);
    ASSERT_EQ(client2->multiple.size(), 2u);
    EXPECT_TRUE(client2->multiple[1].empty());
    // Neither leaving the single picker by goBack() nor the two multiple finishes may answer
    // through the single callback.
    EXPECT_TRUE(client2->single.empty());
}

}  // namespace

// A recording's condition list with no conditions says so, with no delete
// button over nothing; deleting the last condition by taps brings the note
// back and ends the delete mode.
TEST_F(CondEditors, AnEmptyConditionListSaysSoWithoutADeleteButton) {
    // This test needs the real texts, because it compares the note and finds the row's button by
    // the word on it.
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto list = openList(Cond(1, {}));
    host.render();
    ASSERT_TRUE(list->emptyNote);
    EXPECT_TRUE(uitap::Shown(*list->emptyNote)) << "an empty list without a word";
    EXPECT_EQ(list->emptyNote->text(), ui::Strings::shared().text("KSDiagTraceUnitCondsEmpty"));
    EXPECT_FALSE(uitap::Shown(*list->deleteBtn)) << "a delete button over no conditions";
    nav->popViewController(false);
    host.advance(1);

    list = openList(Cond(1, {Leaf(kSpeed, 1, 60)}));
    host.render();
    EXPECT_FALSE(uitap::Shown(*list->emptyNote));
    ASSERT_TRUE(uitap::Shown(*list->deleteBtn));
    // The first tap turns on the delete mode, and the row then offers its own button, which the
    // next tap presses.
    ASSERT_TRUE(uitap::Tap(host, *list->deleteBtn));
    ASSERT_TRUE(uitap::TapText(host, "Delete")) << "the row's delete button";
    host.render();
    EXPECT_EQ(LeafCount(*list->traceCond), 0u);
    EXPECT_TRUE(uitap::Shown(*list->emptyNote)) << "the last condition deleted, the list says nothing";
    EXPECT_FALSE(uitap::Shown(*list->deleteBtn));
    EXPECT_FALSE(list->leafCondTableView->editing()) << "the delete mode outlives the last condition";
    // The strings are shared by all tests, and others expect to see the bare keys.
    ui::Strings::shared().clear();
}

// The leaf-condition editor with its item picker, the leaf detail and its
// value pages on the fake facade.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "WarnFixture.h"
#include "platform/ui/Strings.h"
#include "tests/platform/ui/TapKit.h"
#include "ui/diagnosis/KSWarnTexts.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/diagnosis/KSWarnUnitActionDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitItemSelViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondEditViewController.h"

namespace {

// Listens to both the leaf editor and the leaf detail. The editor's leaves are kept as pointers,
// so a test can tell the caller's own leaf from a copy; for the detail a count is enough.
struct LeafHeard : KSWarnUnitLeafCondEditViewControllerDelegate, KSWarnUnitLeafCondDetailViewControllerDelegate {
    std::vector<std::shared_ptr<DEZUVWarnLeafCond>> leaves;
    int changed = 0;
    void warnUnitLeafCondEditViewControllerLeafCondUpdate(KSWarnUnitLeafCondEditViewController*,
                                                          const std::shared_ptr<DEZUVWarnLeafCond>& l) override {
        leaves.push_back(l);
    }
    void leafCondDetailViewControllerValueChanged(KSWarnUnitLeafCondDetailViewController*,
                                                  const std::shared_ptr<DEZUVWarnLeafCond>&) override {
        ++changed;
    }
};

// leafEditor() opens the editor on a given leaf, or on a new one for null. leafDetail() first
// stores a unit around the leaf and then opens the value page on a clone of it, so board and
// shared are the screen's side and storedLeaf() is the store's.
struct WarnLeaves : WarnScreens {
    std::shared_ptr<LeafHeard> heard = std::make_shared<LeafHeard>();

    std::shared_ptr<KSWarnUnitLeafCondEditViewController> leafEditor(std::shared_ptr<DEZUVWarnLeafCond> leaf) {
        auto e = openWarn<KSWarnUnitLeafCondEditViewController>("KSWarnUnitLeafCondEditViewController");
        e->leafCond = std::move(leaf);
        e->delegate = heard;
        show(e);
        return e;
    }
    static std::string cellLabel(KSWarnUnitLeafCondEditViewController& e, int row) {
        auto cell = e.itemTableView->cellForRow({0, row});
        // The answer for a missing label differs from an empty text, so a test can tell a blank
        // cell from an absent one.
        auto label = cell ? std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(100)) : nullptr;
        return label ? label->text() : std::string("<none>");
    }
    // The reuse identifier tells which kind of value cell the editor chose for the row.
    static std::string cellId(KSWarnUnitLeafCondEditViewController& e, int row) {
        auto cell = e.itemTableView->cellForRow({0, row});
        return cell ? cell->reuseIdentifier() : std::string("<none>");
    }

    // A stored unit with one rule over the leaf; the leaf detail opened on
    // the stored rule set's own leaf.
    _DEZUVUuid_t unit{};
    std::shared_ptr<DEZUVWarnDashBoard> board;
    std::shared_ptr<DEZUVWarnLeafCond> shared;
    std::shared_ptr<KSWarnUnitLeafCondDetailViewController> leafDetail(std::shared_ptr<DEZUVWarnLeafCond> leaf) {
        unit = warn.addUnit("Town", "d", 1, {warnAction(1, "Rule", {std::move(leaf)})});
        board = warn.boardOf(unit);
        // This leaf must be the one inside board: the page stores the whole rule set, and a
        // separate copy would not be part of it.
        shared = board->actions->at(0)->cond->leafConds->at(0);
        auto d = openWarn<KSWarnUnitLeafCondDetailViewController>("KSWarnUnitLeafCondDetailViewController");
        d->dashBoard = board;
        d->unitUuid = unit;
        d->leafCond = shared;
        d->delegate = heard;
        show(d);
        return d;
    }
    // Looked up anew on each call, because storing a rule set replaces the unit's board with a
    // clone and a reference from before would point into the old one.
    const DEZUVWarnLeafCond& storedLeaf() { return *warn.units.at(unit.data1).board.actions->at(0)->cond->leafConds->at(0); }
};

}  // namespace

TEST(WarnTexts, RealValuesToTheNearestThousandth) {
    // 1.0005 is slightly less than its decimal text when held as a double, so plain printing with
    // three decimals would give 1.000; the expected 1.001 needs a rounding that takes it as a
    // half. A negative value that rounds to nothing keeps its sign, and NAN reads as zero.
    const std::pair<double, const char*> cases[] = {
        {-0.5, "-0.500"}, {2.25, "2.250"}, {7.0, "7.000"},   {2.3, "2.300"},      {0.0, "0.000"},
        {-2.3, "-2.300"}, {1.0005, "1.001"}, {-0.0004, "-0.000"}, {12345.678, "12345.678"}, {NAN, "0.000"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(KSWarnTexts::thousandths(v), text) << v;
}

TEST_F(WarnLeaves, ANewLeafTakesTheFirstItemRelationOneTheMiddleAndTheCanSetMark) {
    struct Case {
        uint32_t first;
        int n;
        double d;
    };
    // The catalogue's first item decides: integer midpoint truncated toward
    // zero, a real midpoint, the first enumeration value, zero otherwise.
    const Case cases[] = {{kWarnSpeed, 127, 0}, {kWarnCoolant, 0, 87.5}, {kWarnGear, 0, 0}, {kWarnTime, 0, 0}};
    // The speed gives (0 + 255) / 2 = 127.5, cut to 127; the coolant gives (-40 + 215) / 2 = 87.5.
    // Of n and d, the one that fits the item is compared.
    for (const Case& c : cases) {
        // Rotating brings the wanted item to the front and drops none, so the next round can still
        // find its own.
        std::rotate(warn.items.begin(),
                    std::find_if(warn.items.begin(), warn.items.end(), [&](auto& i) { return i.id == c.first; }),
                    warn.items.end());
        auto e = leafEditor(nullptr);
        ASSERT_TRUE(e->tmpLeafCond);
        EXPECT_EQ(e->tmpLeafCond->unitId, c.first);
        EXPECT_EQ(e->tmpLeafCond->rel, 1);
        EXPECT_TRUE(e->tmpLeafCond->isCanSet());
        if (c.first == kWarnCoolant) EXPECT_DOUBLE_EQ(e->tmpLeafCond->satisfyValue.dValue, c.d);
        else EXPECT_EQ(e->tmpLeafCond->satisfyValue.nValue, c.n) << c.first;
        nav->popToRootViewController(false);
    }
    // Integer midpoints truncate toward zero, also below zero.
    warn.items.insert(warn.items.begin(), {77, "Offset", "", 0, -7, 0});
    // The offset item runs from -7 to 0: the middle is -3.5 and becomes -3, where rounding down
    // would give -4.
    auto e = leafEditor(nullptr);
    EXPECT_EQ(e->tmpLeafCond->satisfyValue.nValue, -3);
    EXPECT_EQ(cellId(*e, 0), "ItemTitleCell");
    // The arrow marks the item row as open to choice, which it is for a new leaf; an edited leaf
    // shows none.
    EXPECT_EQ(e->itemTableView->cellForRow({0, 0})->accessory(), ui::CellAccessory::DisclosureIndicator);
}

TEST_F(WarnLeaves, TheValueFieldShowsTheWorkingValue) {
    struct Case {
        std::shared_ptr<DEZUVWarnLeafCond> leaf;
        const char* shown;
    };
    const Case cases[] = {
        {warnRealLeaf(kWarnCoolant, 1, -0.5), "-0.500"}, {warnRealLeaf(kWarnCoolant, 1, 2.25), "2.250"},
        {warnRealLeaf(kWarnCoolant, 1, 7.0), "7.000"},   {warnRealLeaf(kWarnCoolant, 1, 2.3), "2.300"},
        {warnLeaf(kWarnSpeed, 1, -3), "-3"},
    };
    // The speed leaf holds -3, below the item's range of 0 to 255, and the field still has to show
    // it unchanged.
    for (const Case& c : cases) {
        auto e = leafEditor(c.leaf);
        ASSERT_TRUE(e->valueValueTextField);
        EXPECT_EQ(e->valueValueTextField->text(), c.shown);
        EXPECT_EQ(cellId(*e, 2), "ItemValueNumCell");
        // An untouched Finish gives the stored value back.
        const _DEZUVWarnSatisfyValue_t before = c.leaf->satisfyValue;
        e->goFinish();
        // Comparing bytes covers the whole value, not just the member the item's kind uses, and so
        // would catch a double that came back slightly different.
        EXPECT_EQ(std::memcmp(&before, &c.leaf->satisfyValue, sizeof(before)), 0) << c.shown;
        nav->popToRootViewController(false);
    }
}

TEST_F(WarnLeaves, AValueIsTakenOnReturnOrFinishAndRefusedWhenEmptyOrNotANumber) {
    auto leaf = warnRealLeaf(kWarnCoolant, 1, 90);
    auto e = leafEditor(leaf);
    e->valueValueTextField->setText("");
    // Finish takes over the field's text by itself, so it needs no Return before it, and it
    // refuses an empty text with a message of its own.
    e->goFinish();
    EXPECT_EQ(lastAlert(), "ItemValueInputError_Null");
    closeAlerts();
    e->valueValueTextField->setText("hot");
    EXPECT_FALSE(e->textFieldShouldReturn());
    EXPECT_EQ(lastAlert(), "ItemValueInputError_Range");
    closeAlerts();
    e->goFinish();
    EXPECT_EQ(lastAlert(), "ItemValueInputError_Range");
    closeAlerts();
    EXPECT_DOUBLE_EQ(e->tmpLeafCond->satisfyValue.dValue, 90) << "the working value keeps its content";
    EXPECT_TRUE(heard->leaves.empty());
    EXPECT_EQ(top(), e);
    // Typed without Return: a reload (a relation chosen) puts the value back.
    e->valueValueTextField->setText("-12.5");
    // Row 1 is the relation. Its menu index starts at 0 and the relations at 1, so index 2 gives
    // relation 3.
    e->didSelectRow(*e->itemTableView, {0, 1});
    ASSERT_EQ(host.recorder().menus.back().size(), 5u) << "relations 1 to 5";
    host.chooseMenuItem(2);
    host.advance(1);
    EXPECT_EQ(e->tmpLeafCond->rel, 3);
    // -12.5 never reached the working value, so the reload writes the earlier 90 back with three
    // decimals.
    EXPECT_EQ(e->valueValueTextField->text(), "90.000");
    // Outside what the item reads (-40 to 215): refused, not clamped.
    e->valueValueTextField->setText("-300.25");
    {
        std::shared_ptr<ui::View> finish;
        // Going through the bar's own button also checks that it is wired to Finish, which a
        // direct goFinish() call would not show.
        uitap::Walk(e->view(), [&](const std::shared_ptr<ui::View>& v) {
            if (auto bar = std::dynamic_pointer_cast<KSNaviBarView>(v)) finish = bar->rightBtn();
        });
        ASSERT_TRUE(finish) << "the editor's bar has no Finish";
        pressBarButton(finish);
    }
    EXPECT_EQ(lastAlert(), "ItemValueInputError_Range");
    closeAlerts();
    EXPECT_TRUE(heard->leaves.empty());
    // Confirmed only by Finish: a negative value inside the range is taken.
    e->valueValueTextField->setText("-30.25");
    e->goFinish();
    ASSERT_EQ(heard->leaves.size(), 1u);
    EXPECT_EQ(heard->leaves[0], leaf) << "the caller's leaf, changed in place";
    EXPECT_DOUBLE_EQ(leaf->satisfyValue.dValue, -30.25);
    EXPECT_EQ(leaf->rel, 3);
    EXPECT_EQ(top(), rootPage);
}

TEST_F(WarnLeaves, PickingItemsForANewLeaf) {
    auto e = leafEditor(nullptr);
    auto working = e->tmpLeafCond;
    // Relation 4 and the cleared mark both differ from a new leaf's defaults, so a reset would be
    // visible in the checks that follow.
    e->onSeledRelItem(4);
    e->canSetSwitchChanged(false);
    // The same item again changes nothing.
    e->onSeledWatchItem(static_cast<int>(kWarnSpeed));
    EXPECT_EQ(e->tmpLeafCond->rel, 4);
    EXPECT_FALSE(e->tmpLeafCond->isCanSet());
    // Through the picker: the enumeration item starts again as new.
    e->didSelectRow(*e->itemTableView, {0, 0});
    host.advance(1);
    auto picker = std::dynamic_pointer_cast<KSWarnUnitItemSelViewController>(top());
    ASSERT_TRUE(picker);
    EXPECT_EQ(texts(*picker->myItemTableView, 100),
              (std::vector<std::string>{"Vehicle speed", "Coolant", "Gear", "Drive time", "Position"}));
    // Row 2 is the gear. Picking it resets the relation from 4 to 1, the mark from off to on, and
    // the value to the first enumeration entry.
    picker->didSelectRow(*picker->myItemTableView, {0, 2});
    host.advance(1);
    EXPECT_EQ(top(), e);
    EXPECT_EQ(e->tmpLeafCond, working) << "the same working object";
    EXPECT_EQ(e->tmpLeafCond->unitId, kWarnGear);
    EXPECT_EQ(e->tmpLeafCond->rel, 1);
    EXPECT_TRUE(e->tmpLeafCond->isCanSet());
    EXPECT_EQ(cellId(*e, 2), "ItemValueEnumCell");
    EXPECT_EQ(cellLabel(*e, 2), "P");
    // The enumeration value from the menu is kept through Finish.
    e->didSelectRow(*e->itemTableView, {0, 2});
    ASSERT_EQ(host.recorder().menus.back(), (std::vector<std::string>{"P", "R", "N", "D"}));
    // Menu indexes match the gear's values, as its range starts at 0: index 3 is D and is stored
    // as 3.
    host.chooseMenuItem(3);
    EXPECT_EQ(cellLabel(*e, 2), "D");
    e->goFinish();
    ASSERT_EQ(heard->leaves.size(), 1u);
    EXPECT_EQ(heard->leaves[0], working) << "a new leaf hands over its working copy";
    EXPECT_EQ(working->satisfyValue.nValue, 3);
}

TEST_F(WarnLeaves, APositionLeafKeepsItsAreaAndItsRelation) {
    ui::Strings::shared().set("PosRectValueFormat", "%d,%d - %d,%d");
    // %.0d prints nothing for zero, so the fourth number of a circle's area, which is 0 here, is
    // consumed without showing: 5, 6, 7, 0 gives (5, 6) r 7.
    ui::Strings::shared().set("PosCirValueFormat", "(%d, %d) r %d%.0d");
    struct Case {
        int rel;
        int32_t area[4];
        const char* relText;
        const char* shown;
        std::vector<std::string> menu;
    };
    const std::vector<std::string> rect{"DEZUV_WCIR_RectIncluded", "DEZUV_WCIR_RectUnIncluded"};
    const std::vector<std::string> circle{"DEZUV_WCIR_CirIncluded", "DEZUV_WCIR_CirUnIncluded"};
    const Case cases[] = {
        {17, {10, 20, 30, 40}, "DEZUV_WCIR_RectIncluded", "10,20 - 30,40", rect},
        {18, {-5, 7, 9, 11}, "DEZUV_WCIR_RectUnIncluded", "-5,7 - 9,11", rect},
        {19, {5, 6, 7, 0}, "DEZUV_WCIR_CirIncluded", "(5, 6) r 7", circle},
        {20, {1, 2, 300, 0}, "DEZUV_WCIR_CirUnIncluded", "(1, 2) r 300", circle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        auto leaf = warnLeaf(kWarnPos, c.rel, 0, false);
        // Both shapes begin at the first byte of the value, so one array serves for either: four
        // numbers for a rectangle, or centre, radius and a trailing 0 for a circle.
        std::memcpy(&leaf->satisfyValue, c.area, sizeof(c.area));
        const _DEZUVWarnSatisfyValue_t before = leaf->satisfyValue;
        auto e = leafEditor(leaf);
        EXPECT_EQ(cellLabel(*e, 1), c.relText);
        EXPECT_EQ(cellId(*e, 2), "ItemValuePosCell");
        EXPECT_EQ(cellLabel(*e, 2), c.shown);
        EXPECT_FALSE(e->valueValueTextField) << "no number field for an area";
        // The menu offers the pair of the leaf's own shape, 17 and 18 for a rectangle and 19 and
        // 20 for a circle, so it holds no relation that would read the area as the other shape.
        EXPECT_EQ(e->itemRelSelMenuItemDatas, (std::vector<int>{c.rel <= 18 ? 17 : 19, c.rel <= 18 ? 18 : 20}));
        pressBarButton(e->barView()->rightBtn());
        EXPECT_TRUE(alertTitles().empty());
        EXPECT_EQ(top(), rootPage);
        ASSERT_EQ(heard->leaves.size(), 1u);
        EXPECT_EQ(heard->leaves[0], leaf);
        EXPECT_EQ(leaf->rel, c.rel);
        EXPECT_EQ(std::memcmp(&before, &leaf->satisfyValue, sizeof(before)), 0) << "the area is kept";
        // heard lives through the loop, and each round expects exactly one leaf in it.
        heard->leaves.clear();
    }

    // The other relation of the same shape keeps the area too.
    auto leaf = warnLeaf(kWarnPos, 17, 0, true);
    leaf->satisfyValue.stVertexs = {10, 20, 30, 40};
    const _DEZUVWarnSatisfyValue_t before = leaf->satisfyValue;
    auto e = leafEditor(leaf);
    e->didSelectRow(*e->itemTableView, {0, 1});
    ASSERT_EQ(host.recorder().menus.back(), rect);
    host.chooseMenuItem(1);
    host.advance(1);
    EXPECT_EQ(cellLabel(*e, 1), "DEZUV_WCIR_RectUnIncluded");
    EXPECT_EQ(cellLabel(*e, 2), "10,20 - 30,40");
    pressBarButton(e->barView()->rightBtn());
    EXPECT_EQ(leaf->rel, 18);
    EXPECT_EQ(std::memcmp(&before, &leaf->satisfyValue, sizeof(before)), 0);
    EXPECT_TRUE(leaf->isCanSet());
}

TEST_F(WarnLeaves, AnEditedLeafKeepsItsItemAndBackLeavesItUntouched) {
    auto leaf = warnLeaf(kWarnSpeed, 2, 80, false);
    auto e = leafEditor(leaf);
    EXPECT_EQ(e->itemTableView->cellForRow({0, 0})->accessory(), ui::CellAccessory::None);
    // The count of pushes shows that the tap opened no screen at all, not merely that the editor
    // is on top again.
    const size_t pushes = host.recorder().pushes.size();
    e->didSelectRow(*e->itemTableView, {0, 0});
    host.advance(1);
    EXPECT_EQ(top(), e);
    EXPECT_EQ(host.recorder().pushes.size(), pushes);
    e->onSeledRelItem(5);
    e->canSetSwitchChanged(true);
    e->valueValueTextField->setText("120");
    EXPECT_TRUE(e->textFieldShouldReturn());
    // By now the working copy holds relation 5, the mark and 120, the last confirmed by Return.
    // Going back drops that copy, so the caller's leaf keeps relation 2, no mark and 80.
    e->goBack();
    host.advance(1);
    EXPECT_EQ(leaf->rel, 2);
    EXPECT_EQ(leaf->satisfyValue.nValue, 80);
    EXPECT_FALSE(leaf->isCanSet());
    EXPECT_TRUE(heard->leaves.empty());
}

TEST_F(WarnLeaves, TheDetailsModeFollowsTheMarkAndTheItemsKind) {
    struct Case {
        std::shared_ptr<DEZUVWarnLeafCond> leaf;
        int status;
    };
    const Case cases[] = {
        {warnLeaf(kWarnSpeed, 1, 50, false), 0}, {warnLeaf(kWarnGear, 5, 1, false), 0},
        {warnLeaf(kWarnTime, 1, 60, true), 0},   {warnLeaf(kWarnPos, 19, 0, true), 0},
        {warnLeaf(kWarnSpeed, 1, 50, true), 1},  {warnRealLeaf(kWarnCoolant, 1, 90, true), 1},
        {warnLeaf(kWarnGear, 5, 1, true), 2},
    };
    for (const Case& c : cases) {
        auto d = leafDetail(c.leaf);
        // 0 is the read-only page, 1 the number page and 2 the enumeration page. A time or
        // position leaf stays at 0 even with the mark set, so the mark alone does not make a value
        // settable.
        EXPECT_EQ(d->myStatus, c.status) << c.leaf->unitId;
        EXPECT_EQ(!d->barView()->rightBtn()->hidden(), c.status != 0) << "finish only when settable";
        EXPECT_EQ(d->noSetContainerTableView->hidden(), c.status != 0);
        EXPECT_EQ(d->setNumContainerTableView->hidden(), c.status != 1);
        EXPECT_EQ(d->setEnumContainerView->hidden(), c.status != 2);
        nav->popToRootViewController(false);
    }
}

TEST_F(WarnLeaves, TheReadOnlyPageShowsTheValueByItsKind) {
    ui::Strings::shared().set("PosCirValueFormat", "(%d, %d) r %d%.0d");
    ui::Strings::shared().set("PosRectValueFormat", "%d,%d - %d,%d");
    auto circle = warnLeaf(kWarnPos, 19, 0);
    circle->satisfyValue.stCir = {5, 6, 7};
    auto rect = warnLeaf(kWarnPos, 18, 0);
    rect->satisfyValue.stVertexs = {1, 2, 3, 4};
    struct Case {
        std::shared_ptr<DEZUVWarnLeafCond> leaf;
        const char* rel;
        const char* caption;
        const char* value;
    };
    // A position leaf with relation 1 has no shape to read its value by, so the value stays empty.
    // The caption depends on the item's unit: the drive time has one, position and gear have none.
    const Case cases[] = {
        {circle, "DEZUV_WCIR_CirIncluded", "ItemValueNoUnit_Title", "(5, 6) r 7"},
        {rect, "DEZUV_WCIR_RectUnIncluded", "ItemValueNoUnit_Title", "1,2 - 3,4"},
        {warnLeaf(kWarnPos, 1, 9), "DEZUV_WCIR_Greater", "ItemValueNoUnit_Title", ""},
        {warnLeaf(kWarnGear, 5, 2, false), "DEZUV_WCIR_Equal", "ItemValueNoUnit_Title", "N"},
        {warnLeaf(kWarnTime, 3, 60), "DEZUV_WCIR_GreaterEqual", "ItemValueHasUnit_TitleFormat", "60"},
    };
    for (const Case& c : cases) {
        auto d = leafDetail(c.leaf);
        auto form = d->noSetTableController.lock();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->condRelLabel->text(), c.rel);
        EXPECT_EQ(form->itemValueTitleLabel->text(), c.caption);
        EXPECT_EQ(form->itemValueLabel->text(), c.value);
        nav->popToRootViewController(false);
    }
}

TEST_F(WarnLeaves, TheNumberPageStoresTheTypedValue) {
    struct Case {
        uint32_t item;
        const char* typed;
        bool stored;
        int n;
        double d;
        const char* alert;
    };
    // The integer item cuts 12.5 to 12. 255 is the upper bound and still taken, -3 is below 0, and
    // 1e309 is more than a double can hold. In the refused rows n and d are not compared.
    const Case cases[] = {
        {kWarnCoolant, "12.5", true, 0, 12.5, nullptr},
        {kWarnSpeed, "12.5", true, 12, 0, nullptr},
        {kWarnSpeed, "-3", false, 90, 0, "ItemValueInputError_Range"},
        {kWarnSpeed, "99999999999", false, 90, 0, "ItemValueInputError_Range"},
        {kWarnCoolant, "-99999999999", false, 0, 90, "ItemValueInputError_Range"},
        {kWarnSpeed, "255", true, 255, 0, nullptr},
        {kWarnCoolant, "", false, 0, 90, "ItemValueInputError_Null"},
        {kWarnSpeed, "fast", false, 90, 0, "ItemValueInputError_Range"},
        {kWarnSpeed, "1e309", false, 90, 0, "ItemValueInputError_Range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto leaf = c.item == kWarnCoolant ? warnRealLeaf(c.item, 1, 90) : warnLeaf(c.item, 1, 90);
        auto d = leafDetail(leaf);
        auto form = d->setNumTableController.lock();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->itemValueTextValue->text(), c.item == kWarnCoolant ? "90.00" : "90");
        form->itemValueTextValue->setText(std::string(c.typed));
        // Log and count carry over from round to round, so they are emptied just before the save.
        // One save must then leave exactly one entry.
        warn.calls.clear();
        heard->changed = 0;
        d->goSave();
        host.advance(1);
        EXPECT_EQ(top(), rootPage) << "the detail closes either way";
        if (c.stored) {
            EXPECT_TRUE(alertTitles().empty());
            EXPECT_EQ(warn.calls, std::vector<std::string>{"setBoard " + FakeDiag::idText(unit)});
            EXPECT_EQ(heard->changed, 1);
            if (c.item == kWarnCoolant) {
                EXPECT_DOUBLE_EQ(storedLeaf().satisfyValue.dValue, c.d);
                // The stored leaf and the shared one are separate objects, as the store clones the
                // rule set, so both are checked for the new value.
                EXPECT_DOUBLE_EQ(shared->satisfyValue.dValue, c.d);
            } else {
                EXPECT_EQ(storedLeaf().satisfyValue.nValue, c.n);
                EXPECT_EQ(shared->satisfyValue.nValue, c.n);
            }
        } else {
            EXPECT_EQ(lastAlert(), c.alert);
            EXPECT_TRUE(warn.calls.empty());
            EXPECT_EQ(heard->changed, 0);
            // With no store call the two leaves still have to be byte for byte the same; 16 bytes
            // is the size of an area of four 32-bit numbers.
            EXPECT_EQ(std::memcmp(&shared->satisfyValue, &storedLeaf().satisfyValue, 16), 0) << "leaf unchanged";
        }
        closeAlerts();
    }
}

TEST_F(WarnLeaves, AnEnumerationChoiceReachesTheSharedLeafOnlyOnceStored) {
    auto d = leafDetail(warnLeaf(kWarnGear, 5, 1, true));
    auto form = d->setEnumTableController.lock();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->itemValueLabel->text(), "R");
    EXPECT_EQ(form->itemValueTitleLabel->text(), "ItemValueNoUnit_Title");
    form->didSelectRow(0);
    ASSERT_EQ(host.recorder().menus.back(), (std::vector<std::string>{"P", "R", "N", "D"}));
    host.chooseMenuItem(3);
    EXPECT_EQ(form->itemValueLabel->text(), "D") << "shown at once";
    EXPECT_EQ(shared->satisfyValue.nValue, 1) << "the shared leaf waits for the store";
    // Back after a choice: the shared leaf (which the action detail shows) is untouched.
    d->goBack();
    host.advance(1);
    EXPECT_EQ(shared->satisfyValue.nValue, 1);
    // The choice of D was held by the page alone, so leaving without saving logs no call.
    EXPECT_TRUE(warn.calls.empty());

    // Again, and stored: the rule set goes through the store, then the leaf changes.
    auto again = openWarn<KSWarnUnitLeafCondDetailViewController>("KSWarnUnitLeafCondDetailViewController");
    again->dashBoard = board;
    again->unitUuid = unit;
    again->leafCond = shared;
    again->delegate = heard;
    show(again);
    again->onSeledEnumValue(2);
    warn.refuseSet = true;
    again->goSave();
    EXPECT_EQ(lastAlert(), "DEZUV_Ret_failed");
    EXPECT_EQ(shared->satisfyValue.nValue, 1) << "a refused store changes nothing";
    EXPECT_EQ(heard->changed, 0);
    closeAlerts();
    warn.refuseSet = false;
    // The page keeps the choice after the refusal: this second save stores 2 without choosing
    // again.
    again->goSave();
    host.advance(1);
    EXPECT_EQ(storedLeaf().satisfyValue.nValue, 2);
    EXPECT_EQ(shared->satisfyValue.nValue, 2);
    EXPECT_EQ(heard->changed, 1);
    EXPECT_EQ(top(), rootPage);
}

TEST_F(WarnLeaves, TheActionDetailReloadsAfterAStoredValue) {
    const _DEZUVUuid_t u = warn.addUnit("Town", "d", 1, {warnAction(1, "Rule", {warnLeaf(kWarnSpeed, 1, 50, true)})});
    auto b = warn.boardOf(u);
    auto ad = openWarn<KSWarnUnitActionDetailViewController>("KSWarnUnitActionDetailViewController");
    ad->dashBoard = b;
    // The action must be the one inside dashBoard, not a copy, since the leaf page opened from
    // here stores the whole rule set.
    ad->warnAction = b->actions->at(0);
    ad->unitUuid = u;
    show(ad);
    EXPECT_EQ(texts(*ad->condsTableView, 101), std::vector<std::string>{"DEZUV_WCIR_Greater 50 km/h"});
    ad->didSelectRow(*ad->condsTableView, {0, 0});
    host.advance(1);
    auto d = std::dynamic_pointer_cast<KSWarnUnitLeafCondDetailViewController>(top());
    ASSERT_TRUE(d);
    // Handing on the leaf itself and not a copy is what lets the action detail show the new value
    // after the save.
    EXPECT_EQ(d->leafCond, ad->warnAction->cond->leafConds->at(0));
    d->setNumTableController.lock()->itemValueTextValue->setText(std::string("70"));
    d->goSave();
    host.advance(1);
    EXPECT_EQ(top(), ad);
    // texts() asks the data source again, so the line is built from the changed leaf.
    EXPECT_EQ(texts(*ad->condsTableView, 101), std::vector<std::string>{"DEZUV_WCIR_Greater 70 km/h"});
}

// Values typed key by key and confirmed with Return: what the item cannot
// read is refused with the one message naming its range, whether the text is
// a number outside it, a number beyond any figure or no number at all; the
// working value stays.
TEST_F(WarnLeaves, TypedValuesTheItemCannotReadAreRefusedWithTheirRange) {
    // With a format set, the message shows the bounds it was given, which the bare key checked in
    // the other tests cannot.
    ui::Strings::shared().set("ItemValueInputError_Range", "The value must be from %@ to %@");
    // Named and kept for the whole test, since the case table holds only its c_str() pointer.
    const std::string longDigits(400, '9');  // beyond a double
    struct Case {
        uint32_t item;
        const char* typed;
        const char* message;
    };
    // 256 and -40.01 lie just past the bounds, so they check that the edge itself is drawn in the
    // right place. C parsing functions can read inf and nan as numbers, and both must still be
    // refused.
    const Case cases[] = {
        {kWarnSpeed, "-99999999999", "The value must be from 0 to 255"},
        {kWarnSpeed, "99999999999", "The value must be from 0 to 255"},
        {kWarnSpeed, "256", "The value must be from 0 to 255"},
        {kWarnCoolant, "215,5", "The value must be from -40 to 215"},
        {kWarnCoolant, "-40.01", "The value must be from -40 to 215"},
        {kWarnSpeed, "1e309", "The value must be from 0 to 255"},
        {kWarnSpeed, "-1e400", "The value must be from 0 to 255"},
        {kWarnCoolant, "inf", "The value must be from -40 to 215"},
        {kWarnCoolant, "nan", "The value must be from -40 to 215"},
        {kWarnCoolant, "hot", "The value must be from -40 to 215"},
        {kWarnCoolant, longDigits.c_str(), "The value must be from -40 to 215"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto leaf = c.item == kWarnCoolant ? warnRealLeaf(c.item, 1, 90) : warnLeaf(c.item, 1, 90);
        auto e = leafEditor(leaf);
        ASSERT_TRUE(e->valueValueTextField);
        // The newline plays the Return key, which makes the editor check the text.
        ASSERT_TRUE(uitap::TypeInto(host, *e->valueValueTextField, std::string(c.typed) + "\n"));
        EXPECT_EQ(lastAlert(), c.message);
        closeAlerts();
        if (c.item == kWarnCoolant) EXPECT_DOUBLE_EQ(e->tmpLeafCond->satisfyValue.dValue, 90);
        else EXPECT_EQ(e->tmpLeafCond->satisfyValue.nValue, 90);
        EXPECT_TRUE(heard->leaves.empty());
        // A refused value leaves the editor open, so it is closed here before the next round.
        nav->popToRootViewController(false);
    }
}

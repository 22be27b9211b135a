// Pictures of the warning unit screens, compared with reviewed references.
#include "WarnFixture.h"
#include "ui/diagnosis/KSWarnUnitActionEditViewController.h"
#include "ui/diagnosis/KSWarnUnitDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondEditViewController.h"

namespace {

// Draws four warning unit pages from fixed data and compares each with a named reference picture.
// SetUp runs the shared screen setup and then fills the shared string table with fixed English
// texts, so the wording in the pictures comes from here. Each test opens one controller, sets its
// public fields, shows it and then compares. The first three pages get their data from the unit
// that townUnit stores; the leaf editor gets a bare condition.
struct WarnPictures : WarnScreens {
    void SetUp() override {
        WarnScreens::SetUp();
        const std::pair<const char*, const char*> texts[] = {
            {"KSWarnUnitDetailViewController_title", "Warning unit"},
            {"KSWarnUnitEditViewController_title", "Edit warning unit"},
            {"KSWarnUnitActionEditViewController_title", "Edit rule"},
            {"KSWarnUnitLeafCondEditViewController_title", "Edit condition"},
            {"KSWarnUnitDetail_BaseInfo", "Unit"},
            {"KSWarnUnitDetail_Title", "Title"},
            {"KSWarnUnitDetail_CheckSecond", "Check every (s)"},
            {"KSWarnUnitDetail_ReTixingSecond", "Repeat after (s)"},
            {"KSWarnUnitDetail_Actions", "Rules"},
            {"KSWarnUnitEdit_Title", "Title"},
            {"KSWarnUnitEdit_CheckSecond", "Check every (s)"},
            {"KSWarnUnitEdit_SameWarnSecond", "Repeat after (s)"},
            {"KSWarnUnitEdit_VehicleType", "Type"},
            {"KSWarnUnitEdit_Actions", "Rules"},
            {"KSWarnUnitEdit_Share", "Share"},
            {"KSWarnUnitEdit_Desc", "About"},
            {"KSWarnUnitActionsCellFormat", "%d rules"},
            {"KSWarnUnitActionEdit_Kind", "Reminder"},
            {"KSWarnUnitActionEdit_Content", "Text"},
            {"KSWarnUnitActionEdit_CondRel", "When"},
            {"KSWarnUnitLeafCondEdit_Item", "Item"},
            {"KSWarnUnitLeafCondEdit_Rel", "Relation"},
            {"KSWarnUnitLeafCondEdit_CanSet", "Can be set"},
            {"ItemValueHasUnit_TitleFormat", "Value (%@)"},
            {"DEZUV_WATSK_WARNING0", "Warning, first sound"},
            {"CondRelAnd", "all conditions hold"},
            {"DEZUV_WCIR_Greater", " above "},
            {"DEZUV_WCIR_Less", " below "},
        };
        // Set after the base SetUp, so for these keys the texts here win over whatever the table
        // held before.
        for (auto [key, text] : texts) ui::Strings::shared().set(key, text);
    }
    void expectReference(const char* name) {
        std::string why;
        // The message after << is built only on failure, when matchesReference has already filled
        // why.
        EXPECT_TRUE(host.matchesReference(name, &why)) << why;
    }
    _DEZUVUuid_t townUnit() {
        // The two rules differ on purpose: the first has one whole-number condition, the second
        // joins a fractional limit (105.5) with a whole one, so the pictures cover both value
        // forms and a rule with two conditions.
        return warn.addUnit("Town driving", "Speed and coolant limits for driving in town, reminded once a minute.", 1,
                            {warnAction(1, "Slow down, you are above 50 km/h.", {warnLeaf(kWarnSpeed, 1, 50)}),
                             warnAction(1, "The coolant is hot and the car is standing: switch the engine off.",
                                        {warnRealLeaf(kWarnCoolant, 1, 105.5), warnLeaf(kWarnSpeed, 2, 1)})});
    }
};

}  // namespace

TEST_F(WarnPictures, UnitDetail) {
    const _DEZUVUuid_t unit = townUnit();
    auto page = openWarn<KSWarnUnitDetailViewController>("KSWarnUnitDetailViewController");
    page->idxInfo = warn.infoOf(unit);
    page->dashBoard = warn.boardOf(unit);
    show(page);
    expectReference("warn_unit_detail");
}

TEST_F(WarnPictures, EditorForm) {
    const _DEZUVUuid_t unit = townUnit();
    auto page = openWarn<KSWarnUnitEditViewController>("KSWarnUnitEditViewController");
    page->idxInfo = warn.infoOf(unit);
    page->dashBoard = warn.boardOf(unit);
    show(page);
    expectReference("warn_unit_editor");
}

TEST_F(WarnPictures, ActionEditorWithTwoLeaves) {
    const _DEZUVUuid_t unit = townUnit();
    auto page = openWarn<KSWarnUnitActionEditViewController>("KSWarnUnitActionEditViewController");
    // Index 1 is the coolant rule, the one of the two that has two leaf conditions.
    page->warnAction = warn.boardOf(unit)->actions->at(1);
    show(page);
    expectReference("warn_action_editor");
}

TEST_F(WarnPictures, LeafEditor) {
    auto page = openWarn<KSWarnUnitLeafCondEditViewController>("KSWarnUnitLeafCondEditViewController");
    // No unit is stored here: the leaf editor needs just the condition.
    page->leafCond = warnRealLeaf(kWarnCoolant, 1, 105.5);
    show(page);
    expectReference("warn_leaf_editor");
}

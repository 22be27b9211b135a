// A unit's editor saves what a person changed, whatever the part, in the
// whole app on the demo back end, by taps and typed keys: a warning renamed,
// given another description or car model, or saved as it was, keeps its
// rules and takes the rest (a unit answers an unchanged rule list with
// "nothing changed", which is no refusal); a check renamed or saved as it was
// does the same; and a warning's value saved unchanged from its condition's
// page goes back without an alert.
#include "tests/ui/app/AppHands.h"

#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextView.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/account/KSVehicleTypeController.h"
#include "ui/diagnosis/KSDiagModeUnitEditTableViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagModeUnitViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditTableViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"
#include "ui/diagnosis/KSMgrWarnController.h"
#include "ui/diagnosis/KSWarnUnitActionDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitEditTableViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondDetailViewController.h"

namespace {

using namespace apphands;

// Kestrel's series K3 in the pack's catalogue: brand 18, group 3.
constexpr uint32_t kKestrelK3 = (18u << 20) | (3u << 12);

class AppUnitSaves : public AppHands {
protected:
    void SignIn(const std::string& account) {
        auto g = DEZUVGlobalMgr::getInstance();
        ASSERT_TRUE(g->registerAccount(account, "pw-saves-1", nullptr));
        ASSERT_TRUE(Until([&] { return g->isLogined(); }, 60)) << "no sign-in";
        Settle();
        vehicle = g->userMgr()->getCurSelVehicle();
        ASSERT_FALSE(DEZUVUuidIsZero(vehicle));
    }
    void Type(ui::TextField& field, const std::string& text, const std::string& what) {
        ASSERT_TRUE(uitap::TypeInto(*host, field, text)) << "no finger reaches " << what << "; " << Screen();
        host->advance(0.1);
    }
    // Keys typed at the end of a text box a tap gave the keyboard.
    void TypeAtEnd(ui::TextView& box, const std::string& text, const std::string& what) {
        ASSERT_NO_FATAL_FAILURE(TapView(box, what));
        ASSERT_TRUE(box.isFirstResponder()) << what << " took no keyboard";
        uitap::TypeKeys(*host, text);
        host->advance(0.1);
    }
    // The row of the top page's first table reading `text`, tapped.
    void TapRowReading(const std::string& text) {
        auto table = FirstTable(Nav()->topViewController()->view());
        ASSERT_TRUE(table) << Screen();
        const int row = RowReading(*table, text);
        ASSERT_GE(row, 0) << "no row reads \"" << text << "\"; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRow(*table, {0, row}));
    }
    // The warnings tab, its list read afresh, and the unit titled `title`
    // opened from its row.
    std::shared_ptr<KSWarnUnitDetailViewController> OpenWarning(const std::string& title) {
        [&] {
            ASSERT_NO_FATAL_FAILURE(TapTab("KSMgrWarnController"));
            auto tab = KSMgrWarnController::getInstance();
            ASSERT_TRUE(tab && tab->contentTableView);
            const int row = RowReading(*tab->contentTableView, title);
            ASSERT_GE(row, 0) << "the tab lists no \"" << title << "\"; " << Screen();
            ASSERT_NO_FATAL_FAILURE(TapRow(*tab->contentTableView, {0, row}));
        }();
        auto detail = Top<KSWarnUnitDetailViewController>();
        EXPECT_TRUE(detail) << "the row opened no warning; " << Screen();
        return detail;
    }
    // The bar's "..." on the top page, then its Edit entry.
    void ChooseEdit(const std::string& page) {
        ASSERT_NO_FATAL_FAILURE(TapBarRight(page + "'s \"...\""));
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("EditUnit")));
    }
    // The finish button of the editor on top: no alert, and the page under
    // it shows again.
    void Finish(const std::shared_ptr<ui::ViewController>& under, const std::string& what) {
        ASSERT_NO_FATAL_FAILURE(TapBarRight(what + "'s finish button"));
        ASSERT_FALSE(host->app().topAlert()) << what << " was refused: " << AlertText();
        ASSERT_EQ(Nav()->topViewController(), under) << what << " stayed open; " << Screen();
    }
    static DEZUVWarnUnitIdxInfo StoredWarning(const _DEZUVUuid_t& id) {
        DEZUVWarnUnitIdxInfo info;
        EXPECT_TRUE(DEZUVGlobalMgr::getInstance()->warnMgr()->getUnit(id, &info));
        return info;
    }
    static int StoredRuleCount(const _DEZUVUuid_t& id) {
        DEZUVWarnDashBoard board;
        EXPECT_TRUE(DEZUVGlobalMgr::getInstance()->warnMgr()->getUnit(id, &board));
        return board.actions ? static_cast<int>(board.actions->size()) : 0;
    }
};

}  // namespace

// Speeding, the account's own warning: ✓ with nothing changed, a new title, a
// new description and a series as its car model each save without an alert,
// and the rules stay as they were.
TEST_F(AppUnitSaves, AWarningSavesATitleADescriptionACarModelAndNothingChanged) {
    ASSERT_NO_FATAL_FAILURE(SignIn("warnsaver"));
    auto detail = OpenWarning("Speeding");
    ASSERT_TRUE(detail && detail->idxInfo);
    const _DEZUVUuid_t id = detail->idxInfo->uuid;
    const int rules = StoredRuleCount(id);
    ASSERT_GT(rules, 0);

    struct Step {
        const char* what;
        std::function<void(KSWarnUnitEditTableViewController&)> change;
    };
    const Step steps[] = {
        {"nothing changed", [](KSWarnUnitEditTableViewController&) {}},
        {"a new title",
         [&](KSWarnUnitEditTableViewController& form) {
             ASSERT_NO_FATAL_FAILURE(Type(*form.titleTextField, "Speeding 2", "the title"));
         }},
        {"a new description",
         [&](KSWarnUnitEditTableViewController& form) {
             ASSERT_NO_FATAL_FAILURE(TypeAtEnd(*form.descTextView, "Mind the town limit", "the description"));
         }},
        {"a series as its car model",
         [&](KSWarnUnitEditTableViewController& form) {
             auto editor = Nav()->topViewController();
             const int row = RowReading(*form.tableView(), local("KSWarnUnitEdit_VehicleType"));
             ASSERT_GE(row, 0) << Screen();
             ASSERT_NO_FATAL_FAILURE(TapRow(*form.tableView(), {0, row}));
             ASSERT_TRUE(Top<KSVehicleBrandController>()) << "no brand list; " << Screen();
             ASSERT_NO_FATAL_FAILURE(TapRowReading("Kestrel"));
             ASSERT_TRUE(Top<KSVehicleTypeController>()) << "no series list; " << Screen();
             ASSERT_NO_FATAL_FAILURE(TapRowReading("K3"));
             ASSERT_EQ(Nav()->topViewController(), editor) << Screen();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_NO_FATAL_FAILURE(ChooseEdit("the warning"));
        auto editor = Top<KSWarnUnitEditViewController>();
        ASSERT_TRUE(editor && editor->baseInfoController()) << Screen();
        ASSERT_NO_FATAL_FAILURE(step.change(*editor->baseInfoController()));
        ASSERT_NO_FATAL_FAILURE(Finish(detail, "the warning's editor"));
        EXPECT_EQ(StoredRuleCount(id), rules) << "the rules changed";
    }
    const DEZUVWarnUnitIdxInfo stored = StoredWarning(id);
    EXPECT_EQ(stored.title.value_or(""), "Speeding 2");
    EXPECT_NE(stored.desc.value_or("").find("Mind the town limit"), std::string::npos) << stored.desc.value_or("");
    EXPECT_EQ(stored.vehicleType, kKestrelK3);
    // The page shows what is stored, and so does the tab's list after Back.
    EXPECT_TRUE(Find("Speeding 2")) << Screen();
    ASSERT_NO_FATAL_FAILURE(Back("the warning"));
    auto tab = KSMgrWarnController::getInstance();
    EXPECT_GE(RowReading(*tab->contentTableView, "Speeding 2"), 0) << Screen();
}

// The quick check and the drive trace, the account's own checks: renamed,
// then saved as they were, without an alert.
TEST_F(AppUnitSaves, ChecksSaveANewTitleAndNothingChanged) {
    ASSERT_NO_FATAL_FAILURE(SignIn("checksaver"));
    auto diag = DEZUVGlobalMgr::getInstance()->diagMgr();
    {
        SCOPED_TRACE("the quick check");
        ASSERT_NO_FATAL_FAILURE(OpenCheck("Quick check"));
        auto page = Top<KSDiagModeUnitViewController>();
        ASSERT_TRUE(page) << Screen();
        for (const char* title : {"Morning check", "Morning check"}) {
            ASSERT_NO_FATAL_FAILURE(ChooseEdit("the check"));
            auto editor = Top<KSDiagModeUnitEditViewController>();
            ASSERT_TRUE(editor) << Screen();
            auto form = std::dynamic_pointer_cast<KSDiagUnitEditTableController>(editor->formTable());
            ASSERT_TRUE(form);
            ASSERT_NO_FATAL_FAILURE(Type(*form->titleTextField, title, "the check's title"));
            ASSERT_NO_FATAL_FAILURE(Finish(page, "the check's editor"));
        }
        DEZUVDiagUnitIdxInfo info;
        ASSERT_TRUE(diag->getUnit(page->idxInfo->uuid, &info));
        EXPECT_EQ(info.title.value_or(""), "Morning check");
        ASSERT_NO_FATAL_FAILURE(Back("the check"));
    }
    {
        SCOPED_TRACE("the drive trace");
        DEZUVDiagUnitIdxInfo trace;
        bool found = false;
        for (int i = 0; i < diag->getUnitCnt() && !found; ++i)
            found = diag->getUnitIdxInfo(&trace, i) && trace.title.value_or("") != "Morning check";
        ASSERT_TRUE(found) << "the account has a second check";
        ASSERT_NO_FATAL_FAILURE(OpenCheck(trace.title.value_or("")));
        auto page = Top<KSDiagTraceUnitDetailViewController>();
        ASSERT_TRUE(page) << Screen();
        for (const char* title : {"Evening trace", "Evening trace"}) {
            ASSERT_NO_FATAL_FAILURE(ChooseEdit("the trace"));
            auto editor = Top<KSDiagTraceUnitEditViewController>();
            ASSERT_TRUE(editor) << Screen();
            auto form = std::dynamic_pointer_cast<KSDiagUnitEditTableController>(editor->formTable());
            ASSERT_TRUE(form);
            ASSERT_NO_FATAL_FAILURE(Type(*form->titleTextField, title, "the trace's title"));
            ASSERT_NO_FATAL_FAILURE(Finish(page, "the trace's editor"));
        }
        DEZUVDiagUnitIdxInfo info;
        ASSERT_TRUE(diag->getUnit(trace.uuid, &info));
        EXPECT_EQ(info.title.value_or(""), "Evening trace");
    }
}

// A warning's condition whose value the user may set: its page's ✓ with the
// value as it was goes back without an alert.
TEST_F(AppUnitSaves, AConditionsValueSavedUnchangedGoesBackWithoutAnAlert) {
    ASSERT_NO_FATAL_FAILURE(SignIn("valuesaver"));
    auto g = DEZUVGlobalMgr::getInstance();
    ASSERT_FALSE(DEZUVUuidIsZero(CDemoCar::MakeSpeedWarning(*g->warnMgr(), vehicle, 45, nullptr)));
    // Made behind the tab's back (no screen of this test): the facade's
    // notice of a vehicle change makes its list read them afresh.
    ASSERT_NO_FATAL_FAILURE(TapTab("KSMgrWarnController"));
    KSMgrWarnController::getInstance()->onVehicleSelChanged();
    Settle();
    auto detail = OpenWarning("Run speed watch");
    ASSERT_TRUE(detail && detail->actionTableView);
    // The rule's row follows the six rows of the unit's own facts.
    ASSERT_NO_FATAL_FAILURE(TapRow(*detail->actionTableView, {0, 6}));
    auto rule = Top<KSWarnUnitActionDetailViewController>();
    ASSERT_TRUE(rule && rule->condsTableView) << Screen();
    ASSERT_NO_FATAL_FAILURE(TapRow(*rule->condsTableView, {0, 0}));
    ASSERT_TRUE(Top<KSWarnUnitLeafCondDetailViewController>()) << Screen();
    ASSERT_NO_FATAL_FAILURE(TapBarRight("the condition's save button"));
    EXPECT_FALSE(host->app().topAlert()) << "an unchanged value was refused: " << AlertText();
    EXPECT_EQ(Nav()->topViewController(), rule) << Screen();
}

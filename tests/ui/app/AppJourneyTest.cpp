// A new user's first session, by taps at screen points and typed keys only:
// sign-in opened from the side menu, a registration refused for each kind of
// bad input with its own text, then made; sign out and sign in again by the
// keyboard and the Sign in button; the password changed; a vehicle added
// with the last gear-box kind; a check added from the diagnosis tab's "+",
// run by hand on the connected car, its report read and shared; a warning
// and its rule added from the warnings tab's "+"; feedback sent; the
// fifteenth warning opened; a second board added and turned to by a
// sideways drag; sign out. Each step finds its control by what a person
// reads or sees and reaches it through the window's hit test, so a control
// that is missing, covered or off the window fails here.
#include "tests/ui/app/AppHands.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "platform/share/FeedbackPanel.h"
#include "platform/ui/StringFormat.h"
#include "tests/platform/ui/TapKit.h"
#include "ui/account/KSFormController.h"
#include "ui/account/KSKestrovaneController.h"
#include "ui/account/KSUserEditController.h"
#include "ui/account/KSUserLoginController.h"
#include "ui/account/KSUserLoginTableController.h"
#include "ui/account/KSUserModifyPWController.h"
#include "ui/account/KSUserModifyPWTableController.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSUserRegVehicleTableController.h"
#include "ui/account/KSUserRegisterController.h"
#include "ui/account/KSUserRegisterTableController.h"
#include "ui/account/KSVehicleServices.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemsViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditTableViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/diagnosis/KSDiagModeUnitViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"
#include "ui/diagnosis/KSMgrWarnController.h"
#include "ui/diagnosis/KSWarnUnitActionEditTableViewController.h"
#include "ui/diagnosis/KSWarnUnitActionEditViewController.h"
#include "ui/diagnosis/KSWarnUnitActionsEditViewController.h"
#include "ui/diagnosis/KSWarnUnitDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitEditTableViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondEditViewController.h"
#include "ui/instruments/KSMgrVIController.h"
#include "ui/instruments/KSVIMeterBoardEditViewController.h"
#include "ui/instruments/KSVIMonitorItemSelViewController.h"
#include "ui/shell/KSRootMeunTableController.h"

namespace {

using namespace apphands;

const char* const kName = "journey_driver";
const char* const kPassword = "first_pw1";
const char* const kNewPassword = "second_pw2";

class AppJourney : public AppHands {
protected:
    // The form page on top, of the type asked for.
    template <class Page>
    std::shared_ptr<Page> OnTop(const char* what) {
        auto page = Top<Page>();
        EXPECT_TRUE(page) << what << " is not on top; " << Screen();
        return page;
    }

    // Text typed into the field after a tap on it (\n is Return).
    void Type(ui::TextField& field, const std::string& text, const std::string& what) {
        ASSERT_TRUE(uitap::TypeInto(*host, field, text)) << "no finger reaches " << what << "; " << Screen();
        host->advance(0.1);
    }

    // The form's button reading `text`, tapped.
    void TapFormButton(const KSFormController& form, const std::string& text) {
        for (const auto& b : form.formButtons)
            if (b->currentTitle() == text) return TapView(*b, "\"" + text + "\"");
        FAIL() << "the form has no button \"" << text << "\"; " << Screen();
    }

    // The row of the form's table whose title reads `text`, tapped.
    void TapFormRow(const KSFormController& form, const std::string& text) {
        auto table = form.formTable() ? form.formTable()->tableView() : nullptr;
        ASSERT_TRUE(table);
        const int row = RowReading(*table, text);
        ASSERT_GE(row, 0) << "the form has no row \"" << text << "\"; " << Screen();
        TapRow(*table, {0, row});
    }

    // The alert shows a text containing `expected`; its OK closes it.
    void ExpectAlert(const std::string& expected, const std::string& why) {
        ASSERT_TRUE(host->app().topAlert()) << why << ": no alert shows; " << Screen();
        EXPECT_NE(AlertText().find(expected), std::string::npos)
            << why << ": the alert reads \"" << AlertText() << "\", not \"" << expected << "\"";
        AnswerAlert(local("btn_sure"));
    }

    // The side menu's header button (sign in, or the profile once signed in).
    void OpenAccountFromMenu(const char* key) {
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        const size_t depth = Depth();
        ASSERT_NO_FATAL_FAILURE(TapText(local(key)));
        ASSERT_EQ(Depth(), depth + 1) << "\"" << local(key) << "\" opened no page; " << Screen();
        EXPECT_FALSE(root->menuShown());
    }

    // The profile's "Sign out" row: the account leaves and so does the page.
    void SignOut() {
        ASSERT_NO_FATAL_FAILURE(OpenAccountFromMenu("RootMenuUser_Edit"));
        auto edit = OnTop<KSUserEditController>("the profile");
        ASSERT_TRUE(edit);
        ASSERT_NO_FATAL_FAILURE(TapFormRow(*edit, local("UserEdit_Logout")));
        auto g = DEZUVGlobalMgr::getInstance();
        ASSERT_TRUE(Until([&] { return !g->isLogined() && Depth() == 1; }, 30))
            << "\"" << local("UserEdit_Logout") << "\" did not sign out and close the profile; " << Screen();
        Settle();
    }

    // The list of the page on top once it shows `rows` rows (its source
    // may read them after the page opens).
    std::shared_ptr<ui::TableView> ListOnTop(int rows) {
        std::shared_ptr<ui::TableView> table;
        Until([&] {
            table = FirstTable(Nav()->topViewController()->view());
            return table && table->numberOfSections() > 0 && table->numberOfRows(0) >= rows;
        }, 10);
        EXPECT_TRUE(table) << "the page shows no list; " << Screen();
        return table ? table : std::make_shared<ui::TableView>(ui::Rect(0, 0, 1, 1));
    }

    // The vehicle form filled by taps and keys: the first model of the first
    // brand, the gear box of `gearBox`, the first fuel, numbers typed; then
    // Return in its last field, which presses its finish button.
    void DescribeVehicle(const std::string& gearBox) {
        auto form = OnTop<KSUserRegVehicleController>("the vehicle form");
        ASSERT_TRUE(form);
        auto fields = form->contentController();
        ASSERT_TRUE(fields);
        {
            SCOPED_TRACE("car model");
            const size_t depth = Depth();
            ASSERT_NO_FATAL_FAILURE(TapFormRow(*form, local("UserRegVehicle_VehicleType")));
            ASSERT_EQ(Depth(), depth + 1) << "the car model row opened no brand list; " << Screen();
            ASSERT_NO_FATAL_FAILURE(TapRow(*ListOnTop(1), {0, 0}));
            ASSERT_EQ(Depth(), depth + 2) << "a brand opened no model list; " << Screen();
            // Row 0 is the first group's heading; row 1 its first model.
            ASSERT_NO_FATAL_FAILURE(TapRow(*ListOnTop(2), {0, 1}));
            ASSERT_EQ(Depth(), depth) << "a model did not bring the form back; " << Screen();
            EXPECT_FALSE(fields->vehicleTypeLabel->text().empty()) << "the form shows no model";
        }
        {
            SCOPED_TRACE("gear box");
            ASSERT_NO_FATAL_FAILURE(TapFormRow(*form, local("UserRegVehicle_GearBox")));
            auto menu = host->app().topMenu();
            ASSERT_TRUE(menu) << "the gear-box row opened no menu; " << Screen();
            EXPECT_EQ(menu->items().size(), 10u);
            ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(gearBox));
            EXPECT_EQ(fields->gearBoxTypeLabel->text(), gearBox);
        }
        ASSERT_NO_FATAL_FAILURE(Type(*fields->vehicleEDTextField, "1.6\n", "the engine size"));
        {
            SCOPED_TRACE("fuel");
            ASSERT_NO_FATAL_FAILURE(TapFormRow(*form, local("UserRegVehicle_FuelType")));
            auto menu = host->app().topMenu();
            ASSERT_TRUE(menu) << "the fuel row opened no menu; " << Screen();
            ASSERT_FALSE(menu->items().empty());
            ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(menu->items().front().title));
            EXPECT_FALSE(fields->fuelTypeLabel->text().empty());
        }
        ASSERT_NO_FATAL_FAILURE(Type(*fields->fuelPriceTextField, "7.5\n", "the fuel price"));
        // Return in the odometer, the form's last field, presses its finish button.
        ASSERT_NO_FATAL_FAILURE(Type(*fields->vehicleDistanceTextField, "12000\n", "the odometer"));
        Settle();
        EXPECT_FALSE(host->app().topAlert()) << "the vehicle was refused: " << AlertText();
        EXPECT_FALSE(Top<KSUserRegVehicleController>()) << "the vehicle form stayed; " << Screen();
    }

    // The "+" of the tab table's `header`-th heading row, tapped, and the
    // menu's "Create new": the editor of a new unit opens.
    void AddFromTab(ui::TableView& table, int header) {
        int headers = 0;
        std::shared_ptr<ui::Button> add;
        for (int r = 0; r < table.numberOfRows(0) && !add; ++r) {
            auto cell = table.cellForRow({0, r});
            auto b = cell ? KSDiagCellButton(*cell, 100) : nullptr;
            if (b && Shown(*b) && headers++ == header) add = b;
        }
        ASSERT_TRUE(add) << "no \"+\" " << header << "; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapView(*add, "the \"+\""));
        ASSERT_TRUE(host->app().topMenu()) << "the \"+\" opened no menu; " << Screen();
        const size_t depth = Depth();
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("AddUnitCreate")));
        ASSERT_EQ(Depth(), depth + 1) << "\"" << local("AddUnitCreate") << "\" opened no editor; " << Screen();
    }
};

TEST_F(AppJourney, ANewUserRegistersSignsInAndWorksEveryTabByHand) {
    auto g = DEZUVGlobalMgr::getInstance();
    ASSERT_FALSE(g->isLogined()) << "the app starts on the demo account";

    // 1. Sign-in, from the side menu's header.
    ASSERT_NO_FATAL_FAILURE(OpenAccountFromMenu("RootMenuUser_RegLogin"));
    auto login = OnTop<KSUserLoginController>("sign-in");
    ASSERT_TRUE(login);

    // 2. "Create an account", and each kind of bad input refused with its text.
    ASSERT_NO_FATAL_FAILURE(TapFormButton(*login, local("UserLogin_RegBtn")));
    auto reg = OnTop<KSUserRegisterController>("the registration");
    ASSERT_TRUE(reg);
    auto regFields = reg->contentController();
    ASSERT_TRUE(regFields);
    struct Bad {
        const char* why;
        std::string name, password, confirm;
        const char* textKey;
    };
    const std::vector<Bad> bad = {
        {"empty fields", "", "", "", "UserRegInputError_AccountNull"},
        {"passwords that differ", kName, kPassword, "other_pw1", "UserRegInputError_SurePWRegule"},
        {"a 200-character name", std::string(200, 'a'), kPassword, kPassword, "UserRegInputError_AccountRegule"},
        {"a name in Chinese characters", "\xE5\xBC\xA0\xE4\xBC\x9F\xE6\x98\x8E", kPassword, kPassword,
         "UserRegInputError_AccountRegule"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.why);
        ASSERT_NO_FATAL_FAILURE(Type(*regFields->accountTextField, b.name, "\"Name\""));
        ASSERT_NO_FATAL_FAILURE(Type(*regFields->pwTextField, b.password, "\"Password\""));
        ASSERT_NO_FATAL_FAILURE(Type(*regFields->surePWTextField, b.confirm, "\"Confirm\""));
        ASSERT_NO_FATAL_FAILURE(TapFormButton(*reg, local("UserReg_RegBtn")));
        ASSERT_NO_FATAL_FAILURE(ExpectAlert(local(b.textKey), b.why));
        EXPECT_FALSE(g->isLogined());
        EXPECT_EQ(Nav()->topViewController(), reg) << "the refused registration left its form";
    }

    // 3. Registered: the first vehicle's form follows and ends on the tabs.
    ASSERT_NO_FATAL_FAILURE(Type(*regFields->accountTextField, kName, "\"Name\""));
    ASSERT_NO_FATAL_FAILURE(Type(*regFields->pwTextField, kPassword, "\"Password\""));
    ASSERT_NO_FATAL_FAILURE(Type(*regFields->surePWTextField, kPassword, "\"Confirm\""));
    ASSERT_NO_FATAL_FAILURE(TapFormButton(*reg, local("UserReg_RegBtn")));
    ASSERT_TRUE(Until([&] { return Top<KSUserRegVehicleController>() != nullptr; }, 30))
        << "the registration did not go on to the vehicle; alert \"" << AlertText() << "\"; " << Screen();
    EXPECT_TRUE(g->isLogined());
    Settle();
    ASSERT_NO_FATAL_FAILURE(DescribeVehicle(local("Vehicle_GearBoxKind_MT")));
    ASSERT_EQ(Depth(), 1u) << "the registration did not end on the tabs; " << Screen();
    reg.reset();
    login.reset();

    // The account's vehicle gets fourteen watches made by the logic (the
    // fifteenth comes from the warnings tab below), read by the tab when
    // the account signs in again.
    const _DEZUVUuid_t mine = KSVehicleServices::shared().getCurSelVehicle();
    ASSERT_FALSE(DEZUVUuidIsZero(mine));
    for (int i = 0; i < 14; ++i)
        ASSERT_FALSE(DEZUVUuidIsZero(CDemoCar::MakeSpeedWarning(*g->warnMgr(), mine, 40 + i, nullptr)));

    // 4. Sign out; sign in by the keyboard: Return in "Name" moves on,
    //    Return in "Password", the last field, presses Sign in.
    ASSERT_NO_FATAL_FAILURE(SignOut());
    ASSERT_NO_FATAL_FAILURE(OpenAccountFromMenu("RootMenuUser_RegLogin"));
    login = OnTop<KSUserLoginController>("sign-in");
    ASSERT_TRUE(login);
    {
        auto fields = login->contentController();
        ASSERT_TRUE(fields);
        ASSERT_NO_FATAL_FAILURE(Type(*fields->accountTextField, std::string(kName) + "\n", "\"Name\""));
        EXPECT_TRUE(fields->passwordTextField->isFirstResponder()) << "Return in \"Name\" did not move to \"Password\"";
        EXPECT_FALSE(login->isWaiting()) << "Return in \"Name\" started the sign-in";
        host->type(std::string(kPassword) + "\n");
        ASSERT_TRUE(Until([&] { return g->isLogined() && Depth() == 1; }, 30))
            << "Return in \"Password\" did not sign in and close the page; alert \"" << AlertText() << "\"; "
            << Screen();
        Settle();
    }
    login.reset();

    // 5. The password changed from the profile.
    {
        ASSERT_NO_FATAL_FAILURE(OpenAccountFromMenu("RootMenuUser_Edit"));
        auto edit = OnTop<KSUserEditController>("the profile");
        ASSERT_TRUE(edit);
        ASSERT_NO_FATAL_FAILURE(TapFormRow(*edit, local("UserEdit_ModifyPW")));
        auto change = OnTop<KSUserModifyPWController>("the password change");
        ASSERT_TRUE(change);
        auto fields = change->contentController();
        ASSERT_TRUE(fields);
        ASSERT_NO_FATAL_FAILURE(Type(*fields->myNewPWTF, kNewPassword, "\"New password\""));
        ASSERT_NO_FATAL_FAILURE(Type(*fields->myOldPWTF, kPassword, "\"Old password\""));
        ASSERT_NO_FATAL_FAILURE(TapFormButton(*change, local("ModifyPW_ModifyBtn")));
        ASSERT_TRUE(Until([&] { return Nav()->topViewController() == edit; }, 30))
            << "the change did not come back to the profile; alert \"" << AlertText() << "\"; " << Screen();
        Settle();
        ASSERT_NO_FATAL_FAILURE(Back("the profile"));
    }

    // 6. A second vehicle from the vehicle list's menu, with the last gear-box kind.
    {
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenu_Vehicles")));
        auto list = OnTop<KSKestrovaneController>("the vehicle list");
        ASSERT_TRUE(list);
        const int before = KSVehicleServices::shared().getVehicleCount();
        ASSERT_NO_FATAL_FAILURE(TapBarRight("the vehicle list's menu button"));
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("VehiclesMgrOptAdd")));
        // "Other", the last of the ten kinds, lies at the foot of the menu.
        ASSERT_NO_FATAL_FAILURE(DescribeVehicle(local("Vehicle_GearBoxKind_Other")));
        EXPECT_EQ(Nav()->topViewController(), list);
        ASSERT_EQ(KSVehicleServices::shared().getVehicleCount(), before + 1);
        DEZUVVehicleInfo added;
        ASSERT_TRUE(KSVehicleServices::shared().getVehicleAtIdx(&added, before));
        ASSERT_TRUE(added.baseInfo);
        EXPECT_EQ(added.baseInfo->gearBoxKind, 255) << "the last gear-box kind was not stored";
        ASSERT_NO_FATAL_FAILURE(Back("the vehicle list"));
    }

    // 7. A check from the diagnosis tab's "+": titled, an item picked, saved, listed.
    {
        ASSERT_NO_FATAL_FAILURE(TapTab("KSMgrDiagController"));
        auto tab = std::dynamic_pointer_cast<KSMgrDiagController>(KSMgrController::getInstance()->selectedPage());
        ASSERT_TRUE(tab && tab->unitController);
        auto& table = *tab->unitController->myTableView;
        const int rowsBefore = table.numberOfRows(0);
        ASSERT_NO_FATAL_FAILURE(AddFromTab(table, 0));
        auto editor = OnTop<KSDiagModeUnitEditViewController>("the check's editor");
        ASSERT_TRUE(editor);
        auto fields = editor->baseInfoController();
        ASSERT_TRUE(fields);
        ASSERT_NO_FATAL_FAILURE(Type(*fields->titleTextField, "My morning check\n", "the check's title"));
        std::string picked;  // what the first row of the picker reads: the item checked
        int chosen = 0;      // what the editor counts of it: "N items"
        {
            // What it checks: the first item of the picker, ticked.
            SCOPED_TRACE("the check's items");
            ASSERT_NO_FATAL_FAILURE(TapFormRow(*editor, local("KSDiagModeUnitEdit_CheckItems")));
            auto items = OnTop<KSDiagModeUnitEditCheckItemsViewController>("the check's items");
            ASSERT_TRUE(items && items->addBtn);
            ASSERT_NO_FATAL_FAILURE(TapView(*items->addBtn, "the items' add button"));
            auto picker = OnTop<KSDiagModeUnitEditCheckItemSelViewController>("the item picker");
            ASSERT_TRUE(picker && picker->itemsTableView);
            if (auto cell = picker->itemsTableView->cellForRow({0, 0}))
                Walk(cell, [&](const std::shared_ptr<ui::View>& v) {
                    if (picked.empty() && dynamic_cast<const ui::Label*>(v.get()) && Shown(*v)) picked = TextOf(*v);
                });
            ASSERT_FALSE(picked.empty()) << "the picker's first row reads nothing; " << Screen();
            ASSERT_NO_FATAL_FAILURE(TapRow(*picker->itemsTableView, {0, 0}));
            ASSERT_NO_FATAL_FAILURE(TapBarRight("the picker's finish button"));
            ASSERT_EQ(Nav()->topViewController(), items) << Screen();
            EXPECT_GT(items->itemsTableView->numberOfRows(0), 0) << "the picked item is not listed";
            ASSERT_NO_FATAL_FAILURE(TapBarRight("the items' finish button"));
            ASSERT_EQ(Nav()->topViewController(), editor) << Screen();
            const std::string counted = fields->itemStateLabel->text();
            for (int n = 1; n <= 500 && chosen == 0; ++n)
                if (counted == ui::format("KSDiagModeUnitEditStatCheckItemFormatter", n)) chosen = n;
            ASSERT_GT(chosen, 0) << "the editor counts no items: \"" << counted << "\"";
        }
        ASSERT_NO_FATAL_FAILURE(TapBarRight("the check editor's finish button"));
        EXPECT_FALSE(host->app().topAlert()) << "the check was refused: " << AlertText();
        EXPECT_EQ(Depth(), 1u) << "the check's editor stayed; " << Screen();
        EXPECT_EQ(table.numberOfRows(0), rowsBefore + 1) << "the tab does not list the new check";

        // 7. The check's row opens its page; the car, paired with the
        //    account's vehicle and connected from the side menu, runs it by
        //    hand, and its report opens.
        ASSERT_NO_FATAL_FAILURE(ConnectCar());
        const int row = RowReading(table, "My morning check");
        ASSERT_GE(row, 0) << "no row reads the check's title; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRow(table, {0, row}));
        ASSERT_TRUE(OnTop<KSDiagModeUnitViewController>("the check's page"));
        std::shared_ptr<KSDiagModeUnitReportViewController> report;
        ASSERT_NO_FATAL_FAILURE(RunCheckToItsReport(report));
        EXPECT_FALSE(host->app().topAlert()) << "the report says: " << AlertText();
        {
            // What the report says, as a person reads it in its page: the
            // one item checked, its result, and the count agreeing with the
            // editor's.
            std::vector<std::string> said;
            std::string all;
            Walk(report->contentScrollView, [&](const std::shared_ptr<ui::View>& v) {
                if (!TextOf(*v).empty() && Shown(*v)) {
                    said.push_back(TextOf(*v));
                    all += " [" + TextOf(*v) + "]";
                }
            });
            const std::string item = local("KSDiagReportLevel2ItemTh1") + picked;
            const std::string passed = item + local("KSDiagReportItemOkSign");
            const std::string failed = item + local("KSDiagReportItemUnOkSign");
            // Passed with a readiness monitor not complete reads "not ready".
            const std::string pending = item + local("KSDiagReportItemPendingSign");
            const bool itemPassed = std::find(said.begin(), said.end(), passed) != said.end();
            const bool itemFailed = std::find(said.begin(), said.end(), failed) != said.end();
            const bool itemPending = std::find(said.begin(), said.end(), pending) != said.end();
            EXPECT_EQ(int(itemPassed) + int(itemFailed) + int(itemPending), 1)
                << "the report does not say \"" << passed << "\", \"" << pending << "\" or \"" << failed
                << "\"; it reads" << all;
            // The report counts the items checked as the editor counted them,
            // each value on its own: the values it lists, one line each,
            // every one chosen; those the car does not offer say so and are
            // counted apart from the items checked.
            const std::string valueLine = local("KSDiagReportItemPre0") + " ";
            const int listed = static_cast<int>(std::count(said.begin(), said.end(), valueLine));
            const int notOffered = static_cast<int>(
                std::count(said.begin(), said.end(), local("KSDiagReportItemNotOfferedValue")));
            EXPECT_EQ(listed, chosen) << all;
            EXPECT_GT(listed, notOffered) << all;
            const int checked = listed - notOffered;
            std::string state = itemFailed    ? ui::format("DiagModeReportStateError", checked, 1)
                                : itemPending ? ui::format("DiagModeReportStatePending", checked)
                                              : ui::format("DiagModeReportStateNormal", checked);
            if (notOffered > 0) state += ui::format("DiagModeReportStateNotOffered", notOffered);
            EXPECT_NE(std::find(said.begin(), said.end(), state), said.end())
                << "the report does not say \"" << state << "\"; it reads" << all;
        }

        // 9. The report shared from its bar: the share panel shows its
        //    targets, and Cancel closes it.
        ASSERT_NO_FATAL_FAILURE(TapBarRight("the report's share button"));
        for (const char* name : {"WeChat", "QQ", "Cancel"})
            EXPECT_TRUE(Find(name)) << name << " is not on the share panel; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapText("Cancel"));
        EXPECT_FALSE(Find("QQ")) << "the share panel stayed; " << Screen();
        ASSERT_NO_FATAL_FAILURE(Back("the report"));
        ASSERT_NO_FATAL_FAILURE(Back("the check's page"));
    }

    // 10. Feedback from the side menu: its form shows, a remark typed and sent.
    {
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenu_Feedback")));
        auto form = OnTop<ui::FeedbackPanel>("the feedback form");
        ASSERT_TRUE(form && form->entry(0) && form->sendButton());
        ASSERT_NO_FATAL_FAILURE(TapView(*form->entry(0), "the remark box"));
        host->type("The fuel price row takes a comma");
        ASSERT_NO_FATAL_FAILURE(TapView(*form->sendButton(), "Send"));
        EXPECT_EQ(Depth(), 1u) << "Send left the form open; " << Screen();
        ASSERT_TRUE(host->app().topAlert()) << "nothing says the feedback was sent; " << Screen();
        // Where it went, not an error.
        const std::string kept = (std::filesystem::path(m_dir) / "Kestrovane" / "outbox" / "feedback-1.txt").string();
        EXPECT_EQ(host->app().topAlert()->message(), "Kept in " + kept) << "the form's answer: " << AlertText();
        EXPECT_TRUE(std::filesystem::exists(kept)) << "the remark was not kept";
        ASSERT_NO_FATAL_FAILURE(AnswerAlert(local("btn_sure")));
    }

    // 8. A warning from the warnings tab's "+": titled, its timing typed, its rule made, saved.
    {
        ASSERT_NO_FATAL_FAILURE(TapTab("KSMgrWarnController"));
        auto tab = KSMgrWarnController::getInstance();
        ASSERT_TRUE(tab);
        auto& table = *tab->contentTableView;
        const int rowsBefore = table.numberOfRows(0);
        ASSERT_NO_FATAL_FAILURE(AddFromTab(table, 0));
        auto editor = OnTop<KSWarnUnitEditViewController>("the warning's editor");
        ASSERT_TRUE(editor);
        auto fields = std::dynamic_pointer_cast<KSWarnUnitEditTableViewController>(editor->formTable());
        ASSERT_TRUE(fields);
        ASSERT_NO_FATAL_FAILURE(Type(*fields->titleTextField, "Too fast\n", "the warning's title"));
        ASSERT_NO_FATAL_FAILURE(Type(*fields->checkSecondTextField, "5\n", "the check interval"));
        ASSERT_NO_FATAL_FAILURE(Type(*fields->sameWarnSecondTextField, "60\n", "the repeat interval"));
        {
            // Its rule: an alert, saying "Slow down", on a condition taken
            // as its editor proposes it; each editor left by its finish.
            SCOPED_TRACE("the warning's rule");
            ASSERT_NO_FATAL_FAILURE(TapFormRow(*editor, local("KSWarnUnitEdit_Actions")));
            auto alerts = OnTop<KSWarnUnitActionsEditViewController>("the alerts");
            ASSERT_TRUE(alerts);
            ASSERT_NO_FATAL_FAILURE(TapView(*alerts->addBtn, "the alerts' add button"));
            auto alert = OnTop<KSWarnUnitActionEditViewController>("the alert's editor");
            ASSERT_TRUE(alert && alert->baseInfoController());
            // No Return: in the page's only field it would press the finish
            // button before the alert has its condition.
            ASSERT_NO_FATAL_FAILURE(
                Type(*alert->baseInfoController()->tishiContentTextField, "Slow down", "the alert's text"));
            ASSERT_NO_FATAL_FAILURE(TapView(*alert->addBtn, "the conditions' add button"));
            ASSERT_TRUE(OnTop<KSWarnUnitLeafCondEditViewController>("the condition's editor"));
            ASSERT_NO_FATAL_FAILURE(TapBarRight("the condition editor's finish button"));
            ASSERT_EQ(Nav()->topViewController(), alert) << Screen();
            EXPECT_EQ(alert->leafCondTableView->numberOfRows(0), 1) << "the alert shows no condition";
            ASSERT_NO_FATAL_FAILURE(TapBarRight("the alert editor's finish button"));
            EXPECT_FALSE(host->app().topAlert()) << "the alert was refused: " << AlertText();
            ASSERT_EQ(Nav()->topViewController(), alerts) << Screen();
            ASSERT_NO_FATAL_FAILURE(TapBarRight("the alerts' finish button"));
            EXPECT_FALSE(host->app().topAlert()) << "the alerts were refused: " << AlertText();
            ASSERT_EQ(Nav()->topViewController(), editor) << Screen();
            EXPECT_EQ(fields->warnActionsLabel->text(), ui::format("KSWarnUnitActionsCellFormat", 1));
        }
        ASSERT_NO_FATAL_FAILURE(TapBarRight("the warning editor's finish button"));
        EXPECT_FALSE(host->app().topAlert()) << "the warning was refused: " << AlertText();
        EXPECT_EQ(Depth(), 1u) << "the warning's editor stayed; " << Screen();
        EXPECT_EQ(table.numberOfRows(0), rowsBefore + 1) << "the tab does not list the new warning";

        // 11. The fifteenth warning, reached by dragging the list, opens.
        ASSERT_GE(table.numberOfRows(0), 16) << "the add row and fifteen warnings";
        ASSERT_NO_FATAL_FAILURE(TapRow(table, {0, 15}));
        EXPECT_TRUE(Top<KSWarnUnitDetailViewController>()) << "the fifteenth warning opened nothing; " << Screen();
        ASSERT_NO_FATAL_FAILURE(Back("the fifteenth warning"));
    }

    // 12. A second board from the instrument tab's menu, and a sideways
    //     drag turns the tab to it.
    {
        ASSERT_NO_FATAL_FAILURE(TapTab("KSMgrVIController"));
        auto tab = KSMgrVIController::getInstance();
        ASSERT_TRUE(tab && tab->barView && tab->pageControllerView && tab->myScrollView);
        const int pages = tab->pageControllerView->numberOfPages();
        ASSERT_NO_FATAL_FAILURE(TapView(*tab->barView->rightBtn(), "the instrument tab's \"...\""));
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("KSVICtrlMenu_CreateMB")));
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("AddUnitCreate")));
        auto editor = OnTop<KSVIMeterBoardEditViewController>("the new board's editor");
        ASSERT_TRUE(editor && editor->toobarController());
        // A meter from the tool bar's add row: a new board left empty is
        // taken away again on Back.
        ASSERT_NO_FATAL_FAILURE(TapRow(*editor->toobarController()->tableView(), {0, 3}));
        auto items = OnTop<KSVIMonitorItemSelViewController>("the monitor item picker");
        ASSERT_TRUE(items && items->tableView);
        ASSERT_NO_FATAL_FAILURE(TapRow(*items->tableView, {0, 0}));
        ASSERT_TRUE(OnTop<KSVIMeterBoardEditViewController>("the new board's editor with its meter"));
        ASSERT_NO_FATAL_FAILURE(Back("the new board's editor"));
        EXPECT_FALSE(host->app().topAlert()) << AlertText();
        ASSERT_EQ(tab->pageControllerView->numberOfPages(), pages + 1) << "the tab shows no new board; " << Screen();
        ASSERT_GE(pages + 1, 2) << "a second board to turn to";
        // A finger sweeping across the boards, to the right until the
        // first shows, then to the left page by page to the new last one.
        const ui::Rect f = tab->myScrollView->convertRect(tab->myScrollView->bounds(), nullptr);
        const ui::Point left{f.minX() + 40, f.midY()}, right{f.maxX() - 40, f.midY()};
        for (int i = 0; i < pages + 2 && tab->currentPage() > 0; ++i) {
            host->drag(left, right, 8);
            Settle();
        }
        ASSERT_EQ(tab->currentPage(), 0) << "drags to the right did not turn back to the first board";
        for (int page = 1; page <= pages; ++page) {
            host->drag(right, left, 8);
            Settle();
            ASSERT_EQ(tab->currentPage(), page) << "a drag to the left did not turn to the next board";
        }
        ASSERT_TRUE(tab->visibleBoard()) << "the tab shows no board";
        ASSERT_NO_FATAL_FAILURE(TapTab(0));
    }

    // 13. Signed out at the end.
    ASSERT_NO_FATAL_FAILURE(SignOut());
    EXPECT_FALSE(g->isLogined());
}

}  // namespace

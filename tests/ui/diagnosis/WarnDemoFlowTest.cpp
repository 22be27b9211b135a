// The warning unit screens on the running facade with the demo back end and
// the account's vehicle on the simulated car: "speed above 50" made through
// the editors for the current vehicle fires while the car drives at 70 km/h;
// the tab controller speaks its text and shows it as a notice.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Speech.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/FacadeCarKit.h"
#include "tests/ui/ScreenDemoKit.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSWarnScenes.h"
#include "ui/diagnosis/KSWarnUnitActionEditViewController.h"
#include "ui/diagnosis/KSWarnUnitActionsEditViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewController.h"
#include "ui/diagnosis/KSWarnUnitItemSelViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondEditViewController.h"
#include "ui/shell/KSMgrController.h"
#include "ui/shell/KSMsgConntentView.h"

namespace {

constexpr uint32_t kSpeed = 1052;  // vehicle speed, km/h, integer
const char* const kText = "Slow down: above 50";

// 70 km/h within 2 s, then cruising.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 70},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 70},
};

// The screens run on the facade's own services here, with the login check as the one replaced
// call. The test body fills tabs and gives it to nav as its root, so screens pushed later lie
// above the tab controller.
class WarnDemoFlow : public uidemo::ScreenDemoTest<facadetest::FacadeCarTest> {
protected:
    // The order counts: the scenes must be registered before the test asks Scenes for a controller
    // by name, and assigning the facade services replaces the whole set, so the login override has
    // to come after it.
    void SetUp() override {
        FacadeCarTest::SetUp();
        ui::Strings::shared().clear();
        KSWarnScenes::registerAll();
        KSDiagServices::shared() = KSDiagServices::facade();
        // The pack's default account is nobody's login; the screens' login
        // rule is tested on the fake facade.
        KSDiagServices::shared().isLogined = [] { return true; };
    }
    void TearDown() override {
        // The services are shared between tests, so the login override made in SetUp is taken out
        // again here.
        KSDiagServices::shared() = KSDiagServices::facade();
        tabs.reset();
        ScreenDemoTest::TearDown();
    }
    // Advancing first lets a push or pop finish before the top is read. The result is null when
    // another kind of screen is on top, which is why the callers assert it.
    template <class T>
    std::shared_ptr<T> topAs() {
        host->advance(1);
        return std::dynamic_pointer_cast<T>(nav->topViewController());
    }

    std::shared_ptr<KSMgrController> tabs;
};

}  // namespace

TEST_F(WarnDemoFlow, SpeedAboveFiftyMadeInTheEditorsFiresDuringADrive) {
    ASSERT_TRUE(Start());
    host = std::make_unique<ui::TestHost>();
    tabs = KSMgrController::create();
    nav = std::make_shared<ui::NavigationController>(tabs);
    host->setRoot(nav);
    nav->pushViewController(rootPage, false);
    host->render();
    auto g = DEZUVGlobalMgr::getInstance();
    g->setWarnTishiContentSpeak(true);
    auto warn = g->warnMgr();
    const _DEZUVUuid_t vehicle = CurVehicle();
    ASSERT_FALSE(DEZUVUuidIsZero(vehicle));
    // Taken before the editor runs: with n units in the list, the count must become n + 1 and the
    // new unit must sit at index n.
    const int before = warn->getUnitCntInVehicle(vehicle);

    // The unit editor for the current vehicle, its actions, a new action, a new leaf.
    auto editor = ui::Scenes::shared().instantiateAs<KSWarnUnitEditViewController>("mgr_warn",
                                                                                    "KSWarnUnitEditViewController");
    ASSERT_TRUE(editor);
    editor->vehicleUuid = vehicle;
    nav->pushViewController(editor, false);
    auto form = editor->baseInfoController();
    ASSERT_TRUE(form);
    form->titleTextField->setText("speed above 50");
    form->checkSecondTextField->setText("1");
    form->didSelectRow(KSWarnUnitEditTableViewController::kRowActions);
    auto actions = topAs<KSWarnUnitActionsEditViewController>();
    ASSERT_TRUE(actions);
    actions->addActionBtnClick();
    auto action = topAs<KSWarnUnitActionEditViewController>();
    ASSERT_TRUE(action);
    action->baseInfoController()->tishiContentTextField->setText(std::string(kText));
    action->onAddLeafCondBtnClick();
    auto leaf = topAs<KSWarnUnitLeafCondEditViewController>();
    ASSERT_TRUE(leaf);
    leaf->didSelectRow(*leaf->itemTableView, {0, 0});
    auto picker = topAs<KSWarnUnitItemSelViewController>();
    ASSERT_TRUE(picker);
    // -1 means not found. The loop ends at the first match, because its condition also tests
    // speedRow.
    int speedRow = -1;
    for (int i = 0; i < warn->getRawMonitorItemCnt() && speedRow < 0; ++i) {
        DEZUVMonitorItem item;
        if (warn->getRawMonitorItemByItemIdx(&item, i) && item.itemId == kSpeed) speedRow = i;
    }
    ASSERT_GE(speedRow, 0) << "the speed is a watchable item";
    // The picker lists the catalogue in its own order, so the catalogue index found above serves
    // as the row.
    picker->didSelectRow(*picker->myItemTableView, {0, speedRow});
    // Comparing pointers shows that the picker returned to the very editor it was opened from.
    ASSERT_EQ(topAs<KSWarnUnitLeafCondEditViewController>(), leaf);
    EXPECT_EQ(leaf->tmpLeafCond->unitId, kSpeed);
    // The number field belongs to items with a number value, so it is looked up after the speed
    // has been picked.
    ASSERT_TRUE(leaf->valueValueTextField);
    leaf->valueValueTextField->setText(std::string("50"));
    // Finishing runs from the inside out: leaf, action, action list, unit. After each step the
    // next screen outward must be on top.
    leaf->goFinish();
    ASSERT_EQ(topAs<KSWarnUnitActionEditViewController>(), action);
    action->goFinish();
    ASSERT_EQ(topAs<KSWarnUnitActionsEditViewController>(), actions);
    actions->goFinish();
    ASSERT_EQ(topAs<KSWarnUnitEditViewController>(), editor);
    editor->goFinish();
    host->advance(1);
    // The streamed message is evaluated only on failure, so back() is not called on an empty list.
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    ASSERT_EQ(nav->topViewController(), rootPage);

    // Stored and last in the vehicle's list.
    ASSERT_EQ(warn->getUnitCntInVehicle(vehicle), before + 1);
    DEZUVWarnUnitIdxInfo info;
    ASSERT_TRUE(warn->getUnitIdxInfo(&info, before, vehicle));
    EXPECT_EQ(info.title, "speed above 50");
    DEZUVWarnDashBoard stored;
    ASSERT_TRUE(warn->getUnit(info.uuid, &stored));
    EXPECT_EQ(stored.checkSecond, 1);
    EXPECT_EQ(stored.warnSecondSpan, KSWarnUnitEditViewController::kNewWarnSecondSpan);
    ASSERT_TRUE(stored.actions);
    ASSERT_EQ(stored.actions->size(), 1u);
    const auto& rule = *stored.actions->front();
    // The test chose neither the kind here nor the relation below; both are what the editors give
    // to new entries.
    EXPECT_EQ(rule.tixingKind, 1);
    EXPECT_EQ(rule.tixingContent, kText);
    ASSERT_TRUE(rule.cond && rule.cond->leafConds);
    ASSERT_EQ(rule.cond->leafConds->size(), 1u);
    const auto& cond = *rule.cond->leafConds->front();
    EXPECT_EQ(cond.unitId, kSpeed);
    EXPECT_EQ(cond.rel, 1);
    EXPECT_EQ(cond.satisfyValue.nValue, 50);
    EXPECT_TRUE(cond.isCanSet());

    // The drive: the rule fires, the text is spoken and shown on the top screen.
    ConnectCar(kDrive, 2);
    // The recorder is read afresh on each call, so the condition can turn true while the drive
    // goes on.
    const auto spoken = [&] {
        const auto& s = host->recorder().spoken;
        return std::find(s.begin(), s.end(), kText) != s.end();
    };
    ASSERT_TRUE(Until(spoken, 60));
    host->advance(0.1);
    auto notice = std::dynamic_pointer_cast<KSMsgConntentView>(rootPage->view()->viewWithTag(KSMsgConntentView::kTag));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->label()->text(), kText);
    // Speech is a shared object that outlives the test, so it is stopped here and does not run on
    // into another test.
    ui::Speech::shared().stop();
}

// The instrument tab and the skin pickers on fake facades: pages and slots
// over the vehicle's boards, monitoring of the visible one, the menu's
// answers without boards, vehicle switches, shakes and skin choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/facade/DOZERUZSkinIdxInfo.h"
#include "client/facade/DOZERUZSkinInfo.h"
#include "platform/ui/Motion.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TabController.h"
#include "tests/ui/instruments/BoardTestKit.h"
#include "tests/ui/instruments/VIScreensFixture.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"
#include "ui/diagnosis/KSUnitStoreScenes.h"
#include "ui/instruments/KSInstrumentScenes.h"
#include "ui/instruments/KSMeterBoardFullScreenViewController.h"
#include "ui/instruments/KSMgrVIController.h"
#include "ui/instruments/KSVISkinMgrViewController.h"
#include "ui/instruments/KSVISkinSelViewController.h"
#include "ui/instruments/KSVITabServices.h"
#include "ui/instruments/KSVIUnitSelViewController.h"
#include "ui/shell/KSNaviBarView.h"
#include "platform/ui/Label.h"

namespace {

using vitest::Id;

// The services on vehicle 1 with the skin 501, noting which unit is
// monitored.
struct TabBoardServices : metertest::BoardServices {
    std::vector<uint32_t> monitored;  // unit ids in the order monitoring began
    bool live = false;
    // Another screen monitors: every begin is refused.
    bool busy = false;
    TabBoardServices() {
        vehicle = Id(1);
        skinCur = Id(501);
    }
    bool beginMonitorUnit(const _DEZUVUuid_t& unit, DEZUVDataUpdateDelegate* d) override {
        if (busy) return false;
        monitored.push_back(unit.data1);
        live = true;
        monitorDelegate = d;
        return true;
    }
    bool endMonitorUnit() override {
        live = false;
        monitorDelegate = nullptr;
        return true;
    }
    bool getSkin(const _DEZUVUuid_t& id, DOZERUZSkinInfo* out) override {
        // Marked by the skin's number, as the boards keep only the skin.
        out->bkFilePath = "skin" + std::to_string(id.data1);
        out->idxInfo = std::make_shared<DOZERUZSkinIdxInfo>();
        out->idxInfo->uuid = id;
        return true;
    }
};

struct FakeTab {
    std::vector<DOZERUZSkinIdxInfo> skins;
    bool shake = true;
    bool background = false;
    bool removeSkinAnswer = true;
    bool skinAnswer = true;  // the skin in use taken
    bool clearAnswer = true;
    std::vector<std::string> log;
    TabBoardServices* boards = nullptr;

    void addSkin(uint32_t n) {
        DOZERUZSkinIdxInfo s;
        s.uuid = Id(n);
        s.title = "Skin" + std::to_string(n);
        skins.push_back(s);
    }
    void install() {
        auto& t = KSVITabServices::shared();
        t.getSkinCnt = [this] { return static_cast<int>(skins.size()); };
        t.getSkinIdxInfo = [this](DOZERUZSkinIdxInfo* out, int i) {
            if (i < 0 || i >= static_cast<int>(skins.size())) return false;
            *out = skins[i];
            return true;
        };
        t.setCurVISkin = [this](const _DEZUVUuid_t& id) {
            log.push_back("skin:" + std::to_string(id.data1));
            if (!skinAnswer) return false;
            boards->skinCur = id;
            return true;
        };
        t.removeSkin = [this](const _DEZUVUuid_t& id) {
            log.push_back("removeSkin:" + std::to_string(id.data1));
            if (!removeSkinAnswer) return false;
            std::erase_if(skins, [&](auto& s) { return s.uuid == id; });
            return true;
        };
        t.clearUnitInVehicle = [this](const _DEZUVUuid_t& u, const _DEZUVUuid_t&) {
            log.push_back("clear:" + std::to_string(u.data1));
            return clearAnswer;
        };
        t.isShakeChangeSkin = [this] { return shake; };
        t.isBackground = [this] { return background; };
        t.addListener = [](const std::shared_ptr<IOLIOSGobalDelegate>&) {};
        t.removeListener = [](const IOLIOSGobalDelegate*) {};
    }
};

struct InstrumentTab : vitest::VIScreensOn<TabBoardServices> {
    // The tab's services are the screens' own.
    TabBoardServices& boards = fake;
    FakeTab tab;
    KSVITabServices savedTab = KSVITabServices::shared();

    void SetUp() override {
        VIScreensOn::SetUp();
        KSInstrumentScenes::registerAll();
        KSUnitStoreScenes::registerAll();
        tab.boards = &boards;
        tab.install();
        for (uint32_t s : {501, 502, 503}) tab.addSkin(s);
    }
    void TearDown() override {
        // The tab ends its monitoring on the boards' services before they go.
        nav->popToRootViewController(false);
        host.pump();
        KSVITabServices::shared() = savedTab;
        VIScreensOn::TearDown();
    }
    // A vehicle with boards numbered from `first`.
    void vehicle(uint32_t id, int boardCount, uint32_t first) {
        metertest::FakeServices::Vehicle v{Id(id), {}};
        for (int i = 0; i < boardCount; ++i) {
            fake.addUnit(first + i, "Board" + std::to_string(first + i));
            v.units.push_back(Id(first + i));
        }
        fake.vehicles.push_back(v);
    }
    std::shared_ptr<KSMgrVIController> openTab() {
        auto vc = std::make_shared<KSMgrVIController>(&boards);
        show(vc);
        host.render();
        return vc;
    }
    void scrollTo(KSMgrVIController& t, int page) {
        t.myScrollView->setContentOffset({page * t.myScrollView->frame().size.width, 0});
    }
    // The tab as the app shows it: a page of a tab controller, above the
    // tab bar, under the navigation.
    std::shared_ptr<ui::TabController> tabs;
    std::shared_ptr<KSMgrVIController> openInTabs() {
        auto vc = std::make_shared<KSMgrVIController>(&boards);
        tabs = std::make_shared<ui::TabController>();
        tabs->setPages({vc}, {{"KSMgrVIController_tab", {}, {}}});
        show(tabs);
        host.render();
        return vc;
    }
    std::vector<uint32_t> slotUnits(const KSMgrVIController& t) {
        std::vector<uint32_t> out;
        for (auto& slot : t.meterBoardViewArray) out.push_back(slot ? slot->unitUuid().data1 : 0);
        return out;
    }
};

TEST_F(InstrumentTab, VehicleWithoutBoardsHasNoPagesAndTheBoardEntriesAnswerNoUnit) {
    vehicle(1, 0, 10);
    auto t = openTab();
    EXPECT_EQ(t->pageControllerView->numberOfPages(), 0);
    EXPECT_EQ(t->barView->titleLabel()->text(), "KSMgrVIController_title");
    EXPECT_TRUE(boards.monitored.empty());
    for (int tag : {2, 3, 4}) t->selfMenuClick(tag);
    EXPECT_EQ(alertTitles(), std::vector<std::string>(3, "KSVINoUnitTitle"));
    // Sharing without a board shares the tab itself, and its message says so.
    t->selfMenuClick(6);
    // The share panel shows; its first target keeps the share.
    ASSERT_TRUE(host.answerAlert(0));
    ASSERT_EQ(host.recorder().shares.size(), 1u);
    EXPECT_EQ(host.recorder().shares.back(), "KSVIShareNoBoard");
    // A demo user hears the account alert first where the account matters.
    closeAlerts();
    fake.logined = false;
    t->selfMenuClick(2);
    t->selfMenuClick(1);
    EXPECT_EQ(alertTitles(), std::vector<std::string>(2, "NoOperator_DemoUser"));
}

// A board's name in the bar keeps one line: a long one ends in "…" inside
// the bar, never wraps into a second line cut off at the bar's foot.
TEST_F(InstrumentTab, ALongBoardNameKeepsOneLineInTheBar) {
    vehicle(1, 2, 10);
    const std::string name = "Weekend track day dials, wide";  // 29 characters, as a board may be named
    fake.findUnit(Id(10))->title = name;
    auto t = openTab();
    auto title = t->barView->titleLabel();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), name);
    const ui::TextStyle drawn = ui::TextLayout::fitted(title->text(), title->bounds().size, title->style());
    EXPECT_EQ(drawn.lineBreak, ui::LineBreak::TailTruncation) << "the name wraps";
    EXPECT_GT(ui::TextLayout::measure(title->text(), {1e7, 1e7}, drawn).width, title->bounds().width())
        << "the case needs a name wider than the bar";
    const double line = ui::TextLayout::measure(title->text(), {title->bounds().width(), 1e7}, drawn).height;
    EXPECT_LE(line, title->bounds().height() + 0.5) << "the one line is cut";
    const ui::Rect inBar = title->convertRect(title->bounds(), t->barView.get());
    EXPECT_GE(inBar.y(), 0);
    EXPECT_LE(inBar.maxY(), t->barView->bounds().height());
    // A short name reads whole at the bar's size.
    scrollTo(*t, 1);
    host.advance(1);
    EXPECT_EQ(title->text(), "Board11");
    EXPECT_EQ(ui::TextLayout::fitted(title->text(), title->bounds().size, title->style()).font.size,
              title->style().font.size);
}

TEST_F(InstrumentTab, AtMostThreeBoardViewsAndMonitoringFollowsTheVisiblePage) {
    vehicle(1, 6, 10);
    auto t = openTab();
    EXPECT_EQ(t->pageControllerView->numberOfPages(), 6);
    EXPECT_EQ(slotUnits(*t), (std::vector<uint32_t>{10, 11, 0, 0, 0, 0}));
    EXPECT_EQ(boards.monitored, std::vector<uint32_t>{10});
    EXPECT_EQ(t->barView->titleLabel()->text(), "Board10");
    for (int page : {3, 5, 4}) {
        scrollTo(*t, page);
        SCOPED_TRACE(page);
        EXPECT_EQ(t->currentPage(), page);
        EXPECT_LE(t->boardViewCount(), 3);
        EXPECT_EQ(boards.monitored.back(), 10u + page);
        EXPECT_TRUE(t->visibleBoard());
        EXPECT_TRUE(t->visibleBoard()->myTimer());
    }
    EXPECT_EQ(slotUnits(*t), (std::vector<uint32_t>{0, 0, 0, 13, 14, 15}));
    // Leaving the tab ends the monitoring; coming back begins it again.
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    host.pump();
    EXPECT_FALSE(boards.live);
    EXPECT_FALSE(t->bShowed);
    nav->popViewController(false);
    host.pump();
    EXPECT_TRUE(boards.live);
    EXPECT_EQ(boards.monitored.back(), 14u);
}

TEST_F(InstrumentTab, ARefusedBeginLeavesAnotherScreensMonitoringRunning) {
    vehicle(1, 3, 10);
    boards.busy = true;
    boards.live = true;
    auto t = openTab();
    EXPECT_TRUE(boards.monitored.empty());
    scrollTo(*t, 1);
    EXPECT_EQ(t->currentPage(), 1);
    EXPECT_TRUE(boards.live) << "a page change ends nothing of the other's";
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    host.pump();
    EXPECT_TRUE(boards.live) << "leaving the tab ends nothing of the other's";
    nav->popViewController(false);
    host.pump();
    nav->popToRootViewController(false);
    host.pump();
    t.reset();
    EXPECT_TRUE(boards.live);
    boards.busy = false;
    boards.live = false;
}

TEST_F(InstrumentTab, SwitchingVehiclesEmptiesTheSlotsAndReturnsToPageZero) {
    vehicle(1, 4, 10);
    vehicle(2, 2, 30);
    auto t = openTab();
    scrollTo(*t, 3);
    ASSERT_EQ(t->currentPage(), 3);
    boards.vehicle = Id(2);
    t->onVehicleSelChanged();
    EXPECT_EQ(t->currentPage(), 0);
    EXPECT_EQ(t->myScrollView->contentOffset().x, 0);
    EXPECT_EQ(slotUnits(*t), (std::vector<uint32_t>{30, 31}));
    EXPECT_EQ(t->myScrollView->contentSize().width, 2 * t->scrollFrame.size.width);
    // The shown tab watches the new vehicle's first board at once.
    EXPECT_TRUE(boards.live);
    EXPECT_EQ(boards.monitored.back(), 30u);
}

TEST_F(InstrumentTab, AnotherAccountWhileShownIsWatchedAgainOnTheSameBoard) {
    vehicle(1, 2, 10);
    auto t = openTab();
    ASSERT_EQ(boards.monitored, std::vector<uint32_t>{10});
    // The account's watch went with the swap: the same board is watched anew.
    t->onUserLoginedOnline(true, nullptr);
    EXPECT_EQ(boards.monitored, (std::vector<uint32_t>{10, 10}));
    EXPECT_TRUE(boards.live);
    t->onUserLogout();
    EXPECT_EQ(boards.monitored, (std::vector<uint32_t>{10, 10, 10}));
    EXPECT_TRUE(boards.live);
}

// A board placed while its meters could not be read yet (the account still
// opening after a sign-in) is no empty board for long: at the next update of
// the connection it shows its meters, at rest while the car is not connected.
TEST_F(InstrumentTab, ABoardPlacedBeforeItsMetersCouldBeReadShowsThemAtTheNextUpdate) {
    vehicle(1, 1, 10);
    boards.meters.clear();
    auto t = openTab();
    auto board = t->visibleBoard();
    ASSERT_TRUE(board);
    ASSERT_TRUE(board->meterViews().empty());
    boards.add(1, metertest::Pos(0, 0, 0.5f, 0.5f), 7);
    boards.add(1, metertest::Pos(0.5f, 0, 1, 0.5f), 7);
    t->onVehicleStatusUpdated(boards.vehicle, nullptr);
    host.render();
    ASSERT_EQ(board->meterViews().size(), 2u) << "the board stays empty";
    for (const auto& meter : board->meterViews()) {
        EXPECT_TRUE(meter->superview().get() == board.get()) << "a meter is not on its board";
        const ui::Rect at = meter->frame();
        EXPECT_GT(at.width(), 0);
        EXPECT_GT(at.height(), 0);
        EXPECT_TRUE(board->bounds().contains(at.center())) << "a meter lies off its board";
    }
}

TEST_F(InstrumentTab, DeletingTheLastPageMovesToTheNewLastPage) {
    vehicle(1, 3, 10);
    auto t = openTab();
    scrollTo(*t, 2);
    t->selfMenuClick(3);
    ASSERT_TRUE(host.answerAlert(1));
    host.pump();
    EXPECT_TRUE(fake.logged("removeInVehicle:12"));
    EXPECT_EQ(t->pageControllerView->numberOfPages(), 2);
    EXPECT_EQ(t->currentPage(), 1);
    EXPECT_EQ(boards.monitored.back(), 11u);
    // Reset clears the visible board at once.
    t->selfMenuClick(4);
    EXPECT_EQ(tab.log.back(), "clear:11");
}

TEST_F(InstrumentTab, OffScreenChangesWaitForTheNextAppearance) {
    vehicle(1, 1, 10);
    auto t = openTab();
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    host.pump();
    t->onVehicleStatusUpdated(Id(1), nullptr);
    EXPECT_TRUE(t->bDataUpdated);
    fake.vehicles[0].units.insert(fake.vehicles[0].units.begin(), Id(99));
    fake.addUnit(99, "FromStore");
    t->unitAddedInSearchViewController(*std::make_shared<KSUnitSearchViewController>());
    EXPECT_TRUE(t->bScrollViewUpdated);
    EXPECT_EQ(t->pageControllerView->numberOfPages(), 1);
    nav->popViewController(false);
    host.pump();
    EXPECT_FALSE(t->bDataUpdated);
    EXPECT_FALSE(t->bScrollViewUpdated);
    EXPECT_EQ(t->pageControllerView->numberOfPages(), 2);
    EXPECT_EQ(slotUnits(*t)[0], 99u);
    // Background mode ignores data updates; a picked board goes in at the visible page.
    tab.background = true;
    t->onUpdated();
    t->viUnitSelViewController(*std::make_shared<KSVIUnitSelViewController>(), Id(10));
    EXPECT_TRUE(fake.logged("insert:10@0"));
}

TEST_F(InstrumentTab, TwoShakesWithinTheGapChangeTheSkinOnce) {
    vehicle(1, 2, 10);
    auto t = openTab();
    ASSERT_GT(ui::Motion::shared().listeners(), 0u);
    host.advance(2);  // past the gap since the tab was made
    ui::Motion::shared().setAcceleration(2.5, 0, -1);
    host.advance(0.1);
    ui::Motion::shared().setAcceleration(0, 0, -1);
    host.advance(0.5);
    ui::Motion::shared().setAcceleration(0, -2.5, -1);
    host.advance(0.1);
    ui::Motion::shared().setAcceleration(0, 0, -1);
    EXPECT_EQ(tab.log, std::vector<std::string>{"skin:502"});
    EXPECT_EQ(t->visibleBoard()->skinInfo()->bkFilePath, "skin502");
    // Past the gap the next shake takes the next skin, wrapping at the end.
    host.advance(1.3);
    t->onAcceleration(0, 0, 3);
    host.advance(1.3);
    t->onAcceleration(0, 0, 3);
    EXPECT_EQ(tab.log, (std::vector<std::string>{"skin:502", "skin:503", "skin:501"}));
    // A gentle move or the setting off changes nothing.
    host.advance(1.3);
    t->onAcceleration(1.9, 1.9, 1.9);
    tab.shake = false;
    t->onAcceleration(3, 3, 3);
    EXPECT_EQ(tab.log.size(), 3u);
    // Not on screen: no samples.
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    host.pump();
    EXPECT_EQ(ui::Motion::shared().listeners(), 0u);
}

TEST_F(InstrumentTab, ShakeWithTheCurrentSkinMissingTakesIndexOne) {
    vehicle(1, 1, 10);
    auto t = openTab();
    for (size_t count : {3u, 1u}) {
        tab.skins.resize(count);
        boards.skinCur = Id(999);
        tab.log.clear();
        host.advance(1.3);
        t->onAcceleration(3, 0, 0);
        EXPECT_EQ(tab.log, std::vector<std::string>{count == 1 ? "skin:501" : "skin:502"}) << count;
    }
}

TEST_F(InstrumentTab, SkinPickerChoiceGoesToTheTabAndRowsFollowTheStore) {
    vehicle(1, 2, 10);
    auto t = openTab();
    t->selfMenuClick(0);
    host.pump();
    auto picker = std::dynamic_pointer_cast<KSVISkinSelViewController>(top());
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->skinDatas.size(), 3u);
    // One store visit adds two skins at the head of the local list.
    tab.skins.insert(tab.skins.begin(), tab.skins[0]);
    tab.skins.insert(tab.skins.begin(), tab.skins[0]);
    tab.skins[0].uuid = Id(601);
    tab.skins[1].uuid = Id(602);
    picker->unitAddedInSearchViewController(*std::make_shared<KSUnitSearchViewController>());
    ASSERT_EQ(picker->skinDatas.size(), 5u);
    EXPECT_EQ(picker->skinDatas[0]->uuid, Id(601));
    EXPECT_EQ(picker->skinDatas[1]->uuid, Id(602));
    picker->didSelectRow(*picker->unitTableView, {0, 1});
    host.pump();
    EXPECT_EQ(tab.log, std::vector<std::string>{"skin:602"});
    EXPECT_EQ(top(), t);
    EXPECT_EQ(t->visibleBoard()->skinInfo()->bkFilePath, "skin602");
}

TEST_F(InstrumentTab, ASkinNotTakenIsSaidAndTheBoardsKeepTheSkinInUse) {
    vehicle(1, 1, 10);
    auto t = openTab();
    const std::string before = t->visibleBoard()->skinInfo() ? t->visibleBoard()->skinInfo()->bkFilePath.value_or("") : "";
    const _DEZUVUuid_t inUse = boards.skinCur;
    tab.skinAnswer = false;
    ASSERT_NO_FATAL_FAILURE(tapView(*t->barView->rightBtn()));
    ASSERT_NO_FATAL_FAILURE(tapMenuItem(0));
    auto picker = std::dynamic_pointer_cast<KSVISkinSelViewController>(top());
    ASSERT_TRUE(picker);
    ASSERT_NO_FATAL_FAILURE(tapRow(*picker->unitTableView, 1));
    host.pump();
    EXPECT_EQ(tab.log, std::vector<std::string>{"skin:502"});
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_EQ(boards.skinCur, inUse);
    const std::string after = t->visibleBoard()->skinInfo() ? t->visibleBoard()->skinInfo()->bkFilePath.value_or("") : "";
    EXPECT_EQ(after, before) << "the board took a skin that was not kept";
}

// The skin in use gone from the manager's list, Back hands the list's first
// skin over: the manager itself when opened alone, the tab when the manager
// is opened beside it. Refused, the refusal is said once, the manager still
// goes, and the tab's boards keep the skin they showed. (That the facade
// keeps the stored skin on a refusal is the facade's own test.)
TEST_F(InstrumentTab, TheSkinManagerSaysAHandedOverSkinNotTaken) {
    vehicle(1, 1, 10);
    for (const bool besideTheTab : {false, true}) {
        SCOPED_TRACE(besideTheTab ? "the manager beside the tab" : "the manager alone");
        nav->popToRootViewController(false);
        host.pump();
        closeAlerts();
        tab.log.clear();
        tab.skinAnswer = true;
        boards.skinCur = Id(999);  // the skin in use, gone from the list
        std::shared_ptr<KSMgrVIController> t;
        if (besideTheTab) t = openTab();
        ASSERT_TRUE(!t || t->visibleBoard());
        auto mgr = ui::Scenes::shared().instantiateAs<KSVISkinMgrViewController>("mgr_viskin", "KSVISkinMgrViewController");
        ASSERT_TRUE(mgr);
        if (t) {
            std::weak_ptr<KSMgrVIController> weak = t;
            mgr->seledTarget = t;
            mgr->seledSelector = [weak](int i) {
                if (auto s = weak.lock()) s->skinUpdate(i);
            };
        }
        show(mgr);
        host.render();
        ASSERT_EQ(mgr->curUuid, Id(999));
        tab.skinAnswer = false;
        auto bar = mgr->naviBarView.lock();
        ASSERT_TRUE(bar && bar->leftBtn());
        ASSERT_NO_FATAL_FAILURE(tapView(*bar->leftBtn()));
        host.pump();
        EXPECT_EQ(tab.log, std::vector<std::string>{"skin:501"});
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
        EXPECT_NE(top(), mgr) << "the manager stayed after the refused handover";
        if (t) {
            ASSERT_TRUE(t->visibleBoard()->skinInfo());
            EXPECT_EQ(t->visibleBoard()->skinInfo()->bkFilePath, "skin999") << "the board took a skin that was not kept";
        }
    }
}

// The contrast of two colours as the readability of text is judged: 1 for
// the same, 21 for black on white. Below 3 a title blurs into its ground.
double Contrast(const ui::Color& a, const ui::Color& b) {
    auto lum = [](const ui::Color& c) {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The picker opened from the tab's "..." menu, as a person sees it: the
// skins, and under them the store's button in white on the blue of the
// pages' other full-width buttons.
TEST_F(InstrumentTab, SkinPickerShowsItsStoreButtonReadably) {
    ui::Strings::shared().set("KSVISkinSelViewController_title", "Skins");
    ui::Strings::shared().set("KSVISkinSelViewController_download", "More skins");
    vehicle(1, 1, 10);
    auto t = openTab();
    ASSERT_NO_FATAL_FAILURE(tapView(*t->barView->rightBtn()));
    ASSERT_NO_FATAL_FAILURE(tapMenuItem(0));
    auto picker = std::dynamic_pointer_cast<KSVISkinSelViewController>(top());
    ASSERT_TRUE(picker);
    const auto& button = *picker->downloadButton;
    EXPECT_EQ(button.currentTitle(), "More skins");
    ASSERT_TRUE(button.backgroundColor());
    EXPECT_GE(Contrast(button.currentTitleColor(), *button.backgroundColor()), 3.0);
    std::string why;
    EXPECT_TRUE(host.matchesReference("vi_skin_picker", &why)) << why;
}

TEST_F(InstrumentTab, SkinManagerDeletesAndHandsOverTheFirstRemainingSkin) {
    vehicle(1, 1, 10);
    auto t = openTab();
    auto mgr = ui::Scenes::shared().instantiateAs<KSVISkinMgrViewController>("mgr_viskin", "KSVISkinMgrViewController");
    ASSERT_TRUE(mgr);
    std::weak_ptr<KSMgrVIController> weak = t;
    mgr->seledTarget = t;
    mgr->seledSelector = [weak](int i) {
        if (auto s = weak.lock()) s->skinUpdate(i);
    };
    show(mgr);
    host.render();
    ASSERT_EQ(mgr->curUuid, Id(501));
    // A refused deletion keeps the row.
    tab.removeSkinAnswer = false;
    mgr->commitDelete(*mgr->unitTableVIew, {0, 0});
    EXPECT_EQ(mgr->skinDatas.size(), 3u);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    closeAlerts();
    tab.removeSkinAnswer = true;
    mgr->commitDelete(*mgr->unitTableVIew, {0, 0});
    mgr->commitDelete(*mgr->unitTableVIew, {0, 0});
    // The last skin cannot go.
    EXPECT_FALSE(mgr->canEditRow(*mgr->unitTableVIew, {0, 0}));
    mgr->commitDelete(*mgr->unitTableVIew, {0, 0});
    ASSERT_EQ(mgr->skinDatas.size(), 1u);
    mgr->goBack();
    host.pump();
    EXPECT_EQ(tab.log.back(), "skin:503");
    EXPECT_EQ(t->visibleBoard()->skinInfo()->bkFilePath, "skin503");
}

TEST_F(InstrumentTab, SkinManagerKeepsTheCurrentSkinWhenOthersGo) {
    auto mgr = ui::Scenes::shared().instantiateAs<KSVISkinMgrViewController>("mgr_viskin", "KSVISkinMgrViewController");
    fake.logined = true;
    show(mgr);
    boards.skinCur = Id(502);
    mgr->curUuid = Id(502);
    mgr->commitDelete(*mgr->unitTableVIew, {0, 0});
    mgr->goBack();
    host.pump();
    EXPECT_EQ(tab.log, std::vector<std::string>{"removeSkin:501"});
}

TEST_F(InstrumentTab, OnATabPageTheDotsShowAboveTheTabBarAndAFingerOnThemTurnsThePage) {
    vehicle(1, 2, 10);
    auto t = openInTabs();
    const ui::Rect page = t->view()->convertRect(t->view()->bounds(), nullptr);
    ASSERT_EQ(page.height(), 568 - ui::TabController::kBarHeight);
    const ui::Rect dots = t->pageControllerView->convertRect(t->pageControllerView->bounds(), nullptr);
    const ui::Rect bar = tabs->tabBar()->convertRect(tabs->tabBar()->bounds(), nullptr);
    EXPECT_LE(dots.maxY(), bar.minY()) << "the dots lie under the tab bar";
    EXPECT_GT(dots.minY(), page.minY());
    // The pages fill the room between the title bar and the dots.
    const ui::Rect pages = t->myScrollView->convertRect(t->myScrollView->bounds(), nullptr);
    EXPECT_LE(pages.maxY(), dots.minY());
    EXPECT_EQ(t->scrollFrame.size, t->myScrollView->frame().size);
    EXPECT_EQ(t->visibleBoard()->frame().size, t->scrollFrame.size);
    // The right half of the dots steps to the next board, the left half back.
    const ui::Point right{dots.midX() + 40, dots.midY()};
    ASSERT_EQ(host.window().root()->hitTest(right), t->pageControllerView);
    host.tap(right);
    host.advance(1);
    EXPECT_EQ(t->currentPage(), 1);
    EXPECT_EQ(t->myScrollView->contentOffset().x, t->scrollFrame.size.width);
    ASSERT_TRUE(t->visibleBoard());
    EXPECT_EQ(t->visibleBoard()->unitUuid(), Id(11));
    EXPECT_EQ(t->barView->titleLabel()->text(), "Board11");
    EXPECT_EQ(boards.monitored.back(), 11u);
    host.tap({dots.midX() - 40, dots.midY()});
    host.advance(1);
    EXPECT_EQ(t->currentPage(), 0);
    EXPECT_EQ(t->visibleBoard()->unitUuid(), Id(10));
}

TEST_F(InstrumentTab, ABoardAddedFromMyBoardsIsReachedByASidewaysDragAndATapStillOpensTheFullScreen) {
    vehicle(1, 1, 10);
    fake.addUnit(20, "Spare");  // one of the account's boards the vehicle lacks
    auto t = openInTabs();
    ASSERT_EQ(t->pageControllerView->numberOfPages(), 1);
    tapView(*t->barView->rightBtn());
    tapMenuItem(1);  // "KSVICtrlMenu_CreateMB"
    tapMenuItem(1);  // "AddUnitFromMyUnits"
    auto picker = std::dynamic_pointer_cast<KSVIUnitSelViewController>(top());
    ASSERT_TRUE(picker);
    tapRow(*picker->unitTableView, 0);
    ASSERT_EQ(top(), tabs);
    ASSERT_EQ(t->pageControllerView->numberOfPages(), 2);
    // The picked board went in at the visible page; the other is one drag away.
    EXPECT_EQ(t->visibleBoard()->unitUuid(), Id(20));
    const ui::Rect pages = t->myScrollView->convertRect(t->myScrollView->bounds(), nullptr);
    const double y = pages.y() + pages.height() / 2;
    host.drag({280, y}, {40, y});
    host.advance(1);
    EXPECT_EQ(top(), tabs) << "the drag opened the full screen";
    EXPECT_EQ(t->currentPage(), 1);
    EXPECT_EQ(t->myScrollView->contentOffset().x, t->scrollFrame.size.width);
    ASSERT_TRUE(t->visibleBoard());
    EXPECT_EQ(t->visibleBoard()->unitUuid(), Id(10));
    EXPECT_EQ(t->barView->titleLabel()->text(), "Board10");
    // And back.
    host.drag({40, y}, {280, y});
    host.advance(1);
    EXPECT_EQ(t->currentPage(), 0);
    EXPECT_EQ(top(), tabs);
    // A drag too short to turn the page settles back and opens nothing.
    host.drag({200, y}, {150, y});
    host.advance(1);
    EXPECT_EQ(t->currentPage(), 0);
    EXPECT_EQ(t->myScrollView->contentOffset().x, 0);
    EXPECT_EQ(top(), tabs);
    // A tap on the board opens it on the full screen.
    host.tap({160, y});
    host.advance(1);
    auto full = std::dynamic_pointer_cast<KSMeterBoardFullScreenViewController>(top());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->unitUuid(), Id(20));
}

TEST_F(InstrumentTab, ABoardTheVehicleRefusesGetsNoPageAndIsSaid) {
    vehicle(1, 1, 10);
    fake.addUnit(20, "Spare");
    fake.refused = {"insert"};
    auto t = openInTabs();
    tapView(*t->barView->rightBtn());
    tapMenuItem(1);
    tapMenuItem(1);
    auto picker = std::dynamic_pointer_cast<KSVIUnitSelViewController>(top());
    ASSERT_TRUE(picker);
    tapRow(*picker->unitTableView, 0);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_EQ(top(), tabs);
    EXPECT_EQ(t->pageControllerView->numberOfPages(), 1);
    EXPECT_EQ(slotUnits(*t), std::vector<uint32_t>{10});
}

TEST_F(InstrumentTab, ARefusedDeleteOrResetIsSaidAndTheBoardStays) {
    vehicle(1, 2, 10);
    fake.removeAnswer = false;
    tab.clearAnswer = false;
    auto t = openInTabs();
    tapView(*t->barView->rightBtn());
    tapMenuItem(3);  // "KSVICtrlMenu_DelMB"
    ASSERT_TRUE(host.answerAlert(1));  // the confirmation's OK
    host.advance(1);
    EXPECT_TRUE(fake.logged("removeInVehicle:10"));
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"DelTishi", "DEZUV_Ret_failed"}));
    EXPECT_EQ(t->pageControllerView->numberOfPages(), 2);
    EXPECT_EQ(t->visibleBoard()->unitUuid(), Id(10));
    EXPECT_EQ(boards.monitored.back(), 10u);
    closeAlerts();
    tapView(*t->barView->rightBtn());
    tapMenuItem(4);  // "KSVICtrlMenu_ResetMB"
    EXPECT_EQ(tab.log.back(), "clear:10");
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
}

}  // namespace

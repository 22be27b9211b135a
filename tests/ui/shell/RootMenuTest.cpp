// The root container and the side menu on the facade's seam: the header's
// figures, the vehicle row, the connect button's checks and the menu rows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/share/FeedbackPanel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/TextLayout.h"
#include "tests/platform/ui/TapKit.h"
#include "tests/ui/LabelFitKit.h"
#include "tests/ui/shell/FakeAppServices.h"
#include "ui/shell/KSMgrController.h"
#include "ui/shell/KSOtherMapController.h"
#include "ui/shell/KSRootContentController.h"
#include "ui/shell/KSRootController.h"
#include "ui/shell/KSRootMenuController.h"
#include "ui/shell/KSRootMeunTableController.h"
#include "ui/shell/KSRootScenes.h"
#include "platform/ui/RecordingCanvas.h"
#include "ui/shell/StaticTools.h"

namespace fs = std::filesystem;

namespace {

// With no string table a key answers itself, so the texts show their parts.
TEST(RootMenuFigures, DrivingTimeAndDistance) {
    ui::Strings::shared().clear();
    struct Case {
        int seconds;
        const char* text;
    };
    // Seconds are cut to whole minutes, so 59 gives 0 and 3599 gives 59. A part that is zero is
    // left out once there are hours: 3600 is "1 Hour". From eleven hours on the minutes are
    // dropped: 39599 is 10 hours 59, while 39660, eleven hours and one minute, is just "11 Hour".
    for (const Case c : {Case{0, "0 Minite"}, Case{59, "0 Minite"}, Case{3599, "59 Minite"}, Case{3600, "1 Hour"},
                         Case{3660, "1 Hour1 Minite"}, Case{39599, "10 Hour59 Minite"}, Case{39600, "11 Hour"},
                         Case{39660, "11 Hour"}})
        EXPECT_EQ(KSRootMenuController::driveTimeText(c.seconds), c.text) << c.seconds;
    struct Dist {
        int metres;
        const char* text;
    };
    // Metres are rounded to the nearest kilometre with halves going up: 499 gives 0, 500 and 1499
    // give 1. The last case is the largest 32-bit int, 2147483.647 km, which must come out as
    // 2147484; adding 500 to it in an int would overflow.
    for (const Dist d : {Dist{0, "0 KeloMeter"}, Dist{499, "0 KeloMeter"}, Dist{500, "1 KeloMeter"},
                         Dist{1499, "1 KeloMeter"}, Dist{2147483647, "2147484 KeloMeter"}})
        EXPECT_EQ(KSRootMenuController::distanceText(d.metres), d.text) << d.metres;
}

// Builds the real root scene, menu and menu table over a FakeAppState. A test changes state, calls
// refresh() where the labels must follow, and reads the outcome from the controls, the host's
// recorder or the fake's call counts.
class RootMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Strings::shared().clear();
        ui::Scenes::shared().clear();
        StaticTools::setAppDocDir(docs.string());
        // The fake services are in place before any controller is made, so none of them meets the
        // real facade.
        KSAppServices::shared() = state.services();
        KSRootScenes::registerAll();
        // Plain pages under the names the menu opens. They are enough to see what is pushed,
        // without loading the real screens.
        for (const char* id : {"KSOtherSettingController", "KSOtherHelpController", "KSOtherAboutController"})
            ui::Scenes::shared().registerScene("other", id, [] { return std::make_shared<ui::ViewController>(); });
        // The map is registered with its own class because a test below also asks for its shared
        // instance.
        ui::Scenes::shared().registerScene("other", "KSOtherMapController",
                                           [] { return std::make_shared<KSOtherMapController>(); });
        ui::Scenes::shared().registerScene("mgr_vehicle", "KSKestrovaneController",
                                           [] { return std::make_shared<ui::ViewController>(); });
        ui::Scenes::shared().registerScene("mgr_user", "KSUserEditController",
                                           [] { return std::make_shared<ui::ViewController>(); });
        ui::Scenes::shared().registerScene("mgr_user", "KSUserLoginController",
                                           [] { return std::make_shared<ui::ViewController>(); });
        root = ui::Scenes::shared().instantiateAs<KSRootController>("Main", "KSRootController");
        ASSERT_TRUE(root);
        host.setRoot(root);
        // The menu is opened and rendered before its controls are fetched, so that the views
        // behind them are loaded and laid out.
        root->showMenu(false);
        host.render();
        menu = std::dynamic_pointer_cast<KSRootMenuController>(root->menuController());
        ASSERT_TRUE(menu);
        // The menu holds its table weakly; the fixture's shared pointer keeps it alive for the
        // test.
        table = menu->contentController.lock();
        ASSERT_TRUE(table);
    }
    void TearDown() override {
        // The host lets go of the root before the services and scenes under it are replaced.
        host.setRoot(nullptr);
        KSOtherMapController::destory();
        // A test's factory may capture that test's locals by reference, so it must not stay behind
        // in this process-wide slot.
        KSRootMeunTableController::servicePageFactory() = nullptr;
        KSAppServices::shared() = KSAppServices::facade();
        ui::Scenes::shared().clear();
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        fs::remove_all(docs, ec);
    }
    // Changing the fake's state alone redraws nothing; both halves of the menu are asked to read
    // it again.
    void refresh() {
        menu->updateUserInfo();
        table->updateVehicleStatus();
    }
    std::string lastAlert() { return host.recorder().alerts.empty() ? "" : host.recorder().alerts.back().title; }

    // Named by process only: the tests of one process use the same folder in turn, and each
    // removes it at its end.
    fs::path docs = fs::temp_directory_path() / ("kv_rootmenu_" + std::to_string(::getpid()));
    // Declared ahead of the host and the controllers, so it is destroyed after them and the
    // services that refer to it stay valid until they are gone.
    FakeAppState state;
    ui::TestHost host;
    std::shared_ptr<KSRootController> root;
    std::shared_ptr<KSRootMenuController> menu;
    std::shared_ptr<KSRootMeunTableController> table;
};

TEST_F(RootMenu, TheMainSceneHoldsTheTabsInTheContentPage) {
    EXPECT_EQ(KSRootController::getInstance(), root);
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(root->mainController());
    ASSERT_TRUE(nav);
    // The tab controller is the bottom page of the stack, the one that remains when all others are
    // popped.
    EXPECT_EQ(nav->viewControllers().front(), KSMgrController::getInstance());
    // No feature page is registered here: the tab controller goes without them.
    EXPECT_EQ(KSRootScenes::missingTabPages(), KSRootScenes::tabPageIds());
    EXPECT_TRUE(KSMgrController::getInstance()->pages().empty());
}

TEST_F(RootMenu, TabPagesComeInTheirOrderAndMissingOnesAreLeftOut) {
    // Registered in the opposite order to the one expected below, which shows that the tabs follow
    // the list of page ids and not the order of registration.
    for (const char* id : {"KSMgrFuelController", "KSMgrVIController"})
        ui::Scenes::shared().registerScene("Main", id, [] { return std::make_shared<ui::ViewController>(); });
    // A new tab controller is made because the one from SetUp was built when no tab page was
    // registered.
    auto tabs = ui::Scenes::shared().instantiateAs<KSMgrController>("Main", "KSMgrController");
    ASSERT_TRUE(tabs);
    std::vector<std::string> ids;
    for (const auto& page : tabs->pages()) ids.push_back(page->sceneIdentifier());
    EXPECT_EQ(ids, (std::vector<std::string>{"KSMgrVIController", "KSMgrFuelController"}));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // The list of missing pages follows the latest build and keeps the tab order: five ids less
    // the two registered leave these three.
    EXPECT_EQ(KSRootScenes::missingTabPages(),
              (std::vector<std::string>{"KSMgrDiagController", "KSMgrWarnController", "KSMgrDRController"}));
}

// Each tab item shows its picture above its title, in the band the bar keeps
// for it: the build draws them as it draws the other pictures.
TEST_F(RootMenu, EveryTabItemShowsItsPictureAboveItsTitle) {
    for (const std::string& id : KSRootScenes::tabPageIds())
        ui::Scenes::shared().registerScene("Main", id, [] { return std::make_shared<ui::ViewController>(); });
    auto tabs = ui::Scenes::shared().instantiateAs<KSMgrController>("Main", "KSMgrController");
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->pages().size(), 5u);
    auto bar = tabs->tabBar();
    // Records the drawing calls with their arguments, so positions can be checked as numbers
    // without a reference picture.
    ui::RecordingCanvas rc;
    bar->draw(rc);
    const auto images = rc.opsNamed("drawImage");
    const auto titles = rc.opsNamed("drawText");
    ASSERT_EQ(titles.size(), 5u);
    // The loop pairs the i-th picture with the i-th title, which holds only if there are five of
    // each.
    ASSERT_EQ(images.size(), 5u) << "a tab item without its picture";
    // The bar is split evenly: at a width of 320 each tab gets 64, and the third picture must lie
    // between 128 and 192.
    const double w = bar->bounds().width() / 5;
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(titles[i].text);
        const double x = images[i].args[0], y = images[i].args[1], iw = images[i].args[2], ih = images[i].args[3];
        EXPECT_GE(x, w * double(i));
        EXPECT_LE(x + iw, w * double(i + 1));
        EXPECT_GE(y, 0);
        // Half a unit of overlap is allowed for rounding.
        EXPECT_LE(y + ih, titles[i].args[1] + 0.5) << "the picture runs into the title";
        EXPECT_GE(ih, 20) << "the picture does not fill the band above the title";
    }
}

TEST_F(RootMenu, APanOnTheContentPageMovesTheMenu) {
    auto content = std::dynamic_pointer_cast<KSRootContentController>(root->mainController());
    ASSERT_TRUE(content);
    // SetUp leaves the menu open, so it is closed first; otherwise the small pan would have
    // nothing to prove.
    root->hideMenu(false);
    content->panGestureRecognized(10);
    EXPECT_FALSE(root->menuShown());
    // One past the threshold opens the menu and the same distance the other way closes it. A pan
    // of exactly the threshold is not tested here.
    content->panGestureRecognized(KSRootContentController::kPanThreshold + 1);
    EXPECT_TRUE(root->menuShown());
    content->panGestureRecognized(-(KSRootContentController::kPanThreshold + 1));
    EXPECT_FALSE(root->menuShown());
}

TEST_F(RootMenu, TheHeaderFollowsTheLogin) {
    state.logined = true;
    state.stat = std::make_shared<DEZUVUserStatusInfo>();
    state.stat->score = 120;
    state.stat->level = 3;
    // 1500 m is half way between two kilometres and shows as 2; 3660 s shows as one hour and one
    // minute.
    state.stat->driveDist = 1500;
    state.stat->driveTime = 3660;
    refresh();
    EXPECT_EQ(menu->userNameWelcome->text(), "driver");
    EXPECT_EQ(menu->userNameWelcome->style().color, ui::Color::black());
    EXPECT_EQ(menu->eidtUserBtn->currentTitle(), "RootMenuUser_Edit");
    EXPECT_EQ(menu->userScoreLabel->text(), "RootMenuUser_Score 120");
    EXPECT_EQ(menu->userLevelLabel->text(), "RootMenuUser_Level 3");
    EXPECT_EQ(menu->userDistanceLabel->text(), "RootMenuUser_Distance 2 KeloMeter");
    EXPECT_EQ(menu->userDriveTimeLabel->text(), "RootMenuUser_DriveTime 1 Hour1 Minite");
    EXPECT_FALSE(menu->userImageView->image().isNull());

    state.logined = false;
    // With the status pointer empty the figures fall back to 0 instead of keeping those of the
    // last user.
    state.stat.reset();
    refresh();
    EXPECT_EQ(menu->userNameWelcome->text(), "RootMenuUser_Null");
    EXPECT_EQ(menu->userNameWelcome->style().color, ui::Color::rgb(1, 0, 0, 1));
    EXPECT_EQ(menu->eidtUserBtn->currentTitle(), "RootMenuUser_RegLogin");
    EXPECT_EQ(menu->userScoreLabel->text(), "RootMenuUser_Score 0");
    EXPECT_EQ(menu->userDriveTimeLabel->text(), "RootMenuUser_DriveTime 0 Minite");

    // The same button serves both cases: with nobody logged in it leads to the login page, and the
    // menu closes behind it.
    menu->editUser();
    host.render();
    EXPECT_EQ(host.recorder().pushes.back(), "KSUserLoginController");
    EXPECT_FALSE(root->menuShown());
}

TEST_F(RootMenu, TheVehicleRowNamesTheVehicleAndItsConnection) {
    state.logined = false;
    refresh();
    EXPECT_EQ(table->vehicleNameLabel->text(), "RootMenuVehicle_NULL");
    EXPECT_EQ(table->vehicleStatusLabel->text(), "VehicleUnConnected");

    state.logined = true;
    state.plate = "KV-2026";
    state.connected = true;
    refresh();
    EXPECT_EQ(table->vehicleNameLabel->text(), "KV-2026");
    EXPECT_EQ(table->vehicleStatusLabel->text(), "Connected");

    // No registration: the position in the list plus one; a vehicle not in
    // the list answers the count, so it is named one past the last.
    ui::Strings::shared().set("VehicleDefTitleFormat", "Vehicle %d");
    // With the plate empty the name comes from the format and the index: 1 plus one gives "Vehicle
    // 2".
    state.plate.clear();
    state.connected = false;
    state.vehicleIdx = 1;
    refresh();
    EXPECT_EQ(table->vehicleNameLabel->text(), "Vehicle 2");
    EXPECT_EQ(table->vehicleStatusLabel->text(), "VehicleUnConnected");
    // A vehicle missing from a list of four: the index answers 4, and one more gives 5.
    state.vehicleKnown = false;
    state.vehicleIdx = 4;
    refresh();
    EXPECT_EQ(table->vehicleNameLabel->text(), "Vehicle 5");
}

// The states a connection passes through read whole at the row's own size
// beside "Change", the longer ones over two lines rather than in small type;
// "Change" and the connect button still take a finger.
TEST_F(RootMenu, EveryConnectionStateReadsWholeAtItsSize) {
    state.logined = true;
    state.plate = "KV-2026";
    state.connected = true;
    for (const char* text : {"Not connected", "Waiting for the adapter", "Setting up the adapter", "Connected"}) {
        SCOPED_TRACE(text);
        state.statusText = text;
        refresh();
        host.render();
        auto& label = *table->vehicleStatusLabel;
        // Stops here if the label shows another text, since the measurements below would then be
        // about the wrong words.
        ASSERT_EQ(label.text(), text);
        EXPECT_EQ(labelfit::ReadsWholeOverItsLines(label), "");
        // Converted to window coordinates, because the label, the button and the cell may have
        // different parents and their own rectangles cannot be compared.
        const ui::Rect at = label.convertRect(label.bounds(), nullptr);
        const ui::Rect change = table->changeVehicleBtn->convertRect(table->changeVehicleBtn->bounds(), nullptr);
        const ui::Rect name = table->vehicleNameLabel->convertRect(table->vehicleNameLabel->bounds(), nullptr);
        const ui::Rect row = table->vehicleStatusCell->convertRect(table->vehicleStatusCell->bounds(), nullptr);
        EXPECT_LE(at.maxX(), change.minX()) << "the state runs under \"Change\"";
        // Two units of overlap are accepted between the boxes of the name and the state.
        EXPECT_GE(at.minY(), name.maxY() - 2) << "the state runs over the vehicle's name";
        EXPECT_LE(at.maxY(), row.maxY()) << "the state runs out of its row";
        // Checked for each state, since a longer text could grow over the buttons and take their
        // touches.
        EXPECT_TRUE(uitap::Reachable(host, *table->changeVehicleBtn));
        EXPECT_TRUE(uitap::Reachable(host, *table->connectVehicleBtn));
    }
}

TEST_F(RootMenu, ConnectingAsksWhereItMust) {
    // Nobody logged in: only the alert.
    state.logined = false;
    table->connectOrDisconnectVehicle();
    EXPECT_EQ(lastAlert(), "NoOperator_DemoUser");
    EXPECT_TRUE(host.answerAlert(0));
    EXPECT_EQ(state.count("connectVehicle"), 0);

    // No adapter bound: asks, connects after OK.
    state.logined = true;
    table->connectOrDisconnectVehicle();
    EXPECT_EQ(lastAlert(), "KSVehicleNoBindConnectTishi");
    // The question alone must not connect; the count rises only after the answer.
    EXPECT_EQ(state.count("connectVehicle"), 0);
    EXPECT_TRUE(host.answerAlert(1));
    EXPECT_EQ(state.count("connectVehicle"), 1);
    // Lets the half second pass in which the connect button takes no further tap, so that the next
    // call is taken as a new request.
    host.advance(1);

    // Connected: asks, disconnects after OK; cancel leaves it.
    table->connectOrDisconnectVehicle();
    EXPECT_EQ(lastAlert(), "KSVehicleDisConnectTishi");
    // Button 0 is cancel and button 1 is OK in this question, as in the one before.
    EXPECT_TRUE(host.answerAlert(0));
    EXPECT_EQ(state.count("disconnectVehicle"), 0);
    table->connectOrDisconnectVehicle();
    EXPECT_TRUE(host.answerAlert(1));
    EXPECT_EQ(state.count("disconnectVehicle"), 1);

    // Only the adapter's name or only its address: at once.
    const size_t alerts = host.recorder().alerts.size();
    // Either half of the adapter's identity is enough to skip the question. The vehicle is set
    // back to unconnected in each round, because the round before connected it and the call would
    // then ask to disconnect.
    for (const auto& [addr, name] : {std::pair<std::string, std::string>{"00-11-22-33-44-55", ""}, {"", "YARX"}}) {
        state.connected = false;
        state.btAddr = addr;
        state.btName = name;
        table->connectOrDisconnectVehicle();
        host.advance(1);
    }
    EXPECT_EQ(host.recorder().alerts.size(), alerts);
    // One connection after the question above and one for each of the two rounds.
    EXPECT_EQ(state.count("connectVehicle"), 3);
}

// A connection or disconnection the facade refuses is said, by the button a
// person taps, and the row keeps showing the state the vehicle is in.
TEST_F(RootMenu, ARefusedConnectionIsSaid) {
    state.logined = true;
    // With an address bound no question comes first, so the only alert this tap can raise is the
    // refusal.
    state.btAddr = "00-11-22-33-44-55";
    state.refuseConnection = true;
    refresh();
    root->showMenu(false);
    host.render();
    ASSERT_TRUE(uitap::Tap(host, *table->connectVehicleBtn, 0.5));
    // The fake counts the attempt although it refuses it: the button did reach the facade.
    EXPECT_EQ(state.count("connectVehicle"), 1);
    EXPECT_EQ(lastAlert(), "DEZUV_Ret_failed");
    EXPECT_FALSE(state.connected);
    EXPECT_TRUE(host.answerAlert(0));
    // Connected, then a refused disconnection after the question.
    state.refuseConnection = false;
    ASSERT_TRUE(uitap::Tap(host, *table->connectVehicleBtn, 0.5));
    ASSERT_TRUE(state.connected);
    state.refuseConnection = true;
    const size_t before = host.recorder().alerts.size();
    ASSERT_TRUE(uitap::Tap(host, *table->connectVehicleBtn, 0.5));
    EXPECT_EQ(lastAlert(), "KSVehicleDisConnectTishi");
    EXPECT_TRUE(host.answerAlert(1));
    // Exactly two more alerts: the question and then the refusal. A silent failure would leave
    // one.
    ASSERT_EQ(host.recorder().alerts.size(), before + 2);
    EXPECT_EQ(lastAlert(), "DEZUV_Ret_failed");
    EXPECT_TRUE(state.connected);
}

// A double click on the connect button connects once and says nothing: its
// second tap would otherwise find the vehicle connecting and ask to
// disconnect it. The button takes no tap for half a second of the loop's
// clock after the connection began: a tap just under it is still the
// click's, one at half a second is a tap of its own and asks.
TEST_F(RootMenu, ADoubleTapOnConnectConnectsOnceAndAsksNothing) {
    state.logined = true;
    state.btAddr = "00-11-22-33-44-55";
    refresh();
    root->showMenu(false);
    host.render();
    // The point is found once and used for all the taps, so they land on the same spot whatever
    // the row shows by then.
    const auto at = uitap::Reachable(host, *table->connectVehicleBtn);
    ASSERT_TRUE(at);
    uitap::DoubleTapInOneTurn(host, *at);
    // The clock moves only as the test advances it, which lets the steps add up exactly: 0.2 here
    // and 0.29 below make 0.49, and a further 0.01 reaches the half second.
    host.advance(0.2);
    host.tap(*at, 3);
    EXPECT_EQ(state.count("connectVehicle"), 1);
    ASSERT_TRUE(state.connected);
    EXPECT_TRUE(host.recorder().alerts.empty()) << lastAlert();
    host.advance(0.29);  // 0.49 s after the connection began
    host.tap(*at);
    EXPECT_TRUE(host.recorder().alerts.empty()) << "a tap 0.49 s after connecting asked: " << lastAlert();
    EXPECT_EQ(state.count("connectVehicle"), 1);
    host.advance(0.01);  // 0.5 s
    host.tap(*at);
    EXPECT_EQ(lastAlert(), "KSVehicleDisConnectTishi") << "a tap 0.5 s after connecting was not taken";
    // Cancelled, so the vehicle is still connected for the last part of the test.
    EXPECT_TRUE(host.answerAlert(0));
    EXPECT_TRUE(state.connected);
    // Later still, a tap asks as well.
    host.advance(1);
    // The earlier question has the same title, so the count is what proves that this tap asked
    // anew.
    const size_t asked = host.recorder().alerts.size();
    host.tap(*at);
    EXPECT_EQ(host.recorder().alerts.size(), asked + 1);
    EXPECT_EQ(lastAlert(), "KSVehicleDisConnectTishi");
    EXPECT_TRUE(host.answerAlert(0));
    EXPECT_TRUE(state.connected);
}

TEST_F(RootMenu, RowsNeedingALoginLeaveTheMenuOpen) {
    state.logined = false;
    for (int row : {KSRootMeunTableController::kRowVehicles, KSRootMeunTableController::kRowService}) {
        table->didSelectRow({0, row});
        host.render();
        EXPECT_EQ(lastAlert(), "NoOperator_DemoUser");
        // Closed before the next row is tried, so that its alert is the only one open.
        host.answerAlert(0);
        EXPECT_TRUE(root->menuShown()) << row;
    }
    // Neither row may push a page, not even behind its alert.
    EXPECT_TRUE(host.recorder().pushes.empty());
}

TEST_F(RootMenu, RowsOpenTheirScreensAndHideTheMenu) {
    state.logined = false;
    struct Case {
        int row;
        const char* pushed;
    };
    for (const Case c : {Case{KSRootMeunTableController::kRowMap, "KSOtherMapController"},
                         Case{KSRootMeunTableController::kRowSetting, "KSOtherSettingController"},
                         Case{KSRootMeunTableController::kRowHelp, "KSOtherHelpController"},
                         Case{KSRootMeunTableController::kRowAbout, "KSOtherAboutController"}}) {
        // The row before has hidden the menu, so it is opened again; otherwise the check for a
        // hidden menu would pass by itself.
        root->showMenu(false);
        table->didSelectRow({0, c.row});
        host.render();
        EXPECT_EQ(host.recorder().pushes.back(), c.pushed);
        EXPECT_FALSE(root->menuShown()) << c.row;
    }
    // The map screen is one instance, kept until termination.
    EXPECT_EQ(KSOtherMapController::getInstance(), KSOtherMapController::getInstance());
    // The vehicle row is the one here that needs a login, so it is tried apart from the rows that
    // open without one.
    state.logined = true;
    root->showMenu(false);
    table->didSelectRow({0, KSRootMeunTableController::kRowVehicles});
    host.render();
    EXPECT_EQ(host.recorder().pushes.back(), "KSKestrovaneController");
}

TEST_F(RootMenu, TheServiceRowNeedsAProviderAndHandsOverTheVehicle) {
    _DEZUVUuid_t opened{};
    // The factory notes the vehicle it is given, which shows both whether it was called and with
    // what. It captures a local by reference, and TearDown empties the slot.
    KSRootMeunTableController::servicePageFactory() = [&](const _DEZUVUuid_t& v) {
        opened = v;
        return std::make_shared<ui::ViewController>();
    };
    // The login is not set here: the test counts on the fake starting out logged in, as the row
    // would otherwise stop at the login alert.
    table->didSelectRow({0, KSRootMeunTableController::kRowService});
    EXPECT_EQ(lastAlert(), "NoOperator_NoSP");
    host.answerAlert(0);
    // Still zero, so the factory was not even called while there was no provider.
    EXPECT_TRUE(DEZUVUuidIsZero(opened));
    state.hasSP = true;
    table->didSelectRow({0, KSRootMeunTableController::kRowService});
    host.render();
    EXPECT_EQ(opened, state.vehicle);
    EXPECT_FALSE(root->menuShown());
}

// The feedback row, tapped where it shows, opens the feedback form over the
// tabs and hides the menu; the form keeps nothing until it is sent.
TEST_F(RootMenu, FeedbackRowOpensTheFeedbackForm) {
    state.logined = false;
    host.render();
    auto& rows = *table->tableView;
    const ui::Rect r = rows.rectForRow({0, KSRootMeunTableController::kRowFeedback});
    // The row's rectangle is in the table's coordinates, while taps and hit tests work in the
    // window's.
    const ui::Point at = rows.convertToWindow({r.x() + r.width() / 2, r.y() + r.height() / 2});
    auto winRoot = host.window().root();
    // The hit test comes before the tap, so a covered row is reported as such and not as a form
    // that failed to open.
    auto hit = winRoot->hitTest(at);
    ASSERT_TRUE(hit && hit->isDescendantOf(rows)) << "the feedback row is covered";
    host.tap(at);
    host.advance(1);
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(root->mainController());
    ASSERT_TRUE(nav);
    auto form = std::dynamic_pointer_cast<ui::FeedbackPanel>(nav->topViewController());
    ASSERT_TRUE(form) << "the row opened no feedback form";
    EXPECT_FALSE(root->menuShown());
    // Checked while the form is open, and again after Cancel: neither opening nor cancelling may
    // create the outbox folder.
    EXPECT_FALSE(fs::exists(docs / "Kestrovane" / "outbox")) << "a form was kept before it was sent";
    // Cancel, tapped where it shows, closes it.
    auto cancel = form->cancelButton();
    const ui::Point c = cancel->convertToWindow({cancel->bounds().width() / 2, cancel->bounds().height() / 2});
    auto onCancel = winRoot->hitTest(c);
    // The touch may land on the button itself or on a view inside it, such as its title; both
    // count.
    ASSERT_TRUE(onCancel && (onCancel == cancel || onCancel->isDescendantOf(*cancel))) << "Cancel is covered";
    host.tap(c);
    host.advance(1);
    // The test still holds the form, so the comparison is with a live page and not with an address
    // that may have been used again.
    EXPECT_NE(nav->topViewController(), form);
    EXPECT_FALSE(fs::exists(docs / "Kestrovane" / "outbox"));
}

}  // namespace

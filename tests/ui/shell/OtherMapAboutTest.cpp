// The map screen over a scripted location source, the about page's hidden
// way to the adapter log, and the full-image page.
#include "OtherPagesFixture.h"
#include "platform/location/CLocationManager.h"
#include "platform/location/CScriptedLocationSource.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"
#include "ui/shell/KSRootScenes.h"
#include "ui/shell/KSDebugLog.h"
#include "ui/shell/KSFullImageViewController.h"
#include "ui/shell/KSOtherAboutController.h"
#include "ui/shell/KSOtherHelpController.h"

namespace {

// Covers the map, about, full-image and help pages, each shown on the base fixture's navigation
// controller. The map tests install a scripted location source before the map opens, deliver
// positions such as the one built here by hand, and then look at the map, the service counters and
// the captured debug log. The about tests send button events and look at which page is on top. The
// help tests load the app's strings, compare the help's text with them, and read rendered pixels
// to measure its margins. The map and help fixtures undo their process-wide settings in TearDown.
CLocation Fix(double lat, double lon)
{
    CLocation l;
    l.latitude = lat;
    l.longitude = lon;
    l.horizontalAccuracy = 10;
    return l;
}

// The default location source and the debug-log sink belong to the process, not to a page, so this
// fixture replaces both for the length of a test.
struct MapPage : OtherPages {
    std::shared_ptr<CScriptedLocationSource> source = std::make_shared<CScriptedLocationSource>();
    std::vector<std::string> log;
    // The sink that was in force before the test, kept so that TearDown can put it back.
    std::function<void(const std::string&)> oldSink;
    void SetUp() override
    {
        OtherPages::SetUp();
        CLocationManager::setDefaultSource(source);
        // The lambda writes into this fixture's log through its this pointer, so it must not stay
        // installed once the fixture is gone.
        oldSink = KSDebugLog::setSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override
    {
        // The base goes first here, so the pages are taken down while the scripted source and the
        // sink are still in place.
        OtherPages::TearDown();
        CLocationManager::setDefaultSource(nullptr);
        KSDebugLog::setSink(oldSink);
    }
    std::shared_ptr<KSOtherMapController> open()
    {
        // The page comes from getInstance and not from the fixture's push helper, because a second
        // opening has to show the same controller again.
        auto map = KSOtherMapController::getInstance();
        EXPECT_TRUE(map);
        nav->pushViewController(map, false);
        host.pump();
        return map;
    }
    void close()
    {
        // This only takes the page off the navigation. A test that still holds the pointer from
        // open() can go on reading the controller's fields.
        nav->popViewController(false);
        host.pump();
    }
};

TEST_F(MapPage, FirstOpeningShowsTrafficAndFollowsASecondKeepsWhatTheUserLeft)
{
    auto map = open();
    EXPECT_TRUE(map->mapView->trafficEnabled());
    EXPECT_EQ(map->mapView->userTrackingMode(), kMapTrackingFollow);
    // Accuracy and distance filter are static settings of the service, so they are read from the
    // class and not through this map.
    EXPECT_EQ(CMapLocationService::desiredAccuracy(), kLocationAccuracyNearestTenMeters);
    EXPECT_EQ(CMapLocationService::distanceFilter(), 100);
    EXPECT_EQ(map->mapView->compassPosition(), (ui::Point{273, 10}));
    EXPECT_TRUE(map->mapView->showsScaleBar());
    EXPECT_TRUE(map->mapView->showsUserLocation());
    EXPECT_EQ(source->updatingCount(), 1);

    // Traffic is on after the first opening, so this click turns it off. Together with the
    // tracking mode and the zoom, that is the state the second opening must keep.
    map->onShowTrafficBtnClicked();
    map->mapView->setUserTrackingMode(kMapTrackingNone);
    map->onZoomInBtnClicked();
    // Taken from the map and not written as a number, so the comparison after reopening holds
    // whatever one zoom step amounts to.
    const double zoom = map->mapView->zoomLevel();
    close();
    EXPECT_EQ(source->updatingCount(), 0);
    // Closing does more than stop the updates: the page also lets go of its service object, and
    // the reopening has to bring up another.
    EXPECT_FALSE(map->locService);

    auto again = open();
    EXPECT_EQ(again, map);
    EXPECT_FALSE(again->mapView->trafficEnabled());
    EXPECT_EQ(again->mapView->userTrackingMode(), kMapTrackingNone);
    EXPECT_EQ(again->mapView->zoomLevel(), zoom);
    EXPECT_EQ(source->updatingCount(), 1);
    // Toggles from the kept state: off before, so on now.
    again->onShowTrafficBtnClicked();
    EXPECT_TRUE(again->mapView->trafficEnabled());
}

TEST_F(MapPage, BackgroundStopsTheServiceAndForegroundStartsExactlyOne)
{
    auto map = open();
    // The count is kept for the whole process, so the test compares with what it was while the map
    // showed and does not assume a fixed number.
    const int before = CMapLocationService::runningCount();
    host.app().enterBackground();
    host.pump();
    EXPECT_EQ(source->updatingCount(), 0);
    EXPECT_EQ(CMapLocationService::runningCount(), before - 1);
    host.app().enterForeground();
    host.pump();
    // Called once more by hand after the host has already brought the app forward. A page that
    // started a service at each call would now have two.
    map->viewDidEntryForeground();
    EXPECT_EQ(source->updatingCount(), 1);
    EXPECT_EQ(CMapLocationService::runningCount(), before);
}

TEST_F(MapPage, FollowBeforeAnyFixOnlySwitchesTheModeAndTheFirstFixCentresWithoutLoggingThePlace)
{
    auto map = open();
    // Opening the map has already set it to follow; without this the button would have nothing to
    // switch.
    map->mapView->setUserTrackingMode(kMapTrackingNone);
    // Remembered to show that the button, pressed with no position known yet, leaves the map where
    // it is.
    const CMapCoordinate start = map->mapView->centerCoordinate();
    map->onStatFollowingBtnClicked();
    EXPECT_EQ(map->mapView->userTrackingMode(), kMapTrackingFollow);
    EXPECT_EQ(map->mapView->centerCoordinate(), start);
    source->deliver({Fix(48.137154, 11.576124)});
    host.pump();
    // ASSERT, because lastUserLocation is dereferenced at the end of the test.
    ASSERT_TRUE(map->lastUserLocation);
    EXPECT_EQ(map->mapView->centerCoordinate(), (CMapCoordinate{48.137154, 11.576124}));
    EXPECT_TRUE(map->mapView->hasUserLocation());
    // The whole degrees with their point are searched for, which also catches a shortened
    // position: a line with 48.1 contains "48." just as one with 48.137154 does.
    for (const auto& line : log) {
        EXPECT_EQ(line.find("48."), std::string::npos) << line;
        EXPECT_EQ(line.find("11."), std::string::npos) << line;
    }
    // Without this the loop above would pass on an empty log. The update has to be logged, only
    // without its coordinates.
    EXPECT_NE(std::find(log.begin(), log.end(), "user location updated"), log.end());
    // Not following: a fix moves the mark, not the map.
    map->mapView->setUserTrackingMode(kMapTrackingNone);
    source->deliver({Fix(48.2, 11.6)});
    host.pump();
    // The centre is still the first position, while lastUserLocation has taken the second one.
    EXPECT_EQ(map->mapView->centerCoordinate(), (CMapCoordinate{48.137154, 11.576124}));
    EXPECT_EQ(map->lastUserLocation->location.latitude, 48.2);
}

struct AboutPage : OtherPages {};

TEST_F(AboutPage, OnlyAnUnbrokenAlternationBeginningLeftOpensTheLog)
{
    // Six taps in strict turn from the left open the log, and the count then starts afresh, so
    // twelve open it twice. A leading R is ignored: RLRLRLR opens at its last tap. A repeated side
    // drops the count and does not itself begin a new one: in LRLLRLRLR the second L of the pair
    // is lost, the R after it is ignored, and the LRLR left over is too short. Two more taps, as
    // in LRLLRLRLRLR, complete the six.
    struct Case {
        const char* taps;
        int opens;
    } cases[] = {
        {"LRLRLR", 1}, {"LRLRL", 0},     {"RLRLRL", 0},  {"RLRLRLR", 1}, {"LLRLRLR", 0},
        {"LRRLRLR", 0}, {"LRLLRLRLR", 0}, {"LRLLRLRLRLR", 1}, {"LRLRLRLR", 1}, {"LRLRLRLRLRLR", 2},
    };
    for (const auto& c : cases) {
        // A new page for each string, so that taps left over from the one before do not count.
        auto about = push<KSOtherAboutController>("KSOtherAboutController");
        ASSERT_TRUE(about);
        int opened = 0;
        for (const char* t = c.taps; *t; ++t) {
            (*t == 'L' ? about->leftLogBtn : about->rightLogBtn)->sendActions(ui::ControlEvent::TouchUpInside);
            host.pump();
            if (top() != about) {
                EXPECT_EQ(top()->sceneIdentifier(), "KSOtherDataChunnelLogViewController");
                ++opened;
                // Returns to the same about page, so the remaining taps of the string go on there.
                // The twelve-tap case depends on it.
                nav->popViewController(false);
                host.pump();
            }
        }
        EXPECT_EQ(opened, c.opens) << c.taps;
        nav->popToRootViewController(false);
        host.pump();
    }
}

TEST_F(AboutPage, ButtonsOpenTheWebSiteAndThePolicy)
{
    // An empty controller is enough under the policy page's id, since the test looks only at the
    // scene identifier the button leads to.
    ui::Scenes::shared().registerScene("mgr_user", "KSPrivacyPolicyController",
                                       [] { return std::make_shared<ui::ViewController>(); });
    auto about = push<KSOtherAboutController>("KSOtherAboutController");
    about->webSiteBtn->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(host.recorder().urls, std::vector<std::string>{"YarxWebSiteURL"});
    about->policyBtn->sendActions(ui::ControlEvent::TouchUpInside);
    host.pump();
    EXPECT_EQ(top()->sceneIdentifier(), "KSPrivacyPolicyController");
}

TEST_F(AboutPage, FullImageHidesTheStatusBarAndLeavingBringsItBack)
{
    auto full = ui::Scenes::shared().instantiateAs<KSFullImageViewController>("other", "KSFullImageViewController");
    ASSERT_TRUE(full);
    // Set before the push, so that the page already has its image when it is first shown.
    full->myImage = ui::Image::create(ui::Size{10, 10}, 1.0);
    nav->pushViewController(full, false);
    host.render();
    EXPECT_TRUE(host.app().statusBarHidden());
    full->goBackBtn->sendActions(ui::ControlEvent::TouchUpInside);
    host.pump();
    EXPECT_FALSE(host.app().statusBarHidden());
    EXPECT_EQ(top(), rootPage);

    auto help = push<KSOtherHelpController>("KSOtherHelpController");
    ASSERT_TRUE(help);
    help->goBack();
    host.pump();
    EXPECT_EQ(top(), rootPage);
}

struct HelpPage : OtherPages {
    void TearDown() override
    {
        // The string table is shared by the whole process. Cleared here, the texts loaded by a
        // help test do not reach the tests that run after it.
        ui::Strings::shared().clear();
        OtherPages::TearDown();
    }
    // Whether nothing is drawn in the window's area of points x0..x1, y0..y1:
    // every pixel there is the page's white.
    static bool blank(const ui::Image& img, double x0, double x1, double y0, double y1)
    {
        // Pixels per point. For an image twice as wide as the window this is 2, and the points 0
        // to 12 become the pixels 0 to 23; the far edge is not included.
        const double k = img.pixelWidth() / ui::Screen::kWidth;
        for (int y = static_cast<int>(y0 * k); y < static_cast<int>(y1 * k); ++y)
            for (int x = static_cast<int>(x0 * k); x < static_cast<int>(x1 * k); ++x) {
                const ui::Color c = img.pixel(x, y);
                // Slightly under full white still passes, so rounding in the drawing does no harm,
                // but a single darker pixel makes the area count as drawn on.
                if (c.r < 0.97 || c.g < 0.97 || c.b < 0.97) return false;
            }
        return true;
    }
};

// The help names the tabs and the side menu's rows in the words the app
// shows, and every text it quotes is one the app shows.
TEST_F(HelpPage, NamesTheTabsAndRowsAsTheAppShowsThem)
{
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto help = push<KSOtherHelpController>("KSOtherHelpController");
    ASSERT_TRUE(help);
    const std::string text = help->webView->text();
    for (const std::string& id : KSRootScenes::tabPageIds()) {
        const std::string tab = ui::Strings::shared().text(id + "_tab");
        // The three bytes are the UTF-8 form of the bullet •. A tab thus needs a list item of its
        // own, bullet, name and colon, and a mention in running text is not enough.
        EXPECT_NE(text.find("\xE2\x80\xA2 " + tab + ":"), std::string::npos) << "no item for the tab " << tab;
    }
    for (const char* key : {"RootMenuUser_RegLogin", "RootMenuVehicle_Change", "RootMenu_Vehicles", "RootMenu_Service",
                            "RootMenu_Map", "RootMenu_Setting", "RootMenu_Feedback", "RootMenu_About"}) {
        const std::string row = ui::Strings::shared().text(key);
        // The quotation marks are part of the search, so a row's name inside a longer phrase does
        // not count.
        EXPECT_NE(text.find("\"" + row + "\""), std::string::npos) << "the side menu's \"" << row << "\" is not named";
    }
    std::set<std::string> shown;
    // Only the values are collected, so a quoted text may come from any key.
    for (const auto& [key, value] : ui::Strings::shared().table()) shown.insert(value);
    int quoted = 0;
    for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
        const size_t close = text.find('"', open + 1);
        ASSERT_NE(close, std::string::npos) << "an unclosed quote";
        const std::string words = text.substr(open + 1, close - open - 1);
        EXPECT_TRUE(shown.count(words)) << "\"" << words << "\" is no text the app shows";
        ++quoted;
        // Moves on to the closing quote, so that the next search starts behind it. With quotes at
        // 4 and 9 the search goes on from 10; from 5 it would find 9 and take the closing quote
        // for an opening one.
        open = close;
    }
    // Keeps the loop from passing on a text that quotes next to nothing: at least six quotations
    // are needed.
    EXPECT_GT(quoted, 5);
}

// What a newcomer meets first is said as it is: the name and the password
// a registration takes (the rules the register page checks), the first
// vehicle form with its ✓ and its way back, and that F1's shake changes the
// skin only where Settings lets it.
TEST_F(HelpPage, SaysWhatRegisteringTakesAndWhatTheFirstVehicleFormIsFor)
{
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto help = push<KSOtherHelpController>("KSOtherHelpController");
    ASSERT_TRUE(help);
    const std::string text = help->webView->text();
    const auto& table = ui::Strings::shared();
    EXPECT_EQ(text.find("any name"), std::string::npos);
    for (const auto& [rule, refusal] : {std::pair<const char*, const char*>{"UserReg_AccountRule", "UserRegInputError_AccountRegule"},
                                        {"UserReg_PasswordRule", "UserRegInputError_PWRegule"}}) {
        const std::string said = table.text(rule);
        // The rule must appear word for word within the refusal, so the rule the help is measured
        // by is the one a refused user reads.
        EXPECT_NE(table.text(refusal).find(said), std::string::npos) << "the page's rule is not what it checks: " << said;
        // "3 to 16 letters, digits or _": the figures and what they count.
        const std::string figures = said.substr(0, said.find(" letters"));
        EXPECT_NE(text.find(figures), std::string::npos) << "the help does not say " << said;
    }
    EXPECT_NE(text.find("letters, digits or _"), std::string::npos);
    for (const char* key : {"KSUserRegVehicleController_title", "RootMenu_Vehicles", "UserLogin_RegBtn"})
        EXPECT_NE(text.find("\"" + table.text(key) + "\""), std::string::npos) << key;
    EXPECT_NE(text.find("\u2713"), std::string::npos) << "the form's finish button is not named";
    const size_t f1 = text.find("F1");
    ASSERT_NE(f1, std::string::npos);
    // The search starts at the first F1, so naming the setting somewhere earlier in the help does
    // not satisfy it.
    EXPECT_NE(text.find("\"" + table.text("SettingShakeChangeSkin") + "\"", f1), std::string::npos)
        << "F1's skin change is claimed without the setting that allows it";
}

// The text keeps off the page's edges, at its top and at its end, and the
// whole of it can be scrolled into sight.
TEST_F(HelpPage, TheTextKeepsOffTheEdgesToItsEnd)
{
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto help = push<KSOtherHelpController>("KSOtherHelpController");
    ASSERT_TRUE(help);
    // Under the bar, to the window's bottom.
    const double margin = 12, right = ui::Screen::kWidth, top = 64, bottom = ui::Screen::kHeight;
    const ui::Image& first = host.render();
    // Comes before the margin checks because those would all pass on an empty page.
    EXPECT_FALSE(blank(first, 0, right, top, bottom)) << "no text drawn";
    EXPECT_TRUE(blank(first, 0, margin, top, bottom)) << "text at the left edge";
    EXPECT_TRUE(blank(first, right - margin, right, top, bottom)) << "text at the right edge";
    EXPECT_TRUE(blank(first, 0, right, top, top + margin)) << "text against the bar";

    auto web = help->webView;
    const double page = web->bounds().height();
    // If everything fitted on one page, the offset set next would be zero or negative and the end
    // would never be tested.
    ASSERT_GT(web->contentSize().height, page) << "the help fits one page: its end is not tried";
    // The furthest scroll position: with 1000 points of content on a page of 400 it is 600, which
    // puts the end of the content at the bottom of the page.
    web->setContentOffset({0, web->contentSize().height - page});
    host.advance(1);
    const ui::Image& end = host.render();
    EXPECT_TRUE(blank(end, 0, margin, top, bottom)) << "text at the left edge";
    EXPECT_TRUE(blank(end, right - margin, right, top, bottom)) << "text at the right edge";
    EXPECT_TRUE(blank(end, 0, right, bottom - margin, bottom)) << "the last line runs to the bottom edge";
    // Read with the check before it: the last 12 points must be empty but the last 48 must not, so
    // the text has to end within that strip.
    EXPECT_FALSE(blank(end, 0, right, bottom - 4 * margin, bottom)) << "the end is not in sight";
}

}  // namespace

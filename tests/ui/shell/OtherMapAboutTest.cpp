// The map screen over a scripted location source, the about page's hidden
// way to the adapter log, and the full-image page.
#include "OtherPagesFixture.h"
#include "platform/location/CLocationManager.h"
#include "platform/location/CScriptedLocationSource.h"
#include "ui/shell/KSDebugLog.h"
#include "ui/shell/KSFullImageViewController.h"
#include "ui/shell/KSOtherAboutController.h"
#include "ui/shell/KSOtherHelpController.h"

namespace {

CLocation Fix(double lat, double lon)
{
    CLocation l;
    l.latitude = lat;
    l.longitude = lon;
    l.horizontalAccuracy = 10;
    return l;
}

struct MapPage : OtherPages {
    std::shared_ptr<CScriptedLocationSource> source = std::make_shared<CScriptedLocationSource>();
    std::vector<std::string> log;
    std::function<void(const std::string&)> oldSink;
    void SetUp() override
    {
        OtherPages::SetUp();
        CLocationManager::setDefaultSource(source);
        oldSink = KSDebugLog::setSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override
    {
        OtherPages::TearDown();
        CLocationManager::setDefaultSource(nullptr);
        KSDebugLog::setSink(oldSink);
    }
    std::shared_ptr<KSOtherMapController> open()
    {
        auto map = KSOtherMapController::getInstance();
        EXPECT_TRUE(map);
        nav->pushViewController(map, false);
        host.pump();
        return map;
    }
    void close()
    {
        nav->popViewController(false);
        host.pump();
    }
};

TEST_F(MapPage, FirstOpeningShowsTrafficAndFollowsASecondKeepsWhatTheUserLeft)
{
    auto map = open();
    EXPECT_TRUE(map->mapView->trafficEnabled());
    EXPECT_EQ(map->mapView->userTrackingMode(), kMapTrackingFollow);
    EXPECT_EQ(CMapLocationService::desiredAccuracy(), kLocationAccuracyNearestTenMeters);
    EXPECT_EQ(CMapLocationService::distanceFilter(), 100);
    EXPECT_EQ(map->mapView->compassPosition(), (ui::Point{273, 10}));
    EXPECT_TRUE(map->mapView->showsScaleBar());
    EXPECT_TRUE(map->mapView->showsUserLocation());
    EXPECT_EQ(source->updatingCount(), 1);

    map->onShowTrafficBtnClicked();
    map->mapView->setUserTrackingMode(kMapTrackingNone);
    map->onZoomInBtnClicked();
    const double zoom = map->mapView->zoomLevel();
    close();
    EXPECT_EQ(source->updatingCount(), 0);
    EXPECT_FALSE(map->locService);

    auto again = open();
    EXPECT_EQ(again, map);
    EXPECT_FALSE(again->mapView->trafficEnabled());
    EXPECT_EQ(again->mapView->userTrackingMode(), kMapTrackingNone);
    EXPECT_EQ(again->mapView->zoomLevel(), zoom);
    EXPECT_EQ(source->updatingCount(), 1);
    again->onShowTrafficBtnClicked();
    EXPECT_TRUE(again->mapView->trafficEnabled());
}

TEST_F(MapPage, BackgroundStopsTheServiceAndForegroundStartsExactlyOne)
{
    auto map = open();
    const int before = CMapLocationService::runningCount();
    host.app().enterBackground();
    host.pump();
    EXPECT_EQ(source->updatingCount(), 0);
    EXPECT_EQ(CMapLocationService::runningCount(), before - 1);
    host.app().enterForeground();
    host.pump();
    map->viewDidEntryForeground();
    EXPECT_EQ(source->updatingCount(), 1);
    EXPECT_EQ(CMapLocationService::runningCount(), before);
}

TEST_F(MapPage, FollowBeforeAnyFixOnlySwitchesTheModeAndTheFirstFixCentresWithoutLoggingThePlace)
{
    auto map = open();
    map->mapView->setUserTrackingMode(kMapTrackingNone);
    const CMapCoordinate start = map->mapView->centerCoordinate();
    map->onStatFollowingBtnClicked();
    EXPECT_EQ(map->mapView->userTrackingMode(), kMapTrackingFollow);
    EXPECT_EQ(map->mapView->centerCoordinate(), start);
    source->deliver({Fix(48.137154, 11.576124)});
    host.pump();
    ASSERT_TRUE(map->lastUserLocation);
    EXPECT_EQ(map->mapView->centerCoordinate(), (CMapCoordinate{48.137154, 11.576124}));
    EXPECT_TRUE(map->mapView->hasUserLocation());
    for (const auto& line : log) {
        EXPECT_EQ(line.find("48."), std::string::npos) << line;
        EXPECT_EQ(line.find("11."), std::string::npos) << line;
    }
    EXPECT_NE(std::find(log.begin(), log.end(), "user location updated"), log.end());
    // Not following: a fix moves the mark, not the map.
    map->mapView->setUserTrackingMode(kMapTrackingNone);
    source->deliver({Fix(48.2, 11.6)});
    host.pump();
    EXPECT_EQ(map->mapView->centerCoordinate(), (CMapCoordinate{48.137154, 11.576124}));
    EXPECT_EQ(map->lastUserLocation->location.latitude, 48.2);
}

struct AboutPage : OtherPages {};

TEST_F(AboutPage, OnlyAnUnbrokenAlternationBeginningLeftOpensTheLog)
{
    struct Case {
        const char* taps;
        int opens;
    } cases[] = {
        {"LRLRLR", 1}, {"LRLRL", 0},     {"RLRLRL", 0},  {"RLRLRLR", 1}, {"LLRLRLR", 0},
        {"LRRLRLR", 0}, {"LRLLRLRLR", 0}, {"LRLLRLRLRLR", 1}, {"LRLRLRLR", 1}, {"LRLRLRLRLRLR", 2},
    };
    for (const auto& c : cases) {
        auto about = push<KSOtherAboutController>("KSOtherAboutController");
        ASSERT_TRUE(about);
        int opened = 0;
        for (const char* t = c.taps; *t; ++t) {
            (*t == 'L' ? about->leftLogBtn : about->rightLogBtn)->sendActions(ui::ControlEvent::TouchUpInside);
            host.pump();
            if (top() != about) {
                EXPECT_EQ(top()->sceneIdentifier(), "KSOtherDataChunnelLogViewController");
                ++opened;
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

}  // namespace

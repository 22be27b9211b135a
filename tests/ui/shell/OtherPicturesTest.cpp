// Pictures of the side pages, compared with reviewed references.
#include "OtherPagesFixture.h"
#include "platform/location/CLocationManager.h"
#include "platform/location/CScriptedLocationSource.h"
#include "tests/client/facade/ScopedTimeZone.h"
#include "ui/shell/KSOtherDataChunnelLogViewController.h"
#include "ui/shell/KSOtherOfflineMapController.h"
#include "ui/shell/KSOtherSettingController.h"

namespace {

// Fixes the words shown on the pages, so that the pictures do not change with the app's own string
// table.
struct OtherPictures : OtherPages {
    void SetUp() override
    {
        // The base clears the string table, so the texts must be set after it.
        OtherPages::SetUp();
        const std::pair<const char*, const char*> texts[] = {
            {"KSOtherSettingController_title", "Settings"},
            {"SettingGroupScreen", "Screen"},
            {"SettingScreenLongLight", "Keep the screen on"},
            {"SettingShakeChangeSkin", "Shake to change the skin"},
            {"SettingGroupWarn", "Warnings"},
            {"SettingWarnVoice", "Warning sound"},
            {"SettingWarnContentSpeak", "Speak the warning"},
            {"SettingConnectedSpeak", "Announce the connection"},
            {"SettingGroupUnits", "Units and skins"},
            {"SettingSkinMgr", "Skins"},
            {"SettingVIUnits", "My meter boards"},
            {"SettingDiagUnits", "My diagnosis units"},
            {"SettingWarnUnits", "My warning units"},
            {"SettingGroupMap", "Maps"},
            {"SettingOfflineMaps", "Offline maps"},
            {"KSOtherOfflineMapController_title", "Offline maps"},
            {"OfflineMapSegmentCityList", "Cities"},
            {"OfflineMapSegmentDownloadMgr", "Downloads"},
            {"OfflineMapCityBtnDownload", "Download"},
            {"OfflineMapCityStatusDownloading", "Downloading"},
            {"OfflineMapCityStatusDownloadWaiting", "Waiting"},
            {"OfflineMapCityStatusFinished", "Downloaded"},
            {"KSOtherDataChunnelLogViewController_title", "Adapter log"},
            {"KSOtherDataChunnelLogEnable", "Adapter log"},
            {"KSOtherDataChunnelLogLoad", "Load"},
            {"KSOtherMapController_title", "Map"},
        };
        for (auto [key, text] : texts) ui::Strings::shared().set(key, text);
    }
    void TearDown() override
    {
        ui::Strings::shared().clear();
        OtherPages::TearDown();
    }
    // The reason for a mismatch is passed out through why and printed with the failure.
    void expectReference(const char* name)
    {
        std::string why;
        EXPECT_TRUE(host.matchesReference(name, &why)) << why;
    }
};

TEST_F(OtherPictures, Settings)
{
    // Set before the push because the page reads its switches as it loads. The three flags not
    // named here read as on, so the picture shows both positions.
    fake.flags = {{"shake", false}, {"content", false}};
    push<KSOtherSettingController>("KSOtherSettingController");
    host.advance(1);
    expectReference("shell_settings");
}

TEST_F(OtherPictures, OfflineMapsWithACityAt42PerCent)
{
    auto page = push<KSOtherOfflineMapController>("KSOtherOfflineMapController");
    auto& d = page->offlineMap->downloads();
    const CMapOfflineCity* beijing = d.findCity(131);
    ASSERT_TRUE(beijing);
    // Sets the rate to 42 percent of the city's size, so that advancing one second gives the
    // wanted ratio. The product is taken in long long because size times 42 passes the 32-bit
    // limit from about 51 million on.
    d.setDownloadRate(static_cast<int>(static_cast<long long>(beijing->size) * 42 / 100));
    ASSERT_TRUE(page->offlineMap->start(131));
    ASSERT_TRUE(page->offlineMap->start(289));
    host.advance(1);
    // Checked ahead of the picture, so a wrong ratio is reported as a number and not as differing
    // pixels.
    ASSERT_EQ(page->offlineMap->getUpdateInfo(131)->ratio, 42);
    host.render();
    expectReference("shell_offline_maps");
}

TEST_F(OtherPictures, AdapterLogWithMarkedFiles)
{
    // The times shown depend on the zone, so it is fixed for the length of the test.
    facadetest::ScopedTimeZone utc("UTC");
    const std::string logs = (dir / "device_log").string();
    // 2024-05-17 08:05 and 08:40 (run 1), 2024-05-18 14:20 (run 2).
    fake.addFile(logs, 1, 1715933100, "a.dat", std::string(2048, 'a'));
    // 1572864 bytes, one and a half times 1048576, next to files of 2048 and 700 bytes: the
    // picture covers sizes of quite different magnitude.
    fake.addFile(logs, 1, 1715935200, "b.dat", std::string(3 * 1048576 / 2, 'b'));
    fake.addFile(logs, 2, 1716042000, "c.dat", std::string(700, 'c'));
    fake.logEnabled = true;
    auto page = push<KSOtherDataChunnelLogViewController>("KSOtherDataChunnelLogViewController");
    page->onLoadRecordBtnClicked();
    // Two runs with a heading each and three files make five rows, so 0 and 4 are the first and
    // the last.
    page->didSelectRow(*page->myTableView, {0, 0});
    page->didSelectRow(*page->myTableView, {0, 4});
    host.advance(1);
    expectReference("shell_adapter_log");
}

TEST_F(OtherPictures, MapFollowingTheUser)
{
    auto source = std::make_shared<CScriptedLocationSource>();
    // Installed before the map is asked for, so that a location manager made with it finds the
    // scripted source.
    CLocationManager::setDefaultSource(source);
    auto map = KSOtherMapController::getInstance();
    nav->pushViewController(map, false);
    host.pump();
    CLocation fix;
    fix.latitude = 52.5163;
    fix.longitude = 13.3777;
    fix.horizontalAccuracy = 40;
    fix.course = 45;
    // Delivered only once the map is on the stack and pumped, so that there is a page to receive
    // the fix.
    source->deliver({fix});
    host.advance(1);
    expectReference("shell_map");
    // The map leaves the stack before its source is taken away.
    nav->popViewController(false);
    host.pump();
    CLocationManager::setDefaultSource(nullptr);
}

}  // namespace

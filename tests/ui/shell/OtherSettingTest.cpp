// The settings page over the fake facade: the switches are read once, written
// in order when the page is left, and the rows open the lists by name.
#include "OtherPagesFixture.h"
#include "ui/shell/KSOtherSettingController.h"

namespace {

struct StandIn : ui::ViewController {};

struct SettingPage : OtherPages {
    std::vector<std::string> prepared;
    void SetUp() override
    {
        OtherPages::SetUp();
        // The lists of other screen modules, as stand-ins under their names.
        const std::pair<const char*, const char*> lists[] = {{"mgr_viskin", "KSVISkinMgrViewController"},
                                                             {"mgr_vi", "KSVIUnitsViewController"},
                                                             {"mgr_diag", "KSDiagUnitsViewController"},
                                                             {"mgr_warn", "KSWarnUnitsViewController"}};
        for (auto [scene, id] : lists) {
            ui::Scenes::shared().registerScene(scene, id, [] { return std::make_shared<StandIn>(); });
            KSOtherSettingTableViewController::setScreenPreparer(id, [this, id = std::string(id)](auto& vc) {
                EXPECT_TRUE(std::dynamic_pointer_cast<StandIn>(vc));
                prepared.push_back(id);
            });
        }
    }
    void TearDown() override
    {
        for (const char* id : {"KSVISkinMgrViewController", "KSVIUnitsViewController", "KSDiagUnitsViewController",
                               "KSWarnUnitsViewController"})
            KSOtherSettingTableViewController::setScreenPreparer(id, nullptr);
        OtherPages::TearDown();
    }
};

TEST_F(SettingPage, SwitchesShowTheAccountsFlagsAndAreWrittenInOrderOnlyWhenLeft)
{
    fake.flags = {{"screen", false}, {"voice", false}};
    host.app().setIdleTimerDisabled(false);
    auto page = push<KSOtherSettingController>("KSOtherSettingController");
    auto t = page->myTableController.lock();
    ASSERT_TRUE(t);
    // Unwritten flags show on.
    EXPECT_FALSE(t->screenLongLightSwitch->isOn());
    EXPECT_TRUE(t->sheckChangeSkinSwitch->isOn());
    EXPECT_FALSE(t->warnVoiceTishiSwitch->isOn());
    EXPECT_TRUE(t->warnContentTishiSwitch->isOn());
    EXPECT_TRUE(t->deviceConnectedSucTishiSwitch->isOn());

    t->screenLongLightSwitch->setOn(true);
    t->deviceConnectedSucTishiSwitch->setOn(false);
    EXPECT_TRUE(fake.writes.empty()) << "the switches act only when the page is left";
    page->goBack();
    host.pump();
    EXPECT_EQ(fake.writes, (std::vector<std::string>{"screen", "shake", "voice", "content", "connected"}));
    EXPECT_TRUE(fake.flags["screen"]);
    EXPECT_FALSE(fake.flags["connected"]);
    EXPECT_TRUE(fake.flags["shake"]);
    // The screen-lit switch takes hold at once.
    EXPECT_TRUE(host.app().idleTimerDisabled());
    EXPECT_EQ(top(), rootPage);

    // goFinish writes and stays.
    auto again = push<KSOtherSettingController>("KSOtherSettingController");
    again->myTableController.lock()->screenLongLightSwitch->setOn(false);
    again->goFinish();
    EXPECT_FALSE(host.app().idleTimerDisabled());
    EXPECT_EQ(top(), again);
}

TEST_F(SettingPage, RowsOpenTheirScreensByNameAndOtherRowsOnlyDeselect)
{
    auto page = push<KSOtherSettingController>("KSOtherSettingController");
    auto t = page->myTableController.lock();
    ASSERT_TRUE(t);
    struct Case {
        int row;
        const char* opens;
    } cases[] = {{0, nullptr},
                 {1, nullptr},
                 {6, nullptr},
                 {7, nullptr},
                 {8, "KSVISkinMgrViewController"},
                 {9, "KSVIUnitsViewController"},
                 {10, "KSDiagUnitsViewController"},
                 {11, "KSWarnUnitsViewController"},
                 {12, nullptr},
                 {13, "KSOtherOfflineMapController"},
                 {14, nullptr}};
    for (const auto& c : cases) {
        prepared.clear();
        t->tableView()->selectRow({0, c.row});
        t->didSelectRow(c.row);
        host.pump();
        EXPECT_FALSE(t->tableView()->selectedRow()) << c.row;
        if (!c.opens) {
            EXPECT_EQ(top(), page) << c.row;
            continue;
        }
        ASSERT_NE(top(), page) << c.row;
        EXPECT_EQ(top()->sceneIdentifier(), c.opens);
        if (c.row != 13) {
            EXPECT_EQ(prepared, std::vector<std::string>{c.opens});
        }
        nav->popViewController(false);
        host.pump();
    }
}

TEST_F(SettingPage, ComingBackFromASubScreenKeepsTheSwitchesAsLeft)
{
    auto page = push<KSOtherSettingController>("KSOtherSettingController");
    auto t = page->myTableController.lock();
    const int reads = fake.reads;
    EXPECT_EQ(reads, 5);
    t->warnVoiceTishiSwitch->setOn(false);
    t->didSelectRow(KSOtherSettingTableViewController::kRowVIUnits);
    host.pump();
    nav->popViewController(false);
    host.pump();
    EXPECT_EQ(top(), page);
    EXPECT_FALSE(t->warnVoiceTishiSwitch->isOn());
    EXPECT_EQ(fake.reads, reads);
}

}  // namespace

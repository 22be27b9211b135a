// The settings page over the fake facade: the switches are read once, each
// is stored as it turns and all again when the page is left, and the rows
// open the lists by name.
#include "OtherPagesFixture.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/KSOtherSettingController.h"

namespace {

struct StandIn : ui::ViewController {};

struct SettingPage : OtherPages {
    std::vector<std::string> prepared;
    // Where a person sees a control: its middle in the window.
    static ui::Point middle(const ui::View& v)
    {
        return v.convertToWindow({v.bounds().width() / 2, v.bounds().height() / 2});
    }
    static std::shared_ptr<ui::View> backButton(const KSOtherSettingController& page)
    {
        for (const auto& v : page.titleView->subviews())
            if (auto bar = std::dynamic_pointer_cast<KSNaviBarView>(v)) return bar->leftBtn();
        return nullptr;
    }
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

TEST_F(SettingPage, EachSwitchIsStoredWhenItTurnsAndAllAgainWhenLeft)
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

    // Two switches turned and the page never left (the app killed on it):
    // both are stored already, each alone.
    host.tap(middle(*t->screenLongLightSwitch));
    host.tap(middle(*t->deviceConnectedSucTishiSwitch));
    EXPECT_EQ(fake.writes, (std::vector<std::string>{"screen", "connected"}));
    EXPECT_TRUE(fake.flags["screen"]);
    EXPECT_FALSE(fake.flags["connected"]);
    // The screen-lit switch takes hold at once.
    EXPECT_TRUE(host.app().idleTimerDisabled());

    // A new page reads what was stored.
    auto again = push<KSOtherSettingController>("KSOtherSettingController");
    auto t2 = again->myTableController.lock();
    ASSERT_TRUE(t2);
    EXPECT_TRUE(t2->screenLongLightSwitch->isOn());
    EXPECT_FALSE(t2->deviceConnectedSucTishiSwitch->isOn());
    host.tap(middle(*t2->screenLongLightSwitch));
    EXPECT_FALSE(host.app().idleTimerDisabled());
    EXPECT_FALSE(fake.flags["screen"]);

    // The back button writes all five in order and leaves.
    fake.writes.clear();
    host.tap(middle(*backButton(*again)));
    host.pump();
    EXPECT_EQ(fake.writes, (std::vector<std::string>{"screen", "shake", "voice", "content", "connected"}));
    EXPECT_FALSE(fake.flags["screen"]);
    EXPECT_FALSE(fake.flags["connected"]);
    EXPECT_TRUE(fake.flags["shake"]);
    EXPECT_EQ(top(), page);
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

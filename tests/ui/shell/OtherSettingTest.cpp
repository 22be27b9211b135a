// The settings page over the fake facade: the switches are read once, each
// is stored as it turns and all again when the page is left, and the rows
// open the lists by name.
#include "OtherPagesFixture.h"
#include "platform/ui/Resources.h"
#include "tests/ui/LabelFitKit.h"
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

// In the words the app ships, each row's title reads whole on one line at the
// page's size, clear of its switch or its arrow.
TEST_F(SettingPage, EveryRowTitleReadsWholeInTheShippedWords)
{
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto page = push<KSOtherSettingController>("KSOtherSettingController");
    auto t = page->myTableController.lock();
    ASSERT_TRUE(t);
    host.render();
    const struct {
        int row;
        const char* key;
        std::shared_ptr<ui::Switch> sw;  // null: a row that opens a list
    } rows[] = {{1, "SettingScreenLongLight", t->screenLongLightSwitch},
                {2, "SettingShakeChangeSkin", t->sheckChangeSkinSwitch},
                {4, "SettingWarnVoice", t->warnVoiceTishiSwitch},
                {5, "SettingWarnContentSpeak", t->warnContentTishiSwitch},
                {6, "SettingConnectedSpeak", t->deviceConnectedSucTishiSwitch},
                {8, "SettingSkinMgr", nullptr},
                {9, "SettingVIUnits", nullptr},
                {10, "SettingDiagUnits", nullptr},
                {11, "SettingWarnUnits", nullptr},
                {13, "SettingOfflineMaps", nullptr}};
    double size = 0;
    for (const auto& row : rows) {
        const std::string text = ui::Strings::shared().text(row.key);
        SCOPED_TRACE(text);
        // Only the rows in sight have their cells: the last ones lie below.
        t->tableView()->scrollToRow({0, row.row});
        host.render();
        auto title = labelfit::LabelReading(page->view(), text);
        ASSERT_TRUE(title);
        EXPECT_EQ(labelfit::ReadsWhole(*title), "");
        if (size == 0) size = title->style().font.size;
        EXPECT_EQ(title->style().font.size, size) << "the titles differ in size";
        const double textEnd = title->convertRect(title->bounds(), nullptr).minX() +
                               title->sizeThatFits({1e6, 44}).width;
        if (row.sw) {
            EXPECT_LT(textEnd, row.sw->convertRect(row.sw->bounds(), nullptr).minX());
        }
    }
    ui::Strings::shared().clear();
}

}  // namespace

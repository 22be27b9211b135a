// The application in the desktop window (SDL's offscreen driver, whose
// display is 1024 x 768 with no panel: as tall as a 1366 x 768 laptop
// screen), worked by mouse clicks at the window pixels where the page draws
// what is clicked.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Speech.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WindowFit.h"
#include "platform/ui/WindowHost.h"
#include "tools/demo/CDemoCar.h"
#include "ui/app/KSAppScenes.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSMgrWarnController.h"
#include "ui/shell/AppDelegate.h"
#include "ui/shell/KSMgrController.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/KSRootController.h"
#include "ui/shell/StaticTools.h"

namespace {

class AppWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        char tmpl[] = "/tmp/kv_app_window_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_savedDocDir = StaticTools::appDocDir();
        StaticTools::setAppDocDir(m_dir);
        ui::Speech::shared().setAudible(false);
        host = std::make_unique<ui::WindowHost>("Kestrovane");
        ASSERT_TRUE(host->ok()) << host->error();
        delegate = std::make_shared<AppDelegate>();
        delegate->work = m_dir + "/Kestrovane";
        delegate->pack = KV_APP_PACK;
        KSAppScenes::wire(*delegate);
        ASSERT_TRUE(delegate->didFinishLaunching());
        root = ui::Scenes::shared().instantiateAs<KSRootController>("Main", "KSRootController");
        ASSERT_TRUE(root);
        host->setRoot(root);
        delegate->attach(host->app());
        car = std::make_unique<CDemoCar>(3600 * 1000);
        ASSERT_FALSE(DEZUVUuidIsZero(car->BindCurrentVehicle(*DEZUVGlobalMgr::getInstance()->userMgr())));
        ASSERT_TRUE(host->runFrame());
        tabs = KSMgrController::getInstance();
        ASSERT_TRUE(tabs);
        ASSERT_EQ(tabs->pages().size(), 5u);
    }

    void TearDown() override {
        if (host) host->app().terminate();
        tabs.reset();
        root.reset();
        if (host) host->setRoot(nullptr);
        DEZUVGlobalMgr::releaseInstance();
        car.reset();
        delegate.reset();
        host.reset();
        StaticTools::setAppDocDir(m_savedDocDir);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // A click at the window pixel that draws the page point: where the page
    // lies in the window, plus the point at the window's scale.
    void Click(ui::Point points) {
        const double k = host->window().scale();
        const int x = static_cast<int>(host->pageArea().x() + points.x * k);
        const int y = static_cast<int>(host->pageArea().y() + points.y * k);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            host->handleEvent(e);
        }
        host->runFrame();
    }
    // The middle of a view, in page points.
    static ui::Point Middle(const ui::View& v) {
        const ui::Rect b = v.bounds();
        return v.convertToWindow({b.x() + b.width() / 2, b.y() + b.height() / 2});
    }
    void ClickTab(int i) {
        auto bar = tabs->tabBar();
        const double w = bar->bounds().width() / static_cast<double>(tabs->pages().size());
        Click(bar->convertToWindow({w * (i + 0.5), bar->bounds().height() / 2}));
        ASSERT_EQ(tabs->selectedIndex(), i) << "a click on tab " << i << " at scale " << host->window().scale()
                                            << " did not open it";
    }
    int WarningsTab() const {
        for (size_t i = 0; i < tabs->pages().size(); ++i)
            if (tabs->pages()[i] == KSMgrWarnController::getInstance()) return static_cast<int>(i);
        return -1;
    }
    void Resize(int w, int h) {
        SDL_SetWindowSize(host->sdlWindow(), w, h);
        host->runFrame();
    }

    std::unique_ptr<ui::WindowHost> host;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<KSRootController> root;
    std::shared_ptr<KSMgrController> tabs;
    std::unique_ptr<CDemoCar> car;

private:
    std::string m_dir, m_savedDocDir;
};

}  // namespace

// The window fits the display with room for a title bar; every tab opens by
// a click at its drawn middle, before and after a resize to 480 x 852, and
// so does the bar's menu button.
TEST_F(AppWindow, FitsTheDisplayAndTheTabsAndBarButtonsTakeClicksBeforeAndAfterAResize) {
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    int w = 0, h = 0;
    SDL_GetWindowSize(host->sdlWindow(), &w, &h);
    EXPECT_LE(w + 2 * ui::WindowFit::kFramePixels, usable.w);
    EXPECT_LE(h + ui::WindowFit::kTitleBarPixels + ui::WindowFit::kFramePixels, usable.h)
        << "the " << w << "x" << h << " window leaves no room for its title bar on a " << usable.w << "x"
        << usable.h << " display";
    if (usable.h == 768) {
        EXPECT_EQ(host->window().scale(), 1.25);
    }
    for (int i : {1, 2, 3, 4, 0}) ASSERT_NO_FATAL_FAILURE(ClickTab(i));

    Resize(480, 852);
    ASSERT_EQ(host->window().scale(), 1.5);
    const int warnings = WarningsTab();
    ASSERT_GE(warnings, 0);
    ASSERT_NO_FATAL_FAILURE(ClickTab(warnings));
    auto warn = KSMgrWarnController::getInstance();
    ASSERT_TRUE(warn && warn->barView);
    ASSERT_FALSE(root->menuShown());
    Click(Middle(*warn->barView->leftBtn()));
    EXPECT_TRUE(root->menuShown()) << "a click on the warnings bar's menu button at 1.5 did not open the side menu";
}

// Resized wider than the page: the page at the height's scale in the middle,
// a border at each side; the warnings page's "+" and the tabs take clicks
// where they are drawn, and a click on the border reaches nothing.
TEST_F(AppWindow, AWideWindowCentresThePageAndItsButtonsStillTakeClicks) {
    Resize(1000, 852);
    ASSERT_EQ(host->window().scale(), 1.5);
    ASSERT_EQ(host->pageArea(), ui::Rect(260, 0, 480, 852));
    for (int i : {4, 3, 2, 1, 0}) ASSERT_NO_FATAL_FAILURE(ClickTab(i));
    const int warnings = WarningsTab();
    ASSERT_NO_FATAL_FAILURE(ClickTab(warnings));
    auto warn = KSMgrWarnController::getInstance();
    ASSERT_TRUE(warn && warn->contentTableView);
    auto section = warn->contentTableView->cellForRow({0, 0});
    ASSERT_TRUE(section);
    auto add = KSDiagCellButton(*section, 100);
    ASSERT_TRUE(add);
    // The border left of the "+": nothing opens.
    const ui::Point plus = Middle(*add);
    Click({-100, plus.y});
    EXPECT_FALSE(host->app().topMenu() || host->app().topAlert());
    Click(plus);
    EXPECT_TRUE(host->app().topMenu()) << "a click on the warnings page's \"+\" opened no menu";
}

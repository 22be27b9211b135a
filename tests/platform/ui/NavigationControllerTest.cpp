/*
 * Drives a navigation stack and a side menu through a test host and checks the notices, views and
 * taps that result. Pages write the notices they get into one shared log, so a test can compare
 * the order across pages as well as within one. The usual course is to set the stack up, clear the
 * log, act, then compare. Animated changes progress as the host's time is advanced, so state can
 * be checked in mid-slide and again once it has ended. The tap tests count button actions to show
 * that a slide keeps touches from the pages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SideMenuContainer.h"
#include "platform/ui/TestHost.h"

using namespace ui;

namespace {

// A global outlives a single test, so lines left by one test would head the next one's log if
// nobody cleared them.
std::vector<std::string> g_log;

// The overrides log a line and do not call the base class. The name leads each line, so "a
// didDisappear" and "b didAppear" stay distinct in one list.
class Page : public ViewController {
public:
    explicit Page(std::string name) : m_name(std::move(name)) {}
    void viewDidLoad() override { g_log.push_back(m_name + " load"); }
    void viewWillAppear(bool) override { g_log.push_back(m_name + " willAppear"); }
    void viewDidAppear(bool) override { g_log.push_back(m_name + " didAppear"); }
    void viewWillDisappear(bool) override { g_log.push_back(m_name + " willDisappear"); }
    void viewDidDisappear(bool) override { g_log.push_back(m_name + " didDisappear"); }
    void didEnterBackground() override { g_log.push_back(m_name + " background"); }

private:
    std::string m_name;
};

// Members are built in the order declared: nav takes a as its root, so a must stay above it.
struct Navigation : ::testing::Test {
    TestHost host;
    std::shared_ptr<Page> a = std::make_shared<Page>("a");
    std::shared_ptr<Page> b = std::make_shared<Page>("b");
    std::shared_ptr<Page> c = std::make_shared<Page>("c");
    std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(a);
    void SetUp() override {
        // Cleared before setRoot, because showing the root already logs "a load", "a willAppear"
        // and "a didAppear", which the first test expects.
        g_log.clear();
        host.setRoot(nav);
    }
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(Navigation, PushAndPopSendAppearanceInOrder) {
    EXPECT_EQ(g_log, (Log{"a load", "a willAppear", "a didAppear"}));
    g_log.clear();
    ASSERT_TRUE(nav->pushViewController(b, false));
    // b loads during the push, after a's willDisappear, because nothing asked for its view
    // earlier.
    EXPECT_EQ(g_log, (Log{"a willDisappear", "b load", "b willAppear", "a didDisappear", "b didAppear"}));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->navigationController(), nav);
    EXPECT_EQ(b->view()->superview(), nav->view());
    EXPECT_EQ(a->view()->superview(), nullptr);

    g_log.clear();
    EXPECT_EQ(nav->popViewController(false), b);
    EXPECT_EQ(g_log, (Log{"b willDisappear", "a willAppear", "b didDisappear", "a didAppear"}));
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(nav->popViewController(false), nullptr);  // the root stays
    // Set before the push, since the recorder's newest entry is expected to carry it. This also
    // shows that a popped controller can be pushed again.
    b->setSceneIdentifier("KSWarnUnitEditViewController");
    nav->pushViewController(b, false);
    EXPECT_EQ(host.recorder().pushes.back(), "KSWarnUnitEditViewController");
}

TEST_F(Navigation, AnimatedPushSendsTheDidNoticesWhenTheSlideEnds) {
    g_log.clear();
    ASSERT_TRUE(nav->pushViewController(b, true));
    EXPECT_EQ(g_log, (Log{"a willDisappear", "b load", "b willAppear"}));
    EXPECT_TRUE(nav->isTransitioning());
    // The slide must still run at 0.15 s and be over by 0.35 s; a duration outside that range
    // breaks the checks on either side.
    host.advance(0.15);
    EXPECT_GT(b->view()->frame().x(), 0);
    EXPECT_LT(b->view()->frame().x(), 320);
    host.advance(0.2);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(g_log, (Log{"a willDisappear", "b load", "b willAppear", "a didDisappear", "b didAppear"}));
    EXPECT_EQ(b->view()->frame().x(), 0);

    // A push during a slide finishes the slide first.
    g_log.clear();
    nav->popViewController(true);
    nav->pushViewController(c, true);
    host.advance(1);
    // The push completes the pop at once, so b didDisappear and a didAppear come before a
    // willDisappear. Without that, a would be told to leave before it had appeared.
    EXPECT_EQ(g_log, (Log{"b willDisappear", "a willAppear", "b didDisappear", "a didAppear", "a willDisappear",
                          "c load", "c willAppear", "a didDisappear", "c didAppear"}));
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{a, c}));
}

TEST_F(Navigation, PopToAControllerNotInTheStackIsRefused) {
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    g_log.clear();
    auto stranger = std::make_shared<Page>("x");
    // A refused pop returns an empty list, leaves all three controllers in place and sends no
    // notices.
    EXPECT_TRUE(nav->popToViewController(stranger, false).empty());
    EXPECT_TRUE(nav->popToViewController(nullptr, false).empty());
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_TRUE(g_log.empty());

    auto popped = nav->popToViewController(a, false);
    // The popped controllers come back in stack order, lowest first: b, then c.
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{b, c}));
    // Only the shown controller hears of it.
    EXPECT_EQ(g_log, (Log{"c willDisappear", "a willAppear", "c didDisappear", "a didAppear"}));
}

TEST_F(Navigation, PushOfAControllerAlreadyShownIsRefused) {
    EXPECT_FALSE(nav->pushViewController(a, false));
    EXPECT_FALSE(nav->pushViewController(nullptr, false));
    nav->pushViewController(b, false);
    EXPECT_FALSE(nav->pushViewController(b, false));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(Navigation, BackgroundNoticeReachesTheTopControllerOnly) {
    nav->pushViewController(b, false);
    g_log.clear();
    host.app().enterBackground();
    EXPECT_EQ(g_log, (Log{"b background"}));
}

TEST_F(Navigation, ControllersFreedAfterPopAreFreed) {
    std::weak_ptr<Page> weak;
    {
        auto d = std::make_shared<Page>("d");
        weak = d;
        nav->pushViewController(d, true);
        host.advance(1);
        nav->popViewController(true);
        // The slide has to finish before the check, and the block's own pointer has to go out of
        // scope; any reference still kept by the stack would keep the page alive.
        host.advance(1);
    }
    EXPECT_TRUE(weak.expired());
}

// A double tap on a button that opens a page: the second tap arrives while
// the page slides in and meets neither the leaving page's button nor the
// coming page; once the slide ends, taps reach the page again.
TEST_F(Navigation, TapsDuringASlideReachNoPage) {
    int opens = 0, backs = 0;
    auto open = std::make_shared<Button>(Rect(20, 200, 200, 44));
    a->view()->addSubview(open);
    open->addAction(ControlEvent::TouchUpInside, Action(a, [&] {
                        ++opens;
                        nav->pushViewController(b, true);
                    }));
    auto back = std::make_shared<Button>(Rect(20, 200, 200, 44));
    b->view()->addSubview(back);
    back->addAction(ControlEvent::TouchUpInside, Action(b, [&] {
                        ++backs;
                        nav->popViewController(true);
                    }));
    host.render();
    // The centre of both buttons, which share a frame: 20 + 200/2 = 120 and 200 + 44/2 = 222.
    const Point at{120, 222};
    host.tap(at);
    ASSERT_TRUE(nav->isTransitioning());
    host.tap(at, 2);
    host.advance(0.1);
    host.tap(at, 3);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(backs, 0) << "the coming page took a tap before it stood";
    host.advance(1);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // The page stands: its button answers, once for a double tap.
    host.tap(at);
    host.tap(at, 2);
    EXPECT_EQ(backs, 1);
    host.advance(1);
    EXPECT_EQ(nav->topViewController(), a);
    // The second tap fell on the spot where a's own button lies as a came back; had it got
    // through, opens would be 2.
    EXPECT_EQ(opens, 1);
}

// The side menu's rows open a page and close the menu: the second tap of a
// double tap meets the menu while it slides shut and opens nothing more.
TEST(SideMenuSlide, TapsWhileTheMainViewSlidesReachNothing) {
    TestHost host;
    auto main = std::make_shared<ViewController>(), menu = std::make_shared<ViewController>();
    auto side = std::make_shared<SideMenuContainer>(main, menu);
    host.setRoot(side);
    int rows = 0;
    auto row = std::make_shared<Button>(Rect(0, 100, SideMenuContainer::kMenuWidth, 44));
    menu->view()->addSubview(row);
    row->addAction(ControlEvent::TouchUpInside, Action(menu, [&] {
                       ++rows;
                       side->hideMenu(true);
                   }));
    side->showMenu(true);
    // The menu must settle first, or the tap below would meet the opening slide instead of the
    // row.
    host.advance(1);
    ASSERT_FALSE(side->isSliding());
    const Point at{100, 122};
    host.tap(at);
    ASSERT_TRUE(side->isSliding());
    host.tap(at, 2);
    EXPECT_EQ(rows, 1);
    host.advance(1);
    EXPECT_FALSE(side->menuShown());
    // Shown again and settled, the row answers.
    side->showMenu(true);
    host.advance(1);
    host.tap(at);
    EXPECT_EQ(rows, 2);
}

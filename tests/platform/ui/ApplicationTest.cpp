/*
 * Exercises the application object and its shared services through a test host: life cycle,
 * alerts, popup menus, speech, sounds, motion and pictures. The host stands in for the device; it
 * passes on taps, drags, wheel turns and time, and its recorder keeps what would have been shown,
 * spoken, played or opened. Callbacks are registered together with an owner and fall silent once
 * that owner is gone. Speech, SystemSound, Motion and ImageStore are reached through shared
 * objects, so a value set there outlasts the test unless it is put back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/AlertView.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Motion.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Speech.h"
#include "platform/ui/SystemSound.h"
#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/ViewController.h"

using namespace ui;

TEST(ApplicationLifeCycle, BackgroundStateFollowsTheTasksHeld) {
    TestHost host;
    auto& app = host.app();
    std::vector<LifeEvent> events;
    // Stands for the object that registers the listener. The application must not keep it alive,
    // or the reset further down would have no effect.
    auto owner = std::make_shared<int>(0);
    app.addLifecycleListener([&](LifeEvent e) { events.push_back(e); }, owner);
    EXPECT_EQ(app.state(), AppState::Foreground);
    // Taken before the application leaves the foreground: a held task makes the background state
    // BackgroundRun, and ending it drops the state to BackgroundPaused.
    const int task = app.beginBackgroundTask();
    app.enterBackground();
    EXPECT_EQ(app.state(), AppState::BackgroundRun);
    app.endBackgroundTask(task);
    EXPECT_EQ(app.state(), AppState::BackgroundPaused);
    app.enterForeground();
    EXPECT_EQ(app.state(), AppState::Foreground);
    // Going from BackgroundRun to BackgroundPaused sends no event. Coming back sends two,
    // WillEnterForeground before DidBecomeActive.
    EXPECT_EQ(events, (std::vector<LifeEvent>{LifeEvent::DidEnterBackground, LifeEvent::WillEnterForeground,
                                               LifeEvent::DidBecomeActive}));
    owner.reset();
    app.enterBackground();
    EXPECT_EQ(events.size(), 3u);  // the listener is gone
    app.terminate();
    EXPECT_TRUE(app.terminated());
    // terminate() also asks the loop to quit; the flag on the application alone would leave it
    // running.
    EXPECT_TRUE(host.loop().quitting());
}

TEST(ApplicationAlerts, AnswerReachesTheHandlerWhileItsOwnerLives) {
    TestHost host;
    host.setRoot(std::make_shared<ViewController>());
    int answer = -1;
    auto owner = std::make_shared<int>(0);
    auto alert = std::make_shared<AlertView>("DEZUV_Ret_failed", "", std::vector<std::string>{"btn_sure"});
    alert->setHandler([&](int i) { answer = i; }, owner);
    alert->show();
    ASSERT_EQ(host.recorder().alerts.size(), 1u);
    EXPECT_EQ(host.recorder().alerts[0].title, "DEZUV_Ret_failed");
    EXPECT_EQ(host.app().topAlert(), alert);
    // The alert takes every touch while it shows.
    host.render();
    // The point lies in a corner, away from the middle of the screen, and still hits a view inside
    // the alert, so touches cannot pass to the screen below.
    EXPECT_EQ(host.window().root()->hitTest({10, 10})->isDescendantOf(*alert), true);
    EXPECT_TRUE(host.answerAlert(0));
    EXPECT_EQ(answer, 0);
    // The first answer closed the alert, so a second finds none to answer.
    EXPECT_FALSE(host.answerAlert(0));

    auto second = std::make_shared<AlertView>("t", "m", std::vector<std::string>{"btn_cancel", "btn_sure"});
    second->setHandler([&](int i) { answer = i; }, owner);
    second->show();
    // Dropped while the alert is already showing, so the owner has to be checked when the answer
    // comes and not when the handler is set.
    owner.reset();
    // The alert is still answered and closed; just the handler is skipped, and `answer` keeps the
    // 0 from the first alert instead of becoming 1.
    EXPECT_TRUE(host.answerAlert(1));
    EXPECT_EQ(answer, 0);  // the handler's owner was gone
}

TEST(ApplicationMenus, ChosenItemRunsItsActionAndATapOutsideOnlyCloses) {
    TestHost host;
    auto vc = std::make_shared<ViewController>();
    host.setRoot(vc);
    std::vector<int> chosen;
    auto menu = std::make_shared<PopupMenu>(std::vector<PopupMenu::Item>{
        {"Share", Action([&] { chosen.push_back(0); }), TextAlignment::Left},
        {"Delete", Action([&] { chosen.push_back(1); }), TextAlignment::Left}});
    // The anchor ends at x = 314 in a window 320 wide, so the menu has to shift left to fit.
    menu->showFrom(*vc->view(), Rect(270, 20, 44, 44));
    ASSERT_EQ(host.recorder().menus.size(), 1u);
    EXPECT_EQ(host.recorder().menus[0], (std::vector<std::string>{"Share", "Delete"}));
    const Rect r = menu->menuRect();
    EXPECT_LE(r.maxX(), 320);
    // One and a half rows down from the top is the middle of the second row, "Delete".
    host.tap({r.midX(), r.y() + PopupMenu::kRowHeight * 1.5});
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(host.app().topMenu(), nullptr);

    menu = std::make_shared<PopupMenu>(std::vector<PopupMenu::Item>{{"Only", Action([&] { chosen.push_back(9); }), TextAlignment::Center}});
    menu->showFrom(*vc->view(), Rect(0, 500, 44, 44));
    EXPECT_LT(menu->menuRect().y(), 500);  // no room below: opens above
    // Far from the menu: the tap closes it and runs no action, so `chosen` stays as it was.
    host.tap({10, 10});
    EXPECT_EQ(host.app().topMenu(), nullptr);
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    menu = std::make_shared<PopupMenu>(std::vector<PopupMenu::Item>{{"Only", Action([&] { chosen.push_back(9); }), TextAlignment::Center}});
    menu->showFrom(*vc->view(), Rect(0, 0, 44, 44));
    // Chooses through the host by index, with no point on the screen, and runs the same action a
    // tap would.
    EXPECT_TRUE(host.chooseMenuItem(0));
    EXPECT_EQ(chosen.back(), 9);
}

// A menu as wide as its longest item needs: every item reads at the menu's
// size and the menu still lies inside the window, by its anchor.
TEST(ApplicationMenus, ALongItemWidensTheMenuInsteadOfShrinking) {
    TestHost host;
    auto vc = std::make_shared<ViewController>();
    host.setRoot(vc);
    const std::vector<std::string> titles{"Manual", "Automatic", "Automated manual", "From my warnings"};
    std::vector<PopupMenu::Item> items;
    for (const auto& t : titles) items.push_back({t, Action([] {}), TextAlignment::Left});
    auto menu = std::make_shared<PopupMenu>(items);
    menu->showFrom(*vc->view(), Rect(270, 20, 44, 44));
    const Rect r = menu->menuRect();
    EXPECT_GE(r.minX(), PopupMenu::kMargin);
    EXPECT_LE(r.maxX(), 320 - PopupMenu::kMargin + 0.01);
    // Keeps the drawing calls instead of painting, so the test can read the size and width each
    // title was drawn with.
    RecordingCanvas rc;
    menu->draw(rc);
    const auto texts = rc.opsNamed("drawText");
    ASSERT_EQ(texts.size(), titles.size());
    for (const auto& op : texts) {
        SCOPED_TRACE(op.text);
        // For drawText, argument 4 is the font size and argument 2 the width the text may take.
        EXPECT_EQ(op.args[4], 15) << "the item is shrunk";
        TextStyle s;
        s.font = Font::system(15);
        // Measured in a box too large to wrap or cut the text, which gives its natural width. Half
        // a point is allowed for rounding.
        EXPECT_LE(TextLayout::measure(op.text, {1e7, 1e7}, s).width, op.args[2] + 0.5) << "the item is cut";
    }
    // Short items keep the least width.
    auto small = std::make_shared<PopupMenu>(std::vector<PopupMenu::Item>{{"Add", Action([] {}), TextAlignment::Left}});
    // A tap outside closes the wide menu before the next one opens.
    host.tap({5, 500});
    small->showFrom(*vc->view(), Rect(270, 20, 44, 44));
    // kWidth is the least width, not a fixed one: the longer titles above may go beyond it.
    EXPECT_DOUBLE_EQ(small->menuRect().width(), PopupMenu::kWidth);
}

namespace {
// Each action copies its own index but refers to the caller's `chosen`, so that vector must
// outlive the menu built from these items.
std::vector<PopupMenu::Item> numberedItems(int n, std::vector<int>& chosen) {
    std::vector<PopupMenu::Item> items;
    for (int i = 0; i < n; ++i)
        items.push_back({"Item " + std::to_string(i), Action([&chosen, i] { chosen.push_back(i); }), TextAlignment::Left});
    return items;
}
// Touching the window's edge still counts as inside.
bool inside(const Rect& r, Size s) { return r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= s.width && r.maxY() <= s.height; }
}  // namespace

// An anchor that reaches the window's bottom (a whole table) leaves no room
// below or above a menu of three: it still lies inside the window, and a tap
// on a row chooses it.
TEST(ApplicationMenus, AMenuAnchoredAtATallTableLiesInsideTheWindow) {
    TestHost host;
    auto vc = std::make_shared<ViewController>();
    host.setRoot(vc);
    std::vector<int> chosen;
    // The first two anchors end at 568, the window's bottom. The third ends at 519, which leaves
    // 49 points below it and 110 above.
    for (const Rect anchor : {Rect(0, 110, 320, 458), Rect(0, 64, 320, 504), Rect(0, 110, 320, 409)}) {
        auto menu = std::make_shared<PopupMenu>(numberedItems(3, chosen));
        menu->showFrom(*vc->view(), anchor);
        const Rect r = menu->menuRect();
        EXPECT_TRUE(inside(r, host.window().size())) << r.y() << " + " << r.height();
        // The menu is moved to fit, over its anchor if need be, and not shortened.
        EXPECT_EQ(r.height(), 3 * PopupMenu::kRowHeight);
        const Rect row = menu->rowRect(2);
        // The hit is the menu itself and not a view for the row: the menu works out the row from
        // the point.
        EXPECT_EQ(host.window().root()->hitTest({row.midX(), row.midY()}), menu);
        host.tap({row.midX(), row.midY()});
        EXPECT_EQ(host.app().topMenu(), nullptr);
    }
    // One choice for each anchor, each the last row.
    EXPECT_EQ(chosen, (std::vector<int>{2, 2, 2}));
}

// Ten kinds of gear box from a row in the middle: all ten show, inside the window.
TEST(ApplicationMenus, AMenuThatFitsTheWindowShowsEveryRow) {
    TestHost host;
    auto vc = std::make_shared<ViewController>();
    host.setRoot(vc);
    std::vector<int> chosen;
    auto menu = std::make_shared<PopupMenu>(numberedItems(10, chosen));
    menu->showFrom(*vc->view(), Rect(160, 300, 150, 44));
    const Rect r = menu->menuRect();
    EXPECT_TRUE(inside(r, host.window().size()));
    // Full height with no scroll range: a menu that fits the window must not be cut to the room
    // beside its anchor.
    EXPECT_EQ(r.height(), 10 * PopupMenu::kRowHeight);
    EXPECT_EQ(menu->maxScrollOffset(), 0);
    const Rect last = menu->rowRect(9);
    host.tap({last.midX(), last.midY()});
    EXPECT_EQ(chosen, (std::vector<int>{9}));
}

// Seventeen values are taller than the window: the menu takes the window's
// height, a drag scrolls it without choosing, a tap chooses the row under
// the finger, and a drag that begins beside it neither scrolls nor closes it.
TEST(ApplicationMenus, AMenuTallerThanTheWindowScrolls) {
    TestHost host;
    auto vc = std::make_shared<ViewController>();
    host.setRoot(vc);
    std::vector<int> chosen;
    auto menu = std::make_shared<PopupMenu>(numberedItems(17, chosen));
    menu->showFrom(*vc->view(), Rect(160, 200, 150, 44));
    const Size s = host.window().size();
    const Rect r = menu->menuRect();
    EXPECT_TRUE(inside(r, s));
    // The margin is kept at both the top and the bottom, so the height is the window's less two
    // margins.
    EXPECT_EQ(r.height(), s.height - 2 * PopupMenu::kMargin);
    EXPECT_GT(menu->maxScrollOffset(), 0);
    // The first row at once: no drag needed.
    host.tap({r.midX(), menu->rowRect(0).midY()});
    EXPECT_EQ(chosen, (std::vector<int>{0}));

    // Choosing a row closed the first menu, so the drags need a new one.
    menu = std::make_shared<PopupMenu>(numberedItems(17, chosen));
    menu->showFrom(*vc->view(), Rect(160, 200, 150, 44));
    const Rect m = menu->menuRect();
    // Starts on a row 20 points above the menu's end and goes up 50. The offset grows by the same
    // 50, and lifting the finger must not count as a tap on that row.
    host.drag({m.midX(), m.maxY() - 20}, {m.midX(), m.maxY() - 70}, 8);
    EXPECT_EQ(host.app().topMenu(), menu) << "a drag closed the menu";
    EXPECT_EQ(chosen.size(), 1u) << "a drag chose a row";
    EXPECT_NEAR(menu->scrollOffset(), 50, 1e-6);
    // Longer than what is left to scroll, so the offset stops exactly at its end.
    host.drag({m.midX(), m.maxY() - 20}, {m.midX(), m.minY() + 5}, 8);
    EXPECT_EQ(menu->scrollOffset(), menu->maxScrollOffset());
    // rowRect() follows the scrolling: it gives where the row shows now, so it must be asked for
    // after the drag.
    const Rect last = menu->rowRect(16);
    EXPECT_LE(last.maxY(), m.maxY() + 1e-6);
    EXPECT_GE(last.minY(), m.minY());
    // A drag beside the menu neither scrolls it nor closes it.
    host.drag({2, 300}, {2, 100}, 4);
    EXPECT_EQ(host.app().topMenu(), menu);
    EXPECT_EQ(menu->scrollOffset(), menu->maxScrollOffset());
    // A tap on the row under the finger: the last.
    host.tap({last.midX(), last.midY()});
    // Two taps gave two choices; the three drags between them added none.
    EXPECT_EQ(chosen, (std::vector<int>{0, 16}));
    EXPECT_EQ(host.app().topMenu(), nullptr);

    // Scrolled to a row from code, the row shows inside.
    menu = std::make_shared<PopupMenu>(numberedItems(17, chosen));
    menu->showFrom(*vc->view(), Rect(0, 0, 44, 44));
    menu->scrollRowToVisible(12);
    EXPECT_GE(menu->rowRect(12).minY(), menu->menuRect().minY());
    EXPECT_LE(menu->rowRect(12).maxY(), menu->menuRect().maxY() + 1e-6);
    // Read after the scroll; a rectangle taken earlier would send the tap to another row.
    const Rect row12 = menu->rowRect(12);
    host.tap({row12.midX(), row12.midY()});
    EXPECT_EQ(chosen.back(), 12);
}

// The wheel scrolls a menu taller than the window, three rows of a table a
// notch, up to its ends, and never the page under it; then the row under
// the pointer is chosen as it shows.
TEST(ApplicationMenus, TheWheelScrollsATallMenuAndNotThePageUnderIt) {
    TestHost host;
    auto vc = std::make_shared<ViewController>();
    // A page with 2000 points of content in a view of 568, so it would move if a wheel turn
    // reached it.
    auto page = std::make_shared<ScrollView>(Rect(0, 0, 320, 568));
    page->setContentSize({320, 2000});
    vc->view()->addSubview(page);
    host.setRoot(vc);
    std::vector<int> chosen;
    auto menu = std::make_shared<PopupMenu>(numberedItems(30, chosen));
    menu->showFrom(*vc->view(), Rect(160, 200, 150, 44));
    const Rect m = menu->menuRect();
    const double max = menu->maxScrollOffset();
    // The scroll range is the height of the thirty rows less the part that shows.
    ASSERT_EQ(max, 30 * PopupMenu::kRowHeight - m.height());
    host.wheel({m.midX(), m.midY()}, 1);
    // One notch moves 132 points, three rows of 44.
    EXPECT_EQ(menu->scrollOffset(), 132);
    host.wheel({m.midX(), m.midY()}, 10);
    // Ten more notches ask for 1320 points, more than is left, so the offset stops at the end.
    EXPECT_EQ(menu->scrollOffset(), max);
    host.wheel({m.midX(), m.midY()}, 1);
    EXPECT_EQ(menu->scrollOffset(), max);
    // At its end the menu still takes the wheel, although it has nowhere left to go.
    EXPECT_EQ(page->contentOffset().y, 0) << "the wheel past the menu's end scrolled the page under it";
    host.wheel({m.midX(), m.midY()}, -2);
    // Two notches back are 2 x 132 = 264 points.
    EXPECT_EQ(menu->scrollOffset(), max - 264);
    EXPECT_EQ(host.app().topMenu(), menu) << "the wheel closed the menu";
    EXPECT_TRUE(chosen.empty()) << "the wheel chose a row";
    // Taken while the menu stands 264 points short of its end. The three notches that follow ask
    // for 396 but move just those 264, so the row shows that much higher.
    const Rect last = menu->rowRect(29);
    host.wheel({m.midX(), m.midY()}, 3);
    const Rect shown = menu->rowRect(29);
    EXPECT_EQ(shown.minY(), last.minY() - 264);
    host.tap({shown.midX(), shown.midY()});
    EXPECT_EQ(chosen, (std::vector<int>{29}));
    EXPECT_EQ(page->contentOffset().y, 0);
}

TEST(ApplicationServices, RecordersMotionAndMissingPictures) {
    TestHost host;
    host.app().openURL("telprompt:10086");
    EXPECT_EQ(host.recorder().urls, (std::vector<std::string>{"telprompt:10086"}));
    Speech::shared().speak("connected");
    EXPECT_EQ(host.recorder().spoken, (std::vector<std::string>{"connected"}));
    EXPECT_TRUE(SystemSound::shared().play("warn1"));
    // A name that steps out to a parent folder is refused, as is one with no sound behind it.
    // Neither reaches the recorder, which holds the one sound that played.
    EXPECT_FALSE(SystemSound::shared().play("../warn1"));
    EXPECT_FALSE(SystemSound::shared().play("no_such_sound"));
    EXPECT_EQ(host.recorder().sounds, (std::vector<std::string>{"warn1"}));

    std::vector<double> xs;
    auto owner = std::make_shared<int>(0);
    // Asks for a sample every 0.1 seconds while the owner lives. The reading is set to x = 0.5
    // before time moves, so 0.3 seconds bring three samples of 0.5, and the 0.3 after stopUpdates
    // bring none.
    const int id = Motion::shared().startUpdates(host.loop(), 0.1, [&](const Motion::Sample& s) { xs.push_back(s.x); }, owner);
    Motion::shared().setAcceleration(0.5, 0, -1);
    host.advance(0.3);
    Motion::shared().stopUpdates(id);
    host.advance(0.3);
    EXPECT_EQ(xs, (std::vector<double>{0.5, 0.5, 0.5}));
    // Motion is shared between tests, so the sideways reading is cleared, leaving -1 on the last
    // axis as before.
    Motion::shared().setAcceleration(0, 0, -1);

    Image missing = ImageStore::shared().image("no_such_picture");
    EXPECT_FALSE(missing.isNull());
    EXPECT_FALSE(ImageStore::shared().has("no_such_picture"));
    // Names that lead out of the store's folder count as missing.
    EXPECT_FALSE(ImageStore::shared().has("../images/btn_return_common"));
}

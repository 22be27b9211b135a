#include <gtest/gtest.h>

#include "platform/ui/AlertView.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Motion.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Speech.h"
#include "platform/ui/SystemSound.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/ViewController.h"

using namespace ui;

TEST(ApplicationLifeCycle, BackgroundStateFollowsTheTasksHeld) {
    TestHost host;
    auto& app = host.app();
    std::vector<LifeEvent> events;
    auto owner = std::make_shared<int>(0);
    app.addLifecycleListener([&](LifeEvent e) { events.push_back(e); }, owner);
    EXPECT_EQ(app.state(), AppState::Foreground);
    const int task = app.beginBackgroundTask();
    app.enterBackground();
    EXPECT_EQ(app.state(), AppState::BackgroundRun);
    app.endBackgroundTask(task);
    EXPECT_EQ(app.state(), AppState::BackgroundPaused);
    app.enterForeground();
    EXPECT_EQ(app.state(), AppState::Foreground);
    EXPECT_EQ(events, (std::vector<LifeEvent>{LifeEvent::DidEnterBackground, LifeEvent::WillEnterForeground,
                                               LifeEvent::DidBecomeActive}));
    owner.reset();
    app.enterBackground();
    EXPECT_EQ(events.size(), 3u);  // the listener is gone
    app.terminate();
    EXPECT_TRUE(app.terminated());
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
    EXPECT_EQ(host.window().root()->hitTest({10, 10})->isDescendantOf(*alert), true);
    EXPECT_TRUE(host.answerAlert(0));
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(host.answerAlert(0));

    auto second = std::make_shared<AlertView>("t", "m", std::vector<std::string>{"btn_cancel", "btn_sure"});
    second->setHandler([&](int i) { answer = i; }, owner);
    second->show();
    owner.reset();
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
    menu->showFrom(*vc->view(), Rect(270, 20, 44, 44));
    ASSERT_EQ(host.recorder().menus.size(), 1u);
    EXPECT_EQ(host.recorder().menus[0], (std::vector<std::string>{"Share", "Delete"}));
    const Rect r = menu->menuRect();
    EXPECT_LE(r.maxX(), 320);
    host.tap({r.midX(), r.y() + PopupMenu::kRowHeight * 1.5});
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(host.app().topMenu(), nullptr);

    menu = std::make_shared<PopupMenu>(std::vector<PopupMenu::Item>{{"Only", Action([&] { chosen.push_back(9); }), TextAlignment::Center}});
    menu->showFrom(*vc->view(), Rect(0, 500, 44, 44));
    EXPECT_LT(menu->menuRect().y(), 500);  // no room below: opens above
    host.tap({10, 10});
    EXPECT_EQ(host.app().topMenu(), nullptr);
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    menu = std::make_shared<PopupMenu>(std::vector<PopupMenu::Item>{{"Only", Action([&] { chosen.push_back(9); }), TextAlignment::Center}});
    menu->showFrom(*vc->view(), Rect(0, 0, 44, 44));
    EXPECT_TRUE(host.chooseMenuItem(0));
    EXPECT_EQ(chosen.back(), 9);
}

TEST(ApplicationServices, RecordersMotionAndMissingPictures) {
    TestHost host;
    host.app().openURL("telprompt:10086");
    EXPECT_EQ(host.recorder().urls, (std::vector<std::string>{"telprompt:10086"}));
    Speech::shared().speak("connected");
    EXPECT_EQ(host.recorder().spoken, (std::vector<std::string>{"connected"}));
    EXPECT_TRUE(SystemSound::shared().play("warn1"));
    EXPECT_FALSE(SystemSound::shared().play("../warn1"));
    EXPECT_FALSE(SystemSound::shared().play("no_such_sound"));
    EXPECT_EQ(host.recorder().sounds, (std::vector<std::string>{"warn1"}));

    std::vector<double> xs;
    auto owner = std::make_shared<int>(0);
    const int id = Motion::shared().startUpdates(host.loop(), 0.1, [&](const Motion::Sample& s) { xs.push_back(s.x); }, owner);
    Motion::shared().setAcceleration(0.5, 0, -1);
    host.advance(0.3);
    Motion::shared().stopUpdates(id);
    host.advance(0.3);
    EXPECT_EQ(xs, (std::vector<double>{0.5, 0.5, 0.5}));
    Motion::shared().setAcceleration(0, 0, -1);

    Image missing = ImageStore::shared().image("no_such_picture");
    EXPECT_FALSE(missing.isNull());
    EXPECT_FALSE(ImageStore::shared().has("no_such_picture"));
    EXPECT_FALSE(ImageStore::shared().has("../images/btn_return_common"));
}

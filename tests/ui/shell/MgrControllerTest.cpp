/*
 * Drives the tab controller through its listener callbacks and checks what a person then hears and
 * sees: queued speech, played sounds, the toast and the encouragement panels. The fixture pushes a
 * plain screen over the controller, and notices are looked for in that top screen's view, not in
 * the controller's own. Speech, the warning switches, strings and the system version are shared by
 * the whole process, so tests set them before acting and they are put back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserEncourageStatusInfo.h"
#include "client/facade/DEZUVWarningContent.h"
#include "client/facade/OLIOSOLUserScoreEncourageRecord.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Speech.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "ui/shell/KSMgrController.h"
#include "ui/shell/KSMsgConntentView.h"
#include "ui/shell/KSMsgTishiConntentView.h"
#include "ui/shell/StaticTools.h"

namespace {

struct Voice : ::testing::Test {
    ui::TestHost host;
    std::shared_ptr<KSMgrController> tabs = KSMgrController::create();
    std::shared_ptr<ui::ViewController> top = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav;
    _DEZUVUuid_t vehicle{};

    // Speech left queued by an earlier test is dropped first. The switches are global too, so each
    // test starts with all three on.
    void SetUp() override {
        ui::Speech::shared().stop();
        nav = std::make_shared<ui::NavigationController>(tabs);
        host.setRoot(nav);
        nav->pushViewController(top, false);
        host.render();
        setSwitches(true, true, true);
    }
    // Touches only shared state, not tabs or nav, so it still works after a test has released
    // both.
    void TearDown() override {
        setSwitches(true, true, true);
        ui::Speech::shared().stop();
        StaticTools::setSystemVersionForTesting("9.0");
    }
    static void setSwitches(bool speakWarn, bool soundWarn, bool speakConnection) {
        auto g = DEZUVGlobalMgr::getInstance();
        g->setWarnTishiContentSpeak(speakWarn);
        g->setWarnVoiceTishi(soundWarn);
        g->setDeviceConnectedSucTishiSpeak(speakConnection);
    }
    void warn(int kind, const std::string& text) {
        auto w = std::make_shared<DEZUVWarningContent>();
        w->warnKind = kind;
        w->warnContent = text;
        tabs->onVehicleWarnUnitHappened(vehicle, vehicle, w);
    }
    void status(int s, const std::string& text) {
        auto c = std::make_shared<DEZUVConnectStatusContent>();
        c->status = s;
        c->statusContent = text;
        tabs->onVehicleStatusUpdated(vehicle, c);
    }
    std::string toastText() {
        auto t = std::dynamic_pointer_cast<KSMsgConntentView>(top->view()->viewWithTag(KSMsgConntentView::kTag));
        return t ? t->label()->text() : std::string("<none>");
    }
};

}  // namespace

TEST_F(Voice, LoadingTheViewJoinsTheGlobalListeners) {
    auto g = DEZUVGlobalMgr::getInstance();
    auto other = KSMgrController::create();
    // Counted after create() and before view(), so the one extra listener can come only from
    // loading the view.
    const size_t before = g->listenerCount();
    other->view();
    EXPECT_EQ(g->listenerCount(), before + 1);
    EXPECT_EQ(KSMgrController::getInstance(), other);
}

TEST_F(Voice, TheRecordedInstanceDoesNotKeepTheController) {
    EXPECT_EQ(KSMgrController::getInstance(), tabs);
    EXPECT_EQ(tabs->topScreen(), top);
    // The fixture's tabs, the navigation controller and the host's root each keep the controller
    // alive, directly or through another. All three must let go before the weak pointer expires,
    // and getInstance() must then give null, not a dangling pointer.
    std::weak_ptr<KSMgrController> weak = tabs;
    nav.reset();
    host.setRoot(std::make_shared<ui::ViewController>());
    tabs.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(KSMgrController::getInstance(), nullptr);
}

TEST_F(Voice, WarningSwitchesTable) {
    // Speech takes precedence: with both switches on, kind 16 is spoken and no sound plays. With
    // speech off the kind picks the sound: 1 and 2 share warn1, while 5 has none.
    struct Case {
        bool speak, sound;
        int kind;
        std::vector<std::string> spoken, sounds;
    } cases[] = {
        {true, true, 16, {"oil low"}, {}},
        {false, false, 16, {}, {}},
        {false, true, 16, {}, {"remind1"}},
        {false, true, 17, {}, {"remind2"}},
        {false, true, 1, {}, {"warn1"}},
        {false, true, 2, {}, {"warn1"}},
        {false, true, 5, {}, {}},
    };
    for (const auto& c : cases) {
        host.recorder().clear();
        setSwitches(c.speak, c.sound, true);
        warn(c.kind, "oil low");
        // The streamed values name the failing row: {false, true, 16} prints 0116.
        EXPECT_EQ(host.recorder().spoken, c.spoken) << c.speak << c.sound << c.kind;
        EXPECT_EQ(host.recorder().sounds, c.sounds) << c.speak << c.sound << c.kind;
        EXPECT_EQ(toastText(), "oil low");  // the notice shows in every case
    }
}

TEST_F(Voice, SoundsLoadOnceAndAgainAfterAMemoryWarning) {
    setSwitches(false, true, true);
    warn(16, "a");
    const uint32_t id = tabs->voiceIdWarnTishi0();
    EXPECT_NE(id, 0u);
    warn(16, "b");
    // An unchanged id shows that the second warning reused the loaded sound. Zero means not
    // loaded, and a reload need not give the same number back.
    EXPECT_EQ(tabs->voiceIdWarnTishi0(), id);
    tabs->didReceiveMemoryWarning();
    EXPECT_EQ(tabs->voiceIdWarnTishi0(), 0u);
    host.recorder().clear();
    warn(16, "c");
    EXPECT_NE(tabs->voiceIdWarnTishi0(), 0u);
    EXPECT_EQ(host.recorder().sounds, (std::vector<std::string>{"remind1"}));
}

TEST_F(Voice, LeavingTheConnectionCutsTheSpeechAtOnce) {
    // Leaving status 3 empties the queue before the new text is added, so going from 3 to 1 leaves
    // one entry, not two.
    status(3, "connected");
    EXPECT_EQ(ui::Speech::shared().queued(), (std::deque<std::string>{"connected"}));
    EXPECT_EQ(tabs->preStatus(), 3);
    status(1, "disconnected");
    EXPECT_EQ(ui::Speech::shared().queued(), (std::deque<std::string>{"disconnected"}));
    EXPECT_EQ(toastText(), "disconnected");
    EXPECT_EQ(tabs->preStatus(), 1);
    // Status 1 then 2 queues behind; nothing is cut.
    status(2, "searching");
    EXPECT_EQ(ui::Speech::shared().queued(), (std::deque<std::string>{"disconnected", "searching"}));
    // With the connection notice off only the toast shows.
    setSwitches(true, true, false);
    host.recorder().clear();
    status(3, "again");
    EXPECT_TRUE(host.recorder().spoken.empty());
    EXPECT_EQ(toastText(), "again");
}

TEST_F(Voice, RateFollowsTheSystemVersion) {
    StaticTools::setSystemVersionForTesting("8.1");
    EXPECT_DOUBLE_EQ(KSMgrController::speechRate(), 0.2);
    StaticTools::setSystemVersionForTesting("8.0");
    EXPECT_DOUBLE_EQ(KSMgrController::speechRate(), 0.3);
    EXPECT_LT(KSMgrController::wordsPerMinute(0.2), KSMgrController::wordsPerMinute(0.3));
    EXPECT_EQ(KSMgrController::wordsPerMinute(0.5), 175);
    // A negative rate comes out as 80, not as a negative speed.
    EXPECT_EQ(KSMgrController::wordsPerMinute(-3), 80);
}

TEST_F(Voice, AccountEvents) {
    ui::Strings::shared().set("KSUserOfflineLogin", "offline login");
    ui::Strings::shared().set("KSUserOfflineToOnLine", "online now");
    auto s = std::make_shared<DEZUVUserEncourageStatusInfo>();
    s->encourageRecords = std::make_shared<std::vector<std::shared_ptr<OLIOSOLUserScoreEncourageRecord>>>();
    s->encourageRecords->push_back(std::make_shared<OLIOSOLUserScoreEncourageRecord>());
    // Counts by tag because panels pile up: each later event adds its own beside those already
    // there, giving 0, 1, 2, 3. The clock is not advanced in between.
    auto panels = [&] {
        size_t n = 0;
        for (const auto& v : top->view()->subviews()) n += v->tag() == KSMsgTishiConntentView::kTag;
        return n;
    };
    tabs->onUserLoginedOnline(false, s);
    EXPECT_EQ(toastText(), "offline login");
    EXPECT_EQ(panels(), 0u);
    tabs->onUserLoginedOnline(true, s);
    EXPECT_EQ(panels(), 1u);
    tabs->onUserOnline(s);
    EXPECT_EQ(toastText(), "online now");
    EXPECT_EQ(panels(), 2u);
    tabs->onUserEncourageStatusUpdate(s);
    EXPECT_EQ(panels(), 3u);
    ui::Strings::shared().clear();
}

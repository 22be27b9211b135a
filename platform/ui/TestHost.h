#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mainloop/MainLoop.h"
#include "platform/mainloop/ManualClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {

// The headless host of the tests: a window of the screen's size and scale, a
// clock that only the test moves, the recorders, rendering to a picture with
// a comparison against reviewed references, and fingers.
class TestHost {
public:
    // Channel differences up to this are ignored...
    static constexpr int kChannelTolerance = 8;
    // ...and at most this share of pixels may differ beyond it.
    static constexpr double kPixelShare = 0.005;

    explicit TestHost(Size size = Screen::size(), double scale = Screen::kScale);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    ManualClock& clock() { return m_clock; }
    MainLoop& loop() { return m_loop; }
    Window& window() { return m_window; }
    Application& app() { return *m_app; }
    Recorder& recorder() { return m_app->recorder(); }

    void setRoot(const std::shared_ptr<ViewController>& vc);
    // Turns the loop, lays out and draws.
    const Image& render();
    // Compares a fresh render with tests/ui/reference/<name>.png. On a
    // mismatch writes <name>.actual.png and <name>.diff.png into the output
    // folder (KV_UI_TEST_OUTPUT, else $TMPDIR/kv_ui_test_output) and says why. With
    // KV_UI_UPDATE_REFERENCES=1 it writes the reference instead, for a person to look at.
    bool matchesReference(const std::string& name, std::string* why = nullptr);
    static std::string referencePath(const std::string& name);
    // The comparison itself: pixels whose channels differ by more than the tolerance.
    static long long differingPixels(const Image& a, const Image& b, Image* diff);

    // Fingers; points in window coordinates.
    void tap(Point p, int taps = 1);
    // Finger i of `points` gets id i.
    void touch(TouchPhase phase, const std::vector<Point>& points, int taps = 1);
    void drag(Point from, Point to, int steps = 8);
    void swipeTo(Point from, Point to) { drag(from, to, 4); }
    void pull(Point from, double distance) { drag(from, {from.x, from.y + distance}, 8); }
    void pinch(Point center, double fromDistance, double toDistance, int steps = 8);
    // Mouse-wheel notches at a point, as the desktop window takes them:
    // positive turns show what lies below.
    void wheel(Point p, double notches);
    void type(const std::string& text);
    // A key as the desktop window sends it, with the modifiers held
    // (ModShift, ModCtrl): Tab, Shift+Tab, Ctrl+Tab, Return, Escape, the
    // arrows, Ctrl+C ...
    void key(Key k, unsigned mods = ModNone);
    // Presses a button of the top alert / an item of the top menu; false when none shows.
    bool answerAlert(int buttonIndex);
    bool chooseMenuItem(int index);

    void advance(double seconds);
    void pump();

private:
    ManualClock m_clock;
    MainLoop m_loop;
    Window m_window;
    std::unique_ptr<Application> m_app;
    MainLoop* m_previousLoop;
};

}  // namespace ui

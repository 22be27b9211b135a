#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "SampleScreen.h"
#include "platform/mainloop/ManualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowFit.h"
#include "platform/ui/WindowHost.h"

using namespace ui;

namespace {

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event text(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", t);
    return e;
}

// A sign-in form: "Name" over "Password", a third field beside nothing; the
// return key in "Name" goes on to "Password", in "Password" it signs in.
struct Form {
    std::shared_ptr<ViewController> page = std::make_shared<ViewController>();
    std::shared_ptr<TextField> name = std::make_shared<TextField>(Rect(20, 100, 280, 30));
    std::shared_ptr<TextField> password = std::make_shared<TextField>(Rect(20, 140, 280, 30));
    std::shared_ptr<TextField> note = std::make_shared<TextField>(Rect(20, 180, 280, 30));
    int signIns = 0;
    Form() {
        // Added out of reading order: Tab follows the screen, not the tree.
        page->view()->addSubview(note);
        page->view()->addSubview(password);
        page->view()->addSubview(name);
        std::weak_ptr<TextField> pw = password;
        name->setOnReturn(Action([pw] {
            if (auto p = pw.lock()) p->becomeFirstResponder();
        }));
        password->setOnReturn(Action([this] { ++signIns; }));
    }
};

}  // namespace

TEST(WindowHost, ShowsTheSampleScreenUnderTheOffscreenDriver) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    loadSampleStrings();
    registerSampleScenes();
    auto sample = Scenes::shared().instantiateAs<SampleViewController>("sample", "SampleViewController");
    ASSERT_NE(sample, nullptr);
    WindowHost host("sample", Screen::size(), Screen::kScale);
    ASSERT_TRUE(host.ok()) << host.error();
    host.setRoot(std::make_shared<NavigationController>(sample));
    ASSERT_TRUE(host.runFrame());
    EXPECT_EQ(host.framesShown(), 1);
    EXPECT_FALSE(host.runFrame() && host.framesShown() != 1);  // nothing changed: no new picture

    // The same tree as the headless host draws: the window's picture matches the reference.
    EXPECT_EQ(TestHost::differingPixels(host.window().image(), Image::fromPNG(TestHost::referencePath("sample_screen")),
                                        nullptr),
              0);

    // A click on the button (window pixels are points x 2) shows the alert.
    host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 320, 1036));
    host.handleEvent(mouse(SDL_MOUSEBUTTONUP, 320, 1036));
    host.runFrame();
    EXPECT_NE(host.app().topAlert(), nullptr);
    EXPECT_EQ(host.framesShown(), 2);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    host.handleEvent(quit);
    EXPECT_FALSE(host.runFrame());
    EXPECT_TRUE(host.app().terminated());
    Strings::shared().clear();
}

namespace {

// A title bar that makes its button in its own constructor, as the screens'
// bars do: the button is reached through the bar before any shared_ptr owns it.
class ConstructorBar : public View {
public:
    explicit ConstructorBar(const Rect& frame) : View(frame) {
        button = std::make_shared<Button>(Rect(0, 18, 58, 48));
        addSubview(button);
    }
    std::shared_ptr<Button> button;
};

}  // namespace

TEST(WindowHost, AClickOnABarButtonFiresItsActionAsATapInTheTestHostDoes) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto page = [](int* taps) {
        auto vc = std::make_shared<ViewController>();
        auto bar = std::make_shared<ConstructorBar>(Rect(0, 0, 320, 64));
        bar->button->addAction(ControlEvent::TouchUpInside, Action([taps] { ++*taps; }));
        vc->view()->addSubview(bar);
        return vc;
    };
    int clicked = 0, tapped = 0;
    {
        WindowHost host("bar", Screen::size(), Screen::kScale);
        ASSERT_TRUE(host.ok()) << host.error();
        host.setRoot(page(&clicked));
        ASSERT_TRUE(host.runFrame());
        // The button's middle, (29, 42) in points, is (58, 84) in window pixels.
        host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 58, 84));
        host.runFrame();
        host.handleEvent(mouse(SDL_MOUSEBUTTONUP, 58, 84));
        host.runFrame();
    }
    {
        TestHost host;
        host.setRoot(page(&tapped));
        host.tap({29, 42});
    }
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(tapped, 1);
}

// SDL sends Return, keypad Enter and Tab as keys, never as text: the window
// host hands them to the first responder as the test host's typing does.
TEST(WindowHost, ReturnAndTabMoveThroughAFormAsTypingDoesInTheTestHost) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Form form;
    WindowHost host("form", Screen::size(), Screen::kScale);
    ASSERT_TRUE(host.ok()) << host.error();
    host.setRoot(form.page);
    ASSERT_TRUE(host.runFrame());
    // A click in "Name" (points x 2), typing, Backspace, Return.
    host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 230));
    host.handleEvent(mouse(SDL_MOUSEBUTTONUP, 100, 230));
    host.runFrame();
    ASSERT_TRUE(form.name->isFirstResponder());
    host.handleEvent(text("tapperx"));
    host.handleEvent(key(SDLK_BACKSPACE));
    host.handleEvent(key(SDLK_RETURN));
    host.runFrame();
    EXPECT_EQ(form.name->textOrEmpty(), "tapper");
    EXPECT_TRUE(form.password->isFirstResponder()) << "Return in \"Name\" did not move to \"Password\"";
    host.handleEvent(text("pw-1"));
    host.handleEvent(key(SDLK_KP_ENTER));
    host.runFrame();
    EXPECT_EQ(form.password->textOrEmpty(), "pw-1");
    EXPECT_EQ(form.signIns, 1) << "keypad Enter in \"Password\" did not return";
    // Tab: the next field down, and from the last back to the first.
    host.handleEvent(key(SDLK_TAB));
    EXPECT_TRUE(form.note->isFirstResponder());
    host.handleEvent(key(SDLK_TAB));
    EXPECT_TRUE(form.name->isFirstResponder());
    EXPECT_EQ(form.name->textOrEmpty(), "tapper") << "Tab typed into the field";

    // The headless host's typing takes the same way.
    Form same;
    TestHost th;
    th.setRoot(same.page);
    th.tap({150, 115});
    ASSERT_TRUE(same.name->isFirstResponder());
    th.type("tapper\npw-1\n\t");
    EXPECT_EQ(same.name->textOrEmpty(), "tapper");
    EXPECT_EQ(same.password->textOrEmpty(), "pw-1");
    EXPECT_EQ(same.signIns, 1);
    EXPECT_TRUE(same.note->isFirstResponder());
}

// Tab skips a field that is hidden or that another view covers.
TEST(Window, TabSkipsFieldsAFingerCannotReach) {
    Form form;
    auto cover = std::make_shared<View>(Rect(0, 130, 320, 50));
    form.page->view()->addSubview(cover);
    TestHost host;
    host.setRoot(form.page);
    host.tap({150, 115});
    ASSERT_TRUE(form.name->isFirstResponder());
    host.type("\t");
    EXPECT_TRUE(form.note->isFirstResponder()) << "Tab went to the covered \"Password\"";
    form.name->setHidden(true);
    host.type("\t");
    EXPECT_TRUE(form.note->isFirstResponder()) << "no other field is reachable";
}

namespace {

// Two fingers seen at once: where their middle was and how far apart they
// were when they went down and when they came up.
class PinchProbe : public View {
public:
    using View::View;
    std::map<int, Point> down, up;
    void touchesBegan(const std::vector<Touch>& ts, const TouchEvent&) override {
        for (const Touch& t : ts) down[t.id] = t.location;
    }
    void touchesEnded(const std::vector<Touch>& ts, const TouchEvent&) override {
        for (const Touch& t : ts) up[t.id] = t.location;
    }
    void touchesCancelled(const std::vector<Touch>& ts, const TouchEvent&) override {
        for (const Touch& t : ts) up[t.id] = t.location;
    }
    static double apart(const std::map<int, Point>& f) {
        return f.size() == 2 ? std::hypot(f.at(1).x - f.at(0).x, f.at(1).y - f.at(0).y) : 0;
    }
    static Point middle(const std::map<int, Point>& f) {
        return f.size() == 2 ? Point{(f.at(0).x + f.at(1).x) / 2, (f.at(0).y + f.at(1).y) / 2} : Point{-1, -1};
    }
};

void click(WindowHost& host, double x, double y) {
    host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(x), static_cast<int>(y)));
    host.handleEvent(mouse(SDL_MOUSEBUTTONUP, static_cast<int>(x), static_cast<int>(y)));
    host.runFrame();
}

SDL_Event wheel(int x, int y, int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// The colour of a window pixel as the desktop got it.
Color shownPixel(WindowHost& host, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(host.sdlWindow());
    Uint32 v = 0;
    std::memcpy(&v, static_cast<const unsigned char*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return Color::rgb255(r, g, b);
}

// The sample screen as the headless host draws it at `scale`, its second row tapped.
Image sampleAt(double scale) {
    auto sample = Scenes::shared().instantiateAs<SampleViewController>("sample", "SampleViewController");
    TestHost host(Screen::size(), scale);
    host.setRoot(std::make_shared<NavigationController>(sample));
    host.tap({160, 130});
    host.window().render();
    return host.window().image();
}

}  // namespace

// The offscreen driver's display is 1024 x 768 and has no panel: the window
// opens at 1.25, as on a 1366 x 768 screen, and a click lands on what is
// drawn under it; resized, the page is drawn again by Cairo at the scale
// that fits, in the middle, and clicks still land.
TEST(WindowHost, OpensAtTheScaleThatFitsTheDisplayAndFollowsAResize) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    loadSampleStrings();
    registerSampleScenes();
    auto sample = Scenes::shared().instantiateAs<SampleViewController>("sample", "SampleViewController");
    ASSERT_NE(sample, nullptr);
    WindowHost host("sample");
    ASSERT_TRUE(host.ok()) << host.error();
    host.setRoot(std::make_shared<NavigationController>(sample));
    ASSERT_TRUE(host.runFrame());

    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    EXPECT_EQ(host.window().scale(), WindowFit::startScale(Screen::size(), usable.w, usable.h));
    if (usable.w == 1024 && usable.h == 768) {
        EXPECT_EQ(host.window().scale(), 1.25);
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(host.sdlWindow(), &w, &h);
    EXPECT_LE(w, usable.w);
    EXPECT_LE(h + WindowFit::kTitleBarPixels, usable.h) << "no room left for the title bar";
    EXPECT_EQ(host.window().image().pixelWidth(), w);
    EXPECT_EQ(host.window().image().pixelHeight(), h);

    // The back button's middle (22, 42) and a table row's (160, 64 + 44 + 22), in pixels at the scale.
    double k = host.window().scale();
    click(host, 22 * k, 42 * k);
    EXPECT_EQ(sample->backTaps, 1);
    click(host, 160 * k, 130 * k);
    EXPECT_EQ(sample->selectedRows, std::vector<int>{1});

    // Resized to 480 x 852: the page at 1.5, the same picture the headless
    // host draws at 1.5 (Cairo's, not the 1.25 one stretched).
    SDL_SetWindowSize(host.sdlWindow(), 480, 852);
    host.runFrame();
    EXPECT_EQ(host.window().scale(), 1.5);
    EXPECT_EQ(host.pageArea(), Rect(0, 0, 480, 852));
    EXPECT_EQ(TestHost::differingPixels(host.window().image(), sampleAt(1.5), nullptr), 0)
        << "the resized window's page is not drawn as the headless host draws it at 1.5";
    click(host, 160 * 1.5, 518 * 1.5);
    ASSERT_NE(host.app().topAlert(), nullptr) << "a click on the button at 1.5 did not reach it";
    host.app().topAlert()->dismiss(0);
    host.runFrame();

    // Wider than the page: a border at each side, the page in the middle.
    SDL_SetWindowSize(host.sdlWindow(), 900, 600);
    host.runFrame();
    k = 600.0 / 568;
    EXPECT_NEAR(host.window().scale(), k, 1e-9);
    const double left = std::floor((900 - std::ceil(320 * k)) / 2);
    EXPECT_EQ(host.pageArea().x(), left);
    click(host, left + 22 * k, 42 * k);
    EXPECT_EQ(sample->backTaps, 2);
    click(host, left / 2, 300);
    click(host, 900 - left / 2, 42 * k);
    EXPECT_EQ(sample->backTaps, 2) << "a click on the border reached the page";
    EXPECT_EQ(host.window().touchesDown(), 0u);
    // What the desktop shows: plain border, then the page's own pixels.
    const Color border = shownPixel(host, static_cast<int>(left / 2), 300);
    EXPECT_EQ(border, shownPixel(host, 899, 599));
    const Color page = host.window().image().pixel(100, 300);
    const Color shown = shownPixel(host, static_cast<int>(left) + 100, 300);
    EXPECT_NEAR(shown.r, page.r, 1.0 / 255);
    EXPECT_NEAR(shown.g, page.g, 1.0 / 255);
    EXPECT_NEAR(shown.b, page.b, 1.0 / 255);
    Strings::shared().clear();
}

// Ctrl+wheel pinches about the page point under the pointer, apart for up
// and together for down; over the border it does nothing. The wheel alone
// is no pinch.
TEST(WindowHost, CtrlWheelPinchesAboutThePointUnderThePointer) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto page = std::make_shared<ViewController>();
    auto probe = std::make_shared<PinchProbe>(Rect(0, 0, 320, 568));
    page->view()->addSubview(probe);
    WindowHost host("wheel", Screen::size(), 1.5);
    ASSERT_TRUE(host.ok()) << host.error();
    host.setRoot(page);
    SDL_SetWindowSize(host.sdlWindow(), 900, 852);  // page at 1.5 from x = 210
    host.runFrame();
    ASSERT_EQ(host.pageArea(), Rect(210, 0, 480, 852));

    host.handleEvent(wheel(210 + 150, 300, 1));
    EXPECT_TRUE(probe->down.empty()) << "the wheel without Ctrl pinched";
    SDL_SetModState(KMOD_LCTRL);
    host.handleEvent(wheel(210 + 150, 300, 1));
    EXPECT_NEAR(PinchProbe::middle(probe->down).x, 100, 1e-9);
    EXPECT_NEAR(PinchProbe::middle(probe->down).y, 200, 1e-9);
    EXPECT_GT(PinchProbe::apart(probe->up), PinchProbe::apart(probe->down));
    EXPECT_EQ(host.window().touchesDown(), 0u);

    probe->down.clear();
    probe->up.clear();
    host.handleEvent(wheel(210 + 150, 300, -2));
    EXPECT_LT(PinchProbe::apart(probe->up), PinchProbe::apart(probe->down));

    probe->down.clear();
    host.handleEvent(wheel(100, 300, 1));
    SDL_SetModState(KMOD_NONE);
    EXPECT_TRUE(probe->down.empty()) << "the wheel over the border pinched the page";
}

// The wheel scrolls the table under the pointer: turned towards the user it
// shows the rows below, three rows a notch, up to the table's end, and back;
// a touchpad's fraction of a notch scrolls a fraction, a flipped wheel the
// other way; over the border, with Ctrl, or with the button held it does not.
TEST(WindowHost, TheWheelScrollsTheTableUnderThePointer) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    loadSampleStrings();
    registerSampleScenes();
    auto sample = Scenes::shared().instantiateAs<SampleViewController>("sample", "SampleViewController");
    ASSERT_NE(sample, nullptr);
    WindowHost host("wheel", Screen::size(), 1.5);
    ASSERT_TRUE(host.ok()) << host.error();
    host.setRoot(std::make_shared<NavigationController>(sample));
    SDL_SetWindowSize(host.sdlWindow(), 900, 852);  // page at 1.5 from x = 210
    host.runFrame();
    ASSERT_EQ(host.pageArea(), Rect(210, 0, 480, 852));
    auto& table = *sample->table;
    const double end = table.contentSize().height - table.bounds().height();
    ASSERT_GT(end, 100);
    ASSERT_LT(end, 132) << "the sample's table is longer than a notch";
    const int x = 210 + 160 * 3 / 2, y = (64 + 200) * 3 / 2;  // the table's middle
    const Image before = Image::fromRGBA(host.window().image().toRGBA(), 1.5);
    const int frames = host.framesShown();

    host.handleEvent(wheel(x, y, -1));
    host.runFrame();
    EXPECT_EQ(table.contentOffset().y, end);
    EXPECT_EQ(host.framesShown(), frames + 1);
    EXPECT_GT(TestHost::differingPixels(before, host.window().image(), nullptr), 1000) << "the wheel showed nothing new";
    host.handleEvent(wheel(x, y, -3));
    EXPECT_EQ(table.contentOffset().y, end) << "the table went past its end";
    host.handleEvent(wheel(x, y, 1));
    host.runFrame();
    EXPECT_EQ(table.contentOffset().y, 0);
    EXPECT_EQ(TestHost::differingPixels(before, host.window().image(), nullptr), 0) << "back at the top, not as before";

    SDL_Event half = wheel(x, y, 0);
    half.wheel.preciseY = -0.5f;
    host.handleEvent(half);
    EXPECT_EQ(table.contentOffset().y, 66);
    SDL_Event flipped = wheel(x, y, -1);
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    host.handleEvent(flipped);
    EXPECT_EQ(table.contentOffset().y, 0) << "a flipped wheel did not scroll the other way";

    host.handleEvent(wheel(100, y, -1));
    EXPECT_EQ(table.contentOffset().y, 0) << "the wheel over the border scrolled the page";
    SDL_SetModState(KMOD_LCTRL);
    host.handleEvent(wheel(x, y, -1));
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(table.contentOffset().y, 0) << "Ctrl+wheel scrolled";
    ASSERT_TRUE(sample->selectedRows.empty());
    host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, x, y));
    host.handleEvent(wheel(x, y, -1));
    EXPECT_EQ(table.contentOffset().y, 0) << "the wheel scrolled under a held button";
    host.handleEvent(mouse(SDL_MOUSEBUTTONUP, x, y));
    host.runFrame();
    EXPECT_EQ(sample->selectedRows, std::vector<int>{4}) << "the click picked another row";
    Strings::shared().clear();
}

namespace {

// The frame a test's window manager draws round every window, told to the
// host through its borders query.
WindowFit::Frame g_managerFrame;
int managerBorders(SDL_Window*, int* top, int* left, int* bottom, int* right) {
    *top = g_managerFrame.top;
    *left = g_managerFrame.left;
    *bottom = g_managerFrame.bottom;
    *right = g_managerFrame.right;
    return 0;
}

// The query put back whatever the test's end.
struct ManagerFrame {
    explicit ManagerFrame(WindowFit::Frame f) {
        g_managerFrame = f;
        WindowHost::setBordersQuery(&managerBorders);
    }
    ~ManagerFrame() { WindowHost::setBordersQuery(nullptr); }
};

// The host's placing time on a clock of the test's, for the guard's life.
struct PlacingClock {
    explicit PlacingClock(const Clock& clock) { WindowHost::setPlacingClock(&clock); }
    ~PlacingClock() { WindowHost::setPlacingClock(nullptr); }
};

// Where the window's inside is on the desktop.
std::pair<int, int> windowPosition(const WindowHost& host) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(host.sdlWindow(), &x, &y);
    return {x, y};
}

}  // namespace

// Once shown, a window whose frame runs out of the usable area is moved in
// for the frame the desktop tells; one whose frame lies inside stays where
// it was put. On the offscreen display (1024 x 768, no panel) the window of
// 400 x 710 at 1.25 is asked for at 312, 45 (room for a 40-pixel title bar
// and 8-pixel sides: (1024 - 416) / 2 + 8, (768 - 758) / 2 + 40).
TEST(WindowHost, AShownWindowWhoseFrameRunsOutIsMovedIn) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto page = std::make_shared<ViewController>();
    {
        // A title bar of 56 over 45 pixels of room: its top at -11, out. The
        // frame (420 x 776) is taller than the display: moved so that its
        // title bar's top is at 0 and it stays in reach, the inside at 56.
        ManagerFrame thick({56, 10, 10, 10});
        WindowHost host("frame");
        ASSERT_TRUE(host.ok()) << host.error();
        SDL_Rect usable{};
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
        ASSERT_TRUE(usable.w == 1024 && usable.h == 768) << "the figures are for the offscreen display of 1024 x 768";
        int w = 0, h = 0;
        SDL_GetWindowSize(host.sdlWindow(), &w, &h);
        ASSERT_EQ(w, 400);
        ASSERT_EQ(h, 710);
        host.setRoot(page);
        host.runFrame();
        EXPECT_EQ(windowPosition(host), std::make_pair(312, 56)) << "the title bar was left above the display";
    }
    page = std::make_shared<ViewController>();
    {
        // Openbox's frame (title 20, sides 1, bottom 5) round the asked
        // place runs from y 25 to 760: inside, the window stays.
        ManagerFrame openbox({20, 1, 5, 1});
        // The placing second on a clock of the test's own, whatever the
        // machine's speed.
        ManualClock placing;
        PlacingClock placingClock(placing);
        WindowHost host("frame");
        ASSERT_TRUE(host.ok()) << host.error();
        host.setRoot(page);
        host.runFrame();
        EXPECT_EQ(windowPosition(host), std::make_pair(312, 45)) << "a window whose frame was inside was moved";

        // The manager then takes the asked point for its frame's corner: the
        // inside at 313, 65, the frame's bottom at 780, out. Told by the
        // move's event, the host moves the window to the middle for the real
        // frame: x (1024 - 402) / 2 + 1 = 312, y (768 - 735) / 2 + 20 = 36.
        // Only the first second after opening: later the window stays where
        // the user puts it.
        SDL_SetWindowPosition(host.sdlWindow(), 313, 65);
        ASSERT_EQ(windowPosition(host), std::make_pair(313, 65));
        SDL_Event moved{};
        moved.type = SDL_WINDOWEVENT;
        moved.window.event = SDL_WINDOWEVENT_MOVED;
        moved.window.data1 = 313;
        moved.window.data2 = 65;
        placing.advance(0.5);
        host.handleEvent(moved);
        EXPECT_EQ(windowPosition(host), std::make_pair(312, 36)) << "the frame was left over the display's bottom";

        // Past the placing second, the user drags the frame over the
        // bottom again: the window stays where it was put.
        placing.advance(0.6);
        SDL_SetWindowPosition(host.sdlWindow(), 300, 70);
        ASSERT_EQ(windowPosition(host), std::make_pair(300, 70));
        moved.window.data1 = 300;
        moved.window.data2 = 70;
        host.handleEvent(moved);
        EXPECT_EQ(windowPosition(host), std::make_pair(300, 70)) << "the window was moved after its placing second";
    }
}

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "SampleScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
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
    WindowHost host("sample");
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
        WindowHost host("bar");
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
    WindowHost host("form");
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

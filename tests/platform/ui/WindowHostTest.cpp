#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "SampleScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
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

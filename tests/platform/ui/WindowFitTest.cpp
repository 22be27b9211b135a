#include <gtest/gtest.h>

#include "platform/ui/Screen.h"
#include "platform/ui/WindowFit.h"

using namespace ui;

namespace {

struct Display {
    const char* what;
    int usableWidth, usableHeight;
    double scale;
};

}  // namespace

// The start scale for the desktops people have: the largest step at which
// the page and a title bar fit the usable area, never above the phone's 2.
TEST(WindowFit, StartScaleFitsThePageAndATitleBarIntoTheUsableArea) {
    const Display displays[] = {
        {"1366x768 with a 40-pixel panel", 1366, 728, 1.15},
        {"1366x768 without a panel", 1366, 768, 1.25},
        {"1280x1024", 1280, 1024, 1.7},
        {"1920x1080 with a 50-pixel panel", 1920, 1030, 1.7},
        {"1920x1080 without a panel", 1920, 1080, 1.8},
        {"2560x1440", 2560, 1400, 2},
        {"3840x2160", 3840, 2120, 2},
        {"portrait 600x1280, the width decides", 600, 1280, 1.8},
        {"narrow 500x2000, the width decides", 500, 2000, 1.5},
        {"640x480", 640, 480, 0.75},
        {"too small for any readable page", 320, 240, WindowFit::kMinScale},
        {"no area at all", 0, 0, WindowFit::kMinScale},
        {"a nonsense negative area", -100, -100, WindowFit::kMinScale},
    };
    for (const Display& d : displays) {
        SCOPED_TRACE(d.what);
        const double s = WindowFit::startScale(Screen::size(), d.usableWidth, d.usableHeight);
        EXPECT_NEAR(s, d.scale, 1e-9);
        if (s > WindowFit::kMinScale) {
            const Rect page = WindowFit::pageArea(Screen::size(), s, 0, 0);
            EXPECT_LE(page.width() + 2 * WindowFit::kFramePixels, d.usableWidth);
            EXPECT_LE(page.height() + WindowFit::kTitleBarPixels + WindowFit::kFramePixels, d.usableHeight);
            // One more step would not fit (unless the cap stopped it).
            if (s < WindowFit::kMaxStartScale) {
                const double next = s + WindowFit::kStep;
                EXPECT_TRUE(Screen::kWidth * next + 2 * WindowFit::kFramePixels > d.usableWidth ||
                            Screen::kHeight * next + WindowFit::kTitleBarPixels + WindowFit::kFramePixels >
                                d.usableHeight);
            }
        }
    }
}

// A resized window: the page fills it in one direction and keeps its shape;
// the rest is border, the same on both sides.
TEST(WindowFit, AResizedWindowFitsThePageInTheMiddle) {
    struct Case {
        int w, h;
        double scale;
        Rect area;
    } cases[] = {
        {640, 1136, 2, Rect(0, 0, 640, 1136)},
        {480, 852, 1.5, Rect(0, 0, 480, 852)},
        {900, 852, 1.5, Rect(210, 0, 480, 852)},
        {480, 1000, 1.5, Rect(0, 74, 480, 852)},
        {400, 1000, 1.25, Rect(0, 145, 400, 710)},
        {1600, 2272, 4, Rect(160, 0, 1280, 2272)},
        {4000, 4000, WindowFit::kMaxScale, Rect(1360, 864, 1280, 2272)},
        {100, 100, WindowFit::kMinScale, Rect(0, 0, 160, 284)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const double s = WindowFit::fitScale(Screen::size(), c.w, c.h);
        EXPECT_NEAR(s, c.scale, 1e-9);
        EXPECT_EQ(WindowFit::pageArea(Screen::size(), s, c.w, c.h), c.area);
    }
    // A window shape between steps: the exact fit, not a step below it.
    const double odd = WindowFit::fitScale(Screen::size(), 500, 777);
    EXPECT_NEAR(odd, 777.0 / 568, 1e-9);
    EXPECT_LE(WindowFit::pageArea(Screen::size(), odd, 500, 777).height(), 777);
}

// Points and pixels map both ways through the scale and the border.
TEST(WindowFit, PointsAndPixelsMapThroughTheScaleAndTheBorder) {
    const Rect area = WindowFit::pageArea(Screen::size(), 1.5, 900, 852);
    for (Point p : {Point{0, 0}, Point{32, 543.5}, Point{160, 284}, Point{319.9, 567.9}}) {
        const Point px = WindowFit::toPixels(area, 1.5, p);
        EXPECT_NEAR(px.x, 210 + p.x * 1.5, 1e-9);
        EXPECT_NEAR(px.y, p.y * 1.5, 1e-9);
        const Point back = WindowFit::toPoints(area, 1.5, px.x, px.y);
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
    }
    // The border left of the page lies left of the page's points.
    EXPECT_LT(WindowFit::toPoints(area, 1.5, 100, 400).x, 0);
}

#include <gtest/gtest.h>

#include <iterator>
#include <string>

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

namespace {

// A desktop: its screen, where its panel stands and how thick it is.
enum class Panel { None, Bottom, Top, Left, Right };

struct Desktop {
    const char* what;
    int width, height;
    Panel panel;
    int thickness;
    // Worked out by hand: the scale's page in pixels, where the window is
    // asked to open (its inside, placed for the assumed frame 40/8/8/8),
    // and where it is kept under each of the managers below, in their order.
    int pageWidth, pageHeight;
    Point asked;
    Point kept[6];
    Rect usable() const {
        switch (panel) {
            case Panel::Bottom: return Rect(0, 0, width, height - thickness);
            case Panel::Top: return Rect(0, thickness, width, height - thickness);
            case Panel::Left: return Rect(thickness, 0, width - thickness, height);
            case Panel::Right: return Rect(0, 0, width - thickness, height);
            case Panel::None: break;
        }
        return Rect(0, 0, width, height);
    }
};

struct Manager {
    const char* what;
    WindowFit::Frame frame;
    // Whether it takes the asked point for its frame's top left corner (as
    // X11 managers do by default) or for the window's inside.
    bool askedIsFrameCorner;
};

// The frame's edges round the inside, as a person measures them on screen.
struct Edges {
    double left, top, right, bottom;
};
Edges frameEdges(const Rect& inside, WindowFit::Frame f) {
    return {inside.x() - f.left, inside.y() - f.top, inside.maxX() + f.right, inside.maxY() + f.bottom};
}

std::string frameText(const Rect& inside, WindowFit::Frame f) {
    const Edges e = frameEdges(inside, f);
    return "frame x " + std::to_string(e.left) + ".." + std::to_string(e.right) + ", y " + std::to_string(e.top) +
           ".." + std::to_string(e.bottom);
}

}  // namespace

// Whether the frame round a window's inside lies in the usable area: a
// frame that touches an edge is in, one pixel over any edge is out.
TEST(WindowFit, AFrameIsInsideUpToEachEdgeOfTheUsableArea) {
    const Rect usable(10, 20, 500, 400);  // x 10..510, y 20..420
    const WindowFit::Frame f{20, 2, 5, 3};
    struct Case {
        const char* what;
        Rect inside;
        bool in;
    } cases[] = {
        {"in the middle", Rect(100, 100, 200, 200), true},
        {"touching the left edge", Rect(12, 100, 200, 200), true},
        {"one over the left edge", Rect(11, 100, 200, 200), false},
        {"touching the top edge", Rect(100, 40, 200, 200), true},
        {"one over the top edge", Rect(100, 39, 200, 200), false},
        {"touching the right edge", Rect(307, 100, 200, 200), true},
        {"one over the right edge", Rect(308, 100, 200, 200), false},
        {"touching the bottom edge", Rect(100, 215, 200, 200), true},
        {"one over the bottom edge", Rect(100, 216, 200, 200), false},
        {"filling the area exactly", Rect(12, 40, 495, 375), true},
        {"one taller than the area", Rect(12, 40, 495, 376), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowFit::frameInside(usable, c.inside, f), c.in);
    }
}

// The window opens in the usable area, whichever side the panel stands on
// and whatever frame the manager draws round it: placed for the assumed
// frame, then, once shown, moved in for the real one when it ran out. Each
// place is the one worked out by hand: the frame in the middle of the usable
// area (halves rounded down), a frame too tall for it with its title bar at
// the area's top.
TEST(WindowFit, TheWindowAndItsFrameOpenInsideTheUsableArea) {
    const Manager managers[] = {
        {"no manager", {0, 0, 0, 0}, false},
        {"openbox (title 20, sides 1, bottom 5), asked point is the frame's", {20, 1, 5, 1}, true},
        {"openbox (title 20, sides 1, bottom 5), asked point is the inside's", {20, 1, 5, 1}, false},
        {"a thick theme (title 36, sides 6), asked point is the frame's", {36, 6, 6, 6}, true},
        {"a title bar thicker than assumed (56, sides 10)", {56, 10, 10, 10}, false},
        {"a bottom edge thicker than assumed (title 20, sides 1, bottom 30)", {20, 1, 30, 1}, false},
    };
    // For example 1366 x 738 at 1.2: a page of 384 x 682, with the assumed
    // frame 400 x 730, asked at x (1366 - 400) / 2 + 8 = 491, y (738 - 730) /
    // 2 + 40 = 44. Openbox's frame corner there puts the inside at 492, 64
    // and the frame's bottom at 751, out: moved to x (1366 - 386) / 2 + 1 =
    // 491, y (738 - 707) / 2 + 20 = 35. The 56-pixel title bar's frame (748)
    // is taller than 738: its top at 0, the inside at 56. A bottom edge of
    // 30 runs to 756, out: moved to y (738 - 732) / 2 + 20 = 23.
    const Desktop desktops[] = {
        {"1366x768, 30-pixel panel at the bottom", 1366, 768, Panel::Bottom, 30, 384, 682, {491, 44},
         {{491, 44}, {491, 35}, {491, 44}, {491, 43}, {491, 56}, {491, 23}}},
        {"1366x768, 30-pixel panel at the top", 1366, 768, Panel::Top, 30, 384, 682, {491, 74},
         {{491, 74}, {491, 65}, {491, 74}, {491, 73}, {491, 86}, {491, 53}}},
        {"1366x768, 30-pixel panel at the left", 1366, 768, Panel::Left, 30, 400, 710, {498, 45},
         {{498, 45}, {498, 36}, {498, 45}, {498, 44}, {498, 56}, {498, 24}}},
        {"1366x768, 30-pixel panel at the right", 1366, 768, Panel::Right, 30, 400, 710, {468, 45},
         {{468, 45}, {468, 36}, {468, 45}, {468, 44}, {468, 56}, {468, 24}}},
        {"1366x768 without a panel", 1366, 768, Panel::None, 0, 400, 710, {483, 45},
         {{483, 45}, {483, 36}, {483, 45}, {483, 44}, {483, 56}, {483, 24}}},
        {"1920x1080, 30-pixel panel at the bottom", 1920, 1080, Panel::Bottom, 30, 560, 994, {680, 44},
         {{680, 44}, {680, 35}, {680, 44}, {680, 43}, {680, 56}, {680, 23}}},
        {"1920x1080, 48-pixel panel at the top", 1920, 1080, Panel::Top, 48, 544, 966, {688, 97},
         {{688, 97}, {688, 88}, {688, 97}, {688, 96}, {688, 104}, {688, 76}}},
        {"1920x1080, 64-pixel dock at the left", 1920, 1080, Panel::Left, 64, 576, 1023, {704, 44},
         {{704, 44}, {704, 36}, {704, 44}, {704, 43}, {704, 56}, {704, 23}}},
        {"1024x768 without a panel", 1024, 768, Panel::None, 0, 400, 710, {312, 45},
         {{312, 45}, {312, 36}, {312, 45}, {312, 44}, {312, 56}, {312, 24}}},
    };
    for (const Desktop& d : desktops) {
        SCOPED_TRACE(d.what);
        const Rect usable = d.usable();
        const double scale = WindowFit::startScale(Screen::size(), static_cast<int>(usable.width()),
                                                   static_cast<int>(usable.height()));
        const Rect page = WindowFit::pageArea(Screen::size(), scale, 0, 0);
        const int w = static_cast<int>(page.width()), h = static_cast<int>(page.height());
        ASSERT_EQ(w, d.pageWidth);
        ASSERT_EQ(h, d.pageHeight);
        const Point asked = WindowFit::placement(usable, w, h, WindowFit::kAssumedFrame);
        EXPECT_EQ(asked, d.asked);
        for (size_t i = 0; i < std::size(managers); ++i) {
            const Manager& m = managers[i];
            SCOPED_TRACE(m.what);
            const Point shownAt = m.askedIsFrameCorner ? Point{asked.x + m.frame.left, asked.y + m.frame.top} : asked;
            const Rect shown(shownAt, Size{double(w), double(h)});
            const Point kept = WindowFit::keptInside(usable, shown, m.frame);
            EXPECT_EQ(kept, d.kept[i]);
            // What a person sees of the kept frame: inside the usable area
            // when it fits there, else its title bar at the area's top.
            const Rect final(kept, shown.size);
            const Edges e = frameEdges(final, m.frame);
            const bool fits = w + m.frame.left + m.frame.right <= usable.width() &&
                              h + m.frame.top + m.frame.bottom <= usable.height();
            EXPECT_GE(e.left, usable.x()) << frameText(final, m.frame);
            EXPECT_LE(e.right, usable.maxX()) << frameText(final, m.frame);
            if (fits) {
                EXPECT_GE(e.top, usable.y()) << frameText(final, m.frame);
                EXPECT_LE(e.bottom, usable.maxY()) << frameText(final, m.frame);
            } else {
                EXPECT_EQ(e.top, usable.y()) << frameText(final, m.frame);
            }
        }
    }
}

// The case a person met: 1366 x 768, a 30-pixel panel at the bottom,
// openbox taking the asked point for its frame's corner. Centred on the
// whole screen the frame ran from y = 43 to 750, over the panel at 738.
TEST(WindowFit, A1366x768DesktopWithABottomPanelKeepsTheTabsAboveThePanel) {
    const Rect usable(0, 0, 1366, 738);
    const WindowFit::Frame openbox{20, 1, 5, 1};
    ASSERT_NEAR(WindowFit::startScale(Screen::size(), 1366, 738), 1.2, 1e-9);
    const int w = 384, h = 682;
    EXPECT_FALSE(WindowFit::frameInside(usable, Rect(492, 63, w, h), openbox)) << "the old centred place";
    const Point asked = WindowFit::placement(usable, w, h, WindowFit::kAssumedFrame);
    EXPECT_EQ(asked, (Point{491, 44}));
    // The manager puts the frame at the asked point: the inside 20 lower, its
    // frame to 751, out; moved to the middle for the real frame (15 to 722).
    const Rect shown(asked.x + 1, asked.y + 20, w, h);
    ASSERT_FALSE(WindowFit::frameInside(usable, shown, openbox));
    EXPECT_EQ(WindowFit::keptInside(usable, shown, openbox), (Point{491, 35}));
    // Too big for the area (a scale asked for): the title bar stays in reach.
    EXPECT_EQ(WindowFit::keptInside(usable, Rect(300, 200, 640, 1136), openbox), (Point{363, 20}));
    EXPECT_EQ(WindowFit::placement(Rect(0, 30, 1366, 738), 640, 1136, openbox), (Point{363, 50}));
}

#pragma once

#include "platform/ui/Rect.h"
#include "platform/ui/Size.h"

namespace ui {

// How big the desktop window draws the page. The page keeps its shape: one
// scale (window pixels per point) for both directions, and whatever the
// window has beyond the page is plain border round the page, which sits in
// the middle.
struct WindowFit {
    // Above the phone's own scale a window only gets bigger, not sharper.
    static constexpr double kMaxStartScale = 2;
    // Below this the texts cannot be read; the window is not made smaller.
    static constexpr double kMinScale = 0.5;
    // A resized window follows its size up to this (a page on a 4K screen).
    static constexpr double kMaxScale = 4;
    // The start scale is a whole number of these steps (1.25, 1.7 ...).
    static constexpr double kStep = 0.05;
    // The desktop's usable area still holds the window's decorations, which
    // SDL cannot tell before the window is shown: room for a title bar above
    // and thin frames at the sides.
    static constexpr int kTitleBarPixels = 40;
    static constexpr int kFramePixels = 8;

    // What a window manager draws round a window's inside (pixels).
    struct Frame {
        int top = 0, left = 0, bottom = 0, right = 0;
    };
    // The frame a window is placed for before it is shown and the desktop
    // tells its own.
    static constexpr Frame kAssumedFrame{kTitleBarPixels, kFramePixels, kFramePixels, kFramePixels};

    // The scale a new window opens at: the largest step, at most
    // kMaxStartScale, at which the whole page and its decorations fit the
    // display's usable area (pixels); never below kMinScale, so on a screen
    // too small even for that the page runs off as little as can be.
    static double startScale(Size page, int usableWidth, int usableHeight);
    // The scale at which the page fills a window of this inside size
    // (pixels) in one direction, between kMinScale and kMaxScale.
    static double fitScale(Size page, int windowWidth, int windowHeight);
    // The window pixels the page covers at `scale`: in the middle, on whole
    // pixels.
    static Rect pageArea(Size page, double scale, int windowWidth, int windowHeight);
    // The page's point under a window pixel (outside the page when the pixel is on the border).
    static Point toPoints(const Rect& pageArea, double scale, double x, double y);
    // The window pixel that draws a page point.
    static Point toPixels(const Rect& pageArea, double scale, Point p);

    // Where the inside of a window of this size goes (desktop pixels) so
    // that it and its frame sit in the middle of the usable area, whichever
    // sides the desktop's panels take. A window too big for the area keeps
    // its frame's top left corner in it, so its title bar can be reached.
    static Point placement(const Rect& usable, int width, int height, Frame frame);
    // Whether the window's inside with its frame round it lies in the usable area.
    static bool frameInside(const Rect& usable, const Rect& inside, Frame frame);
    // Where a shown window's inside belongs: where it is while its frame
    // lies in the usable area, else the placement for its real frame.
    static Point keptInside(const Rect& usable, const Rect& inside, Frame frame);
};

}  // namespace ui

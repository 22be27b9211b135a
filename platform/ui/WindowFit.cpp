/*
 * Works out the window's scale and position by pure arithmetic, with no state kept between calls.
 * A scale from startScale or fitScale goes to pageArea, and that rectangle with the same scale
 * drives toPoints and toPixels, which undo each other. Placement is separate: keptInside asks
 * frameInside first and falls back on placement.
 */
#include "platform/ui/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
bool usable(Size page) { return page.width > 0 && page.height > 0 && std::isfinite(page.width) && std::isfinite(page.height); }
}  // namespace

double WindowFit::startScale(Size page, int usableWidth, int usableHeight) {
    if (!usable(page)) return kMinScale;
    // A 320 x 568 page on 1366 x 768 leaves 720 pixels of height, so the fit is 1.267 and the step
    // 1.25.
    const double w = usableWidth - 2 * kFramePixels, h = usableHeight - kTitleBarPixels - kFramePixels;
    const double fits = std::min(w / page.width, h / page.height);
    // Decorations larger than the usable area make the room negative.
    if (!(fits > 0)) return kMinScale;
    // Whole steps, with a hair of room for a quotient such as 710 / 568 that
    // is 1.25 on paper and a little under it in floating point.
    const double stepped = std::floor(fits / kStep + 1e-6) * kStep;
    return std::clamp(stepped, kMinScale, kMaxStartScale);
}

double WindowFit::fitScale(Size page, int windowWidth, int windowHeight) {
    if (!usable(page)) return kMinScale;
    const double fits = std::min(windowWidth / page.width, windowHeight / page.height);
    if (!(fits > 0)) return kMinScale;
    return std::clamp(fits, kMinScale, kMaxScale);
}

Rect WindowFit::pageArea(Size page, double scale, int windowWidth, int windowHeight) {
    // As many pixels as the window's picture of the page has.
    const double w = std::ceil(page.width * scale - 1e-9), h = std::ceil(page.height * scale - 1e-9);
    // An odd spare pixel goes to the right; a page wider than the window starts at 0 and runs off
    // the right.
    const double x = std::max(0.0, std::floor((windowWidth - w) / 2));
    const double y = std::max(0.0, std::floor((windowHeight - h) / 2));
    return Rect(x, y, w, h);
}

Point WindowFit::toPoints(const Rect& area, double scale, double x, double y) {
    // The scale must not be zero; both scale functions return at least kMinScale.
    return {(x - area.x()) / scale, (y - area.y()) / scale};
}

Point WindowFit::toPixels(const Rect& area, double scale, Point p) {
    return {area.x() + p.x * scale, area.y() + p.y * scale};
}

Point WindowFit::placement(const Rect& usable, int width, int height, Frame frame) {
    const double framedW = width + frame.left + frame.right, framedH = height + frame.top + frame.bottom;
    const double x = usable.x() + std::max(0.0, std::floor((usable.width() - framedW) / 2));
    const double y = usable.y() + std::max(0.0, std::floor((usable.height() - framedH) / 2));
    return {x + frame.left, y + frame.top};
}

bool WindowFit::frameInside(const Rect& usable, const Rect& inside, Frame frame) {
    // Edges that just touch count as inside.
    return inside.x() - frame.left >= usable.x() && inside.y() - frame.top >= usable.y() &&
           inside.maxX() + frame.right <= usable.maxX() && inside.maxY() + frame.bottom <= usable.maxY();
}

Point WindowFit::keptInside(const Rect& usable, const Rect& inside, Frame frame) {
    if (frameInside(usable, inside, frame)) return inside.origin;
    // The result ignores the current position, so repeated calls settle on one point even for an
    // oversized window.
    return placement(usable, static_cast<int>(inside.width()), static_cast<int>(inside.height()), frame);
}

}  // namespace ui

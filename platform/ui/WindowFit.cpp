#include "platform/ui/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
bool usable(Size page) { return page.width > 0 && page.height > 0 && std::isfinite(page.width) && std::isfinite(page.height); }
}  // namespace

double WindowFit::startScale(Size page, int usableWidth, int usableHeight) {
    if (!usable(page)) return kMinScale;
    const double w = usableWidth - 2 * kFramePixels, h = usableHeight - kTitleBarPixels - kFramePixels;
    const double fits = std::min(w / page.width, h / page.height);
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
    const double x = std::max(0.0, std::floor((windowWidth - w) / 2));
    const double y = std::max(0.0, std::floor((windowHeight - h) / 2));
    return Rect(x, y, w, h);
}

Point WindowFit::toPoints(const Rect& area, double scale, double x, double y) {
    return {(x - area.x()) / scale, (y - area.y()) / scale};
}

Point WindowFit::toPixels(const Rect& area, double scale, Point p) {
    return {area.x() + p.x * scale, area.y() + p.y * scale};
}

}  // namespace ui

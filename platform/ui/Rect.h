/*
 * Holds an origin and a size, and answers questions of edges, hits and overlap. A size may be
 * negative: the min and max edges put its ends in order, and the tests and combinations work on
 * those edges. The methods leave the rectangle as it is and return new values.
 */
#pragma once

#include <algorithm>

#include "platform/ui/Point.h"
#include "platform/ui/Size.h"

namespace ui {

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    Rect(Point o, Size s) : origin(o), size(s) {}
    bool operator==(const Rect&) const = default;

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // Width -10 from x 30 gives minX 20 and maxX 30.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }
    // A negative size counts as empty too.
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    // Half-open, as a touch on the right or bottom edge belongs to the next view.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // Strict, so rectangles that only share an edge, such as 0..10 and 10..20, do not meet.
    bool intersects(const Rect& o) const {
        return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
    }
    // The common part (empty when they do not meet) and the smallest rectangle holding both.
    Rect intersection(const Rect& o) const {
        const double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        const double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    Rect unionWith(const Rect& o) const {
        // An empty side is left out, so a union can be gathered starting from a default Rect
        // without being stretched to the origin.
        if (o.isEmpty()) return *this;
        if (isEmpty()) return o;
        const double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        return {x0, y0, std::max(maxX(), o.maxX()) - x0, std::max(maxY(), o.maxY()) - y0};
    }
    // (0, 0, 100, 40) inset by (10, 5) is (10, 5, 80, 30). Negative insets grow it; more than half
    // the size leaves a negative size, not zero.
    Rect insetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
    }
    Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
};

}  // namespace ui

#pragma once

#include "platform/ui/Point.h"
#include "platform/ui/Rect.h"

namespace ui {

// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
// translated/rotated/scaled put their step BEFORE this transform (a point is
// moved by the new step first), so a chain written
//   Affine::translation(c).rotated(r).scaled(s).translated(-c)
// moves a point by -c, scales it, turns it and moves it back.
// concat(t1, t2) applies t1, then t2.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const Affine&) const = default;

    static Affine identity() { return {}; }
    static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine rotation(double radians);
    static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine concat(const Affine& first, const Affine& then);

    Affine translated(double x, double y) const { return concat(translation(x, y), *this); }
    Affine rotated(double radians) const { return concat(rotation(radians), *this); }
    Affine scaled(double sx, double sy) const { return concat(scaling(sx, sy), *this); }
    Affine inverted() const;
    bool isIdentity() const { return *this == Affine{}; }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

}  // namespace ui

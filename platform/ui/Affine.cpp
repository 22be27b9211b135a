/*
 * Computes rotations, products and inverses of affine transforms stored as six numbers.
 */
#include "platform/ui/Affine.h"

#include <cmath>

namespace ui {

Affine Affine::rotation(double radians) {
    const double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Affine Affine::concat(const Affine& t1, const Affine& t2) {
    return {t1.a * t2.a + t1.b * t2.c,   t1.a * t2.b + t1.b * t2.d,         t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d,   t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

Affine Affine::inverted() const {
    const double det = a * d - b * c;
    // A transform that cannot be inverted comes back unchanged.
    if (det == 0 || !std::isfinite(det)) return *this;
    // Scaling by 2 with tx 10 has determinant 4, giving scale 0.5 and tx -5.
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

}  // namespace ui

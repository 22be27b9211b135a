/*
 * Draws one picture inside a view's bounds. The setters only store and ask for a redraw; draw()
 * then takes the place from imageRect() and clips in the modes that can outgrow the bounds.
 */
#include "platform/ui/ImageView.h"

#include <algorithm>

namespace ui {

ImageView::ImageView(const Rect& frame, Image image) : View(frame), m_image(std::move(image)) {
    setUserInteractionEnabled(false);
}

void ImageView::setImage(const Image& image) {
    m_image = image;
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode m) {
    m_mode = m;
    setNeedsDisplay();
}

Rect ImageView::imageRect() const {
    const Rect b = bounds();
    const Size s = m_image.size();
    if (m_mode == ContentMode::ScaleToFill || s.width <= 0 || s.height <= 0) return b;
    double w = s.width, h = s.height;
    if (m_mode != ContentMode::Center) {
        const double kx = b.width() / s.width, ky = b.height() / s.height;
        // A 100x50 picture in 200x200 bounds has kx 2 and ky 4: fit gives 200x100, fill gives
        // 400x200 starting at x -100.
        const double k = m_mode == ContentMode::AspectFit ? std::min(kx, ky) : std::max(kx, ky);
        w *= k;
        h *= k;
    }
    return Rect(b.x() + (b.width() - w) / 2, b.y() + (b.height() - h) / 2, w, h);
}

void ImageView::draw(Canvas& c) {
    if (m_image.isNull()) return;
    if (m_mode == ContentMode::AspectFill || m_mode == ContentMode::Center) c.clipRect(bounds());
    c.drawImage(m_image, imageRect());
}

}  // namespace ui

/*
 * Lays picture files out as pages of a scroll view and keeps a page control in step with it,
 * holding no state of its own: the caller owns both views and passes the stops of the strip on.
 */
#include "ui/account/KSPictureStrip.h"

#include <cmath>

#include "platform/ui/ImageView.h"

// Image views are only added, never removed, so a strip is to be filled once.
void KSPictureStrip::fill(ui::ScrollView& strip, ui::PageControl& pages, const std::vector<std::string>& paths) {
    const ui::Size size = strip.frame().size;
    const int n = static_cast<int>(paths.size());
    strip.setPagingEnabled(true);
    strip.setUserInteractionEnabled(true);
    strip.setContentSize(ui::Size(size.width * n, size.height));
    for (int i = 0; i < n; ++i) {
        auto pic = std::make_shared<ui::ImageView>(ui::Rect(i * size.width, 0, size.width, size.height));
        const std::string& path = paths[static_cast<size_t>(i)];
        pic->setImage(path.empty() ? ui::Image() : ui::Image::fromPNG(path));
        strip.addSubview(pic);
    }
    pages.setHidden(n < 2);
    pages.setNumberOfPages(n < 2 ? 0 : n);
    pages.setCurrentPage(0);
}

void KSPictureStrip::didEndDecelerating(const ui::ScrollView& strip, ui::PageControl& pages) {
    const double width = strip.frame().size.width;
    if (width <= 0) return;
    // Pages count from 0: at width 320 an offset of 320 is page 1.
    pages.setCurrentPage(static_cast<int>(std::fabs(strip.contentOffset().x) / width));
}

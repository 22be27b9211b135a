/*
 * A view that holds one picture and the mode by which it is stretched, fitted or centred in the
 * bounds; its fitting size is the picture's own size, whatever limit is offered.
 */
#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {

enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };

class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = {}, Image image = {});
    const Image& image() const { return m_image; }
    void setImage(const Image& image);
    ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode m);
    // Where the picture lands in the bounds.
    Rect imageRect() const;
    void draw(Canvas& c) override;
    Size sizeThatFits(Size) const override { return m_image.size(); }

private:
    Image m_image;
    ContentMode m_mode = ContentMode::ScaleToFill;
};

}  // namespace ui

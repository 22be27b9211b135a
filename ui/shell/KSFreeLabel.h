#pragma once

#include "platform/ui/Label.h"

// A label that puts its text at the top (0), the middle (1) or the bottom (2)
// of its bounds.
class KSFreeLabel : public ui::Label {
public:
    explicit KSFreeLabel(const ui::Rect& frame = {}, std::string text = {});
    // A label a scene builds from its description starts at the top, as one
    // made from a storyboard does.
    static std::shared_ptr<KSFreeLabel> fromScene(const ui::Rect& frame);

    int verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(int alignment);
    // The text's rectangle for the bounds: the measured height moved to the alignment.
    ui::Rect textRectForBounds(const ui::Rect& bounds, ui::Canvas& canvas) const;
    void draw(ui::Canvas& c) override;

private:
    ui::TextStyle drawStyle() const;
    int m_verticalAlignment = 1;
};

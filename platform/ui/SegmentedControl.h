#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

// Segments of equal width while each word fits its share (else as wide as
// their words need, the rest shared out); a tap selects one and sends
// value-changed when the selection changed.
class SegmentedControl : public Control {
public:
    explicit SegmentedControl(std::vector<std::string> items, const Rect& frame = {});
    const std::vector<std::string>& items() const { return m_items; }
    int selectedIndex() const { return m_selected; }
    // No value-changed, as a screen setting up does; -1 selects nothing.
    void setSelectedIndex(int i);
    void setTint(const Color& c) { m_tint = c; setNeedsDisplay(); }
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) override;
    // Selects the next segment (after the last, the first) and sends value-changed.
    void pressByKey() override;
    // Left and Right select the segment before or after (stopping at the ends).
    bool keyDown(Key key, unsigned mods) override;
    void draw(Canvas& c) override;
    // The widths of the segments, left to right, in a control `width` wide.
    std::vector<double> segmentWidths(double width) const;
    // Room on either side of a segment's word.
    static constexpr double kTextInset = 2;

private:
    static TextStyle itemStyle();
    int segmentAt(double x) const;
    std::vector<std::string> m_items;
    int m_selected = -1;
    Color m_tint = Color::accent();
};

}  // namespace ui

#pragma once

#include "platform/ui/View.h"

namespace ui {

class ProgressView : public View {
public:
    explicit ProgressView(const Rect& frame = {});
    double progress() const { return m_progress; }
    // Clamped to 0..1; values that are not finite are ignored.
    void setProgress(double p);
    void setTint(const Color& c) { m_tint = c; setNeedsDisplay(); }
    void draw(Canvas& c) override;

private:
    double m_progress = 0;
    Color m_tint = Color::accent();
};

}  // namespace ui

#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/View.h"

namespace ui {

// Walks a view tree: each view at its frame, with its clip, alpha, background,
// own drawing, subviews and border.
class ViewRenderer {
public:
    // Draws `v` at its frame into a canvas in its superview's coordinates.
    static void render(View& v, Canvas& c);
    // Draws `v`'s content (background, drawing, subviews, border) with its
    // bounds' top-left corner at the canvas origin.
    static void drawContent(View& v, Canvas& c);
    static Size boundsSize(const View& v) { return v.bounds().size; }
};

}  // namespace ui

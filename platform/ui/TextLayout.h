#pragma once

#include <string>

#include "platform/ui/Rect.h"
#include "platform/ui/TextStyle.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace ui {

// Pango text in DejaVu Sans (a CJK face for what it lacks), with metric hinting off so that a measure is
// the same at every scale. A measure is the logical size of the laid-out text
// under the width limit; drawing lays out the same way, so it draws what was measured.
class TextLayout {
public:
    // Measured without any device: what every canvas answers.
    static Size measure(const std::string& text, Size limit, const TextStyle& style);
    // Measured as laid out for drawing into `cr`; equal to measure() at any scale.
    static Size measureIn(cairo_t* cr, const std::string& text, Size limit, const TextStyle& style);
    // Draws into `cr` (its current transform in points), clipped to `r`.
    static void draw(cairo_t* cr, const std::string& text, const Rect& r, const TextStyle& style);
    // Where a caret after the last character stands when the text is laid
    // out under the width limit: a rectangle of no width, a line high.
    static Rect caretAtEnd(const std::string& text, double width, const TextStyle& style);
    // The caret before the byte `index` of the text (a character's first
    // byte; the end when past it), laid out the same way.
    static Rect caretAt(const std::string& text, size_t index, double width, const TextStyle& style);
    // The byte index of the place between characters nearest to a point
    // (relative to the layout's top left), for a caret put by a click.
    static size_t indexAt(const std::string& text, Point p, double width, const TextStyle& style);
    // The style that lets a one-line text read whole in `box`: as it is when
    // it fits; else a smaller font (down to three quarters), else two wrapped
    // lines where the box is tall enough, else the smallest font, truncated.
    // Wrapped styles and empty texts come back unchanged.
    static TextStyle fitted(const std::string& text, Size box, const TextStyle& style);
    // True when the bundled fonts were found (else fontconfig's own fonts serve).
    static bool usesBundledFonts();
};

}  // namespace ui

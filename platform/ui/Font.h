#pragma once

namespace ui {

// The system font: DejaVu Sans, regular or bold, at a size in points.
struct Font {
    double size = 17;
    bool bold = false;
    bool operator==(const Font&) const = default;
    static Font system(double size) { return {size, false}; }
    static Font boldSystem(double size) { return {size, true}; }
};

}  // namespace ui

/*
 * Builds the shorthand shapes from the virtual path calls, so they work on any canvas; each shape
 * starts a new path and drops one under construction.
 */
#include "platform/ui/Canvas.h"

namespace ui {

void Canvas::fillRect(const Rect& r) {
    beginPath();
    addRect(r);
    fillPath();
}

void Canvas::strokeRect(const Rect& r) {
    beginPath();
    addRect(r);
    strokePath();
}

void Canvas::fillEllipse(const Rect& r) {
    beginPath();
    addEllipse(r);
    fillPath();
}

void Canvas::strokeEllipse(const Rect& r) {
    beginPath();
    addEllipse(r);
    strokePath();
}

void Canvas::strokeLine(Point a, Point b) {
    beginPath();
    moveTo(a.x, a.y);
    lineTo(b.x, b.y);
    strokePath();
}

void Canvas::clipRect(const Rect& r) {
    beginPath();
    addRect(r);
    clipPath();
}

void Canvas::drawTextCentered(const std::string& text, Point center, const TextStyle& style) {
    // The limit is meant to leave ordinary text unwrapped. A 60x20 text centred on (100, 50) is
    // drawn at (70, 40).
    const Size s = measureText(text, {8000, 8000}, style);
    drawText(text, Rect(center.x - s.width / 2, center.y - s.height / 2, s.width, s.height), style);
}

}  // namespace ui

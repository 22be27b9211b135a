/*
 * Paints nothing: each drawing call becomes an entry in a list, made by add. A small state, the
 * transform and the two colours, follows the calls so that entries can carry device points and the
 * colour in effect. Saves and layers put that state on one stack and take it back from there.
 * Measuring text is the exception: it is answered by the text layout and leaves no entry.
 */
#include "platform/ui/RecordingCanvas.h"

#include "platform/ui/TextLayout.h"

namespace ui {

// The returned reference lets the caller fill in text or colour at once. It must not be kept, as
// the next add may move the list's storage.
RecordingCanvas::Op& RecordingCanvas::add(std::string name, std::vector<double> args, std::vector<Point> points) {
    Op op;
    op.name = std::move(name);
    op.args = std::move(args);
    // Mapped now, so that later transforms do not move points already given: after a lone
    // translate(10, 0), the point (5, 5) is stored as (15, 5).
    for (Point p : points) op.device.push_back(m_state.ctm.apply(p));
    m_ops.push_back(std::move(op));
    return m_ops.back();
}

std::vector<RecordingCanvas::Op> RecordingCanvas::opsNamed(const std::string& name) const {
    std::vector<Op> out;
    for (const auto& op : m_ops)
        if (op.name == name) out.push_back(op);
    return out;
}

void RecordingCanvas::save() {
    m_saved.push_back(m_state);
    add("save", {});
}

void RecordingCanvas::restore() {
    // A restore with nothing saved leaves the state as it is, but is still recorded.
    if (!m_saved.empty()) {
        m_state = m_saved.back();
        m_saved.pop_back();
    }
    add("restore", {});
}

void RecordingCanvas::translate(double dx, double dy) {
    m_state.ctm = m_state.ctm.translated(dx, dy);
    add("translate", {dx, dy});
}

void RecordingCanvas::rotate(double r) {
    m_state.ctm = m_state.ctm.rotated(r);
    add("rotate", {r});
}

void RecordingCanvas::scale(double sx, double sy) {
    m_state.ctm = m_state.ctm.scaled(sx, sy);
    add("scale", {sx, sy});
}

void RecordingCanvas::concat(const Affine& t) {
    m_state.ctm = Affine::concat(t, m_state.ctm);
    add("concat", {t.a, t.b, t.c, t.d, t.tx, t.ty});
}

void RecordingCanvas::setFillColor(const Color& c) {
    m_state.fill = c;
    add("setFillColor", {c.r, c.g, c.b, c.a}).color = c;
}

void RecordingCanvas::setStrokeColor(const Color& c) {
    m_state.stroke = c;
    add("setStrokeColor", {c.r, c.g, c.b, c.a}).color = c;
}

// Line settings and alpha are recorded but not kept in the state, as no later entry reports them.
void RecordingCanvas::setLineWidth(double w) { add("setLineWidth", {w}); }

void RecordingCanvas::setLineDash(double phase, const std::vector<double>& lengths) {
    // The phase goes first, then the lengths: phase 0 with lengths 4 and 2 is recorded as 0, 4, 2.
    std::vector<double> args{phase};
    args.insert(args.end(), lengths.begin(), lengths.end());
    add("setLineDash", args);
}

void RecordingCanvas::setLineCap(LineCap cap) { add("setLineCap", {double(static_cast<int>(cap))}); }
void RecordingCanvas::setLineJoin(LineJoin join) { add("setLineJoin", {double(static_cast<int>(join))}); }
void RecordingCanvas::setAlpha(double alpha) { add("setAlpha", {alpha}); }
void RecordingCanvas::beginPath() { add("beginPath", {}); }
void RecordingCanvas::moveTo(double x, double y) { add("moveTo", {x, y}, {{x, y}}); }
void RecordingCanvas::lineTo(double x, double y) { add("lineTo", {x, y}, {{x, y}}); }

void RecordingCanvas::curveTo(double x1, double y1, double x2, double y2, double x, double y) {
    add("curveTo", {x1, y1, x2, y2, x, y}, {{x1, y1}, {x2, y2}, {x, y}});
}

void RecordingCanvas::arc(double cx, double cy, double r, double a0, double a1, bool clockwise) {
    // Only the centre is mapped; radius and angles stay as passed, and the direction becomes 1 for
    // clockwise, else 0.
    add("arc", {cx, cy, r, a0, a1, clockwise ? 1.0 : 0.0}, {{cx, cy}});
}

void RecordingCanvas::closePath() { add("closePath", {}); }

void RecordingCanvas::addRect(const Rect& r) {
    // All four corners are kept, in order round the rectangle, so that its full outline can be
    // checked under a rotation too.
    add("addRect", {r.x(), r.y(), r.width(), r.height()},
        {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}});
}

void RecordingCanvas::addRoundedRect(const Rect& r, double radius) {
    // Two points only, the origin as passed and the corner at maxX and maxY; the radius is not
    // scaled.
    add("addRoundedRect", {r.x(), r.y(), r.width(), r.height(), radius}, {r.origin, {r.maxX(), r.maxY()}});
}

void RecordingCanvas::addEllipse(const Rect& r) {
    add("addEllipse", {r.x(), r.y(), r.width(), r.height()}, {r.origin, {r.maxX(), r.maxY()}});
}

// The colour is taken at the fill, so one set after the path was built still counts.
void RecordingCanvas::fillPath(bool evenOdd) { add("fillPath", {evenOdd ? 1.0 : 0.0}).color = m_state.fill; }
void RecordingCanvas::strokePath() { add("strokePath", {}).color = m_state.stroke; }
void RecordingCanvas::clipPath() { add("clipPath", {}); }

void RecordingCanvas::drawLinearGradient(Point s, Point e, const std::vector<GradientStop>& stops) {
    // Of the stops only their number is recorded, not their colours or places.
    add("drawLinearGradient", {s.x, s.y, e.x, e.y, double(stops.size())}, {s, e});
}

void RecordingCanvas::drawImage(const Image&, const Rect& r) {
    add("drawImage", {r.x(), r.y(), r.width(), r.height()}, {r.origin, {r.maxX(), r.maxY()}});
}

void RecordingCanvas::drawText(const std::string& text, const Rect& r, const TextStyle& style) {
    // The font size is the last argument. The colour comes from the style, not from the current
    // fill colour.
    Op& op = add("drawText", {r.x(), r.y(), r.width(), r.height(), style.font.size}, {r.origin});
    op.text = text;
    op.color = style.color;
}

Size RecordingCanvas::measureText(const std::string& text, Size limit, const TextStyle& style) {
    return TextLayout::measure(text, limit, style);
}

void RecordingCanvas::beginLayer(double alpha) {
    // Layers and saves share one stack, so they must be closed in the reverse order of opening;
    // else each would bring back the other's state.
    m_saved.push_back(m_state);
    add("beginLayer", {alpha});
}

void RecordingCanvas::endLayer() {
    if (!m_saved.empty()) {
        m_state = m_saved.back();
        m_saved.pop_back();
    }
    add("endLayer", {});
}

}  // namespace ui

/*
 * Turns canvas calls into cairo calls and keeps values that would break the context away from it.
 * Fill colour, stroke colour and alpha live in m_state, because cairo has a single source for both
 * filling and stroking; they reach cairo only when something is painted. Line style, transform,
 * clip and path stay in cairo. save and restore move both sides together, and layers are built on
 * that pair, so the calls must nest properly.
 */
#include "platform/ui/CairoCanvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"
#include "systemlib/system/systemapi.h"

namespace ui {

// Takes a reference of its own, which the destructor gives back; the caller's stays the caller's.
CairoCanvas::CairoCanvas(cairo_t* cr) : m_cr(cairo_reference(cr)), m_owned(true) {}

CairoCanvas::CairoCanvas(const Image& image) : m_cr(nullptr), m_owned(true) {
    m_cr = cairo_create(image.surface());
    // Lets callers draw in points: at scale 2, one point covers two pixels each way.
    cairo_scale(m_cr, image.scale(), image.scale());
}

// Layers still open are composited first, or what was drawn in them would be lost with their
// groups.
CairoCanvas::~CairoCanvas() {
    while (!m_layerAlpha.empty()) endLayer();
    if (m_owned) cairo_destroy(m_cr);
}

bool CairoCanvas::ok() const { return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS; }

// Stops at the first bad value, so a call counts as one drop however many of its values are bad.
bool CairoCanvas::finite(const char* call, std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) {
            ++m_dropped;
            SysLog("canvas: %s with a value that is not finite dropped\n", call);
            return false;
        }
    }
    return true;
}

// Alpha is multiplied in here, not when the colour is set, so the order of setAlpha and
// setFillColor doesn't matter. A colour alpha of 0.5 under 0.5 paints at 0.25.
void CairoCanvas::setSource(const Color& c) { cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a * m_state.alpha); }

// Both stacks grow by one here, so the size of m_saved tells restore whether cairo has a save to
// match.
void CairoCanvas::save() {
    cairo_save(m_cr);
    m_saved.push_back(m_state);
}

void CairoCanvas::restore() {
    if (m_saved.empty()) return;  // an unbalanced restore would put cairo into an error state
    cairo_restore(m_cr);
    m_state = m_saved.back();
    m_saved.pop_back();
}

void CairoCanvas::translate(double dx, double dy) {
    if (finite("translate", {dx, dy})) cairo_translate(m_cr, dx, dy);
}

void CairoCanvas::rotate(double radians) {
    if (finite("rotate", {radians})) cairo_rotate(m_cr, radians);
}

void CairoCanvas::scale(double sx, double sy) {
    if (!finite("scale", {sx, sy})) return;
    if (sx == 0 || sy == 0) {
        ++m_dropped;
        SysLog("canvas: scale by zero dropped\n");
        return;
    }
    cairo_scale(m_cr, sx, sy);
}

void CairoCanvas::concat(const Affine& t) {
    if (!finite("concat", {t.a, t.b, t.c, t.d, t.tx, t.ty})) return;
    const double det = t.a * t.d - t.b * t.c;
    // a=1, b=2, c=2, d=4 gives 4 - 4 = 0, which flattens the plane to a line. Finite but huge
    // factors can still overflow the determinant, hence the second test.
    if (det == 0 || !std::isfinite(det)) {
        ++m_dropped;
        SysLog("canvas: a transform that cannot be inverted dropped\n");
        return;
    }
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(m_cr, &m);
}

Affine CairoCanvas::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void CairoCanvas::setFillColor(const Color& c) {
    if (finite("setFillColor", {c.r, c.g, c.b, c.a})) m_state.fill = c;
}

void CairoCanvas::setStrokeColor(const Color& c) {
    if (finite("setStrokeColor", {c.r, c.g, c.b, c.a})) m_state.stroke = c;
}

void CairoCanvas::setLineWidth(double w) {
    if (finite("setLineWidth", {w})) cairo_set_line_width(m_cr, w < 0 ? 0 : w);
}

// A bad phase or length leaves the former dash in place, while an empty or all-zero list sets a
// solid line. Cairo itself would take negative or all-zero lengths as an error.
void CairoCanvas::setLineDash(double phase, const std::vector<double>& lengths) {
    if (!finite("setLineDash", {phase})) return;
    double sum = 0;
    for (double v : lengths) {
        if (!std::isfinite(v) || v < 0) {
            ++m_dropped;
            SysLog("canvas: a dash length that is negative or not finite dropped\n");
            return;
        }
        sum += v;
    }
    if (lengths.empty() || sum <= 0) {
        cairo_set_dash(m_cr, nullptr, 0, 0);  // solid
        return;
    }
    cairo_set_dash(m_cr, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void CairoCanvas::setLineCap(LineCap cap) {
    cairo_set_line_cap(m_cr, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                             : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                      : CAIRO_LINE_CAP_BUTT);
}

void CairoCanvas::setLineJoin(LineJoin join) {
    cairo_set_line_join(m_cr, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                              : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                        : CAIRO_LINE_JOIN_MITER);
}

// Replaces the present alpha rather than multiplying into it, clamped to 0..1.
void CairoCanvas::setAlpha(double alpha) {
    if (finite("setAlpha", {alpha})) m_state.alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
}

void CairoCanvas::beginPath() { cairo_new_path(m_cr); }

void CairoCanvas::moveTo(double x, double y) {
    if (finite("moveTo", {x, y})) cairo_move_to(m_cr, x, y);
}

void CairoCanvas::lineTo(double x, double y) {
    if (finite("lineTo", {x, y})) cairo_line_to(m_cr, x, y);
}

void CairoCanvas::curveTo(double x1, double y1, double x2, double y2, double x, double y) {
    if (finite("curveTo", {x1, y1, x2, y2, x, y})) cairo_curve_to(m_cr, x1, y1, x2, y2, x, y);
}

void CairoCanvas::arc(double cx, double cy, double radius, double a0, double a1, bool clockwise) {
    if (!finite("arc", {cx, cy, radius, a0, a1})) return;
    if (radius < 0) radius = 0;
    // Cairo shifts the end angle by full turns to suit the direction. From 0 to pi/2, false draws
    // a quarter circle and true the other three quarters. An existing current point is joined to
    // the arc's start by a line.
    if (clockwise)
        cairo_arc_negative(m_cr, cx, cy, radius, a0, a1);
    else
        cairo_arc(m_cr, cx, cy, radius, a0, a1);
}

void CairoCanvas::closePath() { cairo_close_path(m_cr); }

void CairoCanvas::addRect(const Rect& r) {
    if (finite("addRect", {r.x(), r.y(), r.width(), r.height()})) cairo_rectangle(m_cr, r.x(), r.y(), r.width(), r.height());
}

void CairoCanvas::addRoundedRect(const Rect& r, double radius) {
    if (!finite("addRoundedRect", {r.x(), r.y(), r.width(), r.height(), radius})) return;
    // At most half the shorter side, so that corners can't overlap: 100x30 with radius 20 gets 15,
    // which makes the ends half circles.
    const double rad = std::max(0.0, std::min(radius, std::min(std::abs(r.width()), std::abs(r.height())) / 2));
    if (rad <= 0) {
        cairo_rectangle(m_cr, r.x(), r.y(), r.width(), r.height());
        return;
    }
    const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    // Keeps the first arc from being joined to an earlier current point. The four arcs go top
    // right, bottom right, bottom left, top left, and cairo adds the straight sides between them.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, x1 - rad, y0 + rad, rad, -M_PI / 2, 0);
    cairo_arc(m_cr, x1 - rad, y1 - rad, rad, 0, M_PI / 2);
    cairo_arc(m_cr, x0 + rad, y1 - rad, rad, M_PI / 2, M_PI);
    cairo_arc(m_cr, x0 + rad, y0 + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(m_cr);
}

void CairoCanvas::addEllipse(const Rect& r) {
    if (!finite("addEllipse", {r.x(), r.y(), r.width(), r.height()})) return;
    // A zero side would mean a scale by zero below, which puts the context into an error state.
    if (r.width() == 0 || r.height() == 0) return;
    cairo_save(m_cr);
    cairo_translate(m_cr, r.midX(), r.midY());
    cairo_scale(m_cr, r.width() / 2, r.height() / 2);
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(m_cr);
    // The path is not part of cairo's saved state, so the ellipse survives this. Undoing the scale
    // before any stroke keeps the line equally wide all round.
    cairo_restore(m_cr);
}

// Filling consumes the path, as stroking does; to do both, build it twice.
void CairoCanvas::fillPath(bool evenOdd) {
    cairo_set_fill_rule(m_cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    setSource(m_state.fill);
    cairo_fill(m_cr);
}

void CairoCanvas::strokePath() {
    setSource(m_state.stroke);
    cairo_stroke(m_cr);
}

// Narrows the present clip and consumes the path. Only restoring an earlier save widens the clip
// again.
void CairoCanvas::clipPath() { cairo_clip(m_cr); }

void CairoCanvas::drawLinearGradient(Point start, Point end, const std::vector<GradientStop>& stops) {
    if (!finite("drawLinearGradient", {start.x, start.y, end.x, end.y})) return;
    cairo_pattern_t* p = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (const auto& s : stops) {
        // Only the bad stop is left out; the rest of the gradient is still drawn.
        if (!finite("drawLinearGradient", {s.offset, s.color.r, s.color.g, s.color.b, s.color.a})) continue;
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.color.r, s.color.g, s.color.b, s.color.a * m_state.alpha);
    }
    // The end colours carry on past start and end, so the whole clip is covered.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_save(m_cr);
    cairo_set_source(m_cr, p);
    cairo_paint(m_cr);  // limited by the current clip
    cairo_restore(m_cr);
    cairo_pattern_destroy(p);
}

void CairoCanvas::drawImage(const Image& image, const Rect& r) {
    if (image.isNull() || !finite("drawImage", {r.x(), r.y(), r.width(), r.height()})) return;
    if (r.width() == 0 || r.height() == 0 || image.pixelWidth() == 0 || image.pixelHeight() == 0) return;
    cairo_save(m_cr);
    cairo_rectangle(m_cr, r.x(), r.y(), r.width(), r.height());
    // The paint below would otherwise fill the whole clip with the padded edge pixels. This also
    // consumes any path under construction.
    cairo_clip(m_cr);
    cairo_translate(m_cr, r.x(), r.y());
    // Maps picture pixels onto r: 200 pixels across a width of 100 gives 0.5. It must come before
    // the source is set, since cairo ties a source to the transform of that moment.
    cairo_scale(m_cr, r.width() / image.pixelWidth(), r.height() / image.pixelHeight());
    cairo_set_source_surface(m_cr, image.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
    // Smoothing at the border then samples edge pixels instead of transparent ones, which would
    // leave faint edges.
    cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(m_cr, m_state.alpha);
    cairo_restore(m_cr);
}

void CairoCanvas::drawText(const std::string& text, const Rect& r, const TextStyle& style) {
    if (!finite("drawText", {r.x(), r.y(), r.width(), r.height(), style.font.size})) return;
    TextStyle s = style;
    // TextLayout gets the bare context and knows nothing of m_state, so the alpha travels in the
    // colour.
    s.color.a *= m_state.alpha;
    TextLayout::draw(m_cr, text, r, s);
}

Size CairoCanvas::measureText(const std::string& text, Size limit, const TextStyle& style) {
    return TextLayout::measureIn(m_cr, text, limit, style);
}

// The outer alpha moves into the layer's own and restarts at 1 inside, so it acts once, on the
// finished group: 0.5 outside and a layer of 0.4 composite at 0.2. save must come first, so that
// endLayer brings the outer alpha back. An alpha that is not finite counts as 1.
void CairoCanvas::beginLayer(double alpha) {
    save();
    cairo_push_group(m_cr);
    m_layerAlpha.push_back((std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0) * m_state.alpha);
    m_state.alpha = 1.0;
}

void CairoCanvas::endLayer() {
    if (m_layerAlpha.empty()) return;
    cairo_pop_group_to_source(m_cr);
    cairo_paint_with_alpha(m_cr, m_layerAlpha.back());
    m_layerAlpha.pop_back();
    restore();
}

}  // namespace ui

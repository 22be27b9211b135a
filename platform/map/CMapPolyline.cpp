#include "platform/map/CMapPolyline.h"

#include <cmath>

#include "platform/map/CMapView.h"
#include "platform/ui/Canvas.h"

CMapPolyline::CMapPolyline(const CMapCoordinate* coordinates, size_t count) {
    if (coordinates && count > 0) m_coordinates.assign(coordinates, coordinates + count);
}

void CMapPolyline::drawOnMap(ui::Canvas& canvas, const CMapView& map) {
    if (!m_view || m_coordinates.size() < 2) return;
    canvas.save();
    canvas.setStrokeColor(m_view->strokeColor);
    canvas.setLineWidth(m_view->lineWidth);
    canvas.setLineCap(ui::LineCap::Round);
    canvas.setLineJoin(ui::LineJoin::Round);
    canvas.beginPath();
    bool open = false;
    ui::Point last{};
    bool pendingLast = false;
    ui::Point skipped{};
    for (const CMapCoordinate& c : m_coordinates) {
        const ui::Point p = map.pointForCoordinate(c);
        // A coordinate the projection cannot place breaks the line there.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            if (pendingLast) canvas.lineTo(skipped.x, skipped.y);
            pendingLast = false;
            open = false;
            continue;
        }
        if (!open) {
            canvas.moveTo(p.x, p.y);
            last = p;
            open = true;
            continue;
        }
        // Points closer than this to the last one drawn add nothing a pixel
        // shows; a long track at a small zoom would otherwise hand the
        // canvas thousands of segments per pixel.
        const double dx = p.x - last.x, dy = p.y - last.y;
        if (dx * dx + dy * dy < kMinStep * kMinStep) {
            skipped = p;
            pendingLast = true;
            continue;
        }
        canvas.lineTo(p.x, p.y);
        last = p;
        pendingLast = false;
    }
    // The line still ends on its last point.
    if (pendingLast) canvas.lineTo(skipped.x, skipped.y);
    canvas.strokePath();
    canvas.restore();
}

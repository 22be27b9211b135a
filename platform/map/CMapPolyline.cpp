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
    for (const CMapCoordinate& c : m_coordinates) {
        const ui::Point p = map.pointForCoordinate(c);
        // A coordinate the projection cannot place breaks the line there.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            open = false;
            continue;
        }
        if (open) canvas.lineTo(p.x, p.y);
        else canvas.moveTo(p.x, p.y);
        open = true;
    }
    canvas.strokePath();
    canvas.restore();
}

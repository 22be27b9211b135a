/*
 * Draws a mark in one of two looks, both with their foot on the projected coordinate. The map
 * passes itself in, so the position follows its current centre and zoom. Nothing is kept between
 * draws.
 */
#include "platform/map/CMapPointAnnotation.h"

#include <cmath>

#include "platform/map/CMapView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"

namespace {
// An index outside the two cases gives red, so no value leaves a pin without a colour.
ui::Color pinColour(int index) {
    switch (index) {
        case 1: return ui::Color::rgb255(46, 184, 76);
        case 2: return ui::Color::rgb255(150, 70, 200);
        default: return ui::Color::rgb255(220, 50, 47);
    }
}
}  // namespace

void CMapPointAnnotation::drawOnMap(ui::Canvas& canvas, const CMapView& map) {
    if (!m_view) return;
    const ui::Point p = map.pointForCoordinate(m_coordinate);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    canvas.save();
    // A Picture view whose image is null falls through to the pin.
    if (m_view->kind == AnnotationView::Kind::Picture && !m_view->image.isNull()) {
        const ui::Size s = m_view->image.size();
        // The picture stands on the point.
        canvas.drawImage(m_view->image, ui::Rect(p.x - s.width / 2, p.y - s.height, s.width, s.height));
    } else {
        const double r = kPinWidth / 2;
        // With p.y = 100 the head's centre is at 78 and its top at 70, exactly kPinHeight above
        // the point.
        const double headY = p.y - kPinHeight + r;
        canvas.setStrokeColor(ui::Color::rgb255(60, 60, 60));
        canvas.setLineWidth(2);
        canvas.beginPath();
        canvas.moveTo(p.x, p.y);
        canvas.lineTo(p.x, headY);
        canvas.strokePath();
        // The head comes after the stem to cover its upper end.
        canvas.setFillColor(pinColour(m_view->pinColor));
        canvas.beginPath();
        canvas.addEllipse(ui::Rect(p.x - r, headY - r, 2 * r, 2 * r));
        canvas.fillPath();
        canvas.setStrokeColor(ui::Color::white());
        canvas.setLineWidth(1);
        canvas.beginPath();
        canvas.addEllipse(ui::Rect(p.x - r, headY - r, 2 * r, 2 * r));
        canvas.strokePath();
    }
    canvas.restore();
}

#include "platform/map/CMapRegion.h"

#include <algorithm>
#include <cmath>

#include "platform/map/CMapView.h"

double CMapRegion::zoomToFit(const CMapRegion& r, double width, double height) {
    if (!(width > 0) || !(height > 0)) return kMapDefaultZoomLevel;
    // A margin around the span, so that marks on its edge show whole.
    width *= kFill;
    height *= kFill;
    double zoom = kMapMaxZoomLevel;
    const double lonDelta = std::fabs(r.longitudeDelta), latDelta = std::fabs(r.latitudeDelta);
    if (std::isfinite(lonDelta) && lonDelta > 0) {
        // At zoom 0 the world's 360 degrees take 256 points.
        zoom = std::min(zoom, std::log2(width * 360.0 / (256.0 * lonDelta)));
    }
    if (std::isfinite(latDelta) && latDelta > 0) {
        const CMapCoordinate top{r.center.latitude + latDelta / 2, r.center.longitude};
        const CMapCoordinate bottom{r.center.latitude - latDelta / 2, r.center.longitude};
        const double span0 = std::fabs(CMapView::worldPoint(bottom, 0).y - CMapView::worldPoint(top, 0).y);
        if (span0 > 0) zoom = std::min(zoom, std::log2(height / span0));
    }
    if (!std::isfinite(zoom)) return kMapDefaultZoomLevel;
    return std::clamp(zoom, kMapMinZoomLevel, kMapMaxZoomLevel);
}

void CMapRegion::show(CMapView& map, const CMapRegion& region) {
    if (!std::isfinite(region.center.latitude) || !std::isfinite(region.center.longitude)) return;
    map.setCenterCoordinate(region.center);
    map.setZoomLevel(zoomToFit(region, map.bounds().width(), map.bounds().height()));
}

void CMapRegion::show(CMapView& map, const CMapRegion& region, double top, double bottom) {
    if (!std::isfinite(region.center.latitude) || !std::isfinite(region.center.longitude)) return;
    const double w = map.bounds().width(), h = map.bounds().height();
    top = std::isfinite(top) ? std::max(0.0, top) : 0.0;
    bottom = std::isfinite(bottom) ? std::max(0.0, bottom) : 0.0;
    // Never squeeze the span into less than a third of the view.
    const double clear = std::max(h - top - bottom, h / 3);
    const double zoom = zoomToFit(region, w, clear);
    map.setZoomLevel(zoom);
    // The map centres its own centre; move it so the span's centre sits in the clear band.
    const double shift = h - top - bottom >= h / 3 ? (top - bottom) / 2 : 0.0;
    const ui::Point c = CMapView::worldPoint(region.center, map.zoomLevel());
    map.setCenterCoordinate(CMapView::worldCoordinate({c.x, c.y - shift}, map.zoomLevel()));
}

#pragma once
// A region of the map: a centre and the span shown around it (degrees).
// Showing a region centres the map on it at the largest zoom level that
// holds the whole span in the view's bounds.
#include "platform/map/MapDefs.h"

class CMapView;

struct CMapRegion {
    CMapCoordinate center;
    double latitudeDelta = 0;
    double longitudeDelta = 0;

    // The share of the view's width and height the span may take.
    static constexpr double kFill = 0.85;
    // The zoom level at which the span fits a view of the given size;
    // kMapMaxZoomLevel for an empty span, clamped to the accepted levels.
    static double zoomToFit(const CMapRegion& region, double width, double height);
    // Centres the map and sets the zoom (an animated change lands at once).
    static void show(CMapView& map, const CMapRegion& region);
    // The same within the part of the view left clear of controls laid over
    // the map: `top` and `bottom` points are kept free, and the span's centre
    // lands in the middle of what remains.
    static void show(CMapView& map, const CMapRegion& region, double top, double bottom);
};

#pragma once
// What the map view tells its delegate, on the main loop. Every method is
// optional.
class CMapView;

class IMapViewDelegate {
public:
    virtual ~IMapViewDelegate() = default;
    // The visible region moved or zoomed (by a call, a drag, or following).
    virtual void mapViewRegionDidChange(CMapView& map) { (void)map; }
    // The user dragged the map while it followed the position: following ended.
    virtual void mapViewDidChangeTrackingMode(CMapView& map, int mode)
    {
        (void)map;
        (void)mode;
    }
};

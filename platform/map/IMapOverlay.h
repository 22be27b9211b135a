#pragma once
// Something drawn on the map between the ground (grid and traffic) and the
// map's own marks (position, compass, scale bar): lines, pins, regions. An
// overlay draws in the view's bounds; it places itself with the view's
// pointForCoordinate, so it follows zoom and panning on its own.
namespace ui {
class Canvas;
}
class CMapView;

class IMapOverlay {
public:
    virtual ~IMapOverlay() = default;
    virtual void drawOnMap(ui::Canvas& canvas, const CMapView& map) = 0;
};

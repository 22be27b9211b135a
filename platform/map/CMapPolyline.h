#pragma once
// A line through coordinates on the map, drawn in the look its line view
// gives (stroke colour and width); a polyline without a view is not drawn.
#include <memory>
#include <optional>
#include <vector>

#include "platform/map/IMapOverlay.h"
#include "platform/map/MapDefs.h"
#include "platform/ui/Color.h"

class CMapPolyline : public IMapOverlay {
public:
    struct LineView {
        ui::Color strokeColor = ui::Color::black();
        double lineWidth = 1;
    };

    CMapPolyline() = default;
    explicit CMapPolyline(std::vector<CMapCoordinate> coordinates) : m_coordinates(std::move(coordinates)) {}
    CMapPolyline(const CMapCoordinate* coordinates, size_t count);

    const std::vector<CMapCoordinate>& coordinates() const { return m_coordinates; }
    size_t pointCount() const { return m_coordinates.size(); }

    const std::optional<LineView>& lineView() const { return m_view; }
    void setLineView(std::optional<LineView> view) { m_view = view; }

    // Points drawn closer than this to the previous one are left out (but
    // the last point is always drawn).
    static constexpr double kMinStep = 1.5;

    void drawOnMap(ui::Canvas& canvas, const CMapView& map) override;

private:
    std::vector<CMapCoordinate> m_coordinates;
    std::optional<LineView> m_view;
};

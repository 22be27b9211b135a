#pragma once
// The map component's map view, drawn by code: a street grid that moves with
// the map, a tint when the traffic layer is on, the overlays of the callers,
// the user's position mark, a compass and a scale bar. There are no tiles.
// The projection is spherical Mercator: at zoom level z the world is
// 256 * 2^z points wide. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/map/IMapOverlay.h"
#include "platform/map/IMapViewDelegate.h"
#include "platform/map/MapDefs.h"
#include "platform/ui/View.h"

class CMapView : public ui::View {
public:
    explicit CMapView(const ui::Rect& frame = {});
    ~CMapView() override;

    // Not owned; may be null.
    void setDelegate(IMapViewDelegate* delegate) { m_delegate = delegate; }
    IMapViewDelegate* delegate() const { return m_delegate; }
    // The host says when the view comes and goes.
    void viewWillAppear();
    void viewWillDisappear();
    bool appeared() const { return m_appeared; }

    int mapType() const { return m_mapType; }
    void setMapType(int type);
    bool zoomEnabled() const { return m_zoomEnabled; }
    void setZoomEnabled(bool on) { m_zoomEnabled = on; }
    bool scrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool on) { m_scrollEnabled = on; }
    bool trafficEnabled() const { return m_traffic; }
    void setTrafficEnabled(bool on);
    // The compass's top-left corner in the view's coordinates.
    ui::Point compassPosition() const { return m_compassPosition; }
    void setCompassPosition(ui::Point p);
    bool showsScaleBar() const { return m_showsScaleBar; }
    void setShowsScaleBar(bool on);
    bool showsUserLocation() const { return m_showsUserLocation; }
    void setShowsUserLocation(bool on);

    // Zoom: clamped to [kMapMinZoomLevel, kMapMaxZoomLevel]. zoomIn and
    // zoomOut move one level and answer false when the level could not move
    // (at a bound, or zoom disabled).
    double zoomLevel() const { return m_zoomLevel; }
    void setZoomLevel(double level);
    bool zoomIn();
    bool zoomOut();

    CMapCoordinate centerCoordinate() const { return m_center; }
    void setCenterCoordinate(const CMapCoordinate& c);

    int userTrackingMode() const { return m_trackingMode; }
    void setUserTrackingMode(int mode);
    // The user-location layer: the mark is drawn at the last location given
    // here (while showsUserLocation), turned by its heading where known; a
    // following map centres on it.
    void updateLocationData(const CMapUserLocation& location);
    bool hasUserLocation() const { return m_hasUserLocation; }
    const CMapUserLocation& userLocation() const { return m_userLocation; }

    // Overlays, drawn in the order added. Adding one twice keeps one.
    void addOverlay(const std::shared_ptr<IMapOverlay>& overlay);
    void removeOverlay(const std::shared_ptr<IMapOverlay>& overlay);
    void removeAllOverlays();
    const std::vector<std::shared_ptr<IMapOverlay>>& overlays() const { return m_overlays; }

    // Projection between coordinates and the view's points at the current
    // centre and zoom.
    ui::Point pointForCoordinate(const CMapCoordinate& c) const;
    CMapCoordinate coordinateForPoint(ui::Point p) const;
    // Metres on the ground per point at the centre's latitude.
    double metersPerPoint() const;
    // The scale bar's length in metres (1, 2 or 5 times a power of ten) for
    // a bar of at most maxPoints at the given metres per point.
    static double scaleBarMeters(double metersPerPoint, double maxPoints);
    // Text of a scale-bar length: "50 m", "2 km".
    static std::string scaleBarText(double meters);

    void draw(ui::Canvas& canvas) override;
    void touchesBegan(const std::vector<ui::Touch>& touches, const ui::TouchEvent& event) override;
    void touchesMoved(const std::vector<ui::Touch>& touches, const ui::TouchEvent& event) override;
    void touchesEnded(const std::vector<ui::Touch>& touches, const ui::TouchEvent& event) override;

    // World coordinates in points at zoom level z (x east, y south, origin at
    // 180 W / 85.05 N), and back.
    static ui::Point worldPoint(const CMapCoordinate& c, double zoom);
    static CMapCoordinate worldCoordinate(ui::Point p, double zoom);

private:
    void regionChanged();
    void drawGround(ui::Canvas& canvas);
    void drawUserMark(ui::Canvas& canvas);
    void drawCompass(ui::Canvas& canvas);
    void drawScaleBar(ui::Canvas& canvas);

    IMapViewDelegate* m_delegate = nullptr;
    bool m_appeared = false;
    int m_mapType = kMapTypeStandard;
    bool m_zoomEnabled = true;
    bool m_scrollEnabled = true;
    bool m_traffic = false;
    ui::Point m_compassPosition{10, 10};
    bool m_showsScaleBar = true;
    bool m_showsUserLocation = false;
    double m_zoomLevel = kMapDefaultZoomLevel;
    CMapCoordinate m_center{39.9042, 116.4074};
    int m_trackingMode = kMapTrackingNone;
    bool m_hasUserLocation = false;
    CMapUserLocation m_userLocation;
    std::vector<std::shared_ptr<IMapOverlay>> m_overlays;
    bool m_dragging = false;
    ui::Point m_dragLast;
};

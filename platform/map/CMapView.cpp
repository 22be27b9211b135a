/*
 * Shows a drawn map in the Web Mercator projection and lets the user drag it. The state is a
 * centre coordinate and a zoom level; worldPoint turns coordinates into points of a square world,
 * and each draw places ground, overlays and user mark relative to the centre. Changes of centre or
 * zoom end in regionChanged, which asks for a redraw and tells the delegate. Location updates and
 * drags both move the map through setCenterCoordinate, so its clamping and wrapping hold for them
 * too.
 */
#include "platform/map/CMapView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/Canvas.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadius = 6378137.0;
// At this latitude the projected y reaches the edge of the square world; nearer the poles it would
// grow without bound.
constexpr double kMaxLatitude = 85.05112878;
constexpr double kGridStep = 64.0;  // points of the world between street lines
constexpr double kCompassSize = 36.0;
constexpr double kScaleBarMaxPoints = 100.0;

// Side of the square world in points, doubling with each level: 256 at zoom 0, 2048 at zoom 3.
double worldSize(double zoom) { return 256.0 * std::pow(2.0, zoom); }

const ui::Color kLand = ui::Color::rgb255(242, 239, 233);
const ui::Color kStreet = ui::Color::rgb255(255, 255, 255);
const ui::Color kMainStreet = ui::Color::rgb255(250, 222, 160);
const ui::Color kTraffic = ui::Color::rgb255(90, 190, 90);
const ui::Color kUserBlue = ui::Color::rgb255(30, 120, 230);

}  // namespace

// Streets, overlays and the accuracy circle may reach past the bounds, so the view clips them.
CMapView::CMapView(const ui::Rect& frame) : ui::View(frame) { setClipsToBounds(true); }

CMapView::~CMapView() = default;

void CMapView::viewWillAppear() { m_appeared = true; }

void CMapView::viewWillDisappear() { m_appeared = false; }

void CMapView::setMapType(int type)
{
    m_mapType = type;
    setNeedsDisplay();
}

void CMapView::setTrafficEnabled(bool on)
{
    m_traffic = on;
    setNeedsDisplay();
}

void CMapView::setCompassPosition(ui::Point p)
{
    m_compassPosition = p;
    setNeedsDisplay();
}

void CMapView::setShowsScaleBar(bool on)
{
    m_showsScaleBar = on;
    setNeedsDisplay();
}

void CMapView::setShowsUserLocation(bool on)
{
    m_showsUserLocation = on;
    setNeedsDisplay();
}

void CMapView::setZoomLevel(double level)
{
    // NaN would pass through the clamp and spoil every later projection.
    if (!std::isfinite(level)) return;
    level = std::clamp(level, kMapMinZoomLevel, kMapMaxZoomLevel);
    // Compared after clamping, so asking for more than the limit while at the limit causes no
    // redraw or delegate call.
    if (level == m_zoomLevel) return;
    m_zoomLevel = level;
    regionChanged();
}

bool CMapView::zoomIn()
{
    if (!m_zoomEnabled || m_zoomLevel >= kMapMaxZoomLevel) return false;
    // Goes to the next whole level: both 12 and 12.4 lead to 13. setZoomLevel clamps the result.
    setZoomLevel(std::floor(m_zoomLevel) + 1);
    return true;
}

bool CMapView::zoomOut()
{
    if (!m_zoomEnabled || m_zoomLevel <= kMapMinZoomLevel) return false;
    // The mirror of zoomIn: 12.4 goes to 12, and 12 to 11.
    setZoomLevel(std::ceil(m_zoomLevel) - 1);
    return true;
}

void CMapView::setCenterCoordinate(const CMapCoordinate& c)
{
    if (!std::isfinite(c.latitude) || !std::isfinite(c.longitude)) return;
    CMapCoordinate n{std::clamp(c.latitude, -kMaxLatitude, kMaxLatitude), c.longitude};
    // Longitudes wrap into [-180, 180).
    if (n.longitude < -180.0 || n.longitude >= 180.0) {
        // 190 becomes 10 after fmod and then -170. For -190 fmod keeps the minus sign and gives
        // -10, so 360 is added first, which leads to 170.
        n.longitude = std::fmod(n.longitude + 180.0, 360.0);
        if (n.longitude < 0) n.longitude += 360.0;
        n.longitude -= 180.0;
    }
    // An unchanged centre ends here, so a delegate that sets the same centre again from its
    // callback does not loop.
    if (n == m_center) return;
    m_center = n;
    regionChanged();
}

void CMapView::setUserTrackingMode(int mode)
{
    if (mode == m_trackingMode) return;
    m_trackingMode = mode;
    // Following starts from the last known position at once, without waiting for the next update.
    // The delegate is not told of a mode set here, only of one ended by a drag.
    if (mode != kMapTrackingNone && m_hasUserLocation) setCenterCoordinate(m_userLocation.coordinate());
    setNeedsDisplay();
}

void CMapView::updateLocationData(const CMapUserLocation& location)
{
    // A bad fix is dropped whole, and the previous position stays in use.
    if (!std::isfinite(location.location.latitude) || !std::isfinite(location.location.longitude)) return;
    m_userLocation = location;
    m_hasUserLocation = true;
    if (m_trackingMode != kMapTrackingNone) setCenterCoordinate(location.coordinate());
    setNeedsDisplay();
}

void CMapView::addOverlay(const std::shared_ptr<IMapOverlay>& overlay)
{
    // Overlays are compared by pointer: the same object is held once, while two equal ones both
    // stay. Those added later are drawn on top.
    if (!overlay || std::find(m_overlays.begin(), m_overlays.end(), overlay) != m_overlays.end()) return;
    m_overlays.push_back(overlay);
    setNeedsDisplay();
}

void CMapView::removeOverlay(const std::shared_ptr<IMapOverlay>& overlay)
{
    auto it = std::find(m_overlays.begin(), m_overlays.end(), overlay);
    if (it == m_overlays.end()) return;
    m_overlays.erase(it);
    setNeedsDisplay();
}

void CMapView::removeAllOverlays()
{
    m_overlays.clear();
    setNeedsDisplay();
}

// y grows southwards, so latitude 0, longitude 0 at zoom 0 lands at (128, 128). Latitude is
// clamped to keep the logarithm finite, but longitude is not wrapped.
ui::Point CMapView::worldPoint(const CMapCoordinate& c, double zoom)
{
    const double size = worldSize(zoom);
    const double lat = std::clamp(c.latitude, -kMaxLatitude, kMaxLatitude) * kPi / 180.0;
    const double x = (c.longitude + 180.0) / 360.0 * size;
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / kPi) / 2.0 * size;
    return {x, y};
}

// The inverse of worldPoint at the same zoom. A point beyond the world's side edges gives a
// longitude outside [-180, 180], which callers must wrap.
CMapCoordinate CMapView::worldCoordinate(ui::Point p, double zoom)
{
    const double size = worldSize(zoom);
    const double lon = p.x / size * 360.0 - 180.0;
    const double n = kPi * (1.0 - 2.0 * p.y / size);
    const double lat = std::atan(std::sinh(n)) * 180.0 / kPi;
    return {lat, lon};
}

ui::Point CMapView::pointForCoordinate(const CMapCoordinate& c) const
{
    const ui::Point w = worldPoint(c, m_zoomLevel);
    const ui::Point o = worldPoint(m_center, m_zoomLevel);
    const double size = worldSize(m_zoomLevel);
    // The shorter way round the date line.
    double dx = w.x - o.x;
    // At zoom 0 with the centre at longitude 170, a mark at -170 has dx of about -241.8; adding
    // 256 puts it 14.2 points to the right instead of far off to the left.
    if (dx > size / 2) dx -= size;
    if (dx < -size / 2) dx += size;
    return {bounds().width() / 2 + dx, bounds().height() / 2 + (w.y - o.y)};
}

CMapCoordinate CMapView::coordinateForPoint(ui::Point p) const
{
    const ui::Point o = worldPoint(m_center, m_zoomLevel);
    CMapCoordinate c = worldCoordinate({o.x + p.x - bounds().width() / 2, o.y + p.y - bounds().height() / 2}, m_zoomLevel);
    // Brings a longitude past the date line back into range: 190 gives 730, then 10, then -170.
    c.longitude = std::fmod(c.longitude + 540.0, 360.0) - 180.0;
    return c;
}

// Valid at the centre's latitude only, as Mercator stretches away from the equator: at 60 degrees
// a point covers half the metres it does at the equator.
double CMapView::metersPerPoint() const
{
    return std::cos(m_center.latitude * kPi / 180.0) * 2.0 * kPi * kEarthRadius / worldSize(m_zoomLevel);
}

// Finds the largest 1, 2 or 5 times a power of ten that fits. At 3.7 metres per point and 100
// points the limit is 370, giving 200. Candidates rise steadily, so the last one that fits is the
// largest; a limit below 1 metre gives 0.
double CMapView::scaleBarMeters(double metersPerPoint, double maxPoints)
{
    if (!(metersPerPoint > 0) || !(maxPoints > 0)) return 0;
    const double limit = metersPerPoint * maxPoints;
    double best = 0;
    for (double p = 1; p <= 1e8; p *= 10) {
        for (double f : {1.0, 2.0, 5.0}) {
            if (f * p <= limit) best = f * p;
        }
    }
    return best;
}

std::string CMapView::scaleBarText(double meters)
{
    char buf[32];
    // %g leaves out trailing zeros, so 2000 reads "2 km" and 500 reads "500 m".
    if (meters >= 1000)
        std::snprintf(buf, sizeof buf, "%g km", meters / 1000);
    else
        std::snprintf(buf, sizeof buf, "%g m", meters);
    return buf;
}

void CMapView::regionChanged()
{
    setNeedsDisplay();
    // The new centre or zoom is already stored, so the delegate can project with it.
    if (m_delegate) m_delegate->mapViewRegionDidChange(*this);
}

void CMapView::draw(ui::Canvas& canvas)
{
    drawGround(canvas);
    // A copy: an overlay may take itself off while it draws.
    const auto overlays = m_overlays;
    for (const auto& o : overlays) {
        // Saved around each overlay, so that colours, widths or transforms one leaves behind do
        // not reach the next.
        canvas.save();
        o->drawOnMap(canvas, *this);
        canvas.restore();
    }
    if (m_showsUserLocation && m_hasUserLocation) drawUserMark(canvas);
    drawCompass(canvas);
    if (m_showsScaleBar) drawScaleBar(canvas);
}

void CMapView::drawGround(ui::Canvas& canvas)
{
    const ui::Rect b{0, 0, bounds().width(), bounds().height()};
    canvas.setFillColor(m_mapType == kMapTypeNone ? ui::Color::gray(0.85) : kLand);
    canvas.fillRect(b);
    if (m_mapType == kMapTypeNone) return;

    // Street lines sit on fixed places of the world, so they move with the map.
    const ui::Point o = worldPoint(m_center, m_zoomLevel);
    const double left = o.x - b.width() / 2, top = o.y - b.height() / 2;
    // First grid line at or right of the left edge: for left = 100 it is 128, drawn 28 points into
    // the view.
    const double firstX = std::ceil(left / kGridStep) * kGridStep;
    const double firstY = std::ceil(top / kGridStep) * kGridStep;
    // Plain streets go in the first pass and main streets in the second, so that main ones lie on
    // top at crossings in both directions.
    for (int pass = 0; pass < 2; ++pass) {
        for (double wx = firstX; wx - left <= b.width(); wx += kGridStep) {
            // Every fourth line, at multiples of 256, is a main street. World positions can be
            // negative when the view reaches past the world's edge; without fabs their negative
            // remainders would all pass as main.
            const bool main = std::fmod(std::fabs(wx), kGridStep * 4) < 0.5;
            if (main != (pass == 1)) continue;
            canvas.setStrokeColor(main ? kMainStreet : kStreet);
            canvas.setLineWidth(main ? 6 : 3);
            canvas.strokeLine({wx - left, 0}, {wx - left, b.height()});
            if (m_traffic && main) {
                canvas.setStrokeColor(kTraffic);
                canvas.setLineWidth(2);
                canvas.strokeLine({wx - left, 0}, {wx - left, b.height()});
            }
        }
        for (double wy = firstY; wy - top <= b.height(); wy += kGridStep) {
            const bool main = std::fmod(std::fabs(wy), kGridStep * 4) < 0.5;
            if (main != (pass == 1)) continue;
            canvas.setStrokeColor(main ? kMainStreet : kStreet);
            canvas.setLineWidth(main ? 6 : 3);
            canvas.strokeLine({0, wy - top}, {b.width(), wy - top});
            if (m_traffic && main) {
                canvas.setStrokeColor(kTraffic);
                canvas.setLineWidth(2);
                canvas.strokeLine({0, wy - top}, {b.width(), wy - top});
            }
        }
    }
}

void CMapView::drawUserMark(ui::Canvas& canvas)
{
    const ui::Point p = pointForCoordinate(m_userLocation.coordinate());
    // The accuracy circle, in metres on the ground.
    const double acc = m_userLocation.location.horizontalAccuracy;
    if (acc > 0) {
        // Metres become points at the map centre's scale; the cap keeps a poor fix at high zoom
        // from asking for an enormous ellipse.
        const double r = std::min(acc / metersPerPoint(), 4000.0);
        canvas.setFillColor(kUserBlue.withAlpha(0.15));
        canvas.fillEllipse({p.x - r, p.y - r, 2 * r, 2 * r});
    }
    // A negative heading means none is known, and the course of travel stands in. If that is
    // negative too, no arrow is drawn.
    const double heading = m_userLocation.heading >= 0 ? m_userLocation.heading : m_userLocation.location.course;
    if (heading >= 0) {
        canvas.save();
        // With the origin moved to the mark, the rotation turns the arrow around it and not around
        // the view's corner.
        canvas.translate(p.x, p.y);
        canvas.rotate(heading * kPi / 180.0);
        canvas.setFillColor(kUserBlue.withAlpha(0.5));
        canvas.beginPath();
        canvas.moveTo(0, -20);
        canvas.lineTo(7, -6);
        canvas.lineTo(-7, -6);
        canvas.closePath();
        canvas.fillPath();
        canvas.restore();
    }
    // The blue disc on top is 3 points smaller in radius, which leaves a white ring.
    canvas.setFillColor(ui::Color::white());
    canvas.fillEllipse({p.x - 9, p.y - 9, 18, 18});
    canvas.setFillColor(kUserBlue);
    canvas.fillEllipse({p.x - 6, p.y - 6, 12, 12});
}

void CMapView::drawCompass(ui::Canvas& canvas)
{
    // The compass position is the top left corner of its box, so the centre lies half a size
    // further in.
    const ui::Point c{m_compassPosition.x + kCompassSize / 2, m_compassPosition.y + kCompassSize / 2};
    canvas.setFillColor(ui::Color::white(0.9));
    canvas.fillEllipse({m_compassPosition.x, m_compassPosition.y, kCompassSize, kCompassSize});
    canvas.setStrokeColor(ui::Color::gray(0.6));
    canvas.setLineWidth(1);
    canvas.strokeEllipse({m_compassPosition.x, m_compassPosition.y, kCompassSize, kCompassSize});
    // The map is always drawn north up: the red half of the needle points up.
    canvas.setFillColor(ui::Color::rgb255(220, 40, 40));
    canvas.beginPath();
    canvas.moveTo(c.x, c.y - 14);
    canvas.lineTo(c.x + 5, c.y);
    canvas.lineTo(c.x - 5, c.y);
    canvas.closePath();
    canvas.fillPath();
    canvas.setFillColor(ui::Color::gray(0.45));
    canvas.beginPath();
    canvas.moveTo(c.x, c.y + 14);
    canvas.lineTo(c.x + 5, c.y);
    canvas.lineTo(c.x - 5, c.y);
    canvas.closePath();
    canvas.fillPath();
}

void CMapView::drawScaleBar(ui::Canvas& canvas)
{
    const double mpp = metersPerPoint();
    const double meters = scaleBarMeters(mpp, kScaleBarMaxPoints);
    if (meters <= 0) return;
    // The bar's length follows from the rounded distance: 200 m at 3.7 metres per point is about
    // 54 points, and never more than kScaleBarMaxPoints.
    const double len = meters / mpp;
    const double x = 12, y = bounds().height() - 14;
    canvas.setStrokeColor(ui::Color::gray(0.2));
    canvas.setLineWidth(2);
    canvas.beginPath();
    canvas.moveTo(x, y - 5);
    canvas.lineTo(x, y);
    canvas.lineTo(x + len, y);
    canvas.lineTo(x + len, y - 5);
    canvas.strokePath();
    ui::TextStyle style;
    style.font = ui::Font::system(11);
    style.color = ui::Color::gray(0.2);
    canvas.drawText(scaleBarText(meters), {x + 2, y - 18, 100, 14}, style);
}

void CMapView::touchesBegan(const std::vector<ui::Touch>& touches, const ui::TouchEvent&)
{
    if (!m_scrollEnabled || touches.empty()) return;
    m_dragging = true;
    // Later moves are measured from here, so the map does not jump to the finger when a drag
    // begins.
    m_dragLast = touches.front().locationIn(*this);
}

void CMapView::touchesMoved(const std::vector<ui::Touch>& touches, const ui::TouchEvent&)
{
    // m_dragging is set only by a touch that began with scrolling enabled.
    if (!m_dragging || touches.empty()) return;
    const ui::Point p = touches.front().locationIn(*this);
    const ui::Point d = p - m_dragLast;
    // Kept up to date on each move, so d is the step since the last event and not the whole drag.
    m_dragLast = p;
    if (d.x == 0 && d.y == 0) return;
    // Dragging the map away from the position ends following, as on the phone.
    if (m_trackingMode != kMapTrackingNone) {
        // Cleared before the map moves, so the delegate hears of the mode change ahead of the
        // region change.
        m_trackingMode = kMapTrackingNone;
        if (m_delegate) m_delegate->mapViewDidChangeTrackingMode(*this, m_trackingMode);
    }
    // The centre moves against the finger: a drag 10 points to the right takes the coordinate 10
    // points left of the middle as the new centre, so the ground follows the finger.
    setCenterCoordinate(coordinateForPoint({bounds().width() / 2 - d.x, bounds().height() / 2 - d.y}));
}

void CMapView::touchesEnded(const std::vector<ui::Touch>&, const ui::TouchEvent&) { m_dragging = false; }

/*
 * Exercises the map view: projecting between coordinates and view points, zoom steps and their
 * bounds, the scale bar, following the user's location, and drawing order. The tests build a 320
 * by 480 map, whose middle is (160, 240), and drive it with setters, touches and location updates.
 * Results are read from the map itself, from a delegate that records region and mode changes, or
 * from the operations on a RecordingCanvas, where position in the list gives the order and colour
 * identifies the layer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/map/CMapView.h"
#include "platform/ui/RecordingCanvas.h"

namespace {

struct RegionRecorder : IMapViewDelegate {
    int regionChanges = 0;
    std::vector<int> modes;
    void mapViewRegionDidChange(CMapView&) override { ++regionChanges; }
    void mapViewDidChangeTrackingMode(CMapView&, int mode) override { modes.push_back(mode); }
};

// The course goes into both the fix and the heading; -1 stands for no direction.
CMapUserLocation At(double lat, double lon, double course = -1)
{
    CMapUserLocation u;
    u.location.latitude = lat;
    u.location.longitude = lon;
    u.location.horizontalAccuracy = 10;
    u.location.course = course;
    u.heading = course;
    return u;
}

std::shared_ptr<CMapView> MakeMap()
{
    auto map = std::make_shared<CMapView>(ui::Rect{0, 0, 320, 480});
    map->setCenterCoordinate({31.2304, 121.4737});
    return map;
}

TEST(MapViewProjection, PointsAndCoordinatesRoundTripAtEveryZoom)
{
    auto map = MakeMap();
    struct Case {
        double zoom;
        ui::Point p;
    } cases[] = {{3, {0, 0}}, {3, {320, 480}}, {10, {17, 401}}, {15, {160, 240}}, {19, {319, 1}}, {12.5, {80, 300}}};
    // The points include corners and a fractional zoom, since both directions of the projection
    // must use the same scale.
    for (const auto& c : cases) {
        map->setZoomLevel(c.zoom);
        const ui::Point back = map->pointForCoordinate(map->coordinateForPoint(c.p));
        EXPECT_NEAR(back.x, c.p.x, 1e-6) << c.zoom;
        EXPECT_NEAR(back.y, c.p.y, 1e-6) << c.zoom;
    }
    // The centre is the middle of the view; east is right, north is up.
    map->setZoomLevel(15);
    const ui::Point mid = map->pointForCoordinate(map->centerCoordinate());
    EXPECT_NEAR(mid.x, 160, 1e-9);
    EXPECT_NEAR(mid.y, 240, 1e-9);
    // A round trip would also succeed with both directions mirrored, so this point to the
    // north-east pins the orientation.
    const ui::Point ne = map->pointForCoordinate({31.24, 121.48});
    EXPECT_GT(ne.x, 160);
    EXPECT_LT(ne.y, 240);
}

TEST(MapViewProjection, TakesTheShortWayAcrossTheDateLineAndWrapsLongitudes)
{
    auto map = MakeMap();
    map->setZoomLevel(5);
    map->setCenterCoordinate({0, 179.5});
    const ui::Point east = map->pointForCoordinate({0, -179.5});
    EXPECT_GT(east.x, 160);
    // At zoom 5 the world is 256 * 32 = 8192 points wide, so the one degree across the date line
    // is about 22.8 points. The long way round would put the point far off to the left.
    EXPECT_NEAR(east.x, 160 + 256.0 * 32 / 360, 1e-6);
    map->setCenterCoordinate({0, 190});
    // 190 - 360 = -170.
    EXPECT_NEAR(map->centerCoordinate().longitude, -170, 1e-9);
    // Beyond the Mercator limit the latitude stays drawable.
    map->setCenterCoordinate({90, 0});
    // Web Mercator ends near 85.05 degrees, as the projection runs to infinity at the poles; the
    // centre is held to that limit.
    EXPECT_LT(map->centerCoordinate().latitude, 85.1);
    EXPECT_TRUE(std::isfinite(map->pointForCoordinate({-90, 0}).y));
    // Not-a-number is no place.
    const CMapCoordinate before = map->centerCoordinate();
    map->setCenterCoordinate({NAN, 3});
    // The NaN centre is ignored as a whole, so the valid longitude 3 is not taken over either.
    EXPECT_EQ(map->centerCoordinate(), before);
}

TEST(MapViewZoom, MovesOneLevelWithinTheBoundsAndOnlyWhenEnabled)
{
    auto map = MakeMap();
    RegionRecorder rec;
    map->setDelegate(&rec);
    map->setZoomLevel(kMapMaxZoomLevel - 1);
    EXPECT_TRUE(map->zoomIn());
    EXPECT_EQ(map->zoomLevel(), kMapMaxZoomLevel);
    EXPECT_FALSE(map->zoomIn());
    map->setZoomLevel(kMapMinZoomLevel);
    EXPECT_FALSE(map->zoomOut());
    EXPECT_EQ(map->zoomLevel(), kMapMinZoomLevel);
    // From between levels, one step reaches the next whole level.
    map->setZoomLevel(12.4);
    EXPECT_TRUE(map->zoomIn());
    EXPECT_EQ(map->zoomLevel(), 13);
    EXPECT_TRUE(map->zoomOut());
    EXPECT_EQ(map->zoomLevel(), 12);
    map->setZoomEnabled(false);
    EXPECT_FALSE(map->zoomIn());
    EXPECT_FALSE(map->zoomOut());
    EXPECT_EQ(map->zoomLevel(), 12);
    // Disabling zoom blocks the steps but not the setter, which still clamps 99 to the highest
    // level.
    map->setZoomLevel(99);
    EXPECT_EQ(map->zoomLevel(), kMapMaxZoomLevel);
    // The four setZoomLevel calls count one each and so do the three successful steps. The steps
    // refused at a bound or while disabled report nothing.
    EXPECT_EQ(rec.regionChanges, 7);
}

TEST(MapViewScaleBar, PicksTheLongestRoundLengthThatFits)
{
    // Lengths run 1, 2, 5 times a power of ten, and the limit is metres per point times maxPoints.
    // At 1.9 that is 190 m, so 100 fits and 200 does not; at 2.0 it is exactly 200 m, which still
    // fits.
    struct Case {
        double mpp, maxPoints, meters;
        const char* text;
    } cases[] = {
        {1.0, 100, 100, "100 m"},   {1.9, 100, 100, "100 m"},  {2.0, 100, 200, "200 m"},
        {4.9, 100, 200, "200 m"},   {5.0, 100, 500, "500 m"},  {0.3, 100, 20, "20 m"},
        {15.0, 100, 1000, "1 km"},  {30.0, 100, 2000, "2 km"}, {0.011, 100, 1, "1 m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMapView::scaleBarMeters(c.mpp, c.maxPoints), c.meters) << c.mpp;
        EXPECT_EQ(CMapView::scaleBarText(c.meters), c.text);
    }
    // A zero or NaN scale gives a length of 0, meaning no bar.
    EXPECT_EQ(CMapView::scaleBarMeters(0, 100), 0);
    EXPECT_EQ(CMapView::scaleBarMeters(NAN, 100), 0);
    // At the equator a level-0 point is about 156 km; each level halves it.
    auto map = MakeMap();
    map->setCenterCoordinate({0, 0});
    map->setZoomLevel(10);
    // 156543.03 m is the equator divided by 256 points; ten halvings divide it by 1024, giving
    // about 152.9 m.
    EXPECT_NEAR(map->metersPerPoint(), 156543.03 / 1024, 0.01);
}

TEST(MapViewFollow, FollowingCentresOnEachLocationAndADragEndsIt)
{
    auto map = MakeMap();
    RegionRecorder rec;
    map->setDelegate(&rec);
    const CMapCoordinate start = map->centerCoordinate();
    // Following without a location only switches the mode.
    map->setUserTrackingMode(kMapTrackingFollow);
    EXPECT_EQ(map->centerCoordinate(), start);
    map->updateLocationData(At(31.3, 121.5));
    EXPECT_EQ(map->centerCoordinate(), (CMapCoordinate{31.3, 121.5}));

    // A drag moves the map the other way and stops following.
    std::vector<ui::Touch> t(1);
    t[0].location = {100, 100};
    map->touchesBegan(t, {});
    // 30 points to the right pulls the ground along, so the centre ends up further west, below
    // 121.5.
    t[0].location = {130, 100};
    map->touchesMoved(t, {});
    map->touchesEnded(t, {});
    EXPECT_EQ(map->userTrackingMode(), kMapTrackingNone);
    // The drag's switch to none is the one change reported; setting the mode by
    // setUserTrackingMode above was not.
    EXPECT_EQ(rec.modes, std::vector<int>{kMapTrackingNone});
    EXPECT_LT(map->centerCoordinate().longitude, 121.5);
    const CMapCoordinate dragged = map->centerCoordinate();
    // With following ended the new location is still stored, but the centre stays where the drag
    // left it.
    map->updateLocationData(At(31.31, 121.51));
    EXPECT_EQ(map->centerCoordinate(), dragged);
    EXPECT_TRUE(map->hasUserLocation());

    // Scrolling off: a drag changes nothing.
    map->setScrollEnabled(false);
    t[0].location = {100, 100};
    map->touchesBegan(t, {});
    t[0].location = {200, 200};
    map->touchesMoved(t, {});
    EXPECT_EQ(map->centerCoordinate(), dragged);
}

// Records how many operations were on the canvas when its turn came, which places it in the
// drawing order. The cast in drawOnMap holds because these tests draw on a RecordingCanvas.
struct OrderOverlay : IMapOverlay {
    ui::Point at;
    size_t opsBefore = 0;
    int calls = 0;
    CMapView* removeFrom = nullptr;
    // Weak, because a shared pointer to itself would keep the overlay alive for good.
    std::weak_ptr<IMapOverlay> self;
    void drawOnMap(ui::Canvas& canvas, const CMapView& map) override
    {
        ++calls;
        opsBefore = static_cast<ui::RecordingCanvas&>(canvas).ops().size();
        at = map.pointForCoordinate({31.2304, 121.4737});
        if (removeFrom) removeFrom->removeOverlay(self.lock());
    }
};

size_t CountColored(const ui::RecordingCanvas& c, const std::string& op, const ui::Color& color)
{
    size_t n = 0;
    for (const auto& o : c.opsNamed(op)) n += o.color == color;
    return n;
}

TEST(MapViewDrawing, OverlaysDrawOverTheGroundAndUnderThePositionMark)
{
    auto map = MakeMap();
    map->setShowsUserLocation(true);
    map->updateLocationData(At(31.2304, 121.4737, 90));
    auto a = std::make_shared<OrderOverlay>();
    auto b = std::make_shared<OrderOverlay>();
    map->addOverlay(a);
    // Adding the same overlay again is ignored, so the list holds two entries and a is drawn once.
    map->addOverlay(a);
    map->addOverlay(b);
    ASSERT_EQ(map->overlays().size(), 2u);
    // The first overlay takes itself off while it draws: the second still draws.
    a->removeFrom = map.get();
    a->self = a;

    ui::RecordingCanvas canvas;
    map->draw(canvas);
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 1);
    EXPECT_NEAR(b->at.x, 160, 1e-9);
    EXPECT_NEAR(b->at.y, 240, 1e-9);
    // The removal made during the draw has taken effect, without costing b its turn.
    EXPECT_EQ(map->overlays().size(), 1u);
    // The ground is drawn before the overlays, the blue position dot after.
    EXPECT_GT(a->opsBefore, 0u);
    const auto& ops = canvas.ops();
    // Has to equal the colour the view uses for the position dot, since the search below finds the
    // dot by it.
    const ui::Color blue = ui::Color::rgb255(30, 120, 230);
    // The size stands for "not found". The last check rejects it; without that check, a missing
    // dot would pass as drawn after the overlays.
    size_t firstBlue = ops.size();
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].name == "fillPath" && ops[i].color == blue) {
            firstBlue = i;
            break;
        }
    }
    EXPECT_LT(b->opsBefore, firstBlue);
    EXPECT_LT(firstBlue, ops.size());
}

TEST(MapViewDrawing, TrafficAndTheUserMarkFollowTheirFlags)
{
    auto map = MakeMap();
    // A location is present in all four cases, so the flag alone decides whether the mark appears.
    map->updateLocationData(At(31.2304, 121.4737));
    const ui::Color green = ui::Color::rgb255(90, 190, 90);
    const ui::Color blue = ui::Color::rgb255(30, 120, 230);
    struct Case {
        bool traffic, showUser;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        map->setTrafficEnabled(c.traffic);
        map->setShowsUserLocation(c.showUser);
        // A fresh canvas for each case keeps operations of the previous draw out of the counts.
        ui::RecordingCanvas canvas;
        map->draw(canvas);
        EXPECT_EQ(CountColored(canvas, "strokePath", green) > 0, c.traffic);
        EXPECT_EQ(CountColored(canvas, "fillPath", blue) > 0, c.showUser);
    }
}

}  // namespace

// Lines, marks, regions and snapshots on the map view: what each draws
// through the view's projection, what a missing look or a non-finite
// coordinate leaves out, and which zoom a region gets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/map/CMapPointAnnotation.h"
#include "platform/map/CMapPolyline.h"
#include "platform/map/CMapRegion.h"
#include "platform/map/CMapSnapshot.h"
#include "platform/map/CMapView.h"
#include "platform/ui/RecordingCanvas.h"

namespace {

using Ops = std::vector<ui::RecordingCanvas::Op>;

// Draws the overlay directly, without the map's own ground or marks, so the recorded operations
// are the overlay's alone. They are returned by value because the canvas ends with this call.
Ops Draw(IMapOverlay& overlay, const CMapView& map) {
    ui::RecordingCanvas c;
    overlay.drawOnMap(c, map);
    return c.ops();
}

int Count(const Ops& ops, const char* name) {
    int n = 0;
    for (const auto& op : ops) n += op.name == name ? 1 : 0;
    return n;
}

// The centre is the coordinate most marks below use, so they project to the middle of the view,
// (150, 200).
struct MapMarks : testing::Test {
    CMapView map{ui::Rect(0, 0, 300, 400)};
    void SetUp() override {
        map.setCenterCoordinate({39.9, 116.4});
        map.setZoomLevel(12);
    }
};

TEST_F(MapMarks, APolylineStrokesItsPointsWhereTheViewProjectsThem) {
    CMapPolyline line({{39.9, 116.4}, {39.91, 116.41}, {39.92, 116.40}});
    // Without a line view there is no look to draw with, so nothing is recorded at all.
    EXPECT_TRUE(Draw(line, map).empty());
    line.setLineView(CMapPolyline::LineView{ui::Color::white(), 10});
    const Ops ops = Draw(line, map);
    ASSERT_EQ(Count(ops, "moveTo"), 1);
    ASSERT_EQ(Count(ops, "lineTo"), 2);
    EXPECT_EQ(Count(ops, "strokePath"), 1);
    const ui::Point centre = map.pointForCoordinate({39.9, 116.4});
    for (const auto& op : ops)
        if (op.name == "moveTo") {
            EXPECT_NEAR(op.args[0], centre.x, 1e-9);
            EXPECT_NEAR(op.args[1], centre.y, 1e-9);
        }
    // A line of one point has nothing to stroke.
    CMapPolyline dot({{39.9, 116.4}});
    dot.setLineView(CMapPolyline::LineView{});
    EXPECT_TRUE(Draw(dot, map).empty());
}

TEST_F(MapMarks, PointsThatFallOnOnePixelAreDrawnOnceButTheLineEndsOnItsLastPoint) {
    std::vector<CMapCoordinate> dense;
    // At zoom 12 a degree of longitude is 256 * 4096 / 360, about 2913 points, so these 1001
    // coordinates span about 3 points across and 4 down. Drawing them all would give 1000 lineTo
    // calls.
    for (int i = 0; i <= 1000; ++i) dense.push_back({39.9 + i * 1e-6, 116.4 + i * 1e-6});
    CMapPolyline line(dense);
    line.setLineView(CMapPolyline::LineView{});
    const Ops ops = Draw(line, map);
    EXPECT_LT(Count(ops, "lineTo"), 50);
    const ui::Point end = map.pointForCoordinate(dense.back());
    // Overwritten by each lineTo, so after the loop it holds the last one. Thinning must not drop
    // the final point, or the line would end short.
    ui::Point drawnEnd{};
    for (const auto& op : ops)
        if (op.name == "lineTo") drawnEnd = {op.args[0], op.args[1]};
    EXPECT_NEAR(drawnEnd.x, end.x, 1e-9);
    EXPECT_NEAR(drawnEnd.y, end.y, 1e-9);
}

TEST_F(MapMarks, ANonFiniteCoordinateBreaksTheLineInsteadOfPoisoningIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The bad second point leaves the first alone after its moveTo; the third opens a new piece
    // with another moveTo and the fourth adds the single lineTo.
    CMapPolyline line({{39.9, 116.4}, {nan, 116.41}, {39.92, 116.40}, {39.93, 116.42}});
    line.setLineView(CMapPolyline::LineView{});
    const Ops ops = Draw(line, map);
    EXPECT_EQ(Count(ops, "moveTo"), 2);
    EXPECT_EQ(Count(ops, "lineTo"), 1);
    for (const auto& op : ops)
        for (double a : op.args) EXPECT_TRUE(std::isfinite(a)) << op.name;
}

TEST_F(MapMarks, APinStandsOnItsPointAndAPictureOnTopOfIt) {
    CMapPointAnnotation mark({39.9, 116.4}, "Start");
    EXPECT_TRUE(Draw(mark, map).empty());
    mark.setAnnotationView(CMapPointAnnotation::AnnotationView{});
    const Ops pin = Draw(mark, map);
    EXPECT_EQ(Count(pin, "addEllipse"), 2);
    const ui::Point at = map.pointForCoordinate({39.9, 116.4});
    CMapPointAnnotation::AnnotationView picture;
    picture.kind = CMapPointAnnotation::AnnotationView::Kind::Picture;
    // The picture hangs by the middle of its bottom edge: 20 wide and 30 high puts its left at x -
    // 10 and its top at y - 30.
    picture.image = ui::Image::create({20, 30}, 2);
    mark.setAnnotationView(picture);
    const Ops pic = Draw(mark, map);
    ASSERT_EQ(Count(pic, "drawImage"), 1);
    for (const auto& op : pic)
        if (op.name == "drawImage") {
            EXPECT_NEAR(op.args[0], at.x - 10, 1e-9);
            EXPECT_NEAR(op.args[1], at.y - 30, 1e-9);
        }
}

TEST_F(MapMarks, ARegionGetsTheLargestZoomThatHoldsItsSpan) {
    // The spans are full widths, so the corners lie 0.05 degrees either side of the centre.
    CMapRegion region{{39.9, 116.4}, 0.1, 0.1};
    CMapRegion::show(map, region);
    EXPECT_NEAR(map.centerCoordinate().latitude, 39.9, 1e-9);
    EXPECT_NEAR(map.centerCoordinate().longitude, 116.4, 1e-9);
    const double z = map.zoomLevel();
    // Both corners are inside the view, and one level more would lose one.
    const ui::Point a = map.pointForCoordinate({39.95, 116.35});
    const ui::Point b = map.pointForCoordinate({39.85, 116.45});
    EXPECT_GE(a.x, -1e-6);
    EXPECT_LE(b.x, 300 + 1e-6);
    EXPECT_GE(a.y, -1e-6);
    EXPECT_LE(b.y, 400 + 1e-6);
    // At level 12 the 0.1 degrees of longitude take about 291 of the 300 points. A level more
    // doubles that and pushes the west corner past the left edge.
    map.setZoomLevel(z + 1);
    EXPECT_LT(map.pointForCoordinate({39.95, 116.35}).x, 0);
    // An empty span takes the closest level; a bad size or centre changes nothing odd.
    EXPECT_EQ(CMapRegion::zoomToFit({{39.9, 116.4}, 0, 0}, 300, 400), kMapMaxZoomLevel);
    // A view without width can fit nothing, so the default level comes back instead of a result
    // from dividing by zero.
    EXPECT_EQ(CMapRegion::zoomToFit(region, 0, 400), kMapDefaultZoomLevel);
    // 1000 degrees is wider than the whole world, so the answer stops at the lowest level.
    EXPECT_EQ(CMapRegion::zoomToFit({{0, 0}, 1000, 1000}, 300, 400), kMapMinZoomLevel);
    const CMapCoordinate before = map.centerCoordinate();
    CMapRegion::show(map, {{std::numeric_limits<double>::quiet_NaN(), 1}, 1, 1});
    // Compared exactly: a region with a NaN centre must not move the map at all.
    EXPECT_EQ(map.centerCoordinate(), before);
}

TEST_F(MapMarks, ASnapshotIsTheViewAtTheScreensScale) {
    const ui::Image shot = CMapSnapshot::take(map);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size().width, 300);
    EXPECT_EQ(shot.size().height, 400);
}

}  // namespace

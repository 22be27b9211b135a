// The tour map page on a fake facade: the white track, the sections in the
// colours of their legend rows (ranges beyond the sixth row in the last
// row's), the legend texts by kind and count, the marks, and the map's
// place without a track.
#include <cmath>

#include "TourFixture.h"
#include "ui/records/KSDRTourDetailMapViewController.h"
#include "ui/records/KSDRTourDetailViewController.h"
#include "ui/shell/StaticTools.h"

namespace {

using Map = KSDRTourDetailMapViewController;

// The map keeps its centre within the projection: equal to the last bit or so.
::testing::AssertionResult Near(const CMapCoordinate& a, const CMapCoordinate& b) {
    if (std::fabs(a.latitude - b.latitude) < 1e-9 && std::fabs(a.longitude - b.longitude) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.latitude << ", " << a.longitude << " vs " << b.latitude << ", "
                                         << b.longitude;
}

// Fills both the double and the integer field of each bound, so one helper serves items of every
// kind used below. The integer is cut toward zero: Range(12.125, 20) holds 12.125 and 12 as its
// minimum.
std::shared_ptr<DEZUVMonitorItemPartitionParam> Range(double min, double max, int kind = 3) {
    auto p = std::make_shared<DEZUVMonitorItemPartitionParam>();
    p->minValue = std::make_shared<DEZUVMonitorValue>();
    p->maxValue = std::make_shared<DEZUVMonitorValue>();
    p->minValue->mvk = p->maxValue->mvk = kind;
    p->minValue->dValue = min;
    p->maxValue->dValue = max;
    p->minValue->nValue = static_cast<int>(min);
    p->maxValue->nValue = static_cast<int>(max);
    return p;
}

// A section is a first point index, a point count and the index of its range. All three are
// narrowed to 16 bits, so 0xFFFF is the largest index that survives; 0x10000 would wrap to 0.
std::shared_ptr<DEZUVGeoWeightSection> Section(int start, int cnt, int weight) {
    auto s = std::make_shared<DEZUVGeoWeightSection>();
    s->startIdx = static_cast<uint16_t>(start);
    s->cnt = static_cast<uint16_t>(cnt);
    s->weightIdx = static_cast<uint16_t>(weight);
    return s;
}

// A test first fills the fake with ranges and sections, then calls draw, which works from what the
// fake holds at that moment. Data changed after a draw needs another draw to show.
struct TourMap : TourScreens {
    std::shared_ptr<Map> page;

    void SetUp() override {
        TourScreens::SetUp();
        ui::Strings::shared().set("ComSmaller", "below");
        ui::Strings::shared().set("ComLarger", "above");
        std::vector<_DEZUVShapePoint_t> pts;
        // Ten points, indices 0 to 9, in hundred-thousandths of a degree with x as longitude: the
        // track runs from 116.40000, 39.90000 to 116.40900, 39.90450.
        for (int i = 0; i < 10; ++i) pts.push_back({11640000 + i * 100, 3990000 + i * 50});
        fake.track = std::make_shared<DEZUVShapePoints>(pts);
        page = Map::getInstance();
        ASSERT_TRUE(page);
        // Called for its effect, not its result: some tests move mapView before their first draw,
        // so the page's views must exist by then.
        page->view();
    }
    void ranges(std::vector<std::shared_ptr<DEZUVMonitorItemPartitionParam>> list) {
        fake.params = std::make_shared<std::vector<std::shared_ptr<DEZUVMonitorItemPartitionParam>>>(std::move(list));
    }
    // An empty argument still gives the fake a list, one of no sections, rather than a null
    // pointer.
    void sections(std::vector<std::shared_ptr<DEZUVGeoWeightSection>> list) {
        fake.sections = std::make_shared<std::vector<std::shared_ptr<DEZUVGeoWeightSection>>>(std::move(list));
    }
    void draw(std::shared_ptr<DEZUVMonitorItem> item) {
        // The item goes in before the update, because the legend's unit and number format come
        // from it.
        page->setCurSelItem(std::move(item));
        page->updateDataToUI();
    }
    std::vector<std::string> legend() {
        std::vector<std::string> out;
        // Hidden rows are left out, but a visible row with an empty text still counts, so the size
        // of the result is the number of rows on show.
        for (auto& l : page->levelLabels)
            if (!l->hidden()) out.push_back(l->text());
        return out;
    }
    // Empty when the page gives no view for that section's line, which is how a section without a
    // colour is told from a coloured one. A section number past the end throws and fails the test.
    std::optional<ui::Color> colourOf(size_t section) {
        auto v = page->viewForOverlay(*page->trackOverlays.at(section));
        if (!v) return std::nullopt;
        return v->strokeColor;
    }
    using Strings = std::vector<std::string>;
};

TEST_F(TourMap, ThreeRangesColourTheirSectionsAndNameTheirBounds) {
    ranges({Range(0, 40), Range(40, 80), Range(80, 200)});
    // Neighbouring sections share a point, 0 to 3, 3 to 6 and 6 to 9, so the coloured lines meet
    // without a gap and together span the ten points.
    sections({Section(0, 4, 0), Section(3, 4, 1), Section(6, 4, 2)});
    draw(Item(2, "Speed", 3, "km/h"));
    // The end rows are open: the lowest bound, 0, and the highest, 200, appear in no row.
    EXPECT_EQ(legend(), (Strings{"below 40km/h", "40km/h ~ 80km/h", "above 80km/h"}));
    ASSERT_EQ(page->trackOverlays.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(colourOf(k), Map::legendColor(static_cast<int>(k)));
        EXPECT_EQ(page->viewForOverlay(*page->trackOverlays[k])->lineWidth, 6);
        EXPECT_EQ(page->trackOverlays[k]->pointCount(), 4u);
    }
    auto white = page->viewForOverlay(*page->bkPolyline);
    ASSERT_TRUE(white);
    EXPECT_EQ(white->strokeColor, ui::Color::white());
    EXPECT_EQ(white->lineWidth, 10);
    // The whole track, then the sections, then the two marks.
    EXPECT_EQ(page->mapView->overlays().size(), 1u + 3u + 2u);
    ASSERT_TRUE(page->beginPointAnnotation && page->endPointAnnotation);
    EXPECT_FALSE(page->annotation);
    EXPECT_EQ(page->viewForAnnotation(*page->beginPointAnnotation)->reuseIdentifier, "myBeginAnnotation");
    // The mark sits on the converted last point, not on the raw one the facade delivers.
    EXPECT_EQ(page->endPointAnnotation->coordinate(), Map::coordinateOf(Map::convertPoint(fake.track->points().back())));
    // Without a unit the rows carry numbers only.
    draw(Item(2, "Speed", 3, ""));
    EXPECT_EQ(legend(), (Strings{"below 40", "40 ~ 80", "above 80"}));
    // Drawn again: the old lines and marks are gone.
    EXPECT_EQ(page->mapView->overlays().size(), 6u);
}

TEST_F(TourMap, RangesBeyondTheSixthRowTakeTheLastRowsColour) {
    std::vector<std::shared_ptr<DEZUVMonitorItemPartitionParam>> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back(Range(i * 10, i * 10 + 10, 0));
    ranges(twenty);
    // Range indices 4 and 5 are the last two with a legend row of their own. 7 and 19 are valid
    // among twenty ranges but have no row, so they fall back to row 5; 0xFFFF names no range.
    sections({Section(0, 2, 4), Section(1, 2, 5), Section(2, 2, 7), Section(3, 2, 19), Section(4, 2, 0xFFFF)});
    draw(Item(2, "Speed", 0, ""));
    // The sixth row is open at the top: range 5 starts at 50, and "above 50" stands for ranges 5
    // to 19.
    EXPECT_EQ(legend(), (Strings{"below 10", "10 ~ 20", "20 ~ 30", "30 ~ 40", "40 ~ 50", "above 50"}));
    EXPECT_EQ(colourOf(0), Map::legendColor(4));
    EXPECT_EQ(colourOf(1), Map::legendColor(5));
    EXPECT_EQ(colourOf(2), Map::legendColor(5));
    EXPECT_EQ(colourOf(3), Map::legendColor(5));
    // Outside every range: no colour, the white track shows.
    EXPECT_FALSE(colourOf(4));
    // The button toggles the legend: the first press hides every row, the second brings back the
    // same six.
    page->onShowTishiExchangeBtnClick();
    EXPECT_TRUE(legend().empty());
    page->onShowTishiExchangeBtnClick();
    EXPECT_EQ(legend().size(), 6u);
}

TEST_F(TourMap, LegendTextsByKindAndCount) {
    // Value 3 has no name here, so the Gear case below expects a visible row with an empty text
    // for it.
    fake.enums[3] = EnumList({{1, "P"}, {2, "R"}, {4, "D"}});
    struct Case {
        std::shared_ptr<DEZUVMonitorItem> item;
        std::vector<std::shared_ptr<DEZUVMonitorItemPartitionParam>> ranges;
        Strings rows;
    } cases[] = {
        {Item(2, "Speed", 0, "km/h"), {Range(5, 9, 0)}, {"5km/h"}},
        {Item(2, "Speed", 0, ""), {Range(5, 9, 0)}, {"below 5"}},
        {Item(4, "Load", 3, "%"), {Range(12.125, 20)}, {"12.125%"}},
        {Item(4, "Load", 3, ""), {Range(1.15, 2), Range(2, 12.0)}, {"below 2", "above 2"}},
        {Item(2, "Speed", 0, "km/h"), {Range(0, 30, 0), Range(30, 60, 0)}, {"below 30km/h", "above 30km/h"}},
        {Item(3, "Gear", 1), {Range(1, 1, 1), Range(2, 2, 1), Range(4, 4, 1), Range(3, 3, 1)}, {"P", "R", "D", ""}},
        {Item(4, "Load", 3, ""), {}, {"KSDRTourNoTrack"}},
    };
    // The cases share one page, so each draw must also clear the rows of the one before: Gear
    // leaves four, the last case shows one. A single range shows its minimum, plain with a unit
    // and as "below" without one; its maximum appears nowhere.
    for (const Case& c : cases) {
        ranges(c.ranges);
        // No sections are needed: the legend is built from the ranges alone.
        sections({});
        draw(c.item);
        EXPECT_EQ(legend(), c.rows) << c.item->title.value_or("");
    }
}

TEST(TourMapNumbers, ShowAsManyDecimalsAsTheThousandthsNeed) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {{12.5, "12.5"}, {12.25, "12.25"}, {12.125, "12.125"}, {12.0, "12"}, {1.15, "1.150"}, {0, "0"},
                 {-2.5, "-2.5"}};
    // 12.5, 12.25 and 12.125 are exact in binary and show one, two and three decimals. 1.15 has no
    // exact binary form and shows three.
    for (const Case& c : cases) EXPECT_EQ(Map::getDoubleValueString(c.v), c.text) << c.v;
}

TEST_F(TourMap, WithoutRangesTheWhiteTrackAndOneStartPin) {
    ranges({});
    draw(Item(2, "Speed", 3, "km/h"));
    ASSERT_TRUE(page->annotation);
    auto pin = page->viewForAnnotation(*page->annotation);
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->kind, CMapPointAnnotation::AnnotationView::Kind::Pin);
    EXPECT_EQ(pin->pinColor, 2);
    // The white track and the single pin; the begin and end marks are not drawn.
    EXPECT_EQ(page->mapView->overlays().size(), 2u);
    EXPECT_EQ(page->mapView->zoomLevel(), 14);
    EXPECT_TRUE(Near(page->mapView->centerCoordinate(), page->trackBoundary.center));
    // The track has ten points here, so this text also stands for missing ranges.
    EXPECT_EQ(legend(), Strings{"KSDRTourNoTrack"});
}

TEST_F(TourMap, RangesWithoutSectionsLeaveTheRegionAndDrawNoMarks) {
    // A place and zoom far from the track's own, so that a draw that moved the map would be
    // noticed.
    page->mapView->setCenterCoordinate({31, 121});
    page->mapView->setZoomLevel(9);
    ranges({Range(0, 40), Range(40, 80)});
    sections({});
    draw(Item(2, "Speed", 3, "km/h"));
    EXPECT_EQ(page->mapView->overlays().size(), 1u);
    EXPECT_EQ(page->mapView->zoomLevel(), 9);
    EXPECT_TRUE(Near(page->mapView->centerCoordinate(), {31, 121}));
}

TEST_F(TourMap, SectionsReachingPastTheTrackAreCutAtItsEnd) {
    ranges({Range(0, 40), Range(40, 80)});
    // The first section starts at point 8 and asks for 50, but only 8 and 9 are left. The second
    // starts past the end and keeps an empty line, so line numbers still match section numbers.
    sections({Section(8, 50, 1), Section(400, 3, 0)});
    draw(Item(2, "Speed", 3, "km/h"));
    ASSERT_EQ(page->trackOverlays.size(), 2u);
    EXPECT_EQ(page->trackOverlays[0]->pointCount(), 2u);
    EXPECT_EQ(page->trackOverlays[1]->pointCount(), 0u);
}

TEST_F(TourMap, AOnePointTrackPutsBothMarksOnIt) {
    fake.track = std::make_shared<DEZUVShapePoints>(std::vector<_DEZUVShapePoint_t>{{11640000, 3990000}});
    ranges({Range(0, 40)});
    sections({Section(0, 1, 0)});
    draw(Item(2, "Speed", 3, "km/h"));
    // First and last point are the same one, and both marks must still be made.
    ASSERT_TRUE(page->beginPointAnnotation && page->endPointAnnotation);
    EXPECT_EQ(page->beginPointAnnotation->coordinate(), page->endPointAnnotation->coordinate());
}

TEST_F(TourMap, ATrackWithoutPointsCentresOnTheToursVehicleAtZoom14) {
    fake.track = std::make_shared<DEZUVShapePoints>();
    // With no points there is no track region to centre on, so the vehicle's last position takes
    // its place, converted like a track point.
    fake.lastPos = {11640740, 3990420};
    ranges({});
    draw(Item(2, "Speed", 3, "km/h"));
    EXPECT_EQ(page->mapView->zoomLevel(), 14);
    EXPECT_TRUE(Near(page->mapView->centerCoordinate(), Map::coordinateOf(Map::convertPoint(fake.lastPos))));
    EXPECT_FALSE(page->annotation);
    EXPECT_EQ(legend(), Strings{"KSDRTourNoTrack"});
    // Without a track and ranges the whole-track button only says so.
    page->onGoTrackRawStatusBtnClick();
    EXPECT_EQ(alertTitles(), Strings{"KSDRTourNoTrack"});
    // A null track from the facade reads as none.
    fake.track = nullptr;
    draw(Item(2, "Speed", 3, "km/h"));
    // The line object still exists, with no points in it.
    EXPECT_EQ(page->bkPolyline->pointCount(), 0u);
}

TEST_F(TourMap, TheWholeTrackButtonShowsTheTracksRegion) {
    ranges({Range(0, 40), Range(40, 80)});
    sections({Section(0, 10, 0)});
    draw(Item(2, "Speed", 3, "km/h"));
    // Moved away and zoomed out first, so the button has to restore both the place and the zoom.
    page->mapView->setCenterCoordinate({31, 121});
    page->mapView->setZoomLevel(5);
    page->onGoTrackRawStatusBtnClick();
    // The track's middle lands across the map's middle, in the band the
    // legend and buttons leave clear.
    const ui::Point mid = page->mapView->pointForCoordinate(page->trackBoundary.center);
    EXPECT_NEAR(mid.x, page->mapView->bounds().width() / 2, 1);
    // Button frames and the map's frame share a parent, while mid is measured inside the map, so
    // the map's own top is subtracted before comparing.
    EXPECT_GT(mid.y, page->goTrackRawStatusBtn->frame().maxY() - page->mapView->frame().y());
    EXPECT_LT(mid.y, page->zoomInBtn->frame().y() - page->mapView->frame().y());
    EXPECT_GT(page->mapView->zoomLevel(), 10);
    const double z = page->mapView->zoomLevel();
    page->onZoomOutBtnClick();
    // Compared with the zoom just read, since the fitted level depends on the size of the track
    // and the map.
    EXPECT_LT(page->mapView->zoomLevel(), z);
    const double out = page->mapView->zoomLevel();
    page->onZoomInBtnClick();
    EXPECT_GT(page->mapView->zoomLevel(), out);
}

TEST(TourMapPoints, AreConvertedIntoTheMapsSystem) {
    const _DEZUVShapePoint_t p{11640740, 3990420};
    double lat = 0, lon = 0;
    // The same point in degrees, 3990420 / 100000 = 39.9042. Latitude goes first here, while the
    // point holds longitude in x.
    StaticTools::bd_encrypt(39.9042, 116.4074, &lat, &lon);
    const _DEZUVShapePoint_t c = Map::convertPoint(p);
    // The converted degrees are cut, not rounded, to whole hundred-thousandths.
    EXPECT_EQ(c.x, static_cast<int>(lon * 100000));
    EXPECT_EQ(c.y, static_cast<int>(lat * 100000));
    EXPECT_DOUBLE_EQ(Map::coordinateOf(c).latitude, c.y / 100000.0);
}

}  // namespace

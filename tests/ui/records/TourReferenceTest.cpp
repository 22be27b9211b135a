// Pictures of the tour screens for one morning drive across Beijing:
// the list of the day, the description, the speed graph with its samples
// and the map with the track in three speed ranges, compared with reviewed
// references.
#include <cmath>

#include "TourFixture.h"
#include "platform/ui/Resources.h"
#include "ui/records/KSDRTourDetailMapViewController.h"
#include "ui/records/KSDRTourDetailViewController.h"
#include "ui/records/KSDRToursSearchViewController.h"

namespace {

// The evening tour and the speed samples count from this value. It is a double, which holds both
// the seconds and the milliseconds made from it exactly.
constexpr double kMorning = 1772436600;  // 2026-03-02 07:30 UTC
// The sections built in SetUp index into these points, so a change here means changing their
// starts and counts too.
constexpr int kPoints = 40;

std::shared_ptr<DEZUVMonitorItemPartitionParam> SpeedRange(int min, int max) {
    auto p = std::make_shared<DEZUVMonitorItemPartitionParam>();
    p->minValue = std::make_shared<DEZUVMonitorValue>();
    p->maxValue = std::make_shared<DEZUVMonitorValue>();
    p->minValue->nValue = min;
    p->maxValue->nValue = max;
    return p;
}

// Each test gets the same drive, samples and track, because the reference pictures depend on all
// of them. A changed number here shows up in the pictures drawn from it.
struct TourPictures : TourScreens {
    std::shared_ptr<DEZUVTourSample> drive;

    void SetUp() override {
        // The base set-up runs first, since the lines below fill its fake. The string table is
        // shared by the whole process, so TearDown clears it again before the base is torn down.
        TourScreens::SetUp();
        ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
        drive = Tour(1, kMorning, 1500, 14250);
        // 1320 driving and 180 idling add up to the 1500 passed to Tour above.
        drive->driveTime = 1320;
        drive->idlingTime = 180;
        drive->heartingTime = 95;
        drive->driveFuel = 1.18f;
        drive->idlingFuel = 0.06f;
        drive->fuelPrice = 7.6f;
        drive->urgentAcceCnt = 2;
        drive->urgentDeceCnt = 1;
        // 36000 seconds is ten hours, so this tour starts at 17:30 UTC on the same day and belongs
        // in the same list.
        auto evening = Tour(2, kMorning + 36000, 1260, 12010);
        evening->driveFuel = 0.98f;
        evening->fuelPrice = 7.6f;
        // The two tours have four ends between them, and the list test answers three address
        // lookups; this end is the one without a position.
        evening->endPos.x = 0;
        fake.tours = {drive, evening};
        fake.items = {Item(13, "Vehicle speed", 0, "km/h"), Item(12, "Engine speed", 0, "rpm")};
        fake.supported = {13, 12};
        // The speed every 30 s: away from the lights, a stretch of ring road, back into town.
        std::vector<std::pair<int64_t, double>> speed;
        const int v[] = {0, 18, 32, 41, 27, 12, 38, 55, 63, 72, 78, 81, 76, 69, 74, 80, 66, 48,
                         35, 22, 30, 44, 39, 25, 16, 28, 34, 21, 14, 6, 0};
        // Samples are 50,000 ms apart, so the last one, i = 30, lies 1,500,000 ms after the start,
        // which matches the 1500 passed to Tour. The product is cast to 64 bits because
        // milliseconds of this size do not fit in 32.
        for (int i = 0; i < 31; ++i) speed.push_back({static_cast<int64_t>(kMorning * 1000) + i * 50000LL, v[i]});
        fake.series[13] = Series(0, speed);
        std::vector<_DEZUVShapePoint_t> track;
        for (int i = 0; i < kPoints; ++i) {
            // Dividing by kPoints - 1 makes t run from 0 to exactly 1, and the cast keeps the
            // division from being done in integers.
            const double t = i / static_cast<double>(kPoints - 1);
            // x grows by 9000 in total. 3.1 is just under pi, so y rises by nearly 1800 and comes
            // back to 74 above its start: sin(3.1) * 1800 is about 74.8, truncated.
            track.push_back({11632000 + static_cast<int>(t * 9000), 3990500 + static_cast<int>(std::sin(t * 3.1) * 1800)});
        }
        fake.track = std::make_shared<DEZUVShapePoints>(track);
        fake.params = std::make_shared<std::vector<std::shared_ptr<DEZUVMonitorItemPartitionParam>>>(
            std::vector<std::shared_ptr<DEZUVMonitorItemPartitionParam>>{SpeedRange(0, 30), SpeedRange(30, 60),
                                                                         SpeedRange(60, 120)});
        auto section = [](int start, int cnt, int weight) {
            auto s = std::make_shared<DEZUVGeoWeightSection>();
            s->startIdx = static_cast<uint16_t>(start);
            s->cnt = static_cast<uint16_t>(cnt);
            s->weightIdx = static_cast<uint16_t>(weight);
            return s;
        };
        // Neighbouring sections share a point: the first covers 0 to 7, the second 7 to 14, and
        // the last ends at 33 + 7 - 1 = 39, the final point. The third argument is an index from 0
        // to 2, as many as there are ranges in params.
        fake.sections = std::make_shared<std::vector<std::shared_ptr<DEZUVGeoWeightSection>>>(
            std::vector<std::shared_ptr<DEZUVGeoWeightSection>>{section(0, 8, 0), section(7, 8, 1), section(14, 14, 2),
                                                                section(27, 7, 1), section(33, 7, 0)});
    }
    void TearDown() override {
        ui::Strings::shared().clear();
        TourScreens::TearDown();
    }
    void expectReference(const char* name) {
        std::string why;
        EXPECT_TRUE(host.matchesReference(name, &why)) << why;
    }
    // The segment and the scroll offset are both set, so the selected title and the visible page
    // agree. Page 2 lies two widths to the right. Half a second passes before the caller takes its
    // picture.
    void show(KSDRTourDetailViewController& d, int page) {
        d.mySegmentedController->setSelectedIndex(page);
        d.myScrollView->setContentOffset({page * d.myScrollView->bounds().width(), 0});
        host.advance(0.5);
    }
};

TEST_F(TourPictures, TheDaysTripsWithTheirAddresses) {
    auto list = ui::Scenes::shared().instantiateAs<KSDRToursSearchViewController>("mgr_dr", "KSDRToursSearchViewController");
    ASSERT_TRUE(list);
    list->setBeginDate(kMorning);
    list->setEndDate(kMorning);
    nav->pushViewController(list, false);
    host.advance(0.5);
    // This stops the test before the null pointer is used, should the page not have begun its
    // search.
    ASSERT_TRUE(fake.searchDelegate);
    fake.searchDelegate->onFinished(5);
    const char* answers[] = {"Haidian District, Beijing", "Dongcheng District, Beijing", "Chaoyang District, Beijing"};
    for (size_t i = 0; i < 3; ++i) {
        // Lookups run one after another: before answer i there are exactly i + 1 requests, so the
        // next one is made only once the previous has its address.
        ASSERT_EQ(fake.lookups.size(), i + 1);
        fake.answer(i, 0, answers[i]);
        host.pump();
    }
    host.advance(0.5);
    expectReference("tours_list");
}

TEST_F(TourPictures, TheDrivesDescriptionGraphAndMap) {
    auto detail = ui::Scenes::shared().instantiateAs<KSDRTourDetailViewController>("mgr_dr", "KSDRTourDetailViewController");
    ASSERT_TRUE(detail);
    detail->setVehicleUuid(fake.vehicle);
    detail->setTourInfo(drive);
    nav->pushViewController(detail, false);
    host.advance(0.5);
    ASSERT_TRUE(fake.downloadDelegate);
    fake.downloadDelegate->onFinished(0);
    // An alert would lie over the pages and spoil all three pictures, so the test stops here if
    // one was shown.
    ASSERT_TRUE(host.recorder().alerts.empty());
    show(*detail, 0);
    expectReference("tours_description");
    show(*detail, 1);
    expectReference("tours_statistics");
    show(*detail, 2);
    expectReference("tours_map");
}

}  // namespace

// The whole logic with the simulated car: two tours are driven and recorded
// on the phone, then the screens reach them through the flat functions: the
// drive-record items, the offline tour search, the download of a phone tour,
// the related tour's ranges and proportions, and the meter statistics of the
// vehicle's first board over the range and per tour.
//
// The tours are recorded from the car as its link delivers the values, so
// the threads run at their real pace; but how long a tour lasts is not the
// point (a tour is listed from 10 s on, and what the screens read does not
// depend on its length), so while the car drives the settable clock runs
// at three times the real pace (a stretch of 10 s takes about 3.4 s), and
// the adapter answers without the slow adapter's delay, which is not what
// this test is about either. The recorder's own time rules are driven on the
// settable clock in core/samples (TourRecorderTest).
#include "tests/online/accounts/VehicleSelTestKit.h"

#include <atomic>
#include <climits>
#include <mutex>
#include <numeric>

#include "online/accounts/OLDRApi.h"
#include "online/accounts/OLFuelApi.h"
#include "online/core/api/COLSinkWrapperMgr.h"
#include "online/dashboards/OLVIMeterStatApi.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "online/dashboards/OLVIVehicleUnitApi.h"

using namespace vseltest;

namespace {

// What a C callback record was told; the logic thread writes, the test reads.
struct tagTold_t {
    std::mutex mu;
    std::vector<int> results;
    std::vector<int> ratios;
    int timeSpan = -1;
    int periods = -1;
    void Add(int r)
    {
        std::lock_guard<std::mutex> lock(mu);
        results.push_back(r);
    }
    size_t Size()
    {
        std::lock_guard<std::mutex> lock(mu);
        return results.size();
    }
    int Last()
    {
        std::lock_guard<std::mutex> lock(mu);
        return results.empty() ? INT_MIN : results.back();
    }
};

tagOLIFSearchSink_t SearchSink(tagTold_t* told)
{
    tagOLIFSearchSink_t s{};
    s.context = told;
    s.OnFinished = [](void* c, int r) { static_cast<tagTold_t*>(c)->Add(r); };
    return s;
}

// The car reaches 70 km/h within 2 s and cruises: short tours are mostly
// cruising, which the proportions below rely on.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 70},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 70},
};

constexpr int kTourSeconds = 6;
constexpr int kDriveRate = 3;  // the settable clock's pace while the car drives

class RecordedTours : public VehicleSelTest {
protected:
    // Drives until a running tour begun after `after` has lasted seconds,
    // then drops the link; answers the tour's begin time.
    int DriveTour(const _taguuid_t& v, int seconds, int after = 0)
    {
        int begin = 0;
        m_clock.SetRate(kDriveRate);
        EXPECT_TRUE(WaitUntil([&] {
            tagOLDRTourSummary_t cur{};
            if (OLDRGetCurTourInfo(&v, &cur) != 0 || cur.beginTime <= after) return false;
            begin = cur.beginTime;
            return static_cast<int>(SysGetTime()) - cur.beginTime >= seconds;
        })) << "the running tour grows";
        m_clock.SetRate(1);
        EXPECT_EQ(OLUserVehicleSelDisconnectVehicle(), 0);
        EXPECT_TRUE(WaitUntil([&] { return ConnectState(v) != 3; }));
        return begin;
    }
    int TourCount(const _taguuid_t& v)
    {
        tagTold_t told;
        tagOLIFSearchSink_t sink = SearchSink(&told);
        if (OLDRBeginSearchTours(&v, 0, INT_MAX, 20, &sink) != 0) return -1;
        EXPECT_TRUE(WaitUntil([&] { return told.Size() > 0; }));
        int n = -1;
        OLDRGetSearchToursCnt(&n);
        OLDREndSearchTours();
        return n;
    }
};

TEST_F(RecordedTours, ThePhonesToursThroughTheFlatFunctions)
{
    m_simLatencyMs = 2;  // the link's pace is not the point here
    m_simPids = kTourCarPids;  // nor the car's range of values
    m_clock.Start();
    StartLogic();
    const _taguuid_t v = ConnectSimVehicle();
    {
        std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
        m_streams[0]->Car().SetProfile(kDrive, 2);
    }
    const int firstBegin = DriveTour(v, kTourSeconds);
    ASSERT_TRUE(WaitUntil([&] { return TourCount(v) == 1; }));
    ASSERT_EQ(OLUserVehicleSelConnectVehicle(), 0);
    ASSERT_TRUE(WaitConnected(v));
    DriveTour(v, kTourSeconds, firstBegin);
    ASSERT_TRUE(WaitUntil([&] { return TourCount(v) == 2; }));

    // The drive-record and fuel items.
    int n = 0;
    ASSERT_EQ(OLDRGetMonitorItemCnt(&n), 0);
    EXPECT_EQ(n, 141);
    tagOLMonitorItem_t item{};
    ASSERT_EQ(OLDRGetMonitorItemByIdx(0, &item), 0);
    EXPECT_EQ(item.itemId, 1052);
    ASSERT_EQ(OLDRGetMonitorItemByIdx(140, &item), 0);
    EXPECT_EQ(item.itemId, 1119);
    EXPECT_EQ(OLDRGetMonitorItemByIdx(141, &item), -4);
    ASSERT_EQ(OLFuelGetMonitorItemCnt(&n), 0);
    EXPECT_EQ(n, 9);
    tagTold_t none;
    tagOLIFSearchSink_t noneSink = SearchSink(&none);
    EXPECT_EQ(OLDRBeginSearchSamples(&v, 0, 100, 3, &noneSink), -20);
    EXPECT_EQ(OLFuelEndSearchSamples(), -1);
    EXPECT_EQ(OLDREndSearchSamples(), 0);

    // The offline tour search: the phone's tours, newest first. A refused
    // Begin leaves no wrapper behind; End removes the search's own.
    COLSinkWrapperMgr* wrappers = OLGetSinkWrapperMgr();
    ASSERT_NE(wrappers, nullptr);
    const int registered = wrappers->GetSinkCount();
    tagTold_t listed;
    tagOLIFSearchSink_t listSink = SearchSink(&listed);
    ASSERT_EQ(OLDRBeginSearchTours(&v, 0, INT_MAX, 20, &listSink), 0);
    EXPECT_EQ(OLDRBeginSearchTours(&v, 0, INT_MAX, 20, &listSink), -1);
    EXPECT_EQ(wrappers->GetSinkCount(), registered + 1);
    ASSERT_TRUE(WaitUntil([&] { return listed.Size() > 0; }));
    EXPECT_EQ(listed.Last(), 5);
    tagOLCBNTourInfo_t newest{}, oldest{};
    ASSERT_EQ(OLDRGetSearchTours(0, &newest), 0);
    ASSERT_EQ(OLDRGetSearchTours(1, &oldest), 0);
    EXPECT_GT(newest.startTime, oldest.startTime);
    EXPECT_GT(newest.travelDistance, 0);
    ASSERT_EQ(OLDREndSearchTours(), 0);
    EXPECT_EQ(wrappers->GetSinkCount(), registered);

    // A phone tour downloads at once.
    tagTold_t downloaded;
    tagOLIFSearchSink_t downloadSink = SearchSink(&downloaded);
    ASSERT_EQ(OLFuelBeginDownloadTour(&v, &newest.tourId, &downloadSink), 0);
    ASSERT_TRUE(WaitUntil([&] { return downloaded.Size() > 0; }));
    EXPECT_EQ(downloaded.Last(), 0);
    EXPECT_EQ(OLFuelEndDownloadTour(), 0);

    // The related tour: the speed's fixed ranges and its proportions.
    ASSERT_EQ(OLDRBeginRelTour(&v, &newest.tourId), 0);
    EXPECT_EQ(OLDRBeginRelTour(&v, &newest.tourId), -1);
    int supported = 0;
    ASSERT_EQ(OLDRIsSupportItemInRelTour(1052, &supported), 0);
    EXPECT_EQ(supported, 1);
    std::vector<tagOLMonitorItemPartitionParam_t> ranges(20);
    int count = 20;
    ASSERT_EQ(OLDRGetEstimatePartionParamsInRelTour(1052, 5, &count, ranges.data()), 0);
    ASSERT_EQ(count, 6);
    std::vector<int> ratios(6, -1);
    ASSERT_EQ(OLDRGetProportionStatInRelTour(1052, 6, ranges.data(), ratios.data()), 0);
    EXPECT_EQ(std::accumulate(ratios.begin(), ratios.end(), 0), 100);
    EXPECT_GT(ratios[2], 50) << "the car cruised at 70 km/h, in the range from 60 to 80";
    ASSERT_EQ(OLDREndRelTour(), 0);
    ASSERT_EQ(OLFuelBeginRelTour(&v, &oldest.tourId), 0);
    EXPECT_EQ(OLFuelEndRelTour(), 0);

    // The meter statistics of the vehicle's first board.
    _taguuid_t unit{};
    ASSERT_EQ(OLVIVehicleUnitGetUnitIdxInfoInVehicle(&v, 0, &unit), 0);
    tagOLVIMeterInfo_t meter{};
    ASSERT_EQ(OLVIUnitGetMeterInfoInUnitByUnitIdMeterIdx(&unit, 0, &meter), 0);
    tagOLMonitorItemPartitionParam_t halves[2] = {};
    halves[0].hasUpper = 1;
    halves[0].upper.kind = 0;
    halves[0].upper.iValue = 60;
    halves[0].upperOpen = 1;
    halves[1].hasLower = 1;
    halves[1].lower.kind = 0;
    halves[1].lower.iValue = 60;
    static tagTold_t proportion;
    tagOLIFProportionStatSink_t propSink{};
    propSink.context = &proportion;
    propSink.OnFinished = [](void* c, int r, int k, const int* got) {
        auto* t = static_cast<tagTold_t*>(c);
        {
            std::lock_guard<std::mutex> lock(t->mu);
            t->ratios.assign(got, got + k);
        }
        t->Add(r);
    };
    const int now = static_cast<int>(SysGetTime());
    EXPECT_EQ(OLVIVehicleUnitBeginUnitMeterProportionStat(&v, &unit, &meter.id, now, now, 2, halves, &propSink), -4);
    ASSERT_EQ(OLVIVehicleUnitBeginUnitMeterProportionStat(&v, &unit, &meter.id, 0, now + 3600, 2, halves, &propSink),
              0);
    ASSERT_TRUE(WaitUntil([&] { return proportion.Size() > 0; }));
    EXPECT_EQ(proportion.Last(), 0);
    {
        std::lock_guard<std::mutex> lock(proportion.mu);
        ASSERT_EQ(proportion.ratios.size(), 2u);
        ASSERT_EQ(meter.itemId, 1052) << "the board's first meter shows the speed";
        EXPECT_EQ(proportion.ratios[0] + proportion.ratios[1], 100);
        EXPECT_GT(proportion.ratios[1], proportion.ratios[0]) << "the car cruised at 70 km/h";
    }
    EXPECT_EQ(OLVIVehicleUnitBeginUnitMeterProportionStat(&v, &unit, &meter.id, 0, now, 2, halves, &propSink), -1)
        << "a delivered result is held until End";
    EXPECT_EQ(OLVIVehicleUnitEndUnitMeterProportionStat(), 0);
    EXPECT_EQ(OLVIVehicleUnitEndUnitMeterProportionStat(), -1);
    EXPECT_EQ(wrappers->GetSinkCount(), registered) << "the delivered and the refused wrappers are gone";

    static tagTold_t continuous;
    tagOLIFContinuousStatSink_t contSink{};
    contSink.context = &continuous;
    contSink.OnFinished = [](void* c, int r, int span, const tagOLMonitorValueSamples_t* s) {
        auto* t = static_cast<tagTold_t*>(c);
        {
            std::lock_guard<std::mutex> lock(t->mu);
            t->timeSpan = span;
            t->periods = s != nullptr ? s->count : -1;
        }
        t->Add(r);
    };
    ASSERT_EQ(OLVIVehicleUnitBeginUnitMeterContinuousStat(&v, &unit, &meter.id, 0, now + 3600, 9, &contSink), 0);
    ASSERT_TRUE(WaitUntil([&] { return continuous.Size() > 0; }));
    EXPECT_EQ(continuous.Last(), 0);
    {
        std::lock_guard<std::mutex> lock(continuous.mu);
        EXPECT_EQ(continuous.timeSpan, 9);
        EXPECT_EQ(continuous.periods, 1) << "kind 9 folds the whole range into one period";
    }
    EXPECT_EQ(OLVIVehicleUnitEndUnitMeterContinuousStat(), 0);
    EXPECT_EQ(wrappers->GetSinkCount(), registered);

    // The board's tours: index 0 is the oldest, the count the newest.
    int tours = 0;
    ASSERT_EQ(OLVIVehicleUnitGetUnitMeterTourCntInVehicle(&v, &unit, &meter.id, &tours), 0);
    ASSERT_EQ(tours, 2);
    Obd2Core::tagTourSample_t first{}, last{};
    ASSERT_EQ(OLVIVehicleUnitGetUnitMeterTourSampleAtIdxInVehicle(&v, &unit, &meter.id, 0, &first), 0);
    ASSERT_EQ(OLVIVehicleUnitGetUnitMeterTourSampleAtIdxInVehicle(&v, &unit, &meter.id, tours, &last), 0);
    EXPECT_EQ(first.nBeginTime, oldest.startTime);
    EXPECT_EQ(last.nBeginTime, newest.startTime);
    Obd2Core::tagTourSample_t byId{};
    ASSERT_EQ(OLVIVehicleUnitGetUnitMeterTourSampleByTourIdInVehicle(&v, &unit, &meter.id, &newest.tourId, &byId),
              0);
    EXPECT_EQ(byId.nBeginTime, newest.startTime);
    int tourRatios[2] = {-1, -1};
    ASSERT_EQ(OLVIVehicleUnitGetUnitMeterTourProportionStatInVehicle(&v, &unit, &meter.id, &newest.tourId, 2, halves,
                                                                     tourRatios),
              0);
    EXPECT_EQ(tourRatios[0] + tourRatios[1], 100);
    int points = 0;
    tagPoint_t* shape = nullptr;
    EXPECT_EQ(OLVIVehicleUnitGetUnitMeterTourTrackStatGeoShapesInVehicle(&v, &unit, &meter.id, &newest.tourId,
                                                                         &points, &shape),
              0);
    delete[] shape;
    _taguuid_t unknownTour = newest.tourId;
    unknownTour.Data1 ^= 0xFFFFu;
    Obd2Core::tagTourSample_t untouched{};
    untouched.nBeginTime = 77;
    EXPECT_EQ(OLVIVehicleUnitGetUnitMeterTourSampleByTourIdInVehicle(&v, &unit, &meter.id, &unknownTour, &untouched),
              -1);
    EXPECT_EQ(untouched.nBeginTime, 77);
}

}  // namespace

// The drive-record and fuel managers on the running online logic (demo back
// end, the application's pack), the main loop pumped by the test. The
// recorded tour comes from the account's vehicle on the simulated adapter
// while the simulated car drives and the phone reports moving positions;
// the drive lasts until the core's running tour holds what the report needs
// (it counts as a tour and its speed values have positions), however slowly
// the link delivers the car's values.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <numeric>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVDriveRecordMgr.h"
#include "client/facade/DEZUVFuelMgr.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "core/dashboard/ICtrl.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "core/samples/CVehicleDriveRecordTour.h"
#include "core/samples/IVehicleRecordingTourSource.h"
#include "online/core/COLMgrCtrl.h"
#include "tests/client/facade/FacadeCarKit.h"

namespace {

using facadetest::FacadeCarTest;

// The car reaches 70 km/h within 2 s and cruises.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 70},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 70},
};

constexpr uint32_t kSpeedItem = 1052;

struct CDone : DEZUVSearchDelegate {
  void onFinished(int result) override { results.push_back(result); }
  std::vector<int> results;
};

class DEZUVTourRecordMgrsTest : public FacadeCarTest {
 protected:
  void TearDown() override {
    FacadeCarTest::TearDown();
    m_wall.Stop();
    SysTestClockRemove();
  }
  std::shared_ptr<DEZUVDriveRecordMgr> DR() { return DEZUVGlobalMgr::getInstance()->driveRecordMgr(); }
  std::shared_ptr<DEZUVFuelMgr> Fuel() { return DEZUVGlobalMgr::getInstance()->fuelMgr(); }

  // The phone moving east at about 17 m/s by the settable clock, however
  // often a wait asks: a step a call took it round the globe on a slow run.
  static void ReportPosition() {
    const int seconds = static_cast<int>(SysGetTickCount() / 1000 % 100000);
    FacadeCarTest::ReportPosition(11650000 + seconds * 20, 3990000);
  }

  // Whether the tour the core records for the vehicle already counts as a
  // tour and gives an important point of the speed over one unbounded range:
  // its speed values and its positions share a second. The speed is recorded
  // only once the link has polled every PID the car supports, and the track
  // takes the phone's latest position every two seconds, so on a slow
  // machine the first speed value can come after the last position of a
  // drive of fixed length; samples are only ever appended, so what holds for
  // the running tour holds for the finished one.
  static bool RecordingTourHasSpeedPoint(const _DEZUVUuid_t& vehicle) {
    COLMgrCtrl* ctrl = OLPeekCtrl();
    Obd2Core::ICtrl* core = ctrl != nullptr ? ctrl->GetCoreCtrl() : nullptr;
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    if (core == nullptr || core->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr) return false;
    const _taguuid_t id = DEZUVUuidToRecord(vehicle);
    Obd2Core::IKestrovane* car = nullptr;
    Obd2Core::IKestrovanePrototal* samples = nullptr;
    if (vehicles->GetByUuid(&id, &car) != 0 || car == nullptr || car->GetSampleMgr(&samples) != 0) return false;
    Obd2Core::IVehicleRecordingTourSource* source = Obd2Core::IVehicleRecordingTourSource::FromSampleMgr(samples);
    Obd2Core::ITourSample* sample = nullptr;
    if (source == nullptr || source->GetRecordingTourSample(&sample) != 0 || sample == nullptr) return false;
    auto* tour = new Obd2Core::CVehicleDriveRecordTour(nullptr, sample);
    sample->Release();
    tagMonitorPartitionParam_t unbounded{};
    int count = 0;
    tagGeoImportantPoi_t* pois = nullptr;
    const int ret = tour->GetTrackWeightImportPois(static_cast<int>(kSpeedItem), 1, &unbounded, &count, &pois);
    delete[] pois;
    tour->Release();
    return ret == 0 && count > 0;
  }

  // A tour search of the facade until its first answer; the delegate stays.
  kvtest::Outcome SearchTours(TDEZUVTourRecordMgr<DEZUVDriveRecordFlat>& mgr, const _DEZUVUuid_t& vehicle,
                                        double begin, double end, CDone* done) {
    if (!mgr.beginSearchToursByVehicleId(vehicle, begin, end, 20, done))
      return kvtest::Outcome(::testing::AssertionFailure() << "the tour search did not begin");
    return PumpUntil([&] { return !done->results.empty(); });
  }

  // The settable clock, driven from the real one by a test that records a
  // tour (it runs faster while the car drives).
  vseltest::CClockDriver m_wall;
};

std::shared_ptr<DEZUVMonitorItemPartitionParam> Range(bool hasMin, int min, bool hasMax, int max) {
  auto p = std::make_shared<DEZUVMonitorItemPartitionParam>();
  p->isLimitlessMin = hasMin;
  p->isLimitlessMax = hasMax;
  p->minValue = std::make_shared<DEZUVMonitorValue>();
  p->minValue->nValue = min;
  p->maxValue = std::make_shared<DEZUVMonitorValue>();
  p->maxValue->nValue = max;
  p->isMinOpenSection = false;
  p->isMaxOpenSection = true;
  return p;
}

TEST_F(DEZUVTourRecordMgrsTest, ItemsAndTheEndsWithNothingOpen) {
  ASSERT_TRUE(Start());
  auto dr = DR();
  auto fuel = Fuel();
  ASSERT_TRUE(dr && fuel);
  const _DEZUVUuid_t vehicle = CurVehicle();

  // Ends with nothing open: the sample search NO, the tour search and the
  // download YES; no next without a search.
  EXPECT_FALSE(dr->endSearchSamplesByVehicleId(vehicle));
  EXPECT_FALSE(fuel->endSearchSamplesByVehicleId(vehicle));
  EXPECT_TRUE(dr->endSearchToursByVehicleId(vehicle));
  EXPECT_TRUE(fuel->endSearchToursByVehicleId(vehicle));
  EXPECT_TRUE(dr->endDownloadTour());
  EXPECT_TRUE(fuel->endDownloadTour());
  EXPECT_FALSE(dr->nextSearchToursByVehicleId(vehicle));
  EXPECT_FALSE(dr->beginSearchToursByVehicleId(vehicle, 0.0, 100.0, 5, nullptr));
  EXPECT_FALSE(dr->beginDownloadTourByVehicleId(vehicle, _DEZUVUuid_t{}, nullptr));

  // The items a tour records.
  const int count = dr->getMonitorItemCnt();
  ASSERT_GT(count, 0);
  const std::shared_ptr<DEZUVMonitorItem> first = dr->getMonitorItemByIdx(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->itemId, kSpeedItem);
  const std::shared_ptr<DEZUVMonitorItem> byId = dr->getMonitorItemById(static_cast<int>(kSpeedItem));
  ASSERT_TRUE(byId);
  EXPECT_EQ(byId->title, first->title);
  EXPECT_FALSE(dr->getMonitorItemByIdx(count));
  EXPECT_FALSE(dr->getMonitorItemById(-5));
  ASSERT_TRUE(dr->getMonitorItemMinValueInNumberById(kSpeedItem));
  ASSERT_TRUE(dr->getMonitorItemMaxValueInNumberById(kSpeedItem));
  EXPECT_LT(dr->getMonitorItemMinValueInNumberById(kSpeedItem)->nValue,
            dr->getMonitorItemMaxValueInNumberById(kSpeedItem)->nValue);
  const int fuelItems = fuel->getMonitorItemCnt();
  ASSERT_GT(fuelItems, 0);
  EXPECT_LT(fuelItems, count);
  EXPECT_FALSE(fuel->getMonitorItemByIdx(fuelItems));
  // Enumerated items list max - min + 1 entries.
  int enums = 0;
  for (int i = 0; i < count; ++i) {
    const std::shared_ptr<DEZUVMonitorItem> item = dr->getMonitorItemByIdx(i);
    ASSERT_TRUE(item);
    if (item->valueMVK != 1) continue;
    const auto min = dr->getMonitorItemMinValueInNumberById(item->itemId);
    const auto max = dr->getMonitorItemMaxValueInNumberById(item->itemId);
    ASSERT_TRUE(min && max);
    const DEZUVArray<DEZUVMonitorItemValue> entries = dr->getMonitorItemsInEnumById(item->itemId);
    ASSERT_TRUE(entries) << item->itemId;
    EXPECT_EQ(static_cast<int64_t>(entries->size()), int64_t{max->nValue} - min->nValue + 1) << item->itemId;
    ++enums;
  }
  EXPECT_GT(enums, 0);
  EXPECT_FALSE(dr->getMonitorItemsInEnumById(0xFFFFFFF0u));
  EXPECT_FALSE(fuel->getMonitorItemMinValueInNumberById(0xFFFFFFF0u));

  // Totals of a vehicle that never drove: no current tour, so the fuel
  // begin date is nil (the accumulated totals count from the vehicle's
  // creation); the caller's object is filled only on success.
  DEZUVFuelCurInfo fuelTotals;
  fuelTotals.beginTime = 5.0;
  ASSERT_TRUE(fuel->getCurTourInfo(&fuelTotals, vehicle));
  EXPECT_FALSE(fuelTotals.beginTime.has_value());
  ASSERT_TRUE(fuel->getAddTourInfo(&fuelTotals, vehicle));
  EXPECT_EQ(fuelTotals.dynamicGasUse, 0.0f);
  _DEZUVUuid_t stranger{};
  stranger.data1 = 0x5EED;
  DEZUVDriveRecordCurInfo drTotals;
  drTotals.driveDistance = 77;
  EXPECT_FALSE(dr->getCurTourInfo(&drTotals, stranger));
  EXPECT_EQ(drTotals.driveDistance, 77);
  EXPECT_FALSE(dr->getCurTourInfo(nullptr, vehicle));
  ASSERT_TRUE(dr->getCurTourInfo(&drTotals, vehicle));
  EXPECT_EQ(drTotals.driveDistance, 0);
  EXPECT_FALSE(dr->clearCurTourInfoByVehicleId(stranger));
  EXPECT_EQ(dr->getLastValidPosByVehicleId(stranger), (_DEZUVShapePoint_t{0, 0}));

  // Without a related tour every report call is refused, with nothing to free.
  const DEZUVPartitionParams two = {Range(false, 0, true, 60), Range(true, 60, false, 0)};
  EXPECT_FALSE(dr->isSupportItemInRelTourByItemId(kSpeedItem));
  EXPECT_FALSE(dr->getEstimatePartionParamsInRelTourByItemId(kSpeedItem, 5));
  EXPECT_FALSE(dr->getProportionStatInRelTourByItemId(kSpeedItem, two));
  EXPECT_FALSE(dr->getContinuousStatInRelTourByItemId(kSpeedItem, 1));
  EXPECT_FALSE(dr->getTrackShapePointsInRelTour());
  EXPECT_FALSE(dr->getTrackWeightSectionsByItemId(kSpeedItem, two));
  EXPECT_FALSE(fuel->getTrackWeightImportPoisByItemId(kSpeedItem, two));
  EXPECT_FALSE(dr->beginRelTourByVehicleId(vehicle, stranger));
}

TEST_F(DEZUVTourRecordMgrsTest, ASearchAnswersOnlyForItsVehicle) {
  ASSERT_TRUE(Start());
  auto dr = DR();
  auto fuel = Fuel();
  const _DEZUVUuid_t a = CurVehicle();
  _DEZUVUuid_t b{};
  b.data1 = 0xB;

  // A tour search that finds nothing (1970): the drive-record begin date is
  // nil, the fuel one the searched begin; both end dates the searched end.
  CDone drDone, fuelDone, other;
  ASSERT_TRUE(SearchTours(*dr, a, 1000.9, 2000.0, &drDone));
  EXPECT_FALSE(dr->beginSearchToursByVehicleId(a, 0.0, 1.0, 5, &other)) << "one search at a time";
  ASSERT_TRUE(fuel->beginSearchToursByVehicleId(a, 1000.9, 2000.0, 20, &fuelDone));
  ASSERT_TRUE(PumpUntil([&] { return !fuelDone.results.empty(); }));
  EXPECT_TRUE(other.results.empty());
  ASSERT_TRUE(dr->hasSearchToursRetByVehicleId(a));
  EXPECT_EQ(dr->getSearchToursCntByVehicleId(a), 0);
  EXPECT_FALSE(dr->getSearchToursBeginTimeByVehicleId(a).has_value());
  EXPECT_EQ(dr->getSearchToursEndTimeByVehicleId(a), 2000.0);
  EXPECT_EQ(fuel->getSearchToursCntByVehicleId(a), 0);
  EXPECT_EQ(fuel->getSearchToursBeginTimeByVehicleId(a), 1000.0) << "the date is cut to whole seconds";
  EXPECT_EQ(fuel->getSearchToursEndTimeByVehicleId(a), 2000.0);
  EXPECT_TRUE(dr->getSearchToursUpdateTimeByVehicleId(a).has_value());

  // Asked for vehicle B: count 0, objects and dates nil.
  EXPECT_FALSE(dr->hasSearchToursRetByVehicleId(b));
  EXPECT_EQ(dr->getSearchToursCntByVehicleId(b), 0);
  EXPECT_FALSE(dr->getSearchToursByVehicleId(b, 0));
  EXPECT_FALSE(dr->getSearchToursEndTimeByVehicleId(b).has_value());
  EXPECT_FALSE(fuel->getSearchToursBeginTimeByVehicleId(b).has_value());
  EXPECT_FALSE(dr->getSearchToursUpdateTimeByVehicleId(b).has_value());

  ASSERT_TRUE(dr->endSearchToursByVehicleId(a));
  ASSERT_TRUE(fuel->endSearchToursByVehicleId(a));
  EXPECT_TRUE(dr->endSearchToursByVehicleId(a));

  // A sample search of the demo back end: its results answer only for the
  // vehicle searched.
  CDone samples, fuelSamples;
  const double day = 86400;
  ASSERT_TRUE(dr->beginSearchSamplesByVehicleId(a, 0.0, 30 * day, 2, &samples));
  ASSERT_TRUE(PumpUntil([&] { return !samples.results.empty(); }));
  EXPECT_EQ(samples.results, std::vector<int>{0});
  ASSERT_TRUE(dr->hasSearchSamplesRetByVehicleId(a));
  EXPECT_EQ(dr->getSearchSamplesBeginTimeByVehicleId(a), 0.0) << "0 is 1970, not nil";
  EXPECT_EQ(dr->getSearchSamplesEndTimeByVehicleId(a), 30 * day);
  EXPECT_EQ(dr->getSearchSamplesTimeSpanByVehicleId(a), 2);
  const int found = dr->getSearchSamplesCntByVehicleId(a);
  for (int i = 0; i < found; ++i) EXPECT_TRUE(dr->getSearchSamplesByVehicleId(a, i)) << i;
  EXPECT_FALSE(dr->getSearchSamplesByVehicleId(a, found));
  EXPECT_FALSE(dr->hasSearchSamplesRetByVehicleId(b));
  EXPECT_EQ(dr->getSearchSamplesCntByVehicleId(b), 0);
  EXPECT_FALSE(dr->getSearchSamplesByVehicleId(b, 0));
  EXPECT_FALSE(dr->getSearchSamplesBeginTimeByVehicleId(b).has_value());
  EXPECT_FALSE(dr->getSearchSamplesEndTimeByVehicleId(b).has_value());
  EXPECT_EQ(dr->getSearchSamplesTimeSpanByVehicleId(b), 0);
  EXPECT_TRUE(dr->endSearchSamplesByVehicleId(a));

  ASSERT_TRUE(fuel->beginSearchSamplesByVehicleId(a, 5.0, 30 * day, 2, &fuelSamples));
  ASSERT_TRUE(PumpUntil([&] { return !fuelSamples.results.empty(); }));
  EXPECT_EQ(fuelSamples.results, std::vector<int>{0});
  ASSERT_TRUE(fuel->hasSearchSamplesRetByVehicleId(a));
  EXPECT_EQ(fuel->getSearchSamplesBeginTimeByVehicleId(a), 5.0);
  EXPECT_EQ(fuel->getSearchSamplesTimeSpanByVehicleId(a), 2);
  EXPECT_EQ(fuel->getSearchSamplesCntByVehicleId(b), 0);
  EXPECT_FALSE(fuel->getSearchSamplesByVehicleId(b, 0));
  EXPECT_TRUE(fuel->endSearchSamplesByVehicleId(a));
  EXPECT_FALSE(dr->endSearchSamplesByVehicleId(a)) << "nothing open any more";
}

TEST_F(DEZUVTourRecordMgrsTest, ARecordedTourIsFoundDownloadedAndOpenedForItsReport) {
  m_wall.Start();
  ASSERT_TRUE(Start());
  ASSERT_EQ(OLUserVehicleSelSetPosCapability(2), 0);  // before the connection
  auto dr = DR();
  auto fuel = Fuel();
  const _DEZUVUuid_t vehicle = ConnectCar(kDrive, 2);

  // The current tour's distance grows while the car drives; the phone keeps
  // reporting until the running tour has what its report needs.
  DEZUVDriveRecordCurInfo cur;
  ASSERT_TRUE(vseltest::WaitUntil([&] {
    ReportPosition();
    return dr->getCurTourInfo(&cur, vehicle) && cur.beginTime && *cur.beginTime > 0 && cur.driveDistance > 0;
  })) << "the current tour began and its distance grew";
  const int firstDistance = cur.driveDistance;
  const double tourBegin = *cur.beginTime;
  ASSERT_TRUE(vseltest::WaitUntil([&] {
    ReportPosition();
    return dr->getCurTourInfo(&cur, vehicle) && cur.driveDistance > firstDistance &&
           RecordingTourHasSpeedPoint(vehicle);
  })) << "the running tour counted as a tour with a speed value at a recorded position";
  const _DEZUVShapePoint_t last = dr->getLastValidPosByVehicleId(vehicle);
  EXPECT_EQ(last.y, 3990000) << "the phone's last position";
  EXPECT_GE(last.x, 11650000);
  DEZUVFuelCurInfo fuelCur;
  ASSERT_TRUE(fuel->getCurTourInfo(&fuelCur, vehicle));
  EXPECT_TRUE(fuelCur.beginTime.has_value()) << "the vehicle drives";
  ASSERT_EQ(OLUserVehicleSelDisconnectVehicle(), 0);

  // The tour search finds the recorded tour.
  std::shared_ptr<DEZUVTourSample> tour;
  ASSERT_TRUE(vseltest::WaitUntil([&] {
    CDone done;
    if (!SearchTours(*dr, vehicle, 0.0, static_cast<double>(INT_MAX), &done)) return false;
    tour = dr->getSearchToursByVehicleId(vehicle, 0);
    EXPECT_TRUE(dr->endSearchToursByVehicleId(vehicle));
    return tour && tour->beginTime && *tour->beginTime >= tourBegin;
  }));
  EXPECT_GT(tour->driveDistance, 0);

  // It downloads; the delegate hears the outcome on the main loop.
  CDone downloaded;
  ASSERT_TRUE(dr->beginDownloadTourByVehicleId(vehicle, tour->tourId, &downloaded));
  ASSERT_TRUE(PumpUntil([&] { return !downloaded.results.empty(); }));
  EXPECT_EQ(downloaded.results, std::vector<int>{0});
  EXPECT_TRUE(dr->endDownloadTour());

  // The related tour's report.
  ASSERT_TRUE(dr->beginRelTourByVehicleId(vehicle, tour->tourId));
  EXPECT_TRUE(dr->isSupportItemInRelTourByItemId(kSpeedItem));
  const DEZUVArray<DEZUVMonitorItemPartitionParam> ranges = dr->getEstimatePartionParamsInRelTourByItemId(kSpeedItem, 5);
  ASSERT_TRUE(ranges);
  ASSERT_FALSE(ranges->empty());
  EXPECT_LE(ranges->size(), 20u);
  DEZUVPartitionParams params(ranges->begin(), ranges->end());
  const std::shared_ptr<std::vector<int>> ratios = dr->getProportionStatInRelTourByItemId(kSpeedItem, params);
  ASSERT_TRUE(ratios);
  ASSERT_EQ(ratios->size(), params.size());
  EXPECT_EQ(std::accumulate(ratios->begin(), ratios->end(), 0), 100);
  const std::shared_ptr<DEZUVMonitorValueSamples> series = dr->getContinuousStatInRelTourByItemId(kSpeedItem, 1);
  ASSERT_TRUE(series && series->samples);
  EXPECT_GT(series->samples->size(), 0u);
  const std::shared_ptr<DEZUVShapePoints> track = dr->getTrackShapePointsInRelTour();
  ASSERT_TRUE(track);
  EXPECT_GT(track->count(), 1) << "the phone's positions make the track";
  const DEZUVArray<DEZUVGeoWeightSection> sections = dr->getTrackWeightSectionsByItemId(kSpeedItem, params);
  ASSERT_TRUE(sections);
  ASSERT_FALSE(sections->empty());
  for (const auto& s : *sections) {
    EXPECT_NE(s->weightIdx, 0xFFFF) << "gaps are merged away";
    EXPECT_LE(int{s->startIdx} + s->cnt, track->count());
  }
  const DEZUVArray<DEZUVGeoImportantPoi> pois = dr->getTrackWeightImportPoisByItemId(kSpeedItem, params);
  ASSERT_TRUE(pois);
  EXPECT_FALSE(pois->empty());
  // The drive-record sections are the logic's, merged.
  {
    const std::vector<tagOLMonitorItemPartitionParam_t> records = DEZUVPartitionParamsToRecords(params);
    int n = 0;
    tagOLGeoWeightSection_t* raw = nullptr;
    ASSERT_EQ(OLDRGetTrackWeightSections(static_cast<int>(kSpeedItem), static_cast<int>(records.size()),
                                         records.data(), &n, &raw),
              0);
    const std::unique_ptr<tagOLGeoWeightSection_t[]> owned(raw);
    const std::vector<tagOLGeoWeightSection_t> merged = DEZUVMergeWeightSections(raw, n);
    ASSERT_EQ(merged.size(), sections->size());
    for (size_t i = 0; i < merged.size(); ++i) {
      EXPECT_EQ((*sections)[i]->startIdx, merged[i].startIdx) << i;
      EXPECT_EQ((*sections)[i]->cnt, merged[i].count) << i;
    }
  }
  EXPECT_FALSE(dr->beginRelTourByVehicleId(vehicle, tour->tourId)) << "one related tour at a time";
  ASSERT_TRUE(dr->endRelTour());
  EXPECT_FALSE(dr->getTrackShapePointsInRelTour());

  // The fuel side opens the same tour for one of its own items; its sections
  // are the logic's, one for one, gaps included.
  ASSERT_TRUE(fuel->beginRelTourByVehicleId(vehicle, tour->tourId));
  std::shared_ptr<DEZUVMonitorItem> fuelItem;
  for (int i = 0; i < fuel->getMonitorItemCnt() && !fuelItem; ++i) {
    std::shared_ptr<DEZUVMonitorItem> item = fuel->getMonitorItemByIdx(i);
    if (item && fuel->isSupportItemInRelTourByItemId(item->itemId)) fuelItem = item;
  }
  ASSERT_TRUE(fuelItem) << "the tour carries a fuel item";
  const DEZUVPartitionParams all = {Range(false, 0, false, 0)};
  const std::shared_ptr<std::vector<int>> fuelRatios = fuel->getProportionStatInRelTourByItemId(fuelItem->itemId, all);
  ASSERT_TRUE(fuelRatios);
  EXPECT_EQ(*fuelRatios, std::vector<int>{100});
  const DEZUVArray<DEZUVGeoWeightSection> fuelSections = fuel->getTrackWeightSectionsByItemId(fuelItem->itemId, all);
  ASSERT_TRUE(fuelSections);
  {
    const std::vector<tagOLMonitorItemPartitionParam_t> records = DEZUVPartitionParamsToRecords(all);
    int n = 0;
    tagOLGeoWeightSection_t* raw = nullptr;
    ASSERT_EQ(OLFuelGetTrackWeightSections(static_cast<int>(fuelItem->itemId), static_cast<int>(records.size()),
                                           records.data(), &n, &raw),
              0);
    const std::unique_ptr<tagOLGeoWeightSection_t[]> owned(raw);
    ASSERT_EQ(static_cast<int>(fuelSections->size()), n);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ((*fuelSections)[static_cast<size_t>(i)]->startIdx, raw[i].startIdx) << i;
      EXPECT_EQ((*fuelSections)[static_cast<size_t>(i)]->cnt, raw[i].count) << i;
      EXPECT_EQ((*fuelSections)[static_cast<size_t>(i)]->weightIdx, static_cast<uint16_t>(raw[i].weightIdx)) << i;
    }
  }
  ASSERT_TRUE(fuel->getTrackShapePointsInRelTour());
  EXPECT_EQ(fuel->getTrackShapePointsInRelTour()->count(), track->count());
  ASSERT_TRUE(fuel->endRelTour());

  // The accumulated totals keep the tour; clearing them starts again.
  DEZUVDriveRecordCurInfo added;
  ASSERT_TRUE(dr->getAddTourInfo(&added, vehicle));
  EXPECT_GT(added.driveDistance, 0);
  ASSERT_TRUE(dr->clearAddTourInfoByVehicleId(vehicle));
  ASSERT_TRUE(dr->getAddTourInfo(&added, vehicle));
  EXPECT_EQ(added.driveDistance, 0);
}

}  // namespace

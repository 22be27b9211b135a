// TDEZUVTourRecordMgr.h - what the drive-record and fuel managers share: the
// screens' entry to the items a tour records, a vehicle's running and
// accumulated totals, the cloud search of statistic samples, the cloud
// search and download of tours, and the one related tour opened for its
// report. The two online-logic families have the same shapes; TTraits names
// one family's flat functions, records and value objects, and says where the
// two sides differ:
//  - kMergeGapSections: the drive-record track merges its gaps into the
//    weighted sections (DEZUVWeightSectionMerge.h); fuel hands every section
//    back as the logic gave it;
//  - kToursBeginNilWithoutTours: the drive-record side answers a nil begin
//    date for a tour search that found nothing; fuel answers the searched
//    begin whenever the search belongs to the vehicle;
//  - the methods only one side has live in that side's class.
//
// Every method runs on the main thread and answers YES exactly when the flat
// function returned 0; counts answer 0 and objects nil on failure; an object
// passed in to be filled is filled only on success (a null one answers NO).
// The three asynchronous kinds (sample search, tour search, tour download)
// each keep one slot (TDEZUVRequestSlot): a begin is refused while one is
// open or for a null delegate; outcomes reach the delegate on the main
// thread while their id is current; only the kind's end closes a slot.
//
// Arrays the logic allocates for a result are owned by a guard the moment
// the call returns and freed once, after a failed call too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVDelegateRet.h"
#include "client/facade/DEZUVGeoImportantPoi.h"
#include "client/facade/DEZUVGeoWeightSection.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVMonitorValueSamples.h"
#include "client/facade/DEZUVOutcomeSinks.h"
#include "client/facade/DEZUVPartitionParams.h"
#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVShapePoints.h"
#include "client/facade/DEZUVTourSample.h"
#include "client/facade/DEZUVTypes.h"
#include "client/facade/DEZUVWeightSectionMerge.h"
#include "client/facade/TDEZUVMonitorItemFamily.h"
#include "client/facade/TDEZUVRequestSlot.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/core/api/OLIFSinkRecords.h"

namespace dezuv_tour_records {

// Frees a value-samples record's arrays when it goes out of scope.
struct CSamplesGuard {
  tagOLMonitorValueSamples_t record;
  CSamplesGuard() { DEZUVZeroRecord(&record); }
  ~CSamplesGuard() { OLReleaseMonitorValueSamples(&record); }
  CSamplesGuard(const CSamplesGuard&) = delete;
  CSamplesGuard& operator=(const CSamplesGuard&) = delete;
};

// The number of elements of a logic-allocated array: none without an array.
inline int64_t OwnedCount(const void* array, int count) { return array != nullptr && count > 0 ? count : 0; }

}  // namespace dezuv_tour_records

template <class TTraits>
class TDEZUVTourRecordMgr : public std::enable_shared_from_this<TDEZUVTourRecordMgr<TTraits>> {
 public:
  using CurInfo = typename TTraits::CurInfo;
  using Sample = typename TTraits::Sample;

  // Every slot empty, every id 1.
  TDEZUVTourRecordMgr() = default;
  TDEZUVTourRecordMgr(const TDEZUVTourRecordMgr&) = delete;
  TDEZUVTourRecordMgr& operator=(const TDEZUVTourRecordMgr&) = delete;

  // ----- The items a tour records
  int getMonitorItemCnt() {
    int count = 0;
    return TTraits::ItemCnt(&count) == 0 ? count : 0;
  }
  std::shared_ptr<DEZUVMonitorItem> getMonitorItemByIdx(int idx) {
    return Read<tagOLMonitorItem_t, DEZUVMonitorItem>([&](tagOLMonitorItem_t* r) { return TTraits::ItemByIdx(idx, r); },
                                                      DEZUVMonitorItemFromRecord);
  }
  std::shared_ptr<DEZUVMonitorValue> getMonitorItemMinValueInNumberById(uint32_t itemId) { return MinMax(itemId, false); }
  std::shared_ptr<DEZUVMonitorValue> getMonitorItemMaxValueInNumberById(uint32_t itemId) { return MinMax(itemId, true); }
  // One entry per value from the item's minimum to its maximum: empty when the
  // maximum lies below the minimum; nil when unreadable or beyond 65,536.
  DEZUVArray<DEZUVMonitorItemValue> getMonitorItemsInEnumById(uint32_t itemId) {
    return TDEZUVMonitorItemFamily<EnumFlat>::getMonitorItemsInEnumByItemId(itemId);
  }

  // ----- Totals of a vehicle
  bool getAddTourInfo(CurInfo* info, const _DEZUVUuid_t& vehicleId) { return Totals(info, vehicleId, TTraits::GetAdd); }
  bool getCurTourInfo(CurInfo* info, const _DEZUVUuid_t& vehicleId) { return Totals(info, vehicleId, TTraits::GetCur); }
  bool clearAddTourInfoByVehicleId(const _DEZUVUuid_t& vehicleId) {
    const _taguuid_t v = DEZUVUuidToRecord(vehicleId);
    return TTraits::ClearAdd(&v) == 0;
  }
  bool clearCurTourInfoByVehicleId(const _DEZUVUuid_t& vehicleId) {
    const _taguuid_t v = DEZUVUuidToRecord(vehicleId);
    return TTraits::ClearCur(&v) == 0;
  }

  // ----- Statistic samples by day, month or year (one page)
  bool beginSearchSamplesByVehicleId(const _DEZUVUuid_t& vehicleId, const DEZUVDate& beginTime,
                                     const DEZUVDate& endTime, int timeSpan, DEZUVSearchDelegate* delegate) {
    if (delegate == nullptr) return false;
    const _taguuid_t v = DEZUVUuidToRecord(vehicleId);
    const int begin = DEZUVDateToRecord32(beginTime);
    const int end = DEZUVDateToRecord32(endTime);
    return m_searchSamples.begin(delegate, [&](void* context) {
      const tagOLIFSearchSink_t sink = Sink<&TDEZUVTourRecordMgr::onSearchSamplesFinished>(context);
      return TTraits::BeginSamples(&v, begin, end, timeSpan, &sink);
    });
  }
  // NO when no search is open; a failing end keeps it open.
  bool endSearchSamplesByVehicleId(const _DEZUVUuid_t& vehicleId) {
    (void)vehicleId;
    return m_searchSamples.end([] { return TTraits::EndSamples(); }, false);
  }
  // YES when the current search's parameters can be read and name the vehicle.
  bool hasSearchSamplesRetByVehicleId(const _DEZUVUuid_t& vehicleId) { return SamplesParam(vehicleId).ok; }
  int getSearchSamplesCntByVehicleId(const _DEZUVUuid_t& vehicleId) {
    if (!hasSearchSamplesRetByVehicleId(vehicleId)) return 0;
    int count = 0;
    return TTraits::SamplesCnt(&count) == 0 ? count : 0;
  }
  std::shared_ptr<Sample> getSearchSamplesByVehicleId(const _DEZUVUuid_t& vehicleId, int idx) {
    if (!hasSearchSamplesRetByVehicleId(vehicleId)) return nullptr;
    return Read<typename TTraits::SampleRecord, Sample>(
        [&](typename TTraits::SampleRecord* r) { return TTraits::SampleAt(idx, r); }, TTraits::SampleFromRecord);
  }
  // The searched begin and end (0 gives 1970); nil for another vehicle.
  DEZUVDate getSearchSamplesBeginTimeByVehicleId(const _DEZUVUuid_t& vehicleId) {
    const tagParam_t p = SamplesParam(vehicleId);
    return p.ok ? DEZUVDateFromRecord(p.begin) : std::nullopt;
  }
  DEZUVDate getSearchSamplesEndTimeByVehicleId(const _DEZUVUuid_t& vehicleId) {
    const tagParam_t p = SamplesParam(vehicleId);
    return p.ok ? DEZUVDateFromRecord(p.end) : std::nullopt;
  }
  int getSearchSamplesTimeSpanByVehicleId(const _DEZUVUuid_t& vehicleId) {
    const tagParam_t p = SamplesParam(vehicleId);
    return p.ok ? p.timeSpan : 0;
  }

  // ----- Tours of the cloud (paged)
  bool beginSearchToursByVehicleId(const _DEZUVUuid_t& vehicleId, const DEZUVDate& beginTime, const DEZUVDate& endTime,
                                   int recvCnt, DEZUVSearchDelegate* delegate) {
    if (delegate == nullptr) return false;
    const _taguuid_t v = DEZUVUuidToRecord(vehicleId);
    const int begin = DEZUVDateToRecord32(beginTime);
    const int end = DEZUVDateToRecord32(endTime);
    return m_searchTours.begin(delegate, [&](void* context) {
      const tagOLIFSearchSink_t sink = Sink<&TDEZUVTourRecordMgr::onSearchTourssFinished>(context);
      return TTraits::BeginTours(&v, begin, end, recvCnt, &sink);
    });
  }
  // NO when no search is open.
  bool nextSearchToursByVehicleId(const _DEZUVUuid_t& vehicleId) {
    (void)vehicleId;
    return m_searchTours.next([] { return TTraits::NextTours(); });
  }
  // YES when no search is open; a failing end keeps it open.
  bool endSearchToursByVehicleId(const _DEZUVUuid_t& vehicleId) {
    (void)vehicleId;
    return m_searchTours.end([] { return TTraits::EndTours(); }, true);
  }
  bool hasSearchToursRetByVehicleId(const _DEZUVUuid_t& vehicleId) { return ToursParam(vehicleId).ok; }
  int getSearchToursCntByVehicleId(const _DEZUVUuid_t& vehicleId) {
    if (!hasSearchToursRetByVehicleId(vehicleId)) return 0;
    int count = 0;
    return TTraits::ToursCnt(&count) == 0 ? count : 0;
  }
  std::shared_ptr<DEZUVTourSample> getSearchToursByVehicleId(const _DEZUVUuid_t& vehicleId, int idx) {
    if (!hasSearchToursRetByVehicleId(vehicleId)) return nullptr;
    return Read<tagOLCBNTourInfo_t, DEZUVTourSample>(
        [&](tagOLCBNTourInfo_t* r) { return TTraits::TourAt(idx, r); },
        [](const tagOLCBNTourInfo_t& r, DEZUVTourSample& t) { DEZUVTourSampleFromRecord(r, t); });
  }
  // The stored seconds as a date (0 gives 1970), whatever the call answers.
  DEZUVDate getSearchToursUpdateTimeByVehicleId(const _DEZUVUuid_t& vehicleId) {
    if (!hasSearchToursRetByVehicleId(vehicleId)) return std::nullopt;
    int seconds = 0;
    TTraits::ToursUpdateTime(&seconds);
    return DEZUVDateFromRecord(seconds);
  }
  DEZUVDate getSearchToursBeginTimeByVehicleId(const _DEZUVUuid_t& vehicleId) {
    const tagParam_t p = ToursParam(vehicleId);
    if (!p.ok) return std::nullopt;
    if constexpr (TTraits::kToursBeginNilWithoutTours) {
      int count = 0;
      if (TTraits::ToursCnt(&count) != 0 || count <= 0) return std::nullopt;
    }
    return DEZUVDateFromRecord(p.begin);
  }
  DEZUVDate getSearchToursEndTimeByVehicleId(const _DEZUVUuid_t& vehicleId) {
    const tagParam_t p = ToursParam(vehicleId);
    return p.ok ? DEZUVDateFromRecord(p.end) : std::nullopt;
  }

  // ----- Download of one tour
  bool beginDownloadTourByVehicleId(const _DEZUVUuid_t& vehicleId, const _DEZUVUuid_t& tourId,
                                    DEZUVSearchDelegate* delegate) {
    if (delegate == nullptr) return false;
    const _taguuid_t v = DEZUVUuidToRecord(vehicleId);
    const _taguuid_t t = DEZUVUuidToRecord(tourId);
    return m_downloadTour.begin(delegate, [&](void* context) {
      const tagOLIFSearchSink_t sink = Sink<&TDEZUVTourRecordMgr::onDownloadTourFinished>(context);
      return TTraits::BeginDownload(&v, &t, &sink);
    });
  }
  // YES when no download is open.
  bool endDownloadTour() {
    return m_downloadTour.end([] { return TTraits::EndDownload(); }, true);
  }

  // ----- The related tour (the one opened for its report)
  bool beginRelTourByVehicleId(const _DEZUVUuid_t& vehicleId, const _DEZUVUuid_t& tourId) {
    const _taguuid_t v = DEZUVUuidToRecord(vehicleId);
    const _taguuid_t t = DEZUVUuidToRecord(tourId);
    return TTraits::BeginRel(&v, &t) == 0;
  }
  bool endRelTour() { return TTraits::EndRel() == 0; }
  bool isSupportItemInRelTourByItemId(uint32_t itemId) {
    int supported = 0;
    return TTraits::IsSupport(static_cast<int>(itemId), &supported) == 0 && supported != 0;
  }
  // One number per partition, in the partitions' order; nil on failure.
  std::shared_ptr<std::vector<int>> getProportionStatInRelTourByItemId(uint32_t itemId,
                                                                       const DEZUVPartitionParams& params) {
    const std::vector<tagOLMonitorItemPartitionParam_t> records = DEZUVPartitionParamsToRecords(params);
    auto ratios = std::make_shared<std::vector<int>>(records.size(), 0);
    if (TTraits::Proportion(static_cast<int>(itemId), static_cast<int>(records.size()), records.data(),
                            ratios->data()) != 0) {
      return nullptr;
    }
    return ratios;
  }
  std::shared_ptr<DEZUVMonitorValueSamples> getContinuousStatInRelTourByItemId(uint32_t itemId, int timeSpan) {
    dezuv_tour_records::CSamplesGuard series;
    if (TTraits::Continuous(static_cast<int>(itemId), timeSpan, &series.record) != 0) return nullptr;
    auto samples = std::make_shared<DEZUVMonitorValueSamples>();
    DEZUVMonitorValueSamplesFromRecord(series.record, *samples);
    return samples;
  }
  std::shared_ptr<DEZUVShapePoints> getTrackShapePointsInRelTour() {
    int count = 0;
    tagPoint_t* raw = nullptr;
    const int rc = TTraits::TrackPoints(&count, &raw);
    const std::unique_ptr<tagPoint_t[]> points(raw);
    if (rc != 0) return nullptr;
    static_assert(sizeof(tagPoint_t) == sizeof(_DEZUVShapePoint_t));
    return std::make_shared<DEZUVShapePoints>(reinterpret_cast<const _DEZUVShapePoint_t*>(points.get()),
                                              static_cast<int>(dezuv_tour_records::OwnedCount(raw, count)));
  }
  DEZUVArray<DEZUVGeoWeightSection> getTrackWeightSectionsByItemId(uint32_t itemId, const DEZUVPartitionParams& params) {
    const std::vector<tagOLMonitorItemPartitionParam_t> records = DEZUVPartitionParamsToRecords(params);
    int count = 0;
    tagOLGeoWeightSection_t* raw = nullptr;
    const int rc = TTraits::WeightSections(static_cast<int>(itemId), static_cast<int>(records.size()), records.data(),
                                           &count, &raw);
    const std::unique_ptr<tagOLGeoWeightSection_t[]> got(raw);
    if (rc != 0) return nullptr;
    const int64_t n = dezuv_tour_records::OwnedCount(raw, count);
    std::vector<tagOLGeoWeightSection_t> sections;
    if constexpr (TTraits::kMergeGapSections) {
      sections = DEZUVMergeWeightSections(got.get(), static_cast<int>(n));
    } else {
      sections.assign(got.get(), got.get() + n);
    }
    return DEZUVArrayFromRecords<DEZUVGeoWeightSection>(
        static_cast<int64_t>(sections.size()),
        [&](size_t i, DEZUVGeoWeightSection& s) { DEZUVGeoWeightSectionFromRecord(sections[i], s); });
  }
  DEZUVArray<DEZUVGeoImportantPoi> getTrackWeightImportPoisByItemId(uint32_t itemId,
                                                                   const DEZUVPartitionParams& params) {
    const std::vector<tagOLMonitorItemPartitionParam_t> records = DEZUVPartitionParamsToRecords(params);
    int count = 0;
    tagOLGeoImportantPoi_t* raw = nullptr;
    const int rc = TTraits::ImportPois(static_cast<int>(itemId), static_cast<int>(records.size()), records.data(),
                                       &count, &raw);
    const std::unique_ptr<tagOLGeoImportantPoi_t[]> got(raw);
    if (rc != 0) return nullptr;
    return DEZUVArrayFromRecords<DEZUVGeoImportantPoi>(
        dezuv_tour_records::OwnedCount(raw, count),
        [&](size_t i, DEZUVGeoImportantPoi& p) { DEZUVGeoImportantPoiFromRecord(got[i], p); });
  }

  // ----- Deliveries. The on-methods run on the logic's thread and post a
  // copy of the outcome to the main thread; the proc-methods run there and
  // call the delegate while the outcome's id is the slot's. A delivery never
  // closes a slot.
  void onSearchSamplesFinished(const _DEZUVSearchDelegateRet_t& ret) {
    DEZUVPostOutcome(this->weak_from_this(), &TDEZUVTourRecordMgr::procSearchSamplesFinished, ret);
  }
  void procSearchSamplesFinished(const _DEZUVSearchDelegateRet_t& ret) { m_searchSamples.deliverFinished(ret); }
  void onSearchTourssFinished(const _DEZUVSearchDelegateRet_t& ret) {
    DEZUVPostOutcome(this->weak_from_this(), &TDEZUVTourRecordMgr::procSearchToursFinished, ret);
  }
  void procSearchToursFinished(const _DEZUVSearchDelegateRet_t& ret) { m_searchTours.deliverFinished(ret); }
  void onDownloadTourFinished(const _DEZUVSearchDelegateRet_t& ret) {
    DEZUVPostOutcome(this->weak_from_this(), &TDEZUVTourRecordMgr::procDownloadTourFinished, ret);
  }
  void procDownloadTourFinished(const _DEZUVSearchDelegateRet_t& ret) { m_downloadTour.deliverFinished(ret); }

  // The slots' current request ids (what an outcome must carry to be heard).
  int64_t searchSamplesId() const { return m_searchSamples.requestId(); }
  int64_t searchToursId() const { return m_searchTours.requestId(); }
  int64_t downloadTourId() const { return m_downloadTour.requestId(); }
  DEZUVSearchDelegate* searchSamplesDelegate() const { return m_searchSamples.delegate(); }
  DEZUVSearchDelegate* searchToursDelegate() const { return m_searchTours.delegate(); }
  DEZUVSearchDelegate* downloadTourDelegate() const { return m_downloadTour.delegate(); }

 protected:
  // A zero-filled record read by get and, on 0, converted into a new object.
  template <class Rec, class Obj, class Get, class Fill>
  static std::shared_ptr<Obj> Read(Get&& get, Fill&& fill) {
    Rec record;
    DEZUVZeroRecord(&record);
    if (get(&record) != 0) return nullptr;
    auto object = std::make_shared<Obj>();
    fill(record, *object);
    return object;
  }

 private:
  // The enumeration entries of the shared catalogue family, over this
  // family's two flat calls (items named by int).
  struct EnumFlat {
    static int GetMinMax(uint32_t id, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) {
      return TTraits::MinMax(static_cast<int>(id), min, max);
    }
    static int GetItemsInEnum(uint32_t id, tagOLMonitorItemValue_t* out) {
      return TTraits::InEnum(static_cast<int>(id), out);
    }
  };

  struct tagParam_t {
    bool ok = false;
    int begin = 0;
    int end = 0;
    int timeSpan = 0;
  };

  // The manager the logic's callbacks deliver to: the global manager's, when
  // both still exist.
  static std::shared_ptr<TDEZUVTourRecordMgr> find() { return TTraits::Find(); }

  // The callback record of a search or download: completion only, no pictures.
  template <void (TDEZUVTourRecordMgr::*kOn)(const _DEZUVSearchDelegateRet_t&)>
  static tagOLIFSearchSink_t Sink(void* context) {
    return tagOLIFSearchSink_t{context, &DEZUVSearchFinishedSink<TDEZUVTourRecordMgr, &TDEZUVTourRecordMgr::find, kOn>,
                               nullptr};
  }

  std::shared_ptr<DEZUVMonitorValue> MinMax(uint32_t itemId, bool wantMax) {
    tagOLMonitorValue_t min;
    tagOLMonitorValue_t max;
    DEZUVZeroRecord(&min);
    DEZUVZeroRecord(&max);
    if (TTraits::MinMax(static_cast<int>(itemId), &min, &max) != 0) return nullptr;
    auto value = std::make_shared<DEZUVMonitorValue>();
    DEZUVMonitorValueFromRecord(wantMax ? max : min, *value);
    return value;
  }

  template <class Get>
  static bool Totals(CurInfo* info, const _DEZUVUuid_t& vehicleId, Get get) {
    if (info == nullptr) return false;
    const _taguuid_t v = DEZUVUuidToRecord(vehicleId);
    typename TTraits::CurRecord record;
    DEZUVZeroRecord(&record);
    if (get(&v, &record) != 0) return false;
    TTraits::CurFromRecord(record, *info);
    return true;
  }

  static tagParam_t SamplesParam(const _DEZUVUuid_t& vehicleId) {
    tagParam_t p;
    _taguuid_t v;
    DEZUVZeroRecord(&v);
    p.ok = TTraits::SamplesParam(&v, &p.begin, &p.end, &p.timeSpan) == 0 && DEZUVUuidFromRecord(v) == vehicleId;
    return p;
  }

  static tagParam_t ToursParam(const _DEZUVUuid_t& vehicleId) {
    tagParam_t p;
    _taguuid_t v;
    DEZUVZeroRecord(&v);
    p.ok = TTraits::ToursParam(&v, &p.begin, &p.end) == 0 && DEZUVUuidFromRecord(v) == vehicleId;
    return p;
  }

  TDEZUVRequestSlot<DEZUVSearchDelegate> m_searchSamples;
  TDEZUVRequestSlot<DEZUVSearchDelegate> m_searchTours;
  TDEZUVRequestSlot<DEZUVSearchDelegate> m_downloadTour;
};

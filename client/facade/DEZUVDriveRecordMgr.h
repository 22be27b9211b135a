// DEZUVDriveRecordMgr.h - the screens' entry to the drive records of the
// online logic: the items a tour records, a vehicle's running and
// accumulated totals and last valid position, the cloud search of statistic
// samples by day, month or year, the cloud search and download of tours,
// and the related tour's report (partitions, proportions, value series,
// track points, weighted sections with their gaps merged away, notable
// points). The global manager owns the one instance.
//
// The shared operations and their rules are in TDEZUVTourRecordMgr.h; the
// methods the fuel side has no counterpart of are here.
#pragma once

#include <memory>
#include <vector>

#include "client/facade/DEZUVDriveRecordCurInfo.h"
#include "client/facade/DEZUVDriveRecordSample.h"
#include "client/facade/DEZUVMonitorItemPartitionParam.h"
#include "client/facade/TDEZUVTourRecordMgr.h"
#include "online/accounts/OLDRApi.h"

class DEZUVDriveRecordMgr;

// The drive-record family of the online logic's flat interface.
struct DEZUVDriveRecordFlat {
  using CurRecord = tagOLDRTourSummary_t;
  using CurInfo = DEZUVDriveRecordCurInfo;
  using SampleRecord = Obd2Core::tagVDRSampleItem_t;
  using Sample = DEZUVDriveRecordSample;
  static constexpr bool kMergeGapSections = true;
  static constexpr bool kToursBeginNilWithoutTours = true;

  static constexpr auto ItemCnt = &OLDRGetMonitorItemCnt;
  static constexpr auto ItemByIdx = &OLDRGetMonitorItemByIdx;
  static constexpr auto MinMax = &OLDRGetMonitorItemMinMaxValueInNumber;
  static constexpr auto InEnum = &OLDRGetMonitorItemsInEnum;
  static constexpr auto GetAdd = &OLDRGetAddTourInfo;
  static constexpr auto GetCur = &OLDRGetCurTourInfo;
  static constexpr auto ClearAdd = &OLDRClearAddTourInfo;
  static constexpr auto ClearCur = &OLDRClearCurTourInfo;
  static constexpr auto CurFromRecord = &DEZUVDriveRecordCurInfoFromRecord;
  static constexpr auto BeginSamples = &OLDRBeginSearchSamples;
  static constexpr auto EndSamples = &OLDREndSearchSamples;
  static constexpr auto SamplesCnt = &OLDRGetSearchSamplesCnt;
  static constexpr auto SampleAt = &OLDRGetSearchSamples;
  static constexpr auto SampleFromRecord = &DEZUVDriveRecordSampleFromRecord;
  static constexpr auto SamplesParam = &OLDRGetSearchSamplesParam;
  static constexpr auto BeginTours = &OLDRBeginSearchTours;
  static constexpr auto NextTours = &OLDRNextSearchTours;
  static constexpr auto EndTours = &OLDREndSearchTours;
  static constexpr auto ToursCnt = &OLDRGetSearchToursCnt;
  static constexpr auto TourAt = &OLDRGetSearchTours;
  static constexpr auto ToursUpdateTime = &OLDRGetSearchToursUpdateTime;
  static constexpr auto ToursParam = &OLDRGetSearchToursParam;
  static constexpr auto BeginDownload = &OLDRBeginDownloadTour;
  static constexpr auto EndDownload = &OLDREndDownloadTour;
  static constexpr auto BeginRel = &OLDRBeginRelTour;
  static constexpr auto EndRel = &OLDREndRelTour;
  static constexpr auto IsSupport = &OLDRIsSupportItemInRelTour;
  static constexpr auto Proportion = &OLDRGetProportionStatInRelTour;
  static constexpr auto Continuous = &OLDRGetContinuousStatInRelTour;
  static constexpr auto TrackPoints = &OLDRGetTrackShapePointsInRelTour;
  static constexpr auto WeightSections = &OLDRGetTrackWeightSections;
  static constexpr auto ImportPois = &OLDRGetTrackWeightImportPois;

  static std::shared_ptr<DEZUVDriveRecordMgr> Find();
};

extern template class TDEZUVTourRecordMgr<DEZUVDriveRecordFlat>;

class DEZUVDriveRecordMgr : public TDEZUVTourRecordMgr<DEZUVDriveRecordFlat> {
 public:
  // The partition buffer offered to the logic, and the most it may fill.
  static constexpr int kPartitionsMax = 20;

  std::shared_ptr<DEZUVMonitorItem> getMonitorItemById(int itemId);
  // The vehicle's last valid position; (0, 0) when it cannot be read.
  _DEZUVShapePoint_t getLastValidPosByVehicleId(const _DEZUVUuid_t& vehicleId);
  // The value ranges the logic proposes for the item in the related tour: at
  // most kPartitionsMax; nil on failure.
  DEZUVArray<DEZUVMonitorItemPartitionParam> getEstimatePartionParamsInRelTourByItemId(uint32_t itemId, int timeSpan);

  // estimate(int* count, tagOLMonitorItemPartitionParam_t* records) is offered
  // kPartitionsMax zero-filled records and a count of kPartitionsMax, and
  // answers 0 on success having written the records and the count it used.
  // That count is not trusted beyond the buffer: at most kPartitionsMax
  // objects, none for a negative count; nil on failure.
  template <class Estimate>
  static DEZUVArray<DEZUVMonitorItemPartitionParam> readEstimatedPartitions(Estimate&& estimate) {
    std::vector<tagOLMonitorItemPartitionParam_t> records(kPartitionsMax);
    for (auto& r : records) DEZUVZeroRecord(&r);
    int count = kPartitionsMax;
    if (estimate(&count, records.data()) != 0) return nullptr;
    const int used = count < 0 ? 0 : (count > kPartitionsMax ? kPartitionsMax : count);
    return DEZUVArrayFromRecords<DEZUVMonitorItemPartitionParam>(used, [&](size_t i, DEZUVMonitorItemPartitionParam& p) {
      DEZUVMonitorItemPartitionParamFromRecord(records[i], p);
    });
  }
};

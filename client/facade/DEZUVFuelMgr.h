// DEZUVFuelMgr.h - the screens' entry to the fuel records of the online
// logic, shaped as the drive-record manager (TDEZUVTourRecordMgr.h) with
// these differences:
//  - totals and samples are the fuel ones (DEZUVFuelCurInfo, whose begin date
//    is nil for a vehicle that never drove; DEZUVFuelGasSample);
//  - the weighted sections of the related tour's track come back one for one,
//    gaps (weight index 0xFFFF) included, nothing merged;
//  - a tour search's begin date is the searched begin whenever the search
//    belongs to the vehicle, also when it found no tour;
//  - there is no item lookup by id, no last valid position and no partition
//    estimate.
// The global manager owns the one instance.
#pragma once

#include <memory>

#include "client/facade/DEZUVFuelCurInfo.h"
#include "client/facade/DEZUVFuelGasSample.h"
#include "client/facade/TDEZUVTourRecordMgr.h"
#include "online/accounts/OLFuelApi.h"

class DEZUVFuelMgr;

// The fuel family of the online logic's flat interface.
struct DEZUVFuelFlat {
  using CurRecord = tagOLFuelTourSummary_t;
  using CurInfo = DEZUVFuelCurInfo;
  using SampleRecord = Obd2Core::tagVFuelSampleItem_t;
  using Sample = DEZUVFuelGasSample;
  static constexpr bool kMergeGapSections = false;
  static constexpr bool kToursBeginNilWithoutTours = false;

  static constexpr auto ItemCnt = &OLFuelGetMonitorItemCnt;
  static constexpr auto ItemByIdx = &OLFuelGetMonitorItemByIdx;
  static constexpr auto MinMax = &OLFuelGetMonitorItemMinMaxValueInNumber;
  static constexpr auto InEnum = &OLFuelGetMonitorItemsInEnum;
  static constexpr auto GetAdd = &OLFuelGetAddTourInfo;
  static constexpr auto GetCur = &OLFuelGetCurTourInfo;
  static constexpr auto ClearAdd = &OLFuelClearAddTourInfo;
  static constexpr auto ClearCur = &OLFuelClearCurTourInfo;
  static constexpr auto CurFromRecord = &DEZUVFuelCurInfoFromRecord;
  static constexpr auto BeginSamples = &OLFuelBeginSearchSamples;
  static constexpr auto EndSamples = &OLFuelEndSearchSamples;
  static constexpr auto SamplesCnt = &OLFuelGetSearchSamplesCnt;
  static constexpr auto SampleAt = &OLFuelGetSearchSamples;
  static constexpr auto SampleFromRecord = &DEZUVFuelGasSampleFromRecord;
  static constexpr auto SamplesParam = &OLFuelGetSearchSamplesParam;
  static constexpr auto BeginTours = &OLFuelBeginSearchTours;
  static constexpr auto NextTours = &OLFuelNextSearchTours;
  static constexpr auto EndTours = &OLFuelEndSearchTours;
  static constexpr auto ToursCnt = &OLFuelGetSearchToursCnt;
  static constexpr auto TourAt = &OLFuelGetSearchTours;
  static constexpr auto ToursUpdateTime = &OLFuelGetSearchToursUpdateTime;
  static constexpr auto ToursParam = &OLFuelGetSearchToursParam;
  static constexpr auto BeginDownload = &OLFuelBeginDownloadTour;
  static constexpr auto EndDownload = &OLFuelEndDownloadTour;
  static constexpr auto BeginRel = &OLFuelBeginRelTour;
  static constexpr auto EndRel = &OLFuelEndRelTour;
  static constexpr auto IsSupport = &OLFuelIsSupportItemInRelTour;
  static constexpr auto Proportion = &OLFuelGetProportionStatInRelTour;
  static constexpr auto Continuous = &OLFuelGetContinuousStatInRelTour;
  static constexpr auto TrackPoints = &OLFuelGetTrackShapePointsInRelTour;
  static constexpr auto WeightSections = &OLFuelGetTrackWeightSections;
  static constexpr auto ImportPois = &OLFuelGetTrackWeightImportPois;

  static std::shared_ptr<DEZUVFuelMgr> Find();
};

extern template class TDEZUVTourRecordMgr<DEZUVFuelFlat>;

class DEZUVFuelMgr : public TDEZUVTourRecordMgr<DEZUVFuelFlat> {};

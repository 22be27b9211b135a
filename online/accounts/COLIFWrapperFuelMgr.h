/*
 * Declares the fuel operations on top of the wrapper base and adds no data members, so neither
 * search results nor the opened tour are kept in this class. Sample and tour searches run as a
 * sequence: a Begin call starts one, the count and index getters read it, and the matching End
 * closes it. The tour statistics follow the same order between BeginRelTour and EndRelTour.
 */
#pragma once
// Facade of the fuel operations: every slot is a locked call on the
// controller's current fuel manager.
#include "online/accounts/IOLIFFuelMgr.h"
#include "online/core/COLIFWrapper.h"

class COLIFWrapperFuelMgr final : public IOLIFFuelMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperFuelMgr(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    int GetMonitorItemCnt(int* count) override;
    int GetMonitorItemByIdx(int index, tagOLMonitorItem_t* item) override;
    int GetMonitorItemById(int itemId, tagOLMonitorItem_t* item) override;
    int GetMonitorItemMinMaxValueInNumber(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) override;
    int GetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* values) override;
    int GetAddTourInfo(const _taguuid_t* vehicle, tagOLFuelTourSummary_t* out) override;
    int GetCurTourInfo(const _taguuid_t* vehicle, tagOLFuelTourSummary_t* out) override;
    int ClearAddTourInfo(const _taguuid_t* vehicle) override;
    int ClearCurTourInfo(const _taguuid_t* vehicle) override;
    // The range and timeSpanKind given here are what GetSearchSamplesParam reads back. Unlike the
    // tour search, this one has no Next step.
    int BeginSearchSamples(const _taguuid_t* vehicle, int begin, int end, int timeSpanKind,
                           IOLIFSearchSink* sink) override;
    int EndSearchSamples() override;
    int GetSearchSamplesCnt(int* count) override;
    int GetSearchSamples(int index, Obd2Core::tagVFuelSampleItem_t* out) override;
    int GetSearchSamplesParam(_taguuid_t* vehicle, int* begin, int* end, int* timeSpanKind) override;
    // recvCnt has no counterpart in GetSearchToursParam, so a caller that needs it later must keep
    // it.
    int BeginSearchTours(const _taguuid_t* vehicle, int begin, int end, int recvCnt, IOLIFSearchSink* sink) override;
    int NextSearchTours() override;
    int EndSearchTours() override;
    int GetSearchToursCnt(int* count) override;
    int GetSearchTours(int index, tagOLCBNTourInfo_t* out) override;
    int GetSearchToursUpdateTime(int* time) override;
    int GetSearchToursParam(_taguuid_t* vehicle, int* begin, int* end) override;
    int BeginDownloadTour(const _taguuid_t* vehicle, const _taguuid_t* tour, IOLIFSearchSink* sink) override;
    int EndDownloadTour() override;
    // The InRelTour getters and the two track-weight calls take no vehicle or tour id, so they
    // depend on the tour named here.
    int BeginRelTour(const _taguuid_t* vehicle, const _taguuid_t* tour) override;
    int EndRelTour() override;
    int IsSupportItemInRelTour(int itemId, int* supported) override;
    int GetProportionStatInRelTour(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                   int* ratios) override;
    int GetContinuousStatInRelTour(int itemId, int timeSpanKind, tagOLMonitorValueSamples_t* out) override;
    // The array's address comes back through points; the caller supplies just the pointer and the
    // count.
    int GetTrackShapePointsInRelTour(int* count, tagPoint_t** points) override;
    int GetTrackWeightSections(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params, int* sectionCount,
                               tagOLGeoWeightSection_t** sections) override;
    int GetTrackWeightImportPois(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params, int* poiCount,
                                 tagOLGeoImportantPoi_t** pois) override;
};

/*
 * Gives callers one abstract interface for monitor items, per-vehicle fuel summaries, recorded
 * samples and tours. Results come back through pointer arguments, which leaves the int return free
 * for the outcome. The sample search, the tour search, the tour download and the work on a single
 * tour are each bracketed by a Begin and an End call. Within a bracket the vehicle is named at
 * Begin, so the calls that follow depend on what that Begin set up.
 */
#pragma once
// The fuel block of the online interface: the drive-record block without the
// last position and the partition estimate, with the fuel summaries and the
// fuel statistic samples.
#include "core/samples/DriveFuelRecords.h"
#include "online/accounts/OLDRRecords.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/OLIFMonitorRecords.h"
#include "online/core/net/OLCBNRecords.h"
#include "systemlib/system/systemapi.h"

class IOLIFFuelMgr {
public:
    // The trailing numbers count the virtual methods from 0 in declaration order. On the usual
    // ABIs that order fixes the vtable slots, so inserting or moving a method shifts the later
    // ones and breaks callers built against the old order.
    virtual int GetMonitorItemCnt(int* count) = 0;                                                        // 0
    virtual int GetMonitorItemByIdx(int index, tagOLMonitorItem_t* item) = 0;                             // 1
    virtual int GetMonitorItemById(int itemId, tagOLMonitorItem_t* item) = 0;                             // 2
    virtual int GetMonitorItemMinMaxValueInNumber(int itemId, tagOLMonitorValue_t* min,
                                                  tagOLMonitorValue_t* max) = 0;                          // 3
    virtual int GetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* values) = 0;                   // 4
    virtual int GetAddTourInfo(const _taguuid_t* vehicle, tagOLFuelTourSummary_t* out) = 0;               // 5
    virtual int GetCurTourInfo(const _taguuid_t* vehicle, tagOLFuelTourSummary_t* out) = 0;               // 6
    virtual int ClearAddTourInfo(const _taguuid_t* vehicle) = 0;                                          // 7
    virtual int ClearCurTourInfo(const _taguuid_t* vehicle) = 0;                                          // 8
    // No handle comes back: EndSearchSamples and the readers below name no vehicle, so the object
    // itself has to hold the search they refer to.
    virtual int BeginSearchSamples(const _taguuid_t* vehicle, int begin, int end, int timeSpanKind,
                                   IOLIFSearchSink* sink) = 0;                                            // 9
    virtual int EndSearchSamples() = 0;                                                                   // 10
    virtual int GetSearchSamplesCnt(int* count) = 0;                                                      // 11
    virtual int GetSearchSamples(int index, Obd2Core::tagVFuelSampleItem_t* out) = 0;                     // 12
    // vehicle is non-const here because it is an output, reporting the search's parameters instead
    // of selecting a search.
    virtual int GetSearchSamplesParam(_taguuid_t* vehicle, int* begin, int* end, int* timeSpanKind) = 0;  // 13
    // The parameter types match BeginSearchSamples exactly, but the fourth value is recvCnt
    // instead of timeSpanKind, so confusing the two calls still compiles.
    virtual int BeginSearchTours(const _taguuid_t* vehicle, int begin, int end, int recvCnt,
                                 IOLIFSearchSink* sink) = 0;                                              // 14
    virtual int NextSearchTours() = 0;                                                                    // 15
    virtual int EndSearchTours() = 0;                                                                     // 16
    virtual int GetSearchToursCnt(int* count) = 0;                                                        // 17
    virtual int GetSearchTours(int index, tagOLCBNTourInfo_t* out) = 0;                                   // 18
    virtual int GetSearchToursUpdateTime(int* time) = 0;                                                  // 19
    virtual int GetSearchToursParam(_taguuid_t* vehicle, int* begin, int* end) = 0;                       // 20
    virtual int BeginDownloadTour(const _taguuid_t* vehicle, const _taguuid_t* tour,
                                  IOLIFSearchSink* sink) = 0;                                             // 21
    virtual int EndDownloadTour() = 0;                                                                    // 22
    // The InRelTour readers below name no tour, so they belong between this call and EndRelTour.
    virtual int BeginRelTour(const _taguuid_t* vehicle, const _taguuid_t* tour) = 0;                      // 23
    virtual int EndRelTour() = 0;                                                                         // 24
    virtual int IsSupportItemInRelTour(int itemId, int* supported) = 0;                                   // 25
    // ratios has no capacity argument; count is the only size passed for the two arrays.
    virtual int GetProportionStatInRelTour(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                           int* ratios) = 0;                                              // 26
    virtual int GetContinuousStatInRelTour(int itemId, int timeSpanKind, tagOLMonitorValueSamples_t* out) = 0;  // 27
    // The double pointer hands back the address of an array and count its length; the caller
    // passes no buffer, unlike with ratios above.
    virtual int GetTrackShapePointsInRelTour(int* count, tagPoint_t** points) = 0;                        // 28
    virtual int GetTrackWeightSections(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                       int* sectionCount, tagOLGeoWeightSection_t** sections) = 0;        // 29
    virtual int GetTrackWeightImportPois(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                         int* poiCount, tagOLGeoImportantPoi_t** pois) = 0;               // 30

protected:
    // Protected and non-virtual, so code holding only an interface pointer cannot delete the
    // object through it.
    ~IOLIFFuelMgr() = default;
};

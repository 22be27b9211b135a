/*
 * Declares pure virtual calls only and holds no data. Results come back through pointer arguments,
 * which leaves the int for the call's own answer. The sample and tour searches share one pattern:
 * a Begin call with vehicle, range and sink, then a count, entries by index and the search's
 * parameters, and an End call. The related-tour calls name neither vehicle nor tour, so they
 * depend on the pair given to BeginRelTour.
 */
#pragma once
// The drive-record block of the online interface: monitor items, tour
// summaries, the last position, statistic-sample and tour searches, the tour
// download and the statistics of one related tour.
#include "core/samples/DriveFuelRecords.h"
#include "online/accounts/OLDRRecords.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/OLIFMonitorRecords.h"
#include "online/core/net/OLCBNRecords.h"
#include "systemlib/system/systemapi.h"

// The numbers behind the declarations count their positions from 0. Callers reach the methods
// through the virtual table, so inserting or moving one means rebuilding everything that uses the
// interface.
class IOLIFDRMgr {
public:
    virtual int GetMonitorItemCnt(int* count) = 0;                                                        // 0
    // Takes a position in the list, while the next call takes an item id. Both are plain int, so
    // the compiler does not notice a mix-up.
    virtual int GetMonitorItemByIdx(int index, tagOLMonitorItem_t* item) = 0;                             // 1
    virtual int GetMonitorItemById(int itemId, tagOLMonitorItem_t* item) = 0;                             // 2
    virtual int GetMonitorItemMinMaxValueInNumber(int itemId, tagOLMonitorValue_t* min,
                                                  tagOLMonitorValue_t* max) = 0;                          // 3
    virtual int GetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* values) = 0;                   // 4
    virtual int GetAddTourInfo(const _taguuid_t* vehicle, tagOLDRTourSummary_t* out) = 0;                 // 5
    virtual int GetCurTourInfo(const _taguuid_t* vehicle, tagOLDRTourSummary_t* out) = 0;                 // 6
    virtual int ClearAddTourInfo(const _taguuid_t* vehicle) = 0;                                          // 7
    virtual int ClearCurTourInfo(const _taguuid_t* vehicle) = 0;                                          // 8
    virtual int GetLastValidPos(const _taguuid_t* vehicle, tagPoint_t* pos) = 0;                          // 9
    virtual int BeginSearchSamples(const _taguuid_t* vehicle, int begin, int end, int timeSpanKind,
                                   IOLIFSearchSink* sink) = 0;                                            // 10
    virtual int EndSearchSamples() = 0;                                                                   // 11
    virtual int GetSearchSamplesCnt(int* count) = 0;                                                      // 12
    virtual int GetSearchSamples(int index, Obd2Core::tagVDRSampleItem_t* out) = 0;                       // 13
    virtual int GetSearchSamplesParam(_taguuid_t* vehicle, int* begin, int* end, int* timeSpanKind) = 0;  // 14
    // Unlike the sample search, it takes a recvCnt instead of a timeSpanKind; GetSearchToursParam
    // gives back vehicle, begin and end, but not recvCnt.
    virtual int BeginSearchTours(const _taguuid_t* vehicle, int begin, int end, int recvCnt,
                                 IOLIFSearchSink* sink) = 0;                                              // 15
    virtual int NextSearchTours() = 0;                                                                    // 16
    virtual int EndSearchTours() = 0;                                                                     // 17
    virtual int GetSearchToursCnt(int* count) = 0;                                                        // 18
    virtual int GetSearchTours(int index, tagOLCBNTourInfo_t* out) = 0;                                   // 19
    virtual int GetSearchToursUpdateTime(int* time) = 0;                                                  // 20
    virtual int GetSearchToursParam(_taguuid_t* vehicle, int* begin, int* end) = 0;                       // 21
    virtual int BeginDownloadTour(const _taguuid_t* vehicle, const _taguuid_t* tour,
                                  IOLIFSearchSink* sink) = 0;                                             // 22
    virtual int EndDownloadTour() = 0;                                                                    // 23
    // Takes no sink, unlike the searches and the download.
    virtual int BeginRelTour(const _taguuid_t* vehicle, const _taguuid_t* tour) = 0;                      // 24
    virtual int EndRelTour() = 0;                                                                         // 25
    virtual int IsSupportItemInRelTour(int itemId, int* supported) = 0;                                   // 26
    // The partition records filled here have the type that the proportion, section and import-poi
    // calls take as input together with a count.
    virtual int GetEstimatePartionParamsInRelTour(int itemId, int timeSpanKind, int* count,
                                                  tagOLMonitorItemPartitionParam_t* params) = 0;          // 27
    virtual int GetProportionStatInRelTour(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                           int* ratios) = 0;                                              // 28
    virtual int GetContinuousStatInRelTour(int itemId, int timeSpanKind, tagOLMonitorValueSamples_t* out) = 0;  // 29
    // The double pointer lets the method supply the array's address itself, where the call for
    // partition parameters writes into records the caller provides. The section and poi calls
    // below work the same way.
    virtual int GetTrackShapePointsInRelTour(int* count, tagPoint_t** points) = 0;                        // 30
    virtual int GetTrackWeightSections(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                       int* sectionCount, tagOLGeoWeightSection_t** sections) = 0;        // 31
    virtual int GetTrackWeightImportPois(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                         int* poiCount, tagOLGeoImportantPoi_t** pois) = 0;               // 32

protected:
    // Protected and not virtual: nobody can delete an object through this interface, and the
    // destructor takes no place in the virtual table, so the numbering above holds.
    ~IOLIFDRMgr() = default;
};

/*
 * Declares the drive-record calls as free functions with int results, so callers need neither the
 * controller nor the facade object. Plain getters write through the caller's pointers, while the
 * two searches and the download run as Begin/End pairs that report through a sink record. A Begin
 * that answers 0 should be matched by its End, since that is what removes the registered sink
 * wrapper.
 */
#pragma once
// The flat functions of the drive-record block: each reaches the controller's
// drive-record facade; searches and the download wrap the caller's C record.
#include "online/accounts/IOLIFDRMgr.h"
#include "online/core/api/OLIFSinkRecords.h"

int OLDRGetMonitorItemCnt(int* count);
int OLDRGetMonitorItemByIdx(int index, tagOLMonitorItem_t* item);
int OLDRGetMonitorItemById(int itemId, tagOLMonitorItem_t* item);
int OLDRGetMonitorItemMinMaxValueInNumber(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max);
int OLDRGetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* values);
int OLDRGetAddTourInfo(const _taguuid_t* vehicle, tagOLDRTourSummary_t* out);
int OLDRGetCurTourInfo(const _taguuid_t* vehicle, tagOLDRTourSummary_t* out);
int OLDRClearAddTourInfo(const _taguuid_t* vehicle);
int OLDRClearCurTourInfo(const _taguuid_t* vehicle);
int OLDRGetLastValidPos(const _taguuid_t* vehicle, tagPoint_t* pos);
// Answers -4 for a null sink. On any nonzero answer the new wrapper is already gone and no
// callback will follow.
int OLDRBeginSearchSamples(const _taguuid_t* vehicle, int begin, int end, int timeSpanKind,
                           const tagOLIFSearchSink_t* sink);
// A nonzero answer leaves the sink wrapper registered, so the call has to be repeated to remove
// it.
int OLDREndSearchSamples();
int OLDRGetSearchSamplesCnt(int* count);
int OLDRGetSearchSamples(int index, Obd2Core::tagVDRSampleItem_t* out);
int OLDRGetSearchSamplesParam(_taguuid_t* vehicle, int* begin, int* end, int* timeSpanKind);
int OLDRBeginSearchTours(const _taguuid_t* vehicle, int begin, int end, int recvCnt, const tagOLIFSearchSink_t* sink);
// Goes on with the sink given to OLDRBeginSearchTours; there is no second record to pass.
int OLDRNextSearchTours();
int OLDREndSearchTours();
int OLDRGetSearchToursCnt(int* count);
int OLDRGetSearchTours(int index, tagOLCBNTourInfo_t* out);
int OLDRGetSearchToursUpdateTime(int* time);
int OLDRGetSearchToursParam(_taguuid_t* vehicle, int* begin, int* end);
// Has its own sink, independent of the two searches.
int OLDRBeginDownloadTour(const _taguuid_t* vehicle, const _taguuid_t* tour, const tagOLIFSearchSink_t* sink);
int OLDREndDownloadTour();
int OLDRBeginRelTour(const _taguuid_t* vehicle, const _taguuid_t* tour);
int OLDREndRelTour();
int OLDRIsSupportItemInRelTour(int itemId, int* supported);
int OLDRGetEstimatePartionParamsInRelTour(int itemId, int timeSpanKind, int* count,
                                          tagOLMonitorItemPartitionParam_t* params);
int OLDRGetProportionStatInRelTour(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params, int* ratios);
int OLDRGetContinuousStatInRelTour(int itemId, int timeSpanKind, tagOLMonitorValueSamples_t* out);
// The array comes back through points exactly as the facade provides it, without a copy.
int OLDRGetTrackShapePointsInRelTour(int* count, tagPoint_t** points);
int OLDRGetTrackWeightSections(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params, int* sectionCount,
                               tagOLGeoWeightSection_t** sections);
int OLDRGetTrackWeightImportPois(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params, int* poiCount,
                                 tagOLGeoImportantPoi_t** pois);

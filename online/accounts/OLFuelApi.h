/*
 * Declares the fuel calls as free functions with int results, hiding the controller and its facade
 * from callers. Getters fill the caller's variables directly, whereas the sample search, the tour
 * search and the tour download are Begin/End pairs that report through a sink record. The End of a
 * started pair is needed to drop its sink wrapper.
 */
#pragma once
// The flat functions of the fuel block (there is none for the item lookup by
// id); searches and the download wrap the caller's C record.
#include "online/accounts/IOLIFFuelMgr.h"
#include "online/core/api/OLIFSinkRecords.h"

int OLFuelGetMonitorItemCnt(int* count);
int OLFuelGetMonitorItemByIdx(int index, tagOLMonitorItem_t* item);
int OLFuelGetMonitorItemMinMaxValueInNumber(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max);
int OLFuelGetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* values);
int OLFuelGetAddTourInfo(const _taguuid_t* vehicle, tagOLFuelTourSummary_t* out);
int OLFuelGetCurTourInfo(const _taguuid_t* vehicle, tagOLFuelTourSummary_t* out);
int OLFuelClearAddTourInfo(const _taguuid_t* vehicle);
int OLFuelClearCurTourInfo(const _taguuid_t* vehicle);
// A null sink is refused with -4. After any other nonzero answer the wrapper made for this call
// has been removed as well.
int OLFuelBeginSearchSamples(const _taguuid_t* vehicle, int begin, int end, int timeSpanKind,
                             const tagOLIFSearchSink_t* sink);
// The sink wrapper is removed only when this answers 0; otherwise it stays registered.
int OLFuelEndSearchSamples();
int OLFuelGetSearchSamplesCnt(int* count);
int OLFuelGetSearchSamples(int index, Obd2Core::tagVFuelSampleItem_t* out);
int OLFuelGetSearchSamplesParam(_taguuid_t* vehicle, int* begin, int* end, int* timeSpanKind);
int OLFuelBeginSearchTours(const _taguuid_t* vehicle, int begin, int end, int recvCnt, const tagOLIFSearchSink_t* sink);
// Takes no sink because the one from OLFuelBeginSearchTours remains in use.
int OLFuelNextSearchTours();
int OLFuelEndSearchTours();
int OLFuelGetSearchToursCnt(int* count);
int OLFuelGetSearchTours(int index, tagOLCBNTourInfo_t* out);
int OLFuelGetSearchToursUpdateTime(int* time);
int OLFuelGetSearchToursParam(_taguuid_t* vehicle, int* begin, int* end);
// Keeps its sink apart from those of the searches.
int OLFuelBeginDownloadTour(const _taguuid_t* vehicle, const _taguuid_t* tour, const tagOLIFSearchSink_t* sink);
int OLFuelEndDownloadTour();
int OLFuelBeginRelTour(const _taguuid_t* vehicle, const _taguuid_t* tour);
int OLFuelEndRelTour();
int OLFuelIsSupportItemInRelTour(int itemId, int* supported);
int OLFuelGetProportionStatInRelTour(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                     int* ratios);
int OLFuelGetContinuousStatInRelTour(int itemId, int timeSpanKind, tagOLMonitorValueSamples_t* out);
// points receives the facade's array pointer as it is, without a copy made here.
int OLFuelGetTrackShapePointsInRelTour(int* count, tagPoint_t** points);
int OLFuelGetTrackWeightSections(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                 int* sectionCount, tagOLGeoWeightSection_t** sections);
int OLFuelGetTrackWeightImportPois(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params, int* poiCount,
                                   tagOLGeoImportantPoi_t** pois);

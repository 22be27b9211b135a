/*
 * Exports the drive-record facade as plain functions that return an int. Each function packs its
 * arguments into a lambda, and Call runs that lambda on the IOLIFDRMgr of the controller and
 * passes its answer back. The sample search, the tour search and the tour download also need a
 * sink, so their Begin functions register a wrapper and keep its id in a file variable until the
 * matching End succeeds. Results are fetched by separate getters between Begin and End. Pointers
 * other than the sink record go to the facade unchecked.
 */
#include "online/accounts/OLDRApi.h"

#include "online/accounts/OLFlatWrapperCall.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/COLSearchSinkWrapper.h"

namespace {

// The wrapper ids of the running search, tour search and download (0: none).
int g_searchSamplesSink = 0;
// Separate from the sample search's id, so that ending one search leaves the wrapper of the other
// registered.
int g_searchToursSink = 0;
int g_downloadTourSink = 0;

// The one route to the facade in this file. The getter is passed as a member pointer, so the
// facade is looked up anew for each call and no pointer to it is kept here. The lambdas capture
// the arguments by reference and therefore must not be stored beyond the call. The -7 matches the
// code OLFlatSingleShot gives when there is no wrapper registry.
template <class TCall>
int Call(TCall&& call)
{
    // Held for the call: a release waits for it (COLCtrlLease.h).
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetDRMgr);
}

}  // namespace

int OLDRGetMonitorItemCnt(int* count)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetMonitorItemCnt(count); });
}

int OLDRGetMonitorItemByIdx(int index, tagOLMonitorItem_t* item)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetMonitorItemByIdx(index, item); });
}

int OLDRGetMonitorItemById(int itemId, tagOLMonitorItem_t* item)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetMonitorItemById(itemId, item); });
}

int OLDRGetMonitorItemMinMaxValueInNumber(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetMonitorItemMinMaxValueInNumber(itemId, min, max); });
}

int OLDRGetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* values)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetMonitorItemsInEnum(itemId, values); });
}

int OLDRGetAddTourInfo(const _taguuid_t* vehicle, tagOLDRTourSummary_t* out)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetAddTourInfo(vehicle, out); });
}

int OLDRGetCurTourInfo(const _taguuid_t* vehicle, tagOLDRTourSummary_t* out)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetCurTourInfo(vehicle, out); });
}

int OLDRClearAddTourInfo(const _taguuid_t* vehicle)
{
    return Call([&](IOLIFDRMgr* f) { return f->ClearAddTourInfo(vehicle); });
}

int OLDRClearCurTourInfo(const _taguuid_t* vehicle)
{
    return Call([&](IOLIFDRMgr* f) { return f->ClearCurTourInfo(vehicle); });
}

int OLDRGetLastValidPos(const _taguuid_t* vehicle, tagPoint_t* pos)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetLastValidPos(vehicle, pos); });
}

// A null sink gives -4 before the facade's Begin is reached. Otherwise the wrapper is registered
// first, so a callback that arrives while BeginSearchSamples is still running already finds it.
// With id 5 stored from a running search, a refused second Begin removes only its own new wrapper
// and leaves 5 in place.
int OLDRBeginSearchSamples(const _taguuid_t* vehicle, int begin, int end, int timeSpanKind,
                           const tagOLIFSearchSink_t* sink)
{
    return Call([&](IOLIFDRMgr* f) {
        return OLFlatBegin<COLSearchSinkWrapper>(&g_searchSamplesSink, sink, [&](COLSearchSinkWrapper* wrapper) {
            // The facade receives the wrapper, not the caller's record.
            return f->BeginSearchSamples(vehicle, begin, end, timeSpanKind, wrapper);
        });
    });
}

int OLDREndSearchSamples()
{
    // The facade's End runs before the wrapper is removed, so the sink is still registered while
    // the search shuts down. If the stored id is 5, an answer of 0 removes wrapper 5 and sets the
    // variable to 0; any other answer keeps 5, and End can be called again.
    return Call([&](IOLIFDRMgr* f) { return OLFlatEnd(&g_searchSamplesSink, [&] { return f->EndSearchSamples(); }); });
}

int OLDRGetSearchSamplesCnt(int* count)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetSearchSamplesCnt(count); });
}

int OLDRGetSearchSamples(int index, Obd2Core::tagVDRSampleItem_t* out)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetSearchSamples(index, out); });
}

int OLDRGetSearchSamplesParam(_taguuid_t* vehicle, int* begin, int* end, int* timeSpanKind)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetSearchSamplesParam(vehicle, begin, end, timeSpanKind); });
}

// Works like OLDRBeginSearchSamples but stores its id in g_searchToursSink, so both searches can
// have a wrapper registered at once.
int OLDRBeginSearchTours(const _taguuid_t* vehicle, int begin, int end, int recvCnt, const tagOLIFSearchSink_t* sink)
{
    return Call([&](IOLIFDRMgr* f) {
        return OLFlatBegin<COLSearchSinkWrapper>(&g_searchToursSink, sink, [&](COLSearchSinkWrapper* wrapper) {
            return f->BeginSearchTours(vehicle, begin, end, recvCnt, wrapper);
        });
    });
}

// Takes no sink and leaves g_searchToursSink alone: the wrapper registered by OLDRBeginSearchTours
// stays in place until OLDREndSearchTours succeeds.
int OLDRNextSearchTours()
{
    return Call([&](IOLIFDRMgr* f) { return f->NextSearchTours(); });
}

int OLDREndSearchTours()
{
    // With a stored id of 0 the facade's End is still called; only the removal is skipped.
    return Call([&](IOLIFDRMgr* f) { return OLFlatEnd(&g_searchToursSink, [&] { return f->EndSearchTours(); }); });
}

int OLDRGetSearchToursCnt(int* count)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetSearchToursCnt(count); });
}

int OLDRGetSearchTours(int index, tagOLCBNTourInfo_t* out)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetSearchTours(index, out); });
}

int OLDRGetSearchToursUpdateTime(int* time)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetSearchToursUpdateTime(time); });
}

int OLDRGetSearchToursParam(_taguuid_t* vehicle, int* begin, int* end)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetSearchToursParam(vehicle, begin, end); });
}

// The third pair, with its own id variable. Both uuids are passed on as pointers and are not
// copied here.
int OLDRBeginDownloadTour(const _taguuid_t* vehicle, const _taguuid_t* tour, const tagOLIFSearchSink_t* sink)
{
    return Call([&](IOLIFDRMgr* f) {
        return OLFlatBegin<COLSearchSinkWrapper>(&g_downloadTourSink, sink, [&](COLSearchSinkWrapper* wrapper) {
            return f->BeginDownloadTour(vehicle, tour, wrapper);
        });
    });
}

int OLDREndDownloadTour()
{
    return Call([&](IOLIFDRMgr* f) { return OLFlatEnd(&g_downloadTourSink, [&] { return f->EndDownloadTour(); }); });
}

// Unlike the download, this takes no sink, so no wrapper is registered and OLDREndRelTour has none
// to remove.
int OLDRBeginRelTour(const _taguuid_t* vehicle, const _taguuid_t* tour)
{
    return Call([&](IOLIFDRMgr* f) { return f->BeginRelTour(vehicle, tour); });
}

int OLDREndRelTour()
{
    return Call([&](IOLIFDRMgr* f) { return f->EndRelTour(); });
}

int OLDRIsSupportItemInRelTour(int itemId, int* supported)
{
    return Call([&](IOLIFDRMgr* f) { return f->IsSupportItemInRelTour(itemId, supported); });
}

int OLDRGetEstimatePartionParamsInRelTour(int itemId, int timeSpanKind, int* count,
                                          tagOLMonitorItemPartitionParam_t* params)
{
    return Call(
        [&](IOLIFDRMgr* f) { return f->GetEstimatePartionParamsInRelTour(itemId, timeSpanKind, count, params); });
}

int OLDRGetProportionStatInRelTour(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params, int* ratios)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetProportionStatInRelTour(itemId, count, params, ratios); });
}

int OLDRGetContinuousStatInRelTour(int itemId, int timeSpanKind, tagOLMonitorValueSamples_t* out)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetContinuousStatInRelTour(itemId, timeSpanKind, out); });
}

// The array pointer is handed through as the facade sets it; this layer neither copies nor frees
// the points.
int OLDRGetTrackShapePointsInRelTour(int* count, tagPoint_t** points)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetTrackShapePointsInRelTour(count, points); });
}

int OLDRGetTrackWeightSections(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params, int* sectionCount,
                               tagOLGeoWeightSection_t** sections)
{
    return Call(
        [&](IOLIFDRMgr* f) { return f->GetTrackWeightSections(itemId, count, params, sectionCount, sections); });
}

int OLDRGetTrackWeightImportPois(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params, int* poiCount,
                                 tagOLGeoImportantPoi_t** pois)
{
    return Call([&](IOLIFDRMgr* f) { return f->GetTrackWeightImportPois(itemId, count, params, poiCount, pois); });
}

/*
 * Exports the fuel facade as plain functions that return an int, built the same way as the
 * drive-record ones. Call fetches the controller's IOLIFFuelMgr and runs the given lambda on it,
 * and the lambda's answer becomes the function's answer. Begin functions wrap the caller's sink
 * record and store the wrapper id in a file variable; the matching End removes that wrapper once
 * the facade has agreed to stop. The variables sit in an unnamed namespace, so they are separate
 * from the drive-record variables of the same names.
 */
#include "online/accounts/OLFuelApi.h"

#include "online/accounts/OLFlatWrapperCall.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/COLSearchSinkWrapper.h"

namespace {

// The wrapper ids of the running search, tour search and download (0: none).
int g_searchSamplesSink = 0;
// One id per pair: ending the sample search or the download does not touch the tour search's
// wrapper.
int g_searchToursSink = 0;
int g_downloadTourSink = 0;

// Passes the getter as a member pointer so that the facade is fetched for each call; keeping the
// facade pointer between calls would bypass the hold described below. The lambdas refer to the
// caller's arguments by reference and are only valid during the call.
template <class TCall>
int Call(TCall&& call)
{
    // Held for the call: a release waits for it (COLCtrlLease.h).
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetFuelMgr);
}

}  // namespace

int OLFuelGetMonitorItemCnt(int* count)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetMonitorItemCnt(count); });
}

int OLFuelGetMonitorItemByIdx(int index, tagOLMonitorItem_t* item)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetMonitorItemByIdx(index, item); });
}

int OLFuelGetMonitorItemMinMaxValueInNumber(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetMonitorItemMinMaxValueInNumber(itemId, min, max); });
}

int OLFuelGetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* values)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetMonitorItemsInEnum(itemId, values); });
}

int OLFuelGetAddTourInfo(const _taguuid_t* vehicle, tagOLFuelTourSummary_t* out)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetAddTourInfo(vehicle, out); });
}

int OLFuelGetCurTourInfo(const _taguuid_t* vehicle, tagOLFuelTourSummary_t* out)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetCurTourInfo(vehicle, out); });
}

int OLFuelClearAddTourInfo(const _taguuid_t* vehicle)
{
    return Call([&](IOLIFFuelMgr* f) { return f->ClearAddTourInfo(vehicle); });
}

int OLFuelClearCurTourInfo(const _taguuid_t* vehicle)
{
    return Call([&](IOLIFFuelMgr* f) { return f->ClearCurTourInfo(vehicle); });
}

// OLFlatBegin checks the sink (-4 when null), registers the wrapper and then runs the inner
// lambda. Only an answer of 0 stores the new id. A refused start removes the new wrapper and
// leaves the previous id, so a search already running can still be ended.
int OLFuelBeginSearchSamples(const _taguuid_t* vehicle, int begin, int end, int timeSpanKind,
                             const tagOLIFSearchSink_t* sink)
{
    return Call([&](IOLIFFuelMgr* f) {
        return OLFlatBegin<COLSearchSinkWrapper>(&g_searchSamplesSink, sink, [&](COLSearchSinkWrapper* wrapper) {
            return f->BeginSearchSamples(vehicle, begin, end, timeSpanKind, wrapper);
        });
    });
}

int OLFuelEndSearchSamples()
{
    // Ends the search first and removes the wrapper second. For a stored id of 8, an answer of 0
    // removes wrapper 8 and resets the variable, while a nonzero answer changes nothing and leaves
    // 8 for the next attempt.
    return Call(
        [&](IOLIFFuelMgr* f) { return OLFlatEnd(&g_searchSamplesSink, [&] { return f->EndSearchSamples(); }); });
}

int OLFuelGetSearchSamplesCnt(int* count)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetSearchSamplesCnt(count); });
}

// Fills the fuel sample type, which differs from the drive-record one; the tour results further
// down share tagOLCBNTourInfo_t with the drive-record side.
int OLFuelGetSearchSamples(int index, Obd2Core::tagVFuelSampleItem_t* out)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetSearchSamples(index, out); });
}

int OLFuelGetSearchSamplesParam(_taguuid_t* vehicle, int* begin, int* end, int* timeSpanKind)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetSearchSamplesParam(vehicle, begin, end, timeSpanKind); });
}

int OLFuelBeginSearchTours(const _taguuid_t* vehicle, int begin, int end, int recvCnt, const tagOLIFSearchSink_t* sink)
{
    return Call([&](IOLIFFuelMgr* f) {
        return OLFlatBegin<COLSearchSinkWrapper>(&g_searchToursSink, sink, [&](COLSearchSinkWrapper* wrapper) {
            return f->BeginSearchTours(vehicle, begin, end, recvCnt, wrapper);
        });
    });
}

// Registers nothing new: the tour search keeps the wrapper made by OLFuelBeginSearchTours.
int OLFuelNextSearchTours()
{
    return Call([&](IOLIFFuelMgr* f) { return f->NextSearchTours(); });
}

int OLFuelEndSearchTours()
{
    // The manager's answer is returned unchanged, whether or not a wrapper was removed.
    return Call([&](IOLIFFuelMgr* f) { return OLFlatEnd(&g_searchToursSink, [&] { return f->EndSearchTours(); }); });
}

int OLFuelGetSearchToursCnt(int* count)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetSearchToursCnt(count); });
}

int OLFuelGetSearchTours(int index, tagOLCBNTourInfo_t* out)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetSearchTours(index, out); });
}

int OLFuelGetSearchToursUpdateTime(int* time)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetSearchToursUpdateTime(time); });
}

int OLFuelGetSearchToursParam(_taguuid_t* vehicle, int* begin, int* end)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetSearchToursParam(vehicle, begin, end); });
}

// Uses g_downloadTourSink, so a download can run beside either search without overwriting its
// wrapper id.
int OLFuelBeginDownloadTour(const _taguuid_t* vehicle, const _taguuid_t* tour, const tagOLIFSearchSink_t* sink)
{
    return Call([&](IOLIFFuelMgr* f) {
        return OLFlatBegin<COLSearchSinkWrapper>(&g_downloadTourSink, sink, [&](COLSearchSinkWrapper* wrapper) {
            return f->BeginDownloadTour(vehicle, tour, wrapper);
        });
    });
}

int OLFuelEndDownloadTour()
{
    return Call([&](IOLIFFuelMgr* f) { return OLFlatEnd(&g_downloadTourSink, [&] { return f->EndDownloadTour(); }); });
}

// No sink is involved, so the answer is all that this layer reports and no wrapper id has to be
// kept for OLFuelEndRelTour.
int OLFuelBeginRelTour(const _taguuid_t* vehicle, const _taguuid_t* tour)
{
    return Call([&](IOLIFFuelMgr* f) { return f->BeginRelTour(vehicle, tour); });
}

int OLFuelEndRelTour()
{
    return Call([&](IOLIFFuelMgr* f) { return f->EndRelTour(); });
}

int OLFuelIsSupportItemInRelTour(int itemId, int* supported)
{
    return Call([&](IOLIFFuelMgr* f) { return f->IsSupportItemInRelTour(itemId, supported); });
}

int OLFuelGetProportionStatInRelTour(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params, int* ratios)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetProportionStatInRelTour(itemId, count, params, ratios); });
}

int OLFuelGetContinuousStatInRelTour(int itemId, int timeSpanKind, tagOLMonitorValueSamples_t* out)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetContinuousStatInRelTour(itemId, timeSpanKind, out); });
}

int OLFuelGetTrackShapePointsInRelTour(int* count, tagPoint_t** points)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetTrackShapePointsInRelTour(count, points); });
}

// sections is set by the facade directly; nothing is allocated or released at this level. The same
// holds for the points above and the pois below.
int OLFuelGetTrackWeightSections(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                 int* sectionCount, tagOLGeoWeightSection_t** sections)
{
    return Call(
        [&](IOLIFFuelMgr* f) { return f->GetTrackWeightSections(itemId, count, params, sectionCount, sections); });
}

int OLFuelGetTrackWeightImportPois(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params, int* poiCount,
                                   tagOLGeoImportantPoi_t** pois)
{
    return Call([&](IOLIFFuelMgr* f) { return f->GetTrackWeightImportPois(itemId, count, params, poiCount, pois); });
}

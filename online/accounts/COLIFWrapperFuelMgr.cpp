/*
 * Gives callers the fuel manager's methods without a pointer to the manager itself: each call
 * looks the manager up again through MgrOf, runs one lambda on it by way of OLLockedCall and
 * returns the lambda's int. The methods differ only in what they pass on. Sample searches, tour
 * searches, tour downloads and the tour in use are each opened by a Begin call and closed by an
 * End call, and what happens in between is remembered by the manager, not here.
 */
#include "online/accounts/COLIFWrapperFuelMgr.h"

#include "online/accounts/OLLockedCall.h"

namespace {

// The unnamed namespace matters: the drive-record wrapper has a MgrOf and a Locked with the same
// parameters, and with external linkage the two files would clash when linked.
IOLIFFuelMgr* MgrOf(COLMgrCtrl* ctrl)
{
    return ctrl->GetMgrFuel();
}

// A template, because each lambda has a type of its own; this way no std::function is needed to
// carry it.
template <class TCall>
int Locked(TCall&& call)
{
    return OLLockedCall(&MgrOf, static_cast<TCall&&>(call));
}

}  // namespace

int COLIFWrapperFuelMgr::GetMonitorItemCnt(int* count)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetMonitorItemCnt(count); });
}

// The index is not checked here; an index out of range reaches the manager as it is.
int COLIFWrapperFuelMgr::GetMonitorItemByIdx(int index, tagOLMonitorItem_t* item)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetMonitorItemByIdx(index, item); });
}

int COLIFWrapperFuelMgr::GetMonitorItemById(int itemId, tagOLMonitorItem_t* item)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetMonitorItemById(itemId, item); });
}

int COLIFWrapperFuelMgr::GetMonitorItemMinMaxValueInNumber(int itemId, tagOLMonitorValue_t* min,
                                                           tagOLMonitorValue_t* max)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetMonitorItemMinMaxValueInNumber(itemId, min, max); });
}

int COLIFWrapperFuelMgr::GetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* values)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetMonitorItemsInEnum(itemId, values); });
}

// The totals come in the fuel summary type, not the one of the drive-record wrapper, so the two
// GetAddTourInfo methods cannot stand in for each other.
int COLIFWrapperFuelMgr::GetAddTourInfo(const _taguuid_t* vehicle, tagOLFuelTourSummary_t* out)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetAddTourInfo(vehicle, out); });
}

int COLIFWrapperFuelMgr::GetCurTourInfo(const _taguuid_t* vehicle, tagOLFuelTourSummary_t* out)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetCurTourInfo(vehicle, out); });
}

// Clears by vehicle, and separately from ClearCurTourInfo: resetting both summaries takes two
// calls, with a result to test for each.
int COLIFWrapperFuelMgr::ClearAddTourInfo(const _taguuid_t* vehicle)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->ClearAddTourInfo(vehicle); });
}

int COLIFWrapperFuelMgr::ClearCurTourInfo(const _taguuid_t* vehicle)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->ClearCurTourInfo(vehicle); });
}

// begin, end and timeSpanKind are all ints and are passed by position, so keep the order the same
// in the signature and the lambda.
int COLIFWrapperFuelMgr::BeginSearchSamples(const _taguuid_t* vehicle, int begin, int end, int timeSpanKind,
                                            IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->BeginSearchSamples(vehicle, begin, end, timeSpanKind, sink); });
}

int COLIFWrapperFuelMgr::EndSearchSamples()
{
    return Locked([&](IOLIFFuelMgr* m) { return m->EndSearchSamples(); });
}

int COLIFWrapperFuelMgr::GetSearchSamplesCnt(int* count)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetSearchSamplesCnt(count); });
}

// Samples have a fuel type of their own, while GetSearchTours below fills the same
// tagOLCBNTourInfo_t as the drive-record wrapper.
int COLIFWrapperFuelMgr::GetSearchSamples(int index, Obd2Core::tagVFuelSampleItem_t* out)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetSearchSamples(index, out); });
}

// Reads the search settings back from the manager through the four pointers, since this layer
// keeps no copy of what BeginSearchSamples was given.
int COLIFWrapperFuelMgr::GetSearchSamplesParam(_taguuid_t* vehicle, int* begin, int* end, int* timeSpanKind)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetSearchSamplesParam(vehicle, begin, end, timeSpanKind); });
}

int COLIFWrapperFuelMgr::BeginSearchTours(const _taguuid_t* vehicle, int begin, int end, int recvCnt,
                                          IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->BeginSearchTours(vehicle, begin, end, recvCnt, sink); });
}

// Goes on with the search begun by BeginSearchTours, so it makes sense only between that call and
// EndSearchTours.
int COLIFWrapperFuelMgr::NextSearchTours()
{
    return Locked([&](IOLIFFuelMgr* m) { return m->NextSearchTours(); });
}

int COLIFWrapperFuelMgr::EndSearchTours()
{
    return Locked([&](IOLIFFuelMgr* m) { return m->EndSearchTours(); });
}

// Gives the bound for the index of GetSearchTours. NextSearchTours may change it, so ask again
// after each step.
int COLIFWrapperFuelMgr::GetSearchToursCnt(int* count)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetSearchToursCnt(count); });
}

int COLIFWrapperFuelMgr::GetSearchTours(int index, tagOLCBNTourInfo_t* out)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetSearchTours(index, out); });
}

int COLIFWrapperFuelMgr::GetSearchToursUpdateTime(int* time)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetSearchToursUpdateTime(time); });
}

int COLIFWrapperFuelMgr::GetSearchToursParam(_taguuid_t* vehicle, int* begin, int* end)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetSearchToursParam(vehicle, begin, end); });
}

// Has a sink, unlike BeginRelTour, which takes the same two ids and reports only through its
// return value. The sink stays the caller's as far as this layer goes.
int COLIFWrapperFuelMgr::BeginDownloadTour(const _taguuid_t* vehicle, const _taguuid_t* tour, IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->BeginDownloadTour(vehicle, tour, sink); });
}

int COLIFWrapperFuelMgr::EndDownloadTour()
{
    return Locked([&](IOLIFFuelMgr* m) { return m->EndDownloadTour(); });
}

int COLIFWrapperFuelMgr::BeginRelTour(const _taguuid_t* vehicle, const _taguuid_t* tour)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->BeginRelTour(vehicle, tour); });
}

// Ends what BeginRelTour started; the InRelTour methods below belong between the two calls.
int COLIFWrapperFuelMgr::EndRelTour()
{
    return Locked([&](IOLIFFuelMgr* m) { return m->EndRelTour(); });
}

int COLIFWrapperFuelMgr::IsSupportItemInRelTour(int itemId, int* supported)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->IsSupportItemInRelTour(itemId, supported); });
}

// The partition parameters are input only, hence const. There is no method in this wrapper that
// proposes them, so the caller has to bring its own.
int COLIFWrapperFuelMgr::GetProportionStatInRelTour(int itemId, int count,
                                                    const tagOLMonitorItemPartitionParam_t* params, int* ratios)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetProportionStatInRelTour(itemId, count, params, ratios); });
}

int COLIFWrapperFuelMgr::GetContinuousStatInRelTour(int itemId, int timeSpanKind, tagOLMonitorValueSamples_t* out)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetContinuousStatInRelTour(itemId, timeSpanKind, out); });
}

// count and points are both outputs and belong together: read the array only up to the count from
// the same call, and only after looking at the returned int.
int COLIFWrapperFuelMgr::GetTrackShapePointsInRelTour(int* count, tagPoint_t** points)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetTrackShapePointsInRelTour(count, points); });
}

int COLIFWrapperFuelMgr::GetTrackWeightSections(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                                int* sectionCount, tagOLGeoWeightSection_t** sections)
{
    return Locked(
        [&](IOLIFFuelMgr* m) { return m->GetTrackWeightSections(itemId, count, params, sectionCount, sections); });
}

// Two counts are in play: count is the length of params, poiCount is filled for the array placed
// in pois.
int COLIFWrapperFuelMgr::GetTrackWeightImportPois(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                                  int* poiCount, tagOLGeoImportantPoi_t** pois)
{
    return Locked([&](IOLIFFuelMgr* m) { return m->GetTrackWeightImportPois(itemId, count, params, poiCount, pois); });
}

/*
 * Puts one layer between the callers and the drive-record manager: each method wraps the manager's
 * method of the same name in a lambda and sends it through Locked, which passes it to OLLockedCall
 * together with the function that finds the manager. The int that comes back is returned as it is.
 * No state is kept here, so searches, downloads and the tour in use live in the manager, and their
 * Begin, read and End calls are tied together only there.
 */
#include "online/accounts/COLIFWrapperDRMgr.h"

#include "online/accounts/OLLockedCall.h"

namespace {

// Picks the manager for OLLockedCall and fixes the type the lambdas receive. It uses ctrl without
// a test, so it may be called only with a running controller.
IOLIFDRMgr* MgrOf(COLMgrCtrl* ctrl)
{
    return ctrl->GetMgrDR();
}

template <class TCall>
int Locked(TCall&& call)
{
    // The cast does what std::forward does: a temporary lambda is passed on as a temporary and not
    // copied at this step.
    return OLLockedCall(&MgrOf, static_cast<TCall&&>(call));
}

}  // namespace

int COLIFWrapperDRMgr::GetMonitorItemCnt(int* count)
{
    // The lambda captures by reference, here and in the methods below, so it has to run before
    // OLLockedCall returns; kept for later, it would refer to parameters that are gone.
    return Locked([&](IOLIFDRMgr* m) { return m->GetMonitorItemCnt(count); });
}

int COLIFWrapperDRMgr::GetMonitorItemByIdx(int index, tagOLMonitorItem_t* item)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetMonitorItemByIdx(index, item); });
}

// Takes an item id where GetMonitorItemByIdx takes a position. Both are plain ints, so the
// compiler does not notice a mix-up.
int COLIFWrapperDRMgr::GetMonitorItemById(int itemId, tagOLMonitorItem_t* item)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetMonitorItemById(itemId, item); });
}

int COLIFWrapperDRMgr::GetMonitorItemMinMaxValueInNumber(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetMonitorItemMinMaxValueInNumber(itemId, min, max); });
}

int COLIFWrapperDRMgr::GetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* values)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetMonitorItemsInEnum(itemId, values); });
}

int COLIFWrapperDRMgr::GetAddTourInfo(const _taguuid_t* vehicle, tagOLDRTourSummary_t* out)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetAddTourInfo(vehicle, out); });
}

int COLIFWrapperDRMgr::GetCurTourInfo(const _taguuid_t* vehicle, tagOLDRTourSummary_t* out)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetCurTourInfo(vehicle, out); });
}

int COLIFWrapperDRMgr::ClearAddTourInfo(const _taguuid_t* vehicle)
{
    return Locked([&](IOLIFDRMgr* m) { return m->ClearAddTourInfo(vehicle); });
}

int COLIFWrapperDRMgr::ClearCurTourInfo(const _taguuid_t* vehicle)
{
    return Locked([&](IOLIFDRMgr* m) { return m->ClearCurTourInfo(vehicle); });
}

// The point is cleared before Locked, so it reads (0, 0) even if the call never gets as far as the
// manager. A null pos skips the clearing and is still passed on.
int COLIFWrapperDRMgr::GetLastValidPos(const _taguuid_t* vehicle, tagPoint_t* pos)
{
    // A vehicle without position leaves the point as it is: the screens then see (0, 0).
    if (pos != nullptr) {
        *pos = tagPoint_t{};
    }
    return Locked([&](IOLIFDRMgr* m) { return m->GetLastValidPos(vehicle, pos); });
}

// The sink is only passed on; this layer neither keeps nor frees it.
int COLIFWrapperDRMgr::BeginSearchSamples(const _taguuid_t* vehicle, int begin, int end, int timeSpanKind,
                                          IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFDRMgr* m) { return m->BeginSearchSamples(vehicle, begin, end, timeSpanKind, sink); });
}

int COLIFWrapperDRMgr::EndSearchSamples()
{
    return Locked([&](IOLIFDRMgr* m) { return m->EndSearchSamples(); });
}

// The count and the samples are fetched in separate calls. This layer holds nothing between them,
// so it does not promise that a count still fits when GetSearchSamples is called with an index.
int COLIFWrapperDRMgr::GetSearchSamplesCnt(int* count)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetSearchSamplesCnt(count); });
}

int COLIFWrapperDRMgr::GetSearchSamples(int index, Obd2Core::tagVDRSampleItem_t* out)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetSearchSamples(index, out); });
}

// Here vehicle is an output, unlike the const pointer of BeginSearchSamples: the four pointers are
// for the manager to fill.
int COLIFWrapperDRMgr::GetSearchSamplesParam(_taguuid_t* vehicle, int* begin, int* end, int* timeSpanKind)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetSearchSamplesParam(vehicle, begin, end, timeSpanKind); });
}

// The fourth number is recvCnt, where BeginSearchSamples has timeSpanKind. All four are ints, so a
// wrong order would still compile.
int COLIFWrapperDRMgr::BeginSearchTours(const _taguuid_t* vehicle, int begin, int end, int recvCnt,
                                        IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFDRMgr* m) { return m->BeginSearchTours(vehicle, begin, end, recvCnt, sink); });
}

// Has no arguments, so where to go on from has to come from what the manager kept of
// BeginSearchTours.
int COLIFWrapperDRMgr::NextSearchTours()
{
    return Locked([&](IOLIFDRMgr* m) { return m->NextSearchTours(); });
}

int COLIFWrapperDRMgr::EndSearchTours()
{
    return Locked([&](IOLIFDRMgr* m) { return m->EndSearchTours(); });
}

int COLIFWrapperDRMgr::GetSearchToursCnt(int* count)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetSearchToursCnt(count); });
}

int COLIFWrapperDRMgr::GetSearchTours(int index, tagOLCBNTourInfo_t* out)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetSearchTours(index, out); });
}

int COLIFWrapperDRMgr::GetSearchToursUpdateTime(int* time)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetSearchToursUpdateTime(time); });
}

int COLIFWrapperDRMgr::GetSearchToursParam(_taguuid_t* vehicle, int* begin, int* end)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetSearchToursParam(vehicle, begin, end); });
}

// vehicle and tour have the same type, so only their order tells them apart.
int COLIFWrapperDRMgr::BeginDownloadTour(const _taguuid_t* vehicle, const _taguuid_t* tour, IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFDRMgr* m) { return m->BeginDownloadTour(vehicle, tour, sink); });
}

int COLIFWrapperDRMgr::EndDownloadTour()
{
    return Locked([&](IOLIFDRMgr* m) { return m->EndDownloadTour(); });
}

// The InRelTour methods below name no tour; they work on the one chosen here, until EndRelTour.
int COLIFWrapperDRMgr::BeginRelTour(const _taguuid_t* vehicle, const _taguuid_t* tour)
{
    return Locked([&](IOLIFDRMgr* m) { return m->BeginRelTour(vehicle, tour); });
}

int COLIFWrapperDRMgr::EndRelTour()
{
    return Locked([&](IOLIFDRMgr* m) { return m->EndRelTour(); });
}

int COLIFWrapperDRMgr::IsSupportItemInRelTour(int itemId, int* supported)
{
    return Locked([&](IOLIFDRMgr* m) { return m->IsSupportItemInRelTour(itemId, supported); });
}

// count is a pointer here and a plain value in GetProportionStatInRelTour: this call gives out
// partition parameters, the other one takes them in.
int COLIFWrapperDRMgr::GetEstimatePartionParamsInRelTour(int itemId, int timeSpanKind, int* count,
                                                         tagOLMonitorItemPartitionParam_t* params)
{
    return Locked(
        [&](IOLIFDRMgr* m) { return m->GetEstimatePartionParamsInRelTour(itemId, timeSpanKind, count, params); });
}

int COLIFWrapperDRMgr::GetProportionStatInRelTour(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                                  int* ratios)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetProportionStatInRelTour(itemId, count, params, ratios); });
}

int COLIFWrapperDRMgr::GetContinuousStatInRelTour(int itemId, int timeSpanKind, tagOLMonitorValueSamples_t* out)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetContinuousStatInRelTour(itemId, timeSpanKind, out); });
}

// Passes the address of the caller's pointer, so that the manager can set it to an array. Nothing
// is allocated or freed in this layer.
int COLIFWrapperDRMgr::GetTrackShapePointsInRelTour(int* count, tagPoint_t** points)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetTrackShapePointsInRelTour(count, points); });
}

// count belongs to the params passed in, sectionCount to the sections handed out.
int COLIFWrapperDRMgr::GetTrackWeightSections(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                              int* sectionCount, tagOLGeoWeightSection_t** sections)
{
    return Locked(
        [&](IOLIFDRMgr* m) { return m->GetTrackWeightSections(itemId, count, params, sectionCount, sections); });
}

int COLIFWrapperDRMgr::GetTrackWeightImportPois(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                                int* poiCount, tagOLGeoImportantPoi_t** pois)
{
    return Locked([&](IOLIFDRMgr* m) { return m->GetTrackWeightImportPois(itemId, count, params, poiCount, pois); });
}

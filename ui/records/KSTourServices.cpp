/*
 * Binds each service the tour screens call to the facade's managers, the map geocoder or the
 * shell. The functions that need a manager fetch it anew on each call and answer false, 0, null or
 * a blank value when there is none, so callers need no check of their own for a missing manager. A
 * tour search is keyed by vehicle: next, count, get and end take the id that begin was given. The
 * screens share one instance through shared().
 */
#include "ui/records/KSTourServices.h"

#include "client/facade/DEZUVDriveRecordMgr.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVVehicleDynaInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "platform/map/CMapReverseGeocoder.h"
#include "ui/shell/StaticTools.h"

namespace {
std::shared_ptr<DEZUVGlobalMgr> g() { return DEZUVGlobalMgr::getInstance(); }
// Fetched per call and not stored in the functions, so none of them holds on to a manager between
// calls.
std::shared_ptr<DEZUVDriveRecordMgr> dr() { return g()->driveRecordMgr(); }
}  // namespace

// Built on first use and handed out by mutable reference: a function replaced here is what later
// callers through shared() get. Assigning facade() to it restores the defaults.
KSTourServices& KSTourServices::shared() {
    static KSTourServices services = facade();
    return services;
}

KSTourServices KSTourServices::facade() {
    KSTourServices s;
    s.isLogined = [] { return g()->isLogined(); };
    s.isOnlineLogined = [] { return g()->isOnlineLogined(); };
    s.getCurSelVehicle = [] {
        auto u = g()->userMgr();
        // Without a user manager the answer is a value-initialised id, not an error, so callers
        // cannot tell the two cases apart by a flag.
        return u ? u->getCurSelVehicle() : _DEZUVUuid_t{};
    };
    s.isTourRecording = [](const _DEZUVUuid_t& v) {
        auto u = g()->userMgr();
        // 3: connected to the car; a tour records for as long as it lasts.
        return u && u->getVehicleConnectStatus(v) == 3;
    };
    s.getVehicleLastPos = [](const _DEZUVUuid_t& v) {
        auto u = g()->userMgr();
        DEZUVVehicleInfo info;
        // The order matters: info is filled by getVehicle, so dynaInfo may be looked at only after
        // that succeeded. Each failure gives the blank point, whose x of 0 callers read as no
        // position.
        if (!u || !u->getVehicle(&info, v) || !info.dynaInfo) return _DEZUVShapePoint_t{};
        return info.dynaInfo->lastPos;
    };
    // The delegate goes through as a plain pointer and nothing here keeps it alive, so a screen
    // should end its search before it is destroyed.
    s.beginSearchTours = [](const _DEZUVUuid_t& v, double b, double e, int cnt, DEZUVSearchDelegate* d) {
        auto m = dr();
        return m && m->beginSearchToursByVehicleId(v, b, e, cnt, d);
    };
    s.nextSearchTours = [](const _DEZUVUuid_t& v) {
        auto m = dr();
        return m && m->nextSearchToursByVehicleId(v);
    };
    s.endSearchTours = [](const _DEZUVUuid_t& v) {
        auto m = dr();
        return m && m->endSearchToursByVehicleId(v);
    };
    s.getSearchToursCnt = [](const _DEZUVUuid_t& v) {
        auto m = dr();
        // 0 without a manager, so a loop over the tours does not run and getSearchTour is not
        // asked for an index.
        return m ? m->getSearchToursCntByVehicleId(v) : 0;
    };
    s.getSearchTour = [](const _DEZUVUuid_t& v, int i) -> std::shared_ptr<DEZUVTourSample> {
        auto m = dr();
        return m ? m->getSearchToursByVehicleId(v, i) : nullptr;
    };
    s.getSearchToursUpdateTime = [](const _DEZUVUuid_t& v) -> DEZUVDate {
        auto m = dr();
        return m ? m->getSearchToursUpdateTimeByVehicleId(v) : std::nullopt;
    };
    s.beginDownloadTour = [](const _DEZUVUuid_t& v, const _DEZUVUuid_t& t, DEZUVSearchDelegate* d) {
        auto m = dr();
        return m && m->beginDownloadTourByVehicleId(v, t, d);
    };
    // Takes no ids, unlike the search calls, so it cannot choose between downloads.
    s.endDownloadTour = [] {
        auto m = dr();
        return m && m->endDownloadTour();
    };
    // The InRelTour calls below take an item but no tour, so the tour they answer for has to be
    // settled here first, and endRelTour closes it.
    s.beginRelTour = [](const _DEZUVUuid_t& v, const _DEZUVUuid_t& t) {
        auto m = dr();
        return m && m->beginRelTourByVehicleId(v, t);
    };
    s.endRelTour = [] {
        auto m = dr();
        return m && m->endRelTour();
    };
    s.getMonitorItemCnt = [] {
        auto m = dr();
        return m ? m->getMonitorItemCnt() : 0;
    };
    s.getMonitorItemByIdx = [](int i) -> std::shared_ptr<DEZUVMonitorItem> {
        auto m = dr();
        return m ? m->getMonitorItemByIdx(i) : nullptr;
    };
    s.getMonitorItemById = [](uint32_t id) -> std::shared_ptr<DEZUVMonitorItem> {
        auto m = dr();
        // This manager call takes an int, where the other lookups by item id pass the unsigned
        // value on; ids up to 2147483647 arrive unchanged.
        return m ? m->getMonitorItemById(static_cast<int>(id)) : nullptr;
    };
    s.getMonitorItemsInEnum = [](uint32_t id) -> DEZUVArray<DEZUVMonitorItemValue> {
        auto m = dr();
        // A missing manager gives a null array, not an empty one, so test the pointer before
        // reading its elements.
        return m ? m->getMonitorItemsInEnumById(id) : nullptr;
    };
    s.isSupportItemInRelTour = [](uint32_t id) {
        auto m = dr();
        return m && m->isSupportItemInRelTourByItemId(id);
    };
    s.getContinuousStatInRelTour = [](uint32_t id, int span) -> std::shared_ptr<DEZUVMonitorValueSamples> {
        auto m = dr();
        return m ? m->getContinuousStatInRelTourByItemId(id, span) : nullptr;
    };
    s.getTrackShapePointsInRelTour = []() -> std::shared_ptr<DEZUVShapePoints> {
        auto m = dr();
        return m ? m->getTrackShapePointsInRelTour() : nullptr;
    };
    s.getEstimatePartionParams = [](uint32_t id, int span) -> DEZUVArray<DEZUVMonitorItemPartitionParam> {
        auto m = dr();
        return m ? m->getEstimatePartionParamsInRelTourByItemId(id, span) : nullptr;
    };
    s.getTrackWeightSections = [](uint32_t id, const DEZUVPartitionParams& p) -> DEZUVArray<DEZUVGeoWeightSection> {
        auto m = dr();
        return m ? m->getTrackWeightSectionsByItemId(id, p) : nullptr;
    };
    s.reverseGeocode = [](double lat, double lon, GeoAnswer answer) {
        // One geocoder for the process; each answer finds its asker by the
        // tag the asker put into it.
        static CMapReverseGeocoder geocoder;
        // The answer moves into the callback and so outlives this call, as the result comes later.
        // It is invoked without a check, so callers must pass a callable one.
        geocoder.reverseGeocode({lat, lon}, [answer = std::move(answer)](const CMapReverseGeoCodeResult& r) {
            answer(r.error, r.address);
        });
    };
    s.share = [](ui::View& view, ui::ViewController& from, const std::string& text) {
        StaticTools::toShareWithView(view, from, text);
    };
    return s;
}

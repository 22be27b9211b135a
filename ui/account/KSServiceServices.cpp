/*
 * Fills the table of functions through which the service and message screens reach the facade.
 * Most entries fetch the user manager anew and pass the call on, answering false, 0 or nothing
 * when there is no manager. Entries for sessions also pick the facade call by kind. shared() holds
 * the one table the screens use, while facade() builds a fresh one with the default calls.
 */
#include "ui/account/KSServiceServices.h"

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "platform/map/CMapReverseGeocoder.h"
#include "ui/shell/StaticTools.h"

namespace {
// Null when there is no global manager, so callers test the result before using it.
std::shared_ptr<DEZUVUserMgr> u() {
    auto g = DEZUVGlobalMgr::getInstance();
    return g ? g->userMgr() : nullptr;
}
}  // namespace

// The table is built on first use and returned by reference: an entry replaced here is seen by
// everyone who calls through shared() afterwards.
KSServiceServices& KSServiceServices::shared() {
    static KSServiceServices services = facade();
    return services;
}

KSServiceServices KSServiceServices::facade() {
    KSServiceServices s;
    s.isOnlineLogined = [] { return DEZUVGlobalMgr::getInstance()->isOnlineLogined(); };
    // This pattern recurs below: the test for a manager comes first, and without one the call
    // reports failure and leaves the caller's object untouched.
    s.getSP = [](OLIOSSPGroup* g, const _DEZUVUuid_t& v) { return u() && u()->getSP(g, v); };
    s.getVehicleById = [](DEZUVVehicleInfo* v, const _DEZUVUuid_t& id) { return u() && u()->getVehicle(v, id); };
    // A type lookup alone would miss a series (a heading row of the picker
    // gives the series' own id), and the form would say no model is set
    // while it sends one.
    s.getVehicleTypeDesc = [](uint32_t id) -> DEZUVText {
        if (id == 0) return std::nullopt;
        return StaticTools::getVehicleTypeDesc(id);
    };
    // This entry and the next call the same facade name; the type of the info pointer selects the
    // overload, base or dynamic.
    s.modifyVehicleBase = [](const _DEZUVUuid_t& id, const DEZUVVehicleBaseInfo* b) {
        return u() && u()->modifyVehicle(id, b);
    };
    s.modifyVehicleDyna = [](const _DEZUVUuid_t& id, const DEZUVVehicleDynaInfo* d) {
        return u() && u()->modifyVehicle(id, d);
    };

    s.searchBulletinsBegin = [](const _DEZUVUuid_t& v, int n, const DEZUVDate& b, const DEZUVDate& e,
                                DEZUVSearchDelegate* d) {
        return u() && u()->searchBulletinsBeginByVehicle(v, n, b, e, d);
    };
    s.searchBulletinsNext = [](const _DEZUVUuid_t& v) { return u() && u()->searchBulletinsNextByVehicle(v); };
    s.searchBulletinsEnd = [](const _DEZUVUuid_t& v) { return u() && u()->searchBulletinsEndByVehicle(v); };
    // Without a manager the count is 0, which a list reads as no records.
    s.getBulletinCnt = [](const _DEZUVUuid_t& v) { return u() ? u()->getSearchBulletinsRetRecordCntByVehicle(v) : 0; };
    s.getBulletin = [](const _DEZUVUuid_t& v, int i) -> std::shared_ptr<OLIOSSPBulletin> {
        return u() ? u()->getSearchBulletinsRetRecordByVehicle(v, i) : nullptr;
    };
    s.getBulletinsSearchEndTime = [](const _DEZUVUuid_t& v) {
        return u() ? u()->getSearchBulletinsRetSearchEndTimeByVehicle(v) : DEZUVDate();
    };

    // The kind selects one of three facade searches, each with its own calls for next, end, count
    // and records. A caller must therefore keep to one kind throughout: a search begun with Repair
    // is continued and ended with Repair.
    s.searchSessionsBegin = [](KSSessionKind k, const _DEZUVUuid_t& v, int n, const DEZUVDate& b, const DEZUVDate& e,
                               DEZUVSearchDelegate* d) {
        auto m = u();
        if (!m) return false;
        // The switch has no default, which lets a compiler warn when a kind is added but not
        // handled. The return after it covers a value outside the three.
        switch (k) {
            case KSSessionKind::Maintain: return m->searchMaintainSessionsBeginByVehicle(v, n, b, e, d);
            case KSSessionKind::Repair: return m->searchRepairSessionsBeginByVehicle(v, n, b, e, d);
            case KSSessionKind::Succor: return m->searchSuccorSessionsBeginByVehicle(v, n, b, e, d);
        }
        return false;
    };
    s.searchSessionsNext = [](KSSessionKind k, const _DEZUVUuid_t& v) {
        auto m = u();
        if (!m) return false;
        switch (k) {
            case KSSessionKind::Maintain: return m->searchMaintainSessionsNextByVehicle(v);
            case KSSessionKind::Repair: return m->searchRepairSessionsNextByVehicle(v);
            case KSSessionKind::Succor: return m->searchSuccorSessionsNextByVehicle(v);
        }
        return false;
    };
    s.searchSessionsEnd = [](KSSessionKind k, const _DEZUVUuid_t& v) {
        auto m = u();
        if (!m) return false;
        switch (k) {
            case KSSessionKind::Maintain: return m->searchMaintainSessionsEndByVehicle(v);
            case KSSessionKind::Repair: return m->searchRepairSessionsEndByVehicle(v);
            case KSSessionKind::Succor: return m->searchSuccorSessionsEndByVehicle(v);
        }
        return false;
    };
    s.getSessionCnt = [](KSSessionKind k, const _DEZUVUuid_t& v) {
        auto m = u();
        // No manager counts as no records, the same answer as for an unknown kind.
        if (!m) return 0;
        switch (k) {
            case KSSessionKind::Maintain: return m->getSearchMaintainSessionsRetRecordCntByVehicle(v);
            case KSSessionKind::Repair: return m->getSearchRepairSessionsRetRecordCntByVehicle(v);
            case KSSessionKind::Succor: return m->getSearchSuccorSessionsRetRecordCntByVehicle(v);
        }
        return 0;
    };
    // An empty date means that there is no manager or the kind is unknown, or is the facade's own
    // answer.
    s.getSessionsUpdateTime = [](KSSessionKind k, const _DEZUVUuid_t& v) -> DEZUVDate {
        auto m = u();
        if (!m) return std::nullopt;
        switch (k) {
            case KSSessionKind::Maintain: return m->getSearchMaintainSessionsRetUpdateTimeByVehicle(v);
            case KSSessionKind::Repair: return m->getSearchRepairSessionsRetUpdateTimeByVehicle(v);
            case KSSessionKind::Succor: return m->getSearchSuccorSessionsRetUpdateTimeByVehicle(v);
        }
        return std::nullopt;
    };
    // The three record types differ, so reading and committing have one entry per type instead of
    // a kind argument.
    s.getMaintainSession = [](const _DEZUVUuid_t& v, int i) -> std::shared_ptr<OLIOSSPMaintainSession> {
        return u() ? u()->getSearchMaintainSessionsRetRecordByVehicle(v, i) : nullptr;
    };
    s.getRepairSession = [](const _DEZUVUuid_t& v, int i) -> std::shared_ptr<OLIOSSPRepairSession> {
        return u() ? u()->getSearchRepairSessionsRetRecordByVehicle(v, i) : nullptr;
    };
    s.getSuccorSession = [](const _DEZUVUuid_t& v, int i) -> std::shared_ptr<OLIOSSPSuccorSession> {
        return u() ? u()->getSearchSuccorSessionsRetRecordByVehicle(v, i) : nullptr;
    };
    // The parameter s is the session here and hides the table of the same name. The delegate is
    // passed as a bare pointer, so a form must withdraw it before it goes away.
    s.commitMaintainSession = [](const OLIOSSPMaintainSession* s, const _DEZUVUuid_t& v, IOLIOSDelegate* d) {
        return u() && u()->commitMaintainSession(s, v, d);
    };
    s.commitRepairSession = [](const OLIOSSPRepairSession* s, const _DEZUVUuid_t& v, IOLIOSDelegate* d) {
        return u() && u()->commitRepairSession(s, v, d);
    };
    s.commitSuccorSession = [](const OLIOSSPSuccorSession* s, const _DEZUVUuid_t& v, IOLIOSDelegate* d) {
        return u() && u()->commitSuccorSession(s, v, d);
    };
    s.withdrawDelegate = [](const IOLIOSDelegate* d) {
        // Looked up, not made: a form going away at exit must not start a facade.
        if (auto user = DEZUVGlobalMgr::peekManager(&DEZUVGlobalMgr::userMgr)) user->withdrawDelegate(d);
    };

    s.getNotifyCnt = [] { return u() ? u()->getNotifyCnt() : 0; };
    // Takes a first index and a number of messages, not a first and last index.
    s.getNotifyByStartIdx = [](int start, int n) { return u() ? u()->getNotifyByStartIdx(start, n) : nullptr; };
    s.setNotifyReaded = [](uint32_t id) { return u() && u()->setNotifyReaded(id); };
    s.delNotify = [](uint32_t id) { return u() && u()->delNotify(id); };

    // The map component works in its own coordinate system: the position is
    // converted before it is asked. One geocoder serves the process, so no
    // answer outlives the object that posts it.
    s.reverseGeocode = [](double lat, double lon, std::function<void(DEZUVText)> done) {
        // Being static in the lambda, it is made at the first request and not when the table is
        // built.
        static CMapReverseGeocoder geocoder;
        CMapCoordinate at;
        StaticTools::bd_encrypt(lat, lon, &at.latitude, &at.longitude);
        // The callback keeps its own copy of done, since the answer may come after this function
        // has returned.
        const bool asked = geocoder.reverseGeocode(at, [done](const CMapReverseGeoCodeResult& r) {
            // An address counts only if the lookup succeeded and the text is not empty; otherwise
            // the caller gets nil.
            if (done) done(r.error == kMapGeoFound && !r.address.empty() ? DEZUVText(r.address) : std::nullopt);
        });
        // A request that was not accepted is answered here with nil, so the caller is not left
        // waiting. In that case done runs before reverseGeocode returns, and a caller must be
        // ready for that.
        if (!asked && done) done(std::nullopt);
    };
    return s;
}

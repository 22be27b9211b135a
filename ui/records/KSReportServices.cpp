/*
 * Builds the table of callables through which the report screens reach the facade and the shell.
 * facade() fills a fresh table with lambdas that look up their manager at the time of the call and
 * forward to it, while shared() keeps one such table for the whole program. Where a manager is
 * absent, the lambdas that test for it answer with a neutral value such as false, zero or null, so
 * a screen meets a failed call instead of a null pointer.
 */
#include "ui/records/KSReportServices.h"

#include "client/facade/DEZUVDriveRecordMgr.h"
#include "client/facade/DEZUVFuelCurInfo.h"
#include "client/facade/DEZUVFuelMgr.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "platform/mainloop/MainLoop.h"
#include "ui/shell/StaticTools.h"

#include <ctime>

namespace {
// The managers are fetched anew by each call and held by shared_ptr while it runs, so the table
// itself keeps none of them alive. The callers below test the manager, but g() itself must yield
// an instance.
std::shared_ptr<DEZUVGlobalMgr> g() { return DEZUVGlobalMgr::getInstance(); }
std::shared_ptr<DEZUVDriveRecordMgr> dr() { return g()->driveRecordMgr(); }
std::shared_ptr<DEZUVFuelMgr> fuel() { return g()->fuelMgr(); }
}  // namespace

KSReportServices& KSReportServices::shared() {
    // Filled on the first call and kept from then on. The reference is not const, so a member
    // replaced through it is what later callers of shared() get; facade() still returns an
    // untouched set.
    static KSReportServices services = facade();
    return services;
}

KSReportServices KSReportServices::facade() {
    KSReportServices s;
    s.isLogined = [] { return g()->isLogined(); };
    s.isOnlineLogined = [] { return g()->isOnlineLogined(); };
    s.getCurSelVehicle = [] {
        auto u = g()->userMgr();
        return u ? u->getCurSelVehicle() : _DEZUVUuid_t{};
    };
    s.hasFuelPrice = [](const _DEZUVUuid_t& v) {
        auto u = g()->userMgr();
        DEZUVVehicleInfo info;
        // The tests run left to right: the manager before it is used, then the read that fills
        // info, then baseInfo before the price behind it is looked at. Any of them failing answers
        // true, so false means that a price was really read and is zero or below.
        if (!u || DEZUVUuidIsZero(v) || !u->getVehicle(&info, v) || !info.baseInfo) return true;
        return info.baseInfo->gasPrice > 0;
    };
    s.lacksEngineSize = [](const _DEZUVUuid_t& v) {
        auto m = fuel();
        DEZUVFuelCurInfo info;
        // The opposite default to hasFuelPrice: an absent manager, a zero id or a failed read
        // gives false. noEngineSize comes last because info is filled by the read just before it.
        return m && !DEZUVUuidIsZero(v) && m->getCurTourInfo(&info, v) && info.noEngineSize;
    };
    // The delegate goes on as the raw pointer the caller gave; nothing here takes ownership of it.
    // With no manager the search counts as not begun, and the calls below then give no samples and
    // a null sample.
    s.drBeginSearchSamples = [](const _DEZUVUuid_t& v, double b, double e, int span, DEZUVSearchDelegate* d) {
        auto m = dr();
        return m && m->beginSearchSamplesByVehicleId(v, b, e, span, d);
    };
    s.drGetSearchSamplesCnt = [](const _DEZUVUuid_t& v) {
        auto m = dr();
        return m ? m->getSearchSamplesCntByVehicleId(v) : 0;
    };
    s.drGetSearchSample = [](const _DEZUVUuid_t& v, int i) -> std::shared_ptr<DEZUVDriveRecordSample> {
        auto m = dr();
        return m ? m->getSearchSamplesByVehicleId(v, i) : nullptr;
    };
    s.drEndSearchSamples = [](const _DEZUVUuid_t& v) {
        auto m = dr();
        return m && m->endSearchSamplesByVehicleId(v);
    };
    s.fuelBeginSearchSamples = [](const _DEZUVUuid_t& v, double b, double e, int span, DEZUVSearchDelegate* d) {
        auto m = fuel();
        return m && m->beginSearchSamplesByVehicleId(v, b, e, span, d);
    };
    s.fuelGetSearchSamplesCnt = [](const _DEZUVUuid_t& v) {
        auto m = fuel();
        return m ? m->getSearchSamplesCntByVehicleId(v) : 0;
    };
    s.fuelGetSearchSample = [](const _DEZUVUuid_t& v, int i) -> std::shared_ptr<DEZUVFuelGasSample> {
        auto m = fuel();
        return m ? m->getSearchSamplesByVehicleId(v, i) : nullptr;
    };
    s.fuelEndSearchSamples = [](const _DEZUVUuid_t& v) {
        auto m = fuel();
        return m && m->endSearchSamplesByVehicleId(v);
    };
    s.drGetCurTourInfo = [](DEZUVDriveRecordCurInfo* info, const _DEZUVUuid_t& v) {
        auto m = dr();
        return m && m->getCurTourInfo(info, v);
    };
    s.drGetAddTourInfo = [](DEZUVDriveRecordCurInfo* info, const _DEZUVUuid_t& v) {
        auto m = dr();
        return m && m->getAddTourInfo(info, v);
    };
    s.drClearCurTourInfo = [](const _DEZUVUuid_t& v) {
        auto m = dr();
        return m && m->clearCurTourInfoByVehicleId(v);
    };
    s.drClearAddTourInfo = [](const _DEZUVUuid_t& v) {
        auto m = dr();
        return m && m->clearAddTourInfoByVehicleId(v);
    };
    s.fuelGetCurTourInfo = [](DEZUVFuelCurInfo* info, const _DEZUVUuid_t& v) {
        auto m = fuel();
        return m && m->getCurTourInfo(info, v);
    };
    s.fuelGetAddTourInfo = [](DEZUVFuelCurInfo* info, const _DEZUVUuid_t& v) {
        auto m = fuel();
        return m && m->getAddTourInfo(info, v);
    };
    s.fuelClearCurTourInfo = [](const _DEZUVUuid_t& v) {
        auto m = fuel();
        return m && m->clearCurTourInfoByVehicleId(v);
    };
    s.fuelClearAddTourInfo = [](const _DEZUVUuid_t& v) {
        auto m = fuel();
        return m && m->clearAddTourInfoByVehicleId(v);
    };
    s.addListener = [](const std::shared_ptr<IOLIOSGobalDelegate>& l) { g()->addListener(l); };
    s.removeListener = [](const IOLIOSGobalDelegate* l) {
        // A listener that goes after the facade has nothing left to leave.
        if (auto m = DEZUVGlobalMgr::peekInstance()) m->removeListener(l);
    };
    // The running main loop's clock comes first, so the screens share its idea of the time;
    // without a loop the system time serves, in whole seconds.
    s.now = [] {
        if (auto* loop = ui::MainLoop::current()) return loop->clock().wallSeconds();
        return static_cast<double>(std::time(nullptr));
    };
    s.share = [](ui::View& view, ui::ViewController& from, const std::string& text) {
        StaticTools::toShareWithView(view, from, text);
    };
    return s;
}

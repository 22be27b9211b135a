/*
 * Fills a table of replaceable functions with calls to the running facade. Each function looks the
 * facade up when it is called, not when the table is built, so the table may exist before the
 * facade does and copes with its absence.
 */
#include "ui/instruments/KSVITabServices.h"

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZSkinIdxInfo.h"

namespace {
std::shared_ptr<DOZERUZMgr> vi() {
    auto g = DEZUVGlobalMgr::peekInstance();
    return g ? g->viMgr() : nullptr;
}
}  // namespace

KSVITabServices& KSVITabServices::shared() {
    // Built on the first call and shared by reference from then on, so a function replaced in it
    // changes for every later caller.
    static KSVITabServices services = facade();
    return services;
}

KSVITabServices KSVITabServices::facade() {
    KSVITabServices s;
    s.getSkinCnt = [] { return vi() ? vi()->getSkinCnt() : 0; };
    s.getSkinIdxInfo = [](DOZERUZSkinIdxInfo* info, int i) { return vi() && vi()->getSkinIdxInfo(info, i); };
    s.setCurVISkin = [](const _DEZUVUuid_t& id) {
        // Without a facade this is false, just like a refusal, and the skin manager then shows its
        // failure alert.
        auto g = DEZUVGlobalMgr::peekInstance();
        return g && g->setCurVISkin(id);
    };
    s.removeSkin = [](const _DEZUVUuid_t& id) { return vi() && vi()->removeSkin(id); };
    s.clearUnitInVehicle = [](const _DEZUVUuid_t& u, const _DEZUVUuid_t& v) {
        return vi() && vi()->clearUnitInVehicle(u, v);
    };
    s.isShakeChangeSkin = [] {
        auto g = DEZUVGlobalMgr::peekInstance();
        return g && g->isShakeChangeSkin();
    };
    s.isBackground = [] {
        auto g = DEZUVGlobalMgr::peekInstance();
        return g && g->isBackground();
    };
    s.addListener = [](const std::shared_ptr<IOLIOSGobalDelegate>& l) {
        if (auto g = DEZUVGlobalMgr::peekInstance()) g->addListener(l);
    };
    s.removeListener = [](const IOLIOSGobalDelegate* l) {
        if (auto g = DEZUVGlobalMgr::peekInstance()) g->removeListener(l);
    };
    return s;
}

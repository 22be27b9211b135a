/*
 * Gives the unit store one table of functions over the facade's VI, diagnosis and warning
 * managers. An entry that works on a store kind hands it to onKind, which finds the manager and
 * calls a generic lambda with it and an operations type, UnitOps or SkinOps, that maps common
 * names onto the manager's own methods. Index records come back as KSStoreItem through toItem, so
 * callers see one item type for all kinds. The vehicle entries and the busy pair do without
 * onKind. No manager is kept between calls: the facade is looked up anew each time.
 */
#include "ui/diagnosis/KSUnitStoreServices.h"

#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVVehicleType.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZSkinIdxInfo.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "ui/shell/StaticTools.h"

namespace {

// Copies an index record of any kind into the common item. The picture path is copied only if the
// record type has such a field, which is decided at compile time; for a type without it the item
// keeps whatever path it held, so a caller reusing one item should start from a fresh one.
template <class Info>
void toItem(const Info& info, int kind, KSStoreItem* item) {
    item->kind = kind;
    item->uuid = info.uuid;
    item->title = info.title;
    item->desc = info.desc;
    item->vehicleType = info.vehicleType;
    if constexpr (requires { info.samplePicFilePath; }) item->samplePicFilePath = info.samplePicFilePath;
    item->version = info.version;
    item->parentUuid = info.parentUuid;
    item->parentVersion = info.parentVersion;
}

// The calls of the three unit kinds, which share their names.
template <class Mgr, class Info>
struct UnitOps {
    // The functions are static and the struct has no state, so an object of it only carries its
    // type into onKind's lambdas. Info is the index record that goes with Mgr.
    static bool begin(Mgr& m, int sort, int cnt, DEZUVSearchDelegate* d) {
        return m.beginSearchUnitsBySortKind(sort, cnt, d);
    }
    static bool next(Mgr& m) { return m.nextSearchUnits(); }
    static bool end(Mgr& m) { return m.endSearchUnits(); }
    static int sortKind(Mgr& m) { return m.getSearchUnitsLastSortKind(); }
    static DEZUVDate time(Mgr& m) { return m.getSearchUnitsLastTime(); }
    static int cnt(Mgr& m) { return m.getSearchUnitsCnt(); }
    // The record is read into a local first, so on a failed lookup `out` stays untouched and its
    // content must not be used.
    static bool item(Mgr& m, int kind, int i, KSStoreItem* out) {
        Info info;
        if (!m.getSearchUnitIdxInfo(&info, i)) return false;
        toItem(info, kind, out);
        return true;
    }
    static bool isUseParent(Mgr& m, const _DEZUVUuid_t& id) { return m.isUseParentUnit(id); }
    static bool has(Mgr& m, const _DEZUVUuid_t& id) { return m.hasUnit(id); }
    static int localCnt(Mgr& m) { return m.getUnitCnt(); }
    // Same contract as item(), but the index counts the user's own units, not the search result;
    // the two indexes are not interchangeable.
    static bool localItem(Mgr& m, int kind, int i, KSStoreItem* out) {
        Info info;
        if (!m.getUnitIdxInfo(&info, i)) return false;
        toItem(info, kind, out);
        return true;
    }
    static int cntInVehicle(Mgr& m, const _DEZUVUuid_t& v) { return m.getUnitCntInVehicle(v); }
    static bool hasInVehicle(Mgr& m, const _DEZUVUuid_t& id, const _DEZUVUuid_t& v) { return m.hasUnit(id, v); }
    static bool insert(Mgr& m, const _DEZUVUuid_t& id, const _DEZUVUuid_t& v, int pos) {
        return m.insertUnit(id, v, pos);
    }
    static bool download(Mgr& m, const _DEZUVUuid_t& id, DEZUVSearchDelegate* d) { return m.beginDownloadUnit(id, d); }
    static bool endDownload(Mgr& m) { return m.endDownloadUnit(); }
    static bool use(Mgr& m, const _DEZUVUuid_t& id) { return m.userUnit(id); }
};

// The same function names and signatures as UnitOps, mapped onto the skin methods. It is needed
// because skins live in the same manager as the boards under other method names. The generic
// lambdas in facade() compile against both structs, so an operation added to one must be added to
// the other.
struct SkinOps {
    using Mgr = DOZERUZMgr;
    static bool begin(Mgr& m, int sort, int cnt, DEZUVSearchDelegate* d) {
        return m.beginSearchSkinsBySortKind(sort, cnt, d);
    }
    static bool next(Mgr& m) { return m.nextSearchSkins(); }
    static bool end(Mgr& m) { return m.endSearchSkins(); }
    static int sortKind(Mgr& m) { return m.getSearchSkinsLastSortKind(); }
    static DEZUVDate time(Mgr& m) { return m.getSearchSkinsLastTime(); }
    static int cnt(Mgr& m) { return m.getSearchSkinsCnt(); }
    static bool item(Mgr& m, int kind, int i, KSStoreItem* out) {
        DOZERUZSkinIdxInfo info;
        if (!m.getSearchSkinIdxInfo(&info, i)) return false;
        toItem(info, kind, out);
        return true;
    }
    static bool isUseParent(Mgr& m, const _DEZUVUuid_t& id) { return m.isUseParentSkin(id); }
    static bool has(Mgr& m, const _DEZUVUuid_t& id) { return m.hasSkin(id); }
    static int localCnt(Mgr& m) { return m.getSkinCnt(); }
    static bool localItem(Mgr& m, int kind, int i, KSStoreItem* out) {
        DOZERUZSkinIdxInfo info;
        if (!m.getSkinIdxInfo(&info, i)) return false;
        toItem(info, kind, out);
        return true;
    }
    static int cntInVehicle(Mgr& m, const _DEZUVUuid_t& v) { return m.getSkinCntInVehicle(v); }
    static bool hasInVehicle(Mgr& m, const _DEZUVUuid_t& id, const _DEZUVUuid_t& v) { return m.hasSkin(id, v); }
    static bool insert(Mgr& m, const _DEZUVUuid_t& id, const _DEZUVUuid_t& v, int pos) {
        return m.insertSkin(id, v, pos);
    }
    static bool download(Mgr& m, const _DEZUVUuid_t& id, DEZUVSearchDelegate* d) { return m.beginDownloadSkin(id, d); }
    static bool endDownload(Mgr& m) { return m.endDownloadSkin(); }
    static bool use(Mgr& m, const _DEZUVUuid_t& id) { return m.useSkin(id); }
};

using VIUnitOps = UnitOps<DOZERUZMgr, DOZERUZUnitIdxInfo>;
using DiagOps = UnitOps<DEZUVDiagMgr, DEZUVDiagUnitIdxInfo>;
using WarnOps = UnitOps<DEZUVWarnMgr, DEZUVWarnUnitIdxInfo>;

// Runs `f` with the kind's manager and its operations; the empty answer
// without a running facade or manager.
template <class R, class F>
R onKind(int kind, F&& f) {
    // The facade may not be running, so it is looked up here on each call instead of being
    // remembered.
    auto g = DEZUVGlobalMgr::peekInstance();
    if (!g) return R{};
    // The kind is normalised only to choose the manager; `f` still works with the kind its caller
    // captured. Boards and skins reach the same manager and differ only in the operations type
    // passed along.
    switch (KSStoreItem::normalKind(kind)) {
        case KSStoreVIUnit:
            if (auto m = g->viMgr()) return f(*m, VIUnitOps{});
            break;
        case KSStoreVISkin:
            if (auto m = g->viMgr()) return f(*m, SkinOps{});
            break;
        case KSStoreDiagUnit:
            if (auto m = g->diagMgr()) return f(*m, DiagOps{});
            break;
        // A kind that is not one of the three above is handled as a warning unit, so an unknown
        // number does not fail here.
        default:
            if (auto m = g->warnMgr()) return f(*m, WarnOps{});
            break;
    }
    // Reached when the chosen manager is missing: false for bool, 0 for int, a default date for
    // DEZUVDate. A caller cannot tell this from a manager that gave the same answer.
    return R{};
}

}  // namespace

// Built once, on first use, and handed out by mutable reference: an entry replaced here is
// replaced for every later caller of shared(), until it is put back. facade() returns a separate
// table that such a change does not touch.
KSUnitStoreServices& KSUnitStoreServices::shared() {
    static KSUnitStoreServices services = facade();
    return services;
}

// The lambdas capture nothing and look the facade up when they are called, so the table may be
// built before the facade runs and stays usable if the facade goes away.
KSUnitStoreServices KSUnitStoreServices::facade() {
    using Id = const _DEZUVUuid_t&;
    KSUnitStoreServices s;
    s.curSelVehicle = [] {
        auto g = DEZUVGlobalMgr::peekInstance();
        auto u = g ? g->userMgr() : nullptr;
        // Without a facade or user manager the answer is a zeroed id, not an error.
        return u ? u->getCurSelVehicle() : _DEZUVUuid_t{};
    };
    s.getVehicleTypeDesc = [](uint32_t id) { return StaticTools::getVehicleTypeDesc(id); };
    s.getVehicleTypeName = [](uint32_t id) -> DEZUVText {
        auto g = DEZUVGlobalMgr::peekInstance();
        DEZUVVehicleType type;
        // An unknown type gives nothing, which differs from a known type whose name is empty.
        if (!g || !g->getVehicleTypeById(type, id)) return std::nullopt;
        return type.name;
    };
    // Capturing the arguments by reference is fine in these entries because onKind runs the lambda
    // before it returns; a lambda stored for later would be left with dangling references.
    s.beginSearch = [](int k, int sort, int cnt, DEZUVSearchDelegate* d) {
        return onKind<bool>(k, [&](auto& m, auto ops) { return ops.begin(m, sort, cnt, d); });
    };
    s.nextSearch = [](int k) { return onKind<bool>(k, [&](auto& m, auto ops) { return ops.next(m); }); };
    s.endSearch = [](int k) { return onKind<bool>(k, [&](auto& m, auto ops) { return ops.end(m); }); };
    // Without a facade the answer is 1, not the 0 that onKind would give, so the caller still gets
    // a sort kind that has a segment. With a facade but no manager for the kind it is 0.
    s.searchSortKind = [](int k) {
        auto g = DEZUVGlobalMgr::peekInstance();
        return g ? onKind<int>(k, [&](auto& m, auto ops) { return ops.sortKind(m); }) : 1;
    };
    s.searchLastTime = [](int k) { return onKind<DEZUVDate>(k, [&](auto& m, auto ops) { return ops.time(m); }); };
    s.searchCnt = [](int k) { return onKind<int>(k, [&](auto& m, auto ops) { return ops.cnt(m); }); };
    // `k` goes into the item as the caller gave it, not in its normalised form, so later calls
    // made with item.kind reach the same manager.
    s.searchItem = [](int k, int i, KSStoreItem* out) {
        return onKind<bool>(k, [&](auto& m, auto ops) { return ops.item(m, k, i, out); });
    };
    s.isUseParent = [](int k, Id id) {
        return onKind<bool>(k, [&](auto& m, auto ops) { return ops.isUseParent(m, id); });
    };
    s.has = [](int k, Id id) { return onKind<bool>(k, [&](auto& m, auto ops) { return ops.has(m, id); }); };
    s.localCnt = [](int k) { return onKind<int>(k, [&](auto& m, auto ops) { return ops.localCnt(m); }); };
    s.localItem = [](int k, int i, KSStoreItem* out) {
        return onKind<bool>(k, [&](auto& m, auto ops) { return ops.localItem(m, k, i, out); });
    };
    s.cntInVehicle = [](int k, Id v) {
        return onKind<int>(k, [&](auto& m, auto ops) { return ops.cntInVehicle(m, v); });
    };
    s.hasInVehicle = [](int k, Id id, Id v) {
        return onKind<bool>(k, [&](auto& m, auto ops) { return ops.hasInVehicle(m, id, v); });
    };
    // The item comes before the vehicle here and in hasInVehicle. Both are the same id type, so
    // swapped arguments would compile without a warning.
    s.insertToVehicle = [](int k, Id id, Id v, int pos) {
        return onKind<bool>(k, [&](auto& m, auto ops) { return ops.insert(m, id, v, pos); });
    };
    s.beginDownload = [](int k, Id id, DEZUVSearchDelegate* d) {
        return onKind<bool>(k, [&](auto& m, auto ops) { return ops.download(m, id, d); });
    };
    s.endDownload = [](int k) { return onKind<bool>(k, [&](auto& m, auto ops) { return ops.endDownload(m); }); };
    s.use = [](int k, Id id) { return onKind<bool>(k, [&](auto& m, auto ops) { return ops.use(m, id); }); };
    // Only the boards have a busy moment (a board's picture going up).
    s.busy = [](int k) {
        // A missing facade or manager and a kind other than boards count as not busy.
        auto g = DEZUVGlobalMgr::peekInstance();
        auto m = g && KSStoreItem::normalKind(k) == KSStoreVIUnit ? g->viMgr() : nullptr;
        return m && !m->unitsAnswer();
    };
    // For another kind, or without a facade or manager, nothing is registered and `then` is
    // dropped uncalled, so a caller must not wait for it unless busy() has just answered true.
    s.observeAnswer = [](int k, std::weak_ptr<void> owner, std::function<void()> then) {
        auto g = DEZUVGlobalMgr::peekInstance();
        auto m = g && KSStoreItem::normalKind(k) == KSStoreVIUnit ? g->viMgr() : nullptr;
        if (m) m->observeUnitsReadable(std::move(owner), std::move(then));
    };
    return s;
}

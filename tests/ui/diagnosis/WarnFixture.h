/*
 * Builds warning conditions and actions for tests and replaces the warning part of the facade with
 * a store in memory. FakeWarn::install() puts lambdas into the shared KSDiagServices, so a
 * screen's calls read and change the fake's items, units and vehicleUnits, while the changing
 * calls are logged in calls. Rule sets cross this border as clones in both directions, so a
 * screen's edit reaches the store through a set or create call and not by itself. The refuse and
 * fail flags make chosen calls fail. WarnScreens sets up its base fixture first, then registers
 * the scenes and installs the fake.
 */
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DiagFixture.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "ui/diagnosis/KSWarnScenes.h"

// The warning items of the fake catalogue, one of each value kind.
constexpr uint32_t kWarnSpeed = 1052;    // integer, km/h, 0 to 255
constexpr uint32_t kWarnCoolant = 1005;  // real, C, -40 to 215
constexpr uint32_t kWarnGear = 1100;     // enumeration P, R, N, D (0 to 3), no unit
constexpr uint32_t kWarnTime = 1200;     // time, s
constexpr uint32_t kWarnPos = 1300;      // position

inline std::shared_ptr<DEZUVWarnLeafCond> warnLeaf(uint32_t item, int rel, int n, bool canSet = true) {
    auto leaf = std::make_shared<DEZUVWarnLeafCond>();
    leaf->unitId = item;
    leaf->rel = rel;
    leaf->satisfyValue.nValue = n;
    leaf->setCanSet(canSet);
    return leaf;
}
// The real number is written after warnLeaf has put 0 into nValue, so where the two share storage
// the double is what remains.
inline std::shared_ptr<DEZUVWarnLeafCond> warnRealLeaf(uint32_t item, int rel, double d, bool canSet = true) {
    auto leaf = warnLeaf(item, rel, 0, canSet);
    leaf->satisfyValue.dValue = d;
    return leaf;
}
// cond is made in each case, but with no leaves its leafConds stays null instead of pointing to an
// empty list. rel here belongs to the whole condition; each leaf carries its own.
inline std::shared_ptr<DEZUVWarnAction> warnAction(int kind, const std::string& text,
                                                   std::vector<std::shared_ptr<DEZUVWarnLeafCond>> leaves, int rel = 1) {
    auto a = std::make_shared<DEZUVWarnAction>();
    a->tixingKind = kind;
    a->tixingContent = text;
    a->cond = std::make_shared<DEZUVWarnCond>();
    a->cond->rel = rel;
    if (!leaves.empty())
        a->cond->leafConds = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnLeafCond>>>(std::move(leaves));
    return a;
}

// The warning manager's part of the fake facade: the item catalogue, the
// account's warning units and the one vehicle's list.
struct FakeWarn {
    // kind picks the text format and goes out as valueMVK: 0 integer, 1 enumeration, 2 time, 3
    // real, 4 position. lo and hi are inclusive and give an enumeration its values.
    struct Item {
        uint32_t id;
        std::string title, unit;
        int kind;
        double lo, hi;
    };
    struct Unit {
        DEZUVWarnUnitIdxInfo info;
        DEZUVWarnDashBoard board;
        bool shared = false;
    };
    // The order matters: the index calls and the picker's rows follow it, and a new leaf starts
    // with the first item.
    std::vector<Item> items{
        {kWarnSpeed, "Vehicle speed", "km/h", 0, 0, 255},
        {kWarnCoolant, "Coolant", "C", 3, -40, 215},
        {kWarnGear, "Gear", "", 1, 0, 3},
        {kWarnTime, "Drive time", "s", 2, 0, 86400},
        {kWarnPos, "Position", "", 4, 0, 0},
    };
    // Keyed by data1 of the uuid alone, so units need ids that differ there.
    std::map<uint32_t, Unit> units;
    // Holds ids in list order, not units; removing a unit from the account leaves its id here.
    std::vector<_DEZUVUuid_t> vehicleUnits;
    uint32_t nextUnit = 500;
    // refuseRemove covers removal from the account and from the vehicle, refuseShare both sharing
    // and unsharing.
    bool failCreate = false, refuseRemove = false, refuseSet = false, refuseShare = false, refuseInsert = false;
    // A title the core refuses; a rule set that cannot be read.
    bool refuseTitle = false, failBoardRead = false;
    // An entry is written before the refusal checks, so refused attempts show up too. Reads are
    // not logged.
    std::vector<std::string> calls;
    // While this is null, vehicles count as empty and inserting is refused.
    FakeDiag* diag = nullptr;

    const Item* find(uint32_t id) const {
        for (auto& i : items)
            if (i.id == id) return &i;
        return nullptr;
    }
    // Enumerations turn into a letter, n = 2 giving N and a number outside 0 to 3 giving a
    // question mark. Real values get two decimals, 90 becoming 90.00. The other kinds print n as
    // it is.
    static std::string text(const Item& item, int n, double d) {
        char buf[64];
        switch (item.kind) {
        case 1: {
            const char* names[] = {"P", "R", "N", "D"};
            return n >= 0 && n < 4 ? names[n] : "?";
        }
        case 3: std::snprintf(buf, sizeof(buf), "%.2f", d); return buf;
        default: return std::to_string(n);
        }
    }
    // Puts a unit straight into the account, with no entry in calls and without adding it to the
    // vehicle. The action objects are kept as passed, not cloned, so the caller's leaves are the
    // stored ones.
    _DEZUVUuid_t addUnit(const std::string& title, const std::string& desc, int attr,
                         std::vector<std::shared_ptr<DEZUVWarnAction>> actions = {}) {
        Unit u;
        u.info.uuid = diagId(nextUnit++);
        u.info.title = title;
        u.info.desc = desc;
        u.info.attr = attr;
        u.board.checkSecond = 5;
        u.board.warnSecondSpan = 60;
        if (!actions.empty())
            u.board.actions = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnAction>>>(std::move(actions));
        units[u.info.uuid.data1] = u;
        return u.info.uuid;
    }
    std::shared_ptr<DEZUVWarnUnitIdxInfo> infoOf(const _DEZUVUuid_t& id) {
        return std::make_shared<DEZUVWarnUnitIdxInfo>(units.at(id.data1).info);
    }
    // at throws for an id that is not stored. The clone lets a test or a screen change the rule
    // set without touching the stored one.
    std::shared_ptr<DEZUVWarnDashBoard> boardOf(const _DEZUVUuid_t& id) { return units.at(id.data1).board.clone(); }

    // The lambdas capture this, so the fake has to stay alive and in place while the services are
    // in use.
    void install() {
        auto& s = KSDiagServices::shared();
        using Id = const _DEZUVUuid_t&;
        auto known = [this](Id id) { return !DEZUVUuidIsZero(id) && units.count(id.data1) > 0; };
        s.getWarnRawMonitorItemCnt = [this] { return static_cast<int>(items.size()); };
        s.getWarnRawMonitorItemByIdx = [this](DEZUVMonitorItem* it, int idx) {
            if (idx < 0 || idx >= static_cast<int>(items.size())) return false;
            const Item& i = items[idx];
            it->itemId = i.id, it->title = i.title, it->unit = i.unit, it->valueMVK = i.kind;
            return true;
        };
        s.getWarnRawMonitorItemById = [this](DEZUVMonitorItem* it, uint32_t id) {
            auto i = find(id);
            if (!i) return false;
            it->itemId = i->id, it->title = i->title, it->unit = i->unit, it->valueMVK = i->kind;
            return true;
        };
        // Fills both number members whatever the kind is; the coolant's minimum comes out as -40
        // and -40.0. The min and max calls hold copies of this lambda, as it is local to
        // install().
        auto bound = [this](DEZUVMonitorValue* v, uint32_t id, bool hi) {
            auto i = find(id);
            if (!i) return false;
            v->mvk = i->kind;
            v->nValue = static_cast<int>(hi ? i->hi : i->lo);
            v->dValue = hi ? i->hi : i->lo;
            return true;
        };
        s.getWarnItemMinValue = [bound](DEZUVMonitorValue* v, uint32_t id) { return bound(v, id, false); };
        s.getWarnItemMaxValue = [bound](DEZUVMonitorValue* v, uint32_t id) { return bound(v, id, true); };
        s.getWarnItemEnumValues = [this](uint32_t id) -> DEZUVArray<DEZUVMonitorItemValue> {
            auto i = find(id);
            if (!i) return nullptr;
            auto out = std::make_shared<std::vector<std::shared_ptr<DEZUVMonitorItemValue>>>();
            // Both ends count: the gear's 0 to 3 gives four values, P to D.
            for (int n = static_cast<int>(i->lo); n <= static_cast<int>(i->hi); ++n) {
                auto v = std::make_shared<DEZUVMonitorItemValue>();
                v->stringValue = text(*i, n, n);
                v->dataValue = std::make_shared<DEZUVMonitorValue>();
                v->dataValue->mvk = i->kind;
                v->dataValue->nValue = n;
                out->push_back(v);
            }
            return out;
        };
        s.warnMonitorValueToItemValue = [this](const DEZUVMonitorValue* v, DEZUVMonitorItemValue* out, uint32_t id) {
            auto i = find(id);
            if (!i) return false;
            out->stringValue = text(*i, v->nValue, v->dValue);
            return true;
        };
        s.getWarnUnitIdxInfo = [this, known](Id id, DEZUVWarnUnitIdxInfo* i) {
            if (!known(id)) return false;
            *i = units.at(id.data1).info;
            return true;
        };
        s.getWarnUnitDashBoard = [this, known](Id id, DEZUVWarnDashBoard* b) {
            if (failBoardRead || !known(id)) return false;
            *b = *units.at(id.data1).board.clone();
            return true;
        };
        s.createWarnUnit = [this](const DEZUVWarnDashBoard* b, const DEZUVText& t, const DEZUVText& d, uint32_t type) {
            calls.push_back("create");
            // A zero id is the sign of failure here. On success the unit is in the account but in
            // no vehicle until it is inserted.
            if (failCreate) return _DEZUVUuid_t{};
            Unit u;
            u.info.uuid = diagId(nextUnit++);
            u.info.title = t;
            u.info.desc = d;
            u.info.vehicleType = type;
            u.info.attr = 1;
            u.board = *b->clone();
            units[u.info.uuid.data1] = u;
            return u.info.uuid;
        };
        s.removeWarnUnit = [this](Id id) {
            calls.push_back("remove " + FakeDiag::idText(id));
            return !refuseRemove && units.erase(id.data1) > 0;
        };
        s.setWarnUnitDashBoard = [this, known](Id id, const DEZUVWarnDashBoard* b) {
            calls.push_back("setBoard " + FakeDiag::idText(id));
            if (refuseSet || !known(id)) return false;
            units.at(id.data1).board = *b->clone();
            return true;
        };
        s.setWarnUnitTitle = [this](Id id, const DEZUVText& t) {
            calls.push_back("setTitle " + FakeDiag::idText(id));
            if (refuseTitle) return false;
            // The id must be a stored one; at throws for others instead of returning false.
            units.at(id.data1).info.title = t;
            return true;
        };
        s.setWarnUnitDesc = [this](Id id, const DEZUVText& d) {
            calls.push_back("setDesc " + FakeDiag::idText(id));
            units.at(id.data1).info.desc = d;
            return true;
        };
        s.setWarnUnitVehicleType = [this](Id id, uint32_t t) {
            calls.push_back("setType " + FakeDiag::idText(id));
            units.at(id.data1).info.vehicleType = t;
            return true;
        };
        s.shareWarnUnit = [this, known](Id id) {
            calls.push_back("share " + FakeDiag::idText(id));
            if (refuseShare || !known(id)) return false;
            units.at(id.data1).shared = true;
            return true;
        };
        s.unshareWarnUnit = [this, known](Id id) {
            calls.push_back("unshare " + FakeDiag::idText(id));
            if (refuseShare || !known(id)) return false;
            units.at(id.data1).shared = false;
            return true;
        };
        s.getWarnUnitCntInVehicle = [this](Id v) {
            return diag && v == diag->vehicle ? static_cast<int>(vehicleUnits.size()) : 0;
        };
        s.insertWarnUnitToVehicle = [this](Id id, Id v, int pos) {
            calls.push_back("insert " + FakeDiag::idText(id) + " at " + std::to_string(pos));
            // pos equal to the list's size is allowed and appends: with two units, 0, 1 and 2 pass
            // and 3 is refused. diag is tested before its vehicle is read.
            if (refuseInsert || !diag || !(v == diag->vehicle) || pos < 0 || pos > static_cast<int>(vehicleUnits.size())) return false;
            vehicleUnits.insert(vehicleUnits.begin() + pos, id);
            return true;
        };
        s.removeWarnUnitInVehicle = [this](Id id, Id v) {
            calls.push_back("removeFromVehicle " + FakeDiag::idText(id) + " " + FakeDiag::idText(v));
            if (refuseRemove) return false;
            // erase_if drops each equal id and returns how many went, so an id that is not in the
            // list gives false.
            return std::erase_if(vehicleUnits, [&](const _DEZUVUuid_t& u) { return u == id; }) > 0;
        };
    }
};

// The diagnosis fixture with the warning screens and the warning fake.
struct WarnScreens : DiagScreens {
    FakeWarn warn;
    void SetUp() override {
        DiagScreens::SetUp();
        KSWarnScenes::registerAll();
        warn.diag = &fake;
        warn.install();
    }
    template <class T>
    std::shared_ptr<T> openWarn(const char* id) {
        auto vc = ui::Scenes::shared().instantiateAs<T>("mgr_warn", id);
        // EXPECT is used because ASSERT needs a function returning void; after a failure the
        // caller gets the null pointer.
        EXPECT_TRUE(vc) << id;
        return vc;
    }
    // What a table shows in the label of the tag, one per row.
    static std::vector<std::string> texts(ui::TableView& table, int tag) {
        std::vector<std::string> out;
        // Asks the data source itself for the rows of section 0, so rows scrolled out of sight
        // count too. A cell without a label of that tag gives a question mark.
        auto ds = table.dataSource();
        for (int r = 0; r < ds->numberOfRows(table, 0); ++r) {
            auto cell = ds->cellForRow(table, {0, r});
            auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(tag));
            out.push_back(label ? label->text() : std::string("?"));
        }
        return out;
    }
    // Answers the open confirmation with its OK button.
    bool confirm() { return host.answerAlert(1); }
};

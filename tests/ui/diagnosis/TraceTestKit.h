// TraceTestKit.h - the trace unit screens' tests: a catalogue of trace items
// and a running and an opened report that answer at once from plain fields,
// installed in place of the facade's trace calls. Values are written "%d" or
// "%.1f", enumerated ones by name.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagDelegate.h"
#include "client/facade/DEZUVDiagReportInfo.h"
#include "client/facade/DEZUVDiagTraceLeafCond.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVMonitorValueSamples.h"
#include "tests/ui/diagnosis/DiagFixture.h"
#include "ui/diagnosis/KSDiagServices.h"

namespace tracetest {

// Catalogue ids.
constexpr uint32_t kRpm = 1036;     // integer, 0 to 8000, "rpm"
constexpr uint32_t kSpeed = 1052;   // integer, 0 to 255, "km/h"
constexpr uint32_t kVolt = 1100;    // real, 0 to 5, "V"
constexpr uint32_t kGear = 4100;    // enumerated, 0 to 2
constexpr uint32_t kStatus = 4101;  // shown only (kind 2)
constexpr uint32_t kPos = 4102;     // position (kind 4)
constexpr uint32_t kBare = 1200;    // integer without unit

// The kind is copied to valueMVK and mvk and decides which field of a value counts: dValue for 3,
// nValue for the others. A null unit means that none is set, which differs from the empty unit "".
struct TraceItem {
    uint32_t id;
    int kind;
    const char* title;
    const char* unit;
    double min, max;
};

// The order matters to getRawTraceMonitorItemByIdx, which uses the position here as its index: 0
// is kRpm and 6 is kBare.
inline std::vector<TraceItem> Catalogue() {
    return {{kRpm, 0, "Engine speed", "rpm", 0, 8000},  {kSpeed, 0, "Vehicle speed", "km/h", 0, 255},
            {kVolt, 3, "Sensor voltage", "V", 0, 5},    {kGear, 1, "Gear", "", 0, 2},
            {kStatus, 2, "Status", "", 0, 9},           {kPos, 4, "Position", "", 0, 0},
            {kBare, 0, "Counter", nullptr, 0, 100}};
}

inline std::string Text(const DEZUVMonitorValue& v) {
    static const char* const gears[] = {"Park", "Drive", "Reverse"};
    char buf[64];
    // The range check keeps the index inside the three names. An enumerated value of 5 falls
    // through to the integer format and reads "5".
    if (v.mvk == 1 && v.nValue >= 0 && v.nValue <= 2) return gears[v.nValue];
    if (v.mvk == 3) std::snprintf(buf, sizeof buf, "%.1f", v.dValue);
    else std::snprintf(buf, sizeof buf, "%d", v.nValue);
    return buf;
}

// The service lambdas capture this object and read its fields when called, so a test may change a
// field after install() and the next call sees it. For the same reason the object must stay alive
// and in place as long as the services point to it.
struct FakeTrace : FakeDiag {
    std::vector<TraceItem> items = Catalogue();
    // The running check.
    int curSpendMs = 0;
    std::vector<uint32_t> curItems;
    std::map<uint32_t, DEZUVMonitorValue> curLast;  // items with a value
    // The opened report.
    int relSpendMs = 0;
    std::vector<uint32_t> relItems;
    std::map<uint32_t, std::shared_ptr<DEZUVMonitorValueSamples>> relSamples;
    // Counts calls of traceMonitorValueToItemValue alone; texts made for last values, first values
    // or leaves do not add to it.
    int conversions = 0;

    // The check slot, beyond the shared fake's: the keep flags of every end,
    // the unit begun, and the answer and report of an end that keeps.
    _DEZUVUuid_t checkedUnit{};
    // 11 is the one answer that comes with endReport; with another value here, a keeping end
    // returns that value and an all-zero report id.
    int endAnswer = 11;
    _DEZUVUuid_t endReport{0x5EED, 0, 0, {}};
    // Gets an entry for each call of endCheckUnit, also when no check was running, so a surplus
    // end shows up in a comparison.
    std::vector<bool> ends;

    // The pointer goes into items, so it is good only until that vector is changed.
    const TraceItem* traceItem(uint32_t id) const {
        for (auto& i : items)
            if (i.id == id) return &i;
        return nullptr;
    }
    static void fill(DEZUVMonitorItem* out, const TraceItem& c) {
        out->itemId = c.id;
        out->valueMVK = c.kind;
        out->title = c.title;
        // With a null unit the field of the caller's object is left as it was, so a reused item
        // would keep its former unit.
        if (c.unit) out->unit = std::string(c.unit);
    }
    static void fillText(DEZUVMonitorItemValue* out, const DEZUVMonitorValue& v) {
        out->stringValue = Text(v);
        // A fresh copy of the value, so the result does not follow later changes to v.
        out->dataValue = std::make_shared<DEZUVMonitorValue>(v);
    }
    // For an unknown id the output is left untouched and only the false result tells.
    bool item(DEZUVMonitorItem* out, uint32_t id) const {
        auto c = traceItem(id);
        if (!c) return false;
        fill(out, *c);
        return true;
    }
    DEZUVMonitorValue firstOrLast(uint32_t id, bool last) const {
        DEZUVMonitorValue v;
        auto it = relSamples.find(id);
        // An unknown id, a null sample list and an empty one all give a default value, so front()
        // and back() are never called on an empty vector.
        if (it == relSamples.end() || !it->second->samples || it->second->samples->empty()) return v;
        auto& s = last ? it->second->samples->back() : it->second->samples->front();
        // The kind comes from the series, the numbers from the sample. For Series(3, {{0, 1.0},
        // {3000, 1.75}}) the last value has mvk 3, dValue 1.75 and nValue 1.
        v.mvk = it->second->mvk;
        v.nValue = s->nValue;
        v.dValue = s->dValue;
        return v;
    }

    // A series of one item: (milliseconds, value) pairs.
    static std::shared_ptr<DEZUVMonitorValueSamples> Series(int mvk, const std::vector<std::pair<long long, double>>& pts) {
        auto s = std::make_shared<DEZUVMonitorValueSamples>();
        s->mvk = mvk;
        s->samples = std::make_shared<std::vector<std::shared_ptr<DEZUVMonitorValueSample>>>();
        for (auto [t, v] : pts) {
            auto e = std::make_shared<DEZUVMonitorValueSample>();
            // All series count from the same base, so their samples line up: a pair at 3000 lies 3
            // s after one at 0 in whichever series.
            e->beginTime = 1700000000000LL + t;
            e->endTime = e->beginTime;
            // The cast cuts off the fraction, 3.25 becoming 3, while dValue keeps the number
            // whole. Both are filled so that either kind of reader finds its field.
            e->nValue = static_cast<int>(v);
            e->dValue = v;
            s->samples->push_back(e);
        }
        return s;
    }

    void install() {
        auto& s = KSDiagServices::shared();
        // Runs before the assignments below, so that for a service set by both, the trace version
        // is the one that stays.
        FakeDiag::install();
        s.beginCheckUnit = [this](const _DEZUVUuid_t& id, DEZUVDiagDelegate* d) {
            // Counts attempts, refused ones included; checkRunning tells whether one succeeded.
            ++checkBegins;
            // Only status 3 counts as connected, and one check runs at a time: a second begin is
            // refused and leaves the first one's delegate and unit in place.
            if (checkRunning || connectStatus != 3) return false;
            checkRunning = true;
            checkDelegate = d;
            checkedUnit = id;
            return true;
        };
        s.endCheckUnit = [this](bool keep, _DEZUVUuid_t* report) {
            ++checkEnds;
            ends.push_back(keep);
            // An end without a running check answers 1 and does not write to *report.
            if (!checkRunning) return 1;
            checkRunning = false;
            // Dropped at the end of the check, so the fake no longer holds a pointer to a page
            // that may soon be destroyed.
            checkDelegate = nullptr;
            // Ending with keep false answers 0 and a zeroed id whatever endAnswer says; with keep
            // true and the default of 11 the caller gets endReport.
            const int answer = keep ? endAnswer : 0;
            *report = answer == 11 ? endReport : _DEZUVUuid_t{};
            return answer;
        };
        s.getRawTraceMonitorItemCnt = [this] { return static_cast<int>(items.size()); };
        s.getRawTraceMonitorItemByIdx = [this](DEZUVMonitorItem* o, int i) {
            if (i < 0 || i >= static_cast<int>(items.size())) return false;
            fill(o, items[i]);
            return true;
        };
        s.getRawTraceMonitorItemById = [this](DEZUVMonitorItem* o, uint32_t id) { return item(o, id); };
        s.getNumberTraceMonitorItemMinValue = [this](DEZUVMonitorValue* v, uint32_t id) {
            auto c = traceItem(id);
            if (!c) return false;
            v->mvk = c->kind;
            // Both fields are filled so that the caller can read the one that fits mvk. The
            // maximum below works the same way: kVolt gives nValue 5 and dValue 5.0.
            v->nValue = static_cast<int>(c->min);
            v->dValue = c->min;
            return true;
        };
        s.getNumberTraceMonitorItemMaxValue = [this](DEZUVMonitorValue* v, uint32_t id) {
            auto c = traceItem(id);
            if (!c) return false;
            v->mvk = c->kind;
            v->nValue = static_cast<int>(c->max);
            v->dValue = c->max;
            return true;
        };
        s.getTraceMonitorItemsInEnumByItemId = [this](uint32_t id) -> DEZUVArray<DEZUVMonitorItemValue> {
            auto c = traceItem(id);
            // Null, not an empty list, is the answer for an unknown item or one that is not
            // enumerated.
            if (!c || c->kind != 1) return nullptr;
            auto out = std::make_shared<std::vector<std::shared_ptr<DEZUVMonitorItemValue>>>();
            // Both bounds are included: kGear runs from 0 to 2 and gives Park, Drive and Reverse.
            for (int n = static_cast<int>(c->min); n <= static_cast<int>(c->max); ++n) {
                DEZUVMonitorValue v;
                v.mvk = 1;
                v.nValue = n;
                auto e = std::make_shared<DEZUVMonitorItemValue>();
                fillText(e.get(), v);
                out->push_back(e);
            }
            return out;
        };
        // The id is ignored, so the text depends on the value's own mvk; a caller that leaves mvk
        // unset gets the format of the default kind.
        s.traceMonitorValueToItemValue = [this](const DEZUVMonitorValue* v, DEZUVMonitorItemValue* o, uint32_t) {
            ++conversions;
            fillText(o, *v);
            return true;
        };
        s.traceLeafCond = [this](const DEZUVDiagTraceLeafCond* l, DEZUVMonitorItem* i, DEZUVMonitorValue* v,
                                 DEZUVMonitorItemValue* iv) {
            auto c = traceItem(l->itemId);
            // An unknown item leaves all three outputs as the caller made them, which is how a
            // leaf can end up with an empty title and value.
            if (!c) return;
            fill(i, *c);
            v->mvk = c->kind;
            // Copies just the field that belongs to the item's kind, and fillText then formats
            // that same field.
            if (c->kind == 3) v->dValue = l->satisfyValue.dValue;
            else v->nValue = l->satisfyValue.nValue;
            fillText(iv, *v);
        };
        s.getCurTraceReportSpendMilliSecond = [this] { return curSpendMs; };
        s.getCurTraceReportCheckItemCnt = [this] { return static_cast<int>(curItems.size()); };
        s.getCurTraceReportCheckItem = [this](DEZUVMonitorItem* o, int i) {
            // The bounds are tested before curItems is indexed. The result is also false when the
            // listed id is not in the catalogue.
            return i >= 0 && i < static_cast<int>(curItems.size()) && item(o, curItems[i]);
        };
        s.getCurTraceReportItemLastValue = [this](DEZUVMonitorItemValue* o, uint32_t id) {
            auto it = curLast.find(id);
            // An item can be recorded and still have no value yet; false says so and leaves the
            // output alone.
            if (it == curLast.end()) return false;
            fillText(o, it->second);
            return true;
        };
        s.getRelTraceReportSpendMilliSecond = [this] { return relSpendMs; };
        s.getRelTraceReportCheckItemCnt = [this] { return static_cast<int>(relItems.size()); };
        s.getRelTraceReportCheckItem = [this](DEZUVMonitorItem* o, int i) {
            return i >= 0 && i < static_cast<int>(relItems.size()) && item(o, relItems[i]);
        };
        s.getRelTraceReportItemFirstValue = [this](DEZUVMonitorItemValue* o, uint32_t id) {
            // False only when the id has no entry at all. An entry with an empty series answers
            // true with the text of a default value, "0" if its fields start at zero.
            if (!relSamples.count(id)) return false;
            fillText(o, firstOrLast(id, false));
            return true;
        };
        s.getRelTraceReportItemLastValue = [this](DEZUVMonitorItemValue* o, uint32_t id) {
            if (!relSamples.count(id)) return false;
            fillText(o, firstOrLast(id, true));
            return true;
        };
        s.getRelTraceReportItemAllValue = [this](uint32_t id) -> std::shared_ptr<DEZUVMonitorValueSamples> {
            auto it = relSamples.find(id);
            // Hands out the stored series itself, not a copy, so a change made through the result
            // would show in later answers.
            return it == relSamples.end() ? nullptr : it->second;
        };
    }
};

}  // namespace tracetest

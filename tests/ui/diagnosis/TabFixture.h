/*
 * Answers the tab screens' service calls from memory, so that a test decides when clearing or a
 * report search ends. FakeTab::install() puts lambdas into the shared KSDiagTabServices; they read
 * the diagnosis and warning fakes and the state kept here at the moment of the call. Beginning a
 * clear or a search just stores the screen's delegate: the test finishes it later, through page()
 * for a search or clearDelegate for a clear. TabScreens connects the fakes before a screen opens,
 * restores the earlier services afterwards, and adds helpers that open screens, read table rows
 * and tap as a finger would.
 */
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "WarnFixture.h"
#include "client/facade/DEZUVDiagReportInfo.h"
#include "client/facade/DEZUVDiagTraceDashBoard.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "platform/ui/PopupMenu.h"
#include "ui/diagnosis/KSDiagTabScenes.h"
#include "ui/diagnosis/KSDiagTabServices.h"

// The tabs' part of the fake facade: the account's lists by index, units by
// kind in the current vehicle, the account's other vehicles, the clearing
// slot, one report search and the global listeners. It reads the units and
// the current vehicle's lists of the diagnosis and warning fakes.
struct FakeTab {
    struct Vehicle {
        _DEZUVUuid_t uuid;
        std::vector<_DEZUVUuid_t> diagUnits, warnUnits;
    };
    // Borrowed, as is warn: both must be set before a helper or an installed service runs, since
    // they are dereferenced without a null check.
    FakeDiag* diag = nullptr;
    FakeWarn* warn = nullptr;
    // The current vehicle is one of the account's vehicles unless this is false.
    bool currentInAccount = true;
    // In index order these follow the current vehicle, or start at 0 when currentInAccount is
    // false.
    std::vector<Vehicle> others;

    // Clearing trouble codes.
    bool clearBusy = false, refuseClear = false;
    // Set while an accepted clear is open and null again after endClearTC; a test reports the
    // outcome through it.
    DEZUVDiagDelegate* clearDelegate = nullptr;
    // Calls are counted before the refusal checks, so a refused begin counts too.
    int clearBegins = 0, clearEnds = 0;

    // The report search: every report the cloud holds for the searched pair,
    // the ones delivered so far, and what the screen asked.
    std::vector<DEZUVDiagReportInfo> cloudReports;
    // Holds the first shown.size() entries of cloudReports: page() extends it and an accepted new
    // search empties it.
    std::vector<DEZUVDiagReportInfo> shown;
    // Results are given out for this pair alone. It outlives endSearchReports, so delivered
    // reports stay readable after the search is closed.
    _DEZUVUuid_t searchedVehicle{}, searchedUnit{};
    DEZUVDate begin, end, lastTime;
    int pageSize = 0, searchBegins = 0, searchNexts = 0, searchEnds = 0;
    bool refuseSearch = false;
    // Non-null means a search is open, and a second begin is refused until endSearchReports.
    DEZUVSearchDelegate* searchDelegate = nullptr;

    // Weak, so registering a listener does not keep it alive.
    std::vector<std::weak_ptr<IOLIOSGobalDelegate>> listeners;

    // A trace unit of the account.
    _DEZUVUuid_t addTraceUnit(const std::string& title) {
        FakeDiag::Unit u;
        u.info.uuid = diagId(diag->nextUnit++);
        u.info.title = title;
        u.info.attr = 1;
        // The kind decides the list a unit appears in: the installed services ask ofKind for 1 for
        // mode units and for 2 for trace units.
        u.board.kind = 2;
        u.board.traceDB = std::make_shared<DEZUVDiagTraceDashBoard>();
        // This makes the unit known but puts it in no vehicle; the caller adds the returned id to
        // vehicleUnits for that.
        diag->units[u.info.uuid.data1] = u;
        return u.info.uuid;
    }
    // An unknown id gives 0, which matches neither list's kind.
    int kindOf(const _DEZUVUuid_t& id) const {
        auto it = diag->units.find(id.data1);
        return it == diag->units.end() ? 0 : it->second.board.kind;
    }
    // Keeps the vehicle's order, and an index counts within one kind: with kinds 1, 2, 1 in the
    // vehicle, mode index 1 is the third unit. A vehicle other than the current one gives an empty
    // list, even if it is in others.
    std::vector<_DEZUVUuid_t> ofKind(const _DEZUVUuid_t& v, int kind) const {
        std::vector<_DEZUVUuid_t> out;
        if (!(v == diag->vehicle)) return out;
        for (auto& id : diag->vehicleUnits)
            if (kindOf(id) == kind) out.push_back(id);
        return out;
    }
    // On a bad index info stays untouched. The ids must be known units, because at() throws
    // otherwise; those from ofKind(v, 1) or ofKind(v, 2) are.
    bool fillDiag(DEZUVDiagUnitIdxInfo* info, const std::vector<_DEZUVUuid_t>& ids, int idx) const {
        if (idx < 0 || idx >= static_cast<int>(ids.size())) return false;
        *info = diag->units.at(ids[static_cast<size_t>(idx)].data1).info;
        return true;
    }
    // Built anew on each call, so a test may change the fakes between calls. With two others the
    // count is 3 and index 0 is the current vehicle; with currentInAccount false it is 2 and index
    // 0 is others[0].
    std::vector<Vehicle> account() const {
        std::vector<Vehicle> out;
        if (currentInAccount) out.push_back({diag->vehicle, diag->vehicleUnits, warn->vehicleUnits});
        out.insert(out.end(), others.begin(), others.end());
        return out;
    }
    static bool holds(const std::vector<_DEZUVUuid_t>& ids, const _DEZUVUuid_t& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // Delivers the next n reports as a page with the result.
    void page(int result, int n) {
        // Stops at the end of cloudReports: with five reports, three calls with n = 2 bring shown
        // to 2, 4 and 5.
        for (int i = 0; i < n && shown.size() < cloudReports.size(); ++i) shown.push_back(cloudReports[shown.size()]);
        if (result == 0 || result == 5) lastTime = 1700000000;
        // Called last, so the delegate already finds the new reports and time. The local copy
        // stays valid for the call if the delegate ends the search, which nulls the member.
        if (auto d = searchDelegate) d->onFinished(result);
    }
    // The lock keeps a listener alive during its event, and expired ones are skipped. The event
    // must not add or remove listeners, as the vector is being walked.
    void notify(const std::function<void(IOLIOSGobalDelegate&)>& event) {
        for (auto& w : listeners)
            if (auto l = w.lock()) event(*l);
    }

    // The lambdas capture this, so the object must stay in place for as long as they are
    // installed.
    void install() {
        auto& s = KSDiagTabServices::shared();
        using Id = const _DEZUVUuid_t&;
        s.getUnitCnt = [this] { return static_cast<int>(diag->units.size()); };
        s.getUnitIdxInfoAtIdx = [this](DEZUVDiagUnitIdxInfo* i, int idx) {
            if (idx < 0 || idx >= static_cast<int>(diag->units.size())) return false;
            *i = std::next(diag->units.begin(), idx)->second.info;
            return true;
        };
        s.getModeUnitCntInVehicle = [this](Id v) { return static_cast<int>(ofKind(v, 1).size()); };
        s.getModeUnitIdxInfoInVehicle = [this](DEZUVDiagUnitIdxInfo* i, int idx, Id v) {
            return fillDiag(i, ofKind(v, 1), idx);
        };
        s.getTraceUnitIdxInfoInVehicle = [this](DEZUVDiagUnitIdxInfo* i, int idx, Id v) {
            return fillDiag(i, ofKind(v, 2), idx);
        };
        // Goes by account(), unlike the unit lists above: with currentInAccount false, the current
        // vehicle still lists its units but this answers false.
        s.hasUnitInVehicle = [this](Id unit, Id v) {
            for (auto& car : account())
                if (car.uuid == v) return holds(car.diagUnits, unit);
            return false;
        };
        s.getUnitDiagKind = [this](Id unit) { return kindOf(unit); };
        s.beginClearTC = [this](DEZUVDiagDelegate* d) {
            ++clearBegins;
            if (clearBusy || refuseClear) return false;
            clearBusy = true;
            clearDelegate = d;
            return true;
        };
        s.endClearTC = [this] {
            ++clearEnds;
            clearBusy = false;
            clearDelegate = nullptr;
            return true;
        };
        // Accepting a search delivers nothing yet; the test calls page() for the first reports
        // too.
        s.beginSearchReports = [this](Id v, Id u, const DEZUVDate& b, const DEZUVDate& e, int cnt,
                                      DEZUVSearchDelegate* d) {
            ++searchBegins;
            if (refuseSearch || searchDelegate) return false;
            searchedVehicle = v;
            searchedUnit = u;
            begin = b;
            end = e;
            pageSize = cnt;
            searchDelegate = d;
            shown.clear();
            return true;
        };
        // Tells whether another page can come, without adding reports; page() does that.
        s.nextSearchReports = [this] {
            ++searchNexts;
            return searchDelegate != nullptr && shown.size() < cloudReports.size();
        };
        s.endSearchReports = [this] {
            ++searchEnds;
            searchDelegate = nullptr;
            return true;
        };
        // Takes the unit first and the vehicle second, the reverse of beginSearchReports. Both
        // have the same type, so the compiler does not notice a swap.
        s.getSearchReportsCnt = [this](Id u, Id v) {
            return u == searchedUnit && v == searchedVehicle ? static_cast<int>(shown.size()) : 0;
        };
        s.getSearchReportInfo = [this](DEZUVDiagReportInfo* i, Id u, int idx, Id v) {
            if (!(u == searchedUnit && v == searchedVehicle) || idx < 0 || idx >= static_cast<int>(shown.size()))
                return false;
            *i = shown[static_cast<size_t>(idx)];
            return true;
        };
        s.getSearchReportsLastTime = [this](Id u, Id v) {
            return u == searchedUnit && v == searchedVehicle ? lastTime : DEZUVDate{};
        };
        s.getVehicleCount = [this] { return static_cast<int>(account().size()); };
        s.getVehicleAtIdx = [this](DEZUVVehicleInfo* i, int idx) {
            auto cars = account();
            if (idx < 0 || idx >= static_cast<int>(cars.size())) return false;
            i->uuid = cars[static_cast<size_t>(idx)].uuid;
            return true;
        };
        s.getWarnUnitCnt = [this] { return static_cast<int>(warn->units.size()); };
        s.getWarnUnitIdxInfoAtIdx = [this](DEZUVWarnUnitIdxInfo* i, int idx) {
            if (idx < 0 || idx >= static_cast<int>(warn->units.size())) return false;
            *i = std::next(warn->units.begin(), idx)->second.info;
            return true;
        };
        s.getWarnUnitIdxInfoInVehicle = [this](DEZUVWarnUnitIdxInfo* i, int idx, Id v) {
            if (!(v == diag->vehicle) || idx < 0 || idx >= static_cast<int>(warn->vehicleUnits.size())) return false;
            *i = warn->units.at(warn->vehicleUnits[static_cast<size_t>(idx)].data1).info;
            return true;
        };
        s.hasWarnUnitInVehicle = [this](Id unit, Id v) {
            for (auto& car : account())
                if (car.uuid == v) return holds(car.warnUnits, unit);
            return false;
        };
        s.addListener = [this](const std::shared_ptr<IOLIOSGobalDelegate>& l) { listeners.push_back(l); };
        // Also drops expired entries. A listener that removes itself in its destructor can no
        // longer be locked, so it goes by that test and not by the pointer comparison.
        s.removeListener = [this](const IOLIOSGobalDelegate* l) {
            std::erase_if(listeners, [l](const std::weak_ptr<IOLIOSGobalDelegate>& w) {
                auto p = w.lock();
                return !p || p.get() == l;
            });
        };
    }
};

// The warning fixture with the tabs, their lists and the tabs' fake.
struct TabScreens : WarnScreens {
    FakeTab tab;
    // Copied when the fixture is constructed, which is before SetUp replaces the services.
    KSDiagTabServices savedTab = KSDiagTabServices::shared();

    void SetUp() override {
        WarnScreens::SetUp();
        KSDiagTabScenes::registerAll();
        tab.diag = &fake;
        tab.warn = &warn;
        tab.install();
    }
    void TearDown() override {
        // The installed lambdas point into tab, which dies with this fixture, so they must not
        // stay in the shared services.
        KSDiagTabServices::shared() = savedTab;
        WarnScreens::TearDown();
    }
    // A screen that cannot be made is recorded as a failure and returned as null; the test itself
    // goes on.
    template <class T>
    std::shared_ptr<T> openMain(const char* id) {
        auto vc = ui::Scenes::shared().instantiateAs<T>("Main", id);
        EXPECT_TRUE(vc) << id;
        return vc;
    }
    // The texts of one label tag of every row, "identifier: text".
    static std::vector<std::string> shown(ui::TableView& table, int tag = 100) {
        std::vector<std::string> out;
        // Asks the data source and not the table's drawn cells, so rows scrolled out of sight
        // count too. Section 0 is read; a row without a label under the tag gives its identifier
        // alone.
        auto ds = table.dataSource();
        for (int r = 0; r < ds->numberOfRows(table, 0); ++r) {
            auto cell = ds->cellForRow(table, {0, r});
            auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(tag));
            out.push_back(cell->reuseIdentifier() + (label ? ": " + label->text() : std::string()));
        }
        return out;
    }
    // A tap at the middle of the view, where the window's hit test must send the finger.
    void tapView(ui::View& v) {
        // Where the last change put the views, as a finger finds them.
        host.pump();
        const ui::Point at = v.convertToWindow({v.bounds().midX(), v.bounds().midY()});
        auto winRoot = host.window().root();
        auto hit = winRoot->hitTest(at);
        // A descendant may take the hit, such as a label inside a button. On failure this leaves
        // the helper before the tap, but the calling test continues unless it checks for fatal
        // failures.
        ASSERT_TRUE(hit && (hit.get() == &v || hit->isDescendantOf(v)))
            << "the view is covered at its middle (" << at.x << ", " << at.y << ") by "
            << (hit ? typeid(*hit).name() : "nothing") << " in "
            << (hit && hit->superview() ? typeid(*hit->superview()).name() : "nothing") << ", the view at "
            << v.convertToWindow({0, 0}).x << ", " << v.convertToWindow({0, 0}).y << " size " << v.bounds().width()
            << " x " << v.bounds().height();
        host.tap(at);
    }
    // The row of the menu on screen, tapped where it is drawn (scrolled to first).
    void tapMenuItem(int index) {
        auto menu = host.app().topMenu();
        ASSERT_TRUE(menu) << "no menu shows";
        // Must come before rowRect, as scrolling moves the rows.
        menu->scrollRowToVisible(index);
        const ui::Rect r = menu->rowRect(index);
        const ui::Size s = host.window().size();
        ASSERT_TRUE(r.minY() >= 0 && r.maxY() <= s.height) << "the menu's row lies outside the window";
        ASSERT_EQ(host.window().root()->hitTest({r.midX(), r.midY()}), menu) << "the menu's row is covered";
        host.tap({r.midX(), r.midY()});
    }
    // The pushed screen of the class on top, or null.
    template <class T>
    std::shared_ptr<T> topAs() const {
        // Null also when the top screen is of another class.
        return std::dynamic_pointer_cast<T>(nav->topViewController());
    }
};

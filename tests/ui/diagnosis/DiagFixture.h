/*
 * Lets the diagnosis screens run against an in-memory back end, with taps and alerts driven from a
 * test. FakeDiag::install() replaces entries of the shared KSDiagServices table with lambdas that
 * read and write the fake's own fields, so a test sets a flag or a list, acts on a screen, then
 * checks the fields, counters and call log. DiagScreens keeps a copy of the table, installs the
 * fake before a page is opened and puts the copy back in TearDown. The free functions make ids,
 * find a form's finish button and carry a share through by taps.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagDelegate.h"
#include "client/facade/DEZUVDiagModeItemValue.h"
#include "client/facade/DEZUVDiagReportInfo.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVSearchDelegate.h"
#include "platform/share/SharePanel.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestHost.h"
#include "tests/platform/ui/TapKit.h"
#include "ui/account/KSFormController.h"
#include "ui/diagnosis/KSDiagScenes.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/StaticTools.h"

// Ids differ only in data1, the other fields being zero, because the fake keys its maps by data1
// alone. diagId(0) is the zero id, which the unit reads and the share calls refuse.
inline _DEZUVUuid_t diagId(uint32_t n) {
    _DEZUVUuid_t id{};
    id.data1 = n;
    return id;
}

// A facade that answers at once from memory and remembers what the screens
// asked: a catalogue of check items, the account's units, one vehicle's list,
// a check slot and one opened report.
struct FakeDiag {
    struct CatalogueItem {
        uint32_t id;
        std::string title;
        // Id and title of the sub items; their order here is the index order the screens are
        // given.
        std::vector<std::pair<uint32_t, std::string>> subs;
    };
    struct Unit {
        DEZUVDiagUnitIdxInfo info;
        DEZUVDiagDashBoard board;
        bool shared = false;
    };

    bool logined = true;
    bool online = true;
    // The one vehicle the fake knows. Another id gets connection status 0, a unit count of 0 and a
    // refused insert.
    _DEZUVUuid_t vehicle = diagId(7);
    // 3 is the only value with which beginCheckUnit starts a check.
    int connectStatus = 3;
    bool connectionOn = false;  // switched on, its link not yet up
    // Engine with three sub items, a check item without any, brakes with two.
    std::vector<CatalogueItem> catalogue{
        {1, "Engine", {{101, "Coolant"}, {102, "Oil"}, {103, "Idle"}}},
        {2, "Trouble codes", {}},
        {3, "Brakes", {{301, "Front"}, {302, "Rear"}}},
    };
    // Keyed by data1 of the unit's id.
    std::map<uint32_t, Unit> units;
    // The vehicle's list in display order, kept apart from `units`: creating or removing a unit
    // does not touch it, only the insert and remove calls for the vehicle do.
    std::vector<_DEZUVUuid_t> vehicleUnits;
    // Counts up from 100, so made units get 100, 101 and so on, clear of the default vehicle's 7.
    uint32_t nextUnit = 100;
    bool failCreate = false;
    bool refuseRemove = false;
    // Writes the core refuses: the content, a share or unshare, an insert
    // into the vehicle; a content read that fails.
    bool refuseSet = false, refuseShare = false, refuseInsert = false, failBoardRead = false;
    // The writes to units and to the vehicle's list in the order they were asked, such as "create"
    // or "insert 100 at 0". An entry is added before the refusal flags are looked at, so a refused
    // write is listed too.
    std::vector<std::string> calls;

    // Check slot.
    bool checkRunning = false;
    // Borrowed from the screen, not owned. The fake does not call it by itself: a test plays the
    // check's steps and its finish through this pointer while it is set.
    DEZUVDiagDelegate* checkDelegate = nullptr;
    // Both count calls, not successes: a refused start and an end with nothing open are counted as
    // well.
    int checkBegins = 0, checkEnds = 0;

    // Reports: results by parent id, the opened report's header.
    std::map<uint32_t, std::vector<DEZUVDiagModeItemValue>> results;
    // The screens are handed a copy; setting this to null makes the header read give null.
    std::shared_ptr<DEZUVDiagReportInfo> reportInfo = std::make_shared<DEZUVDiagReportInfo>();
    bool reportOk = true;
    bool reportStored = true;
    bool acceptDownload = true;
    // Doubles as the busy mark: while it is set, a second download is refused.
    DEZUVSearchDelegate* downloadDelegate = nullptr;
    // relOpens counts successful opens only, so it can be compared with relEnds to see that an
    // opened report was closed. resultReads also counts reads that miss.
    int downloadEnds = 0, relOpens = 0, relEnds = 0, resultReads = 0;
    _DEZUVUuid_t openedVehicle{}, openedUnit{}, openedReport{};

    static std::string idText(const _DEZUVUuid_t& id) { return std::to_string(id.data1); }

    // Points into `catalogue`, so the result holds only until that vector is changed; null for an
    // unknown id.
    const CatalogueItem* find(uint32_t id) const {
        for (auto& c : catalogue)
            if (c.id == id) return &c;
        return nullptr;
    }

    // A stored mode unit with the given check items (ids and sub ids).
    _DEZUVUuid_t addUnit(const std::string& title, const std::string& desc, int attr,
                         const std::vector<uint32_t>& roots = {}, const std::vector<std::vector<uint32_t>>& leaves = {},
                         int startCond = 5, uint32_t startParam = 2000) {
        // Puts the unit straight into the store: nothing is logged in `calls` and the vehicle's
        // list stays as it is, so a test that wants it there adds the returned id to vehicleUnits.
        Unit u;
        u.info.uuid = diagId(nextUnit++);
        u.info.title = title;
        u.info.desc = desc;
        u.info.attr = attr;
        u.board.kind = 1;
        u.board.modeDB = std::make_shared<DEZUVDiagModeDashBoard>();
        u.board.modeDB->startCond = startCond;
        u.board.modeDB->startParam = startParam;
        u.board.modeDB->setRootItemIds(roots, leaves);
        units[u.info.uuid.data1] = u;
        return u.info.uuid;
    }
    // A separate copy, so changes made to it by a screen do not reach the stored unit. An unknown
    // id throws from at().
    std::shared_ptr<DEZUVDiagUnitIdxInfo> infoOf(const _DEZUVUuid_t& id) {
        return std::make_shared<DEZUVDiagUnitIdxInfo>(units.at(id.data1).info);
    }
    std::shared_ptr<DEZUVDiagDashBoard> boardOf(const _DEZUVUuid_t& id) { return units.at(id.data1).board.clone(); }

    // Results keep the order in which they are added under their parent: the first one added is
    // index 0 for getRelModeReportItemValue.
    void addResult(uint32_t parent, uint32_t itemId, bool ok, const std::string& title, DEZUVText value = {}) {
        DEZUVDiagModeItemValue v;
        v.itemId = itemId;
        v.isOk = ok;
        v.title = title;
        v.value = std::move(value);
        results[parent].push_back(v);
    }

    // The lambdas hold `this`, so the fake must stay alive and in place until the shared table is
    // restored. They read the flags at call time, so a test may change a flag after installing.
    void install() {
        auto& s = KSDiagServices::shared();
        using Id = const _DEZUVUuid_t&;
        s.isLogined = [this] { return logined; };
        s.isOnlineLogined = [this] { return online; };
        s.curSelVehicle = [this] { return vehicle; };
        s.vehicleConnectStatus = [this](Id v) { return v == vehicle ? connectStatus : 0; };
        // Wider than what a check needs: with connectionOn set and status 0 this answers true, yet
        // beginCheckUnit still refuses.
        s.isConnectVehicle = [this] { return connectStatus == 3 || connectionOn; };
        s.getVehicleTypeDesc = [](uint32_t id) { return id == 0 ? std::string("Any type") : "Type " + std::to_string(id); };
        s.getUnitIdxInfo = [this](Id id, DEZUVDiagUnitIdxInfo* i) {
            auto it = units.find(id.data1);
            // On a miss the caller's object is left untouched.
            if (it == units.end() || DEZUVUuidIsZero(id)) return false;
            *i = it->second.info;
            return true;
        };
        s.getUnitDashBoard = [this](Id id, DEZUVDiagDashBoard* b) {
            auto it = units.find(id.data1);
            // failBoardRead spoils only the content; the title and the other index data of the
            // same unit still read well.
            if (failBoardRead || it == units.end() || DEZUVUuidIsZero(id)) return false;
            auto copy = it->second.board.clone();
            *b = *copy;
            return true;
        };
        s.createUnit = [this](const DEZUVDiagDashBoard* b, const DEZUVText& t, const DEZUVText& d, uint32_t type) {
            calls.push_back("create");
            // Failure is told by the zero id, and no number is used up: if nextUnit was 100, the
            // next unit made still gets 100.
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
        s.removeUnit = [this](Id id) {
            calls.push_back("remove " + idText(id));
            if (refuseRemove) return false;
            // erase gives the number removed, so a second removal of the same id answers false.
            return units.erase(id.data1) > 0;
        };
        s.setUnitDashBoard = [this](Id id, const DEZUVDiagDashBoard* b) {
            calls.push_back("setBoard " + idText(id));
            // Only the content write is refused here; title, description and type still succeed,
            // which lets a test have a save fail partway. Past this check an unknown id throws
            // from at(), as it does in the other setters.
            if (refuseSet) return false;
            units.at(id.data1).board = *b->clone();
            return true;
        };
        s.setUnitTitle = [this](Id id, const DEZUVText& t) {
            calls.push_back("setTitle " + idText(id));
            units.at(id.data1).info.title = t;
            return true;
        };
        s.setUnitDesc = [this](Id id, const DEZUVText& d) {
            calls.push_back("setDesc " + idText(id));
            units.at(id.data1).info.desc = d;
            return true;
        };
        s.setUnitVehicleType = [this](Id id, uint32_t t) {
            calls.push_back("setType " + idText(id));
            units.at(id.data1).info.vehicleType = t;
            return true;
        };
        s.shareUnit = [this](Id id) {
            calls.push_back("share " + idText(id));
            // Sharing a unit that is already shared answers true; a test that needs the refusal
            // sets refuseShare. The zero id is refused before the lookup, which would throw.
            if (refuseShare || DEZUVUuidIsZero(id)) return false;
            units.at(id.data1).shared = true;
            return true;
        };
        s.unshareUnit = [this](Id id) {
            calls.push_back("unshare " + idText(id));
            if (refuseShare || DEZUVUuidIsZero(id)) return false;
            units.at(id.data1).shared = false;
            return true;
        };
        s.getUnitCntInVehicle = [this](Id v) { return v == vehicle ? static_cast<int>(vehicleUnits.size()) : 0; };
        s.insertUnitToVehicle = [this](Id id, Id v, int pos) {
            calls.push_back("insert " + idText(id) + " at " + std::to_string(pos));
            // The position may equal the size, which appends: with two units 0, 1 and 2 are
            // accepted and 3 is refused.
            if (refuseInsert || !(v == vehicle) || pos < 0 || pos > static_cast<int>(vehicleUnits.size())) return false;
            vehicleUnits.insert(vehicleUnits.begin() + pos, id);
            return true;
        };
        s.removeUnitInVehicle = [this](Id id, Id v) {
            calls.push_back("removeFromVehicle " + idText(id) + " " + idText(v));
            if (refuseRemove) return false;
            // Takes out every entry with this id and answers false when there was none. The
            // vehicle id goes only into the log.
            return std::erase_if(vehicleUnits, [&](const _DEZUVUuid_t& u) { return u == id; }) > 0;
        };
        s.getRawModeMonitorItemCnt = [this] { return static_cast<int>(catalogue.size()); };
        s.getRawModeMonitorItemByIdx = [this](DEZUVMonitorItem* it, int idx) {
            // An index outside the catalogue answers false and leaves the item as it was.
            if (idx < 0 || idx >= static_cast<int>(catalogue.size())) return false;
            it->itemId = catalogue[idx].id;
            it->title = catalogue[idx].title;
            return true;
        };
        s.getRawModeMonitorItemById = [this](DEZUVMonitorItem* it, uint32_t id) {
            auto c = find(id);
            if (!c) return false;
            it->itemId = id;
            it->title = c->title;
            return true;
        };
        s.getRawModeMonitorSubItemCnt = [this](uint32_t id) {
            auto c = find(id);
            return c ? static_cast<int>(c->subs.size()) : 0;
        };
        s.getRawModeMonitorSubItemByIdx = [this](DEZUVMonitorItem* it, uint32_t id, int idx) {
            auto c = find(id);
            if (!c || idx < 0 || idx >= static_cast<int>(c->subs.size())) return false;
            it->itemId = c->subs[idx].first;
            it->title = c->subs[idx].second;
            return true;
        };
        s.getRawModeMonitorSubItemById = [this](DEZUVMonitorItem* it, uint32_t id, uint32_t sub) {
            auto c = find(id);
            if (!c) return false;
            // Searches only under the given parent: 301 is found under item 3 but not under item
            // 1.
            for (auto& [sid, title] : c->subs)
                if (sid == sub) {
                    it->itemId = sid;
                    it->title = title;
                    return true;
                }
            return false;
        };
        s.beginCheckUnit = [this](Id, DEZUVDiagDelegate* d) {
            ++checkBegins;
            // One check at a time, and only on a full connection. A refused start keeps the
            // delegate of the check already running.
            if (checkRunning || connectStatus != 3) return false;
            checkRunning = true;
            checkDelegate = d;
            return true;
        };
        s.endCheckUnit = [this](bool, _DEZUVUuid_t* r) {
            ++checkEnds;
            // 1 means there was nothing to end, 0 that a check was closed. With checkRunning
            // cleared by a test but the delegate still set, the slot counts as open and the end
            // answers 0.
            if (!checkRunning && !checkDelegate) return 1;
            checkRunning = false;
            checkDelegate = nullptr;
            // The fake makes no report of its own, so an ended check hands back the zero id.
            if (r) *r = _DEZUVUuid_t{};
            return 0;
        };
        s.beginDownloadReport = [this](Id, Id, Id, DEZUVSearchDelegate* d) {
            if (!acceptDownload || downloadDelegate) return false;
            downloadDelegate = d;
            return true;
        };
        s.endDownloadReport = [this] {
            ++downloadEnds;
            downloadDelegate = nullptr;
            return true;
        };
        s.beginRelReport = [this](Id v, Id u, Id r) {
            // A refused open leaves the counter and the opened ids as they were. The ids also stay
            // after endRelReport, so a test can check them once the page has gone.
            if (!reportStored) return false;
            ++relOpens;
            openedVehicle = v;
            openedUnit = u;
            openedReport = r;
            return true;
        };
        s.endRelReport = [this] {
            ++relEnds;
            return true;
        };
        s.getRelReportInfo = [this] { return reportInfo ? std::make_shared<DEZUVDiagReportInfo>(*reportInfo) : nullptr; };
        s.isRelModeReportOK = [this] { return reportOk; };
        s.getRelModeReportItemCnt = [this](uint32_t parent) {
            auto it = results.find(parent);
            return it == results.end() ? 0 : static_cast<int>(it->second.size());
        };
        s.getRelModeReportItemValue = [this](uint32_t parent, int idx) -> std::shared_ptr<DEZUVDiagModeItemValue> {
            // Counted before the bounds check, so a test can see how often the page asks, misses
            // included.
            ++resultReads;
            auto it = results.find(parent);
            if (it == results.end() || idx < 0 || idx >= static_cast<int>(it->second.size())) return nullptr;
            return std::make_shared<DEZUVDiagModeItemValue>(it->second[idx]);
        };
    }
};

// The message of a share begun by a finger on `button` (a page's share
// button) and kept by the share panel's first target, read back from the
// outbox's text file; "" when nothing was kept. The outbox lies in a folder
// of the process's own (test programs run side by side), gone afterwards.
inline std::string ShareByTaps(ui::TestHost& host, const ui::View& button) {
    // Kept to be put back at the end, since the document folder is shared by the whole process.
    const std::string saved = StaticTools::appDocDir();
    const std::filesystem::path docs =
        std::filesystem::path(::testing::TempDir()) / ("diag_share_by_taps_" + std::to_string(::getpid()));
    std::error_code ec;
    // Leftovers of an earlier run with the same process id would otherwise be read as this share's
    // message. The error code keeps a failed clean-up from throwing.
    std::filesystem::remove_all(docs, ec);
    StaticTools::setAppDocDir(docs.string());
    std::string first;
    // The second tap is tried only if the first reached its button; when either fails, the result
    // stays "".
    if (uitap::Tap(host, button) && uitap::TapText(host, ui::SharePanel::targetName("qq"))) {
        std::ifstream text(docs / "Kestrovane" / "outbox" / "share-1.txt");
        // Only the first line is returned, so a message of several lines is cut there.
        std::getline(text, first);
    }
    // Closes whatever alerts the share left open, so that they do not cover the page for the
    // caller's next tap.
    while (host.answerAlert(0)) {
    }
    StaticTools::setAppDocDir(saved);
    std::filesystem::remove_all(docs, ec);
    return first;
}

// The right button of the bar that a form screen (a unit editor) holds.
inline std::shared_ptr<ui::View> formFinishButton(const KSFormController& form) {
    if (form.titleView)
        for (const auto& sub : form.titleView->subviews())
            if (auto bar = std::dynamic_pointer_cast<KSNaviBarView>(sub)) return bar->rightBtn();
    // Null when the form has no title view or no bar in it; callers assert on the result before
    // tapping.
    return nullptr;
}

// The host, a navigation stack over a root page, and the fake facade.
struct DiagScreens : ::testing::Test {
    ui::TestHost host;
    FakeDiag fake;
    // Declared before nav, whose initializer uses it.
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(rootPage);
    // Copied while the fixture is constructed, before SetUp puts the fake in, so it holds the
    // table as it was.
    KSDiagServices saved = KSDiagServices::shared();

    void SetUp() override {
        // Texts loaded by an earlier test would change the titles that tests compare with string
        // keys.
        ui::Strings::shared().clear();
        KSDiagScenes::registerAll();
        fake.install();
        host.setRoot(nav);
        host.render();
    }
    void TearDown() override {
        // Without this the shared table would keep lambdas pointing into a fake that is destroyed
        // with the fixture.
        KSDiagServices::shared() = saved;
        ui::Strings::shared().clear();
    }

    template <class T>
    std::shared_ptr<T> open(const char* id) {
        auto vc = ui::Scenes::shared().instantiateAs<T>("mgr_diag", id);
        // Records a failure but goes on, so a null page can reach the caller. The page's inputs,
        // such as its ids and delegate, are set between open and show.
        EXPECT_TRUE(vc) << id;
        return vc;
    }
    template <class T>
    void show(const std::shared_ptr<T>& vc) {
        nav->pushViewController(vc, false);
        host.pump();
        vc->view();
        host.advance(1);
    }
    std::string lastAlert() {
        auto& a = host.recorder().alerts;
        return a.empty() ? std::string() : a.back().title;
    }
    std::vector<std::string> alertTitles() {
        std::vector<std::string> out;
        for (auto& a : host.recorder().alerts) out.push_back(a.title);
        return out;
    }
    void closeAlerts() {
        // Answering closes the open alerts one after another until none is left; the recorder's
        // list is cleared separately, or lastAlert would still give an old title.
        while (host.answerAlert(0)) {
        }
        host.recorder().alerts.clear();
    }
    std::shared_ptr<ui::ViewController> top() const { return nav->topViewController(); }
    // A finger on a button of a bar, where the window's hit test sends it:
    // a covered or hidden button is not pressed.
    void pressBarButton(const std::shared_ptr<ui::View>& v) {
        // A failed ASSERT leaves only this helper; a test that must stop there wraps the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(v);
        ASSERT_TRUE(uitap::Tap(host, *v)) << "the bar's button cannot be reached by a finger";
    }

    // What a table shows: one "identifier: text" per row of a section.
    static std::vector<std::string> rows(ui::TableView& table, int section) {
        std::vector<std::string> out;
        // Asks the data source directly instead of the cells on screen, so rows scrolled out of
        // sight are listed too.
        auto ds = table.dataSource();
        for (int r = 0; r < ds->numberOfRows(table, section); ++r) {
            auto cell = ds->cellForRow(table, {section, r});
            // Tag 100 is the label these cells carry their title in; a cell without one is listed
            // with "?" and keeps its place in the result.
            auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(100));
            out.push_back(cell->reuseIdentifier() + ": " + (label ? label->text() : std::string("?")));
        }
        return out;
    }
};

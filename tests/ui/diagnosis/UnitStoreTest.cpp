// The unit store on a fake facade: the data sources' paging and used marks,
// the list's sort orders, late answers, footer and leaving, its pictures,
// and the detail's use state and download.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/facade/DEZUVSearchDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/TextLayout.h"
#include "platform/share/SharePanel.h"
#include "tests/platform/ui/TapKit.h"
#include "ui/diagnosis/KSUnitSearchDetailViewController.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"
#include "ui/diagnosis/KSUnitStoreScenes.h"
#include "ui/diagnosis/KSUnitStoreServices.h"
#include "ui/diagnosis/KTUnitSearchDiagUnitDataSource.h"
#include "ui/diagnosis/KTUnitSearchVISkinDataSource.h"
#include "ui/diagnosis/KTUnitSearchVIUnitDataSource.h"
#include "ui/diagnosis/KTUnitSearchWarnUnitDataSource.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

namespace {

// Only data1 is set and the rest stays zero, so two ids made here differ exactly when their
// numbers differ. Id(0) is the same value as a default id, which is why the items in these tests
// are numbered from 1.
_DEZUVUuid_t Id(uint32_t n) {
    _DEZUVUuid_t id{};
    id.data1 = n;
    return id;
}

// Car models of a small catalogue by type id, as the shell's tools write
// them: brand and model for the list, the model's name for the detail; id 0
// (a unit for every car) has the no-type text.
const char* const kBrands[] = {"", "Volkswagen", "Toyota", "Honda", "Ford", "Buick", "Kia", "Nissan"};
// Runs in step with kBrands, so an index must fit both. The empty entry at 0 is not read: type 0
// returns earlier, and a multiple of 8 is turned into 1.
const char* const kModels[] = {"", "Golf", "Corolla", "Civic", "Focus", "Excelle", "Rio", "Sylphy"};
// The list's text for a car model. The remainder keeps the index inside the eight entries: type 7
// gives "Nissan-Sylphy", while type 8 has remainder 0 and falls back to 1, "Volkswagen-Golf".
std::string ModelDesc(uint32_t t) {
    if (t == 0) return ui::Strings::shared().text("VehicleTypeNull");
    return std::string(kBrands[t % 8 ? t % 8 : 1]) + "-" + kModels[t % 8 ? t % 8 : 1];
}
// The same lookup as ModelDesc without the brand, so type 7 gives "Sylphy". The two answers differ
// on purpose: a test can tell from the text which of the two services a page asked.
std::string ModelName(uint32_t t) {
    if (t == 0) return ui::Strings::shared().text("VehicleTypeNull");
    return kModels[t % 8 ? t % 8 : 1];
}

// Derives every field from n, so an expected text can be worked out from the id alone: n = 40
// gives title "T40", desc "D40" and vehicle type 40 % 3 = 1. Numbers divisible by 3 get type 0, an
// item without a car model. Only kinds 0 and 1 get a picture path, and the parent fields are left
// as the constructor sets them.
KSStoreItem Item(int kind, uint32_t n, uint32_t version = 1) {
    KSStoreItem it(kind);
    it.uuid = Id(n);
    it.title = "T" + std::to_string(n);
    it.desc = "D" + std::to_string(n);
    it.vehicleType = n % 3;
    it.version = version;
    if (kind <= 1) it.samplePicFilePath = "/pics/" + std::to_string(n) + ".png";
    return it;
}

// One manager per kind: the shared results, the user's own items, the
// vehicle's list and the delegates of the running search and download.
struct FakeStore {
    struct Kind {
        std::vector<KSStoreItem> shared;  // all the service has
        // Grows through page() and never passes shared.size(). searchItem refuses every index from
        // here on, so entries of a page not yet delivered cannot be read early.
        int delivered = 0;                // results the search holds so far
        int sortKind = 1;
        // Empty from the begin of a search until its first page() sets it.
        DEZUVDate time;
        // searchItem answers false for these indexes while searchCnt still counts them, so the
        // count and the readable entries can disagree.
        std::set<int> unreadable;         // entries the store cannot give
        // What the matching service calls answer. A test sets one to false to play a refusal; the
        // call is still logged, but changes nothing in the store.
        bool beginAnswer = true, nextAnswer = true, downloadAnswer = true, useAnswer = true, insertAnswer = true;
        // Not owned. Set by an accepted beginSearch and cleared by endSearch, so a null here tells
        // a test that the search was ended.
        DEZUVSearchDelegate* search = nullptr;
        // Not owned either. A test finishes a download by calling onFinished on it, and a null
        // means that no download runs.
        DEZUVSearchDelegate* download = nullptr;
        std::vector<KSStoreItem> local;
        // The ids in the vehicle's own order; index 0 is the first place.
        std::vector<_DEZUVUuid_t> vehicle;
    };
    std::map<int, Kind> kinds;
    std::vector<std::string> log;
    // cntInVehicle answers 0 for any other vehicle.
    _DEZUVUuid_t curVehicle = Id(900);
    // The id of the next copy made by `use`. The first copy in a fresh store is therefore
    // Id(5000), a number the download tests rely on.
    uint32_t nextCopy = 5000;

    // Creates the kind's entry with its defaults on first use. The kind passes through normalKind
    // first, so the tests and the service lambdas reach the same entry for the same kind.
    Kind& k(int kind) { return kinds[KSStoreItem::normalKind(kind)]; }
    bool logged(const std::string& e) const { return std::find(log.begin(), log.end(), e) != log.end(); }

    // The service answers a page of `n` more results.
    void page(int kind, int n, int code = 0, double time = 1000) {
        // The count and the time are set before the delegate is called, because it reads them back
        // through the services while it handles onFinished. With n = 0 the count stays as it is,
        // which serves for a repeated answer or a failure. Without a running search only the state
        // changes and nobody is told.
        Kind& x = k(kind);
        x.delivered = std::min<int>(x.delivered + n, static_cast<int>(x.shared.size()));
        x.time = time;
        if (x.search) x.search->onFinished(code);
    }

    // Replaces the shared services with lambdas over this object, so it has to outlive their use;
    // the fixture puts the saved services back in TearDown. Assigning a new FakeStore to the same
    // variable keeps the address valid, and installing again also undoes a single service that a
    // test replaced.
    void install() {
        auto& s = KSUnitStoreServices::shared();
        s.curSelVehicle = [this] { return curVehicle; };
        s.getVehicleTypeDesc = [](uint32_t t) { return ModelDesc(t); };
        s.getVehicleTypeName = [](uint32_t t) -> DEZUVText { return ModelName(t); };
        s.beginSearch = [this](int kind, int sort, int cnt, DEZUVSearchDelegate* d) {
            // Logged as kind, sort kind and page size, before the refusal below, so "begin:2:1:20"
            // shows that a search was asked for, not that it was accepted.
            log.push_back("begin:" + std::to_string(kind) + ":" + std::to_string(sort) + ":" + std::to_string(cnt));
            Kind& x = k(kind);
            // A refusal leaves the delegate, the sort kind and the delivered count of the search
            // before it untouched.
            if (!x.beginAnswer) return false;
            x.search = d;
            x.sortKind = sort;
            // A new search holds nothing until page() is called, so a count read right after the
            // begin is 0.
            x.delivered = 0;
            x.time.reset();
            return true;
        };
        // Only says whether a further page may come. The results themselves arrive when the test
        // calls page().
        s.nextSearch = [this](int kind) {
            log.push_back("next");
            return k(kind).nextAnswer;
        };
        s.endSearch = [this](int kind) {
            log.push_back("end:" + std::to_string(kind));
            // Drops the delegate only. The sort kind and the delivered count stay readable after
            // the end.
            k(kind).search = nullptr;
            return true;
        };
        s.searchSortKind = [this](int kind) { return k(kind).sortKind; };
        s.searchLastTime = [this](int kind) { return k(kind).time; };
        s.searchCnt = [this](int kind) { return k(kind).delivered; };
        s.searchItem = [this](int kind, int i, KSStoreItem* out) {
            Kind& x = k(kind);
            // The same false stands for an index outside the delivered results and for an entry
            // marked unreadable; `out` is not written in either case.
            if (i < 0 || i >= x.delivered || x.unreadable.count(i)) return false;
            *out = x.shared[i];
            return true;
        };
        // Finds an item through its copies, by parentUuid, whereas `has` below looks for the
        // item's own id. An item counts as used by either way, so the two must stay apart.
        s.isUseParent = [this](int kind, const _DEZUVUuid_t& id) {
            for (auto& l : k(kind).local)
                if (l.parentUuid == id) return true;
            return false;
        };
        s.has = [this](int kind, const _DEZUVUuid_t& id) {
            for (auto& l : k(kind).local)
                if (l.uuid == id) return true;
            return false;
        };
        s.localCnt = [this](int kind) { return static_cast<int>(k(kind).local.size()); };
        s.localItem = [this](int kind, int i, KSStoreItem* out) {
            Kind& x = k(kind);
            if (i < 0 || i >= static_cast<int>(x.local.size())) return false;
            *out = x.local[i];
            return true;
        };
        s.cntInVehicle = [this](int kind, const _DEZUVUuid_t& v) {
            return v == curVehicle ? static_cast<int>(k(kind).vehicle.size()) : 0;
        };
        // Looks by item id alone; the vehicle passed in is not compared.
        s.hasInVehicle = [this](int kind, const _DEZUVUuid_t& id, const _DEZUVUuid_t&) {
            auto& v = k(kind).vehicle;
            return std::find(v.begin(), v.end(), id) != v.end();
        };
        s.insertToVehicle = [this](int kind, const _DEZUVUuid_t& id, const _DEZUVUuid_t&, int pos) {
            // Logged before the refusal, so a test can prove that an insert was tried and at which
            // place, even when the vehicle did not take it.
            log.push_back("insert:" + std::to_string(id.data1) + "@" + std::to_string(pos));
            if (!k(kind).insertAnswer) return false;
            auto& v = k(kind).vehicle;
            // `pos` must lie between 0 and the current size; there is no check here.
            v.insert(v.begin() + pos, id);
            return true;
        };
        s.beginDownload = [this](int kind, const _DEZUVUuid_t& id, DEZUVSearchDelegate* d) {
            log.push_back("download:" + std::to_string(id.data1));
            if (!k(kind).downloadAnswer) return false;
            k(kind).download = d;
            return true;
        };
        s.endDownload = [this](int kind) {
            log.push_back("endDownload");
            k(kind).download = nullptr;
            return true;
        };
        // Answers true even when no shared item has the id, in which case no copy is added. A test
        // that needs a copy must put the item into `shared` first.
        s.use = [this](int kind, const _DEZUVUuid_t& id) {
            log.push_back("use:" + std::to_string(id.data1));
            Kind& x = k(kind);
            if (!x.useAnswer) return false;
            // The used item becomes a copy at the head of the local list.
            for (auto& sh : x.shared)
                if (sh.uuid == id) {
                    // The parent version is taken from the shared item at this moment, so a later
                    // change of the shared version makes the copy an older one. Taking Id(2) into
                    // use in a fresh store gives a copy with id 5000 and parent 2.
                    KSStoreItem copy = sh;
                    copy.uuid = Id(nextCopy++);
                    copy.parentUuid = id;
                    copy.parentVersion = sh.version;
                    x.local.insert(x.local.begin(), copy);
                }
            return true;
        };
    }
};

// Counts how often the list reports that a unit was added.
struct Recorded : KSUnitSearchViewControllerDelegate {
    int added = 0;
    void unitAddedInSearchViewController(KSUnitSearchViewController&) override { ++added; }
};

// Stands behind a data source in place of the list page and keeps the order of what is passed on,
// so a test can see both what arrived and what did not.
struct Forward : DEZUVSearchDelegate {
    std::vector<int> results;
    std::vector<int> pics;
    void onFinished(int r) override { results.push_back(r); }
    void onPicUpdate(int i, bool) override { pics.push_back(i); }
};

// A new fixture is built for each test, so each starts with an empty fake store. Within one test
// that loops over several cases the store carries over from round to round unless the loop resets
// it.
struct UnitStore : ::testing::Test {
    ui::TestHost host;
    FakeStore fake;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(rootPage);
    // Taken while the fixture is constructed, which is before SetUp installs the fake; taken any
    // later it would save the fake's lambdas instead.
    KSUnitStoreServices saved = KSUnitStoreServices::shared();

    // With the strings cleared, a text shows as its own key, which is why many expectations
    // compare with names such as "KSUnitSearchEmpty". The scenes have to be registered before
    // openStore or openDetail can instantiate a page from them.
    void SetUp() override {
        ui::Strings::shared().clear();
        KSUnitStoreScenes::registerAll();
        fake.install();
        host.setRoot(nav);
        host.render();
    }
    // The installed lambdas point into this fixture, so they must be gone from the shared services
    // before it is destroyed.
    void TearDown() override { KSUnitStoreServices::shared() = saved; }

    // Appends to what the kind already has, with running numbers from `first`: fill(0, 3, 10) adds
    // items 10, 11 and 12. It delivers nothing; that takes a running search and page().
    void fill(int kind, int n, uint32_t first = 1) {
        for (int i = 0; i < n; ++i) fake.k(kind).shared.push_back(Item(KSStoreItem::normalKind(kind), first + i));
    }
    // Opens the page as the app would and leaves its first search waiting for an answer, so the
    // caller normally goes on with page(). The kind is set before the push because the page needs
    // it when its view loads and the search begins.
    std::shared_ptr<KSUnitSearchViewController> openStore(int kind, const std::shared_ptr<Recorded>& d = nullptr) {
        auto vc = ui::Scenes::shared().instantiateAs<KSUnitSearchViewController>("DownLoad", "KSUnitSearchViewController");
        vc->setSearchKind(kind);
        if (d) vc->delegate = d;
        nav->pushViewController(vc, false);
        host.pump();
        vc->view();
        host.render();
        return vc;
    }
    // The item has to be set before the view is built, since the rows are filled from it. No
    // search is needed: the detail works on the item alone.
    std::shared_ptr<KSUnitSearchDetailViewController> openDetail(const KSStoreItem& item) {
        auto vc = ui::Scenes::shared().instantiateAs<KSUnitSearchDetailViewController>(
            "DownLoad", "KSUnitSearchDetailViewController");
        vc->setIdxInfo(item);
        nav->pushViewController(vc, false);
        host.pump();
        vc->view();
        host.render();
        return vc;
    }
    // Lists every alert recorded since the recorder was last cleared, including those already
    // answered. A test with several steps therefore compares the whole sequence or clears the
    // recorder in between.
    std::vector<std::string> alertTitles() {
        std::vector<std::string> out;
        for (auto& a : host.recorder().alerts) out.push_back(a.title);
        return out;
    }
};

std::string text(ui::TableViewCell& cell, int tag) {
    auto l = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag));
    return l ? l->text() : "<none>";
}

// --- Data sources

TEST_F(UnitStore, DataSourcePagesAppendOnlyNewEntriesAndKeepArraysInStep) {
    // Two full pages of 20 and a last one of 5, so that both a full and a partial page are
    // appended.
    fill(0, 45);
    KTUnitSearchVIUnitDataSource ds;
    Forward out;
    EXPECT_EQ(ds.getSearchRetSortKind(), 1);
    EXPECT_FALSE(ds.getSearchRetLastTime());
    // The sort kind is 2 and the page size 20; the data source stands between the fake, which
    // calls it, and `out`, which it passes the answers to.
    ASSERT_TRUE(ds.beginSearch(2, 20, &out));
    fake.page(0, 20);
    EXPECT_EQ(ds.getSearchRetUnitCnt(), 20);
    ASSERT_TRUE(ds.nextSearch());
    fake.page(0, 20, 0, 2000);
    EXPECT_EQ(ds.getSearchRetUnitCnt(), 40);
    // Each entry's vehicle type is kept in an array of its own; it must grow by exactly the
    // entries added, or an index would pair a title with another item's car.
    EXPECT_EQ(ds.retVehicleTypes.size(), 40u);
    EXPECT_EQ(ds.getSearchRetUnitTitleByIdx(39), "T40");
    // Index 39 is item 40, and 40 % 3 = 1 is the Golf.
    EXPECT_EQ(ds.getSearchRetUnitVehicleTypeByIdx(39), "Volkswagen-Golf");
    EXPECT_EQ(ds.getSearchRetLastTime(), 2000);
    // The same count again adds nothing; a failure only passes through.
    fake.page(0, 0, 0);
    // The count is still 40 here, so a source that appended whole pages instead of the entries
    // beyond its own count would now hold duplicates.
    fake.page(0, 0, -21);
    EXPECT_EQ(ds.getSearchRetUnitCnt(), 40);
    EXPECT_EQ(out.results, (std::vector<int>{0, 0, 0, -21}));
    // The last page completes the result.
    fake.page(0, 20, 5);
    // 20 more were asked for, but the fake stops at min(40 + 20, 45) = 45, so five entries are
    // appended.
    EXPECT_EQ(ds.getSearchRetUnitCnt(), 45);
}

TEST_F(UnitStore, DataSourceNewSearchStartsEmptyRefusedBeginKeepsAll) {
    fill(1, 5);
    KTUnitSearchVISkinDataSource ds;
    Forward out;
    ASSERT_TRUE(ds.beginSearch(1, 20, &out));
    fake.page(1, 5, 5);
    ASSERT_EQ(ds.getSearchRetUnitCnt(), 5);
    // A begin on a source that still holds results has to drop them at once; the checks below run
    // before any page of the new search arrives.
    ASSERT_TRUE(ds.beginSearch(3, 20, &out));
    EXPECT_EQ(ds.getSearchRetSortKind(), 3);
    EXPECT_EQ(ds.getSearchRetUnitCnt(), 0);
    EXPECT_FALSE(ds.getSearchRetLastTime());
    fake.page(1, 5, 5);
    fake.k(1).beginAnswer = false;
    // The refused sort kind 2 must not be taken over: the source goes on describing the results it
    // still holds, five entries in order 3.
    EXPECT_FALSE(ds.beginSearch(2, 20, &out));
    EXPECT_EQ(ds.getSearchRetSortKind(), 3);
    EXPECT_EQ(ds.getSearchRetUnitCnt(), 5);
    // After the end nothing is forwarded.
    ds.endSearch();
    // The count is compared instead of an expected list, since only the silence after endSearch
    // matters here.
    const size_t before = out.results.size();
    // Called on the source itself, because the fake has dropped its delegate by now and could not
    // deliver a late answer.
    ds.onFinished(0);
    EXPECT_EQ(out.results.size(), before);
}

// One table for the four data sources, since they share their behaviour and differ in kind, title
// and whether they have pictures.
TEST_F(UnitStore, DataSourceUsedMarkPicturesAndTitlesByKind) {
    struct Case {
        std::shared_ptr<KTUnitSearchDataSource> ds;
        bool pictures;
        const char* title;
    };
    std::vector<Case> cases = {
        {std::make_shared<KTUnitSearchVIUnitDataSource>(), true, "KSUnitSearchViewControllerVIUnit_title"},
        {std::make_shared<KTUnitSearchVISkinDataSource>(), true, "KSUnitSearchViewControllerVISkin_title"},
        {std::make_shared<KTUnitSearchDiagUnitDataSource>(), false, "KSUnitSearchViewControllerDiagUnit_title"},
        {std::make_shared<KTUnitSearchWarnUnitDataSource>(), false, "KSUnitSearchViewControllerWarnUnit_title"},
    };
    for (auto& c : cases) {
        const int kind = c.ds->kind();
        SCOPED_TRACE(kind);
        fill(kind, 3, 10);
        // 10: the user has a copy of it; 11: the user has it itself; 12: new.
        KSStoreItem copy = Item(kind, 70);
        // Item 10 is not in the local list itself; only this parent link makes it count as used.
        copy.parentUuid = Id(10);
        fake.k(kind).local = {copy, Item(kind, 11)};
        Forward out;
        ASSERT_TRUE(c.ds->beginSearch(1, 20, &out));
        fake.page(kind, 3);
        EXPECT_EQ(c.ds->isUnitInfoHasImage(), c.pictures);
        EXPECT_EQ(c.ds->getControllerTitle(), c.title);
        // The mark is a line of its own before the description. With no strings set it reads as
        // its key.
        EXPECT_EQ(c.ds->getSearchRetUnitDescByIdx(0), "KSAlreadyUse\nD10");
        EXPECT_EQ(c.ds->getSearchRetUnitDescByIdx(1), "KSAlreadyUse\nD11");
        EXPECT_EQ(c.ds->getSearchRetUnitDescByIdx(2), "D12");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.ds->getSearchRetUnitPicByIdx(i).has_value(), c.pictures);
        EXPECT_EQ(c.ds->getSearchRetUnitInfoByIdx(2).kind, kind);
        // `out` lives only for this round while the data source outlives it, so the source has to
        // let go of it before the round ends.
        c.ds->endSearch();
    }
}

TEST_F(UnitStore, DataSourcePictureUpdateRefreshesOnlyThatEntry) {
    fill(0, 3);
    KTUnitSearchVIUnitDataSource ds;
    Forward out;
    ASSERT_TRUE(ds.beginSearch(1, 20, &out));
    fake.page(0, 3);
    // Both entries change in the store, but an update is announced for index 1 alone. Index 2 must
    // keep its old path "/pics/3.png", which shows that the update does not read all entries
    // again.
    fake.k(0).shared[1].samplePicFilePath = "/pics/new.png";
    fake.k(0).shared[2].samplePicFilePath = "/pics/other.png";
    ds.onPicUpdate(1, false);
    EXPECT_EQ(ds.getSearchRetUnitPicByIdx(1), "/pics/new.png");
    EXPECT_EQ(ds.getSearchRetUnitPicByIdx(2), "/pics/3.png");
    EXPECT_EQ(ds.getSearchRetUnitCnt(), 3);
    EXPECT_EQ(out.pics, std::vector<int>{1});
}

// --- The store list

TEST_F(UnitStore, FreshStoreSelectsSegmentTwoAndSearchesByTime) {
    fill(2, 3);
    auto store = openStore(2);
    EXPECT_EQ(store->searchKindSegmentedCtrl->selectedIndex(), 2);
    // Kind 2, sort kind 1 and 20 results a page; sort kind 1 is what segment 2 stands for.
    EXPECT_TRUE(fake.logged("begin:2:1:20"));
    EXPECT_TRUE(store->isSearching);
    // The search is running but has no answer yet, so the table must already cope with zero rows.
    EXPECT_EQ(store->searchUnitsTable->numberOfRows(0), 0);
    fake.page(2, 3, 5);
    EXPECT_FALSE(store->isSearching);
    EXPECT_EQ(store->searchUnitsTable->numberOfRows(0), 3);
    EXPECT_TRUE(store->searchUnitsTable->hasMore());
    // The pull does not start a second search on its own.
    host.advance(0.5);
    // Counts the log entries that start with "begin". The page starts its first search itself, and
    // the table's refresh shown along with it must not start another.
    EXPECT_EQ(std::count_if(fake.log.begin(), fake.log.end(), [](auto& e) { return e.rfind("begin", 0) == 0; }), 1);
}

// Segments and sort kinds run in opposite order: 0, 1, 2 stand for 3, 2, 1. A segment out of range
// falls back to sort kind 3, while an unknown sort kind gives -1, no segment, so the two are
// inverse only within the valid range.
TEST_F(UnitStore, SegmentTableAndItsInverse) {
    for (auto [segment, sort] : std::vector<std::pair<int, int>>{{0, 3}, {1, 2}, {2, 1}, {7, 3}, {-1, 3}})
        EXPECT_EQ(KSUnitSearchViewController::sortKindOfSegment(segment), sort) << segment;
    for (auto [sort, segment] : std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {3, 0}, {4, -1}, {0, -1}})
        EXPECT_EQ(KSUnitSearchViewController::segmentOfSortKind(sort), segment) << sort;
}

TEST_F(UnitStore, SegmentChangeEndsRunningSearchAndIgnoresItsLateAnswer) {
    fill(0, 5);
    auto store = openStore(0);
    // Only proves that a search was running before the segment changed; without one, the end
    // checked below would mean nothing.
    auto* oldSearch = fake.k(0).search;
    ASSERT_TRUE(oldSearch);
    store->searchKindSegmentedCtrl->setSelectedIndex(0);
    // The page reacts to the event, not to the new index, so the test sends the event after
    // setting it.
    store->searchKindSegmentedCtrl->sendActions(ui::ControlEvent::ValueChanged);
    EXPECT_TRUE(fake.logged("end:0"));
    EXPECT_TRUE(fake.logged("begin:0:3:20"));
    // An answer of the old order (the manager reports sort kind 1) is ignored.
    fake.k(0).sortKind = 1;
    // Makes five results readable, so that a page which did take the late answer would show rows
    // and fail the checks below.
    fake.k(0).delivered = 5;
    // The store now asks for sort kind 3 while the service reports 1. That difference is how the
    // page recognises an answer that is not for its current search.
    store->onFinished(0);
    EXPECT_FALSE(store->searchUnitsTable->hasMore());
    EXPECT_EQ(store->searchUnitsTable->numberOfRows(0), 0);
    EXPECT_TRUE(alertTitles().empty());
}

TEST_F(UnitStore, FooterFollowsTheResultAndOfflineAlerts) {
    auto store = openStore(3);
    EXPECT_TRUE(store->emptyNote->hidden()) << "not while it searches";
    // An answer without results is no failure: it shows the note and raises no alert.
    fake.page(3, 0, 5);
    EXPECT_FALSE(store->searchUnitsTable->hasMore());
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_FALSE(store->emptyNote->hidden()) << "an empty store says so";
    EXPECT_EQ(store->emptyNote->text(), "KSUnitSearchEmpty");
    // The code -21 has an alert text of its own; the other negative codes in these tests lead to
    // the general "DEZUV_Ret_failed".
    fake.page(3, 0, -21);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_net_error"});
    fill(3, 2);
    // The search begun on opening is still the running one, so the count goes from 0 to 2 and the
    // note has to disappear again.
    fake.page(3, 2, 5);
    EXPECT_TRUE(store->searchUnitsTable->hasMore());
    EXPECT_TRUE(store->emptyNote->hidden());
    // A refused next page shows no load-more indicator.
    fake.k(3).nextAnswer = false;
    // The load is started by hand. Since nextSearch refuses, no answer will ever come to end an
    // indicator, so the footer may not be left loading.
    store->onLoadMore();
    EXPECT_NE(store->searchUnitsTable->footerState(), ui::PullToRefreshTable::State::Loading);
    // A refused begin leaves the list empty and not refreshing.
    fake.k(3).beginAnswer = false;
    // As above, no answer follows a refused begin, so the page has to take back its searching
    // state and the header by itself.
    store->onBeginSearch();
    EXPECT_FALSE(store->isSearching);
    EXPECT_EQ(store->searchUnitsTable->headerState(), ui::PullToRefreshTable::State::Normal);
}

// The share button shares the list as the page shows it: an empty store's
// picture holds its note, a filled one its rows, never a blank list.
TEST_F(UnitStore, TheSharedPictureIsTheListAsThePageShowsIt) {
    const std::string docs = ::testing::TempDir() + "/store_share";
    // Starts from an empty directory, since the pictures are looked up by number and a leftover
    // file would pass for a new one.
    std::filesystem::remove_all(docs);
    const std::string savedDocs = StaticTools::appDocDir();
    StaticTools::setAppDocDir(docs);
    const std::filesystem::path outbox = std::filesystem::path(docs) / "Kestrovane" / "outbox";
    ui::Strings::shared().set("KSUnitSearchEmpty", "Nothing in the store here yet");
    ui::Strings::shared().set("KSUnitSearchShareFormat", "Share: %@");
    ui::Strings::shared().set("KSUnitSearchViewControllerVIUnit_title", "Board store");
    // Takes the picture of the list on screen first, then shares by taps and compares the saved
    // file with it. `n` is the number of the share since the directory was emptied. It returns
    // nothing, as the ASSERT macros inside require.
    auto share = [&](KSUnitSearchViewController& store, int n) {
        host.advance(1);
        const ui::Image screen = host.render();
        const ui::View& list = *store.searchUnitsTable;
        // The list's place in the window is needed because the screen picture covers the whole
        // window and has to be cut down to the list before comparing.
        const ui::Point origin = list.convertToWindow({list.bounds().x(), list.bounds().y()});
        const ui::Image shown = screen.cropped(ui::Rect(origin.x, origin.y, list.bounds().width(), list.bounds().height()));
        std::shared_ptr<ui::View> button;
        for (const auto& sub : store.titleView->subviews())
            if (auto bar = std::dynamic_pointer_cast<KSNaviBarView>(sub)) button = bar->rightBtn();
        ASSERT_TRUE(button);
        ASSERT_TRUE(uitap::Tap(host, *button)) << "the share button cannot be reached by a finger";
        ASSERT_TRUE(uitap::TapText(host, ui::SharePanel::targetName("wxsession"))) << "no share panel";
        const std::string picture = (outbox / ("share-" + std::to_string(n) + ".png")).string();
        ASSERT_TRUE(std::filesystem::exists(picture)) << picture;
        // Read back with the scale of the picture on screen, so that both describe the same size
        // in points as well as in pixels.
        const ui::Image shared = ui::Image::fromPNG(picture, shown.scale());
        ASSERT_EQ(shared.pixelWidth(), shown.pixelWidth());
        ASSERT_EQ(shared.pixelHeight(), shown.pixelHeight());
        ui::Image diff;
        const long long differing = ui::TestHost::differingPixels(shared, shown, &diff);
        // The pictures are written out only when they differ.
        if (differing != 0) {
            shown.writePNG(docs + "/shown.png");
            diff.writePNG(docs + "/diff.png");
        }
        EXPECT_EQ(differing, 0) << "the shared picture is not the list on screen: " << picture;
        // Its message names the store shared.
        std::ifstream text(outbox / ("share-" + std::to_string(n) + ".txt"));
        std::string first;
        ASSERT_TRUE(std::getline(text, first));
        EXPECT_EQ(first, "Share: Board store");
        host.answerAlert(0);
    };

    auto empty = openStore(0);
    fake.page(0, 0, 5);
    ASSERT_TRUE(uitap::Shown(*empty->emptyNote));
    // A failed ASSERT inside the lambda returns from the lambda alone; this wrapper makes it end
    // the test too.
    ASSERT_NO_FATAL_FAILURE(share(*empty, 1));
    // The empty store's page is left first, so that the second store is opened from the root page
    // and begins a search of its own.
    nav->popToRootViewController(false);
    host.advance(1);

    fill(0, 2);
    auto filled = openStore(0);
    fake.page(0, 2, 5);
    ASSERT_FALSE(uitap::Shown(*filled->emptyNote));
    ASSERT_NO_FATAL_FAILURE(share(*filled, 2));

    StaticTools::setAppDocDir(savedDocs);
    std::filesystem::remove_all(docs);
}

// An item shared from its page is named in the message, with the store it
// is in; an untitled one by the store's word for it.
TEST_F(UnitStore, AnItemSharedFromItsPageIsNamedWithItsStore) {
    const std::string docs = ::testing::TempDir() + "/store_item_share";
    std::filesystem::remove_all(docs);
    const std::string savedDocs = StaticTools::appDocDir();
    StaticTools::setAppDocDir(docs);
    // The first placeholder takes the item's title, the second the store's title.
    ui::Strings::shared().set("KSUnitSearchDetailShareFormat", "Share: \"%@\" from the %@");
    ui::Strings::shared().set("KSUnitSearchUnitNoTitleTitle", "Untitled");
    const char* const stores[] = {"Board store", "Skin store", "Check store", "Warning store"};
    const char* const keys[] = {"KSUnitSearchViewControllerVIUnit_title", "KSUnitSearchViewControllerVISkin_title",
                                "KSUnitSearchViewControllerDiagUnit_title", "KSUnitSearchViewControllerWarnUnit_title"};
    for (int kind = 0; kind < 4; ++kind) ui::Strings::shared().set(keys[kind], stores[kind]);
    // Four kinds, each with and without a title, make eight pages opened and shared one after the
    // other.
    for (int kind = 0; kind < 4; ++kind) {
        for (const bool titled : {true, false}) {
            SCOPED_TRACE(std::string(stores[kind]) + (titled ? "" : ", untitled"));
            KSStoreItem item = Item(kind, 7);
            if (!titled) item.title = std::string();
            auto detail = openDetail(item);
            ASSERT_FALSE(detail->myNaviBarView->subviews().empty());
            auto bar = std::dynamic_pointer_cast<KSNaviBarView>(detail->myNaviBarView->subviews().at(0));
            ASSERT_TRUE(bar);
            ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn())) << "no finger reaches the share button";
            ASSERT_TRUE(uitap::TapText(host, ui::SharePanel::targetName("qq"))) << "no share panel";
            ASSERT_FALSE(host.recorder().shares.empty()) << "nothing kept";
            // The recorder keeps the messages of all rounds, so the one just shared is the last.
            EXPECT_EQ(host.recorder().shares.back(),
                      std::string("Share: \"") + (titled ? "T7" : "Untitled") + "\" from the " + stores[kind]);
            // Answers the alert left by the share, which would otherwise lie over the next round's
            // page and catch its taps.
            host.answerAlert(0);
            nav->popToRootViewController(false);
            host.advance(1);
        }
    }
    StaticTools::setAppDocDir(savedDocs);
    std::filesystem::remove_all(docs);
}

// A row reads as one piece: its rank stands inside the row, a title too long
// for its line ends in "…", and a description longer than the row shows ends
// its last shown line in "…"; both with and without pictures.
TEST_F(UnitStore, ARowKeepsItsRankInsideAndEndsLongTextsWithAnEllipsis) {
    // Wide letters without a space: the text cannot be broken between words and has to be cut.
    const std::string longTitle = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    std::string longDesc;
    for (int i = 0; i < 40; ++i) longDesc += "word" + std::to_string(i) + " ";
    // Kind 0 uses the row with a picture and kind 2 the row without one; both layouts have to keep
    // the same rules.
    for (int kind : {0, 2}) {
        SCOPED_TRACE(kind);
        fill(kind, 2);
        fake.k(kind).shared[0].title = longTitle;
        fake.k(kind).shared[0].desc = longDesc;
        auto store = openStore(kind);
        fake.page(kind, 2, 5);
        host.render();
        auto cell = store->searchUnitsTable->cellForRow({0, 0});
        ASSERT_TRUE(cell);
        // In the picture row tag 100 is the image view and the title has 101; in the plain row the
        // title itself has 100. The description is 103 and the rank 104 in both.
        const int titleTag = kind == 0 ? 101 : 100;

        auto rank = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(104));
        ASSERT_TRUE(rank);
        EXPECT_EQ(rank->text(), "1");
        // The rank's frame is brought into the cell's coordinates, as the limits below are those
        // of the row and not of the label's own parent.
        const ui::Rect r = rank->convertRect(rank->bounds(), cell.get());
        // The row's separator starts 15 points in: a rank left of it stands outside the row.
        EXPECT_GE(r.x(), 15) << "the rank sits at the row's edge, outside its separator";
        EXPECT_GE(r.y(), 0);
        EXPECT_LE(r.maxY(), cell->bounds().height());
        auto title = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(titleTag));
        ASSERT_TRUE(title);
        EXPECT_LE(r.maxX(), title->convertRect(title->bounds(), cell.get()).x()) << "the rank lies over the title";

        // The title keeps one line; what does not fit ends in "…".
        EXPECT_EQ(title->text(), longTitle);
        // Asks for the style the text is really drawn with at this size, since the label's own
        // style need not say how a text too long for it ends.
        const ui::TextStyle drawn = ui::TextLayout::fitted(title->text(), title->bounds().size, title->style());
        EXPECT_EQ(drawn.lineBreak, ui::LineBreak::TailTruncation) << "the title wraps in its line";
        // Measured with practically unlimited room, which gives the natural width. If the title
        // did fit, the truncation check above would prove nothing.
        EXPECT_GT(ui::TextLayout::measure(title->text(), {1e7, 1e7}, drawn).width, title->bounds().width())
            << "the case needs a title wider than its line";

        auto desc = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(103));
        ASSERT_TRUE(desc);
        const std::string shown = desc->text();
        ASSERT_GE(shown.size(), 3u);
        // The ellipsis is one character but three bytes in UTF-8, hence the last three bytes here
        // and the size check before it.
        EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6") << shown;
        // rfind at position 0 is a starts-with test: what stands before the ellipsis must be the
        // unchanged beginning of the description.
        EXPECT_EQ(longDesc.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << "not the description's start: " << shown;
        ui::TextStyle wrapped = desc->style();
        // Word wrap is forced for measuring, so that the height counts every line of the text; a
        // truncating style could hide lines that do not fit. Half a point is allowed for rounding.
        wrapped.lineBreak = ui::LineBreak::WordWrap;
        EXPECT_LE(ui::TextLayout::measure(shown, {desc->bounds().width(), 1e7}, wrapped).height,
                  desc->bounds().height() + 0.5)
            << "the description runs past its row";

        // A short description stays as it is, inside its row.
        auto second = store->searchUnitsTable->cellForRow({0, 1});
        ASSERT_TRUE(second);
        EXPECT_EQ(text(*second, 103), "D2");
        EXPECT_EQ(text(*second, 104), "2");
        for (auto* c : {cell.get(), second.get()}) {
            const ui::View& d = *c->viewWithTag(103);
            EXPECT_LE(d.convertRect(d.bounds(), c).maxY(), c->bounds().height() + 0.5)
                << "the description stands below its row";
        }
        nav->popToRootViewController(false);
        host.advance(1);
    }
}

TEST_F(UnitStore, AFailedOrRefusedSearchIsSaidAndEndsTheRefreshing) {
    fill(3, 2);
    auto store = openStore(3);
    fake.page(3, 2, 5);
    ASSERT_EQ(store->searchUnitsTable->numberOfRows(0), 2);
    // A pull whose search fails: the list stays as it was, not refreshing.
    store->searchUnitsTable->beginRefreshing();
    // The pull needs a moment before its search begins, and the header check after it makes sure
    // the refresh really runs before it is made to fail.
    host.advance(0.5);
    EXPECT_EQ(store->searchUnitsTable->headerState(), ui::PullToRefreshTable::State::Loading);
    fake.page(3, 0, -5);
    // The code -5 has no text of its own and gives the general failure, unlike -21.
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_NE(store->searchUnitsTable->headerState(), ui::PullToRefreshTable::State::Loading);
    // The next step raises the same text, so the old alert has to go first for the comparison to
    // prove a second one.
    host.recorder().alerts.clear();
    // Another order whose begin is refused: said, and not refreshing.
    fake.k(3).beginAnswer = false;
    store->searchKindSegmentedCtrl->setSelectedIndex(1);
    store->searchKindSegmentedCtrl->sendActions(ui::ControlEvent::ValueChanged);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_FALSE(store->isSearching);
    EXPECT_EQ(store->searchUnitsTable->headerState(), ui::PullToRefreshTable::State::Normal);
}

TEST_F(UnitStore, LeavingTellsTheDelegateOnlyWhenTheVehicleGotAUnit) {
    for (bool download : {false, true}) {
        SCOPED_TRACE(download);
        // Both rounds use the same fake store, so the unit put in by one must not be counted in
        // another.
        fake.k(0).vehicle.clear();
        auto d = std::make_shared<Recorded>();
        auto store = openStore(0, d);
        // Put in after the page has opened, as a download would do. The vehicle then holds one
        // unit more than at opening, and that is what the page has to notice on leaving.
        if (download) fake.k(0).vehicle.push_back(Id(77));
        store->goBack();
        host.pump();
        EXPECT_EQ(d->added, download ? 1 : 0);
        // The search begun on opening was never answered, so leaving has to end it; otherwise the
        // service would keep a delegate that is gone.
        EXPECT_EQ(fake.k(0).search, nullptr);
    }
}

TEST_F(UnitStore, ScaledPictureGoesToTheCellShowingTheRowNow) {
    const std::string dir = ::testing::TempDir() + "/store_pics";
    std::filesystem::create_directories(dir);
    // Real files are needed here, as the pictures are read and scaled, while the paths made by
    // Item name nothing the test has written.
    for (int i = 1; i <= 2; ++i) {
        ui::Image img = ui::Image::create({20, 30}, 1);
        ASSERT_TRUE(img.writePNG(dir + "/" + std::to_string(i) + ".png"));
    }
    fill(0, 2);
    for (int i = 0; i < 2; ++i) fake.k(0).shared[i].samplePicFilePath = dir + "/" + std::to_string(i + 1) + ".png";
    auto store = openStore(0);
    fake.page(0, 2, 5);
    host.render();
    // Holding the cell keeps it alive after the table drops its row, so the test can look at what
    // happened to it.
    auto shown = store->searchUnitsTable->cellForRow({0, 1});
    ASSERT_TRUE(shown);
    // A new search drops row 1 before its picture comes back: no cell shows
    // that row any more, so the picture lands nowhere.
    store->waitPicturesScaled();
    fake.k(0).shared.resize(1);
    store->onBeginSearch();
    fake.page(0, 1, 5);
    host.pump();
    auto pic1 = std::dynamic_pointer_cast<ui::ImageView>(shown->viewWithTag(100));
    // The picture was ready and its old cell still exists, yet it must not be set: the row is
    // looked up when the picture arrives, not remembered from when it was requested.
    EXPECT_TRUE(pic1->image().isNull());
    // Row 0 shows now and gets its picture.
    host.render();
    store->waitPicturesScaled();
    host.pump();
    auto cell0 = store->searchUnitsTable->cellForRow({0, 0});
    ASSERT_TRUE(cell0);
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::ImageView>(cell0->viewWithTag(100))->image().isNull());
    std::filesystem::remove_all(dir);
}

TEST_F(UnitStore, RowTapOpensTheDetailWithTheRowsInfo) {
    fill(2, 2);
    auto store = openStore(2);
    fake.page(2, 2, 5);
    host.render();
    store->didSelectRow(*store->searchUnitsTable, {0, 1});
    host.pump();
    auto detail = std::dynamic_pointer_cast<KSUnitSearchDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    // Row 1 is the second item, which fill numbered 2.
    EXPECT_EQ(detail->idxInfo.uuid, Id(2));
    EXPECT_EQ(detail->idxInfo.kind, 2);
}

TEST_F(UnitStore, AnEntryTheStoreCannotGiveSaysSoInItsRowAndOpensNothing) {
    fill(2, 3);
    // The index in the result, not the item's number: this is item 2 in the second row.
    fake.k(2).unreadable = {1};
    auto store = openStore(2);
    fake.page(2, 3, 5);
    host.render();
    auto& ds = *store->unitSearchDataSource;
    // The unreadable entry still counts. Leaving it out would shift item 3 to row 1, and a tap
    // would open the wrong item.
    ASSERT_EQ(ds.getSearchRetUnitCnt(), 3);
    EXPECT_EQ(ds.getSearchRetUnitTitleByIdx(0), "T1");
    EXPECT_EQ(ds.getSearchRetUnitTitleByIdx(1), "KSStoreItemUnreadable") << "an unread entry stands as an empty row";
    EXPECT_EQ(ds.getSearchRetUnitTitleByIdx(2), "T3") << "the rows after it keep their places";
    EXPECT_FALSE(ds.isUseUnit(1));
    // TapRow answers an empty text on success and otherwise the reason it could not tap.
    const std::string why = uitap::TapRow(host, *store->searchUnitsTable, 1);
    ASSERT_TRUE(why.empty()) << why;
    host.pump();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSStoreItemUnreadable"});
    EXPECT_EQ(nav->topViewController(), store) << "an empty entry was opened";
}

// --- The store detail

TEST_F(UnitStore, DetailUseStateByKind) {
    struct Case {
        const char* name;
        int kind;
        std::vector<KSStoreItem> local;
        // `upToDate` means that there is nothing to download. It is true for the user's own unit
        // even if the versions differ, since a download is not offered over it.
        bool found, upToDate;
        // The version given as the one in use: the item's own version when found by its id, and
        // the parent version when found as a copy.
        uint32_t shown;
        const char* mark;  // the mark's text key; "" hidden
    };
    KSStoreItem sameId = Item(0, 1, 3);
    KSStoreItem sameIdChanged = Item(0, 1, 4);  // its author changed it since it was shared
    KSStoreItem sameIdBehind = Item(2, 1, 2);   // this device has not the store's upload yet
    KSStoreItem skinSameId = Item(1, 1, 4);
    // Its own version is 1, but the version that counts is the parent version 2, the one it was
    // copied from.
    KSStoreItem copyOld = Item(0, 60);
    copyOld.parentUuid = Id(1);
    copyOld.parentVersion = 2;
    KSStoreItem copyNow = copyOld;
    copyNow.parentVersion = 3;
    KSStoreItem skinCopy = copyNow;
    skinCopy.kind = 1;
    // A skin with the same id is not found, only a skin copied from the item is; for the units
    // here either way counts. The older copy stands behind an unrelated item, so the search has to
    // go past the head of the local list.
    std::vector<Case> cases = {
        {"unit by its own id", 0, {sameId}, true, true, 3, "KSUnitSearchDetailUpToDate"},
        {"own unit newer than the store's", 0, {sameIdChanged}, true, true, 4, "KSUnitSearchDetailStoreOlder"},
        {"own unit older than the store's", 2, {sameIdBehind}, true, true, 2, "KSUnitSearchDetailStoreNewer"},
        {"skin by its own id only", 1, {skinSameId}, false, false, 0, ""},
        {"copy of an older version", 2, {Item(2, 40), copyOld}, true, false, 2, ""},
        {"copy of this version", 3, {copyNow}, true, true, 3, "KSUnitSearchDetailUpToDate"},
        {"skin copy", 1, {skinCopy}, true, true, 3, "KSUnitSearchDetailUpToDate"},
        {"nothing", 0, {Item(0, 9)}, false, false, 0, ""},
    };
    // Each figure says which version it is: the store's, and the one in use.
    ui::Strings::shared().set("KSUnitSearchDetailStoreVersionFormat", "In the store: version %d");
    ui::Strings::shared().set("KSUnitSearchDetailUseVersionFormat", "In use: version %d");
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.k(c.kind).local = c.local;
        KSStoreItem shared = Item(c.kind, 1, 3);
        auto detail = openDetail(shared);
        auto st = detail->useState();
        EXPECT_EQ(st.found, c.found);
        EXPECT_EQ(st.upToDate, c.upToDate);
        auto cell = detail->myTableView->cellForRow({0, 0});
        ASSERT_TRUE(cell);
        EXPECT_EQ(text(*cell, 102), "In the store: version 3");
        EXPECT_EQ(text(*cell, 103), c.found ? "In use: version " + std::to_string(c.shown) : "NoUseUnit");
        // Tag 104 is the download button, shown exactly when the item is missing or held as an
        // older copy.
        EXPECT_EQ(cell->viewWithTag(104)->hidden(), c.upToDate);
        EXPECT_EQ(st.markKey, c.mark);
        // An empty key in the table means that the mark is hidden.
        EXPECT_EQ(cell->viewWithTag(105)->hidden(), !*c.mark);
        if (*c.mark) {
            const std::string mark = text(*cell, 105);
            EXPECT_NE(mark.find(c.mark), std::string::npos) << mark;
            // Compares two yes-or-no answers, so it fails both when the tick is missing on an
            // up-to-date item and when it stands before any other mark.
            EXPECT_EQ(mark.rfind("\u2713", 0) == 0, std::string(c.mark) == "KSUnitSearchDetailUpToDate")
                << "the tick stands for up to date alone: " << mark;
        }
        // The kinds with pictures have one row more than the others.
        EXPECT_EQ(detail->myTableView->numberOfRows(0), c.kind <= 1 ? 3 : 2);
        nav->popViewController(false);
        host.pump();
    }
    ui::Strings::shared().clear();
}

// A board's author in the store, by taps: the row of a board made for any
// car says so as its detail does, and the detail of a board he changed
// since he shared it says the store's version is the older one, never that
// it is up to date, with nothing to download over his own.
TEST_F(UnitStore, AnAuthorSeesHisNewerBoardAndAnyCarAlikeInRowAndDetail) {
    // This test reads the app's own texts, since its point is what a person sees; the keys alone
    // would not show whether row and detail agree.
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    KSStoreItem shared = Item(0, 3, 7);  // 3 % 3: no car model
    ASSERT_EQ(shared.vehicleType, 0u);
    fake.k(0).shared = {shared};
    // The same id in version 8 against the store's 7: the author's own board, changed after
    // sharing, not a copy.
    fake.k(0).local = {Item(0, 3, 8)};
    auto store = openStore(0);
    fake.page(0, 1, 5);
    host.render();
    ASSERT_EQ(store->searchUnitsTable->numberOfRows(0), 1);
    auto row = store->searchUnitsTable->cellForRow({0, 0});
    ASSERT_TRUE(row);
    const std::string rowModel = text(*row, 102);
    EXPECT_EQ(rowModel, ui::Strings::shared().text("KSUnitSearchUnitNoVehicleTitle"));
    // The service's text for type 0 is a different one, so the pages must use their own
    // placeholder and not pass that text on.
    EXPECT_NE(rowModel, ui::Strings::shared().text("VehicleTypeNull"));

    const std::string why = uitap::TapRow(host, *store->searchUnitsTable, 0);
    ASSERT_TRUE(why.empty()) << why;
    host.pump();
    auto detail = std::dynamic_pointer_cast<KSUnitSearchDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    host.render();
    auto stat = detail->myTableView->cellForRow({0, 0});
    ASSERT_TRUE(stat);
    EXPECT_EQ(text(*stat, 101), rowModel) << "the row and its detail name the car model alike";
    EXPECT_EQ(text(*stat, 102), "In the store: version 7");
    EXPECT_EQ(text(*stat, 103), "In use: version 8");
    ASSERT_TRUE(uitap::Shown(*stat->viewWithTag(105)));
    EXPECT_EQ(text(*stat, 105), "The store has an older version");
    // Looks over the whole screen, not only at the mark's label.
    EXPECT_EQ(uitap::Find(host, "\u2713 Up to date"), nullptr);
    EXPECT_FALSE(uitap::Shown(*stat->viewWithTag(104))) << "a download over the author's own board";
    ui::Strings::shared().clear();
}

TEST_F(UnitStore, DetailShowsPlaceholderTexts) {
    // Only the kind and the id are given, so title, description and car model all need their
    // placeholder.
    KSStoreItem bare(2);
    bare.uuid = Id(3);
    auto detail = openDetail(bare);
    auto stat = detail->myTableView->cellForRow({0, 0});
    auto desc = detail->myTableView->cellForRow({0, 1});
    ASSERT_TRUE(stat && desc);
    EXPECT_EQ(text(*stat, 100), "KSUnitSearchUnitNoTitleTitle");
    EXPECT_EQ(text(*stat, 101), "KSUnitSearchUnitNoVehicleTitle");
    EXPECT_EQ(text(*desc, 100), "KSUnitSearchUnitNoDescTitle");
    KSStoreItem typed = Item(2, 4);
    typed.vehicleType = 7;
    nav->popViewController(false);
    detail = openDetail(typed);
    // The detail asks for the model's name alone; the list would show "Nissan-Sylphy" for the same
    // type 7.
    EXPECT_EQ(text(*detail->myTableView->cellForRow({0, 0}), 101), "Sylphy");
}

TEST_F(UnitStore, DownloadPutsTheNewCopyFirstInTheVehicleOnce) {
    fill(0, 2);
    // A unit already in the vehicle is needed to tell an insert at the head from one at the end.
    fake.k(0).vehicle = {Id(300)};
    auto detail = openDetail(fake.k(0).shared[1]);
    auto stat = detail->myTableView->cellForRow({0, 0});
    std::dynamic_pointer_cast<ui::Button>(stat->viewWithTag(104))->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(fake.logged("download:2"));
    EXPECT_TRUE(detail->isDownloading());
    // Plays the end of the download. The page then takes the item into use, finds the new copy at
    // the head of the local list and inserts that copy, not the shared item, into the vehicle.
    fake.k(0).download->onFinished(0);
    EXPECT_FALSE(detail->isDownloading());
    ASSERT_EQ(fake.k(0).vehicle.size(), 2u);
    EXPECT_EQ(fake.k(0).vehicle[0], Id(5000));
    EXPECT_TRUE(fake.logged("endDownload"));
    // The row now shows the mark.
    host.render();
    // Fetched again because the table may have built a new cell for the row since the download.
    auto again = detail->myTableView->cellForRow({0, 0});
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->viewWithTag(105)->hidden());
}

// An item downloaded from its page, then Back by the bar's button: the list
// says at once that the item is in use, without reopening the store; the
// rows with pictures keep the pictures they show.
TEST_F(UnitStore, TheListSaysAlreadyInUseOnBackFromADownload) {
    for (int kind : {0, 2}) {
        SCOPED_TRACE(kind);
        fill(kind, 2);
        auto store = openStore(kind);
        fake.page(kind, 2, 5);
        host.render();
        // Looks the cell up on each call, as the table may exchange it when the list is updated on
        // the way back.
        auto row = [&] { return store->searchUnitsTable->cellForRow({0, 1}); };
        ASSERT_TRUE(row());
        EXPECT_EQ(text(*row(), 103).rfind("KSAlreadyUse", 0), std::string::npos) << text(*row(), 103);
        std::shared_ptr<ui::ImageView> picture =
            kind == 0 ? std::dynamic_pointer_cast<ui::ImageView>(row()->viewWithTag(100)) : nullptr;
        if (picture) {
            // The path made by fill has no file behind it, so nothing would load; a picture set by
            // hand shows whether the update on return wipes it.
            picture->setImage(ui::Image::create({10, 10}, 1));  // as if scaled and shown
        }

        ASSERT_EQ(uitap::TapRow(host, *store->searchUnitsTable, 1), "");
        host.pump();
        auto detail = std::dynamic_pointer_cast<KSUnitSearchDetailViewController>(nav->topViewController());
        ASSERT_TRUE(detail);
        host.render();
        auto stat = detail->myTableView->cellForRow({0, 0});
        ASSERT_TRUE(stat);
        ASSERT_TRUE(uitap::Tap(host, *stat->viewWithTag(104))) << "no finger reaches Download";
        ASSERT_TRUE(fake.k(kind).download) << "no download began";
        // Adds a local copy whose parent is item 2, which is what makes the row count as used
        // afterwards.
        fake.k(kind).download->onFinished(0);
        host.render();
        ASSERT_FALSE(detail->myNaviBarView->subviews().empty());
        auto bar = std::dynamic_pointer_cast<KSNaviBarView>(detail->myNaviBarView->subviews().at(0));
        ASSERT_TRUE(bar);
        ASSERT_TRUE(uitap::Tap(host, *bar->leftBtn(), 1)) << "no finger reaches the back button";
        host.advance(1);
        ASSERT_EQ(nav->topViewController(), store);
        host.render();
        ASSERT_TRUE(row());
        EXPECT_EQ(text(*row(), 103).rfind("KSAlreadyUse", 0), 0u) << "the row does not say it is in use: " << text(*row(), 103);
        if (picture) {
            auto now = std::dynamic_pointer_cast<ui::ImageView>(row()->viewWithTag(100));
            ASSERT_TRUE(now);
            EXPECT_FALSE(now->image().isNull()) << "the row's picture went blank";
        }
        nav->popToRootViewController(false);
        host.pump();
        fake.k(kind).local.clear();
        fake.k(kind).shared.clear();
        fake.k(kind).delivered = 0;
    }
}

// A download never replaces the copy the user has; it adds another of the
// same name. So a tap on Download over an item already held (a copy of an
// older version) asks first, in the kind's own words with the version in
// use: Cancel makes no copy, "Download anyway" makes one.
TEST_F(UnitStore, ADownloadOfAnItemAlreadyHeldAsksBeforeASecondCopy) {
    const std::pair<int, const char*> kinds[] = {{KSStoreVIUnit, "KSUnitSearchDetailAlreadyHave_VIUnit"},
                                                 {KSStoreVISkin, "KSUnitSearchDetailAlreadyHave_VISkin"},
                                                 {KSStoreDiagUnit, "KSUnitSearchDetailAlreadyHave_DiagUnit"},
                                                 {KSStoreWarnUnit, "KSUnitSearchDetailAlreadyHave_WarnUnit"}};
    ui::Strings::shared().set("btn_cancel", "Cancel");
    ui::Strings::shared().set("KSUnitSearchDetailDownloadAnyway", "Download anyway");
    for (const auto& [kind, key] : kinds) {
        SCOPED_TRACE(key);
        // Keeps the key in the text, so the title of the question shows both the kind's own
        // wording and the version filled in.
        ui::Strings::shared().set(key, std::string(key) + ": version %d");
        // Drops everything of the kind before, including the log, so "download:1" can only come
        // from this round.
        fake = FakeStore();
        fake.install();
        fake.k(kind).shared = {Item(kind, 1, 9)};
        KSStoreItem held = Item(kind, 60, 1);
        held.parentUuid = Id(1);
        // The item's own version is 1 and the version it was copied from is 8. The question has to
        // name 8, and the store's 9 makes the copy an older one, so Download is offered.
        held.parentVersion = 8;
        fake.k(kind).local = {held};
        auto detail = openDetail(fake.k(kind).shared[0]);
        // Looks up the row for each tap, so the second tap does not depend on the cell that was
        // there before the question.
        auto download = [&] {
            auto stat = detail->myTableView->cellForRow({0, 0});
            ASSERT_TRUE(stat);
            ASSERT_TRUE(uitap::Tap(host, *stat->viewWithTag(104))) << "Download cannot be reached by a finger";
        };
        ASSERT_NO_FATAL_FAILURE(download());
        auto ask = host.app().topAlert();
        ASSERT_TRUE(ask) << "a second copy made without a word";
        EXPECT_EQ(ask->title(), std::string(key) + ": version 8");
        // The service may not be asked before the person has answered.
        EXPECT_FALSE(fake.logged("download:1"));
        ASSERT_TRUE(uitap::TapAlertButton(host, "Cancel"));
        host.pump();
        EXPECT_FALSE(fake.logged("download:1")) << "Cancel still downloaded";
        EXPECT_FALSE(detail->isDownloading());

        ASSERT_NO_FATAL_FAILURE(download());
        ASSERT_TRUE(uitap::TapAlertButton(host, "Download anyway"));
        host.pump();
        EXPECT_TRUE(fake.logged("download:1"));
        ASSERT_TRUE(fake.k(kind).download);
        fake.k(kind).download->onFinished(0);
        EXPECT_EQ(fake.k(kind).local.size(), 2u) << "\"Download anyway\" made no second copy";
        // Closes all alerts still open, since one left over would cover the next kind's page.
        while (host.answerAlert(0)) {
        }
        nav->popViewController(false);
        host.pump();
    }
}

TEST_F(UnitStore, ADownloadedCopyTheVehicleRefusesIsSaid) {
    fill(0, 2);
    fake.k(0).vehicle = {Id(300)};
    fake.k(0).insertAnswer = false;
    auto detail = openDetail(fake.k(0).shared[1]);
    auto stat = detail->myTableView->cellForRow({0, 0});
    std::dynamic_pointer_cast<ui::Button>(stat->viewWithTag(104))->sendActions(ui::ControlEvent::TouchUpInside);
    fake.k(0).download->onFinished(0);
    // The copy had been made and its insert at the head was tried; the refusal came from the
    // vehicle and not from an earlier step.
    EXPECT_TRUE(fake.logged("insert:5000@0"));
    EXPECT_EQ(fake.k(0).vehicle, std::vector<_DEZUVUuid_t>{Id(300)});
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSUnitSaveRefused_Insert"});
    // The download itself is over, so it is ended even though the insert failed.
    EXPECT_TRUE(fake.logged("endDownload"));
}

// A board downloaded and taken into use while the boards refuse its insert
// into the vehicle for a busy moment (a picture going up): nothing is said
// as a failure, and the board goes into the vehicle once they answer, also
// when the person has left the item's page by then.
TEST_F(UnitStore, ADownloadedBoardRefusedByBusyBoardsGoesIntoTheVehicleOnceTheyAnswer) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "page left before the boards answer" : "page kept");
        fake = FakeStore();
        fake.install();
        fill(0, 1);
        bool busy = false;
        // What the pages have asked to be told: an owner that must still exist, and the call to
        // make once the boards answer.
        std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> waits;
        auto& s = KSUnitStoreServices::shared();
        s.busy = [&](int) { return busy; };
        s.observeAnswer = [&](int, std::weak_ptr<void> owner, std::function<void()> then) {
            waits.emplace_back(std::move(owner), std::move(then));
        };
        auto answer = [&] {
            busy = false;
            fake.k(0).insertAnswer = true;
            // Works on a copy of the list, because a callback may register another wait, and
            // growing the vector while it is being walked would break the loop.
            auto now = waits;
            for (auto& [owner, then] : now)
                if (!owner.expired()) then();
        };
        auto detail = openDetail(fake.k(0).shared[0]);
        auto stat = detail->myTableView->cellForRow({0, 0});
        ASSERT_TRUE(stat);
        ASSERT_TRUE(uitap::Tap(host, *stat->viewWithTag(104))) << "no finger reaches Download";
        ASSERT_TRUE(fake.k(0).download) << "no download began";
        // Taken into use; then a picture starts up and the insert is refused.
        busy = true;
        fake.k(0).insertAnswer = false;
        fake.k(0).download->onFinished(0);
        host.pump();
        // The front of the list is read only when the expectation fails, and then there is at
        // least one title.
        EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
        EXPECT_TRUE(fake.k(0).vehicle.empty());
        if (leave) {
            ASSERT_TRUE(detail->myNaviBarView && !detail->myNaviBarView->subviews().empty());
            auto bar = std::dynamic_pointer_cast<KSNaviBarView>(detail->myNaviBarView->subviews().at(0));
            ASSERT_TRUE(bar);
            ASSERT_TRUE(uitap::Tap(host, *bar->leftBtn(), 1)) << "no finger reaches the back button";
            host.advance(1);
            ASSERT_EQ(nav->topViewController(), rootPage);
            // Gives up the test's own hold on the page. As long as it stays, the page would live
            // on and the round would not show what happens after leaving.
            detail.reset();
        }
        answer();
        host.pump();
        // A fresh store was installed for this round, so the copy is number 5000 again.
        EXPECT_EQ(fake.k(0).vehicle, std::vector<_DEZUVUuid_t>{Id(5000)});
        EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
        // Once in, the wait is over: a later answer inserts nothing again.
        answer();
        EXPECT_EQ(fake.k(0).vehicle.size(), 1u);
        nav->popToRootViewController(false);
        host.pump();
    }
}

TEST_F(UnitStore, DownloadInsertsNothingWhenUseFailsOrTheHeadIsAnotherItem) {
    struct Case {
        const char* name;
        bool useAnswer;
        bool headIsOther;
        bool alreadyInVehicle;
    };
    for (auto c : std::vector<Case>{{"use refused", false, false, false},
                                    {"head of the list is another item", true, true, false},
                                    {"vehicle already holds it", true, false, true}}) {
        SCOPED_TRACE(c.name);
        fake = FakeStore();
        fake.install();
        fill(3, 1);
        KSStoreItem other = Item(3, 40);
        fake.k(3).useAnswer = c.useAnswer;
        if (c.headIsOther) {
            // The manager took the item into use somewhere else than the head.
            KSUnitStoreServices::shared().use = [this, other](int, const _DEZUVUuid_t&) {
                fake.k(3).local.insert(fake.k(3).local.begin(), other);
                return true;
            };
        }
        if (c.alreadyInVehicle) {
            KSStoreItem mine = Item(3, 1);
            fake.k(3).local = {mine};
            // The vehicle already holds the item under its own id, and a second insert would make
            // a duplicate.
            fake.k(3).vehicle = {Id(1)};
            KSUnitStoreServices::shared().use = [](int, const _DEZUVUuid_t&) { return true; };
        }
        // Is 0 in the first two cases and 1 in the third, where the vehicle starts with the item.
        const size_t before = fake.k(3).vehicle.size();
        auto detail = openDetail(fake.k(3).shared[0]);
        detail->downloadBtnClick();
        fake.k(3).download->onFinished(0);
        EXPECT_EQ(fake.k(3).vehicle.size(), before);
        // Only the refused use is a failure to tell the person about; the other two cases are
        // checked for the vehicle alone.
        if (!c.useAnswer) {
            EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
        }
        while (host.answerAlert(0)) {
        }
        // Answering alerts does not take them off the recorder, and the next round compares the
        // whole list.
        host.recorder().alerts.clear();
        nav->popViewController(false);
        host.pump();
    }
}

TEST_F(UnitStore, DownloadFailuresAlertAndLeavingEndsTheDownload) {
    fill(1, 1);
    {
        auto detail = openDetail(fake.k(1).shared[0]);
        fake.k(1).downloadAnswer = false;
        detail->downloadBtnClick();
        // No answer will come for a refused begin, so the page may not count as downloading, or
        // the next attempt below could not start.
        EXPECT_FALSE(detail->isDownloading());
        fake.k(1).downloadAnswer = true;
        detail->downloadBtnClick();
        fake.k(1).download->onFinished(-21);
        detail->downloadBtnClick();
        fake.k(1).download->onFinished(-3);
        // The refused begin, the network failure and the other failure, in the order they were
        // caused.
        EXPECT_EQ(alertTitles(), (std::vector<std::string>{"DEZUV_Ret_failed", "DEZUV_Ret_net_error",
                                                           "DEZUV_Ret_failed"}));
        // A failed download must stop before `use`, so no copy appears.
        EXPECT_TRUE(fake.k(1).local.empty());
        // Leaving while downloading ends the download.
        detail->downloadBtnClick();
        // Makes sure a download runs at the moment of leaving; a null pointer would otherwise
        // satisfy the last check without anything having been ended.
        ASSERT_TRUE(fake.k(1).download);
        detail->goBack();
        host.pump();
        EXPECT_EQ(fake.k(1).download, nullptr);
    }
}

// --- Reference pictures (KV_UI_UPDATE_REFERENCES=1 writes them for a person
// to look at)

// A board's sample picture: a frame of the colour with two dials.
std::string WritePicture(const std::string& dir, int n, const ui::Color& c) {
    ui::Image img = ui::Image::create({60, 90}, 2);
    {
        // The canvas lives in its own block, so it is finished with the image before the file is
        // written.
        ui::CairoCanvas canvas(img);
        canvas.setFillColor(ui::Color::gray(0.12));
        canvas.fillRect({0, 0, 60, 90});
        canvas.setFillColor(c);
        // The two areas are equal, 48 by 30, at heights 10 to 40 and 50 to 80 of the 90 points.
        canvas.fillRect({6, 10, 48, 30});
        canvas.fillRect({6, 50, 48, 30});
    }
    const std::string path = dir + "/sample" + std::to_string(n) + ".png";
    img.writePNG(path);
    return path;
}

TEST_F(UnitStore, ReferencePicturesOfTheListWithPicturesAndTheDetail) {
    const std::pair<const char*, const char*> texts[] = {
        {"KSUnitSearchViewControllerVIUnit_title", "Board store"},
        {"KSUnitSearchSortRecommend", "Recommended"},
        {"KSUnitSearchSortDownload", "Downloads"},
        {"KSUnitSearchSortTime", "Newest"},
        {"KSAlreadyUse", "Already in use"},
        {"KSUnitSearchDetailViewController_title", "Shared board"},
        {"NoUseUnit", "Not in use"},
        {"btn_download", "Download"},
        {"KSUnitSearchDetailStoreVersionFormat", "In the store: version %d"},
        {"KSUnitSearchDetailUseVersionFormat", "In use: version %d"},
        {"KSUnitSearchDetailUpToDate", "Up to date"},
    };
    // Texts not listed above show as their keys, in the reference pictures as well.
    for (auto [key, value] : texts) ui::Strings::shared().set(key, value);
    const std::string dir = ::testing::TempDir() + "/store_ref";
    std::filesystem::create_directories(dir);
    const ui::Color colours[] = {ui::Color::rgb(0.8, 0.3, 0.2), ui::Color::rgb(0.2, 0.6, 0.8),
                                 ui::Color::rgb(0.3, 0.7, 0.3), ui::Color::rgb(0.8, 0.7, 0.2)};
    const char* titles[] = {"Sport", "Eco", "Night", "Rally"};
    const char* descs[] = {"Speed and engine speed, big dials", "Fuel use at a glance",
                           "Dimmed dials for driving at night", "Four bars: boost, oil, water and load"};
    for (int i = 0; i < 4; ++i) {
        KSStoreItem it = Item(0, i + 1, 2);
        it.title = titles[i];
        it.desc = descs[i];
        // Replaces the type Item derives from the number, so the four rows show four models;
        // otherwise item 3 would have type 0 and the placeholder.
        it.vehicleType = static_cast<uint32_t>(i + 1);
        it.samplePicFilePath = WritePicture(dir, i, colours[i]);
        fake.k(0).shared.push_back(it);
    }
    // Makes the second row, "Eco", count as in use through a copy of the same version, so the list
    // picture shows one marked row among unmarked ones.
    KSStoreItem copy = fake.k(0).shared[1];
    copy.uuid = Id(70);
    copy.parentUuid = fake.k(0).shared[1].uuid;
    copy.parentVersion = 2;
    fake.k(0).local = {copy};
    auto store = openStore(0);
    fake.page(0, 4, 5);
    host.render();
    // Scaling runs apart from the page. Waiting for it and then letting time pass puts all four
    // pictures into their rows before the comparison.
    store->waitPicturesScaled();
    host.advance(1);
    std::string why;
    EXPECT_TRUE(host.matchesReference("unit_store_list", &why)) << why;

    // The first item has no local copy, so the detail shows "Not in use" together with the
    // download button. Type 3 gives the model name "Civic".
    KSStoreItem shown = fake.k(0).shared[0];
    shown.vehicleType = 3;
    auto detail = openDetail(shown);
    host.advance(1);
    EXPECT_TRUE(host.matchesReference("unit_store_detail", &why)) << why;
    std::filesystem::remove_all(dir);
    ui::Strings::shared().clear();
}

}  // namespace

/*
 * Supplies what the tour screen tests share: builders of small sample objects, a fake of the tour
 * services and a fixture that hosts the screens. Setting up the fixture puts lambdas into the
 * shared KSTourServices, and these read the fake's fields when they are called, so a test may
 * change a field between two steps. Searches and downloads only store the delegate they are given,
 * and the test calls that delegate itself to finish the work. Tearing down puts the saved services
 * back.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVSearchDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/ScopedTimeZone.h"
#include "ui/records/KSDRTourDetailMapViewController.h"
#include "ui/records/KSTourScenes.h"
#include "ui/records/KSTourServices.h"
#include "ui/shell/KSNaviBarView.h"
#include "tests/platform/ui/TapKit.h"

// The id starts zeroed and differs in data1 alone, so equal numbers give equal ids and tests can
// compare them directly.
inline _DEZUVUuid_t TourId(uint32_t n) {
    _DEZUVUuid_t id{};
    id.data1 = n;
    return id;
}

// Times are in seconds. The end keeps a fraction that driveTime drops: 59.3 gives an end 59.3 s
// after the begin but a driveTime of 59. A negative length is let through and makes a tour that
// ends before it begins. The id shifts both positions, so tours with different ids do not share
// them.
inline std::shared_ptr<DEZUVTourSample> Tour(uint32_t id, double begin, double seconds = 600, int distance = 0) {
    auto t = std::make_shared<DEZUVTourSample>();
    t->tourId = TourId(id);
    t->beginTime = begin;
    t->endTime = begin + seconds;
    t->driveTime = static_cast<int>(seconds);
    t->driveDistance = distance;
    t->beginPos = {11640000 + static_cast<int>(id), 3990000};
    t->endPos = {11650000 + static_cast<int>(id), 3991000};
    return t;
}

inline std::shared_ptr<DEZUVMonitorItem> Item(uint32_t id, const std::string& title, int kind = 0,
                                              const std::string& unit = "") {
    auto i = std::make_shared<DEZUVMonitorItem>();
    i->itemId = id;
    i->title = title;
    i->unit = unit;
    i->valueMVK = kind;
    return i;
}

// Points are pairs of milliseconds and value. Each sample begins and ends at the same moment; a
// test that needs one to cover a span sets endTime afterwards. No points give an empty list, not a
// null one.
inline std::shared_ptr<DEZUVMonitorValueSamples> Series(int kind, const std::vector<std::pair<int64_t, double>>& points) {
    auto s = std::make_shared<DEZUVMonitorValueSamples>();
    s->mvk = kind;
    s->samples = std::make_shared<std::vector<std::shared_ptr<DEZUVMonitorValueSample>>>();
    for (auto [ms, v] : points) {
        auto p = std::make_shared<DEZUVMonitorValueSample>();
        p->beginTime = ms;
        p->endTime = ms;
        // Both number fields are filled whatever the kind is, so a reader of either finds a value:
        // 63.5 is stored as 63 here and as 63.5 in dValue.
        p->nValue = static_cast<int>(v);
        p->dValue = v;
        s->samples->push_back(p);
    }
    return s;
}

// The entries keep the order given and carry their number in nValue, with kind 1, the same kind
// the tests give to series of enumerated items.
inline DEZUVArray<DEZUVMonitorItemValue> EnumList(const std::vector<std::pair<int, std::string>>& entries) {
    auto list = std::make_shared<std::vector<std::shared_ptr<DEZUVMonitorItemValue>>>();
    for (const auto& [v, text] : entries) {
        auto e = std::make_shared<DEZUVMonitorItemValue>();
        e->stringValue = text;
        e->dataValue = std::make_shared<DEZUVMonitorValue>();
        e->dataValue->mvk = 1;
        e->dataValue->nValue = v;
        list->push_back(e);
    }
    return list;
}

// The facade's tour calls answered at once from lists the test fills, and
// the address lookups held until the test answers them.
struct FakeTours {
    struct Lookup {
        double lat = 0, lon = 0;
        KSTourServices::GeoAnswer answer;
    };
    bool logined = true, online = true, acceptSearch = true, acceptDownload = true;
    _DEZUVUuid_t vehicle = TourId(7);
    // The tours the search has found so far (a page adds to them).
    std::vector<std::shared_ptr<DEZUVTourSample>> tours;
    // Not owned. A delegate that is set also marks its search or download as running: another
    // begin is refused until the matching end call, or the test itself, sets it back to null.
    DEZUVSearchDelegate* searchDelegate = nullptr;
    DEZUVSearchDelegate* downloadDelegate = nullptr;
    _DEZUVUuid_t searchedVehicle{};
    int searchBegins = 0, searchEnds = 0, nexts = 0, downloadEnds = 0, relEnds = 0;
    // Pairs of vehicle first, then tour, in the order of the calls.
    std::vector<std::pair<_DEZUVUuid_t, _DEZUVUuid_t>> downloads, rels;
    std::vector<Lookup> lookups;
    std::vector<std::shared_ptr<DEZUVMonitorItem>> items;
    std::vector<uint32_t> supported;
    std::map<uint32_t, std::shared_ptr<DEZUVMonitorValueSamples>> series;
    std::map<uint32_t, DEZUVArray<DEZUVMonitorItemValue>> enums;
    std::shared_ptr<DEZUVShapePoints> track;
    DEZUVArray<DEZUVMonitorItemPartitionParam> params;
    DEZUVArray<DEZUVGeoWeightSection> sections;
    _DEZUVShapePoint_t lastPos{};
    std::vector<ui::View*> shared;
    std::vector<std::string> sharedTexts;  // each share's message

    // The lambdas hold a pointer to this object, so it must not be moved or destroyed while they
    // are installed.
    void install() {
        auto& s = KSTourServices::shared();
        s.isLogined = [this] { return logined; };
        s.isOnlineLogined = [this] { return online; };
        s.getCurSelVehicle = [this] { return vehicle; };
        s.getVehicleLastPos = [this](const _DEZUVUuid_t&) { return lastPos; };
        s.beginSearchTours = [this](const _DEZUVUuid_t& v, double, double, int, DEZUVSearchDelegate* d) {
            // Counted and noted before the refusal below, so a test can also see attempts that
            // were turned down.
            ++searchBegins;
            searchedVehicle = v;
            if (!acceptSearch || searchDelegate) return false;
            searchDelegate = d;
            return true;
        };
        // Adds no tours by itself: the test appends to the list and then tells the delegate.
        s.nextSearchTours = [this](const _DEZUVUuid_t&) {
            ++nexts;
            return searchDelegate != nullptr;
        };
        s.endSearchTours = [this](const _DEZUVUuid_t&) {
            ++searchEnds;
            searchDelegate = nullptr;
            return true;
        };
        s.getSearchToursCnt = [this](const _DEZUVUuid_t&) { return static_cast<int>(tours.size()); };
        s.getSearchTour = [this](const _DEZUVUuid_t&, int i) -> std::shared_ptr<DEZUVTourSample> {
            if (i < 0 || i >= static_cast<int>(tours.size())) return nullptr;
            // Gives a copy, so a screen that changes its tour leaves the test's list as it was,
            // and a later edit of the list does not reach a tour already handed out.
            return std::make_shared<DEZUVTourSample>(*tours[static_cast<size_t>(i)]);
        };
        s.getSearchToursUpdateTime = [](const _DEZUVUuid_t&) -> DEZUVDate { return 1000.0; };
        s.beginDownloadTour = [this](const _DEZUVUuid_t& v, const _DEZUVUuid_t& t, DEZUVSearchDelegate* d) {
            // Recorded even when the download is then refused.
            downloads.push_back({v, t});
            if (!acceptDownload || downloadDelegate) return false;
            downloadDelegate = d;
            return true;
        };
        s.endDownloadTour = [this] {
            ++downloadEnds;
            downloadDelegate = nullptr;
            return true;
        };
        s.beginRelTour = [this](const _DEZUVUuid_t& v, const _DEZUVUuid_t& t) {
            rels.push_back({v, t});
            return true;
        };
        s.endRelTour = [this] {
            ++relEnds;
            return true;
        };
        s.getMonitorItemCnt = [this] { return static_cast<int>(items.size()); };
        s.getMonitorItemByIdx = [this](int i) -> std::shared_ptr<DEZUVMonitorItem> {
            if (i < 0 || i >= static_cast<int>(items.size())) return nullptr;
            return std::make_shared<DEZUVMonitorItem>(*items[static_cast<size_t>(i)]);
        };
        s.getMonitorItemById = [this](uint32_t id) -> std::shared_ptr<DEZUVMonitorItem> {
            for (auto& i : items)
                if (i->itemId == id) return std::make_shared<DEZUVMonitorItem>(*i);
            return nullptr;
        };
        // An item without an entry gives null, not an empty list.
        s.getMonitorItemsInEnum = [this](uint32_t id) -> DEZUVArray<DEZUVMonitorItemValue> {
            auto it = enums.find(id);
            return it == enums.end() ? nullptr : it->second;
        };
        s.isSupportItemInRelTour = [this](uint32_t id) {
            for (auto s : supported)
                if (s == id) return true;
            return false;
        };
        // Hands out the stored object itself, not a copy, so a test can tell by comparing pointers
        // whether a page fetched its samples again.
        s.getContinuousStatInRelTour = [this](uint32_t id, int) -> std::shared_ptr<DEZUVMonitorValueSamples> {
            auto it = series.find(id);
            return it == series.end() ? nullptr : it->second;
        };
        s.getTrackShapePointsInRelTour = [this]() -> std::shared_ptr<DEZUVShapePoints> {
            // A new object per call, as the facade gives.
            return track ? std::make_shared<DEZUVShapePoints>(track->points()) : nullptr;
        };
        s.getEstimatePartionParams = [this](uint32_t, int) { return params; };
        s.getTrackWeightSections = [this](uint32_t, const DEZUVPartitionParams&) { return sections; };
        // Only stores the callback; nothing reaches the screen until the test calls answer, which
        // lets it choose the order and the errors.
        s.reverseGeocode = [this](double lat, double lon, KSTourServices::GeoAnswer a) {
            lookups.push_back({lat, lon, std::move(a)});
        };
        s.share = [this](ui::View& v, ui::ViewController&, const std::string& text) {
            // Keeps the bare address, meant for comparing with a view that the test still holds.
            shared.push_back(&v);
            sharedTexts.push_back(text);
        };
    }
    // Answers the oldest lookup not yet answered.
    void answer(size_t i, int error, const std::string& address) {
        // The index counts lookups in the order they arrived, and one out of range throws. The
        // callback is moved out and its slot emptied before the call, so a second answer to the
        // same lookup does nothing, and a callback that starts another lookup may grow the list
        // without harm.
        auto a = std::move(lookups.at(i).answer);
        lookups.at(i).answer = nullptr;
        if (a) a(error, address);
    }
};

// The host, a navigation stack over a root page, the fake facade, UTC.
struct TourScreens : ::testing::Test {
    // Declared first, so the zone is set before the other members are built and outlasts them.
    facadetest::ScopedTimeZone utc{"UTC"};
    ui::TestHost host;
    FakeTours fake;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(rootPage);
    // Copied while the fixture is constructed, before SetUp installs the fake.
    KSTourServices saved = KSTourServices::shared();

    void SetUp() override {
        // With no strings loaded the screens show the keys themselves, which is why expected texts
        // look like DEZUV_Ret_failed.
        ui::Strings::shared().clear();
        KSTourScenes::registerAll();
        fake.install();
        host.setRoot(nav);
        host.render();
    }
    void TearDown() override {
        KSDRTourDetailMapViewController::destory();
        // Without this the shared services would keep lambdas pointing into a fake that dies with
        // the fixture, and the next user of them would call into freed memory.
        KSTourServices::shared() = saved;
    }

    std::vector<std::string> alertTitles() {
        std::vector<std::string> out;
        for (auto& a : host.recorder().alerts) out.push_back(a.title);
        return out;
    }
    void closeAlerts() {
        // Answers with index 0 until no alert is left to answer, then empties the record so that
        // the next case of a loop sees only its own alerts.
        while (host.answerAlert(0)) {
        }
        host.recorder().alerts.clear();
    }
    std::shared_ptr<ui::ViewController> top() const { return nav->topViewController(); }
    // The back button of the bar in the screen's bar holder, tapped where the
    // window sends a finger.
    void tapBack(ui::View& barHolder) {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
        // screen still open.
        ASSERT_FALSE(barHolder.subviews().empty());
        auto bar = std::dynamic_pointer_cast<KSNaviBarView>(barHolder.subviews().front());
        ASSERT_TRUE(bar);
        ASSERT_TRUE(uitap::Tap(host, *bar->leftBtn(), 0.5)) << "the back button cannot be reached by a finger";
    }
    static std::string LabelText(ui::View& v, int tag) {
        auto l = std::dynamic_pointer_cast<ui::Label>(v.viewWithTag(tag));
        return l ? l->text() : std::string("<none>");
    }
};

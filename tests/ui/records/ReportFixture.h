/*
 * Lets tests open the report screens against canned samples instead of the running facade.
 * FakeReports fills the function slots of the shared KSReportServices with lambdas over its own
 * fields, so a test sets samples and flags beforehand and reads the recorded searches, ends and
 * shares afterwards. Beginning a search only stores its delegate; no lambda calls it, so a test
 * that wants the search finished does that through drOpen or fuelOpen. ReportScreens installs the
 * fake before each test, shows a navigation stack on a test host, and puts the saved services back
 * at the end.
 */
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVDriveRecordSample.h"
#include "client/facade/DEZUVFuelGasSample.h"
#include "client/facade/DEZUVSearchDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/ScopedTimeZone.h"
#include "ui/records/KSReportScenes.h"
#include "ui/records/KSReportServices.h"

// Seconds since 1970 of a UTC date and time.
inline double Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    // Years count from 1900 and months from 0, so Utc(2026, 3, 2) stores 126 and 2 and yields
    // 1772409600.
    struct tm t = {};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    // timegm reads the fields as UTC whatever the process time zone is, where mktime would apply
    // the local one.
    return static_cast<double>(timegm(&t));
}

inline std::shared_ptr<DEZUVDriveRecordSample> DriveSample(double begin, double end, int distance = 0) {
    auto s = std::make_shared<DEZUVDriveRecordSample>();
    s->beginTime = begin;
    s->endTime = end;
    s->driveDistance = distance;
    return s;
}

inline std::shared_ptr<DEZUVFuelGasSample> FuelSample(double begin, float dynUse, float staticUse, int distance) {
    auto s = std::make_shared<DEZUVFuelGasSample>();
    s->beginTime = begin;
    // The end is the last second of the day: a sample begun at 00:00:00 ends at 23:59:59, one
    // second before the next day's begins.
    s->endTime = begin + 86399;
    s->dynamicGasUse = dynUse;
    s->staticGasUse = staticUse;
    s->distance = distance;
    return s;
}

// The facade's report calls answered at once, remembering what was asked.
struct FakeReports {
    struct Search {
        _DEZUVUuid_t vehicle{};
        double begin = 0, end = 0;
        int span = -1;
        DEZUVSearchDelegate* delegate = nullptr;
    };
    // Clearing accept makes both kinds of search refuse to begin.
    bool logined = true, online = true, accept = true;
    _DEZUVUuid_t vehicle{};
    std::vector<Search> drSearches, fuelSearches;
    int drEnds = 0, fuelEnds = 0;
    std::vector<_DEZUVUuid_t> drEnded;  // the vehicle of each drive-record end
    // An open search keeps its delegate until it is ended.
    DEZUVSearchDelegate* drOpen = nullptr;
    DEZUVSearchDelegate* fuelOpen = nullptr;
    std::vector<std::shared_ptr<DEZUVDriveRecordSample>> drSamples;
    std::vector<std::shared_ptr<DEZUVFuelGasSample>> fuelSamples;
    std::vector<ui::View*> shared;
    std::vector<std::string> sharedTexts;  // each share's message

    void install() {
        // A non-zero field makes the selected vehicle differ from a default _DEZUVUuid_t.
        vehicle.data1 = 7;
        auto& s = KSReportServices::shared();
        s.isLogined = [this] { return logined; };
        s.isOnlineLogined = [this] { return online; };
        s.getCurSelVehicle = [this] { return vehicle; };
        s.drBeginSearchSamples = [this](const _DEZUVUuid_t& v, double b, double e, int span, DEZUVSearchDelegate* d) {
            // Recorded before the refusal check, so drSearches also holds the attempts that were
            // turned down.
            drSearches.push_back({v, b, e, span, d});
            // One drive-record search at a time: a second begin fails and leaves the first
            // delegate in place until the end call clears it.
            if (!accept || drOpen) return false;
            drOpen = d;
            return true;
        };
        s.drGetSearchSamplesCnt = [this](const _DEZUVUuid_t&) { return static_cast<int>(drSamples.size()); };
        s.drGetSearchSample = [this](const _DEZUVUuid_t&, int i) -> std::shared_ptr<DEZUVDriveRecordSample> {
            if (i < 0 || i >= static_cast<int>(drSamples.size()) || !drSamples[static_cast<size_t>(i)]) return nullptr;
            // Each call hands out a fresh copy, so changes made by the caller do not reach
            // drSamples.
            return std::make_shared<DEZUVDriveRecordSample>(*drSamples[static_cast<size_t>(i)]);
        };
        s.drEndSearchSamples = [this](const _DEZUVUuid_t& v) {
            ++drEnds;
            drEnded.push_back(v);
            // The answer tells whether a search was open; an end without one is still counted but
            // returns false.
            const bool was = drOpen != nullptr;
            drOpen = nullptr;
            return was;
        };
        s.fuelBeginSearchSamples = [this](const _DEZUVUuid_t& v, double b, double e, int span, DEZUVSearchDelegate* d) {
            fuelSearches.push_back({v, b, e, span, d});
            // Fuel searches have their own open slot, so one can run beside a drive-record search.
            if (!accept || fuelOpen) return false;
            fuelOpen = d;
            return true;
        };
        s.fuelGetSearchSamplesCnt = [this](const _DEZUVUuid_t&) { return static_cast<int>(fuelSamples.size()); };
        s.fuelGetSearchSample = [this](const _DEZUVUuid_t&, int i) -> std::shared_ptr<DEZUVFuelGasSample> {
            if (i < 0 || i >= static_cast<int>(fuelSamples.size())) return nullptr;
            return std::make_shared<DEZUVFuelGasSample>(*fuelSamples[static_cast<size_t>(i)]);
        };
        s.fuelEndSearchSamples = [this](const _DEZUVUuid_t&) {
            ++fuelEnds;
            const bool was = fuelOpen != nullptr;
            fuelOpen = nullptr;
            return was;
        };
        s.share = [this](ui::View& v, ui::ViewController&, const std::string& text) {
            // Only the address is kept, which does not keep the view alive; entry i belongs to
            // sharedTexts[i].
            shared.push_back(&v);
            sharedTexts.push_back(text);
        };
    }
};

// The host, a navigation stack over a root page, the fake facade, UTC.
struct ReportScreens : ::testing::Test {
    facadetest::ScopedTimeZone utc{"UTC"};
    ui::TestHost host;
    FakeReports fake;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(rootPage);
    // Copied while the fixture is constructed, before SetUp installs the fake; a later copy would
    // capture the fake's own lambdas.
    KSReportServices saved = KSReportServices::shared();

    void SetUp() override {
        ui::Strings::shared().clear();
        KSReportScenes::registerAll();
        fake.install();
        host.setRoot(nav);
        host.render();
    }
    // Runs before the members are destroyed, so the shared services stop holding lambdas that
    // point into fake while it still exists.
    void TearDown() override { KSReportServices::shared() = saved; }

    // The report made from its scene, given the two dates and pushed.
    template <class T>
    std::shared_ptr<T> open(const char* scene, const char* id, double begin, double end) {
        auto vc = ui::Scenes::shared().instantiateAs<T>(scene, id);
        EXPECT_TRUE(vc);
        // A failed EXPECT does not stop the test, so the null pointer goes back to the caller, who
        // must check it.
        if (!vc) return vc;
        vc->setBeginDate(begin);
        vc->setEndDate(end);
        nav->pushViewController(vc, false);
        host.advance(0.5);
        return vc;
    }
    std::vector<std::string> alertTitles() {
        std::vector<std::string> out;
        for (auto& a : host.recorder().alerts) out.push_back(a.title);
        return out;
    }
    void closeAlerts() {
        while (host.answerAlert(0)) {
        }
        host.recorder().alerts.clear();
    }
    std::shared_ptr<ui::ViewController> top() const { return nav->topViewController(); }
};

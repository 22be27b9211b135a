/*
 * Stands in for the service facade while account screens run under a test host. Installing the
 * fake replaces the callbacks in the shared services object with lambdas that read and write the
 * fake's own fields, so a test sets those fields, drives a page, and then checks what was
 * recorded. Searches and commits only store the caller's delegate; a search result reaches the
 * page when the test delivers it. The lambdas hold a pointer to the fake, so the shared object has
 * to be put back before the fixture dies.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVNotify.h"
#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleDynaInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/IOLIOSDelegate.h"
#include "client/facade/OLIOSSPBulletin.h"
#include "client/facade/OLIOSSPGroup.h"
#include "client/facade/OLIOSSPMaintainSession.h"
#include "client/facade/OLIOSSPRepairSession.h"
#include "client/facade/OLIOSSPSuccorSession.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestHost.h"
#include "tests/platform/ui/TapKit.h"
#include "ui/account/KSAccountScenes.h"
#include "ui/account/KSServiceServices.h"

// A provider, its stored searches, the vehicle and the notifications as a
// fake facade keeps them, with what the screens asked of it.
struct FakeProvider {
    struct Begin {
        int kind;  // 0..2 sessions, 3 bulletins
        int recvCnt;
        // A bound the page left out is recorded as -1, so a test can tell an open-ended search
        // from a dated one.
        double begin, end;
    };
    OLIOSSPGroup group;
    bool online = true;
    DEZUVVehicleInfo vehicle;
    bool vehicleReadable = true;

    // Per kind (0 maintain, 1 repair, 2 rescue, 3 bulletins): what the stored
    // search holds and how the facade answers.
    std::array<int, 4> count{};
    std::array<DEZUVDate, 4> updateTime{};
    // Raw pointers the fake doesn't own. A non-null entry marks a running search: a second begin
    // of that kind is refused until end clears it.
    std::array<DEZUVSearchDelegate*, 4> delegate{};
    std::array<bool, 4> acceptBegin{true, true, true, true};
    std::array<bool, 4> acceptNext{true, true, true, true};
    std::array<int, 4> nexts{};
    // Goes up on every end call, whether or not a search was running.
    std::array<int, 4> ends{};
    std::vector<Begin> begins;
    std::vector<std::shared_ptr<OLIOSSPMaintainSession>> appointments;  // maintain and repair alike
    std::vector<std::shared_ptr<OLIOSSPSuccorSession>> rescues;
    std::vector<std::shared_ptr<OLIOSSPBulletin>> bulletins;
    // Catches a page that asks for rows it was never told about, for example index 0 right after
    // end has reset the count.
    int readPastCount = 0;  // reads at or past the count

    bool acceptCommit = true;
    // One slot for all three commit kinds, so a later accepted commit replaces the delegate of an
    // earlier one.
    IOLIOSDelegate* commitDelegate = nullptr;
    std::vector<OLIOSSPMaintainSession> maintainCommits;
    std::vector<OLIOSSPRepairSession> repairCommits;
    std::vector<OLIOSSPSuccorSession> succorCommits;
    // Vehicle writes in call order, as text. A plate of B-KV 1 with type 0x00101002 is logged as
    // "base B-KV 1 1052674".
    std::vector<std::string> writes;

    std::vector<std::shared_ptr<DEZUVNotify>> notes;
    bool readOk = true, delOk = true;
    std::vector<uint32_t> readCalls, delCalls;

    std::vector<std::pair<double, double>> geoAsked;
    DEZUVText address = std::string("Chaoyang, Beijing");

    static int k(KSSessionKind kind) { return static_cast<int>(kind); }
    static _DEZUVUuid_t vehicleId() {
        _DEZUVUuid_t u{};
        u.data1 = 42;
        return u;
    }
    template <class T>
    std::shared_ptr<T> at(const std::vector<std::shared_ptr<T>>& list, int kind, int i) {
        // The count is checked before the list, so a bad index is noted even when the list does
        // hold a record there. The caller gets a fresh copy, and changing it leaves the stored
        // record alone.
        if (i < 0 || i >= count[kind]) ++readPastCount;
        if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
        return std::make_shared<T>(*list[static_cast<size_t>(i)]);
    }

    // Call it before any page opens. It makes new base and dynamic info, so a test fills in the
    // vehicle after this has run; values set earlier in those two would be lost.
    void install() {
        vehicle.uuid = vehicleId();
        vehicle.baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
        vehicle.dynaInfo = std::make_shared<DEZUVVehicleDynaInfo>();
        auto& s = KSServiceServices::shared();
        s.isOnlineLogined = [this] { return online; };
        s.getSP = [this](OLIOSSPGroup* g, const _DEZUVUuid_t&) {
            *g = group;
            return true;
        };
        s.getVehicleById = [this](DEZUVVehicleInfo* v, const _DEZUVUuid_t&) {
            if (!vehicleReadable) return false;
            v->uuid = vehicle.uuid;
            // Both parts are copied deeply, so a page editing its vehicle changes nothing here
            // until it calls one of the modify callbacks. Sharing the pointers would hide a
            // missing save.
            v->baseInfo = std::make_shared<DEZUVVehicleBaseInfo>(*vehicle.baseInfo);
            v->dynaInfo = std::make_shared<DEZUVVehicleDynaInfo>(*vehicle.dynaInfo);
            return true;
        };
        s.getVehicleTypeDesc = [](uint32_t id) -> DEZUVText {
            if (id == 0) return std::nullopt;
            // Only the low 12 bits reach the text: 0x00101002 becomes "Type 2". An id of 0 has no
            // description at all.
            return "Type " + std::to_string(id & 0xfff);
        };
        s.modifyVehicleBase = [this](const _DEZUVUuid_t&, const DEZUVVehicleBaseInfo* b) {
            writes.push_back("base " + b->vehicleID.value_or("") + " " + std::to_string(b->vehicleType));
            *vehicle.baseInfo = *b;
            return true;
        };
        s.modifyVehicleDyna = [this](const _DEZUVUuid_t&, const DEZUVVehicleDynaInfo* d) {
            writes.push_back("dyna " + std::to_string(d->totalDist));
            *vehicle.dynaInfo = *d;
            return true;
        };
        // Shared by the three session kinds and the bulletins. A refused begin returns before
        // anything is recorded, so begins lists accepted searches only.
        auto begin = [this](int kind, int n, const DEZUVDate& b, const DEZUVDate& e, DEZUVSearchDelegate* d) {
            if (delegate[kind] || !acceptBegin[kind]) return false;
            begins.push_back({kind, n, b.value_or(-1), e.value_or(-1)});
            delegate[kind] = d;
            return true;
        };
        auto end = [this](int kind) {
            ++ends[kind];
            delegate[kind] = nullptr;
            // The stored result is dropped until the first page arrives.
            count[kind] = 0;
            return true;
        };
        auto next = [this](int kind) {
            // Counted before the answer is worked out, so refused requests for a further page show
            // up too.
            ++nexts[kind];
            return delegate[kind] != nullptr && acceptNext[kind];
        };
        s.searchSessionsBegin = [begin](KSSessionKind kind, const _DEZUVUuid_t&, int n, const DEZUVDate& b,
                                        const DEZUVDate& e, DEZUVSearchDelegate* d) { return begin(k(kind), n, b, e, d); };
        s.searchSessionsNext = [next](KSSessionKind kind, const _DEZUVUuid_t&) { return next(k(kind)); };
        s.searchSessionsEnd = [end](KSSessionKind kind, const _DEZUVUuid_t&) { return end(k(kind)); };
        s.getSessionCnt = [this](KSSessionKind kind, const _DEZUVUuid_t&) { return count[k(kind)]; };
        s.getSessionsUpdateTime = [this](KSSessionKind kind, const _DEZUVUuid_t&) { return updateTime[k(kind)]; };
        s.getMaintainSession = [this](const _DEZUVUuid_t&, int i) { return at(appointments, 0, i); };
        // Repair bookings come from the same list as maintenance ones but are counted under kind
        // 1. Only the common appointment part is copied across, so a repair session's own fields
        // keep their defaults.
        s.getRepairSession = [this](const _DEZUVUuid_t&, int i) -> std::shared_ptr<OLIOSSPRepairSession> {
            auto a = at(appointments, 1, i);
            if (!a) return nullptr;
            auto r = std::make_shared<OLIOSSPRepairSession>();
            static_cast<OLIOSSPAppointment&>(*r) = *a;
            return r;
        };
        s.getSuccorSession = [this](const _DEZUVUuid_t&, int i) { return at(rescues, 2, i); };
        s.searchBulletinsBegin = [begin](const _DEZUVUuid_t&, int n, const DEZUVDate& b, const DEZUVDate& e,
                                         DEZUVSearchDelegate* d) { return begin(3, n, b, e, d); };
        s.searchBulletinsNext = [next](const _DEZUVUuid_t&) { return next(3); };
        s.searchBulletinsEnd = [end](const _DEZUVUuid_t&) { return end(3); };
        s.getBulletinCnt = [this](const _DEZUVUuid_t&) { return count[3]; };
        s.getBulletin = [this](const _DEZUVUuid_t&, int i) { return at(bulletins, 3, i); };
        s.getBulletinsSearchEndTime = [this](const _DEZUVUuid_t&) { return updateTime[3]; };
        s.commitMaintainSession = [this](const OLIOSSPMaintainSession* m, const _DEZUVUuid_t&, IOLIOSDelegate* d) {
            // The commit is stored even when it is about to be refused, so a test can inspect what
            // was sent either way. The delegate is kept only on acceptance.
            maintainCommits.push_back(*m);
            if (acceptCommit) commitDelegate = d;
            return acceptCommit;
        };
        s.commitRepairSession = [this](const OLIOSSPRepairSession* m, const _DEZUVUuid_t&, IOLIOSDelegate* d) {
            repairCommits.push_back(*m);
            if (acceptCommit) commitDelegate = d;
            return acceptCommit;
        };
        s.commitSuccorSession = [this](const OLIOSSPSuccorSession* m, const _DEZUVUuid_t&, IOLIOSDelegate* d) {
            succorCommits.push_back(*m);
            if (acceptCommit) commitDelegate = d;
            return acceptCommit;
        };
        s.withdrawDelegate = [this](const IOLIOSDelegate* d) {
            // Another object's withdrawal must not cancel the pending delegate, hence the
            // comparison.
            if (commitDelegate == d) commitDelegate = nullptr;
        };
        s.getNotifyCnt = [this] { return static_cast<int>(notes.size()); };
        s.getNotifyByStartIdx = [this](int start, int n) -> DEZUVArray<DEZUVNotify> {
            auto out = std::make_shared<std::vector<std::shared_ptr<DEZUVNotify>>>();
            // The window is cut at the end of the list: with 10 notes, start 8 and n 5 give notes
            // 8 and 9. A start past the end gives an empty list, not null.
            for (int i = start; i < start + n && i < static_cast<int>(notes.size()); ++i)
                out->push_back(std::make_shared<DEZUVNotify>(*notes[static_cast<size_t>(i)]));
            return out;
        };
        s.setNotifyReaded = [this](uint32_t id) {
            readCalls.push_back(id);
            return readOk;
        };
        s.delNotify = [this](uint32_t id) {
            delCalls.push_back(id);
            return delOk;
        };
        s.reverseGeocode = [this](double lat, double lon, std::function<void(DEZUVText)> done) {
            geoAsked.emplace_back(lat, lon);
            // The answer comes before the call returns, so a page sees its callback run inside its
            // own request.
            done(address);
        };
    }

    // A page of `n` more records arrives for the kind with the result code.
    void deliver(int kind, int result, int n = 0) {
        // The count and time change before the delegate is told, so a page that reads them from
        // onFinished sees the new page: 20 records plus a delivery of 5 read as 25. Results other
        // than 0 and 5 leave the time as it was. The delegate stays registered, ready for a next
        // page.
        count[kind] += n;
        if (result == 0 || result == 5) updateTime[kind] = 1700000000.0;
        if (auto* d = delegate[kind]) d->onFinished(result);
    }
};

// The host, a navigation stack over a root page and the fake facade.
struct ServiceScreens : ::testing::Test {
    ui::TestHost host;
    FakeProvider fake;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(rootPage);
    // Copied while the fixture is being constructed, which is before SetUp installs the fake.
    KSServiceServices saved = KSServiceServices::shared();

    // Scenes are registered and the fake is in place before the first render, so no page can reach
    // the real callbacks.
    void SetUp() override {
        ui::Strings::shared().clear();
        KSAccountScenes::registerAll();
        fake.install();
        host.setRoot(nav);
        host.render();
    }
    // Without this the shared object would keep lambdas pointing into a destroyed fixture.
    void TearDown() override { KSServiceServices::shared() = saved; }

    template <class T>
    std::shared_ptr<T> open(const char* scene, const char* id, const std::function<void(T&)>& setUp = {}) {
        auto vc = ui::Scenes::shared().instantiateAs<T>(scene, id);
        // A fatal assertion can't be used in a function that returns a value, so a failed lookup
        // is reported here and null is returned. Callers have to check the result.
        EXPECT_TRUE(vc) << id;
        if (!vc) return nullptr;
        // Runs before the push, so values such as the vehicle uuid are there by the time the page
        // is shown.
        if (setUp) setUp(*vc);
        nav->pushViewController(vc, false);
        host.advance(1);
        return vc;
    }
    std::shared_ptr<ui::ViewController> top() { return nav->topViewController(); }
    // A finger pulls the table down past its refresh threshold and lets go.
    void pullDown(ui::TableView& table) {
        host.pull(table.convertToWindow({table.bounds().width() / 2, 30}), 120);
        host.advance(1);
    }
    // A finger taps the middle of the row, where the window's hit test sends it.
    void tapRow(ui::TableView& table, int row) {
        const std::string why = uitap::TapRow(host, table, row);
        // The fatal assertion leaves only this helper; the calling test carries on after a failed
        // tap.
        ASSERT_TRUE(why.empty()) << why;
    }
    void closeAlerts() {
        // Answers button 0 until no alert is left, then empties the record, so alertTitles
        // afterwards lists only newer alerts.
        while (host.answerAlert(0)) {
        }
        host.recorder().alerts.clear();
        host.advance(1);
    }
    std::vector<std::string> alertTitles() {
        std::vector<std::string> t;
        for (auto& a : host.recorder().alerts) t.push_back(a.title);
        return t;
    }
};

/*
 * Runs the drive-record and fuel tabs on a test host with made-up figures in place of the facade.
 * FakeFigures puts its own callbacks into the shared KSReportServices; a test edits a record,
 * raises an event with broadcast and then reads the labels. RecordsTabs installs them on top of
 * the report fixture, opens tabs on its navigation stack and moves between pages by real taps. The
 * callbacks hold the address of the FakeFigures, so it must stay in place while screens can still
 * call them.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ReportFixture.h"
#include "client/facade/DEZUVDriveRecordCurInfo.h"
#include "client/facade/DEZUVFuelCurInfo.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "ui/records/KSDateRangeReceiver.h"
#include "ui/records/KSMgrDRController.h"
#include "ui/records/KSMgrFuelController.h"
#include "ui/records/KSRecordsTabScenes.h"

// The facade's figures and global events answered at once.
struct FakeFigures {
    DEZUVDriveRecordCurInfo drCur, drAdd;
    DEZUVFuelCurInfo fuelCur, fuelAdd;
    // False makes the four reads fail and leaves the caller's record untouched; clearing still
    // works.
    bool readOk = true;
    // "drCur", "drAdd", "fuelCur", "fuelAdd" with the vehicle's data1, in order.
    std::vector<std::pair<std::string, unsigned>> clears;
    // Held weakly, so the list never keeps a screen alive and liveListeners can show whether one
    // has gone.
    std::vector<std::weak_ptr<IOLIOSGobalDelegate>> listeners;
    std::vector<const IOLIOSGobalDelegate*> removed;

    // The read callbacks ignore the vehicle they are given; the clear callbacks note it.
    void install(ui::TestHost& host) {
        auto& s = KSReportServices::shared();
        s.drGetCurTourInfo = [this](DEZUVDriveRecordCurInfo* i, const _DEZUVUuid_t&) { return read(i, drCur); };
        s.drGetAddTourInfo = [this](DEZUVDriveRecordCurInfo* i, const _DEZUVUuid_t&) { return read(i, drAdd); };
        s.fuelGetCurTourInfo = [this](DEZUVFuelCurInfo* i, const _DEZUVUuid_t&) { return read(i, fuelCur); };
        s.fuelGetAddTourInfo = [this](DEZUVFuelCurInfo* i, const _DEZUVUuid_t&) { return read(i, fuelAdd); };
        // As the facade: the fuel manager's figures say whether they are an estimate.
        s.lacksEngineSize = [this](const _DEZUVUuid_t&) { return fuelCur.noEngineSize; };
        s.drClearCurTourInfo = [this](const _DEZUVUuid_t& v) { return clear("drCur", v, drCur); };
        s.drClearAddTourInfo = [this](const _DEZUVUuid_t& v) { return clear("drAdd", v, drAdd); };
        s.fuelClearCurTourInfo = [this](const _DEZUVUuid_t& v) { return clear("fuelCur", v, fuelCur); };
        s.fuelClearAddTourInfo = [this](const _DEZUVUuid_t& v) { return clear("fuelAdd", v, fuelAdd); };
        s.addListener = [this](const std::shared_ptr<IOLIOSGobalDelegate>& l) { listeners.push_back(l); };
        s.removeListener = [this](const IOLIOSGobalDelegate* l) {
            removed.push_back(l);
            listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                           [l](const std::weak_ptr<IOLIOSGobalDelegate>& w) {
                                               // A listener that removes itself while being
                                               // destroyed can no longer be locked, so expired
                                               // entries are dropped along with the one that
                                               // matches by address.
                                               auto p = w.lock();
                                               return !p || p.get() == l;
                                           }),
                            listeners.end());
        };
        ui::TestHost* h = &host;
        s.now = [h] { return h->clock().wallSeconds(); };
    }
    template <class F>
    void broadcast(F f) {
        // A listener may register or remove others while it handles the event, which would
        // invalidate iterators into the live list.
        auto copy = listeners;
        for (auto& w : copy)
            if (auto l = w.lock()) f(*l);
    }
    int liveListeners() const {
        int n = 0;
        for (auto& w : listeners) n += !w.expired();
        return n;
    }

private:
    template <class T>
    bool read(T* into, const T& from) {
        if (!readOk) return false;
        *into = from;
        return true;
    }
    template <class T>
    bool clear(const char* kind, const _DEZUVUuid_t& v, T& info) {
        // The record itself is emptied, so the next read returns the cleared figures as it would
        // after a real reset.
        clears.push_back({kind, v.data1});
        info.clear();
        return true;
    }
};

// A screen that stands in for one opened with a range: it keeps what it is given.
struct RangeStandIn : ui::ViewController, KSDateRangeReceiver {
    // Starts at -1 so that a side that was never given differs from a given date.
    double begin = -1, end = -1;
    void setBeginDate(double d) override { begin = d; }
    void setEndDate(double d) override { end = d; }
};

// The report fixture with the figures, the tabs' scenes, the tour list's
// stand-in and the clock at Wednesday 2026-03-11 15:00 in a zone of UTC+8.
struct RecordsTabs : ReportScreens {
    // In this notation the sign is what is added to local time to get UTC, so "CST-8" lies eight
    // hours ahead of it.
    facadetest::ScopedTimeZone zone{"CST-8"};
    FakeFigures figs;
    std::shared_ptr<RangeStandIn> lastStandIn;

    // Local (UTC+8) date and time as wall seconds.
    static double Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        // 15:00 local is 07:00 UTC, hence the eight hours taken off.
        return Utc(y, mo, d, h, mi, s) - 8 * 3600;
    }
    const double now = Local(2026, 3, 11, 15, 0, 0);

    void SetUp() override {
        ReportScreens::SetUp();
        KSRecordsTabScenes::registerAll();
        standIn("mgr_dr", "KSDRToursSearchViewController");
        figs.install(host);
        host.clock().setWall(now);
    }
    void TearDown() override {
        // The screens go while the fake services still answer.
        nav.reset();
        host.setRoot(nullptr);
        host.advance(0.1);
        ReportScreens::TearDown();
    }
    void standIn(const char* scene, const char* id) {
        // The factory runs anew for each opening, so lastStandIn is the latest one, kept alive
        // after it leaves the stack.
        ui::Scenes::shared().registerScene(scene, id, [this] {
            lastStandIn = std::make_shared<RangeStandIn>();
            return lastStandIn;
        });
    }
    template <class T>
    std::shared_ptr<T> openTab(const char* id) {
        auto tab = ui::Scenes::shared().instantiateAs<T>("Main", id);
        EXPECT_TRUE(tab);
        if (!tab) return tab;
        nav->pushViewController(tab, false);
        // Time for the first layout and appearance, which make pages 0 and 1.
        host.advance(0.5);
        return tab;
    }
    // Taps segment i of the tab's control.
    void tapSegment(KSPagerController& tab, int i) {
        auto& seg = *tab.mySegmentedController;
        const int n = static_cast<int>(seg.items().size());
        const ui::Rect f = seg.frame();
        // The frame is in the superview's coordinates, so the superview converts it. The point is
        // the middle of the segment: with 4 segments over a width of 320, i = 3 gives 320 * 3.5 /
        // 4 = 280.
        host.tap(seg.superview()->convertToWindow(
            {f.origin.x + f.size.width * (i + 0.5) / n, f.origin.y + f.size.height / 2}));
        host.advance(0.5);
    }
    static std::vector<int> loaded(const KSPagerController& tab) {
        std::vector<int> out;
        for (int i = 0; i < tab.pageCount(); ++i)
            if (tab.isPageLoaded(i)) out.push_back(i);
        return out;
    }
};

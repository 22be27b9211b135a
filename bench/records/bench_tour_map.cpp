// The tour map page with a two-hour track: 7,200 points (one a second), 20
// value ranges and 240 weight sections, headless at scale 2. "Redraw" is
// what a new item costs: the page takes the track, converts every point,
// rebuilds the white line, the sections and the marks, and the window is
// drawn; "Frame" is one drawing of the window as it stands (a pan or a zoom).
// Reported as a share of the 50 ms a frame may take: mean and 99th
// percentile over the run; the page without a track is the baseline.
//   build-full/bin/bench_tour_map
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/ui/FrameBudget.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/TestHost.h"
#include "ui/records/KSDRTourDetailMapViewController.h"
#include "ui/records/KSTourScenes.h"
#include "ui/records/KSTourServices.h"

namespace {

constexpr int kPoints = 7200;
constexpr int kRanges = 20;
constexpr int kSections = 240;

void InstallTrack() {
    std::vector<_DEZUVShapePoint_t> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double t = i / static_cast<double>(kPoints);
        // A wandering drive of some 40 km around the centre of Beijing.
        points.push_back({11640000 + static_cast<int>(12000 * std::sin(t * 6.3) + 3000 * std::sin(t * 41)),
                          3990000 + static_cast<int>(9000 * std::sin(t * 4.1) + 2000 * std::cos(t * 37))});
    }
    auto track = std::make_shared<DEZUVShapePoints>(points);
    auto params = std::make_shared<std::vector<std::shared_ptr<DEZUVMonitorItemPartitionParam>>>();
    for (int i = 0; i < kRanges; ++i) {
        auto p = std::make_shared<DEZUVMonitorItemPartitionParam>();
        p->minValue = std::make_shared<DEZUVMonitorValue>();
        p->maxValue = std::make_shared<DEZUVMonitorValue>();
        p->minValue->nValue = i * 10;
        p->maxValue->nValue = i * 10 + 10;
        params->push_back(p);
    }
    auto sections = std::make_shared<std::vector<std::shared_ptr<DEZUVGeoWeightSection>>>();
    const int per = kPoints / kSections;
    for (int i = 0; i < kSections; ++i) {
        auto s = std::make_shared<DEZUVGeoWeightSection>();
        s->startIdx = static_cast<uint16_t>(i * per);
        s->cnt = static_cast<uint16_t>(per + 1 < kPoints - i * per ? per + 1 : kPoints - i * per);
        s->weightIdx = static_cast<uint16_t>((i * 7) % kRanges);
        sections->push_back(s);
    }
    auto& s = KSTourServices::shared();
    s.getTrackShapePointsInRelTour = [track] { return std::make_shared<DEZUVShapePoints>(track->points()); };
    s.getEstimatePartionParams = [params](uint32_t, int) { return params; };
    s.getTrackWeightSections = [sections](uint32_t, const DEZUVPartitionParams&) { return sections; };
    s.getMonitorItemsInEnum = [](uint32_t) { return DEZUVArray<DEZUVMonitorItemValue>(); };
    s.getCurSelVehicle = [] { return _DEZUVUuid_t{}; };
    s.getVehicleLastPos = [](const _DEZUVUuid_t&) { return _DEZUVShapePoint_t{}; };
}

void Run(benchmark::State& state, bool rebuild, bool track = true) {
    ui::TestHost host;
    KSTourScenes::registerAll();
    InstallTrack();
    if (!track) KSTourServices::shared().getTrackShapePointsInRelTour = [] { return std::make_shared<DEZUVShapePoints>(); };
    auto page = KSDRTourDetailMapViewController::getInstance();
    host.setRoot(page);
    auto item = std::make_shared<DEZUVMonitorItem>();
    item->itemId = 13;
    item->title = "Vehicle speed";
    item->unit = "km/h";
    page->setCurSelItem(item);
    page->updateDataToUI();
    host.render();
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (rebuild) page->updateDataToUI();
        else page->mapView->setNeedsDisplay();
        host.render();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds.push_back(s);
    }
    benchui::ReportFrameBudget(state, seconds);
    KSDRTourDetailMapViewController::destory();
}

void BM_TourMapRedraw(benchmark::State& state) { Run(state, true); }
void BM_TourMapFrame(benchmark::State& state) { Run(state, false); }
// The baseline: the same page and window without a track.
void BM_TourMapFrameNoTrack(benchmark::State& state) { Run(state, false, false); }

BENCHMARK(BM_TourMapRedraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_TourMapFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_TourMapFrameNoTrack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();

// One frame of a full board at 20 Hz: ten meters (two of each type) on a
// 320 x 568 board, headless at scale 2. Each frame the values move (the
// board fetches them), the board's 0.05 s timer steps the needles, and the
// window is laid out and drawn. Reported as a share of the 50 ms a frame may
// take: mean and 99th percentile over the run.
//   build-full/bin/bench_board_frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/ui/FrameBudget.h"
#include "platform/ui/ViewController.h"
#include "tests/ui/instruments/BoardTestKit.h"
#include "ui/instruments/KSMeterBoardView.h"

using namespace metertest;

namespace {


struct HostServices : BoardServices {
  ui::TestHost* host = nullptr;
  double now() override { return host->loop().now(); }
};

void BM_BoardFrame(benchmark::State& state) {
  ui::TestHost host;
  HostServices svc;
  svc.host = &host;
  svc.item.valueMVK = 0;
  svc.board.dialWidth = 640;
  svc.board.dialHeight = 1136;
  for (int i = 0; i < 10; ++i) {
    const float col = static_cast<float>(i % 2) * 0.5f, row = static_cast<float>(i / 2) * 0.2f;
    svc.add(1 + i / 2, Pos(col, row, col + 0.5f, row + 0.2f));
    auto& m = svc.meters.back().info->baseInfo;
    m->maxValue = std::make_shared<DEZUVMonitorValue>(IntValue(240));
    m->scaleCnt = 6;
    m->dynaXAxisSecond = 10;
    m->dynaXAxisScaleCnt = 5;
  }
  auto root = std::make_shared<ui::ViewController>();
  host.setRoot(root);
  auto board = std::make_shared<KSMeterBoardView>(ui::Rect(0, 0, 320, 568), &svc);
  board->setSkinInfo(SkinWithId(1));
  board->setUnitUuid(Id(1));
  root->view()->addSubview(board);
  board->beginMonitor();

  int frame = 0;
  auto step = [&] {
    const int v = 120 + static_cast<int>(100 * std::sin(frame * 0.15));
    ++frame;
    svc.stat = {{1, IntValue(v)}, {2, IntValue(20)}, {4, IntValue(220)}, {16, IntValue(110)}};
    board->dataUpdated();
    host.advance(benchui::kFrameBudgetSeconds);  // the board's timer steps the needles
    host.render();
  };
  for (int warm = 0; warm < 220; ++warm) step();  // the curves' window fills

  std::vector<double> seconds;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    step();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    seconds.push_back(s);
  }
  board->endMonitor();
  benchui::ReportFrameBudget(state, seconds);
}
BENCHMARK(BM_BoardFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();

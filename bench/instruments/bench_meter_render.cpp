// One frame of each meter type, as a board redraws it every 0.05 s while
// values move: the moving parts on a Cairo picture at scale 2, against the
// static background drawn once. The curve meter holds a full 10 s window.
//   build-full/bin/bench_meter_render
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Image.h"
#include "tests/ui/instruments/MeterTestKit.h"
#include "ui/instruments/KSMeterRenderCir.h"
#include "ui/instruments/KSMeterRenderDyna.h"
#include "ui/instruments/KSMeterRenderHalfCir.h"
#include "ui/instruments/KSMeterRenderStrip.h"
#include "ui/instruments/KSMeterRenderText.h"
#include "ui/instruments/KSVIMeterMonitorValueMgr.h"

using namespace metertest;

namespace {

// Times the five meter renderers that Make selects by number, with BM_Frame drawing the moving
// parts and BM_Background the static ones. Both get the same 0 to 240 meter from Setup.
// BM_SmootherStep draws nothing and times only the stepping of a value towards its target. Time
// comes from the fake services, whose clock is moved on by 0.05 s before each frame or step, so
// nothing waits in real time.
std::unique_ptr<KSMeterRender> Make(int type, KSMeterServices* svc) {
  switch (type) {
    case 1: return std::make_unique<KSMeterRenderCir>(svc);
    case 2: return std::make_unique<KSMeterRenderHalfCir>(svc);
    case 3: return std::make_unique<KSMeterRenderDyna>(svc);
    case 4: return std::make_unique<KSMeterRenderStrip>(svc);
    // Type 5 ends up here, as would any number outside 1 to 4.
    default: return std::make_unique<KSMeterRenderText>(svc);
  }
}

void Setup(FakeServices& svc, std::shared_ptr<DOZERUZMeter>& meter) {
  svc.item.valueMVK = 0;
  svc.itemMax = IntValue(240);
  meter = MakeMeter(IntValue(0), IntValue(240), 6);
  meter->baseInfo->dynaXAxisSecond = 10;
  meter->baseInfo->dynaXAxisScaleCnt = 5;
}

void BM_Frame(benchmark::State& state) {
  FakeServices svc;
  std::shared_ptr<DOZERUZMeter> meter;
  Setup(svc, meter);
  auto r = Make(static_cast<int>(state.range(0)), &svc);
  // The meter's rectangle has the same 160 by 160 size as the image below, so the meter covers the
  // whole picture.
  r->setMeter(meter, MakeSkin(), {}, ui::Rect(0, 0, 160, 160), nullptr, {});
  ui::Image image = ui::Image::create({160, 160}, 2);
  ui::CairoCanvas ctx(image);
  int i = 0;
  // 200 steps of 0.05 s add up to 10 s, the dynaXAxisSecond from Setup. A change to one needs a
  // change to the other, or the timed frames start with a partly filled window.
  for (int warm = 0; warm < 200; ++warm) {  // fills the curve's window
    svc.time += 0.05;
    r->renderDynaValue(Values(IntValue(100 + warm % 50), true, IntValue(110), true, IntValue(40), true,
                              IntValue(200)),
                       ctx);
  }
  for (auto _ : state) {
    svc.time += 0.05;
    // The first value differs on every frame: 101, 102 and so on up to 149, then 100 again when i
    // reaches 50.
    r->renderDynaValue(Values(IntValue(100 + (++i % 50)), true, IntValue(110), true, IntValue(40), true,
                              IntValue(200)),
                       ctx);
  }
}
// DenseRange gives one run for each type from 1 to 5.
BENCHMARK(BM_Frame)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

void BM_Background(benchmark::State& state) {
  FakeServices svc;
  std::shared_ptr<DOZERUZMeter> meter;
  Setup(svc, meter);
  auto r = Make(static_cast<int>(state.range(0)), &svc);
  r->setMeter(meter, MakeSkin(), {}, ui::Rect(0, 0, 160, 160), nullptr, {});
  ui::Image image = ui::Image::create({160, 160}, 2);
  ui::CairoCanvas ctx(image);
  for (auto _ : state) r->renderBackgroundInContext(ctx);
}
BENCHMARK(BM_Background)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

// The smoother's step for one moving value, the per-tick cost of a needle.
void BM_SmootherStep(benchmark::State& state) {
  FakeServices svc;
  svc.meter = MakeMeter(IntValue(0), IntValue(240), 6);
  svc.stat[1] = IntValue(0);
  svc.statShowed = {};
  KSVIMeterMonitorValueMgr m(_DEZUVUuid_t{}, _DEZUVUuid_t{}, &svc);
  int target = 240;
  for (auto _ : state) {
    // When no step is left, the target flips between the ends of the scale: 240 - 240 = 0, then
    // 240 - 0 = 240. This keeps the value moving for as long as the loop runs; the check and the
    // occasional new target are part of the measured time.
    if (!m.meterMonitorValueIsNeedStepValue()) {
      target = 240 - target;
      m.setMeterMonitorValue(Values(IntValue(target)), false);
    }
    svc.time += 0.05;
    m.meterMonitorValueStepValue();
  }
}
BENCHMARK(BM_SmootherStep);

}  // namespace

BENCHMARK_MAIN();

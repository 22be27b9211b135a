// The meter renderers on a downloaded board's settings: the bytes are a skin
// record and a meter record as the online logic hands them to the facade,
// four shown values and a drawing rectangle. They go through the facade's own
// conversions into value objects, then every renderer draws its background
// and a few frames on a recording canvas. What must hold: every coordinate
// drawn is finite, and the work of a frame is bounded whatever the counts.
//
// Seeds (--write-seeds): the core's default skin parts with meters of a few
// ranges and counts, and an all-zero input.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZSkinInfo.h"
#include "core/dashboard/CVISkinInfo.h"
#include "fuzz/FuzzKit.h"
#include "online/dashboards/OLVISkinConvert.h"
#include "tests/ui/instruments/MeterTestKit.h"
#include "ui/instruments/KSMeterRenderCir.h"
#include "ui/instruments/KSMeterRenderDyna.h"
#include "ui/instruments/KSMeterRenderHalfCir.h"
#include "ui/instruments/KSMeterRenderStrip.h"
#include "ui/instruments/KSMeterRenderText.h"

// The font libraries' own caches and threads are suppressed for every fuzz
// program (fuzz/CMakeLists.txt), as for every program that draws text.

namespace {

struct Input {
  tagOLVISkinInfo_t skin;
  tagOLVIMeterInfo_t meter;
  tagOLMonitorValue_t values[4];
  float width;
  float height;
  uint8_t shown;
  uint8_t titleFlags;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in;
  std::memset(&in, 0, sizeof(in));
  std::memcpy(&in, data, std::min(size, sizeof(in)));

  auto skin = std::make_shared<DOZERUZSkinInfo>();
  DOZERUZSkinInfoFromRecord(in.skin, *skin);
  auto meter = std::make_shared<DOZERUZMeter>();
  DOZERUZMeterFromRecord(in.meter, *meter);
  KSVIMeterMonitorValue values;
  std::shared_ptr<DEZUVMonitorItemValue>* slots[] = {&values.curValue, &values.avgValue, &values.minValue,
                                                      &values.maxValue};
  bool* flags[] = {&values.hasCur, &values.hasAvg, &values.hasMin, &values.hasMax};
  for (int i = 0; i < 4; ++i) {
    *flags[i] = (in.shown >> i) & 1;
    if (!*flags[i]) continue;
    DEZUVMonitorValue v;
    DEZUVMonitorValueFromRecord(in.values[i], v);
    *slots[i] = metertest::ItemValue(v);
  }
  metertest::FakeServices services;
  services.titleShowed = in.titleFlags & 1;
  services.unitShowed = in.titleFlags & 2;
  for (int kind : {1, 2, 4, 16}) services.statShowed[kind] = (in.shown >> 4) & 1;
  const ui::Rect rect(0, 0, in.width, in.height);

  for (int type = 1; type <= 5; ++type) {
    std::unique_ptr<KSMeterRender> r;
    switch (type) {
      case 1: r = std::make_unique<KSMeterRenderCir>(&services); break;
      case 2: r = std::make_unique<KSMeterRenderHalfCir>(&services); break;
      case 3: r = std::make_unique<KSMeterRenderDyna>(&services); break;
      case 4: r = std::make_unique<KSMeterRenderStrip>(&services); break;
      default: r = std::make_unique<KSMeterRenderText>(&services); break;
    }
    ui::RecordingCanvas canvas;
    r->setMeter(meter, skin, {}, rect, nullptr, {});
    r->renderBackgroundInContext(canvas);
    for (int frame = 0; frame < 3; ++frame) {
      services.time += 0.05;
      r->renderDynaValue(values, canvas);
    }
    KV_FUZZ_CHECK(canvas.ops().size() < 20000);
    for (const auto& op : canvas.ops()) {
      for (double a : op.args) KV_FUZZ_CHECK(std::isfinite(a));
      for (const auto& p : op.device) KV_FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
    }
  }
  return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  Input base;
  std::memset(&base, 0, sizeof(base));
  tabVISkinCir_t cir;
  tabVISkinHalfCir_t half;
  tabVISkinDyna_t dyna;
  tabVISkinStrip_t strip;
  tabVISkinText_t text;
  Obd2Core::CVISkinInfo::DefaultCir(&cir);
  Obd2Core::CVISkinInfo::DefaultHalfCir(&half);
  Obd2Core::CVISkinInfo::DefaultDyna(&dyna);
  Obd2Core::CVISkinInfo::DefaultStrip(&strip);
  Obd2Core::CVISkinInfo::DefaultText(&text);
  OLVISkinCirFromCore(&cir, &base.skin.cirInfo);
  OLVISkinHalfCirFromCore(&half, &base.skin.halfCirInfo);
  static_assert(sizeof(dyna) == sizeof(base.skin.dynaInfo) && sizeof(strip) == sizeof(base.skin.stripInfo) &&
                sizeof(text) == sizeof(base.skin.textInfo));
  std::memcpy(&base.skin.dynaInfo, &dyna, sizeof(dyna));
  std::memcpy(&base.skin.stripInfo, &strip, sizeof(strip));
  std::memcpy(&base.skin.textInfo, &text, sizeof(text));
  base.width = 300;
  base.height = 200;
  base.shown = 0x1F;
  base.titleFlags = 3;
  auto write = [&](const std::string& name, const Input& in) {
    std::ofstream out(fs::path(folder) / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&in), sizeof(in));
    return static_cast<bool>(out);
  };
  struct {
    const char* name;
    int kind, lo, hi, scale, multiple, decimals, seconds, axis;
  } meters[] = {{"speed", 0, 0, 240, 6, 1, 0, 10, 5},
                {"temperature", 3, -40, 215, 5, 1, 1, 30, 6},
                {"flat", 0, 50, 50, 0, 0, 3, 0, 0}};
  int failures = 0;
  for (const auto& m : meters) {
    Input in = base;
    in.meter.baseInfo.minValue.kind = in.meter.baseInfo.maxValue.kind = m.kind;
    in.meter.baseInfo.minValue.iValue = m.lo;
    in.meter.baseInfo.maxValue.iValue = m.hi;
    in.meter.baseInfo.minValue.dValue = m.lo;
    in.meter.baseInfo.maxValue.dValue = m.hi;
    in.meter.baseInfo.scaleCnt = m.scale;
    in.meter.baseInfo.unitMultipeBit = m.multiple;
    in.meter.baseInfo.holdDecimalBitCnt = m.decimals;
    in.meter.baseInfo.dynaXAxisSecond = m.seconds;
    in.meter.baseInfo.dynaXAxisScaleCnt = m.axis;
    for (int i = 0; i < 4; ++i) {
      in.values[i].kind = m.kind;
      in.values[i].iValue = m.lo + (m.hi - m.lo) * (i + 1) / 5;
      in.values[i].dValue = in.values[i].iValue;
    }
    if (!write(std::string("meter_") + m.name, in)) ++failures;
  }
  Input zero;
  std::memset(&zero, 0, sizeof(zero));
  if (!write("zero", zero)) ++failures;
  return failures;
}

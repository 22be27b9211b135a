// The shared drawing functions: colours, scale texts, value templates and
// layouts, and font fitting.
#include <gtest/gtest.h>

#include <climits>

#include "tests/ui/instruments/MeterTestKit.h"
#include "ui/instruments/KSMeterDrawing.h"

using namespace metertest;

namespace {

TEST(MeterDrawing, ColoursAreReadAsBlueGreenRed) {
  EXPECT_EQ(KSMeterColor(0x0000FF), ui::Color::rgb(1, 0, 0));
  EXPECT_EQ(KSMeterColor(0xFF0000), ui::Color::rgb(0, 0, 1));
  EXPECT_EQ(KSMeterColor(0x00FF00, 0.5), ui::Color::rgb(0, 1, 0, 0.5));
  EXPECT_EQ(KSMeterColor(static_cast<int32_t>(0xFF000080)), ui::Color::rgb(128 / 255.0, 0, 0));
}

TEST(MeterDrawing, FontFittingStopsBelowThirteen) {
  CountingCanvas ctx;
  // A 15-point box starts at 12 and answers it unmeasured.
  EXPECT_EQ(fitMeterFontSize(ctx, "123", 100, 15), 12);
  EXPECT_EQ(ctx.measures, 0);
  // A 20-point box: neither 16 nor 14 fits a long text in 10 points of width.
  EXPECT_EQ(fitMeterFontSize(ctx, "123456789", 10, 20), 12);
  EXPECT_EQ(ctx.measures, 2);
  // A text that fits at the start size is answered at once.
  ctx.measures = 0;
  EXPECT_EQ(fitMeterFontSize(ctx, "1", 200, 40), 32);
  EXPECT_EQ(ctx.measures, 1);
  // A huge box starts no higher than the largest font a meter draws.
  ctx.measures = 0;
  EXPECT_LE(fitMeterFontSize(ctx, "1", 1000000, 1000000), kKSMeterMaxFontSize);
  EXPECT_LE(ctx.measures, kKSMeterMaxFontSize / 2);
}

TEST(MeterDrawing, ScaleTextsAreWholeNumbersWithoutKeptDecimals) {
  FakeServices svc;
  auto meter = MakeMeter(IntValue(0), IntValue(8000), 8);
  meter->baseInfo->unitMultipeBit = 1000;
  EXPECT_TRUE(isMeterScaleTextInteger(meter.get()));
  EXPECT_EQ(meterScaleText(svc, meter.get(), true, 3000), "3");
  meter->baseInfo->holdDecimalBitCnt = 1;
  meter->baseInfo->scaleCnt = 16;  // 500 steps: 0.5 shows a decimal
  EXPECT_FALSE(isMeterScaleTextInteger(meter.get()));
  meter->baseInfo->scaleCnt = -1;
  EXPECT_TRUE(isMeterScaleTextInteger(meter.get()));
  // Without a unit multiple the facade's conversion formats the text.
  meter->baseInfo->scaleCnt = 8;
  meter->baseInfo->unitMultipeBit = 0;
  EXPECT_FALSE(isMeterScaleTextInteger(meter.get()));
  EXPECT_EQ(meterScaleText(svc, meter.get(), true, 3000), "3000");
}

TEST(MeterDrawing, ValueTemplateByTheItemsKind) {
  FakeServices svc;
  auto meter = MakeMeter(IntValue(0), IntValue(100), 10);
  svc.item.valueMVK = 0;
  svc.itemMax = IntValue(8000);
  EXPECT_EQ(meterValueTextTemplate(svc, 1, meter.get()), "8000");
  meter->baseInfo->unitMultipeBit = 1000;
  meter->baseInfo->holdDecimalBitCnt = 2;
  EXPECT_EQ(meterValueTextTemplate(svc, 1, meter.get()), "8.00");
  // Kept decimals from a downloaded board are capped.
  meter->baseInfo->holdDecimalBitCnt = INT_MAX;
  EXPECT_EQ(meterValueTextTemplate(svc, 1, meter.get()).size(), 2u + kKSMeterMaxDecimals);
  meter->baseInfo->unitMultipeBit = 0;
  meter->baseInfo->holdDecimalBitCnt = 0;
  EXPECT_EQ(meterValueTextTemplate(svc, 1, meter.get()), "8000.");
  svc.item.valueMVK = 3;
  svc.itemMin = RealValue(-40);
  svc.itemMax = RealValue(30);
  meter->baseInfo->unitMultipeBit = 1;
  meter->baseInfo->holdDecimalBitCnt = 1;
  EXPECT_EQ(meterValueTextTemplate(svc, 1, meter.get()), "-40.0");
  svc.itemMax = RealValue(1e300);  // beyond int: clamped, not undefined
  EXPECT_FALSE(meterValueTextTemplate(svc, 1, meter.get()).empty());
  svc.item.valueMVK = 1;
  svc.enumEntries = std::make_shared<std::vector<std::shared_ptr<DEZUVMonitorItemValue>>>();
  for (const char* t : {"P", "Reverse", "Neutral", "D"}) {
    auto e = std::make_shared<DEZUVMonitorItemValue>();
    e->stringValue = t;
    svc.enumEntries->push_back(e);
  }
  EXPECT_EQ(meterValueTextTemplate(svc, 1, meter.get()), "Reverse");
  svc.item.valueMVK = 4;
  EXPECT_EQ(meterValueTextTemplate(svc, 1, meter.get()), "");
}

TEST(MeterDrawing, ValueRectsFollowTheBoxShape) {
  FakeServices svc;
  svc.item.valueMVK = 0;
  svc.itemMax = IntValue(100);
  auto meter = MakeMeter(IntValue(0), IntValue(100), 10);
  ui::Rect cur, avg, min, max;
  // One value: the whole box.
  auto one = Values(IntValue(5));
  meterValueRects(svc, 1, meter.get(), one, ui::Rect(10, 20, 200, 40), &cur, &avg, &min, &max);
  EXPECT_EQ(cur, ui::Rect(10, 20, 200, 40));
  // Two values in a wide box: one row.
  auto two = Values(IntValue(5), false, {}, false, {}, true, IntValue(9));
  meterValueRects(svc, 1, meter.get(), two, ui::Rect(0, 0, 400, 20), &cur, &avg, &min, &max);
  EXPECT_EQ(cur, ui::Rect(0, 0, 200, 20));
  EXPECT_EQ(max, ui::Rect(200, 0, 200, 20));
  // Two values in a tall box: one column.
  svc.strings["KSVIVALUE_TITLE_CUR"] = "Current value: ";
  meterValueRects(svc, 1, meter.get(), two, ui::Rect(0, 0, 60, 300), &cur, &avg, &min, &max);
  EXPECT_EQ(cur, ui::Rect(0, 0, 60, 150));
  EXPECT_EQ(max, ui::Rect(0, 150, 60, 150));
  // A box of no height keeps one row.
  EXPECT_EQ(meterValueLayoutKind(svc, 1, meter.get(), two, ui::Rect(0, 0, 60, 0)), 0);
}

TEST(MeterDrawing, OnlyTheCurrentValueIsDrawnBareAndCentred) {
  FakeServices svc;
  ui::RecordingCanvas ctx;
  KSMeterValueColors colors;
  colors.value[0] = ui::Color::rgb(1, 0, 0);
  auto one = Values(IntValue(42));
  drawMeterValues(svc, ctx, one, 20, colors, ui::Rect(0, 0, 100, 30), {}, {}, {});
  auto texts = ctx.opsNamed("drawText");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "42");
  EXPECT_EQ(texts[0].color, ui::Color::rgb(1, 0, 0));
  auto two = Values(IntValue(42), true, IntValue(40));
  ctx.clear();
  drawMeterValues(svc, ctx, two, 21, colors, ui::Rect(0, 0, 100, 30), ui::Rect(100, 0, 100, 30), {}, {});
  texts = ctx.opsNamed("drawText");
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text, "KSVIVALUE_TITLE_CUR");
  EXPECT_DOUBLE_EQ(texts[0].args[4], 14.0);  // the title at two thirds of the size
  EXPECT_EQ(texts[2].text, "KSVIVALUE_TITLE_AVG");
}

}  // namespace

// The five renderers on a recording canvas: their geometry, and a table of
// hostile settings (no range, zero divisors, huge counts, broken ratios)
// under which every renderer draws finite coordinates only, in bounded work.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "tests/ui/instruments/MeterTestKit.h"
#include "ui/instruments/KSMeterDrawing.h"
#include "ui/instruments/KSMeterRenderCir.h"
#include "ui/instruments/KSMeterRenderDyna.h"
#include "ui/instruments/KSMeterRenderHalfCir.h"
#include "ui/instruments/KSMeterRenderStrip.h"
#include "ui/instruments/KSMeterRenderText.h"

using namespace metertest;

namespace {

// Checks instrument renderers by reading back the operations they leave on a recording canvas. A
// test builds a meter with MakeMeter, passes it with a skin and a rectangle to setMeter, which
// fixes the layout, then draws the background or a set of values and looks up the recorded
// operations by name. Drawn points are turned back into dial angles by AngleOf, and text
// rectangles first into their anchor points by Anchor, so the expectations can be written in
// degrees. The last test runs one sequence of calls over a grid of settings and renderer types.
constexpr double kPi = 3.14159265358979323846;

// The dial angle (degrees, counter-clockwise from the right, y up) of a
// point seen from the centre, in 0 ... 360.
double AngleOf(double x, double y, double cx, double cy) {
  // Canvas y grows downwards, so cy - y turns it up before atan2. The result lies within -180 ...
  // 180, and a negative angle gets a full turn: -45 becomes 315.
  double a = std::atan2(cy - y, x - cx) * 180 / kPi;
  return a < 0 ? a + 360 : a;
}

// Brings an angle into 0 up to but not including 360. fmod keeps the sign of its input, so the
// inner result can be negative and needs the added turn: -45.5 gives 314.5, while 225 goes to 585
// and back to 225.
double Norm(double a) { return std::fmod(std::fmod(a, 360) + 360, 360); }

// The anchor of a dial's scale text, found back from its drawn rectangle.
ui::Point Anchor(const ui::RecordingCanvas::Op& text, double angle) {
  // Undoes a placement that slides the text along its own width and height as the angle changes,
  // so that it stays on the inner side of its anchor. At 0 degrees the anchor is the middle of the
  // right edge, at 90 the middle of the top edge, at 180 the middle of the left edge.
  const double tw = text.args[2], th = text.args[3];
  // The angle is cut to whole degrees before the shares are taken: 89.5 counts as 89, and -46.5
  // becomes 313.5 and then 313.
  int D = static_cast<int>(std::trunc(Norm(angle)));
  // Distance in degrees from the right-hand direction, 0 ... 180, the same above and below the
  // centre: 313 gives 47.
  const int d0 = D <= 180 ? D : 360 - D;
  // Distance in degrees from straight up, 0 ... 180. The last branch closes the circle past 270:
  // 313 gives 450 - 313 = 137.
  const int d90 = (D >= 90 && D <= 270) ? D - 90 : (D < 90 ? 90 - D : 450 - D);
  return {text.args[0] - tw * d0 / 180 + tw, text.args[1] + th * d90 / 180};
}

// GoogleTest makes a new fixture for each test, so a test may change the skin or the services
// without touching the next one. The renderers are locals of the tests and go before the services
// whose address they were given.
class Renderers : public ::testing::Test {
 protected:
  FakeServices svc;
  std::shared_ptr<DOZERUZSkinInfo> skin = MakeSkin();
  ui::RecordingCanvas ctx;
};

TEST_F(Renderers, RoundDialTicksAndTextsStandAtTheirAngles) {
  auto meter = MakeMeter(IntValue(0), IntValue(100), 4);
  KSMeterRenderCir r(&svc);
  // The large square keeps rounding to whole points below the tolerance: at a radius of 1000 one
  // point spans about 0.06 degrees.
  r.setMeter(meter, skin, {}, ui::Rect(0, 0, 2000, 2000), nullptr, {});
  r.renderBackgroundInContext(ctx);
  auto moves = ctx.opsNamed("moveTo");
  ASSERT_EQ(moves.size(), 9u);  // 2n + 1 ticks
  // Four steps share the 270 degrees from 225 down to -45, 67.5 each. These are the long ticks,
  // every second moveTo, and their points are expected half a degree clockwise of the nominal
  // angle.
  const double ticks[] = {225, 157.5, 90, 22.5, -45};
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(AngleOf(moves[2 * i].args[0], moves[2 * i].args[1], 1000, 1000), Norm(ticks[i] - 0.5), 0.1) << i;
  auto texts = ctx.opsNamed("drawText");
  ASSERT_GE(texts.size(), 5u);
  // The text angles part from the tick angles by a growing amount: 0, 0, 0.5, 1 and 1.5 degrees.
  // Anchor needs the angle used for the placement, while the comparison takes off the same half
  // degree as for the ticks.
  const double anchors[] = {225, 157.5, 89.5, 21.5, -46.5};
  const char* values[] = {"0", "25", "50", "75", "100"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(texts[i].text, values[i]);
    const ui::Point p = Anchor(texts[i], anchors[i]);
    EXPECT_NEAR(AngleOf(p.x, p.y, 1000, 1000), Norm(anchors[i] - 0.5), 0.1) << i;
  }
}

TEST_F(Renderers, RoundDialTakesTheLargestCentredSquare) {
  auto meter = MakeMeter(IntValue(0), IntValue(100), 5);
  KSMeterRenderCir r(&svc);
  r.setMeter(meter, skin, {}, ui::Rect(0, 0, 300, 200), nullptr, {});
  // The side is the shorter edge, 200, and the spare 100 points are halved: x = (300 - 200) / 2 =
  // 50.
  EXPECT_EQ(r.boundary(), ui::Rect(50, 0, 200, 200));
  r.setMeter(meter, skin, {}, ui::Rect(0, 0, 200, 300), nullptr, {});
  EXPECT_EQ(r.boundary(), ui::Rect(0, 50, 200, 200));
  r.renderBackgroundInContext(ctx);
  EXPECT_EQ(ctx.opsNamed("moveTo").size(), 11u);
  // A skin stroke ratio that comes out as 0 draws 1-point ticks.
  EXPECT_EQ(r.m_nSScaleLineStroke, 1);
  EXPECT_EQ(ctx.opsNamed("setLineWidth").at(1).args[0], 1.0);
}

TEST_F(Renderers, RoundDialPointerAndArcsFollowTheValues) {
  auto meter = MakeMeter(IntValue(0), IntValue(100), 5);
  KSMeterRenderCir r(&svc);
  r.setMeter(meter, skin, {}, ui::Rect(0, 0, 200, 200), nullptr, {});
  // Clears the canvas first, so the first rotate found belongs to this draw, and gives its angle
  // in degrees. The rotation is 180 minus the dial angle, so no rotation stands for 180 degrees on
  // the dial.
  auto rotation = [&](int value) {
    ctx.clear();
    r.renderDynaValue(Values(IntValue(value)), ctx);
    return ctx.opsNamed("rotate").at(0).args[0] * 180 / kPi;
  };
  // Values outside 0 ... 100 stop at the ends of the scale: -20 stands at 225 degrees and 500 at
  // -45, where 50 stands at 90.
  EXPECT_NEAR(rotation(-20), 180 - 225, 1e-9);
  EXPECT_NEAR(rotation(500), 180 + 45, 1e-9);
  EXPECT_NEAR(rotation(50), 180 - 90, 1e-9);
  // With the maximum hidden the average arc takes the outermost radius.
  svc.statShowed[4] = false;
  ctx.clear();
  // After the current value come the average 40, the minimum -10 and the maximum 90, each behind
  // its flag. The maximum is present but switched off in the services, so two arcs are expected
  // and not three.
  r.renderDynaValue(Values(IntValue(50), true, IntValue(40), true, IntValue(-10), true, IntValue(90)), ctx);
  auto arcs = ctx.opsNamed("arc");
  ASSERT_EQ(arcs.size(), 2u);
  // A stroke lies half on each side of its path, so a radius half an arc width inside 100 puts the
  // outer edge on the dial's boundary. The next arc lies one full width further in.
  EXPECT_DOUBLE_EQ(arcs[0].args[2], 100 - r.m_nOtherValueArcW / 2);
  EXPECT_DOUBLE_EQ(arcs[1].args[2], 100 - r.m_nOtherValueArcW / 2 - r.m_nOtherValueArcW);
  // A minimum below the meter's minimum gives an arc of no length.
  EXPECT_DOUBLE_EQ(arcs[1].args[3], arcs[1].args[4]);
}

TEST_F(Renderers, HalfRoundDialWithFiveStepsLabelsEverySecondLongTick) {
  auto meter = MakeMeter(IntValue(0), IntValue(100), 5);
  KSMeterRenderHalfCir r(&svc);
  r.setMeter(meter, skin, {}, ui::Rect(0, 0, 2001, 2000), nullptr, {});
  // An odd spare point is cut to a whole origin: (2001 - 2000) / 2 gives 0 here, and (301 - 200) /
  // 2 gives 50 below.
  EXPECT_EQ(r.boundary(), ui::Rect(0, 0, 2000, 2000));
  r.setMeter(meter, skin, {}, ui::Rect(0, 0, 301, 200), nullptr, {});
  EXPECT_EQ(r.boundary(), ui::Rect(50, 0, 200, 200));
  r.setMeter(meter, skin, {}, ui::Rect(0, 0, 2000, 2000), nullptr, {});
  r.renderBackgroundInContext(ctx);
  EXPECT_EQ(ctx.opsNamed("moveTo").size(), 11u);
  auto texts = ctx.opsNamed("drawText");
  ASSERT_GE(texts.size(), 3u);
  // Five steps over 180 degrees are 36 each, and a text at every second one makes 72 between
  // texts: 180, 108 and 36 for 0, 40 and 80.
  const double anchors[] = {180, 108, 36};
  const char* values[] = {"0", "40", "80"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(texts[i].text, values[i]);
    const ui::Point p = Anchor(texts[i], anchors[i]);
    EXPECT_NEAR(AngleOf(p.x, p.y, 1000, 1000), Norm(anchors[i] - 0.5), 0.2) << i;
  }
  EXPECT_NE(texts[3].text, "100");  // the maximum gets no text
  // A ratio of 0.5 puts the pointer straight up, beyond the range at the ends.
  auto rotation = [&](int value) {
    ctx.clear();
    r.renderDynaValue(Values(IntValue(value)), ctx);
    return ctx.opsNamed("rotate").at(0).args[0] * 180 / kPi;
  };
  // The rotation is the value's share of the range times 180. Without the stops at the ends, 101
  // would give 181.8 and -1 would give -1.8.
  EXPECT_NEAR(rotation(50), 90, 1e-9);
  EXPECT_NEAR(rotation(101), 180, 1e-9);
  EXPECT_NEAR(rotation(-1), 0, 1e-9);
}

TEST_F(Renderers, StripWithoutTitleCentresThePlot) {
  svc.titleShowed = false;
  auto meter = MakeMeter(IntValue(0), IntValue(100), 4);
  KSMeterRenderStrip r(&svc);
  r.setMeter(meter, skin, {}, ui::Rect(0, 0, 300, 200), nullptr, {});
  // Equal margins of 29.5 above and below in a height of 200 mean a centred plot.
  EXPECT_NEAR(r.m_stWatchBound.y(), 29.5, 1e-4);
  EXPECT_NEAR(r.m_stWatchBound.y() + r.m_stWatchBound.height(), 170.5, 1e-4);
  // Current and maximum shown: bars at a quarter and three quarters.
  r.renderDynaValue(Values(IntValue(50), false, {}, false, {}, true, IntValue(200)), ctx);
  auto moves = ctx.opsNamed("moveTo");
  auto lines = ctx.opsNamed("lineTo");
  ASSERT_EQ(moves.size(), 2u);
  const ui::Rect& p = r.m_stWatchBound;
  // The width is shared equally among the shown bars and each stands in the middle of its share,
  // so two bars stand at 1/4 and 3/4.
  EXPECT_DOUBLE_EQ(moves[0].args[0], p.x() + p.width() / 4);
  EXPECT_DOUBLE_EQ(moves[1].args[0], p.x() + p.width() * 3 / 4);
  EXPECT_DOUBLE_EQ(lines[1].args[1], std::trunc(p.y()));  // above the maximum: full height
}

TEST_F(Renderers, StripTitleCarriesTheShownUnit) {
  auto meter = MakeMeter(IntValue(0), IntValue(100), 4);
  KSMeterRenderStrip r(&svc);
  r.setMeter(meter, skin, {}, ui::Rect(0, 0, 300, 200), nullptr, {});
  r.renderBackgroundInContext(ctx);
  auto texts = ctx.opsNamed("drawText");
  ASSERT_FALSE(texts.empty());
  // The title is the last text drawn, after those of the scale, with the unit in brackets behind
  // the name.
  EXPECT_EQ(texts.back().text, "Speed(km/h)");
}

TEST_F(Renderers, CurveKeepsASampleExactlyAsOldAsTheWindow) {
  auto meter = MakeMeter(IntValue(0), IntValue(100), 4);
  meter->baseInfo->dynaXAxisSecond = 10;
  meter->baseInfo->dynaXAxisScaleCnt = 5;
  KSMeterRenderDyna r(&svc);
  r.setMeter(meter, skin, {}, ui::Rect(0, 0, 300, 200), nullptr, {});
  svc.time = 100;
  // Drawing a value also records it as a sample, stamped with the services' clock. The test
  // therefore sets the time before each draw.
  r.renderDynaValue(Values(IntValue(10)), ctx);
  svc.time = 110;
  r.renderDynaValue(Values(IntValue(20)), ctx);
  // At 110 the first sample is exactly 10 seconds old, equal to the window, and must still be
  // held.
  ASSERT_EQ(r.samplesArray.size(), 2u);
  // The oldest lies on the right edge, the newest on the left.
  ctx.clear();
  svc.time = 110;
  // Drawing again at the same time adds another sample and replaces none, so the curve now holds
  // 100, 110 and 110.
  r.renderDynaValue(Values(IntValue(20)), ctx);
  auto moves = ctx.opsNamed("moveTo");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_NEAR(moves[0].args[0], r.m_stWatchBound.x() + r.m_stWatchBound.width(), 1e-9);
  svc.time = 110.05;
  r.renderDynaValue(Values(IntValue(30)), ctx);
  // At 110.05 the sample from 100 is 10.05 seconds old and goes, which leaves 110, 110 and 110.05.
  ASSERT_EQ(r.samplesArray.size(), 3u);
  EXPECT_DOUBLE_EQ(r.samplesArray.front().happenTimeInterval, 110);
  // Six time ticks labelled 1 to 6.
  ctx.clear();
  r.renderBackgroundInContext(ctx);
  int labels = 0;
  // The length test is needed because strings compare by character: a scale text such as "25" also
  // sorts between "1" and "6".
  for (const auto& t : ctx.opsNamed("drawText")) labels += t.text >= "1" && t.text <= "6" && t.text.size() == 1;
  EXPECT_EQ(labels, 6);
  r.clear();
  EXPECT_TRUE(r.samplesArray.empty());
  // A downloaded board's window is clamped to what a curve can show.
  meter->baseInfo->dynaXAxisSecond = INT_MAX;
  // The window is worked out from the shared meter at the time of the call, so the change shows
  // without another setMeter.
  EXPECT_EQ(r.windowSeconds(), kKSMeterMaxDynaSeconds);
  meter->baseInfo->dynaXAxisSecond = -5;
  EXPECT_EQ(r.windowSeconds(), 0);
}

TEST_F(Renderers, TextMeterLowerTitleBand) {
  skin->textInfo->ratioTitlePosYPos = 0.8f;
  auto meter = MakeMeter(IntValue(0), IntValue(100), 4);
  KSMeterRenderText r(&svc);
  r.setMeter(meter, skin, {}, ui::Rect(0, 0, 100, 100), nullptr, {});
  EXPECT_EQ(r.m_nSclaeFrameY, 10);
  // With a title ratio above 0.5 the band lies in the lower half and runs from 70 to the
  // rectangle's foot at 100.
  EXPECT_EQ(r.m_boundTitle, ui::Rect(10, 70, 80, 30));
  EXPECT_EQ(r.m_tableTitle, "Speed(km/h)");
  // An empty unit is not appended; without a shown title, no band.
  svc.unit = "";
  skin->textInfo->ratioTitlePosYPos = 0.5f;
  // The title text and both bands are worked out in setMeter, so it has to be called again after
  // the unit, the ratio or the title switch changes.
  r.setMeter(meter, skin, {}, ui::Rect(0, 0, 100, 100), nullptr, {});
  EXPECT_EQ(r.m_tableTitle, "Speed");
  EXPECT_EQ(r.m_boundTitle.y(), 10);  // 0.5 is the upper half
  svc.titleShowed = false;
  r.setMeter(meter, skin, {}, ui::Rect(0, 0, 100, 100), nullptr, {});
  EXPECT_EQ(r.m_boundTitle, ui::Rect());
  // Without a title the value gets the whole area inside the frame, 10 points in from every side.
  EXPECT_EQ(r.m_boundValue, ui::Rect(10, 10, 80, 80));
  r.renderBackgroundInContext(ctx);
  EXPECT_TRUE(ctx.opsNamed("strokePath").empty());
}

// Every renderer under hostile settings draws finite coordinates only, with a
// bounded number of calls.
TEST_F(Renderers, HostileSettingsDrawFiniteAndBounded) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const float fnan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    // Takes everything by reference, so a case edits the very objects that are then handed to the
    // renderer.
    std::function<void(DOZERUZMeter&, DOZERUZSkinInfo&, KSVIMeterMonitorValue&, ui::Rect&)> apply;
  };
  const Case cases[] = {
      {"zero range", [](auto& m, auto&, auto&, auto&) { *m.baseInfo->maxValue = IntValue(0); }},
      {"zero real range", [](auto& m, auto&, auto& v, auto&) {
         *m.baseInfo->minValue = RealValue(3);
         *m.baseInfo->maxValue = RealValue(3);
         // A value off the single point of the range matters: (5 - 3) / 0 is infinite, where 3
         // itself would give 0 / 0, a NaN.
         v.curValue = ItemValue(RealValue(5));
       }},
      {"scale count 0", [](auto& m, auto&, auto&, auto&) { m.baseInfo->scaleCnt = 0; }},
      {"huge scale count", [](auto& m, auto&, auto&, auto&) { m.baseInfo->scaleCnt = INT_MAX; }},
      {"negative scale count", [](auto& m, auto&, auto&, auto&) { m.baseInfo->scaleCnt = INT_MIN; }},
      {"unit multiple 0", [](auto& m, auto&, auto&, auto&) { m.baseInfo->unitMultipeBit = 0; }},
      {"huge decimals", [](auto& m, auto&, auto&, auto&) { m.baseInfo->holdDecimalBitCnt = INT_MAX; }},
      {"window 0 and axis 0", [](auto& m, auto&, auto&, auto&) {
         m.baseInfo->dynaXAxisSecond = 0;
         m.baseInfo->dynaXAxisScaleCnt = 0;
       }},
      {"huge window and axis", [](auto& m, auto&, auto&, auto&) {
         m.baseInfo->dynaXAxisSecond = INT_MAX;
         m.baseInfo->dynaXAxisScaleCnt = INT_MAX;
       }},
      {"negative window", [](auto& m, auto&, auto&, auto&) { m.baseInfo->dynaXAxisSecond = INT_MIN; }},
      {"NaN value", [nan](auto&, auto&, auto& v, auto&) {
         // NaN fails every ordered comparison, so a clamp made of plain < and > tests lets it
         // through.
         v.curValue = ItemValue(RealValue(nan));
         // Still finite, but close to the largest double, about 1.8e308: a multiplication by 10
         // already overflows to infinity.
         v.maxValue = ItemValue(RealValue(1e308));
       }},
      {"point kind", [](auto& m, auto&, auto&, auto&) { m.baseInfo->minValue->mvk = 4; }},
      {"empty rectangle", [](auto&, auto&, auto&, auto& r) { r = ui::Rect(0, 0, 0, 0); }},
      {"huge rectangle", [](auto&, auto&, auto&, auto& r) { r = ui::Rect(0, 0, 1e12, 1e12); }},
      {"broken ratios", [fnan](auto&, auto& s, auto&, auto&) {
         for (float* f : {&s.cirInfo->ratioSclaeFrame, &s.cirInfo->ratioLScaleLine, &s.cirInfo->ratioCurValuePosX,
                          &s.cirInfo->ratioOtherValueArcW, &s.halfCirInfo->ratioValueRangeMaxX,
                          &s.stripInfo->ratioMaxYScalePos, &s.stripInfo->ratioXAxisMaxX,
                          &s.dynaInfo->ratioMinYScalePos, &s.textInfo->ratioTitlePosYPos,
                          &s.textInfo->ratioSclaeFrame, &s.cirInfo->pointer->selfRenderValue->ratioPointerLineHeadL})
           *f = fnan;
         // Finite as a float but far outside int, so a conversion to whole points without a clamp
         // would be undefined.
         s.stripInfo->ratioScaleYFontSize = 1e30f;
         s.dynaInfo->ratioStrokeDynaValue = -1e30f;
         s.halfCirInfo->ratioScaleTextSize = std::numeric_limits<float>::infinity();
         // With both ends at the limits of int, even their difference overflows when it is taken
         // in int.
         s.cirInfo->minStartScaleAngle = INT_MIN;
         s.cirInfo->maxEndScaleAngle = INT_MAX;
       }},
      {"no layouts", [](auto&, auto& s, auto&, auto&) {
         s.cirInfo.reset();
         s.halfCirInfo.reset();
         s.stripInfo.reset();
         s.dynaInfo.reset();
         s.textInfo.reset();
       }},
  };
  for (const Case& c : cases) {
    for (int type = 1; type <= 5; ++type) {
      // Meter, skin, values and rectangle are made anew for each pair of case and type, because
      // apply changes them in place.
      auto meter = MakeMeter(IntValue(0), IntValue(100), 5);
      auto skinCopy = MakeSkin();
      auto values = Values(IntValue(40), true, IntValue(30), true, IntValue(10), true, IntValue(90));
      ui::Rect rect(0, 0, 200, 150);
      c.apply(*meter, *skinCopy, values, rect);
      std::unique_ptr<KSMeterRender> r;
      switch (type) {
        case 1: r = std::make_unique<KSMeterRenderCir>(&svc); break;
        case 2: r = std::make_unique<KSMeterRenderHalfCir>(&svc); break;
        case 3: r = std::make_unique<KSMeterRenderDyna>(&svc); break;
        case 4: r = std::make_unique<KSMeterRenderStrip>(&svc); break;
        default: r = std::make_unique<KSMeterRenderText>(&svc); break;
      }
      // Ties the numbers in the switch to the graphic types the renderers report, so the type in a
      // failure message names the right renderer.
      ASSERT_EQ(r->getGraphiceDrawType(), type);
      ui::RecordingCanvas canvas;
      // The settings are already broken here, so the layout worked out in setMeter is tested along
      // with the drawing.
      r->setMeter(meter, skinCopy, {}, rect, nullptr, {});
      r->renderBackgroundInContext(canvas);
      // Several frames with the clock moving let a renderer that keeps samples draw from more than
      // one.
      for (int frame = 0; frame < 3; ++frame) {
        svc.time += 0.05;
        r->renderDynaValue(values, canvas);
      }
      // The canvas is not cleared in between, so the bound covers the background and all three
      // frames together.
      EXPECT_LT(canvas.ops().size(), 20000u) << c.name << " type " << type;
      for (const auto& op : canvas.ops()) {
        // ASSERT ends the whole test at the first bad coordinate, which keeps one broken case from
        // flooding the output. The size check above lets the run go on.
        for (double a : op.args) ASSERT_TRUE(std::isfinite(a)) << c.name << " type " << type << " " << op.name;
        for (const auto& p : op.device)
          ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name << " type " << type << " " << op.name;
      }
    }
  }
}

}  // namespace

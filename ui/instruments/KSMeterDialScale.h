// KSMeterDialScale.h - what the round and the half-round dial share: the
// tick rule, the placement of a scale text around the dial, and the title
// and unit texts centred on their positions.
#pragma once

#include <algorithm>
#include <string>

#include "client/facade/DOZERUZMeterPointer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "ui/instruments/KSMeterServices.h"

class DOZERUZMeter;

struct KSMeterDialTicks {
  double start = 0;      // degrees of the first tick
  double end = 0;        // degrees of the last tick
  int scaleCnt = 0;      // main steps (2n + 1 ticks)
  float radius = 0;      // of the ticks' outer ends
  int centerX = 0, centerY = 0;
  int longLength = 0, shortLength = 0;
  int longStroke = 1, shortStroke = 1;
  ui::Color longColor, shortColor;
};

// The ticks of a dial in the square, from the renderer's worked-out sizes
// and its skin layout's colours (the round and half-round layouts name them alike).
template <class Skin, class Renderer>
KSMeterDialTicks KSMeterMakeDialTicks(const Skin& skin, const Renderer& r, const ui::Rect& square, double start,
                                      double end, int scaleCnt) {
  KSMeterDialTicks t;
  const double s = square.width();
  t.start = start;
  t.end = end;
  t.scaleCnt = scaleCnt;
  t.radius = static_cast<float>(s / 2 - r.m_nSclaeFrame);
  t.centerX = static_cast<int>(std::clamp(square.x() + s / 2, -1e6, 1e6));
  t.centerY = static_cast<int>(std::clamp(square.y() + s / 2, -1e6, 1e6));
  t.longLength = r.m_nLScaleLine;
  t.shortLength = r.m_nSScaleLine;
  t.longStroke = r.m_nLScaleLineStroke;
  t.shortStroke = r.m_nSScaleLineStroke;
  t.longColor = ui::Color::fromBGR(static_cast<uint32_t>(skin.clrLScaleLine));
  t.shortColor = ui::Color::fromBGR(static_cast<uint32_t>(skin.clrSScaleLine));
  return t;
}

// The 2n + 1 ticks, long ones on even positions, each its own path; nothing
// for a negative count or a radius that is not positive.
void KSMeterDrawDialTicks(ui::Canvas& ctx, const KSMeterDialTicks& ticks);
// The distances of an angle cut to whole degrees 0 ... 359 from 0 and from
// 90 degrees, which slide a scale text around its anchor.
void KSMeterDialTextSlide(double angle, int* wholeDegrees, int* d0, int* d90);
// The skin's pointer at the angle: drawn, or a picture for any kind but 0.
void KSMeterDrawDialPointer(KSMeterServices& services, ui::Canvas& ctx, const ui::Affine& transform,
                            const DOZERUZMeterPointer* pointer, int angle, const ui::Rect& square);
// A title or unit text centred on its position, unbounded below.
void KSMeterDrawDialDesc(KSMeterServices& services, ui::Canvas& ctx, const DOZERUZMeter* meter,
                         const _DEZUVUuid_t& unit, int titleSize, int titleX, int titleY, const ui::Color& titleColor,
                         int unitSize, int unitX, int unitY, const ui::Color& unitColor);

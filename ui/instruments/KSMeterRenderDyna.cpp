/*
 * Draws a meter's recent values as lines over a time axis. setMeter has to come first: it picks
 * the skin and turns its ratios into font sizes and line widths, and both draw calls return at
 * once while there is no skin. The background call draws the picture, axes and labels; the value
 * call adds a sample to samplesArray and then strokes a line for each shown value. Canvas and
 * value are borrowed through m_ctx and m_stValue for the length of one call, so the private
 * drawing helpers work only inside it.
 */
#include "ui/instruments/KSMeterRenderDyna.h"

#include <algorithm>
#include <cmath>

#include "ui/instruments/KSMeterDrawing.h"

void KSMeterRenderDyna::setMeter(const std::shared_ptr<DOZERUZMeter>& meter,
                                 const std::shared_ptr<DOZERUZSkinInfo>& skin, const _DEZUVUuid_t& unitUuid,
                                 const ui::Rect& boundary, const DOZERUZMeterPosInfo*, const ui::Affine& transform) {
  m_stUnitUuid = unitUuid;
  // A skin without a curve part is replaced by a default one, so buildEnv can dereference m_stSkin
  // unchecked.
  m_stSkin = skin && skin->dynaInfo ? skin->dynaInfo : std::make_shared<DOZERUZSKinDyna>();
  m_stMeter = meter;
  m_transform = transform;
  buildEnv(boundary);
}

void KSMeterRenderDyna::buildEnv(const ui::Rect& rect) {
  const DOZERUZSKinDyna& k = *m_stSkin;
  // buildScheme goes first: it takes in the rectangle, and the sizes after it scale with m_w.
  buildScheme(rect, Ratios::from(k));
  m_nTableDescFontSize = Field(k.ratioTableDescFontSize, m_w);
  m_nStrokeDynaValue = Field(k.ratioStrokeDynaValue, m_w);
  if (m_nStrokeDynaValue == 0) m_nStrokeDynaValue = 1;
}

int KSMeterRenderDyna::windowSeconds() const {
  if (!m_stMeter || !m_stMeter->baseInfo) return 0;
  return std::clamp(m_stMeter->baseInfo->dynaXAxisSecond, 0, kKSMeterMaxDynaSeconds);
}

int KSMeterRenderDyna::axisCnt() const {
  if (!m_stMeter || !m_stMeter->baseInfo) return 0;
  // Only the upper end is limited. A negative count passes through and makes the tick loop and the
  // label code draw nothing.
  return std::min(m_stMeter->baseInfo->dynaXAxisScaleCnt, kKSMeterMaxAxisCnt);
}

void KSMeterRenderDyna::renderBackgroundInContext(ui::Canvas& ctx) {
  if (!m_stSkin) return;
  m_ctx = &ctx;
  ctx.save();
  ctx.setFillColor(ui::Color::clear());
  // The picture helper is handed the transform, so it runs before concat; after it, the picture
  // would be transformed twice.
  KSMeterDrawSkinPicture(m_services, ctx, m_transform, m_stSkin->bkFilePath, ui::Rect(0, 0, m_w, m_h));
  ctx.concat(m_transform);
  renderAssitAxis();
  renderMainAxis(KSMeterColor(m_stSkin->clrMainAxis));
  renderYAxisScaleText(KSMeterColor(m_stSkin->clrScaleY));
  renderXAxisScaleText();
  renderDesc(m_nTableDescFontSize, KSMeterColor(m_stSkin->clrTitle));
  ctx.restore();
  m_ctx = nullptr;
}

void KSMeterRenderDyna::renderAssitAxis() {
  ui::Canvas& ctx = *m_ctx;
  const int n = scaleCnt();
  ctx.save();
  ctx.setStrokeColor(KSMeterColor(m_stSkin->clrAssiAxis));
  ctx.setLineWidth(1);
  ctx.setLineDash(0, {12, 4, 2, 4});
  if (n > 0) {
    const float s = valueTickStep();
    ctx.beginPath();
    // Starts at 1 because a line for 0 would lie on the plot's bottom edge, where the main axis
    // belongs.
    for (int i = 1; i <= n; ++i) {
      const double y = bottom() - s * static_cast<float>(i);
      ctx.moveTo(left(), y);
      ctx.lineTo(left() + width(), y);
    }
    ctx.strokePath();
  }
  const int c = axisCnt();
  ctx.setStrokeColor(KSMeterColor(m_stSkin->clrScaleX));
  ctx.setLineWidth(m_nStrokeMainAxis);
  ctx.beginPath();
  for (int j = 0; j <= c; ++j) {
    // One tick needs no division: a count of 0 puts it at the left edge.
    const double x = left() + (c > 0 ? width() / c : 0) * j;
    ctx.moveTo(x, bottom());
    ctx.lineTo(x, bottom() + m_nScaleXLength);
  }
  ctx.strokePath();
  if (n >= 0) {
    // Ticks run from the top down, both ends included: a height of 100 with n = 4 gives offsets 0,
    // 25, 50, 75 and 100. With n = 0 a single tick stays at the top.
    const double s = n > 0 ? height() / n : 0;
    ctx.setStrokeColor(KSMeterColor(m_stSkin->clrScaleY));
    ctx.beginPath();
    for (int i = 0; i <= n; ++i) {
      const double y = top() + s * i;
      ctx.moveTo(left(), y);
      ctx.lineTo(left() - m_nScaleYLength, y);
    }
    ctx.strokePath();
  }
  ctx.restore();
}

void KSMeterRenderDyna::renderXAxisScaleText() {
  const int c = axisCnt();
  if (c < 0) return;
  ui::Canvas& ctx = *m_ctx;
  const ui::TextStyle style = KSMeterTextStyle(m_nScaleXFontSize, KSMeterColor(m_stSkin->clrScaleX),
                                               ui::TextAlignment::Center);
  const float s = c > 0 ? static_cast<float>(width() / c) : 0.0f;
  for (int j = 0; j <= c; ++j) {
    // Labels count from 1 at the left edge, so c steps give c + 1 labels: with c = 3 and a width
    // of 300, the texts 1 to 4 are centred at offsets 0, 100, 200 and 300.
    const std::string text = std::to_string(j + 1);
    const ui::Size t = ctx.measureText(text, {3.4028234663852886e38, 3.4028234663852886e38}, style);
    const float x = s * static_cast<float>(j);
    ctx.drawText(text, ui::Rect(left() + x - t.width / 2, bottom() + m_nScaleXLength, t.width, t.height), style);
  }
}

void KSMeterRenderDyna::renderDynaValue(const KSVIMeterMonitorValue& value, ui::Canvas& ctx) {
  if (!m_stSkin) return;
  m_stValue = &value;
  m_ctx = &ctx;
  // The sample is stored before drawing so that the lines include it. Each call adds one, so
  // calling twice for the same value stores it twice.
  buildSample();
  ctx.save();
  ctx.concat(m_transform);
  renderDynmicValue();
  ctx.restore();
  m_ctx = nullptr;
  m_stValue = nullptr;
}

void KSMeterRenderDyna::buildSample() {
  const double now = m_services.now();
  const double window = windowSeconds();
  // A sample exactly as old as the window stays.
  std::erase_if(samplesArray, [&](const DynaValue& s) { return now - s.happenTimeInterval > window; });
  // The kind of the meter's minimum decides how all four numbers are read; without a minimum it is
  // 0.
  const int kind = m_stMeter && m_stMeter->baseInfo && m_stMeter->baseInfo->minValue
                       ? m_stMeter->baseInfo->minValue->mvk
                       : 0;
  auto number = [&](const std::shared_ptr<DEZUVMonitorItemValue>& v) {
    return v ? KSMeterNumberByKind(v->dataValue.get(), kind) : 0.0;
  };
  DynaValue sample;
  // All four numbers are stored whether shown or not, a missing one as 0. The has flags are looked
  // at only when drawing.
  sample.curValue = number(m_stValue->curValue);
  sample.avgValue = number(m_stValue->avgValue);
  sample.minValue = number(m_stValue->minValue);
  sample.maxValue = number(m_stValue->maxValue);
  sample.happenTimeInterval = now;
  samplesArray.push_back(sample);
  while (samplesArray.size() > kMaxSamples) samplesArray.pop_front();
}

void KSMeterRenderDyna::renderDynmicValue() {
  ui::Canvas& ctx = *m_ctx;
  const double now = m_services.now();
  const double window = windowSeconds();
  double lo, hi;
  KSMeterRange(m_stMeter.get(), &lo, &hi);
  struct Series {
    bool shown;
    // A pointer to member lets one loop draw all four lines, each reading its own field of the
    // same samples.
    double DynaValue::*field;
    int32_t color;
  } series[] = {{m_stValue->hasCur, &DynaValue::curValue, m_stSkin->clrCurValue},
                {m_stValue->hasAvg, &DynaValue::avgValue, m_stSkin->clrAvgValue},
                {m_stValue->hasMin, &DynaValue::minValue, m_stSkin->clrMinValue},
                {m_stValue->hasMax, &DynaValue::maxValue, m_stSkin->clrMaxValue}};
  ctx.setLineWidth(m_nStrokeDynaValue);
  for (const Series& s : series) {
    if (!s.shown) continue;
    ctx.setStrokeColor(KSMeterColor(s.color));
    ctx.beginPath();
    bool first = true;
    for (const DynaValue& sample : samplesArray) {
      // A window of 0 has no time scale: every sample sits at the left edge.
      const double age = window > 0 ? (now - sample.happenTimeInterval) / window : 0;
      // Age grows to the right: with a window of 60 and a width of 300, a sample 15 seconds old
      // lies 75 from the left edge.
      const double x = left() + width() * age;
      // Values outside the range are held at the plot's edge. The min and max keep the clamp
      // limits in order, which std::clamp requires, even if top and bottom are swapped.
      const double y = std::clamp(bottom() - KSMeterRatio(sample.*s.field, lo, hi) * height(),
                                  std::min(top(), bottom()), std::max(top(), bottom()));
      if (first) {
        ctx.moveTo(x, y);
        first = false;
      } else {
        ctx.lineTo(x, y);
      }
    }
    ctx.strokePath();
  }
}

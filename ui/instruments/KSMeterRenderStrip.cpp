/*
 * Draws a meter's current, average, minimum and maximum values as upright bars in equal columns.
 * setMeter picks the skin and computes the sizes, and has to run before either draw call does
 * anything. The background call draws picture, axes, ticks and labels, with columns taken from
 * what the services say is shown; the value call draws the bars, with columns taken from the flags
 * in the value itself. Both count the kinds in the same order, and m_ctx and m_stValue are valid
 * only during a draw call.
 */
#include "ui/instruments/KSMeterRenderStrip.h"

#include <cmath>

#include "ui/instruments/KSMeterDrawing.h"

void KSMeterRenderStrip::setMeter(const std::shared_ptr<DOZERUZMeter>& meter,
                                  const std::shared_ptr<DOZERUZSkinInfo>& skin, const _DEZUVUuid_t& unitUuid,
                                  const ui::Rect& boundary, const DOZERUZMeterPosInfo*, const ui::Affine& transform) {
  m_stUnitUuid = unitUuid;
  // Falls back to a default skin when there is no bar part, because buildEnv reads m_stSkin
  // without a check.
  m_stSkin = skin && skin->stripInfo ? skin->stripInfo : std::make_shared<DOZERUZSkinStrip>();
  m_stMeter = meter;
  m_transform = transform;
  buildEnv(boundary);
}

void KSMeterRenderStrip::buildEnv(const ui::Rect& rect) {
  const DOZERUZSkinStrip& k = *m_stSkin;
  buildScheme(rect, Ratios::from(k));
  m_nStripStroke = Field(k.ratioStripStroke, m_w);
  m_nTitleFontSize = Field(k.ratioTitleFontSize, m_w);
  m_nStrokeAssiAxis = Field(k.ratioStrokeAssiAxis, m_w);
  // Widths that come out as 0 are raised to 1, so bars and ticks still show on a small meter.
  if (m_nStripStroke == 0) m_nStripStroke = 1;
  if (m_nStrokeAssiAxis == 0) m_nStrokeAssiAxis = 1;
}

void KSMeterRenderStrip::renderBackgroundInContext(ui::Canvas& ctx) {
  if (!m_stSkin) return;
  ctx.save();
  ctx.setFillColor(ui::Color::clear());
  m_ctx = &ctx;
  // Drawn ahead of concat because the helper receives the transform itself; everything after it
  // relies on the canvas transform.
  KSMeterDrawSkinPicture(m_services, ctx, m_transform, m_stSkin->bkFilePath, ui::Rect(0, 0, m_w, m_h));
  ctx.concat(m_transform);
  renderAssitAxis();
  renderMainAxis(KSMeterColor(m_stSkin->clrMainAxis));
  renderYAxisScaleText(KSMeterColor(m_stSkin->clrScaleY));
  renderXAxisScaleText();
  renderDesc(m_nTitleFontSize, KSMeterColor(m_stSkin->clrTitle));
  ctx.restore();
  m_ctx = nullptr;
}

std::vector<int> KSMeterRenderStrip::labelledKinds() {
  std::vector<int> kinds;
  if (!m_stMeter) return kinds;
  // The numbers stand for current, average, minimum and maximum, as the label keys in
  // renderXAxisScaleText show. This order sets the columns and has to match the order in which
  // renderDynmicValue collects its bars.
  for (int kind : {1, 16, 2, 4})
    if (m_services.isMeterSupportStatValue(m_stMeter->uuid, kind, m_stUnitUuid) &&
        m_services.isMeterStatValueShowed(m_stMeter->uuid, kind, m_stUnitUuid))
      kinds.push_back(kind);
  return kinds;
}

void KSMeterRenderStrip::renderAssitAxis() {
  ui::Canvas& ctx = *m_ctx;
  const std::vector<int> kinds = labelledKinds();
  const int m = static_cast<int>(kinds.size());
  ctx.setStrokeColor(KSMeterColor(m_stSkin->clrValueX));
  ctx.setLineWidth(m_nStrokeAssiAxis);
  ctx.beginPath();
  for (int k = 0; k < m; ++k) {
    // Each tick stands in the middle of its column: a width of 200 with four kinds gives offsets
    // 25, 75, 125 and 175. With no kinds the loop does not run, so nothing is divided by 0.
    const double x = left() + (width() / m) * (k + 0.5);
    ctx.moveTo(x, bottom());
    ctx.lineTo(x, bottom() + m_nScaleXLength);
  }
  ctx.strokePath();
  const int n = scaleCnt();
  if (n < 0) return;
  const float s = valueTickStep();
  ctx.setStrokeColor(KSMeterColor(m_stSkin->clrScaleY));
  ctx.beginPath();
  for (int i = 0; i <= n; ++i) {
    const double y = top() + s * static_cast<float>(i);
    ctx.moveTo(left(), y);
    ctx.lineTo(left() - m_nScaleYLength, y);
  }
  ctx.strokePath();
}

void KSMeterRenderStrip::renderXAxisScaleText() {
  ui::Canvas& ctx = *m_ctx;
  const std::vector<int> kinds = labelledKinds();
  const int m = static_cast<int>(kinds.size());
  const ui::TextStyle style = KSMeterTextStyle(m_nScaleXFontSize, KSMeterColor(m_stSkin->clrValueX),
                                               ui::TextAlignment::Center);
  for (int k = 0; k < m; ++k) {
    // The last branch takes whatever is not 1, 16 or 2, which from labelledKinds can only be 4. A
    // kind added there needs its own key here, or it gets the maximum's title.
    const char* key = kinds[k] == 1    ? "KSVIVALUE_TITLE_CUR_0"
                      : kinds[k] == 16 ? "KSVIVALUE_TITLE_AVG_0"
                      : kinds[k] == 2  ? "KSVIVALUE_TITLE_MIN_0"
                                       : "KSVIVALUE_TITLE_MAX_0";
    const std::string text = m_services.localString(key);
    const ui::Size t = ctx.measureText(text, {3.4028234663852886e38, 3.4028234663852886e38}, style);
    // Uses the same column centre as the ticks and moves back by half the text width, so each
    // label sits centred under its tick.
    ctx.drawText(text, ui::Rect(left() + (width() / m) * (k + 0.5) - t.width / 2, bottom() + m_nScaleXLength,
                                t.width, t.height),
                 style);
  }
}

void KSMeterRenderStrip::renderDynaValue(const KSVIMeterMonitorValue& value, ui::Canvas& ctx) {
  if (!m_stSkin) return;
  ctx.save();
  m_stValue = &value;
  m_ctx = &ctx;
  ctx.concat(m_transform);
  renderDynmicValue();
  ctx.restore();
  m_ctx = nullptr;
  m_stValue = nullptr;
}

void KSMeterRenderStrip::renderDynmicValue() {
  ui::Canvas& ctx = *m_ctx;
  struct Bar {
    // Borrowed from m_stValue; the bars live no longer than this call.
    const DEZUVMonitorItemValue* value;
    int32_t color;
  };
  std::vector<Bar> bars;
  if (m_stValue->hasCur) bars.push_back({m_stValue->curValue.get(), m_stSkin->clrCurValue});
  if (m_stValue->hasAvg) bars.push_back({m_stValue->avgValue.get(), m_stSkin->clrAvgValue});
  if (m_stValue->hasMin) bars.push_back({m_stValue->minValue.get(), m_stSkin->clrMinValue});
  if (m_stValue->hasMax) bars.push_back({m_stValue->maxValue.get(), m_stSkin->clrMaxValue});
  // Columns are counted from the flags, so a bar stands above its own label only while the flags
  // name the same kinds as labelledKinds.
  const int m = static_cast<int>(bars.size());
  if (m == 0) return;
  double lo, hi;
  KSMeterRange(m_stMeter.get(), &lo, &hi);
  ctx.setLineWidth(m_nStripStroke);
  for (int k = 0; k < m; ++k) {
    const DEZUVMonitorValue* dv = bars[k].value ? bars[k].value->dataValue.get() : nullptr;
    // Kind 3 keeps its number in dValue, the others are read from nValue. A missing value counts
    // as 0 and still takes up its column.
    const double v = dv ? (dv->mvk == 3 ? dv->dValue : dv->nValue) : 0;
    const double x = left() + (width() / m) * (k + 0.5);
    ctx.setStrokeColor(KSMeterColor(bars[k].color));
    ctx.beginPath();
    ctx.moveTo(x, bottom());
    // A bar is one thick line from the bottom upwards, its end cut to a whole coordinate: with
    // bottom 120, height 100 and a ratio of 0.25 it ends at 95.
    ctx.lineTo(x, KSMeterTrunc(bottom() - KSMeterRatio(v, lo, hi) * height()));
    ctx.strokePath();
  }
}

/*
 * Draws a half-round dial whose angles run from 180 degrees at the minimum down to 0 at the
 * maximum. setMeter chooses the skin and lets buildEnv turn its ratios into whole-number sizes and
 * positions inside a centred square, which both draw calls then use. The background call draws
 * picture, ticks, scale texts, title and unit; the value call lays out the value boxes, fits one
 * font size to them and draws pointer and values. The private helpers rely on m_ctx, and the value
 * helpers also on m_stValue, which are set only during a draw call.
 */
#include "ui/instruments/KSMeterRenderHalfCir.h"

#include <cmath>

#include "systemlib/system/systemapi.h"
#include "ui/instruments/KSMeterDialScale.h"
#include "ui/instruments/KSMeterDrawing.h"

void KSMeterRenderHalfCir::setMeter(const std::shared_ptr<DOZERUZMeter>& meter,
                                    const std::shared_ptr<DOZERUZSkinInfo>& skin, const _DEZUVUuid_t& unitUuid,
                                    const ui::Rect& boundary, const DOZERUZMeterPosInfo* posInfo,
                                    const ui::Affine& transform) {
  m_stUnitUuid = unitUuid;
  // The default skin stands in when the dial part is absent, since buildEnv dereferences m_stSkin
  // without a check.
  m_stSkin = skin && skin->halfCirInfo ? skin->halfCirInfo : std::make_shared<DOZERUZSkinHalfCir>();
  m_stMeter = meter;
  m_transform = transform;
  buildEnv(boundary, posInfo);
}

void KSMeterRenderHalfCir::buildEnv(const ui::Rect& rect, const DOZERUZMeterPosInfo*) {
  const int W = KSMeterTrunc(rect.width()), H = KSMeterTrunc(rect.height());
  // The dial uses the largest centred square, with whole-number offsets: a 301 by 200 area gives s
  // = 200, dx = 50 and dy = 0.
  int s = W, dx = 0, dy = 0;
  if (W > H) {
    s = H;
    dx = (W - H) / 2;
  } else if (W < H) {
    s = W;
    dy = (H - W) / 2;
  }
  const DOZERUZSkinHalfCir& k = *m_stSkin;
  // Adding one half before the cut rounds to the nearest whole number: with s = 200, a ratio of
  // 0.033 gives 6.6, then 7.1, then 7.
  auto size = [&](float ratio) { return KSMeterTrunc(static_cast<float>(s) * ratio + 0.5f); };
  m_nSclaeFrame = size(k.ratioSclaeFrame);
  m_nLScaleLine = size(k.ratioLScaleLine);
  m_nSScaleLine = size(k.ratioSScaleLine);
  m_nScaleTextAwayEdge = size(k.ratioScaleTextAwayEdge);
  m_nLScaleLineStroke = size(k.ratioLScaleLineStroke);
  m_nSScaleLineStroke = size(k.ratioSScaleLineStroke);
  m_nScaleTextSize = size(k.ratioScaleTextSize);
  m_nTitleSize = size(k.ratioTitleSize);
  m_nUnitSize = size(k.ratioUnitSize);
  // Positions carry the square's offset, while lengths, strokes and font sizes above do not. A new
  // position needs dx or dy as well, or it shifts when the area is not square.
  m_nTitlePosX = dx + size(k.ratioTitlePosX);
  m_nTitlePosY = dy + size(k.ratioTitlePosY);
  m_nUnitPosX = dx + size(k.ratioUnitPosX);
  m_nUnitPosY = dy + size(k.ratioUnitPosY);
  m_nValueRangeMinX = dx + size(k.ratioValueRangeMinX);
  m_nValueRangeMaxX = dx + size(k.ratioValueRangeMaxX);
  m_nValueRangeMinY = dy + size(k.ratioValueRangeMinY);
  m_nValueRangeMaxY = dy + size(k.ratioValueRangeMaxY);
  // Rounding can bring a thin stroke down to 0 on a small dial; 1 is the least width used.
  if (m_nLScaleLineStroke == 0) m_nLScaleLineStroke = 1;
  if (m_nSScaleLineStroke == 0) m_nSScaleLineStroke = 1;
  m_stBoundary = ui::Rect(dx, dy, s, s);
  m_boundValue = ui::Rect(m_nValueRangeMinX, m_nValueRangeMinY, double(m_nValueRangeMaxX) - m_nValueRangeMinX,
                          double(m_nValueRangeMaxY) - m_nValueRangeMinY);
}

void KSMeterRenderHalfCir::renderBackgroundInContext(ui::Canvas& ctx) {
  if (!m_stSkin) return;
  m_ctx = &ctx;
  ctx.save();
  ctx.setFillColor(ui::Color::clear());
  KSMeterDrawSkinPicture(m_services, ctx, m_transform, m_stSkin->bkFilePath, m_stBoundary);
  // renderScale and renderScaleText concatenate the transform themselves, so they are called
  // before the concat below. Moving them after it would apply the transform twice.
  renderScale();
  renderScaleText();
  ctx.save();
  ctx.concat(m_transform);
  KSMeterDrawDialDesc(m_services, ctx, m_stMeter.get(), m_stUnitUuid, m_nTitleSize, m_nTitlePosX, m_nTitlePosY,
                      KSMeterColor(m_stSkin->clrTitle), m_nUnitSize, m_nUnitPosX, m_nUnitPosY,
                      KSMeterColor(m_stSkin->clrUnit));
  ctx.restore();
  ctx.restore();
  m_ctx = nullptr;
}

void KSMeterRenderHalfCir::renderScale() {
  const KSMeterDialTicks t =
      KSMeterMakeDialTicks(*m_stSkin, *this, m_stBoundary, 180, 0, KSMeterScaleCnt(m_stMeter.get()));
  m_ctx->save();
  m_ctx->concat(m_transform);
  KSMeterDrawDialTicks(*m_ctx, t);
  m_ctx->restore();
}

void KSMeterRenderHalfCir::renderScaleText() {
  ui::Canvas& ctx = *m_ctx;
  const int n = KSMeterScaleCnt(m_stMeter.get());
  if (n < 0 || !m_stMeter) return;
  const double s = m_stBoundary.width();
  const int cxi = KSMeterTrunc(m_stBoundary.x() + s / 2), cyi = KSMeterTrunc(m_stBoundary.y() + s / 2);
  const bool integer = isMeterScaleTextInteger(m_stMeter.get());
  // Radius of the circle the texts are placed on: half the square less the frame and the distance
  // of the texts from the edge.
  const float r = static_cast<float>(s / 2 - m_nSclaeFrame - m_nScaleTextAwayEdge);
  double lo, hi;
  KSMeterRange(m_stMeter.get(), &lo, &hi);
  // Texts stand at every second long tick; a count of 0 gives the one text
  // of the minimum.
  const double valueStep = n > 0 ? 2 * (hi - lo) / n : 0;
  const double angleStep = n > 0 ? 2 * (-180.0 / n) : 0;
  const ui::TextStyle style = KSMeterTextStyle(m_nScaleTextSize, KSMeterColor(m_stSkin->clrScaleText),
                                               ui::TextAlignment::Left);
  ctx.save();
  ctx.concat(m_transform);
  double v = lo, A = 180;
  // With n = 10 and a range of 0 to 100, the steps are 20 and -36 degrees, which gives six texts
  // from 0 to 100. With an odd n the last text stays short of the maximum: n = 5 gives 0, 40 and
  // 80.
  for (int i = 0; i <= n / 2; ++i) {
    const float theta = static_cast<float>((A - 0.5) * 3.14159265358979323846 / 180.0);
    const std::string text = meterScaleText(m_services, m_stMeter.get(), integer, v);
    const ui::Size m = ctx.measureText(text, {8000, 8000}, style);
    const int tw = KSMeterTrunc(m.width), th = KSMeterTrunc(m.height);
    int D, d0, d90;
    KSMeterDialTextSlide(A, &D, &d0, &d90);
    // d0 slides the text sideways: at 0 its right edge is at the point on the circle, at 90 it is
    // centred there, at 180 its left edge is there. The product comes before the division because
    // d0 / 180 alone would be cut to 0 below 180.
    const int x = cxi + KSMeterTrunc(r * SysCos(theta)) - tw + (tw * d0) / 180;
    // The sine is subtracted because y grows downwards. d90 lifts the text in the same way, from
    // its top at the point for 0 to its bottom there for 180.
    const int y = cyi - KSMeterTrunc(r * SysSin(theta)) + (d90 * -th) / 180;
    ctx.drawText(text, ui::Rect(x, y, m.width, m.height), style);
    v += valueStep;
    // The next angle continues from D, the whole angle KSMeterDialTextSlide handed back, not from
    // A.
    A = D + angleStep;
  }
  ctx.restore();
}

void KSMeterRenderHalfCir::renderDynaValue(const KSVIMeterMonitorValue& value, ui::Canvas& ctx) {
  if (!m_stSkin) return;
  m_ctx = &ctx;
  m_stValue = &value;
  const uint32_t item = m_stMeter ? m_stMeter->unitId : 0;
  meterValueRects(m_services, item, m_stMeter.get(), value, m_boundValue, &m_boundCurValue, &m_boundAvgValue,
                  &m_boundMinValue, &m_boundMaxValue);
  double w = m_boundCurValue.width(), h = m_boundCurValue.height();
  // One font size has to suit all the boxes, so the smallest width and height count. A box of
  // width 0 is skipped, or it would pull the size down to nothing: 120 by 40 and 100 by 40 beside
  // an empty box give 100 by 40.
  for (const ui::Rect* r : {&m_boundMinValue, &m_boundMaxValue, &m_boundAvgValue}) {
    if (r->width() == 0) continue;
    if (r->width() < w) w = r->width();
    if (r->height() < h) h = r->height();
  }
  m_nCurValueSize = fitMeterValuesFontSize(m_services, ctx, m_stMeter.get(), value, KSMeterTrunc(w), KSMeterTrunc(h));
  ctx.save();
  renderPointer();
  renderValue();
  ctx.restore();
  m_ctx = nullptr;
  m_stValue = nullptr;
}

void KSMeterRenderHalfCir::renderPointer() {
  const double ratio = KSMeterPointerRatio(m_stValue->curValue.get(), m_stMeter.get());
  // The angle falls as the ratio grows: 0.25 gives 180 - 45 = 135. From a ratio of 1 on, the
  // pointer rests at 0.
  const int angle = ratio >= 1 ? 0 : KSMeterTrunc(180 - ratio * 180);
  KSMeterDrawDialPointer(m_services, *m_ctx, m_transform, m_stSkin->pointer.get(), angle, m_stBoundary);
}

void KSMeterRenderHalfCir::renderValue() {
  const DOZERUZSkinHalfCir& k = *m_stSkin;
  KSMeterValueColors colors;
  for (auto& c : colors.title) c = KSMeterColor(k.clrValueTitle);
  // The slots are current, average, minimum, maximum, the same order in which the boxes are passed
  // to drawMeterValues.
  colors.value[0] = KSMeterColor(k.clrCurValue);
  colors.value[1] = KSMeterColor(k.clrAvgValue);
  colors.value[2] = KSMeterColor(k.clrMinValue);
  colors.value[3] = KSMeterColor(k.clrMaxValue);
  m_ctx->save();
  m_ctx->concat(m_transform);
  drawMeterValues(m_services, *m_ctx, *m_stValue, m_nCurValueSize, colors, m_boundCurValue, m_boundAvgValue,
                  m_boundMinValue, m_boundMaxValue);
  m_ctx->restore();
}

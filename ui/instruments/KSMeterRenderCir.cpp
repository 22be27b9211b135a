/*
 * Draws the round dial in two passes over geometry that setMeter() works out beforehand. The
 * background pass puts down the skin picture, the ticks, the scale texts and the title with the
 * unit; the moving pass draws the current value, the pointer and the statistic arcs. The private
 * helpers share the canvas and the value through m_ctx and m_stValue, which are set only while a
 * pass runs, so they must not be called from outside one.
 */
#include "ui/instruments/KSMeterRenderCir.h"

#include <cmath>

#include "systemlib/system/systemapi.h"
#include "ui/instruments/KSMeterDialScale.h"
#include "ui/instruments/KSMeterDrawing.h"

void KSMeterRenderCir::setMeter(const std::shared_ptr<DOZERUZMeter>& meter,
                                const std::shared_ptr<DOZERUZSkinInfo>& skin, const _DEZUVUuid_t& unitUuid,
                                const ui::Rect& boundary, const DOZERUZMeterPosInfo* posInfo,
                                const ui::Affine& transform) {
  m_stUnitUuid = unitUuid;
  // A missing skin or missing round layout is replaced by a default one, so m_stSkin is not null
  // after this. It must be set before buildEnv(), which dereferences it.
  m_stSkin = skin && skin->cirInfo ? skin->cirInfo : std::make_shared<DOZERUZSkinCir>();
  m_stMeter = meter;
  m_transform = transform;
  buildEnv(boundary, posInfo);
}

// Fits the largest centred square into the view: 300 by 200 gives s = 200, dx = 50 and dy = 0.
// Only the size of rect is read, not its origin.
void KSMeterRenderCir::buildEnv(const ui::Rect& rect, const DOZERUZMeterPosInfo*) {
  // A NaN or infinite size becomes 0 here, before it can spoil the conversions to whole pixels
  // below.
  const double w = std::isfinite(rect.width()) ? rect.width() : 0;
  const double h = std::isfinite(rect.height()) ? rect.height() : 0;
  double s = w, dx = 0, dy = 0;
  if (w > h) {
    s = h;
    dx = (w - h) / 2;
  } else if (w < h) {
    s = w;
    dy = (h - w) / 2;
  }
  const DOZERUZSkinCir& k = *m_stSkin;
  // The added 0.5 makes the cut to a whole number round to the nearest pixel: with s = 200 a ratio
  // of 0.25 passes 50.5. Positions also add dx or dy, so the same ratio gives 100.5 across when dx
  // is 50.
  auto size = [&](float ratio) { return KSMeterTrunc(s * double(ratio) + 0.5); };
  auto px = [&](float ratio) { return KSMeterTrunc(dx + (s * double(ratio) + 0.5)); };
  auto py = [&](float ratio) { return KSMeterTrunc(dy + (s * double(ratio) + 0.5)); };
  m_nSclaeFrame = size(k.ratioSclaeFrame);
  m_nLScaleLine = size(k.ratioLScaleLine);
  m_nSScaleLine = size(k.ratioSScaleLine);
  m_nScaleTextAwayEdge = size(k.ratioScaleTextAwayEdge);
  m_nLScaleLineStroke = size(k.ratioLScaleLineStroke);
  m_nSScaleLineStroke = size(k.ratioSScaleLineStroke);
  m_nScaleTextSize = size(k.ratioScaleTextSize);
  m_nTitleSize = size(k.ratioTitleSize);
  m_nUnitSize = size(k.ratioUnitSize);
  m_nCurValueSize = size(k.ratioCurValueSize);
  m_nOtherValueArcW = size(k.ratioOtherValueArcW);
  m_nTitlePosX = px(k.ratioTitlePosX);
  m_nTitlePosY = py(k.ratioTitlePosY);
  m_nUnitPosX = px(k.ratioUnitPosX);
  m_nUnitPosY = py(k.ratioUnitPosY);
  m_nCurValuePosX = px(k.ratioCurValuePosX);
  m_nCurValuePosY = py(k.ratioCurValuePosY);
  m_nMinStartScaleAngle = k.minStartScaleAngle;
  m_nMaxEndScaleAngle = k.maxEndScaleAngle;
  // In a small view a thin stroke can round to 0, so the line widths are raised to 1 to stay
  // visible.
  if (m_nLScaleLineStroke == 0) m_nLScaleLineStroke = 1;
  if (m_nSScaleLineStroke == 0) m_nSScaleLineStroke = 1;
  if (m_nOtherValueArcW == 0) m_nOtherValueArcW = 1;
  // From here on m_stBoundary is the square and not the view's rectangle; the drawing helpers take
  // its width as the dial's diameter.
  m_stBoundary = ui::Rect(dx, dy, s, s);
}

void KSMeterRenderCir::renderBackgroundInContext(ui::Canvas& ctx) {
  if (!m_stSkin) return;
  m_ctx = &ctx;
  ctx.save();
  ctx.setFillColor(ui::Color::clear());
  // Comes first so that ticks and texts land on top of the picture. It is handed the transform as
  // an argument, while the text helpers concat it themselves.
  KSMeterDrawSkinPicture(m_services, ctx, m_transform, m_stSkin->bkFilePath, m_stBoundary);
  renderScale();
  renderScaleText();
  renderDesc();
  ctx.restore();
  m_ctx = nullptr;
}

void KSMeterRenderCir::renderScale() {
  const KSMeterDialTicks t = KSMeterMakeDialTicks(*m_stSkin, *this, m_stBoundary, m_nMinStartScaleAngle,
                                                  m_nMaxEndScaleAngle, KSMeterScaleCnt(m_stMeter.get()));
  m_ctx->save();
  m_ctx->concat(m_transform);
  KSMeterDrawDialTicks(*m_ctx, t);
  m_ctx->restore();
}

void KSMeterRenderCir::renderScaleText() {
  ui::Canvas& ctx = *m_ctx;
  const int n = KSMeterScaleCnt(m_stMeter.get());
  if (n < 0 || !m_stMeter) return;
  const double s = m_stBoundary.width();
  const int cxi = KSMeterTrunc(m_stBoundary.x() + s / 2), cyi = KSMeterTrunc(m_stBoundary.y() + s / 2);
  const bool integer = isMeterScaleTextInteger(m_stMeter.get());
  const float r = static_cast<float>(s / 2 - m_nSclaeFrame - m_nScaleTextAwayEdge);
  double lo, hi;
  KSMeterRange(m_stMeter.get(), &lo, &hi);
  // With n = 0 both steps are 0, which avoids a division by zero and leaves one label at lo.
  // Otherwise n + 1 labels are drawn: a range of 0 to 100 with n = 10 steps by 10.
  const double valueStep = n > 0 ? (hi - lo) / n : 0;
  const double angleStep = n > 0 ? (double(m_nMaxEndScaleAngle) - m_nMinStartScaleAngle) / n : 0;
  const ui::TextStyle style = KSMeterTextStyle(m_nScaleTextSize, KSMeterColor(m_stSkin->clrScaleText),
                                               ui::TextAlignment::Left);
  ctx.save();
  ctx.concat(m_transform);
  double v = lo, A = m_nMinStartScaleAngle;
  for (int i = 0; i <= n; ++i) {
    const float theta = static_cast<float>((A - 0.5) * 3.14159265358979323846 / 180.0);
    const double px = cxi + KSMeterTrunc(r * SysCos(theta));
    // Subtracted because canvas y grows downwards while dial angles run counterclockwise.
    const double py = cyi - KSMeterTrunc(r * SysSin(theta));
    const std::string text = meterScaleText(m_services, m_stMeter.get(), integer, v);
    const ui::Size m = ctx.measureText(text, {8000, 8000}, style);
    int D, d0, d90;
    KSMeterDialTextSlide(A, &D, &d0, &d90);
    // The slide values shift the text box around its point: d0 = 0 puts its right edge on px and
    // d0 = 180 its left edge, while d90 = 0 puts its top on py and d90 = 180 its bottom.
    ctx.drawText(text, ui::Rect(px + m.width * d0 / 180 - m.width, py - m.height * d90 / 180, m.width, m.height),
                 style);
    v += valueStep;
    // Continues from the whole-number angle D that the helper returned, not from A.
    A = D + angleStep;
  }
  ctx.restore();
}

void KSMeterRenderCir::renderDesc() {
  ui::Canvas& ctx = *m_ctx;
  ctx.save();
  ctx.concat(m_transform);
  KSMeterDrawDialDesc(m_services, ctx, m_stMeter.get(), m_stUnitUuid, m_nTitleSize, m_nTitlePosX, m_nTitlePosY,
                      KSMeterColor(m_stSkin->clrTitle), m_nUnitSize, m_nUnitPosX, m_nUnitPosY,
                      KSMeterColor(m_stSkin->clrUnit));
  ctx.restore();
}

void KSMeterRenderCir::renderDynaValue(const KSVIMeterMonitorValue& value, ui::Canvas& ctx) {
  if (!m_stSkin) return;
  m_stValue = &value;
  m_ctx = &ctx;
  ctx.save();
  renderCurValue();
  renderOtherValue();
  ctx.restore();
  m_ctx = nullptr;
  m_stValue = nullptr;
}

void KSMeterRenderCir::renderCurValue() {
  ui::Canvas& ctx = *m_ctx;
  const DEZUVMonitorItemValue* cur = m_stValue->curValue.get();
  ctx.save();
  ctx.concat(m_transform);
  ctx.drawTextCentered(cur && cur->stringValue ? *cur->stringValue : std::string(),
                       {double(m_nCurValuePosX), double(m_nCurValuePosY)},
                       KSMeterTextStyle(m_nCurValueSize, KSMeterColor(m_stSkin->clrCurValue),
                                        ui::TextAlignment::Center));
  ctx.restore();
  const double ratio = KSMeterPointerRatio(cur, m_stMeter.get());
  // Interpolates between the end angles: from 225 to -45 a ratio of 0.5 gives 225 - 270 * 0.5 =
  // 90, straight up.
  const double a = m_nMinStartScaleAngle + (double(m_nMaxEndScaleAngle) - m_nMinStartScaleAngle) * ratio;
  const int angle = KSMeterTrunc(a);
  KSMeterDrawDialPointer(m_services, ctx, m_transform, m_stSkin->pointer.get(), angle, m_stBoundary);
}

void KSMeterRenderCir::renderOtherValue() {
  ui::Canvas& ctx = *m_ctx;
  if (!m_stMeter) return;
  double lo, hi;
  KSMeterRange(m_stMeter.get(), &lo, &hi);
  // The kind of the meter's minimum decides how all three statistics are read, so they compare on
  // one scale.
  const int kind = m_stMeter->baseInfo && m_stMeter->baseInfo->minValue ? m_stMeter->baseInfo->minValue->mvk : 0;
  auto number = [&](const std::shared_ptr<DEZUVMonitorItemValue>& v) {
    return v ? KSMeterNumberByKind(v->dataValue.get(), kind) : 0.0;
  };
  const double s = m_stBoundary.width();
  const double cx = m_stBoundary.x() + s / 2, cy = m_stBoundary.y() + s / 2;
  float R = static_cast<float>(s / 2 - m_nOtherValueArcW / 2);
  ctx.save();
  ctx.concat(m_transform);
  ctx.setLineWidth(m_nOtherValueArcW);
  // The order of the entries is the order of the rings, from the outermost inwards.
  struct {
    int stat;
    double v;
    int32_t color;
  } arcs[] = {{4, std::min(number(m_stValue->maxValue), hi), m_stSkin->clrMaxValueArc},
              {16, number(m_stValue->avgValue), m_stSkin->clrAvgValueArc},
              {2, std::max(number(m_stValue->minValue), lo), m_stSkin->clrMinValueArc}};
  const double start = m_nMinStartScaleAngle, end = m_nMaxEndScaleAngle;
  for (auto& arc : arcs) {
    // Skipping also leaves R alone, so a hidden arc leaves no empty ring.
    if (!m_services.isMeterStatValueShowed(m_stMeter->uuid, arc.stat, m_stUnitUuid)) continue;
    // The shown value's share of the range; with no range the arc has no length.
    const double share = KSMeterRatio(arc.v, lo, hi);
    // Canvas angles run clockwise, hence 360 - start. From 225 to -45 with a share of 0.5 the arc
    // goes from 135 to 135 + 0.5 * 270 = 270 degrees, the top.
    const double a0 = (360 - start) / 180 * 3.1415926;
    const double a1 = ((360 - start) + share * (start - end)) / 180 * 3.1415926;
    // Wide arcs in a small dial can use up the radius, and an arc needs a positive one.
    if (R > 0) {
      ctx.setStrokeColor(KSMeterColor(arc.color, 0.5));
      ctx.beginPath();
      ctx.arc(cx, cy, R, a0, a1, false);
      ctx.strokePath();
    }
    R -= m_nOtherValueArcW;
  }
  ctx.restore();
}

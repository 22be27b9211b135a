/*
 * Shows a meter's values as text, with an optional title band and separating line at the top or
 * bottom. setMeter chooses the skin and calls buildEnv, which works out the whole layout once and
 * leaves the rest of the area to the values. The background call draws the picture and the title
 * from that layout; the value call splits the value area into boxes, fits the font and draws the
 * texts. A change of size, title or title visibility therefore shows only after setMeter runs
 * again.
 */
#include "ui/instruments/KSMeterRenderText.h"

#include <cmath>

#include "systemlib/system/systemapi.h"
#include "ui/instruments/KSMeterDrawing.h"

void KSMeterRenderText::setMeter(const std::shared_ptr<DOZERUZMeter>& meter,
                                 const std::shared_ptr<DOZERUZSkinInfo>& skin, const _DEZUVUuid_t& unitUuid,
                                 const ui::Rect& boundary, const DOZERUZMeterPosInfo*, const ui::Affine& transform) {
  m_stUnitUuid = unitUuid;
  m_stSkin = skin && skin->textInfo ? skin->textInfo : std::make_shared<DOZERUZSkinText>();
  m_stMeter = meter;
  m_transform = transform;
  // Comes last because buildEnv reads the skin, the meter and the unit id stored above.
  buildEnv(boundary);
}

void KSMeterRenderText::buildEnv(const ui::Rect& rect) {
  // The title geometry is cleared first, so a meter whose title is hidden keeps nothing from the
  // layout before.
  m_boundTitle = ui::Rect();
  SysMemSet(&m_stSpanLineStartPos, 0, sizeof(m_stSpanLineStartPos));
  SysMemSet(&m_stSpanLineEndPos, 0, sizeof(m_stSpanLineEndPos));
  const int W = KSMeterTrunc(rect.width()), H = KSMeterTrunc(rect.height());
  m_stBoundary = ui::Rect(0, 0, W, H);
  const DOZERUZSkinText& k = *m_stSkin;
  auto round = [](int extent, float ratio) { return KSMeterTrunc(static_cast<float>(extent) * ratio + 0.5f); };
  m_nSclaeFrameX = round(W, k.ratioSclaeFrame);
  // The vertical frame follows the area's proportions: W = 200, H = 100 and a horizontal frame of
  // 10 give 5. The product is formed in long long so that it cannot overflow int, and a width of 0
  // skips the division.
  m_nSclaeFrameY = W != 0 ? static_cast<int>(static_cast<long long>(m_nSclaeFrameX) * H / W) : 0;
  m_nTitleFontSize = round(W, k.ratioTitleFontSize);
  m_nTitlePosXPos = round(W, k.ratioTitlePosXPos);
  m_nTitlePosYPos = round(H, k.ratioTitlePosYPos);
  m_nTitleSpanLineStroke = round(H, k.ratioTitleSpanLineStroke);
  m_nTitleSpanLineYSpan = round(H, k.ratioTitleSpanLineYSpan);
  // The unrounded ratio decides the side; exactly 0.5 still counts as the upper half.
  const bool upper = !(k.ratioTitlePosYPos > 0.5f);
  // Distance from the title's position to the inner edge of the frame on its side. The font is
  // then held to twice that, which keeps it from growing past the frame.
  const int d = upper ? m_nTitlePosYPos - m_nSclaeFrameY : H - m_nTitlePosYPos - m_nSclaeFrameY;
  if (m_nTitleFontSize > 2 * d) m_nTitleFontSize = 2 * d;
  // A thin line that rounds to 0 becomes 1, but a ratio of 0 stays 0 and means no line at all,
  // which renderTitle checks.
  if (m_nTitleSpanLineStroke == 0 && k.ratioTitleSpanLineStroke != 0) m_nTitleSpanLineStroke = 1;

  m_titleShowed = m_stMeter && m_services.isMeterTitleShowed(m_stMeter->uuid, m_stUnitUuid);
  const double fx = m_nSclaeFrameX, bw = double(W) - 2.0 * m_nSclaeFrameX;
  if (m_titleShowed) {
    if (upper) {
      // With H = 100, frame 5 and title position 20, d is 15 and the band runs from 5 to 35,
      // centred on the position.
      m_boundTitle = ui::Rect(fx, m_nSclaeFrameY, bw, 2.0 * d);
    } else {
      m_boundTitle = ui::Rect(fx, double(m_nTitlePosYPos) - d, bw, 3.0 * d);
    }
    m_tableTitle = KSMeterTitleWithUnit(m_services, m_stMeter.get(), m_stUnitUuid);
    const double bandTop = m_boundTitle.y(), bandBottom = m_boundTitle.y() + m_boundTitle.height();
    const double L = upper ? bandBottom + m_nTitleSpanLineYSpan : bandTop - m_nTitleSpanLineYSpan;
    m_stSpanLineStartPos = {fx, L};
    m_stSpanLineEndPos = {double(W) - m_nSclaeFrameX, L};
    if (upper) {
      // The values start below the gap and the line: a band ending at 35 with gap 3 and stroke 2
      // gives y = 40, and with H = 100 and frame 5 a height of 55 is left.
      const double y = bandBottom + m_nTitleSpanLineYSpan + m_nTitleSpanLineStroke;
      m_boundValue = ui::Rect(fx, y, bw, double(H) - m_nSclaeFrameY - y);
    } else {
      const double y1 = bandTop - m_nTitleSpanLineYSpan - m_nTitleSpanLineStroke;
      m_boundValue = ui::Rect(fx, m_nSclaeFrameY, bw, y1 - m_nSclaeFrameY);
    }
  } else {
    m_tableTitle.clear();
    // Without a title the values get the whole area inside the frame.
    m_boundValue = ui::Rect(fx, m_nSclaeFrameY, bw, double(H) - 2.0 * m_nSclaeFrameY);
  }
}

void KSMeterRenderText::renderBackgroundInContext(ui::Canvas& ctx) {
  if (!m_stSkin) return;
  ctx.save();
  ctx.setFillColor(ui::Color::clear());
  m_ctx = &ctx;
  // The picture helper turns the picture with the transform itself.
  KSMeterDrawSkinPicture(m_services, ctx, m_transform, m_stSkin->bkFilePath,
                         ui::Rect(0, 0, m_stBoundary.width(), m_stBoundary.height()));
  ctx.concat(m_transform);
  renderTitle();
  ctx.restore();
  m_ctx = nullptr;
}

void KSMeterRenderText::renderTitle() {
  if (!m_titleShowed) return;
  ui::Canvas& ctx = *m_ctx;
  const ui::TextStyle style = KSMeterTextStyle(m_nTitleFontSize, KSMeterColor(m_stSkin->clrTitleFont),
                                               ui::TextAlignment::Center);
  const ui::Rect& b = m_boundTitle;
  // The measured height is used to centre the title vertically in the band; the centred style
  // takes care of the horizontal direction.
  const double th = ctx.measureText(m_tableTitle, {b.width(), b.height()}, style).height;
  ctx.drawText(m_tableTitle, ui::Rect(b.x(), b.y() + (b.height() - th) / 2, b.width(), th), style);
  if (m_nTitleSpanLineStroke != 0) {
    ctx.setStrokeColor(KSMeterColor(m_stSkin->clrTitleSpanLine));
    ctx.setLineWidth(m_nTitleSpanLineStroke);
    ctx.beginPath();
    ctx.moveTo(m_stSpanLineStartPos.x, m_stSpanLineStartPos.y);
    ctx.lineTo(m_stSpanLineEndPos.x, m_stSpanLineEndPos.y);
    ctx.strokePath();
  }
}

void KSMeterRenderText::renderDynaValue(const KSVIMeterMonitorValue& value, ui::Canvas& ctx) {
  if (!m_stSkin) return;
  ctx.save();
  m_ctx = &ctx;
  m_stValue = &value;
  // The transform is applied here once, so renderValue works in plain layout coordinates and must
  // not apply it again.
  ctx.concat(m_transform);
  renderValue();
  ctx.restore();
  m_ctx = nullptr;
  m_stValue = nullptr;
}

void KSMeterRenderText::renderValue() {
  const uint32_t item = m_stMeter ? m_stMeter->unitId : 0;
  // Has to run before the font is fitted, because the fit reads the size of m_boundCurValue. The
  // resulting size is used for all four values.
  meterValueRects(m_services, item, m_stMeter.get(), *m_stValue, m_boundValue, &m_boundCurValue, &m_boundAvgValue,
                  &m_boundMinValue, &m_boundMaxValue);
  m_valueFontSize = fitMeterValuesFontSize(m_services, *m_ctx, m_stMeter.get(), *m_stValue,
                                           KSMeterTrunc(m_boundCurValue.width()),
                                           KSMeterTrunc(m_boundCurValue.height()));
  KSMeterValueColors colors;
  // The skin has one title colour and one value colour for this meter, so all slots get the same.
  for (auto& c : colors.title) c = KSMeterColor(m_stSkin->clrValueTitleFont);
  for (auto& c : colors.value) c = KSMeterColor(m_stSkin->clrValueFont);
  drawMeterValues(m_services, *m_ctx, *m_stValue, m_valueFontSize, colors, m_boundCurValue, m_boundAvgValue,
                  m_boundMinValue, m_boundMaxValue);
}

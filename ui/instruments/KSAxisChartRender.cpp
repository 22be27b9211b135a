/*
 * Turns a meter's skin ratios into pixel positions and draws the axes, value labels and title
 * around the plot. buildScheme must run first for the current rectangle: it fills the m_n fields
 * and m_stWatchBound, which the render methods then read while drawing on m_ctx. The plot's left
 * edge depends on the widest value label, so labels are measured there with the same conversion
 * that later draws them.
 */
#include "ui/instruments/KSAxisChartRender.h"

#include <algorithm>
#include <cmath>

#include "client/facade/DEZUVMonitorItemValue.h"
#include "platform/ui/TextLayout.h"
#include "ui/instruments/KSMeterDrawing.h"

// The added 0.5 is kept, not truncated: ratio 0.25 of 320 gives 80.5, and ratio 0 gives 0.5. NaN
// is caught before the clamp, which would let it through.
double KSAxisChartRender::Field(float ratio, double extent) {
  const double v = double(ratio) * extent + 0.5;
  if (std::isnan(v)) return 0;
  return std::clamp(v, -kKSMeterMaxCoord, kKSMeterMaxCoord);
}

int KSAxisChartRender::scaleCnt() const { return KSMeterScaleCnt(m_stMeter.get()); }

float KSAxisChartRender::valueTickStep() const {
  const int n = scaleCnt();
  return n > 0 ? static_cast<float>(height() / n) : 0.0f;
}

void KSAxisChartRender::buildScheme(const ui::Rect& rect, const Ratios& r) {
  const double w = std::isfinite(rect.width()) ? std::clamp(rect.width(), 0.0, kKSMeterMaxCoord) : 0;
  const double h = std::isfinite(rect.height()) ? std::clamp(rect.height(), 0.0, kKSMeterMaxCoord) : 0;
  m_w = w;
  m_h = h;
  m_nScaleFrameX = Field(r.sclaeFrame, w);
  // The vertical margin is the same fraction of the height as the horizontal one is of the width;
  // a zero width would divide by zero.
  m_nScaleFrameY = w > 0 ? m_nScaleFrameX * h / w : 0;
  m_nMinYScalePos = Field(r.minYScalePos, h);
  m_nMaxYScalePos = Field(r.maxYScalePos, h);
  m_nXAxisMaxX = Field(r.xAxisMaxX, w);
  m_nScaleYLength = Field(r.scaleYLength, w);
  m_nScaleXLength = Field(r.scaleXLength, h);
  m_nScaleYFontSize = Field(r.scaleYFontSize, h);
  m_nScaleXFontSize = Field(r.scaleXFontSize, w);
  m_nStrokeMainAxis = Field(r.strokeMainAxis, w);
  // A zero ratio already yields 0.5, so this mainly catches a ratio that is NaN.
  if (m_nStrokeMainAxis == 0) m_nStrokeMainAxis = 1;

  const int n = scaleCnt();
  double lw = 0;
  if (n >= 0) {
    double lo, hi;
    KSMeterRange(m_stMeter.get(), &lo, &hi);
    const double step = n > 0 ? (hi - lo) / n : 0;
    const ui::TextStyle style = KSMeterTextStyle(m_nScaleYFontSize, ui::Color::black(), ui::TextAlignment::Left,
                                                 ui::LineBreak::WordWrap);
    for (int i = 0; i <= n; ++i) {
      const ui::Size m = ui::TextLayout::measure(valueLabel(lo + step * i), {3.4028234663852886e38, 3.4028234663852886e38},
                                                 style);
      lw = std::max(lw, m.width);
    }
    // Long labels may take at most 40% of the width, which leaves room for the plot.
    lw = std::min(lw, 0.4 * w);
  }
  const double l = lw + m_nScaleFrameX + m_nScaleYLength;
  const double wd = m_nXAxisMaxX - l;
  if (m_stMeter && m_services.isMeterTitleShowed(m_stMeter->uuid, m_stUnitUuid)) {
    m_stWatchBound = ui::Rect(l, m_nMinYScalePos, wd, m_nMaxYScalePos - m_nMinYScalePos);
  } else {
    // Without a title the plot grows upward and its bottom stays at m_nMaxYScalePos. With h 100,
    // min 30 and max 90 it spans 30 to 90 under a title, 10 to 90 without, leaving equal margins
    // above and below.
    m_stWatchBound = ui::Rect(l, h - m_nMaxYScalePos, wd, 2 * m_nMaxYScalePos - h);
  }
}

std::string KSAxisChartRender::valueLabel(double v) {
  if (!m_stMeter) return {};
  const DEZUVMonitorValue value = KSMeterValueOfMinKind(m_stMeter.get(), v);
  DEZUVMonitorItemValue item;
  m_services.meterMonitorValueToMonitorItemValue(&value, &item, m_stUnitUuid, m_stMeter->uuid);
  return item.stringValue ? *item.stringValue : std::string();
}

void KSAxisChartRender::renderMainAxis(const ui::Color& color) {
  ui::Canvas& ctx = *m_ctx;
  ctx.setStrokeColor(color);
  ctx.setLineWidth(m_nStrokeMainAxis);
  ctx.beginPath();
  ctx.moveTo(left(), top());
  ctx.lineTo(left(), bottom());
  ctx.lineTo(left() + width(), bottom());
  ctx.strokePath();
}

void KSAxisChartRender::renderYAxisScaleText(const ui::Color& color) {
  const int n = scaleCnt();
  if (n < 0) return;
  ui::Canvas& ctx = *m_ctx;
  double lo, hi;
  KSMeterRange(m_stMeter.get(), &lo, &hi);
  // Negative step: labels run from the maximum at the top down to the minimum at the bottom axis.
  const double step = n > 0 ? (lo - hi) / n : 0;
  const float s = valueTickStep();
  const ui::TextStyle style = KSMeterTextStyle(m_nScaleYFontSize, color, ui::TextAlignment::Right);
  for (int i = 0; i <= n; ++i) {
    const std::string text = valueLabel(hi + i * step);
    const ui::Size m = ctx.measureText(text, {3.4028234663852886e38, 3.4028234663852886e38}, style);
    const float y = s * static_cast<float>(i);
    // The box is as wide as the label column reserved in buildScheme, so right-aligned text ends
    // m_nScaleYLength short of the axis. Subtracting half the height centres it on its tick.
    ctx.drawText(text, ui::Rect(m_nScaleFrameX, top() + y - m.height / 2, left() - m_nScaleFrameX - m_nScaleYLength,
                                m.height),
                 style);
  }
}

void KSAxisChartRender::renderDesc(double fontSize, const ui::Color& color) {
  if (!m_stMeter || !m_services.isMeterTitleShowed(m_stMeter->uuid, m_stUnitUuid)) return;
  ui::Canvas& ctx = *m_ctx;
  const std::string text = KSMeterTitleWithUnit(m_services, m_stMeter.get(), m_stUnitUuid);
  const ui::TextStyle style = KSMeterTextStyle(fontSize, color, ui::TextAlignment::Center);
  // The band above the plot less a margin at both ends. With top 40, margin 5 and text 12 high, a
  // is 30 and the text starts at 14, centred in the band.
  const double a = top() - 2 * m_nScaleFrameY;
  const double bw = m_w - 2 * m_nScaleFrameX;
  const double th = ctx.measureText(text, {bw, a}, style).height;
  ctx.drawText(text, ui::Rect(m_nScaleFrameX, m_nScaleFrameY + (a - th) / 2, bw, th), style);
}

/*
 * Puts ticks, pointer and the title and unit texts onto a dial, and works out the angle distances
 * by which a scale text slides. Angles are in degrees, and the sine is taken off y, so they grow
 * counter-clockwise from the right on a canvas whose y points down. No state is kept between
 * calls: the ticks come ready-made in KSMeterDialTicks, and the pointer is handed on to the
 * painters of KSMeterDrawing.
 */
#include "ui/instruments/KSMeterDialScale.h"

#include <cmath>

#include "client/facade/DOZERUZMeter.h"
#include "systemlib/system/systemapi.h"
#include "ui/instruments/KSMeterDrawing.h"

void KSMeterDrawDialTicks(ui::Canvas& ctx, const KSMeterDialTicks& t) {
  const int n = t.scaleCnt;
  const float r = t.radius;
  // Written as !(r > 0) so that NaN is turned away too; r is a divisor below.
  if (n < 0 || !(r > 0) || !std::isfinite(r)) return;
  // One tick needs no step: a count of 0 draws the tick at the start.
  const float step = n > 0 ? static_cast<float>((t.end - t.start) / (2.0 * n)) : 0.0f;
  float a = static_cast<float>(t.start);
  // From 225 to -45 with 10 main steps the step is -13.5, and k runs 0 to 20, which gives 21
  // ticks.
  for (int k = 0; k <= 2 * n; ++k) {
    const bool isLong = k % 2 == 0;
    const float theta = (a - 0.5f) * 3.14159265358979323846f / 180.0f;
    const int rc = KSMeterTrunc(r * SysCos(theta));
    const int rs = KSMeterTrunc(r * SysSin(theta));
    const int x0 = t.centerX + rc, y0 = t.centerY - rs;
    const int L = isLong ? t.longLength : t.shortLength;
    // The inner end moves toward the centre by the share length / radius: with rc 70, length 10
    // and radius 100 it lies 7 points nearer.
    const int x1 = x0 - KSMeterTrunc(rc * double(L) / r);
    const int y1 = y0 + KSMeterTrunc(double(L) / r * rs);
    ctx.setStrokeColor(isLong ? t.longColor : t.shortColor);
    ctx.setLineWidth(isLong ? t.longStroke : t.shortStroke);
    ctx.beginPath();
    ctx.moveTo(x0, y0);
    ctx.lineTo(x1, y1);
    ctx.strokePath();
    a += step;
  }
}

void KSMeterDialTextSlide(double angle, int* wholeDegrees, int* d0, int* d90) {
  if (!std::isfinite(angle)) angle = 0;
  // fmod keeps the sign, so -30 becomes 330 only after the addition below; its distances are then
  // 30 and 120.
  angle = std::fmod(angle, 360.0);
  if (angle < 0) angle += 360;
  // A tiny negative angle plus 360 can round to exactly 360, which the remainder brings back to 0.
  const int D = static_cast<int>(std::trunc(angle)) % 360;
  *wholeDegrees = D;
  *d0 = D <= 180 ? D : 360 - D;
  if (D >= 90 && D <= 270) {
    *d90 = D - 90;
  } else if (D < 90) {
    *d90 = 90 - D;
  } else {
    *d90 = 450 - D;
  }
}

void KSMeterDrawDialDesc(KSMeterServices& services, ui::Canvas& ctx, const DOZERUZMeter* meter,
                         const _DEZUVUuid_t& unit, int titleSize, int titleX, int titleY, const ui::Color& titleColor,
                         int unitSize, int unitX, int unitY, const ui::Color& unitColor) {
  if (!meter) return;
  auto draw = [&](const DEZUVText& text, int size, int x, int y, const ui::Color& color) {
    const std::string s = text ? *text : std::string();
    const ui::TextStyle style = KSMeterTextStyle(size, color, ui::TextAlignment::Center);
    // Only the measured size centres the text; the drawn box is far taller, so its height does not
    // cut the text.
    const ui::Size m = ctx.measureText(s, {8000, 8000}, style);
    ctx.drawText(s, ui::Rect(x - m.width / 2, y - m.height / 2, m.width, kKSMeterMaxCoord), style);
  };
  if (services.isMeterTitleShowed(meter->uuid, unit))
    draw(services.getMeterShowTitle(meter->uuid, unit), titleSize, titleX, titleY, titleColor);
  if (services.isMeterUnitShowed(meter->uuid, unit))
    draw(services.getMeterShowUnit(meter->uuid, unit), unitSize, unitX, unitY, unitColor);
}

void KSMeterDrawDialPointer(KSMeterServices& services, ui::Canvas& ctx, const ui::Affine& transform,
                            const DOZERUZMeterPointer* p, int angle, const ui::Rect& square) {
  if (!p) return;
  if (p->kind == 0) {
    drawMeterPointerLine(ctx, transform, p->selfRenderValue.get(), angle, square);
  } else {
    drawMeterPointerPicture(services, ctx, transform, p->picRenderValue.get(), angle, square);
  }
}

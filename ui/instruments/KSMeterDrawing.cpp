/*
 * Turns meter data into numbers, texts, rectangles and strokes for the meter renderers. Values are
 * read by their kind, put in proportion to the meter's range and cut to bounded coordinates before
 * they reach the canvas. For the value texts, a template text and the box's shape choose an
 * arrangement, meterValueRects splits the box accordingly, a fitting function finds the font size,
 * and drawMeterValues paints with both. Nothing is remembered between calls, so the caller carries
 * rectangles and font size from one step to the next.
 */
#include "ui/instruments/KSMeterDrawing.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "platform/ui/Image.h"
#include "platform/ui/Utf8.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUnbounded = 3.4028234663852886e38;

// The clamp also bounds the zeros appended to a template and the scaling loop in
// isMeterScaleTextInteger.
int Decimals(const DOZERUZMeter* meter) {
  if (!meter || !meter->baseInfo) return 0;
  return std::clamp(meter->baseInfo->holdDecimalBitCnt, 0, kKSMeterMaxDecimals);
}

// Without base info the multiple is 1, but a stored 0 comes through as 0, so callers test for it
// before they divide.
int UnitMultiple(const DOZERUZMeter* meter) { return meter && meter->baseInfo ? meter->baseInfo->unitMultipeBit : 1; }

std::string Zeros(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), '0'); }

std::string Text(const DEZUVText& t) { return t ? *t : std::string(); }

}  // namespace

ui::Color KSMeterColor(int32_t c, double alpha) { return ui::Color::fromBGR(static_cast<uint32_t>(c), alpha); }

double KSMeterNumber(const DEZUVMonitorValue* v) { return v ? KSMeterNumberByKind(v, v->mvk) : 0; }

double KSMeterNumberByKind(const DEZUVMonitorValue* v, int kind) {
  if (!v) return 0;
  if (kind >= 0 && kind <= 2) return v->nValue;
  if (kind == 3) return v->dValue;
  return 0;
}

void KSMeterRange(const DOZERUZMeter* meter, double* minimum, double* maximum) {
  *minimum = *maximum = 0;
  // Both results are already 0 here, so a meter without base info gets an empty range, for which
  // KSMeterRatio returns 0.
  if (!meter || !meter->baseInfo) return;
  const DEZUVMonitorValue* lo = meter->baseInfo->minValue.get();
  // A missing minimum counts as kind 0, so the maximum is then read from nValue.
  const int kind = lo ? lo->mvk : 0;
  *minimum = KSMeterNumberByKind(lo, kind);
  *maximum = KSMeterNumberByKind(meter->baseInfo->maxValue.get(), kind);
}

double KSMeterRatio(double v, double minimum, double maximum) {
  const double range = maximum - minimum;
  // A meter whose maximum is its minimum has no ratio: it stays at the start.
  if (!(range != 0) || !std::isfinite(range)) return 0;
  // 30 in a range of 20 to 60 gives 0.25. A maximum below the minimum works as well: 75 between
  // 100 and 0 is -25 / -100, again 0.25.
  const double r = (v - minimum) / range;
  if (std::isnan(r)) return 0;
  return std::clamp(r, 0.0, 1.0);
}

int KSMeterScaleCnt(const DOZERUZMeter* meter) {
  if (!meter || !meter->baseInfo) return 0;
  return std::min(meter->baseInfo->scaleCnt, kKSMeterMaxScaleCnt);
}

int KSMeterTrunc(double v) {
  // NaN needs its own test because the clamp would let it through, and converting NaN or an
  // out-of-range number to int is undefined.
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -kKSMeterMaxCoord, kKSMeterMaxCoord));
}

double KSMeterCoord(double v) {
  if (std::isnan(v)) return 0;
  return std::clamp(v, -kKSMeterMaxCoord, kKSMeterMaxCoord);
}

ui::TextStyle KSMeterTextStyle(double size, const ui::Color& color, ui::TextAlignment alignment,
                               ui::LineBreak lineBreak) {
  ui::TextStyle style;
  // The clamp below cannot deal with NaN, so a size that is not finite becomes the smallest one
  // first.
  if (!std::isfinite(size)) size = 1;
  style.font = ui::Font::system(std::clamp(size, 1.0, static_cast<double>(kKSMeterMaxFontSize)));
  style.color = color;
  style.alignment = alignment;
  style.lineBreak = lineBreak;
  return style;
}

void KSMeterDrawSkinPicture(KSMeterServices& services, ui::Canvas& ctx, const ui::Affine& transform,
                            const DEZUVText& path, const ui::Rect& rect) {
  if (!path || path->empty()) return;
  // From here on there is no early return, so the restore at the end is reached even when the
  // picture is missing and the transform does not leak into later drawing.
  ctx.save();
  ctx.concat(transform);
  ui::Image image = services.skinImage(*path, rect.width(), rect.height());
  if (!image.isNull()) {
    const ui::Size size = image.size();
    // The drawn size is the one the image reports, which need not equal the size asked for.
    ctx.drawImage(image, ui::Rect(rect.x(), rect.y(), size.width, size.height));
  }
  ctx.restore();
}

std::string KSMeterTitleWithUnit(KSMeterServices& services, const DOZERUZMeter* meter, const _DEZUVUuid_t& unit) {
  if (!meter) return {};
  // The title is fetched without asking isMeterTitleShowed; only the unit depends on its switch
  // here.
  std::string title = Text(services.getMeterShowTitle(meter->uuid, unit));
  if (services.isMeterUnitShowed(meter->uuid, unit)) {
    const std::string u = Text(services.getMeterShowUnit(meter->uuid, unit));
    if (!u.empty()) title += "(" + u + ")";
  }
  return title;
}

DEZUVMonitorValue KSMeterValueOfMinKind(const DOZERUZMeter* meter, double v) {
  DEZUVMonitorValue value;
  // Kind 0 stands in when there is no meter, base info or minimum, the same default as in
  // KSMeterRange.
  value.mvk = meter && meter->baseInfo && meter->baseInfo->minValue ? meter->baseInfo->minValue->mvk : 0;
  if (value.mvk >= 0 && value.mvk <= 2) {
    value.nValue = KSMeterTrunc(v);
  } else {
    value.dValue = v;
  }
  return value;
}

double KSMeterPointerRatio(const DEZUVMonitorItemValue* cur, const DOZERUZMeter* meter) {
  if (!cur || !cur->dataValue) return 0;
  double lo, hi;
  KSMeterRange(meter, &lo, &hi);
  const DEZUVMonitorValue& dv = *cur->dataValue;
  if (dv.mvk == 3) return KSMeterRatio(dv.dValue, lo, hi);
  // The bounds are cut to whole numbers before they are subtracted: nValue 5 in 0.5 to 10.5
  // becomes 5 of 10, a ratio of 0.5. The minimum is already taken off, hence the 0 passed on.
  if (dv.mvk >= 0 && dv.mvk <= 2)
    return KSMeterRatio(std::trunc(dv.nValue - std::trunc(lo)), 0, std::trunc(std::trunc(hi) - std::trunc(lo)));
  return 0;
}

bool isMeterScaleTextInteger(const DOZERUZMeter* meter) {
  const int n = KSMeterScaleCnt(meter);
  // A negative count has no scale texts to check, so the answer is simply true.
  if (n < 0) return true;
  const int m = UnitMultiple(meter);
  // Without a unit multiple the shown values cannot be worked out here: the
  // facade's conversion formats them.
  if (m == 0) return false;
  double lo, hi;
  KSMeterRange(meter, &lo, &hi);
  // With a count of 0 the step stays 0 and the loop below looks at the minimum alone.
  const double step = n > 0 ? (hi - lo) / n : 0;
  const int decimals = Decimals(meter);
  double v = lo;
  for (int i = 0; i <= n; ++i) {
    // Only the kept decimals count. A scale value of 12.5 with one decimal gives 0.5 * 10 = 5 and
    // makes the answer false; with no decimals 0.5 is cut to 0 and it passes.
    double f = v / m - std::trunc(v / m);
    for (int d = 0; d < decimals; ++d) f *= 10;
    if (std::trunc(f) != 0) return false;
    v += step;
  }
  return true;
}

std::string meterScaleText(KSMeterServices& services, const DOZERUZMeter* meter, bool integer, double v) {
  if (!meter) return {};
  const int m = UnitMultiple(meter);
  // The short way for whole scales: 3000 with a multiple of 1000 becomes "3". Otherwise the number
  // goes through the facade's conversion, which is given the meter's unit and base info.
  if (integer && m != 0) return std::to_string(KSMeterTrunc(v / m));
  const DEZUVMonitorValue value = KSMeterValueOfMinKind(meter, v);
  DEZUVMonitorItemValue item;
  services.monitorValueToMonitorItemValue(&value, &item, meter->unitId, meter->baseInfo.get());
  return Text(item.stringValue);
}

namespace {

// The pointer is drawn pointing left (the dial's 180 degrees); this turns it
// onto the angle about the square's centre, then the view's transform.
void TurnOnto(ui::Canvas& ctx, const ui::Affine& transform, int angle, const ui::Rect& square) {
  // The centre goes to the origin for the turn and back again afterwards; in another order the
  // pointer would swing about the canvas origin. The caller must save the context before and
  // restore it after.
  const double cx = square.x() + square.width() / 2, cy = square.y() + square.height() / 2;
  ctx.translate(cx, cy);
  // An angle of 180 gives no turn, 90 a quarter turn and 0 half a turn.
  ctx.rotate((180.0 - angle) * kPi / 180.0);
  ctx.translate(-cx, -cy);
  ctx.concat(transform);
}

}  // namespace

void drawMeterPointerLine(ui::Canvas& ctx, const ui::Affine& transform, const DOZERUZMeterSelfRenderPointer* p,
                          int angle, const ui::Rect& square) {
  if (!p) return;
  const double s = square.width();
  // The centre takes half the width in both directions, while TurnOnto takes half the height for
  // y, so the rectangle must really be square for hub and turning point to meet.
  const double cx = square.x() + s / 2, cy = square.y() + s / 2;
  ctx.save();
  TurnOnto(ctx, transform, angle, square);
  const int width = KSMeterTrunc(p->ratioPointerLineStroke * s);
  // The pointer's sizes are shares of the square's width: a length ratio of 0.4 in a square of 200
  // puts the tip 80 points left of the centre.
  const double tipX = cx - KSMeterTrunc(p->ratioPointerLineL * s);
  ctx.setStrokeColor(KSMeterColor(p->clrPointerLine));
  ctx.setLineWidth(width);
  ctx.beginPath();
  ctx.moveTo(cx, cy);
  ctx.lineTo(tipX, cy);
  ctx.strokePath();
  // The head is a second stroke over the first, from the tip back toward the centre, and it keeps
  // the line width set above.
  ctx.setStrokeColor(KSMeterColor(p->clrPointerHead));
  ctx.beginPath();
  ctx.moveTo(KSMeterTrunc(tipX), KSMeterTrunc(cy));
  ctx.lineTo(KSMeterTrunc(tipX) + KSMeterCoord(p->ratioPointerLineHeadL * s), KSMeterTrunc(cy));
  ctx.strokePath();
  // The circle comes last so that it covers the line's inner end.
  const int r = KSMeterTrunc(p->radiusRatioPointerCircleJD * s);
  ctx.setFillColor(KSMeterColor(p->clrPointerCircleJD));
  ctx.fillEllipse(ui::Rect(cx - r, cy - r, 2.0 * r, 2.0 * r));
  ctx.restore();
}

void drawMeterPointerPicture(KSMeterServices& services, ui::Canvas& ctx, const ui::Affine& transform,
                             const DOZERUZMeterPicRenderPointer* p, int angle, const ui::Rect& square) {
  if (!p || !p->picFilePath || p->picFilePath->empty()) return;
  ui::Image image = services.skinImage(*p->picFilePath);
  // The pixel sizes are divisors below. Returning before the save also keeps saves and restores
  // paired.
  if (image.isNull() || image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return;
  const double pw = image.pixelWidth(), ph = image.pixelHeight();
  const double s = square.width();
  const double cx = square.x() + s / 2, cy = square.y() + s / 2;
  const double L = KSMeterCoord(p->lengthRatio * s), W = KSMeterCoord(p->widthRatio * s);
  ctx.save();
  TurnOnto(ctx, transform, angle, square);
  // centerX and centerY are pixels in the picture, scaled along with it so that this point falls
  // on the dial's centre: with 200 pixels across, centerX 150 and L 80, the left edge lies 60
  // points left of the centre. Vertically the picture sits one point higher still.
  ctx.drawImage(image, ui::Rect(KSMeterCoord(cx - L * p->centerX / pw), KSMeterCoord(cy - W * p->centerY / ph - 1), L, W));
  ctx.restore();
}

std::string meterValueTextTemplate(KSMeterServices& services, uint32_t itemId, const DOZERUZMeter* meter) {
  DEZUVMonitorItem item;
  // The service fills the item; if it reports failure the template is empty and the layout counts
  // no characters for it.
  if (!meter || !services.getRawMonitorItemByItemId(&item, itemId)) return {};
  const int m = UnitMultiple(meter);
  const int decimals = Decimals(meter);
  switch (item.valueMVK) {
    case 0: {
      DEZUVMonitorValue hi;
      services.getNumberMonitorItemMaxValue(&hi, itemId);
      // A maximum of 100000 with a multiple of 1000 and two decimals gives "100.00"; with a
      // multiple of 1 the number stands without decimals.
      const int n = KSMeterTrunc(KSMeterNumber(&hi));
      if (m == 1) return std::to_string(n);
      // A unit multiple of 0 divides nothing: the largest value as it is.
      return std::to_string(m != 0 ? n / m : n) + "." + Zeros(decimals);
    }
    case 3: {
      DEZUVMonitorValue lo, hi;
      services.getNumberMonitorItemMinValue(&lo, itemId);
      services.getNumberMonitorItemMaxValue(&hi, itemId);
      const double a = KSMeterNumber(&lo), b = KSMeterNumber(&hi);
      // The bound with the larger magnitude gives the digits, as either end of the range may be
      // the longer one.
      const double d = std::fabs(b) > std::fabs(a) ? b : a;
      const double q = m != 0 ? d / m : d;
      std::string t = std::to_string(KSMeterTrunc(std::trunc(q)));
      // A negative minimum needs room for its sign even when the maximum gives the digits: -50 to
      // 100 with one decimal yields "-100.0".
      if (a < 0 && q >= 0) t = "-" + t;
      if (decimals > 0) t += "." + Zeros(decimals);
      return t;
    }
    case 1: {
      std::string longest;
      size_t best = 0;
      auto entries = services.getMonitorItemsInEnumByItemId(itemId);
      if (entries) {
        for (const auto& e : *entries) {
          if (!e || !e->stringValue) continue;
          const size_t len = ui::Utf8::length(*e->stringValue);
          // The strict comparison keeps the first of equally long entries; an absent list leaves
          // the text empty.
          if (len > best) {
            best = len;
            longest = *e->stringValue;
          }
        }
      }
      return longest;
    }
    default:
      return {};
  }
}

namespace {

int ShownCount(const KSVIMeterMonitorValue& v) { return int(v.hasCur) + int(v.hasAvg) + int(v.hasMin) + int(v.hasMax); }

}  // namespace

int meterValueLayoutKind(KSMeterServices& services, uint32_t itemId, const DOZERUZMeter* meter,
                         const KSVIMeterMonitorValue& values, const ui::Rect& box) {
  const int n = ShownCount(values);
  std::string text = meterValueTextTemplate(services, itemId, meter);
  // Once a value besides the current one is shown, a title takes room too; the title of the
  // current value stands for all of them.
  if (values.hasAvg || values.hasMin || values.hasMax) text += services.localString("KSVIVALUE_TITLE_CUR");
  const float L = static_cast<float>(ui::Utf8::length(text));
  const float a = static_cast<float>(box.width()) / static_cast<float>(box.height());
  // A box without a shape (no height, or nothing at all) keeps the one row.
  if (!std::isfinite(a) || a <= 0) return 0;
  // Each score tells how far an arrangement's estimated width to height ratio is from the box's, 0
  // being a perfect match: s0 for one row, s1 for two by two, s3 for one column. With 10
  // characters, 4 values and a box ratio of 4 they are about 2.33, 0 and 0.72, so the grid wins.
  // The column wins a tie with the best of the others.
  if (n == 3 || n == 4) {
    const float s0 = std::fabs(L * n / 3 / a - 1), s1 = std::fabs(2 * L / 5 / a - 1),
                s3 = std::fabs(L / (2 * n + 1) / a - 1);
    if (s0 < s1) return s0 < s3 ? 0 : 3;
    return s1 < s3 ? 1 : 3;
  }
  // Two values have no grid to choose, only a row or a column.
  if (n == 2) {
    const float s0 = std::fabs(2 * L / 3 / a - 1), s3 = std::fabs(L / 5 / a - 1);
    return s0 < s3 ? 0 : 3;
  }
  return 0;
}

void meterValueRects(KSMeterServices& services, uint32_t itemId, const DOZERUZMeter* meter,
                     const KSVIMeterMonitorValue& values, const ui::Rect& box, ui::Rect* cur, ui::Rect* avg,
                     ui::Rect* min, ui::Rect* max) {
  const int n = ShownCount(values);
  // Leaves before the divisions by n, with the caller's rectangles untouched.
  if (n == 0) return;
  const int kind = meterValueLayoutKind(services, itemId, meter, values, box);
  const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
  struct Entry {
    bool has;
    ui::Rect* rect;
  } order[] = {{values.hasCur, cur}, {values.hasAvg, avg}, {values.hasMin, min}, {values.hasMax, max}};
  if (kind == 0) {
    // Widths are cut to whole points, so 100 split in three gives 33 each and one point stays free
    // at the right. The current value's rectangle is first set to zero width, which remains if
    // that value is not shown; other hidden values keep the rectangle passed in.
    const int cw = KSMeterTrunc(w / n);
    *cur = ui::Rect(x, y, 0, h);
    int k = 0;
    for (auto& e : order)
      if (e.has) *e.rect = ui::Rect(x + double(k++) * cw, y, cw, h);
  } else if (kind == 3) {
    const int rh = KSMeterTrunc(h / n);
    // k counts shown values only, so a hidden one leaves no gap between the rows.
    int k = 0;
    for (auto& e : order)
      if (e.has) *e.rect = ui::Rect(x, y + double(k++) * rh, w, rh);
  } else {
    const int cw = KSMeterTrunc(w / 2), rh = KSMeterTrunc(h / 2);
    if (n == 4) {
      *cur = ui::Rect(x, y, cw, rh);
      *avg = ui::Rect(x + cw, y, cw, rh);
      *min = ui::Rect(x, y + rh, cw, rh);
      *max = ui::Rect(x + cw, y + rh, cw, rh);
    } else {
      // Three values: the first shown spans the top row, the other two share
      // the bottom row in their order.
      int k = 0;
      // Without an average, for example, the current value gets the top row and the minimum and
      // maximum the bottom left and right.
      for (auto& e : order) {
        if (!e.has) continue;
        if (k == 0) {
          *e.rect = ui::Rect(x, y, w, rh);
        } else {
          *e.rect = ui::Rect(x + double(k - 1) * cw, y + rh, cw, rh);
        }
        ++k;
      }
    }
  }
}

void drawMeterTitledValue(ui::Canvas& ctx, const std::string& title, const std::string& value, int fontSize,
                          const ui::Color& titleColor, const ui::Color& valueColor, const ui::Rect& rect) {
  const double f = fontSize;
  const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
  // The title has two thirds of the value's size and is moved down by half the difference: for a
  // size of 30 it is drawn at 20, 5 points lower.
  const ui::TextStyle titleStyle = KSMeterTextStyle(f / 1.5, titleColor, ui::TextAlignment::Left);
  ctx.drawText(title, ui::Rect(x, y + (f - f / 1.5) / 2, w, h), titleStyle);
  // Measured in the style it was drawn in, since the value starts where the title ends.
  const double tw = ctx.measureText(title, {w, h}, titleStyle).width;
  ctx.drawText(value, ui::Rect(x + tw, y, w - tw, h), KSMeterTextStyle(f, valueColor, ui::TextAlignment::Left));
}

void drawMeterValues(KSMeterServices& services, ui::Canvas& ctx, const KSVIMeterMonitorValue& values, int fontSize,
                     const KSMeterValueColors& colors, const ui::Rect& cur, const ui::Rect& avg, const ui::Rect& min,
                     const ui::Rect& max) {
  struct Entry {
    bool has;
    const DEZUVMonitorItemValue* value;
    const ui::Rect* rect;
    const char* title;
  } order[] = {{values.hasCur, values.curValue.get(), &cur, "KSVIVALUE_TITLE_CUR"},
               {values.hasAvg, values.avgValue.get(), &avg, "KSVIVALUE_TITLE_AVG"},
               {values.hasMin, values.minValue.get(), &min, "KSVIVALUE_TITLE_MIN"},
               {values.hasMax, values.maxValue.get(), &max, "KSVIVALUE_TITLE_MAX"}};
  const int n = ShownCount(values);
  // The index also picks the colours, so the entries above must keep the order of
  // KSMeterValueColors.
  for (int i = 0; i < 4; ++i) {
    const Entry& e = order[i];
    if (!e.has) continue;
    // A shown value without data still has its title drawn, followed by an empty text.
    const std::string text = e.value ? Text(e.value->stringValue) : std::string();
    // A single value needs no title to tell it apart and is centred in its rectangle.
    if (n == 1) {
      ctx.drawText(text, *e.rect, KSMeterTextStyle(fontSize, colors.value[i], ui::TextAlignment::Center));
    } else {
      drawMeterTitledValue(ctx, services.localString(e.title), text, fontSize, colors.title[i], colors.value[i],
                           *e.rect);
    }
  }
}

int fitMeterFontSize(ui::Canvas& ctx, const std::string& text, int width, int height) {
  // Starting no higher than the largest font a meter draws bounds the search.
  int size = std::min(KSMeterTrunc(0.8 * height), kKSMeterMaxFontSize);
  if (size < 13) return size;
  // Goes down in steps of 2 until the text fits. Sizes below 13 are returned without measuring, so
  // the result may still be too large for the box: a height of 40 tries 32, 30 and so on to 14,
  // then returns 12.
  for (;;) {
    // Lines wrap at the width while the height is left open, so the full wrapped height comes back
    // to be compared with the box.
    const ui::Size m = ctx.measureText(text, {double(width), kUnbounded},
                                       KSMeterTextStyle(size, ui::Color::black(), ui::TextAlignment::Left,
                                                        ui::LineBreak::WordWrap));
    if (m.height <= height && m.width <= width) return size;
    size -= 2;
    if (size < 13) return size;
  }
}

int fitMeterValuesFontSize(KSMeterServices& services, ui::Canvas& ctx, const DOZERUZMeter*,
                           const KSVIMeterMonitorValue& values, int width, int height) {
  auto text = [](const std::shared_ptr<DEZUVMonitorItemValue>& v) { return v ? Text(v->stringValue) : std::string(); };
  // drawMeterValues draws a lone value without a title, so it is fitted without one.
  if (values.hasCur && !values.hasAvg && !values.hasMin && !values.hasMax)
    return fitMeterFontSize(ctx, text(values.curValue), width, height);
  const std::string title = services.localString("KSVIVALUE_TITLE_CUR");
  int best = INT_MAX;
  struct {
    bool has;
    // These are references into the caller's values, not copies, so the array must not outlive
    // them.
    const std::shared_ptr<DEZUVMonitorItemValue>& v;
  } order[] = {{true, values.curValue}, {values.hasAvg, values.avgValue},
               {values.hasMin, values.minValue}, {values.hasMax, values.maxValue}};
  // The smallest fitting size is taken so that one size suits all the shown values. The title is
  // measured at full size although drawMeterTitledValue draws it smaller, which leaves some room
  // to spare.
  for (auto& e : order)
    if (e.has) best = std::min(best, fitMeterFontSize(ctx, title + text(e.v), width, height));
  return best == INT_MAX ? fitMeterFontSize(ctx, std::string(), width, height) : best;
}

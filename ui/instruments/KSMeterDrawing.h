// KSMeterDrawing.h - the plain drawing functions the meter renderers share:
// colours, numbers by value kind, the bounds every count and size is clamped
// to, the skin picture, the scale texts of the dials, the two pointer
// painters and the layout and fitting of the value texts.
#pragma once

#include <cstdint>
#include <string>

#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZMeterPicRenderPointer.h"
#include "client/facade/DOZERUZMeterSelfRenderPointer.h"
#include "platform/ui/Affine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextStyle.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVIMeterMonitorValue.h"

// What a meter can show. Downloaded boards may carry any count; drawing
// clamps to these, so a frame costs bounded time whatever a board holds.
constexpr int kKSMeterMaxScaleCnt = 100;       // main scale steps (201 ticks on a dial)
constexpr int kKSMeterMaxAxisCnt = 100;        // divisions of the curve's time axis
constexpr int kKSMeterMaxDecimals = 9;         // kept decimals in a value template
constexpr int kKSMeterMaxDynaSeconds = 600;    // seconds of the curve's window
constexpr int kKSMeterMaxFontSize = 512;       // points
constexpr double kKSMeterMaxCoord = 1e6;       // points, before any whole-number conversion

// 0x00BBGGRR, red in the lowest byte.
ui::Color KSMeterColor(int32_t c, double alpha = 1.0);
// A number read by a value's own kind: nValue for 0 to 2, dValue for 3, else 0.
double KSMeterNumber(const DEZUVMonitorValue* v);
// The same number read by another value's kind.
double KSMeterNumberByKind(const DEZUVMonitorValue* v, int kind);
// The meter's minimum and maximum, read by the kind of its minimum value.
void KSMeterRange(const DOZERUZMeter* meter, double* minimum, double* maximum);
// (v - minimum) / (maximum - minimum) clamped to 0 ... 1; 0 without a range.
double KSMeterRatio(double v, double minimum, double maximum);
// The scale count clamped from above (a negative count stays: it draws nothing).
int KSMeterScaleCnt(const DOZERUZMeter* meter);
// A coordinate or size cut toward zero, clamped first; NaN gives 0.
int KSMeterTrunc(double v);
// A coordinate kept as a real number, clamped likewise; NaN gives 0.
double KSMeterCoord(double v);
// A font size as drawn: within 1 ... kKSMeterMaxFontSize.
ui::TextStyle KSMeterTextStyle(double size, const ui::Color& color, ui::TextAlignment alignment,
                               ui::LineBreak lineBreak = ui::LineBreak::TailTruncation);
// The skin picture stretched to the rectangle's size, drawn at its origin,
// under `transform`; nothing when the path is empty or there is no picture.
void KSMeterDrawSkinPicture(KSMeterServices& services, ui::Canvas& ctx, const ui::Affine& transform,
                            const DEZUVText& path, const ui::Rect& rect);
// The meter's title, with "(unit)" when the unit is shown and not empty.
std::string KSMeterTitleWithUnit(KSMeterServices& services, const DOZERUZMeter* meter, const _DEZUVUuid_t& unit);

// A number as a value of the kind of the meter's minimum value (nValue cut
// to a whole number for kinds 0 to 2, dValue otherwise), for conversion to text.
DEZUVMonitorValue KSMeterValueOfMinKind(const DOZERUZMeter* meter, double v);
// The pointer's share of the range for the shown current value, by its own
// kind (whole-number differences for kinds 0 to 2), clamped to 0 ... 1.
double KSMeterPointerRatio(const DEZUVMonitorItemValue* cur, const DOZERUZMeter* meter);

bool isMeterScaleTextInteger(const DOZERUZMeter* meter);
std::string meterScaleText(KSMeterServices& services, const DOZERUZMeter* meter, bool integer, double v);
void drawMeterPointerLine(ui::Canvas& ctx, const ui::Affine& transform, const DOZERUZMeterSelfRenderPointer* pointer,
                          int angle, const ui::Rect& square);
void drawMeterPointerPicture(KSMeterServices& services, ui::Canvas& ctx, const ui::Affine& transform,
                             const DOZERUZMeterPicRenderPointer* pointer, int angle, const ui::Rect& square);
std::string meterValueTextTemplate(KSMeterServices& services, uint32_t itemId, const DOZERUZMeter* meter);
int meterValueLayoutKind(KSMeterServices& services, uint32_t itemId, const DOZERUZMeter* meter,
                         const KSVIMeterMonitorValue& values, const ui::Rect& box);
void meterValueRects(KSMeterServices& services, uint32_t itemId, const DOZERUZMeter* meter,
                     const KSVIMeterMonitorValue& values, const ui::Rect& box, ui::Rect* cur, ui::Rect* avg,
                     ui::Rect* min, ui::Rect* max);
void drawMeterTitledValue(ui::Canvas& ctx, const std::string& title, const std::string& value, int fontSize,
                          const ui::Color& titleColor, const ui::Color& valueColor, const ui::Rect& rect);
// Colours in the order current, average, minimum, maximum.
struct KSMeterValueColors {
  ui::Color title[4];
  ui::Color value[4];
};
void drawMeterValues(KSMeterServices& services, ui::Canvas& ctx, const KSVIMeterMonitorValue& values, int fontSize,
                     const KSMeterValueColors& colors, const ui::Rect& cur, const ui::Rect& avg, const ui::Rect& min,
                     const ui::Rect& max);
int fitMeterFontSize(ui::Canvas& ctx, const std::string& text, int width, int height);
int fitMeterValuesFontSize(KSMeterServices& services, ui::Canvas& ctx, const DOZERUZMeter* meter,
                           const KSVIMeterMonitorValue& values, int width, int height);

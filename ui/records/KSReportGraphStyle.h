#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextStyle.h"
#include "ui/records/KSReportCalendar.h"

// The fixed look the report graphs share: colours, line widths, the grid's
// dash and the text styles. Each graph draws with its own steps.
namespace ks_report_graph {

inline ui::Color Background() { return ui::Color::rgb255(240, 253, 255); }
inline ui::Color MainAxis() { return ui::Color::rgb255(150, 150, 150); }
inline ui::Color Grid() { return ui::Color::rgb255(200, 200, 200); }
inline ui::Color Line() { return ui::Color::rgb255(142, 216, 227); }
inline ui::Color Text() { return ui::Color::gray(0.1); }
inline std::vector<double> GridDash() { return {12, 4, 2, 4}; }
inline std::vector<ui::GradientStop> AreaStops() {
    return {{0.0, ui::Color::rgb255(163, 223, 232)},
            {0.2, ui::Color::rgb255(163, 223, 232)},
            {1.0, ui::Color::rgb255(232, 247, 252)}};
}
constexpr double kUnlimited = 3.4028234663852886e38;

inline ui::TextStyle LabelStyle(ui::TextAlignment alignment, ui::LineBreak lineBreak = ui::LineBreak::TailTruncation) {
    return {ui::Font::system(12), Text(), alignment, lineBreak};
}
inline ui::TextStyle DescStyle() {
    return {ui::Font::system(14), Text(), ui::TextAlignment::Center, ui::LineBreak::TailTruncation};
}

// A real number as an int, truncated toward zero and kept within the int range
// (a figure beyond it, or not a number, would make the conversion undefined).
inline int TruncInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// The rounded background every graph lies on, filled and outlined.
inline void DrawBackground(ui::Canvas& c, const ui::Rect& bounds) {
    c.setFillColor(Background());
    c.beginPath();
    c.addRoundedRect(bounds, 5);
    c.fillPath();
    c.setStrokeColor(ui::Color::black());
    c.setLineWidth(1);
    c.beginPath();
    c.addRoundedRect(bounds, 5);
    c.strokePath();
}

// The room a label keeps from the graph's left and right edges, inside its
// outline.
constexpr double kEdgeGap = 3;

// Where a label `width` wide, centred at `centre`, begins so that it is drawn
// whole inside a graph `graphWidth` wide: the last label of a time axis,
// centred on the plot's right end, would run past the graph's edge and be
// cut ("11.19" for "11.190"); it moves left to end kEdgeGap short of it.
inline double LabelLeftInside(double centre, double width, double graphWidth) {
    const double left = centre - width / 2;
    const double most = graphWidth - kEdgeGap - width;
    return std::max(std::min(left, most), kEdgeGap);
}

// The graph's two main axes: the left edge and the bottom of the coordinate
// area.
inline void DrawMainAxis(ui::Canvas& c, const ui::Rect& cb) {
    c.setStrokeColor(MainAxis());
    c.setLineWidth(2);
    c.beginPath();
    c.moveTo(cb.x(), cb.y());
    c.lineTo(cb.x(), cb.y() + cb.height());
    c.lineTo(cb.x() + cb.width(), cb.y() + cb.height());
    c.strokePath();
}

// The value axis's ticks, 4 points left of x: count + 1 of them spread over
// span from top, or with no steps (count 0) one at middle.
inline void DrawYTicks(ui::Canvas& c, double x, double middle, double top, double span, int count) {
    c.beginPath();
    if (count == 0) {
        c.moveTo(x, middle);
        c.lineTo(x - 4, middle);
    } else {
        for (int i = 0; i <= count; ++i) {
            const double y = top + i * span / count;
            c.moveTo(x, y);
            c.lineTo(x - 4, y);
        }
    }
    c.strokePath();
}

// The value axis's steps from min up: at most five, each a round number of
// the labels' smallest unit (1, 2, 2.5 or 5 times a power of ten of it), the
// top raised to the last step. So every label reads the value of its own
// grid line ("2" at 1.6 km would not), and no two read the same ("0 0 0 0 0
// 0" under small figures). No steps (0) when the range is empty.
inline int LabelSteps(double minValue, double& maxValue, double unit) {
    if (!(maxValue > minValue)) return 0;
    const double span = maxValue - minValue;
    if (!(unit > 0) || !std::isfinite(span / unit)) return 5;
    const double wanted = span / 5 / unit;  // units per step
    double step = 1;
    if (wanted > 1) {
        const double power = std::pow(10.0, std::floor(std::log10(wanted)));
        step = 10 * power;
        for (double m : {1.0, 2.0, 2.5, 5.0}) {
            // 2.5 of a single unit is not a whole number of it.
            if (m * power >= wanted - 1e-9 && (m != 2.5 || power >= 10)) {
                step = m * power;
                break;
            }
        }
    }
    step *= unit;
    const int steps = std::clamp(static_cast<int>(std::ceil(span / step - 1e-9)), 1, 5);
    maxValue = minValue + step * steps;
    return steps;
}

// Every how many columns a tick and a date label stand: (int)(N / wanted + 0.5)
// with whole-number division, at least 1 (a count below one counts as one).
inline int LabelStride(int columns, int wanted) {
    const int n = columns > 1 ? columns : 1;
    const int shown = wanted > 1 ? wanted : 1;
    const int k = TruncInt(n / shown + 0.5);
    return k > 1 ? k : 1;
}

// The date labels under the columns of `area`: every k-th column and the
// last, each its column's own date (an even split of the range names the
// wrong day around a clock change) centred on the column, `gap` below the
// area. On narrow columns a date that would touch the one before is left out
// rather than run into it ("12-0812-09"). Each lies whole inside the graph,
// `graphWidth` wide.
inline void DrawColumnDates(ui::Canvas& c, const ui::Rect& area, int columns, int k, double gap, double minXValue,
                            int timeSpan, double graphWidth) {
    const ui::TextStyle style = LabelStyle(ui::TextAlignment::Center);
    const int n = std::max(columns, 1);
    const double col = area.width() / n;
    double lastRight = -kUnlimited;
    for (int i = 0; i < n; ++i) {
        if (i % k != 0 && i != n - 1) continue;
        const double date = KSReportCalendar::columnDate(minXValue, i, timeSpan);
        const std::string text = KSReportCalendar::dateLabel(date, timeSpan);
        if (text.empty()) continue;
        const ui::Size m = c.measureText(text, {kUnlimited, kUnlimited}, style);
        const double left = LabelLeftInside(area.x() + col * i + col / 2, m.width, graphWidth);
        if (left < lastRight + 4) continue;
        lastRight = left + m.width;
        c.drawText(text, ui::Rect(left, area.y() + area.height() + gap, m.width, m.height), style);
    }
}

}  // namespace ks_report_graph

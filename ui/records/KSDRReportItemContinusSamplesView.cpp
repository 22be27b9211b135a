/*
 * Draws one drive statistic as a step chart. draw first calls buildEnv, which derives the value
 * range, the step counts and the plot rectangle; the render methods then read these from the
 * members. valueOf turns a sample into a number, valueLabel turns a number into text, and
 * columnSteps places one step per calendar column. The data is drawn last because its area fill
 * leaves a clip in place that would cut off the labels and axes.
 */
#include "ui/records/KSDRReportItemContinusSamplesView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/records/KSReportCalendar.h"
#include "ui/records/KSReportGraphStyle.h"
#include "ui/shell/StaticTools.h"

using namespace ks_report_graph;

namespace {
// Indexed by itemKind, so the order must follow the cases of valueOf; renderDesc checks the range
// before it indexes.
const char* const kDescKeys[] = {"KSDRStatGraphDistanceFormat",      "KSDRStatGraphTimeFormat",
                                 "KSDRStatGraphGasFormat",           "KSDRStatGraphGasSpendFormat",
                                 "KSDRStatGraphUrgentAcceCntFormat", "KSDRStatGraphUrgentDeceCntFormat",
                                 "KSDRStatGraphTiredDriveCntFormat", "KSDRStatGraphIdlingLongCntFormat"};
}  // namespace

double KSDRReportItemContinusSamplesView::valueOf(const DEZUVDriveRecordSample& s) const {
    switch (itemKind) {
        case 0: return s.driveDistance;
        case 1: return static_cast<double>(static_cast<long long>(s.driveTime) + s.idlingTime);
        case 2: {
            // A period without distance counts as 0 rather than dividing by zero. Otherwise this
            // is fuel per 100 km with the distance in metres: 12 over 200000 m gives 12 / 200000 *
            // 100000 = 6.
            if (s.driveDistance == 0) return 0;
            const float fuel = s.idlingFuel + s.driveFuel;
            return static_cast<double>(fuel) / s.driveDistance * 100000;
        }
        case 3: return static_cast<double>(s.idlingFuelSpend + s.driveFuelSpend);
        case 4: return s.urgentAcceCnt;
        case 5: return s.urgentDeceCnt;
        case 6: return s.tiredDriveCnt;
        case 7: return s.idlingLongCnt;
        default: return 0;
    }
}

std::string KSDRReportItemContinusSamplesView::valueLabel(double v) const {
    char text[64];
    switch (itemKind) {
        // Metres rounded to the nearest kilometre: 1499 gives 1999 / 1000 = 1, and 1500 gives 2000
        // / 1000 = 2.
        case 0: std::snprintf(text, sizeof(text), "%d", TruncInt(v + 500) / 1000); break;
        // Seconds shown as hours: 5400 becomes 1.50.
        case 1: std::snprintf(text, sizeof(text), "%.02f", v / 3600); break;
        case 2:
        case 3: std::snprintf(text, sizeof(text), "%.02f", v); break;
        default: std::snprintf(text, sizeof(text), "%d", TruncInt(v)); break;
    }
    return text;
}

std::shared_ptr<DEZUVDriveRecordSample> KSDRReportItemContinusSamplesView::findSample(double date) const {
    return KSReportCalendar::findSample(sampleArray, date, timeSpan);
}

void KSDRReportItemContinusSamplesView::draw(ui::Canvas& c) {
    // buildEnv dereferences the begin time, so without one nothing is drawn, not even the
    // background.
    if (!beginTime) return;
    // The matching restore also removes the clip that renderDynmicValueFill leaves behind.
    c.save();
    m_ctx = &c;
    buildEnv();
    DrawBackground(c, bounds());
    renderScale();
    renderDesc();
    renderDynmicValue();
    c.restore();
    m_ctx = nullptr;
}

void KSDRReportItemContinusSamplesView::buildEnv() {
    const double W = bounds().width(), H = bounds().height();
    descBound = ui::Rect(4, 4, W - 8, 14);

    // The first non-null sample seeds both extremes; with no samples both stay 0.
    bool first = true;
    minYValue = maxYValue = 0;
    for (const auto& s : sampleArray) {
        if (!s) continue;
        const double v = valueOf(*s);
        if (first) {
            minYValue = maxYValue = v;
            first = false;
        } else {
            minYValue = std::min(minYValue, v);
            maxYValue = std::max(maxYValue, v);
        }
    }
    // Zero is kept inside the range so that the steps rise from a true baseline: values from 5 to
    // 12 give an axis from 0 to 12.
    if (minYValue > 0) minYValue = 0;
    if (maxYValue < 0) maxYValue = 0;
    // Labels closer together than this would show the same text.
    double unit = 1;  // the labels' smallest step
    switch (itemKind) {
        case 0: unit = 1000; break;  // whole km
        case 1: unit = 36; break;    // 0.01 h
        case 2:
        case 3: unit = 0.01; break;
        default: break;
    }
    yScaleCnt = LabelSteps(minYValue, maxYValue, unit);

    const ui::TextStyle style = LabelStyle(ui::TextAlignment::Left, ui::LineBreak::WordWrap);
    const double step = yScaleCnt > 0 ? (maxYValue - minYValue) / yScaleCnt : 0;
    double widest = 0;
    // Measures the labels of the whole scale, both ends included, so that the plot can start to
    // the right of the widest one.
    for (int i = 0; i <= yScaleCnt; ++i)
        widest = std::max(widest, m_ctx->measureText(valueLabel(minYValue + step * i), {kUnlimited, kUnlimited}, style).width);
    // Long labels may take at most a fifth of the frame: at a width of 300 the cap is 60.
    yMaxScaleW = std::min(std::trunc(widest), static_cast<double>(TruncInt(frame().width() / 5)));

    // At a height of 164 the plot runs from y = 32 to 142, which leaves 22 units below it for
    // ticks and dates. Its right edge ends at W - 12 whatever the label width.
    coordinateBound = ui::Rect(yMaxScaleW + 8, descBound.y() + descBound.height() + 14, W - (yMaxScaleW + 20),
                               H - 32 - 4 - 12 - 6);
    minXValue = *beginTime;
    // A missing end falls back to the begin time. The 1 added here is taken off again for
    // columnCount, which therefore gets the end date itself.
    maxXValue = endTime.value_or(*beginTime) + 1;
    xScaleFactCnt = KSReportCalendar::columnCount(minXValue, maxXValue - 1, timeSpan);
    xScaleCnt = std::min(xScaleFactCnt, 5);
}

int KSDRReportItemContinusSamplesView::labelStride() const { return LabelStride(xScaleFactCnt, xScaleCnt); }

void KSDRReportItemContinusSamplesView::renderScale() {
    renderAssitAxis();
    renderMainAxis();
    renderYAxisScaleText();
    renderXAxisScaleText();
}

void KSDRReportItemContinusSamplesView::renderAssitAxis() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const double bottom = cb.y() + cb.height();
    c.save();
    c.setStrokeColor(Grid());
    c.setLineWidth(1);
    c.setLineDash(0, GridDash());

    c.beginPath();
    // With no value steps a single line at mid-height stands in for the grid, and
    // renderYAxisScaleText puts its one label at the same height.
    if (yScaleCnt == 0) {
        c.moveTo(cb.x(), cb.y() + cb.height() / 2);
        c.lineTo(cb.x() + cb.width(), cb.y() + cb.height() / 2);
    } else {
        const float step = static_cast<float>(cb.height() / yScaleCnt);
        // Lines run from the top down and leave out the bottom edge: a height of 110 with 5 steps
        // gives offsets 0, 22, 44, 66 and 88.
        for (int i = 0; i < yScaleCnt; ++i) {
            const double y = cb.y() + static_cast<double>(step * static_cast<float>(i));
            c.moveTo(cb.x(), y);
            c.lineTo(cb.x() + cb.width(), y);
        }
    }
    c.strokePath();

    // At least one column, so that the width is never divided by zero.
    const int n = std::max(xScaleFactCnt, 1);
    const double col = cb.width() / n;
    const int k = labelStride();
    c.beginPath();
    for (int i = 0; i < n; ++i) {
        // Every k-th column gets a tick, and so does the last one: 12 columns with k = 3 mark 0,
        // 3, 6, 9 and 11.
        if (i % k != 0 && i != n - 1) continue;
        const double x = cb.x() + col * i + col / 2;
        c.moveTo(x, bottom);
        c.lineTo(x, bottom + 6);
    }
    c.strokePath();

    DrawYTicks(c, cb.x(), cb.y() + cb.height() / 2, cb.y(), cb.height(), yScaleCnt);
    c.restore();
}

void KSDRReportItemContinusSamplesView::renderMainAxis() {
    DrawMainAxis(*m_ctx, coordinateBound);
}

void KSDRReportItemContinusSamplesView::renderYAxisScaleText() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const ui::TextStyle style = LabelStyle(ui::TextAlignment::Right);
    if (yScaleCnt > 0) {
        // Negative, because the labels go from the top down: a range of 0 to 100 in 5 steps gives
        // -20 and the labels 100, 80, 60, 40, 20, 0.
        const double step = (minYValue - maxYValue) / yScaleCnt;
        double v = maxYValue;
        for (int i = 0; i <= yScaleCnt; ++i) {
            // Repeated addition can drift slightly past the minimum, and a tiny negative value
            // would print as "-0.00"; the clamp prevents that.
            const std::string text = valueLabel(std::clamp(v, minYValue, maxYValue));
            const double h = c.measureText(text, {kUnlimited, kUnlimited}, style).height;
            c.drawText(text, ui::Rect(1, cb.y() + i * cb.height() / yScaleCnt - h / 2, yMaxScaleW + 1, h), style);
            v += step;
        }
    } else {
        const std::string text = valueLabel(minYValue);
        const double h = c.measureText(text, {kUnlimited, kUnlimited}, style).height;
        c.drawText(text, ui::Rect(1, cb.y() + cb.height() / 2 - h / 2, cb.x() - 5, h), style);
    }
}

void KSDRReportItemContinusSamplesView::renderXAxisScaleText() {
    DrawColumnDates(*m_ctx, coordinateBound, xScaleFactCnt, labelStride(), 6, minXValue, timeSpan, bounds().width());
}

void KSDRReportItemContinusSamplesView::renderDesc() {
    const std::string word = KSReportCalendar::periodWordKey(timeSpan);
    // Without a word for the period or a known kind there is no format to fill, so the description
    // is left out.
    if (word.empty() || itemKind < 0 || itemKind > 7) return;
    ui::Canvas& c = *m_ctx;
    const std::string text = KSReportCalendar::periodText(kDescKeys[itemKind], word);
    const ui::TextStyle style = DescStyle();
    const double h = c.measureText(text, {descBound.width(), descBound.height()}, style).height;
    c.drawText(text, ui::Rect(descBound.x(), descBound.y() + (descBound.height() - h) / 2, descBound.width(), h), style);
}

std::vector<ui::Point> KSDRReportItemContinusSamplesView::columnSteps() const {
    const ui::Rect& cb = coordinateBound;
    const int n = std::max(xScaleFactCnt, 1);
    const double col = cb.width() / n;
    const double base = cb.y() + cb.height() - 1;
    const double range = maxYValue - minYValue;
    std::vector<ui::Point> steps;
    steps.reserve(static_cast<size_t>(n));
    double date = minXValue;
    for (int i = 0; i < n; ++i) {
        // A column without a sample stays on the baseline. Otherwise the height is proportional to
        // the value: 25 in a range of 0 to 50 on a 110 high plot lies 55 above the baseline.
        double y = base;
        if (auto s = findSample(date))
            y = range != 0 ? base - (valueOf(*s) - minYValue) * cb.height() / range : cb.y() + cb.height() / 2;
        steps.push_back({cb.x() + col * i, y});
        // Moves on by calendar period rather than by a fixed number of seconds, since months and
        // years differ in length.
        date = KSReportCalendar::nextColumnDate(date, timeSpan);
    }
    return steps;
}

void KSDRReportItemContinusSamplesView::renderDynmicValue() {
    // The range includes zero, so both ends being 0 means that there are no samples or that each
    // value is 0; only the grid and texts are shown then.
    if (minYValue == 0 && maxYValue == 0) return;
    renderDynmicValueFill();
    renderDynmicValueFrame();
}

void KSDRReportItemContinusSamplesView::renderDynmicValueFill() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const double bottom = cb.y() + cb.height();
    const double col = cb.width() / std::max(xScaleFactCnt, 1);
    // The outline starts at the bottom left, adds the left and right end of each step, and closes
    // along the bottom.
    c.beginPath();
    c.moveTo(cb.x(), bottom - 1);
    for (const ui::Point& p : columnSteps()) {
        c.lineTo(p.x, p.y);
        c.lineTo(p.x + col, p.y);
    }
    c.lineTo(cb.x() + cb.width() - 1, bottom - 1);
    c.closePath();
    // The clip stays for the step line and the rest of the pass.
    c.clipPath();
    // The gradient spans the whole plot height, so a colour belongs to a height in the plot and
    // low steps show only its lower part.
    c.drawLinearGradient({0, cb.y()}, {0, cb.y() + cb.height() - 1}, AreaStops());
}

void KSDRReportItemContinusSamplesView::renderDynmicValueFrame() {
    ui::Canvas& c = *m_ctx;
    const double col = coordinateBound.width() / std::max(xScaleFactCnt, 1);
    c.setStrokeColor(Line());
    c.setLineWidth(1);
    c.beginPath();
    bool first = true;
    // Each column starts at the x where the previous one ended, so the line to its left end draws
    // the vertical riser between the two steps.
    for (const ui::Point& p : columnSteps()) {
        if (first) c.moveTo(p.x, p.y);
        else c.lineTo(p.x, p.y);
        first = false;
        c.lineTo(p.x + col, p.y);
    }
    c.strokePath();
}

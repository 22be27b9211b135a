/*
 * Draws a chart with one flat step for each calendar column of the range. A drawing pass first
 * derives the value range, label width and plot area from the samples, then paints the scale,
 * description, filled area and step line from those fields. The render helpers work through a
 * canvas pointer that is set only for the length of draw(), so they must not run outside it.
 */
#include "ui/records/KSFuelReportGraphicTableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/records/KSReportCalendar.h"
#include "ui/records/KSReportGraphStyle.h"
#include "ui/shell/StaticTools.h"

using namespace ks_report_graph;

namespace {
const char* const kDescKeys[] = {"KSFuelStatGraphGasSpendDescFormat", "KSFuelStatGraphGasUseDescFormat",
                                 "KSFuelStatGraphGasDescFormat"};

std::string Label(double v) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.02f", v);
    return text;
}
}  // namespace

// Kind 2 scales use over metres to 100 km: a use of 6 over a distance of 75000 gives 6 / 75000 *
// 100000 = 8. A distance of 0 yields 0, which keeps the division out of reach.
double KSFuelReportGraphicTableView::valueOf(const DEZUVFuelGasSample& s) const {
    switch (kind) {
        case 0: return static_cast<double>(s.dynamicGasSpend + s.staticGasSpend);
        case 1: return static_cast<double>(s.dynamicGasUse + s.staticGasUse);
        case 2: {
            if (s.distance == 0) return 0;
            const float use = s.dynamicGasUse + s.staticGasUse;
            return static_cast<double>(use) / s.distance * 100000;
        }
        default: return 0;
    }
}

std::shared_ptr<DEZUVFuelGasSample> KSFuelReportGraphicTableView::findSample(double date) const {
    return KSReportCalendar::findSample(sampleArray, date, timeSpan);
}

// buildEnv has to come before the render steps, which read the fields it sets. The outer save and
// restore also end the clip that the fill step leaves on the canvas. Without a begin date nothing
// is drawn, not even the background.
void KSFuelReportGraphicTableView::draw(ui::Canvas& c) {
    if (!beginDate) return;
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

void KSFuelReportGraphicTableView::buildEnv() {
    const double W = bounds().width(), H = bounds().height();
    descBound = ui::Rect(4, 4, W - 8, 14);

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
    // Zero is pulled into the range so that columns grow from a zero line: samples of 12 to 30
    // give a range of 0 to 30. Both ends stay 0 when there are no samples or all values are 0.
    if (minYValue > 0) minYValue = 0;
    if (maxYValue < 0) maxYValue = 0;
    yScaleCnt = LabelSteps(minYValue, maxYValue, 0.01);  // labels of two decimals

    const ui::TextStyle style = LabelStyle(ui::TextAlignment::Left, ui::LineBreak::WordWrap);
    const double step = yScaleCnt > 0 ? (maxYValue - minYValue) / yScaleCnt : 0;
    double widest = 0;
    for (int i = 0; i <= yScaleCnt; ++i)
        widest = std::max(widest, m_ctx->measureText(Label(minYValue + step * i), {kUnlimited, kUnlimited}, style).width);
    // The label column takes at most a fifth of the frame: at a width of 320 it is held to 64,
    // even when the widest label measures more.
    yScaleMaxW = std::min(std::trunc(widest), static_cast<double>(TruncInt(frame().width() / 5)));

    // The plot's left edge follows the label width. With W = 320, H = 200 and labels 30 wide it
    // starts at x 38 and is 270 wide, ending 12 short of the right side; it runs from y 32 to 178,
    // which leaves 22 below for the dates.
    coordinateBound = ui::Rect(yScaleMaxW + 8, 32, W - yScaleMaxW - 20, H - 54);
    minXValue = *beginDate;
    // The upper end lies one past the end date, and columnCount gets it with that one taken off
    // again. A missing end date is replaced by the begin date.
    maxXValue = endDate.value_or(*beginDate) + 1;
    xScaleFactCnt = KSReportCalendar::columnCount(minXValue, maxXValue - 1, timeSpan);
    xScaleCnt = std::min(xScaleFactCnt, 5);
}

int KSFuelReportGraphicTableView::labelStride() const { return LabelStride(xScaleFactCnt, xScaleCnt); }

void KSFuelReportGraphicTableView::renderScale() {
    renderAssitAxis();
    renderMainAxis();
    renderYAxisScaleText();
    renderXAxisScaleText();
}

void KSFuelReportGraphicTableView::renderAssitAxis() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const double bottom = cb.y() + cb.height();
    c.save();
    c.setStrokeColor(Grid());
    c.setLineWidth(1);
    c.setLineDash(0, GridDash());

    c.beginPath();
    // Without value steps a single line crosses the middle, level with the one label
    // renderYAxisScaleText writes. Otherwise the lines go from the top down and leave out the
    // bottom edge: 4 steps over a height of 146 put them at 0, 36.5, 73 and 109.5.
    if (yScaleCnt == 0) {
        c.moveTo(cb.x(), cb.y() + cb.height() / 2);
        c.lineTo(cb.x() + cb.width(), cb.y() + cb.height() / 2);
    } else {
        const float step = static_cast<float>(cb.height() / yScaleCnt);
        for (int i = 0; i < yScaleCnt; ++i) {
            const double y = cb.y() + static_cast<double>(step * static_cast<float>(i));
            c.moveTo(cb.x(), y);
            c.lineTo(cb.x() + cb.width(), y);
        }
    }
    c.strokePath();

    const int n = std::max(xScaleFactCnt, 1);
    const double col = cb.width() / n;
    const int k = labelStride();
    c.beginPath();
    for (int i = 0; i < n; ++i) {
        // Ticks stand under the middle of each k-th column and also under the last one: 12 columns
        // with a stride of 3 get ticks at columns 0, 3, 6, 9 and 11.
        if (i % k != 0 && i != n - 1) continue;
        const double x = cb.x() + col * i + col / 2;
        c.moveTo(x, bottom);
        c.lineTo(x, bottom + 6);
    }
    c.strokePath();

    DrawYTicks(c, cb.x(), cb.y() + cb.height() / 2, cb.y(), cb.height(), yScaleCnt);
    c.restore();
}

void KSFuelReportGraphicTableView::renderMainAxis() {
    DrawMainAxis(*m_ctx, coordinateBound);
}

void KSFuelReportGraphicTableView::renderYAxisScaleText() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const ui::TextStyle style = LabelStyle(ui::TextAlignment::Right);
    if (yScaleCnt > 0) {
        // Negative, because the labels are written from the top down: a range of 0 to 30 in 3
        // steps reads 30, 20, 10, 0.
        const double step = (minYValue - maxYValue) / yScaleCnt;
        double v = maxYValue;
        for (int i = 0; i <= yScaleCnt; ++i) {
            // Values below zero are written as 0.00, so the rounding error of repeated adding
            // cannot turn the bottom label into "-0.00".
            const std::string text = Label(v < 0 ? 0 : v);
            const double h = c.measureText(text, {kUnlimited, kUnlimited}, style).height;
            c.drawText(text, ui::Rect(1, cb.y() + i * cb.height() / yScaleCnt - h / 2, yScaleMaxW + 1, h), style);
            v += step;
        }
    } else {
        const std::string text = Label(minYValue);
        const double h = c.measureText(text, {kUnlimited, kUnlimited}, style).height;
        c.drawText(text, ui::Rect(1, cb.y() + cb.height() / 2 - h / 2, cb.x() - 5, h), style);
    }
}

void KSFuelReportGraphicTableView::renderXAxisScaleText() {
    DrawColumnDates(*m_ctx, coordinateBound, xScaleFactCnt, labelStride(), 6, minXValue, timeSpan, bounds().width());
}

void KSFuelReportGraphicTableView::renderDesc() {
    const std::string word = KSReportCalendar::periodWordKey(timeSpan);
    // The kind test also keeps the index inside kDescKeys; a span without a period word leaves the
    // description blank.
    if (word.empty() || kind < 0 || kind > 2) return;
    ui::Canvas& c = *m_ctx;
    const std::string text = KSReportCalendar::periodText(kDescKeys[kind], word);
    const ui::TextStyle style = DescStyle();
    const double h = c.measureText(text, {descBound.width(), descBound.height()}, style).height;
    c.drawText(text, ui::Rect(descBound.x(), descBound.y() + (descBound.height() - h) / 2, descBound.width(), h), style);
}

// Gives the left end of each column's step. A column without a sample lies on the base line, one
// above the plot's bottom edge. With a range of 0 to 30, a height of 150 and the base at 181, a
// value of 12 lands at 181 - 12 * 150 / 30 = 121. The date moves on by calendar column, since
// months and years differ in length.
std::vector<ui::Point> KSFuelReportGraphicTableView::columnSteps() const {
    const ui::Rect& cb = coordinateBound;
    const int n = std::max(xScaleFactCnt, 1);
    const double col = cb.width() / n;
    const double base = cb.y() + cb.height() - 1;
    const double range = maxYValue - minYValue;
    std::vector<ui::Point> steps;
    steps.reserve(static_cast<size_t>(n));
    double date = minXValue;
    for (int i = 0; i < n; ++i) {
        double y = base;
        if (auto s = findSample(date))
            y = range != 0 ? base - (valueOf(*s) - minYValue) * cb.height() / range : cb.y() + cb.height() / 2;
        steps.push_back({cb.x() + col * i, y});
        date = KSReportCalendar::nextColumnDate(date, timeSpan);
    }
    return steps;
}

void KSFuelReportGraphicTableView::renderDynmicValue() {
    // The range includes zero, so both ends at 0 mean that no sample has a value to show; only the
    // scale and the description remain.
    if (minYValue == 0 && maxYValue == 0) return;
    renderDynmicValueFill();
    renderDynmicValueFrame();
}

// Each point adds the left and right corner of its column, which makes a staircase closed along
// the base line. The path serves as a clip, and the gradient painted through it spans the plot
// rather than the staircase, so a given height has the same colour whatever the samples are.
void KSFuelReportGraphicTableView::renderDynmicValueFill() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const double bottom = cb.y() + cb.height();
    const double col = cb.width() / std::max(xScaleFactCnt, 1);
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
    c.drawLinearGradient({0, cb.y()}, {0, cb.y() + cb.height() - 1}, AreaStops());
}

// The right end of one step and the left end of the next share an x, so the line between them is
// the vertical riser. Runs after the fill, whose clip still holds and cuts away the part of the
// stroke outside the area.
void KSFuelReportGraphicTableView::renderDynmicValueFrame() {
    ui::Canvas& c = *m_ctx;
    const double col = coordinateBound.width() / std::max(xScaleFactCnt, 1);
    c.setStrokeColor(Line());
    c.setLineWidth(1);
    c.beginPath();
    bool first = true;
    for (const ui::Point& p : columnSteps()) {
        if (first) c.moveTo(p.x, p.y);
        else c.lineTo(p.x, p.y);
        first = false;
        c.lineTo(p.x + col, p.y);
    }
    c.strokePath();
}

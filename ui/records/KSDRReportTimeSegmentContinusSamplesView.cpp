/*
 * Draws a dot chart of driving hours: calendar columns along x, the 24 hours of a day up a fixed
 * scale, and a dot for each hour of a sample with driving. draw lets buildEnv lay out the pass
 * first, then paints background, scale, title and dots from the fields it filled. The helpers take
 * the canvas from m_ctx, which is set only while draw runs, so they must not be called from
 * elsewhere. Ticks, dates and dots rest on the same column count for the time span, which keeps a
 * dot above its date.
 */
#include "ui/records/KSDRReportTimeSegmentContinusSamplesView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/records/KSReportCalendar.h"
#include "ui/records/KSReportGraphStyle.h"
#include "ui/shell/StaticTools.h"

using namespace ks_report_graph;

std::shared_ptr<DEZUVDriveRecordSample> KSDRReportTimeSegmentContinusSamplesView::findSample(double date) const {
    return KSReportCalendar::findSample(sampleArray, date, timeSpan);
}

void KSDRReportTimeSegmentContinusSamplesView::draw(ui::Canvas& c) {
    // Without a begin there is no range to lay out; leaving before save keeps the canvas's save
    // and restore paired.
    if (!beginTime) return;
    c.save();
    m_ctx = &c;
    buildEnv();
    DrawBackground(c, bounds());
    renderScale();
    renderDesc();
    // Drawn last so that the dots lie on top of the grid lines.
    renderDynmicValue();
    c.restore();
    m_ctx = nullptr;
}

void KSDRReportTimeSegmentContinusSamplesView::buildEnv() {
    const double W = bounds().width(), H = bounds().height();
    descBound = ui::Rect(4, 4, W - 8, 14);
    yScaleCnt = 7;
    minYValue = 0;
    maxYValue = 24;
    yMaxScaleW =
        std::trunc(m_ctx->measureText("24", {kUnlimited, kUnlimited}, LabelStyle(ui::TextAlignment::Left, ui::LineBreak::WordWrap))
                       .width);
    // Leaves room for the hour labels on the left, 12 on the right, 32 above for the title and 20
    // below for ticks and dates. With "24" measured 13 wide in a view 320 wide, the plot runs from
    // x 21 to x 308.
    coordinateBound = ui::Rect(yMaxScaleW + 8, 32, W - (yMaxScaleW + 20), H - 32 - 4 - 12 - 4);
    minXValue = *beginTime;
    // The bound lies one past the end, and a missing end falls back to the begin; the column count
    // below takes the 1 off again.
    maxXValue = endTime.value_or(*beginTime) + 1;
    xScaleFactCnt = KSReportCalendar::columnCount(minXValue, maxXValue - 1, timeSpan);
    xScaleCnt = std::min(xScaleFactCnt, 5);
}

int KSDRReportTimeSegmentContinusSamplesView::labelStride() const { return LabelStride(xScaleFactCnt, xScaleCnt); }

void KSDRReportTimeSegmentContinusSamplesView::renderScale() {
    renderAssitAxis();
    renderMainAxis();
    renderYAxisScaleText();
    renderXAxisScaleText();
}

void KSDRReportTimeSegmentContinusSamplesView::renderAssitAxis() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const double bottom = cb.y() + cb.height();
    // Seven lines need six steps, so one step stands for 4 hours.
    const float step = static_cast<float>(cb.height() / 6);
    c.save();
    c.setStrokeColor(Grid());
    c.setLineWidth(1);
    c.setLineDash(0, GridDash());

    c.beginPath();
    for (int i = 0; i <= 6; ++i) {
        const double y = cb.y() + static_cast<double>(step * static_cast<float>(i));
        c.moveTo(cb.x(), y);
        c.lineTo(cb.x() + cb.width(), y);
    }
    c.strokePath();

    // At least one column, since the width is divided by it.
    const int n = std::max(xScaleFactCnt, 1);
    const double col = cb.width() / n;
    const int k = labelStride();
    c.beginPath();
    for (int i = 0; i < n; ++i) {
        // A tick stands at every k-th column and also at the last: 9 columns with a stride of 3
        // get ticks at 0, 3, 6 and 8.
        if (i % k != 0 && i != n - 1) continue;
        const double x = cb.x() + col * i + col / 2;
        c.moveTo(x, bottom);
        c.lineTo(x, bottom + 4);
    }
    c.strokePath();

    c.beginPath();
    for (int i = 0; i <= 6; ++i) {
        const double y = cb.y() + static_cast<double>(step * static_cast<float>(i));
        c.moveTo(cb.x(), y);
        c.lineTo(cb.x() - 4, y);
    }
    c.strokePath();
    c.restore();
}

void KSDRReportTimeSegmentContinusSamplesView::renderMainAxis() {
    DrawMainAxis(*m_ctx, coordinateBound);
}

void KSDRReportTimeSegmentContinusSamplesView::renderYAxisScaleText() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const ui::TextStyle style = LabelStyle(ui::TextAlignment::Right);
    const float step = static_cast<float>(cb.height() / 6);
    for (int i = 0; i <= 6; ++i) {
        const std::string text = std::to_string(24 - 4 * i);
        const double h = c.measureText(text, {kUnlimited, kUnlimited}, style).height;
        c.drawText(text,
                   ui::Rect(1, cb.y() + static_cast<double>(step * static_cast<float>(i)) - h / 2, cb.x() - 5, h),
                   style);
    }
}

void KSDRReportTimeSegmentContinusSamplesView::renderXAxisScaleText() {
    DrawColumnDates(*m_ctx, coordinateBound, xScaleFactCnt, labelStride(), 4, minXValue, timeSpan, bounds().width());
}

void KSDRReportTimeSegmentContinusSamplesView::renderDesc() {
    const std::string word = KSReportCalendar::periodWordKey(timeSpan);
    if (word.empty()) return;
    ui::Canvas& c = *m_ctx;
    const std::string text = KSReportCalendar::periodText("KSDRStatGraphChuxingShijianFormat", word);
    const ui::TextStyle style = DescStyle();
    const double h = c.measureText(text, {descBound.width(), descBound.height()}, style).height;
    c.drawText(text, ui::Rect(descBound.x(), descBound.y() + (descBound.height() - h) / 2, descBound.width(), h), style);
}

void KSDRReportTimeSegmentContinusSamplesView::renderDynmicValue() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const int n = std::max(xScaleFactCnt, 1);
    const double col = cb.width() / n;
    c.setFillColor(Line());
    for (const auto& s : sampleArray) {
        if (!s || !s->beginTime) continue;
        // On its own column's middle, where that column's date is written: a
        // share of the range would draw it left of its day. A sample outside
        // the range is not drawn.
        if (*s->beginTime < minXValue) continue;
        // The count includes the sample's own column, so a sample in the range's first column
        // counts 1 and gets index 0.
        const int column = KSReportCalendar::columnCount(minXValue, *s->beginTime, timeSpan) - 1;
        if (column >= n) continue;
        const double x = cb.x() + col * column + col / 2 - 4;
        for (int j = 0; j < 24; ++j) {
            if (s->driveHour[j] == 0) continue;
            // Taking 4 off x and y centres the 8 by 8 dot. In a plot 240 high, hour 6 lies 60
            // above hour 0, which itself sits 1 above the bottom.
            c.fillEllipse(ui::Rect(x, cb.y() + cb.height() - 1 - cb.height() * j / 24 - 4, 8, 8));
        }
    }
}

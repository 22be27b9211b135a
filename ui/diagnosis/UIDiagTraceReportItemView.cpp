/*
 * Draws a check item's recorded samples as a graph, working out the whole layout anew in each
 * draw. buildEnv first finds the value range, the time span and the plot rectangle; the render
 * methods then read these fields and draw through m_ctx, which is set only during a pass.
 * yScaleCnt steers them all: 0 selects the flat form, and any other value promises a real span in
 * both value and time, which samplePoint needs for its divisions.
 */
#include "ui/diagnosis/UIDiagTraceReportItemView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/records/KSReportGraphStyle.h"
#include "ui/shell/StaticTools.h"

namespace {
// Given as width and height when measuring, so that a label comes back in its natural size.
constexpr double kUnbounded = 3.4028234663852886e38;
const ui::Color kText = ui::Color::gray(0.1);

ui::TextStyle style(double size, ui::TextAlignment a, ui::LineBreak lb = ui::LineBreak::TailTruncation) {
    ui::TextStyle s;
    s.font = ui::Font::system(size);
    s.color = kText;
    s.alignment = a;
    s.lineBreak = lb;
    return s;
}
}  // namespace

UIDiagTraceReportItemView::UIDiagTraceReportItemView(const ui::Rect& frame) : ui::View(frame) {}

// Resets the layout but not the item or the samples. The zeros matter: if no sample can be read,
// buildEnv leaves them, and the graph is flat with the label of value 0.
void UIDiagTraceReportItemView::clear() {
    yScaleCnt = 0;
    descBound = {};
    coordinateBound = {};
    minYValue = maxYValue = 0;
    minXValue = maxXValue = 0;
}

// A missing holder and a missing list both count as no samples. The methods that take an index do
// not check again, so it must be below this count.
size_t UIDiagTraceReportItemView::sampleCount() const {
    return monitorValueSamples && monitorValueSamples->samples ? monitorValueSamples->samples->size() : 0;
}

bool UIDiagTraceReportItemView::sampleValue(size_t i, double* v) const {
    *v = 0;
    const auto& s = (*monitorValueSamples->samples)[i];
    if (!s) return false;
    // Without an item the samples are read as whole numbers.
    const int kind = monitorItem ? monitorItem->valueMVK : 0;
    if (kind == 3) {
        // A NaN or an infinity let through here would spoil the value range and with it the
        // position of every point.
        if (!std::isfinite(s->dValue)) return false;
        *v = s->dValue;
        return true;
    }
    if (kind >= 0 && kind <= 2) {
        *v = s->nValue;
        return true;
    }
    return false;
}

// Time elapsed since the first sample, in thousandths turned into whole units: begin times of 5000
// and 7500 give 2.5. A missing sample, or a missing first one, counts as 0.
double UIDiagTraceReportItemView::sampleSeconds(size_t i) const {
    const auto& all = *monitorValueSamples->samples;
    const auto& s = all[i];
    const auto& first = all.front();
    if (!s || !first) return 0;
    // In doubles: two times from a damaged report may lie further apart
    // than an int64 holds.
    return (static_cast<double>(s->beginTime) - static_cast<double>(first->beginTime)) / 1000.0;
}

// Uses the two member values as scratch space, so each call overwrites the last one. For kinds 0
// to 2 the fraction is cut off, so a scale value of 7.5 is written as 7; the clamp keeps the cast
// within what an int can hold.
std::string UIDiagTraceReportItemView::valueText(double v) {
    const int kind = monitorItem ? monitorItem->valueMVK : 0;
    monitorValue.clear();
    monitorValue.mvk = kind;
    if (kind >= 0 && kind <= 2) {
        monitorValue.nValue = static_cast<int>(std::clamp(v, double(std::numeric_limits<int>::min()),
                                                          double(std::numeric_limits<int>::max())));
    } else {
        monitorValue.dValue = v;
    }
    // A conversion that fails leaves no text of an earlier one behind.
    monitorItemValue.clear();
    KSDiagServices::shared().traceMonitorValueToItemValue(&monitorValue, &monitorItemValue,
                                                          monitorItem ? monitorItem->itemId : 0);
    return monitorItemValue.stringValue.value_or(std::string());
}

void UIDiagTraceReportItemView::draw(ui::Canvas& canvas) {
    clear();
    // Set before buildEnv, which already measures text through it, and reset at the end because
    // the canvas is only borrowed for this pass.
    m_ctx = &canvas;
    canvas.save();
    canvas.setFillColor(ui::Color::clear());
    canvas.fillRect(bounds());
    buildEnv();
    canvas.beginPath();
    canvas.addRoundedRect(ui::Rect(0, 0, bounds().width(), bounds().height()), 5);
    canvas.setFillColor(ui::Color::rgb255(240, 253, 255));
    canvas.fillPath();
    canvas.beginPath();
    canvas.addRoundedRect(ui::Rect(0, 0, bounds().width(), bounds().height()), 5);
    canvas.setStrokeColor(ui::Color::black());
    canvas.setLineWidth(1);
    canvas.strokePath();
    renderScale();
    renderDesc();
    // Has to come last: the clip set while filling stays in force until the restore below, and
    // would cut off scale or description drawn after it.
    renderDynmicValue();
    canvas.restore();
    m_ctx = nullptr;
}

void UIDiagTraceReportItemView::buildEnv() {
    const double W = bounds().width();
    const double H = frame().height();
    descBound = ui::Rect(4, 4, W - 8, 14);

    const size_t n = sampleCount();
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        double v;
        if (!sampleValue(i, &v)) continue;
        // The range starts from the first readable value, not from 0, so values between 10 and 20
        // fill the whole height.
        if (!any) {
            minYValue = maxYValue = v;
            any = true;
        } else {
            minYValue = std::min(minYValue, v);
            maxYValue = std::max(maxYValue, v);
        }
    }
    minXValue = 0;
    // The last sample sets the time span, so the samples are expected in time order. If a span is
    // left, there are at least two samples, and yScaleCnt becomes one less than their number, at
    // most 5: three samples give 2, six or more give 5. So 0 remains free to mean flat.
    maxXValue = n > 0 ? sampleSeconds(n - 1) : 0;

    // Values at one instant have no time to spread over: they are drawn flat,
    // as a single value is.
    if (minYValue == maxYValue || !(maxXValue > minXValue)) yScaleCnt = 0;
    else yScaleCnt = n >= 6 ? 5 : static_cast<int>(n) - 1;

    const ui::TextStyle label = style(12, ui::TextAlignment::Left, ui::LineBreak::WordWrap);
    const double step = yScaleCnt > 0 ? (maxYValue - minYValue) / yScaleCnt : 0;
    double w = 0;
    for (int i = 0; i <= yScaleCnt; ++i)
        w = std::max(w, m_ctx->measureText(valueText(minYValue + i * step), {kUnbounded, kUnbounded}, label).width);
    // Long labels may take at most a fifth of the width. In a frame of 300 that is 60, which puts
    // the plot at 68 with a width of 220 and leaves 12 free on the right.
    w = std::min(w, frame().width() / 5);
    // The plot starts at 4 + 14 + 10 = 28. With a height of 200 it is 152 high and ends at 180,
    // which leaves 20 below it for ticks and time labels.
    coordinateBound = ui::Rect(w + 8, descBound.y() + descBound.height() + 10, W - (w + 20), H - 28 - 4 - 12 - 4);
}

// Must not be called in the flat form, where one of the divisors is 0. With a plot at y 28 and 152
// high and values from 0 to 10, value 0 lies at 179, 5 at 103 and 10 at 27. The result of
// sampleValue is not looked at, as it sets v to 0 when it fails.
ui::Point UIDiagTraceReportItemView::samplePoint(size_t i) const {
    const ui::Rect& cb = coordinateBound;
    double v = 0;
    sampleValue(i, &v);
    const double x = cb.x() + sampleSeconds(i) * cb.width() / (maxXValue - minXValue);
    const double y = cb.y() + cb.height() - 1 - cb.height() * (v - minYValue) / (maxYValue - minYValue);
    return {x, y};
}

void UIDiagTraceReportItemView::renderScale() {
    renderAssitAxis();
    renderMainAxis();
    renderYAxisScaleText();
    renderXAxisScaleText();
}

void UIDiagTraceReportItemView::renderAssitAxis() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const double middle = cb.y() + cb.height() / 2;
    const double bottom = cb.y() + cb.height();
    c.save();
    c.setStrokeColor(ui::Color::rgb255(200, 200, 200));
    c.setLineWidth(1);
    // The pattern also applies to the ticks drawn below, but they are only 4 long and fit inside
    // its first dash of 12.
    c.setLineDash(0, {12, 4, 2, 4});

    c.beginPath();
    if (yScaleCnt == 0) {
        c.moveTo(cb.x(), middle);
        c.lineTo(cb.x() + cb.width(), middle);
    } else {
        const float s = static_cast<float>(cb.height() / yScaleCnt);
        for (int i = 0; i < yScaleCnt; ++i) {
            const double y = cb.y() + static_cast<float>(i) * s;
            c.moveTo(cb.x(), y);
            c.lineTo(cb.x() + cb.width(), y);
        }
    }
    c.strokePath();

    c.beginPath();
    const float xs = static_cast<float>(cb.width() / 4);
    for (int i = 0; i <= 4; ++i) {
        const double x = cb.x() + static_cast<float>(i) * xs;
        c.moveTo(x, bottom);
        c.lineTo(x, bottom + 4);
    }
    c.strokePath();

    // One tick per value label.
    c.beginPath();
    if (yScaleCnt == 0) {
        c.moveTo(cb.x(), middle);
        c.lineTo(cb.x() - 4, middle);
    } else {
        const int n = yScaleCnt;
        // The ticks share the height among n - 1 gaps, unlike the dashed lines: 5 ticks on a
        // height of 150 stand 37.5 apart. This spacing must match renderYAxisScaleText, or labels
        // and ticks drift apart. A single tick has no gap to divide by and stays at the top.
        const float s = n > 1 ? static_cast<float>(cb.height() / (n - 1)) : 0.0f;
        for (int i = 0; i < n; ++i) {
            const double y = cb.y() + static_cast<float>(i) * s;
            c.moveTo(cb.x(), y);
            c.lineTo(cb.x() - 4, y);
        }
    }
    c.strokePath();
    c.restore();
}

void UIDiagTraceReportItemView::renderMainAxis() {
    ks_report_graph::DrawMainAxis(*m_ctx, coordinateBound);
}

void UIDiagTraceReportItemView::renderYAxisScaleText() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const ui::TextStyle st = style(12, ui::TextAlignment::Right);
    auto put = [&](const std::string& text, double centreY) {
        const ui::Size m = c.measureText(text, {kUnbounded, kUnbounded}, st);
        // The text ends where the tick begins: with the plot at 68 the box runs from 1 to 64, and
        // the tick from 64 to 68.
        c.drawText(text, ui::Rect(1, centreY - m.height / 2, cb.x() - 5, m.height), st);
    };
    const int n = yScaleCnt;
    // The flat form has one label, the smallest value. It stands for all samples if they are
    // equal, but not if only the time span was missing.
    if (n == 0) {
        put(valueText(minYValue), cb.y() + cb.height() / 2);
        return;
    }
    // Two values have one interval but their labels none to spread over:
    // the greater stands alone at the top.
    if (n == 1) {
        put(valueText(maxYValue), cb.y());
        return;
    }
    // Negative, as the labels run from the greatest value at the top downwards: for 0 to 10 with 5
    // labels the step is -2.5, giving 10, 7.5, 5, 2.5 and 0.
    const double step = (minYValue - maxYValue) / (n - 1);
    const float s = static_cast<float>(cb.height() / (n - 1));
    for (int i = 0; i < n; ++i) put(valueText(maxYValue + i * step), cb.y() + static_cast<float>(i) * s);
}

void UIDiagTraceReportItemView::renderXAxisScaleText() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const ui::TextStyle st = style(12, ui::TextAlignment::Center);
    const float xs = static_cast<float>(cb.width() / 4);
    for (int i = 0; i <= 4; ++i) {
        char text[64];
        // Five evenly spaced times: a span of 10 gives 0.000, 2.500, 5.000, 7.500 and 10.000.
        // Without a span all five read 0.000.
        std::snprintf(text, sizeof text, "%.03f", minXValue + i * (maxXValue - minXValue) / 4);
        const ui::Size m = c.measureText(text, {kUnbounded, kUnbounded}, st);
        // The last one stands at the plot's right end: it is kept whole
        // inside the graph.
        const double centre = cb.x() + static_cast<float>(i) * xs;
        const double left = ks_report_graph::LabelLeftInside(centre, m.width, bounds().width());
        c.drawText(text, ui::Rect(left, cb.y() + cb.height() + 4, m.width, m.height), st);
    }
}

void UIDiagTraceReportItemView::renderDesc() {
    ui::Canvas& c = *m_ctx;
    // No item, no unit and an empty unit all lead to the same text for a missing unit.
    const std::string unit = monitorItem ? monitorItem->unit.value_or(std::string()) : std::string();
    const std::string text = unit.empty() ? StaticTools::getUILocalString("KSTraceReportGraphDescUnitNull")
                                          : ui::format("KSTraceReportGraphDescFormat", unit);
    const ui::TextStyle st = style(14, ui::TextAlignment::Center);
    const ui::Size m = c.measureText(text, descBound.size, st);
    c.drawText(text, ui::Rect(descBound.x(), descBound.y() + (descBound.height() - m.height) / 2, descBound.width(), m.height),
               st);
}

void UIDiagTraceReportItemView::renderDynmicValue() {
    // The fill goes first so that the line is drawn over the gradient.
    renderDynmicValueFill();
    renderDynmicValueFrame();
}

void UIDiagTraceReportItemView::renderDynmicValueFill() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const double x0 = cb.x();
    const double bottom = cb.y() + cb.height();
    const double middle = cb.y() + cb.height() / 2;
    const std::vector<ui::GradientStop> stops = {{0.0, ui::Color::rgb255(163, 223, 232)},
                                                 {0.2, ui::Color::rgb255(163, 223, 232)},
                                                 {1.0, ui::Color::rgb255(232, 247, 252)}};
    c.beginPath();
    // The outline starts at the lower left corner, follows the samples and returns along the
    // bottom. It serves as a clip, so the gradient shows only under the line.
    c.moveTo(x0, bottom - 1);
    if (yScaleCnt == 0) {
        c.lineTo(x0, middle);
        c.lineTo(x0 + cb.width(), middle);
        c.lineTo(x0 + cb.width(), bottom - 1);
        c.closePath();
        c.clipPath();
        c.drawLinearGradient({0, middle}, {0, bottom - 1}, stops);
        return;
    }
    // y grows downwards, so top is the smallest y of the points and low the greatest. The gradient
    // spans just these two, and below low there is only what the gradient does past its end.
    double top = bottom - 1, low = bottom - 1;
    bool first = true;
    for (size_t i = 0; i < sampleCount(); ++i) {
        const ui::Point p = samplePoint(i);
        c.lineTo(p.x, p.y);
        top = first ? p.y : std::min(top, p.y);
        low = first ? p.y : std::max(low, p.y);
        first = false;
    }
    // The last sample already lies on the right edge, as its time is the span's end, so this side
    // drops straight down.
    c.lineTo(x0 + cb.width(), bottom - 1);
    c.closePath();
    c.clipPath();
    c.drawLinearGradient({0, top}, {0, low}, stops);
}

void UIDiagTraceReportItemView::renderDynmicValueFrame() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    c.setStrokeColor(ui::Color::rgb255(142, 216, 227));
    c.setLineWidth(2);
    c.beginPath();
    if (yScaleCnt == 0) {
        const double middle = cb.y() + cb.height() / 2;
        c.moveTo(cb.x(), middle);
        c.lineTo(cb.x() + cb.width(), middle);
    } else {
        for (size_t i = 0; i < sampleCount(); ++i) {
            const ui::Point p = samplePoint(i);
            if (i == 0) c.moveTo(p.x, p.y);
            else c.lineTo(p.x, p.y);
        }
    }
    c.strokePath();
}

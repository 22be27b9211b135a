/*
 * Draws the course of one monitored item over a tour as a filled curve, or as a level line when
 * there is a single value. setItemId looks up the item and, for an enumeration, its possible
 * values; draw then lays out the pass in buildEnv and paints scale, title and curve from the
 * result. Sample times come in milliseconds while the axis counts seconds from the tour's begin,
 * and xOf and yOf convert between data and view. The helpers need the canvas in m_ctx and a sample
 * list that is not empty, both of which draw ensures.
 */
#include "ui/records/KSDRTourDetailItemContinusSamplesView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/StringFormat.h"
#include "ui/records/KSReportGraphStyle.h"
#include "ui/records/KSTourServices.h"

using namespace ks_report_graph;

namespace {
// The curve lies inset by this much above and below inside the plot area.
constexpr double kInset = 12;
}  // namespace

KSDRTourDetailItemContinusSamplesView::KSDRTourDetailItemContinusSamplesView(const ui::Rect& frame)
    : ui::View(frame),
      monitorValue(std::make_shared<DEZUVMonitorValue>()),
      monitorItemValue(std::make_shared<DEZUVMonitorItemValue>()) {}

void KSDRTourDetailItemContinusSamplesView::setItemId(uint32_t id) {
    itemId = id;
    auto& s = KSTourServices::shared();
    // An unset service or an unknown id leaves the item null, and the drawing then treats values
    // as whole numbers without title or unit.
    monitorItem = s.getMonitorItemById ? s.getMonitorItemById(id) : nullptr;
    // Value kind 1 is an enumeration: its readings are numbers that stand for texts, so the list
    // of possible values is needed for labels.
    if (monitorItem && monitorItem->valueMVK == 1) {
        enumValues.clear();
        if (auto list = s.getMonitorItemsInEnum ? s.getMonitorItemsInEnum(monitorItem->itemId) : nullptr)
            for (const auto& e : *list)
                if (e) enumValues.push_back(e);
    }
}

std::optional<std::string> KSDRTourDetailItemContinusSamplesView::getValueStringByEnumValue(int v) const {
    const int i = getValueStringIdxByEnumValue(v);
    if (i < 0) return std::nullopt;
    return enumValues[static_cast<size_t>(i)]->stringValue;
}

// A linear search for the entry whose number matches; -1 when there is none, which callers must
// test before using it as an index.
int KSDRTourDetailItemContinusSamplesView::getValueStringIdxByEnumValue(int v) const {
    for (size_t i = 0; i < enumValues.size(); ++i)
        if (enumValues[i]->dataValue && enumValues[i]->dataValue->nValue == v) return static_cast<int>(i);
    return -1;
}

// Gives null for a missing as well as an empty list, so one test in draw covers both.
const std::vector<std::shared_ptr<DEZUVMonitorValueSample>>* KSDRTourDetailItemContinusSamplesView::sampleList() const {
    if (!samples || !samples->samples || samples->samples->empty()) return nullptr;
    return samples->samples.get();
}

// Reads the field that fits the value kind. A null sample repeats the previous value, so a gap
// does not pull the curve to 0; a kind that cannot be plotted yields 0 at the first index and then
// repeats.
double KSDRTourDetailItemContinusSamplesView::sampleValue(size_t index, double previous) const {
    const auto& list = *sampleList();
    const auto& s = list[index];
    const int kind = monitorItem ? monitorItem->valueMVK : (samples ? samples->mvk : 0);
    if (!s) return previous;
    switch (kind) {
        case 0:
        case 1:
        case 2: return s->nValue;
        case 3: return s->dValue;
        default: return index == 0 ? 0 : previous;
    }
}

// Whole-number kinds are truncated to int, an enumeration shows its text or nothing when the
// number is unknown, and other kinds get two decimals.
std::string KSDRTourDetailItemContinusSamplesView::valueLabel(double v) const {
    const int kind = monitorItem ? monitorItem->valueMVK : 0;
    char text[64];
    switch (kind) {
        case 0:
        case 2: std::snprintf(text, sizeof(text), "%d", TruncInt(v)); return text;
        case 1: return getValueStringByEnumValue(TruncInt(v)).value_or("");
        default: std::snprintf(text, sizeof(text), "%.02f", v); return text;
    }
}

bool KSDRTourDetailItemContinusSamplesView::secondsVariant() const {
    // Below one label interval there is one label, counted in seconds.
    const int c = std::max(xScaleCnt, 1);
    // Counts in seconds while a label step is shorter than a minute. A 70 second tour has 2 steps,
    // and 70 is below 120, so it reads in seconds; 600 seconds over 5 steps read in minutes.
    return maxXValue - minXValue < c * 60.0;
}

void KSDRTourDetailItemContinusSamplesView::draw(ui::Canvas& c) {
    // Checked before anything else, as the helpers dereference the list without a test of their
    // own.
    if (!beginDate || !sampleList()) return;
    c.save();
    m_ctx = &c;
    buildEnv();
    DrawBackground(c, bounds());
    renderScale();
    renderDesc();
    // Has to stay the last step: it leaves a clip on the canvas that would cut off scale and
    // title, and the restore below lifts it.
    renderDynmicValue();
    c.restore();
    m_ctx = nullptr;
}

void KSDRTourDetailItemContinusSamplesView::buildEnv() {
    const double W = bounds().width(), H = bounds().height();
    const auto& list = *sampleList();
    const int kind = monitorItem ? monitorItem->valueMVK : 0;
    descBound = ui::Rect(4, 4, W - 8, 14);

    std::vector<int> counts(enumValues.size(), 0);
    if (kind >= 0 && kind <= 3) {
        double prev = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const double v = sampleValue(i, prev);
            prev = v;
            // The first value sets both bounds, so a range left from an earlier pass does not leak
            // in.
            if (i == 0) minYValue = maxYValue = v;
            minYValue = std::min(minYValue, v);
            maxYValue = std::max(maxYValue, v);
            // Counts how often each known value occurs; null samples and unknown numbers are not
            // counted.
            if (kind == 1 && list[i]) {
                const int idx = getValueStringIdxByEnumValue(list[i]->nValue);
                if (idx >= 0) ++counts[static_cast<size_t>(idx)];
            }
        }
    } else {
        // A position has no value to plot: one flat line.
        minYValue = maxYValue = 0;
    }
    // Keeps the values that occur, in their given order, so the scale has no steps for unused
    // ones.
    if (kind == 1) {
        EnumValues used;
        for (size_t i = 0; i < enumValues.size(); ++i)
            if (counts[i] > 0) used.push_back(enumValues[i]);
        enumValues = std::move(used);
    }

    // Up to five steps, fewer for short lists: 4 samples give 3 steps. Equal bounds mean a level
    // line, marked by 0.
    if (minYValue == maxYValue) yScaleCnt = 0;
    else yScaleCnt = list.size() >= 6 ? 5 : static_cast<int>(list.size()) - 1;
    // With the values 0 and 2 in use there is one step, and its two ends carry their texts.
    if (kind == 1) yScaleCnt = static_cast<int>(enumValues.size()) - 1;
    // No known enumeration value, or one value only: the single-value form
    // (a step count below one would divide by zero).
    if (yScaleCnt < 1 || minYValue == maxYValue) yScaleCnt = 0;

    const ui::TextStyle style = LabelStyle(ui::TextAlignment::Left, ui::LineBreak::WordWrap);
    double widest = 0;
    for (int i = 0; i <= yScaleCnt; ++i) {
        // Walks the values at the grid lines to find the widest label; with no steps there is just
        // the one value.
        const double v = yScaleCnt > 0 ? minYValue + i * (maxYValue - minYValue) / yScaleCnt : minYValue;
        widest = std::max(widest, m_ctx->measureText(valueLabel(v), {kUnlimited, kUnlimited}, style).width);
    }
    // Long enumeration texts may take at most a fifth of the width, 64 of 320, so that the plot
    // keeps its room.
    yMaxScaleW = std::min(std::trunc(widest), static_cast<double>(TruncInt(frame().width() / 5)));
    coordinateBound = ui::Rect(yMaxScaleW + 8, 32, W - (yMaxScaleW + 20), H - 32 - 4 - 12 - 4);

    // Each sample holds one minute of the tour (the page asks for the minute
    // span): its begin is that minute's first reading, its end the last. An
    // axis from the first begin to the last begin stopped where the tour's
    // last minute started (a 70 s tour drawn over 24 s) and began at the
    // first reading, not at the tour's start. The axis runs from the tour's
    // begin to its end, widened to any reading outside them.
    double firstMs = 0, lastMs = 0;
    bool any = false;
    for (const auto& s : list) {
        if (!s) continue;
        const double b = static_cast<double>(s->beginTime);
        // An end before its begin counts as the begin, so a sample never has a negative length.
        const double e = std::max(b, static_cast<double>(s->endTime));
        firstMs = any ? std::min(firstMs, b) : b;
        lastMs = any ? std::max(lastMs, e) : e;
        any = true;
    }
    const bool oneTime = !any || lastMs == firstMs;
    double origin = firstMs / 1000.0, end = lastMs / 1000.0;
    // Begin and end are taken only when finite, since a NaN or infinity would spoil every position
    // on the axis.
    if (beginDate && std::isfinite(*beginDate) && (!any || *beginDate < origin)) origin = *beginDate;
    if (!any) end = origin;
    if (endDate && std::isfinite(*endDate) && *endDate > end) end = *endDate;
    m_originSeconds = origin;
    minXValue = 0;
    // The axis starts at 0 and its length is never negative, whatever order the dates have.
    maxXValue = end > origin ? end - origin : 0;
    if (oneTime) {
        xScaleFactCnt = 2;
    } else {
        const int range = TruncInt(maxXValue);
        // Started minutes count as full: 70 seconds give 1 plus 1, so 2 steps.
        xScaleFactCnt = TruncInt(maxXValue / 60) + (range % 60 != 0 ? 1 : 0);
    }
    xScaleCnt = std::min(xScaleFactCnt, 5);
}

double KSDRTourDetailItemContinusSamplesView::xOf(double ms) const {
    const ui::Rect& cb = coordinateBound;
    // An axis without length puts everything at the left edge instead of dividing by zero.
    if (!(maxXValue > 0)) return cb.x();
    // With an origin of 1000 s and a length of 120 s, a reading at 1030000 ms lies 30 s in, a
    // quarter of the width. Times outside the axis stick to its ends.
    const double at = std::clamp(ms / 1000.0 - m_originSeconds, 0.0, maxXValue);
    return cb.x() + cb.width() * at / maxXValue;
}

double KSDRTourDetailItemContinusSamplesView::yOf(double v) const {
    const ui::Rect& cb = coordinateBound;
    const double h = cb.height() - 2 * kInset;
    const double base = cb.y() + kInset + h - 1;
    // The lowest value lands on the base line and the highest a full curve height above it. Bounds
    // must differ, which holds because the caller uses this only when there are y steps.
    return base - h * (v - minYValue) / (maxYValue - minYValue);
}

void KSDRTourDetailItemContinusSamplesView::renderScale() {
    renderAssitAxis();
    renderMainAxis();
    renderYAxisScaleText();
    renderXAxisScaleText();
}

void KSDRTourDetailItemContinusSamplesView::renderAssitAxis() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const double bottom = cb.y() + cb.height();
    const double middle = cb.y() + cb.height() / 2;
    const double h = cb.height() - 2 * kInset;
    c.save();
    c.setStrokeColor(Grid());
    c.setLineWidth(1);
    c.setLineDash(0, GridDash());
    c.beginPath();
    // No steps means a single value, shown by one line at half height.
    if (yScaleCnt == 0) {
        c.moveTo(cb.x(), middle);
        c.lineTo(cb.x() + cb.width(), middle);
    } else {
        const float step = static_cast<float>(h / yScaleCnt);
        for (int i = 0; i <= yScaleCnt; ++i) {
            const double y = cb.y() + kInset + static_cast<double>(step * static_cast<float>(i));
            c.moveTo(cb.x(), y);
            c.lineTo(cb.x() + cb.width(), y);
        }
    }
    c.strokePath();
    // The tick spacing divides by the step count, so zero steps draw no ticks.
    if (xScaleCnt >= 1) {
        c.beginPath();
        for (int i = 0; i <= xScaleCnt; ++i) {
            const double x = cb.x() + i * cb.width() / xScaleCnt;
            c.moveTo(x, bottom);
            c.lineTo(x, bottom + 4);
        }
        c.strokePath();
    }
    DrawYTicks(c, cb.x(), middle, cb.y() + kInset, h, yScaleCnt);
    c.restore();
}

void KSDRTourDetailItemContinusSamplesView::renderMainAxis() {
    DrawMainAxis(*m_ctx, coordinateBound);
}

void KSDRTourDetailItemContinusSamplesView::renderYAxisScaleText() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const ui::TextStyle style = LabelStyle(ui::TextAlignment::Right);
    const double h = cb.height() - 2 * kInset;
    if (yScaleCnt > 0) {
        // Negative, because the labels run from the highest value at the top downwards: 0 to 100
        // in five steps reads 100, 80, 60, 40, 20, 0.
        const double step = (minYValue - maxYValue) / yScaleCnt;
        double v = maxYValue;
        const float rowStep = static_cast<float>(h / yScaleCnt);
        for (int i = 0; i <= yScaleCnt; ++i) {
            const std::string text = valueLabel(v);
            const double th = c.measureText(text, {kUnlimited, kUnlimited}, style).height;
            // Taking off half the text height centres the label on its grid line.
            const double y = cb.y() + kInset + static_cast<double>(rowStep * static_cast<float>(i)) - th / 2;
            c.drawText(text, ui::Rect(1, y, cb.x() - 5, th), style);
            v += step;
        }
    } else {
        const std::string text = valueLabel(minYValue);
        const double th = c.measureText(text, {kUnlimited, kUnlimited}, style).height;
        c.drawText(text, ui::Rect(1, cb.y() + cb.height() / 2 - th / 2, cb.x() - 5, th), style);
    }
}

void KSDRTourDetailItemContinusSamplesView::renderXAxisScaleText() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const ui::TextStyle style = LabelStyle(ui::TextAlignment::Center);
    // Under one interval (less than a second of samples) one label 0 stands
    // at the left edge.
    const int n = std::max(xScaleCnt, 1);
    const int count = xScaleCnt >= 1 ? xScaleCnt : 0;
    // Seconds per label step, truncated: 70 seconds in 2 steps give 35 and the labels 0, 35 and
    // 70; 600 in 5 give 120 and, in minutes, 0, 2, 4 up to 10.
    const int r = TruncInt((maxXValue - minXValue) / n);
    const bool seconds = secondsVariant();
    const float col = static_cast<float>(cb.width() / n);
    for (int i = 0; i <= count; ++i) {
        char text[32];
        const long long at = static_cast<long long>(i) * r;
        std::snprintf(text, sizeof(text), "%lld", seconds ? at : at / 60);
        const ui::Size m = c.measureText(text, {kUnlimited, kUnlimited}, style);
        const double centre = cb.x() + static_cast<double>(static_cast<float>(i) * col);
        // Shifts labels that would stick out at the view's sides back inside.
        const double x = LabelLeftInside(centre, m.width, bounds().width());
        c.drawText(text, ui::Rect(x, cb.y() + cb.height() + 4, m.width, m.height), style);
    }
}

void KSDRTourDetailItemContinusSamplesView::renderDesc() {
    ui::Canvas& c = *m_ctx;
    const std::string title = monitorItem ? monitorItem->title.value_or("") : std::string();
    const std::string unit = monitorItem ? monitorItem->unit.value_or("") : std::string();
    // The title's wording must name the same time unit as the x labels, so both ask
    // secondsVariant.
    const bool seconds = secondsVariant();
    std::string text;
    if (!unit.empty())
        text = ui::format(seconds ? "KSDRTourStatGraphSecFormat" : "KSDRTourStatGraphFormat", title, unit);
    else
        text = ui::format(seconds ? "KSDRTourStatGraphSecUnitNullFormat" : "KSDRTourStatGraphUnitNullFormat", title);
    const ui::TextStyle style = DescStyle();
    const double h = c.measureText(text, {descBound.width(), descBound.height()}, style).height;
    c.drawText(text, ui::Rect(descBound.x(), descBound.y() + (descBound.height() - h) / 2, descBound.width(), h), style);
}

void KSDRTourDetailItemContinusSamplesView::renderDynmicValue() {
    ui::Canvas& c = *m_ctx;
    const ui::Rect& cb = coordinateBound;
    const double bottom = cb.y() + cb.height();
    const auto& list = *sampleList();
    c.setStrokeColor(Line());
    c.setLineWidth(2);
    if (yScaleCnt != 0) {
        // A minute's value stands over the time its readings cover.
        std::vector<ui::Point> points;
        // A sample adds at most two points, its begin and its end.
        points.reserve(2 * list.size());
        double prev = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const double v = sampleValue(i, prev);
            prev = v;
            if (!list[i]) continue;
            const double y = yOf(v);
            const double b = static_cast<double>(list[i]->beginTime);
            points.push_back({xOf(b), y});
            // The second point at the same height makes a level stretch; a sample with no length
            // stays a single point.
            if (list[i]->endTime > list[i]->beginTime) points.push_back({xOf(static_cast<double>(list[i]->endTime)), y});
        }
        // A list of nothing but null samples has no curve.
        if (points.empty()) return;
        double top = points.front().y, low = points.front().y;
        c.beginPath();
        // Closes the outline down to the axis at both ends, so that the clip limits the gradient
        // to the area under the curve.
        c.moveTo(points.front().x, bottom - 1);
        for (const auto& p : points) {
            c.lineTo(p.x, p.y);
            top = std::min(top, p.y);
            low = std::max(low, p.y);
        }
        c.lineTo(points.back().x, bottom - 1);
        c.closePath();
        c.clipPath();
        // The gradient spans the curve's own highest to lowest point; y grows downwards, so top is
        // the smaller number.
        c.drawLinearGradient({0, top}, {0, low}, AreaStops());
        c.beginPath();
        c.moveTo(points.front().x, points.front().y);
        for (size_t i = 1; i < points.size(); ++i) c.lineTo(points[i].x, points[i].y);
        c.strokePath();
    } else {
        // A single value fills the lower half across the full width, whatever times the readings
        // cover.
        const double middle = cb.y() + cb.height() / 2;
        c.beginPath();
        c.moveTo(cb.x(), bottom - 1);
        c.lineTo(cb.x(), middle);
        c.lineTo(cb.x() + cb.width(), middle);
        c.lineTo(cb.x() + cb.width() - 1, bottom - 1);
        c.closePath();
        c.clipPath();
        c.drawLinearGradient({0, middle}, {0, bottom - 1}, AreaStops());
        c.beginPath();
        c.moveTo(cb.x(), middle);
        c.lineTo(cb.x() + cb.width(), middle);
        c.strokePath();
    }
}

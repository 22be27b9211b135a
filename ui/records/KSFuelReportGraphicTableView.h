#pragma once

#include <memory>
#include <vector>

#include "client/facade/DEZUVFuelGasSample.h"
#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/View.h"

// The fuel report's step chart of spend (kind 0), use (1) or consumption per
// 100 km (2) over the range's calendar columns; the twin of the drive report
// item graph with its own values, labels and description.
class KSFuelReportGraphicTableView : public ui::View {
public:
    using Samples = std::vector<std::shared_ptr<DEZUVFuelGasSample>>;

    explicit KSFuelReportGraphicTableView(const ui::Rect& frame = {}) : ui::View(frame) {}

    DEZUVDate beginDate;
    DEZUVDate endDate;
    int timeSpan = 0;  // 0 year, 1 month, 2 day
    Samples sampleArray;
    int kind = 0;

    void setReportBeginDate(DEZUVDate begin, DEZUVDate end, int span, Samples samples, int k) {
        beginDate = begin;
        endDate = end;
        timeSpan = span;
        sampleArray = std::move(samples);
        kind = k;
    }

    void draw(ui::Canvas& c) override;

    ui::Rect descBound;
    ui::Rect coordinateBound;
    double minYValue = 0, maxYValue = 0;
    int yScaleCnt = 0;
    double yScaleMaxW = 0;
    double minXValue = 0, maxXValue = 0;
    int xScaleFactCnt = 0;
    int xScaleCnt = 0;

    std::shared_ptr<DEZUVFuelGasSample> findSample(double date) const;
    double valueOf(const DEZUVFuelGasSample& s) const;

private:
    void buildEnv();
    void renderScale();
    void renderAssitAxis();
    void renderMainAxis();
    void renderYAxisScaleText();
    void renderXAxisScaleText();
    void renderDesc();
    void renderDynmicValue();
    void renderDynmicValueFill();
    void renderDynmicValueFrame();
    std::vector<ui::Point> columnSteps() const;
    int labelStride() const;

    ui::Canvas* m_ctx = nullptr;
};

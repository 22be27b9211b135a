#pragma once

#include <memory>
#include <vector>

#include "client/facade/DEZUVDriveRecordSample.h"
#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/View.h"

// One drive statistic of the drive-record report as a step chart over the
// range's calendar columns (a day, a month or a year each): the description
// on top, a dashed grid with value labels, date labels under the columns, and
// a step line over a gradient area. Everything is worked out anew at every
// drawing pass; setting a property does not ask for a redraw.
class KSDRReportItemContinusSamplesView : public ui::View {
public:
    using Samples = std::vector<std::shared_ptr<DEZUVDriveRecordSample>>;

    explicit KSDRReportItemContinusSamplesView(const ui::Rect& frame = {}) : ui::View(frame) {}

    // 0 distance, 1 time, 2 consumption, 3 fuel spend, 4 urgent accelerations,
    // 5 urgent decelerations, 6 tired drives, 7 long idlings.
    int itemKind = 0;
    DEZUVDate beginTime;
    DEZUVDate endTime;
    int timeSpan = 0;  // 0 year, 1 month, 2 day
    Samples sampleArray;

    void setItemKind(int k) { itemKind = k; }
    void setBeginTime(DEZUVDate d) { beginTime = d; }
    void setEndTime(DEZUVDate d) { endTime = d; }
    void setTimeSpan(int s) { timeSpan = s; }
    void setSampleArray(Samples s) { sampleArray = std::move(s); }

    void draw(ui::Canvas& c) override;

    // The layout of the last pass.
    ui::Rect descBound;
    ui::Rect coordinateBound;
    double minYValue = 0, maxYValue = 0;
    int yScaleCnt = 0;
    double yMaxScaleW = 0;
    double minXValue = 0, maxXValue = 0;
    int xScaleFactCnt = 0;
    int xScaleCnt = 0;

    // The sample whose begin lies in the date's period of the time span.
    std::shared_ptr<DEZUVDriveRecordSample> findSample(double date) const;
    // The value one sample stands for under the item kind.
    double valueOf(const DEZUVDriveRecordSample& s) const;
    // A value label under the item kind.
    std::string valueLabel(double v) const;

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
    // Each column's left edge and the height of its step.
    std::vector<ui::Point> columnSteps() const;
    // The columns that get a tick and a date label.
    int labelStride() const;

    ui::Canvas* m_ctx = nullptr;
};

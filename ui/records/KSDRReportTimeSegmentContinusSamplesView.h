#pragma once

#include <memory>
#include <vector>

#include "client/facade/DEZUVDriveRecordSample.h"
#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/View.h"

// The hours of the day with driving over the report's range: the calendar
// columns of the item graph along x, the 24 hours of a day up the fixed y
// scale, and a dot for every hour of a sample in which the vehicle drove,
// placed by the sample's begin in proportion to the range.
class KSDRReportTimeSegmentContinusSamplesView : public ui::View {
public:
    using Samples = std::vector<std::shared_ptr<DEZUVDriveRecordSample>>;

    explicit KSDRReportTimeSegmentContinusSamplesView(const ui::Rect& frame = {}) : ui::View(frame) {}

    DEZUVDate beginTime;
    DEZUVDate endTime;
    int timeSpan = 0;  // 0 year, 1 month, 2 day
    Samples sampleArray;

    void setBeginTime(DEZUVDate d) { beginTime = d; }
    void setEndTime(DEZUVDate d) { endTime = d; }
    void setTimeSpan(int s) { timeSpan = s; }
    void setSampleArray(Samples s) { sampleArray = std::move(s); }

    void draw(ui::Canvas& c) override;

    // The layout of the last pass; yScaleCnt counts the seven hour lines.
    ui::Rect descBound;
    ui::Rect coordinateBound;
    double minYValue = 0, maxYValue = 24;
    int yScaleCnt = 7;
    double yMaxScaleW = 0;
    double minXValue = 0, maxXValue = 0;
    int xScaleFactCnt = 0;
    int xScaleCnt = 0;

    std::shared_ptr<DEZUVDriveRecordSample> findSample(double date) const;

private:
    void buildEnv();
    void renderScale();
    void renderAssitAxis();
    void renderMainAxis();
    void renderYAxisScaleText();
    void renderXAxisScaleText();
    void renderDesc();
    void renderDynmicValue();
    int labelStride() const;

    ui::Canvas* m_ctx = nullptr;
};

#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVMonitorValueSamples.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/View.h"

// The graph of one check item of a trace report over the check's time: the
// recorded values as a line with a gradient under it, value labels written as
// the item shows its values, five elapsed-time labels under the plot and a
// description line with the item's unit. Every pass recomputes its layout.
class UIDiagTraceReportItemView : public ui::View {
public:
    explicit UIDiagTraceReportItemView(const ui::Rect& frame = {});

    std::shared_ptr<DEZUVMonitorItem> monitorItem;
    std::shared_ptr<DEZUVMonitorValueSamples> monitorValueSamples;
    void setMonitorItem(std::shared_ptr<DEZUVMonitorItem> item) { monitorItem = std::move(item); }
    void setMonitorValueSamples(std::shared_ptr<DEZUVMonitorValueSamples> s) { monitorValueSamples = std::move(s); }

    void draw(ui::Canvas& canvas) override;
    void clear();

    // The layout of the last pass.
    ui::Rect descBound;
    ui::Rect coordinateBound;
    double minYValue = 0, maxYValue = 0;
    int yScaleCnt = 0;
    double minXValue = 0, maxXValue = 0;

    // Whether the last pass drew the flat form (one line across the middle).
    bool isFlat() const { return yScaleCnt == 0; }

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

    // The sample's value by the item's kind; false when it has none (another
    // kind, or a real value that is not a number).
    bool sampleValue(size_t i, double* v) const;
    double sampleSeconds(size_t i) const;
    size_t sampleCount() const;
    ui::Point samplePoint(size_t i) const;
    // A value written as the item writes it.
    std::string valueText(double v);

    DEZUVMonitorValue monitorValue;
    DEZUVMonitorItemValue monitorItemValue;
    ui::Canvas* m_ctx = nullptr;
};

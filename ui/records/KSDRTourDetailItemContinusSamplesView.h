#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVMonitorValueSamples.h"
#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/View.h"

// How one recorded item changed during a tour: a line over the elapsed
// seconds of the whole tour (each sample's value over the minute its
// readings cover) with a gradient band under it, value labels (numbers
// or the texts of an enumeration), elapsed-time labels in seconds or minutes
// and a description of title and unit. The layout is worked out anew at each
// drawing pass.
class KSDRTourDetailItemContinusSamplesView : public ui::View {
public:
    using EnumValues = std::vector<std::shared_ptr<DEZUVMonitorItemValue>>;

    explicit KSDRTourDetailItemContinusSamplesView(const ui::Rect& frame = {});

    std::shared_ptr<DEZUVMonitorValueSamples> samples;
    DEZUVDate beginDate;
    DEZUVDate endDate;
    uint32_t itemId = 0;
    std::shared_ptr<DEZUVMonitorItem> monitorItem;
    EnumValues enumValues;
    int calcTimeSpan = 0;
    std::shared_ptr<DEZUVMonitorValue> monitorValue;
    std::shared_ptr<DEZUVMonitorItemValue> monitorItemValue;

    void setSamples(std::shared_ptr<DEZUVMonitorValueSamples> s) { samples = std::move(s); }
    void setBeginDate(DEZUVDate d) { beginDate = d; }
    void setEndDate(DEZUVDate d) { endDate = d; }
    void setCalcTimeSpan(int span) { calcTimeSpan = span; }
    // Also loads the item and, for an enumeration, its value texts.
    void setItemId(uint32_t id);

    // The text of an enumeration value (nothing when no entry has it) and
    // the entry's index (-1).
    std::optional<std::string> getValueStringByEnumValue(int v) const;
    int getValueStringIdxByEnumValue(int v) const;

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

    // A value label of the item's kind.
    std::string valueLabel(double v) const;
    // True when the time labels count seconds.
    bool secondsVariant() const;

private:
    double sampleValue(size_t index, double previous) const;
    const std::vector<std::shared_ptr<DEZUVMonitorValueSample>>* sampleList() const;
    void buildEnv();
    void renderScale();
    void renderAssitAxis();
    void renderMainAxis();
    void renderYAxisScaleText();
    void renderXAxisScaleText();
    void renderDesc();
    void renderDynmicValue();
    double yOf(double v) const;
    // Where a time (ms since 1970) lies on the elapsed-time axis.
    double xOf(double ms) const;

    ui::Canvas* m_ctx = nullptr;
    // The time (seconds since 1970) at the axis's 0: the tour's begin.
    double m_originSeconds = 0;
};

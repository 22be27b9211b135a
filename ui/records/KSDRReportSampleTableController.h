#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/facade/DEZUVDriveRecordSample.h"
#include "client/facade/DEZUVTypes.h"
#include "ui/records/KSReportTablePage.h"

// What the five sample tables of the drive-record report share: the range,
// its grouping and its samples as the report feeds them, the row count, the
// statistics row on top and one row per sample with its period's text. A
// member says what its graph row and its sample rows show.
class KSDRReportSampleTableController : public KSReportTablePage {
public:
    using Samples = std::vector<std::shared_ptr<DEZUVDriveRecordSample>>;

    DEZUVDate beginTime;
    DEZUVDate endTime;
    // Nil until the report feeds the page.
    std::optional<Samples> sampleArray;
    int timeSpan = 0;
    // The pattern of the page's date formatter, set by the time span.
    std::string dateFormat;

    void setBeginTime(DEZUVDate d) { beginTime = d; }
    void setEndTime(DEZUVDate d) { endTime = d; }
    void setTimeSpan(int s) { timeSpan = s; }
    void setSampleArray(Samples s) { sampleArray = std::move(s); }
    // The formatter follows the time span ("MM-dd", "yyyy-MM", "yyyy"; another
    // span leaves it), then the table reloads.
    virtual void updateDataToUI();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath ip) override;

    // The period of a sample row: one date when begin and end share the
    // span's period, else both joined by " ~ ".
    std::string periodText(const DEZUVDriveRecordSample& s) const;

protected:
    void registerCells(ui::TableView& table) override;
    // The statistics row's graph view, made once per cell.
    virtual std::shared_ptr<ui::View> makeGraph() const = 0;
    // Fills the graph row's graph and total.
    virtual void fillStatCell(ui::TableViewCell& cell) = 0;
    // Fills a sample row's figures (tag 101 on).
    virtual void fillSampleCell(ui::TableViewCell& cell, const DEZUVDriveRecordSample& s) = 0;
    // Labels of a sample row beyond the period.
    virtual int sampleFigures() const { return 1; }
    // Feeds an item graph with the page's range and samples.
    void feedItemGraph(ui::View* graph, int itemKind) const;
};

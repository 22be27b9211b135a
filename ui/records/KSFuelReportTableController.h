#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVFuelGasSample.h"
#include "client/facade/DEZUVTypes.h"
#include "ui/records/KSReportTablePage.h"

// What the three fuel report pages share: the range, span and samples the
// report hands over, the graph row with the page's total and one row per
// sample with its date ("yy", "yy-MM" or "yy-MM-dd" by the span) and three
// figures. A member gives its graph kind and its figures.
class KSFuelReportTableController : public KSReportTablePage {
public:
    using Samples = std::vector<std::shared_ptr<DEZUVFuelGasSample>>;

    DEZUVDate beginDate;
    DEZUVDate endDate;
    int timeSpan = 0;
    Samples sampleArray;

    // Keeps the four values and reloads the table.
    void setReportBeginDate(DEZUVDate begin, DEZUVDate end, int span, Samples samples);

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath ip) override;

    // The date text of a sample row.
    std::string sampleDateText(const DEZUVFuelGasSample& s) const;

    virtual int graphKind() const = 0;
    // The figure of row 0's tag 101 (the range's total).
    virtual double totalFigure() const = 0;
    // The figures of a sample row's tags 101, 102 and 103.
    virtual void sampleFigures(const DEZUVFuelGasSample& s, double figures[3]) const = 0;

protected:
    void registerCells(ui::TableView& table) override;
};

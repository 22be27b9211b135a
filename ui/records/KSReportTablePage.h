#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

// A page of a statistics report: a table whose first row ("the statistics
// cell") holds a graph and the range's total and whose further rows show one
// sample each. The page's view is the table; the cells are the prototypes a
// page registers, their parts found by tag.
class KSReportTablePage : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kStatCellHeight = 236;
    static constexpr double kSampleCellHeight = 44;
    // The names over the sample rows' columns, at the foot of the statistics cell.
    static constexpr double kColumnHeadHeight = 30;

    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;
    // The prototype's height: the statistics cell on row 0 (with the column
    // names when the page has them), a sample cell below.
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;

    // The text of a label part of a cell ("" when the cell has no such label).
    static std::string labelText(ui::View& cell, int tag);

protected:
    virtual void registerCells(ui::TableView& table) = 0;
    // The keys of the sample rows' column names: the period's, then one per
    // figure. Bare figures side by side do not say which is which, nor their unit.
    virtual std::vector<std::string> columnKeys() const { return {}; }
    // The key of the bold total's name.
    virtual std::string totalNameKey() const { return "KSReportTotalName"; }
    virtual bool statCellHasTotal() const { return true; }

    // A statistics cell: the graph at tag 100 (clipped, corner radius 5),
    // when wanted the total's label at tag 101 with its name, and the names
    // of the columns below over the columns they name.
    static std::shared_ptr<ui::TableViewCell> makeStatCell(const std::string& identifier,
                                                           const std::shared_ptr<ui::View>& graph, bool withTotal,
                                                           const std::string& totalName,
                                                           const std::vector<std::string>& columnNames);
    static double statCellHeight(bool withTotal, bool withColumnNames);
    // The column names of the page, in the text of the user's language.
    std::vector<std::string> columnNames() const;
    // A sample cell: the period's label at tag 100 and `figures` labels from 101 on.
    static std::shared_ptr<ui::TableViewCell> makeSampleCell(const std::string& identifier, int figures);
    static void setLabel(ui::View& cell, int tag, const std::string& text);
};

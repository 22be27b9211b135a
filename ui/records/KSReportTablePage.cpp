/*
 * Lays out the table and the two kinds of cell that the report pages share. loadView() makes the
 * table and lets the page register its cells, and viewDidLoad() then makes the page the table's
 * data source and delegate. Cells are built once with empty labels under fixed tags, and
 * setLabel() and labelText() reach those labels by tag later. One column rule places both the
 * names in the statistics cell and the figures in the sample cells, which keeps them in line.
 */
#include "ui/records/KSReportTablePage.h"

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/shell/StaticTools.h"

void KSReportTablePage::loadView() {
    tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight - 105));
    tableView->setBackgroundColor(ui::Color::white());
    tableView->setRowHeight(kSampleCellHeight);
    registerCells(*tableView);
    setView(tableView);
}

void KSReportTablePage::viewDidLoad() {
    // shared_from_this() needs the controller to be owned by a shared_ptr already, so this cannot
    // move into a constructor.
    auto self = std::dynamic_pointer_cast<KSReportTablePage>(shared_from_this());
    tableView->setDataSource(self);
    tableView->setDelegate(self);
}

namespace {
// The period's column, then the figures sharing what is left of the row.
ui::Rect columnFrame(int figures, int index, double y, double height) {
    // A single figure leaves room for a wider period. With two figures on a screen 320 wide, the
    // period takes 10 to 122 and the figures get (320 - 10 - 122) / 2 = 94 each, starting at 122
    // and 216 and ending 10 short of the edge.
    const double periodWidth = figures > 1 ? 112 : 160;
    if (index < 0) return ui::Rect(10, y, periodWidth, height);
    const double left = 10 + periodWidth;
    const double w = (ui::Screen::kWidth - 10 - left) / (figures > 0 ? figures : 1);
    return ui::Rect(left + index * w, y, w, height);
}
}  // namespace

double KSReportTablePage::heightForRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.row != 0) return kSampleCellHeight;
    // The row's height comes from the page's own answers, the prototype's frame from the arguments
    // of makeStatCell(); a page has to pass matching ones or the cell and its row differ in
    // height.
    return statCellHeight(statCellHasTotal(), !columnKeys().empty());
}

double KSReportTablePage::statCellHeight(bool withTotal, bool withColumnNames) {
    // Without a total the names take its place.
    return kStatCellHeight + (withTotal && withColumnNames ? kColumnHeadHeight : 0);
}

std::vector<std::string> KSReportTablePage::columnNames() const {
    std::vector<std::string> names;
    for (const std::string& key : columnKeys()) names.push_back(StaticTools::getUILocalString(key));
    return names;
}

std::shared_ptr<ui::TableViewCell> KSReportTablePage::makeStatCell(const std::string& identifier,
                                                                   const std::shared_ptr<ui::View>& graph,
                                                                   bool withTotal, const std::string& totalName,
                                                                   const std::vector<std::string>& columnNames) {
    auto cell = std::make_shared<ui::TableViewCell>(identifier);
    cell->setFrame(ui::Rect(0, 0, ui::Screen::kWidth, statCellHeight(withTotal, !columnNames.empty())));
    cell->setSelectionColor(std::nullopt);
    graph->setFrame(ui::Rect(8, 8, ui::Screen::kWidth - 16, 190));
    graph->setTag(100);
    graph->setCornerRadius(5);
    graph->setClipsToBounds(true);
    cell->contentView()->addSubview(graph);
    if (withTotal) {
        // The bold figure is named: alone it reads as any of the rows below.
        auto name = std::make_shared<ui::Label>(ui::Rect(10, 202, 190, 28));
        name->setFont(ui::Font::boldSystem(17));
        name->setText(totalName);
        cell->contentView()->addSubview(name);
        auto total = std::make_shared<ui::Label>(ui::Rect(8, 202, ui::Screen::kWidth - 16, 28));
        total->setTag(101);
        total->setFont(ui::Font::boldSystem(17));
        total->setAlignment(ui::TextAlignment::Right);
        cell->contentView()->addSubview(total);
    }
    // The first name belongs to the period, so the figures are one fewer. An empty list gives -1,
    // but then the loop does not run.
    const int figures = static_cast<int>(columnNames.size()) - 1;
    for (int i = 0; i < static_cast<int>(columnNames.size()); ++i) {
        // Below the total the names span 234 to 264 of a cell 266 high; without it they start
        // where the total would, 202 to 232 of 236.
        const double y = withTotal ? kStatCellHeight - 2 : 202;
        // Name 0 maps to index -1, the period's column. The names stand over their figures only if
        // the sample cells are made with this same number of figures.
        auto head = std::make_shared<ui::Label>(columnFrame(figures, i - 1, y, kColumnHeadHeight));
        head->setFont(ui::Font::system(11));
        head->setTextColor(ui::Color::rgb255(110, 110, 110));
        head->setAlignment(i == 0 ? ui::TextAlignment::Left : ui::TextAlignment::Right);
        head->setNumberOfLines(2);
        head->setText(columnNames[static_cast<size_t>(i)]);
        cell->contentView()->addSubview(head);
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> KSReportTablePage::makeSampleCell(const std::string& identifier, int figures) {
    auto cell = std::make_shared<ui::TableViewCell>(identifier);
    cell->setFrame(ui::Rect(0, 0, ui::Screen::kWidth, kSampleCellHeight));
    cell->setSelectionColor(std::nullopt);
    auto period = std::make_shared<ui::Label>(columnFrame(figures, -1, 0, kSampleCellHeight));
    period->setTag(100);
    period->setFont(ui::Font::system(14));
    cell->contentView()->addSubview(period);
    for (int i = 0; i < figures; ++i) {
        auto figure = std::make_shared<ui::Label>(columnFrame(figures, i, 0, kSampleCellHeight));
        // Tag 101 is the first figure here but the total in a statistics cell, so a caller must
        // know which kind of cell it holds.
        figure->setTag(101 + i);
        figure->setFont(ui::Font::system(i == 0 ? 15 : 13));
        figure->setAlignment(ui::TextAlignment::Right);
        cell->contentView()->addSubview(figure);
    }
    return cell;
}

void KSReportTablePage::setLabel(ui::View& cell, int tag, const std::string& text) {
    // A missing tag, or one on a view that is no label, such as the graph at 100, is passed over
    // silently.
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag))) label->setText(text);
}

std::string KSReportTablePage::labelText(ui::View& cell, int tag) {
    auto label = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag));
    return label ? label->text() : std::string();
}

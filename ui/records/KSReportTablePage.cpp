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
    auto self = std::dynamic_pointer_cast<KSReportTablePage>(shared_from_this());
    tableView->setDataSource(self);
    tableView->setDelegate(self);
}

double KSReportTablePage::heightForRow(ui::TableView&, ui::IndexPath ip) {
    return ip.row == 0 ? kStatCellHeight : kSampleCellHeight;
}

std::shared_ptr<ui::TableViewCell> KSReportTablePage::makeStatCell(const std::string& identifier,
                                                                   const std::shared_ptr<ui::View>& graph,
                                                                   bool withTotal) {
    auto cell = std::make_shared<ui::TableViewCell>(identifier);
    cell->setFrame(ui::Rect(0, 0, ui::Screen::kWidth, kStatCellHeight));
    cell->setSelectionColor(std::nullopt);
    graph->setFrame(ui::Rect(8, 8, ui::Screen::kWidth - 16, 190));
    graph->setTag(100);
    graph->setCornerRadius(5);
    graph->setClipsToBounds(true);
    cell->contentView()->addSubview(graph);
    if (withTotal) {
        // The bold figure is named: alone it reads as any of the rows below.
        auto name = std::make_shared<ui::Label>(ui::Rect(10, 202, 150, 28));
        name->setFont(ui::Font::boldSystem(17));
        name->setText(StaticTools::getUILocalString("KSReportTotalName"));
        cell->contentView()->addSubview(name);
        auto total = std::make_shared<ui::Label>(ui::Rect(8, 202, ui::Screen::kWidth - 16, 28));
        total->setTag(101);
        total->setFont(ui::Font::boldSystem(17));
        total->setAlignment(ui::TextAlignment::Right);
        cell->contentView()->addSubview(total);
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> KSReportTablePage::makeSampleCell(const std::string& identifier, int figures) {
    auto cell = std::make_shared<ui::TableViewCell>(identifier);
    cell->setFrame(ui::Rect(0, 0, ui::Screen::kWidth, kSampleCellHeight));
    cell->setSelectionColor(std::nullopt);
    const double periodWidth = figures > 1 ? 112 : 160;
    auto period = std::make_shared<ui::Label>(ui::Rect(10, 0, periodWidth, kSampleCellHeight));
    period->setTag(100);
    period->setFont(ui::Font::system(14));
    cell->contentView()->addSubview(period);
    const double left = 10 + periodWidth;
    const double w = (ui::Screen::kWidth - 10 - left) / (figures > 0 ? figures : 1);
    for (int i = 0; i < figures; ++i) {
        auto figure = std::make_shared<ui::Label>(ui::Rect(left + i * w, 0, w, kSampleCellHeight));
        figure->setTag(101 + i);
        figure->setFont(ui::Font::system(i == 0 ? 15 : 13));
        figure->setAlignment(ui::TextAlignment::Right);
        cell->contentView()->addSubview(figure);
    }
    return cell;
}

void KSReportTablePage::setLabel(ui::View& cell, int tag, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag))) label->setText(text);
}

std::string KSReportTablePage::labelText(ui::View& cell, int tag) {
    auto label = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag));
    return label ? label->text() : std::string();
}

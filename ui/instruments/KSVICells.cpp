/*
 * Builds the rows and page frame that the board lists share. A screen registers a title prototype
 * on its table, then fills or reads the dequeued cells by tag, 100 for the title and 101 for the
 * detail, without keeping pointers to the labels. The withDetail flag has to match between
 * registration and row height, or the labels and the row disagree.
 */
#include "ui/instruments/KSVICells.h"

#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/StaticTools.h"

void KSVIRegisterTitleCell(ui::TableView& table, const std::string& identifier, bool withDetail) {
    // Captured by value, since the table may run this builder after the caller's string is gone.
    table.registerCell(identifier, [identifier, withDetail] {
        auto cell = std::make_shared<ui::TableViewCell>(identifier);
        auto title = std::make_shared<ui::Label>(ui::Rect(15, withDetail ? 4 : 0, ui::Screen::kWidth - 30,
                                                          withDetail ? 26 : 44));
        title->setTag(100);
        cell->contentView()->addSubview(title);
        if (withDetail) {
            auto detail = std::make_shared<ui::Label>(ui::Rect(15, 30, ui::Screen::kWidth - 30, 20));
            detail->setTag(101);
            detail->setFont(ui::Font::system(12));
            detail->setTextColor(ui::Color::gray(0.45));
            cell->contentView()->addSubview(detail);
        }
        return cell;
    });
}

double KSVITitleCellHeight(bool withDetail) {
    // The detail line runs from 30 to 50, so a row of the table's usual 44
    // would cut it at the separator.
    return withDetail ? 54 : 44;
}

void KSVISetCellText(ui::TableViewCell& cell, int tag, const std::string& text) {
    // A missing tag and a tagged view that is not a label both end as null, so the text is
    // silently dropped.
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag))) label->setText(text);
}

std::string KSVICellText(ui::TableViewCell& cell, int tag) {
    auto label = std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag));
    return label ? label->text() : std::string();
}

std::shared_ptr<ui::TableViewCell> KSVIMakeSwitchCell(const std::string& title, std::shared_ptr<ui::Switch>* out) {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionColor(std::nullopt);
    auto label = std::make_shared<ui::Label>(ui::Rect(15, 0, ui::Screen::kWidth - 90, 44), title);
    cell->contentView()->addSubview(label);
    // Starts 66 from the right edge and is 51 wide, which leaves a margin of 15 and a gap of 9
    // after the title.
    auto sw = std::make_shared<ui::Switch>(ui::Rect(ui::Screen::kWidth - 66, 6, 51, 31));
    // Tag 100 is the switch here, so KSVISetCellText cannot change this row's title.
    sw->setTag(100);
    cell->contentView()->addSubview(sw);
    if (out) *out = sw;
    return cell;
}

std::string KSVIBoardTitle(const DOZERUZUnitIdxInfo& info) {
    // An absent title and an empty one both end as the placeholder.
    const std::string title = info.title.value_or(std::string());
    return title.empty() ? StaticTools::getUILocalString("KSVIMeterBoardTitle_NoTitle") : title;
}

void KSVIBuildListPage(ui::ViewController& page, std::shared_ptr<ui::View>* titleView,
                       std::shared_ptr<ui::TableView>* table) {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::white());
    page.setView(v);
    *titleView = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, 64));
    (*titleView)->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    *table = std::make_shared<ui::TableView>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    v->addSubview(*table);
    // Added after the table so that the bar lies in front of it.
    v->addSubview(*titleView);
}

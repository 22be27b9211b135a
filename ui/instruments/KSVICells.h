// KSVICells.h - the prototype rows of the board screens' lists: a title in
// the part tagged 100 and, on the account's board list, a second line in 101.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"

namespace ui {
class ViewController;
}

// A list page: the bar's place at the top over a table below it; the
// controller's view.
void KSVIBuildListPage(ui::ViewController& page, std::shared_ptr<ui::View>* titleView,
                       std::shared_ptr<ui::TableView>* table);
// Registers the prototype `identifier` on the table: a title alone, or a
// title over a grey detail line (withDetail), which needs a taller row.
void KSVIRegisterTitleCell(ui::TableView& table, const std::string& identifier, bool withDetail = false);
// The row height that holds the prototype's labels whole.
double KSVITitleCellHeight(bool withDetail);
// The text of the cell's label of that tag (nothing when there is none).
void KSVISetCellText(ui::TableViewCell& cell, int tag, const std::string& text);
std::string KSVICellText(ui::TableViewCell& cell, int tag);

class DOZERUZUnitIdxInfo;
namespace ui {
class Switch;
}

// A board's title as the lists show it: "KSVIMeterBoardTitle_NoTitle" when empty.
std::string KSVIBoardTitle(const DOZERUZUnitIdxInfo& info);

// A form row with a title at the left and a switch at the right.
std::shared_ptr<ui::TableViewCell> KSVIMakeSwitchCell(const std::string& title, std::shared_ptr<ui::Switch>* out);

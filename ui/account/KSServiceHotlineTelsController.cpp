/*
 * Lists a provider's hotlines in a table and dials the one touched. loadView builds the views and
 * the cell maker, then viewDidLoad fills the title bar, makes the controller the table's data
 * source and delegate, and loads the rows. Each row is read from spGroup by index when it is asked
 * for, so the table is empty without a provider.
 */
#include "ui/account/KSServiceHotlineTelsController.h"

#include "client/facade/OLIOSSPGroup.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSServiceController.h"
#include "ui/shell/KSScreenParts.h"

void KSServiceHotlineTelsController::loadView() {
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    // Starting at 64 and giving up the same 64 of height, the table ends at the bottom of the
    // screen: on one 568 high it takes 504.
    tableView = std::make_shared<ui::TableView>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    tableView->setRowHeight(54);
    tableView->registerCell("TelCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("TelCell");
        // Tags 100 and 101 are how cellForRow finds the two labels again.
        auto title = std::make_shared<ui::Label>(ui::Rect(15, 4, ui::Screen::kWidth - 30, 24));
        title->setTag(100);
        title->setFont(ui::Font::system(16));
        auto tel = std::make_shared<ui::Label>(ui::Rect(15, 28, ui::Screen::kWidth - 30, 20));
        tel->setTag(101);
        tel->setFont(ui::Font::system(14));
        tel->setTextColor(ui::Color::rgb255(41, 128, 185));
        cell->contentView()->addSubview(title);
        cell->contentView()->addSubview(tel);
        return cell;
    });
    v->addSubview(tableView);
    v->addSubview(titleView);
}

void KSServiceHotlineTelsController::viewDidLoad() {
    // shared_from_this needs the controller to be held by a shared pointer already.
    auto me = std::dynamic_pointer_cast<KSServiceHotlineTelsController>(shared_from_this());
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSServiceHotlineTelsController_title",
                                                               &KSServiceHotlineTelsController::goBack));
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    tableView->reloadData();
}

void KSServiceHotlineTelsController::goBack() { KSScreenParts::popAnimated(*this); }

int KSServiceHotlineTelsController::numberOfRows(ui::TableView&, int) {
    return spGroup ? spGroup->getHotlineCnt() : 0;
}

std::shared_ptr<ui::TableViewCell> KSServiceHotlineTelsController::cellForRow(ui::TableView& table,
                                                                             ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("TelCell");
    auto line = spGroup ? spGroup->getHotlineByIdx(ip.row) : nullptr;
    // Both labels are written even without a line, so a reused cell keeps no text of its former
    // row.
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(100)))
        l->setText(line ? line->title.value_or("") : "");
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(101)))
        l->setText(line ? line->tel.value_or("") : "");
    return cell;
}

void KSServiceHotlineTelsController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    // Deselected first, so the highlight goes even when there is nothing to dial.
    table.deselectRow(ip);
    auto line = spGroup ? spGroup->getHotlineByIdx(ip.row) : nullptr;
    if (line) KSServiceController::dial(line->tel);
}

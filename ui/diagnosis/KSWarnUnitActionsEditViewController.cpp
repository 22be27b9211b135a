/*
 * Lists the actions of a rule set and lets the user add, open and delete them on cloned copies in
 * tmpActions. viewDidLoad makes the copies before the table is connected, and the table callbacks
 * read from that list alone. Opening or adding an action pushes the action editor, which answers
 * through the delegate call; the list is then reloaded. goFinish puts the copies into dashBoard,
 * runs the callback and closes the page. The strip button helpers are static, so that the action
 * editor can build the same strip.
 */
#include "ui/diagnosis/KSWarnUnitActionsEditViewController.h"

#include "platform/ui/ImageStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/diagnosis/KSWarnUnitActionEditViewController.h"

namespace {
// Used for the cell label and for measuring its height alike, so a change must reach both.
constexpr double kFont = 17, kWidth = 257, kMargin = 23;
}

// At y 5 and 40 high, the button sits centred in the 50 high strip. Callers pass the width minus
// 60 for the right one: on a 320 wide page it spans 260 to 300 and leaves a margin of 20.
std::shared_ptr<ui::Button> KSWarnUnitActionsEditViewController::makeBarButton(double x, const std::string& image) {
    auto b = std::make_shared<ui::Button>(ui::Rect(x, 5, 40, 40));
    setButtonImage(*b, image);
    return b;
}

void KSWarnUnitActionsEditViewController::setButtonImage(ui::Button& button, const std::string& image) {
    button.setImage(ui::ImageStore::shared().image(image));
}

void KSWarnUnitActionsEditViewController::loadView() {
    KSDiagPageController::loadView();
    const ui::Rect b = contentView->bounds();
    // The table stops where the strip begins, so the last row can scroll clear of the buttons.
    actionTableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, b.width(), b.height() - kButtonBarHeight));
    actionTableView->setBackgroundColor(ui::Color::white());
    actionTableView->registerCell("ActionCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("ActionCell");
        cell->setAccessory(ui::CellAccessory::DisclosureIndicator);
        auto label = std::make_shared<ui::Label>(ui::Rect(28, 0, kWidth, 44));
        label->setNumberOfLines(0);
        label->setFont(ui::Font::system(kFont));
        // cellForRow looks the label up by this tag.
        label->setTag(100);
        cell->contentView()->addSubview(label);
        return cell;
    });
    contentView->addSubview(actionTableView);
    emptyNote = KSEmptyListNote::addOver(*actionTableView, "KSWarnUnitActionsEmpty");
    auto strip = std::make_shared<ui::View>(ui::Rect(0, b.height() - kButtonBarHeight, b.width(), kButtonBarHeight));
    strip->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    addBtn = makeBarButton(20, "btn_add");
    deleteBtn = makeBarButton(b.width() - 60, "btn_del");
    strip->addSubview(addBtn);
    strip->addSubview(deleteBtn);
    contentView->addSubview(strip);
}

void KSWarnUnitActionsEditViewController::viewDidLoad() {
    setUpBar("KSWarnUnitActionsEditViewController_title", "btn_finish_normal", "btn_finish_pressed",
             bind(&KSWarnUnitActionsEditViewController::goFinish));
    std::weak_ptr<KSWarnUnitActionsEditViewController> weak = self<KSWarnUnitActionsEditViewController>();
    addBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                          if (auto s = weak.lock()) s->addActionBtnClick();
                      }));
    deleteBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                             if (auto s = weak.lock()) s->deleteBtnClick();
                         }));
    // Must come before the table gets its data source, which counts the rows of tmpActions.
    buildTmpActions();
    auto me = self<KSWarnUnitActionsEditViewController>();
    actionTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    actionTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    actionTableView->reloadData();
    showWhetherEmpty();
}

void KSWarnUnitActionsEditViewController::showWhetherEmpty() {
    const bool empty = !tmpActions || tmpActions->empty();
    emptyNote->showIfEmpty(empty);
    // Nothing to delete: no delete button, and the last row gone ends the delete mode.
    if (empty) leaveEditing();
    deleteBtn->setHidden(empty);
}

void KSWarnUnitActionsEditViewController::buildTmpActions() {
    // A list that is already there is kept, so calling this again does not throw away edits.
    if (tmpActions) return;
    tmpActions = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnAction>>>();
    if (!dashBoard || !dashBoard->actions) return;
    tmpActions->reserve(dashBoard->actions->size());
    // Cloning keeps dashBoard's actions unchanged until the finish. Null entries are skipped, so
    // actionText can dereference any row that is in range.
    for (auto& a : *dashBoard->actions)
        if (a) tmpActions->push_back(a->clone());
}

// Gives an empty string for a row out of range or an action without text; cell and height both use
// it and therefore agree.
std::string KSWarnUnitActionsEditViewController::actionText(int row) const {
    if (!tmpActions || row < 0 || row >= static_cast<int>(tmpActions->size())) return std::string();
    return (*tmpActions)[row]->tixingContent.value_or(std::string());
}

int KSWarnUnitActionsEditViewController::numberOfRows(ui::TableView&, int) {
    return tmpActions ? static_cast<int>(tmpActions->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KSWarnUnitActionsEditViewController::cellForRow(ui::TableView& table,
                                                                                   ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("ActionCell");
    if (!cell) return std::make_shared<ui::TableViewCell>();
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(100))) {
        label->setText(actionText(ip.row));
        // A reused cell carries the height of an earlier row, so the label's frame is set anew.
        label->setFrame(ui::Rect(label->frame().x(), 0, kWidth, heightForRow(table, ip)));
    }
    return cell;
}

double KSWarnUnitActionsEditViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    return measuredRowHeight(actionText(ip.row), kFont, kWidth, kMargin);
}

void KSWarnUnitActionsEditViewController::commitDelete(ui::TableView& table, ui::IndexPath ip) {
    if (!tmpActions || ip.row < 0 || ip.row >= static_cast<int>(tmpActions->size())) return;
    // Erased from the list before the table is told, so the count it asks for already matches.
    tmpActions->erase(tmpActions->begin() + ip.row);
    table.deleteRows({ip}, true);
    showWhetherEmpty();
}

void KSWarnUnitActionsEditViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (!tmpActions || ip.row < 0 || ip.row >= static_cast<int>(tmpActions->size())) return;
    auto editor = instantiate<KSWarnUnitActionEditViewController>("KSWarnUnitActionEditViewController", "mgr_warn");
    if (!editor) return;
    editor->delegate = std::static_pointer_cast<KSWarnUnitActionEditViewControllerDelegate>(
        self<KSWarnUnitActionsEditViewController>());
    // The editor receives the clone held in this list and writes into it when it finishes, so the
    // list needs no replacement.
    editor->warnAction = (*tmpActions)[ip.row];
    push(editor);
}

// Resets the mode and the button picture together, and does nothing if the table is not being
// edited.
void KSWarnUnitActionsEditViewController::leaveEditing() {
    if (!actionTableView->editing()) return;
    actionTableView->setEditing(false);
    setButtonImage(*deleteBtn, "btn_del");
}

void KSWarnUnitActionsEditViewController::addActionBtnClick() {
    leaveEditing();
    auto editor = instantiate<KSWarnUnitActionEditViewController>("KSWarnUnitActionEditViewController", "mgr_warn");
    if (!editor) return;
    // No warnAction is set on the editor; the update call takes that as the sign of a new action.
    editor->delegate = std::static_pointer_cast<KSWarnUnitActionEditViewControllerDelegate>(
        self<KSWarnUnitActionsEditViewController>());
    push(editor);
}

// Toggles the delete mode. The picture shows what the next tap does: btn_ok ends the mode, btn_del
// starts it.
void KSWarnUnitActionsEditViewController::deleteBtnClick() {
    const bool editing = !actionTableView->editing();
    actionTableView->setEditing(editing);
    setButtonImage(*deleteBtn, editing ? "btn_ok" : "btn_del");
}

void KSWarnUnitActionsEditViewController::warnUnitActionEditViewControllerActionUpdated(
    KSWarnUnitActionEditViewController* editor, const std::shared_ptr<DEZUVWarnAction>& action) {
    // A new action (the editor had none) joins the list; an existing one
    // was changed in place.
    if (editor && !editor->warnAction && action && tmpActions) tmpActions->push_back(action);
    // Reloaded even when nothing was added, since a changed text can alter both the label and the
    // row height.
    actionTableView->reloadData();
    showWhetherEmpty();
}

void KSWarnUnitActionsEditViewController::goFinish() {
    // An empty list is refused, so a user who has deleted every action cannot finish until one is
    // added.
    if (!tmpActions || tmpActions->empty()) {
        alertKey("WarnActionNull");
        return;
    }
    // The rule set takes over the list itself, not a copy of it, and drops its former list.
    if (dashBoard) dashBoard->actions = tmpActions;
    // Runs after dashBoard has the new actions, so the callback can read them. It is skipped if no
    // callback is set or its target is gone.
    if (updateNotifySEL && updateNotifyTarget.alive()) updateNotifySEL();
    popSelf(true);
}

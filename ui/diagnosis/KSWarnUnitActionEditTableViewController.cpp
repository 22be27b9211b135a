/*
 * Shows one warning action as a three-row form and writes the user's choices back into it. The
 * action is held by shared pointer, so whatever is set here reaches the owner's object directly.
 * The owner sets warnAction and parentController, then calls updateDataToUI, which loads the view
 * if needed before touching the rows. Menu picks go through showMenu to the two onSeled handlers
 * and change the action at once, while the text waits for updateUIToData.
 */
#include "ui/diagnosis/KSWarnUnitActionEditTableViewController.h"

#include "client/facade/DEZUVWarnAction.h"
#include "ui/diagnosis/KSWarnTexts.h"
#include "ui/shell/StaticTools.h"

void KSWarnUnitActionEditTableViewController::buildRows() {
    warnKindLabel = addLabelRow("KSWarnUnitActionEdit_Kind");
    tishiContentTextField = addFieldRow("KSWarnUnitActionEdit_Content");
    tishiContentTextField->setRoom(DEZUVWarnAction::kTixingContentUnits);
    // The field stores this handler, so capturing it strongly would make it own itself and never
    // be released.
    std::weak_ptr<ui::TextField> weakField = tishiContentTextField;
    tishiContentTextField->setOnReturn(ui::Action(std::weak_ptr<ui::ViewController>(weak_from_this()), [weakField] {
        if (auto f = weakField.lock()) f->resignFirstResponder();
    }));
    condRelLabel = addLabelRow("KSWarnUnitActionEdit_CondRel");
}

void KSWarnUnitActionEditTableViewController::viewDidLoad() {
    std::weak_ptr<KSWarnUnitActionEditTableViewController> weak =
        std::dynamic_pointer_cast<KSWarnUnitActionEditTableViewController>(shared_from_this());
    // Cleared first so that a repeated load does not append the same items again.
    warnKindMenuItems.clear();
    for (int i = 0; i < 4; ++i)
        warnKindMenuItems.push_back({KSWarnTexts::text(KSWarnTexts::kindKey(KSWarnTexts::kKinds[i])),
                                     ui::Action(weak, [weak, i] {
                                         // The handler gets the position in kKinds, not the kind
                                         // itself; onSeledWarnKind translates it.
                                         if (auto s = weak.lock()) s->onSeledWarnKind(i);
                                     }),
                                     ui::TextAlignment::Center});
    condRelMenuItems.clear();
    for (int i = 0; i < 2; ++i)
        condRelMenuItems.push_back({KSWarnTexts::text(KSWarnTexts::condRelKey(i + 1)), ui::Action(weak, [weak, i] {
                                        // Relations are stored from 1, menu positions count from
                                        // 0: the first item passes 0 and is stored as 1.
                                        if (auto s = weak.lock()) s->onSeledCondRel(i);
                                    }),
                                    ui::TextAlignment::Center});
}

void KSWarnUnitActionEditTableViewController::updateDataToUI() {
    if (!isViewLoaded()) view();
    if (!warnAction) return;
    // A kind without a text key leaves the label as it is.
    if (const char* key = KSWarnTexts::kindKey(warnAction->tixingKind)) warnKindLabel->setText(KSWarnTexts::text(key));
    tishiContentTextField->setText(warnAction->tixingContent);
    if (warnAction->cond)
        if (const char* key = KSWarnTexts::condRelKey(warnAction->cond->rel)) condRelLabel->setText(KSWarnTexts::text(key));
}

std::optional<std::string> KSWarnUnitActionEditTableViewController::updateUIToData() {
    // Checked before the write, so a rejected text leaves the action's old content in place.
    if (isMissing(tishiContentTextField->text())) return local("WarnActionTishiInputError_Null");
    if (warnAction) warnAction->tixingContent = tishiContentTextField->text();
    return std::nullopt;
}

void KSWarnUnitActionEditTableViewController::onSeledWarnKind(int index) {
    if (index < 0 || index >= 4 || !warnAction) return;
    warnAction->tixingKind = KSWarnTexts::kKinds[index];
    warnKindLabel->setText(KSWarnTexts::text(KSWarnTexts::kindKey(warnAction->tixingKind)));
}

void KSWarnUnitActionEditTableViewController::onSeledCondRel(int index) {
    if (index < 0 || index >= 2 || !warnAction) return;
    // An action may come without a condition; one is made here so that the relation has somewhere
    // to go.
    if (!warnAction->cond) warnAction->cond = std::make_shared<DEZUVWarnCond>();
    warnAction->cond->rel = index + 1;
    condRelLabel->setText(KSWarnTexts::text(KSWarnTexts::condRelKey(index + 1)));
}

void KSWarnUnitActionEditTableViewController::didSelectRow(int row) {
    // Ends text editing before a menu opens over the form.
    cancelEditStatus();
    if (row == kRowKind) showMenu(warnKindMenuItems, row);
    else if (row == kRowRel) showMenu(condRelMenuItems, row);
}

void KSWarnUnitActionEditTableViewController::showMenu(const std::vector<ui::PopupMenu::Item>& items, int row) {
    auto parent = parentController.lock();
    auto table = tableView();
    if (!parent || !table) return;
    // The cell's frame in the editor's view: moved by the origin of the
    // container that holds the form.
    const ui::Rect cell = table->rectForRow({0, row});
    // A cell at y 88 in a container at y 64 is anchored at y 152; without a superview the offset
    // is zero.
    const ui::Point origin = table->superview() ? table->superview()->frame().origin : ui::Point{};
    auto menu = std::make_shared<ui::PopupMenu>(items);
    menu->showFrom(*parent->view(), ui::Rect(cell.x() + origin.x, cell.y() + origin.y, cell.width(), cell.height()));
}

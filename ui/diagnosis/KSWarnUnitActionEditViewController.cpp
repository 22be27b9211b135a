/*
 * Edits one warning action together with its list of leaf conditions, working on tmpWarnAction
 * until the user finishes. loadView lays out the form, the leaf table and the button strip;
 * viewDidLoad builds the working copy and gives it to both the form and the table. The form writes
 * into that copy, and the leaf editor reports back through the delegate call, after which the
 * table is reloaded. goFinish checks the input, moves the copy's contents into warnAction if there
 * is one, tells the delegate and closes the page.
 */
#include "ui/diagnosis/KSWarnUnitActionEditViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSWarnTexts.h"
#include "ui/diagnosis/KSWarnUnitActionsEditViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondEditViewController.h"
#include "ui/shell/StaticTools.h"

namespace {
// The cell label and the height measurement share these values; if they differed, wrapped text
// would be cut off or leave gaps.
constexpr double kFont = 17, kWidth = 247, kMargin = 23;
}

std::shared_ptr<KSFormTableController> KSWarnUnitActionEditViewController::makeFormTable() {
    return std::make_shared<KSWarnUnitActionEditTableViewController>();
}

// Gives null until setUpForm has found the embedded table, so callers test the result.
std::shared_ptr<KSWarnUnitActionEditTableViewController> KSWarnUnitActionEditViewController::baseInfoController()
    const {
    return std::dynamic_pointer_cast<KSWarnUnitActionEditTableViewController>(formTable());
}

void KSWarnUnitActionEditViewController::loadView() {
    KSFormController::loadView();
    // The form's container takes the top, the leaves the rest above the
    // button strip.
    const ui::Rect all = contentTableView->frame();
    // The original frame stays in all, because the positions of the leaf table and the strip are
    // worked out from it after the container has shrunk.
    contentTableView->setFrame(ui::Rect(all.x(), all.y(), all.width(), kFormHeight));
    // The form's table is embedded by now but not yet found (setUpForm finds
    // it): its view is the container's subview, which keeps to the container,
    // else its lower rows lie under the leaves' table and the button strip.
    for (const auto& sub : contentTableView->subviews()) sub->setFrame(contentTableView->bounds());
    const double bar = KSWarnUnitActionsEditViewController::kButtonBarHeight;
    const double top = all.y() + kFormHeight + 20;
    // The height is what remains between the form and the strip. With all at y 64 and 500 high,
    // maxY is 564 and top is 64 + 132 + 20 = 216, which leaves 564 - 216 - 50 = 298.
    leafCondTableView = std::make_shared<ui::TableView>(ui::Rect(0, top, all.width(), all.maxY() - top - bar));
    leafCondTableView->setBackgroundColor(ui::Color::white());
    leafCondTableView->registerCell("LeafCondCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("LeafCondCell");
        cell->setAccessory(ui::CellAccessory::DisclosureIndicator);
        auto label = std::make_shared<ui::Label>(ui::Rect(28, 0, kWidth, 44));
        label->setNumberOfLines(0);
        label->setFont(ui::Font::system(kFont));
        // cellForRow finds the label by this tag, so the two numbers must stay the same.
        label->setTag(101);
        cell->contentView()->addSubview(label);
        return cell;
    });
    view()->addSubview(leafCondTableView);
    emptyNote = KSEmptyListNote::addOver(*leafCondTableView, "KSWarnUnitActionLeafCondsEmpty");
    auto strip = std::make_shared<ui::View>(ui::Rect(0, all.maxY() - bar, all.width(), bar));
    strip->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    addBtn = KSWarnUnitActionsEditViewController::makeBarButton(20, "btn_add");
    deleteBtn = KSWarnUnitActionsEditViewController::makeBarButton(all.width() - 60, "btn_del");
    strip->addSubview(addBtn);
    strip->addSubview(deleteBtn);
    view()->addSubview(strip);
}

void KSWarnUnitActionEditViewController::viewDidLoad() {
    auto me = self<KSWarnUnitActionEditViewController>();
    std::weak_ptr<KSWarnUnitActionEditViewController> weak = me;
    // Has to run before baseInfoController is asked for the form below. The bar's handlers hold
    // the page weakly, so the bar does not keep it alive.
    setUpForm(KSNaviBarView::createWithTitle(
        StaticTools::getUILocalString("KSWarnUnitActionEditViewController_title"),
        {"btn_return_common", "btn_return_pressed", me,
         [weak] {
             if (auto s = weak.lock()) s->goBack();
         }},
        {"btn_finish_normal", "btn_finish_pressed", me, [weak] {
             if (auto s = weak.lock()) s->goFinish();
         }}));
    addBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                          if (auto s = weak.lock()) s->onAddLeafCondBtnClick();
                      }));
    deleteBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                             if (auto s = weak.lock()) s->onDeledBtnClick();
                         }));
    // The copy must exist before the form receives it and before the table asks for its rows.
    buildTmpWarnAction();
    if (auto form = baseInfoController()) {
        form->warnAction = tmpWarnAction;
        // The form needs this page to place its popup menus; showMenu does nothing without it.
        form->parentController = me;
        form->updateDataToUI();
    }
    leafCondTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    leafCondTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    leafCondTableView->reloadData();
    showWhetherEmpty();
}

// Keeps the table's editing state and the button's picture in step; changing only one would leave
// the button showing the wrong action.
void KSWarnUnitActionEditViewController::setDeleteMode(bool on) {
    leafCondTableView->setEditing(on);
    KSWarnUnitActionsEditViewController::setButtonImage(*deleteBtn, on ? "btn_ok" : "btn_del");
}

void KSWarnUnitActionEditViewController::showWhetherEmpty() {
    const bool empty = leafCount() == 0;
    emptyNote->showIfEmpty(empty);
    // Goes through setDeleteMode so that the picture is reset as well, ready for when the button
    // is shown again.
    if (empty && leafCondTableView->editing()) setDeleteMode(false);
    deleteBtn->setHidden(empty);
}

// Copies the action deeply enough that edits do not reach warnAction before the finish: the
// condition is a new object and the leaves are cloned one by one. Null leaves are dropped, which
// lets getActionTitle dereference a row without a test.
void KSWarnUnitActionEditViewController::buildTmpWarnAction() {
    tmpWarnAction = std::make_shared<DEZUVWarnAction>();
    tmpWarnAction->cond = std::make_shared<DEZUVWarnCond>();
    if (!warnAction) {
        // A new action starts with kind 1 and relation 1, an empty text and no leaves.
        tmpWarnAction->tixingKind = 1;
        tmpWarnAction->cond->rel = 1;
        return;
    }
    tmpWarnAction->tixingKind = warnAction->tixingKind;
    tmpWarnAction->tixingContent = warnAction->tixingContent;
    // A source without a condition still gets the fresh, empty one made above.
    if (!warnAction->cond) return;
    tmpWarnAction->cond->rel = warnAction->cond->rel;
    tmpWarnAction->cond->leafConds = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnLeafCond>>>();
    if (warnAction->cond->leafConds)
        for (auto& leaf : *warnAction->cond->leafConds)
            if (leaf) tmpWarnAction->cond->leafConds->push_back(leaf->clone());
}

// Treats a missing action, condition or list as zero rows. The row handlers check against this
// count before they index the list.
int KSWarnUnitActionEditViewController::leafCount() const {
    auto cond = tmpWarnAction ? tmpWarnAction->cond : nullptr;
    return cond && cond->leafConds ? static_cast<int>(cond->leafConds->size()) : 0;
}

// Joins the item's title, relation, value and unit into one line; a missing title or unit counts
// as an empty string, and so does a row out of range.
std::string KSWarnUnitActionEditViewController::getActionTitle(int row) const {
    if (row < 0 || row >= leafCount()) return std::string();
    const auto& leaf = *(*tmpWarnAction->cond->leafConds)[row];
    const DEZUVMonitorItem item = KSWarnTexts::itemOf(leaf.unitId);
    // The value as the leaf's pages show it: a position's area by its format,
    // not the union's first int.
    return KSWarnTexts::words({item.title.value_or(std::string()), KSWarnTexts::text(KSWarnTexts::leafRelKey(leaf.rel)),
                               KSWarnTexts::shownValue(item, leaf), item.unit.value_or(std::string())});
}

int KSWarnUnitActionEditViewController::numberOfRows(ui::TableView&, int) { return leafCount(); }

std::shared_ptr<ui::TableViewCell> KSWarnUnitActionEditViewController::cellForRow(ui::TableView& table,
                                                                                  ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("LeafCondCell");
    if (!cell) return std::make_shared<ui::TableViewCell>();
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(101))) {
        label->setText(getActionTitle(ip.row));
        // A reused cell still has the frame of its former row, so the label is resized to the
        // height of this one.
        label->setFrame(ui::Rect(label->frame().x(), 0, kWidth, heightForRow(table, ip)));
    }
    return cell;
}

double KSWarnUnitActionEditViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    return KSDiagPageController::measuredRowHeight(getActionTitle(ip.row), kFont, kWidth, kMargin);
}

void KSWarnUnitActionEditViewController::commitDelete(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= leafCount()) return;
    auto& leaves = *tmpWarnAction->cond->leafConds;
    // The leaf goes before the table row does, so numberOfRows already gives the new count when
    // the table updates.
    leaves.erase(leaves.begin() + ip.row);
    table.deleteRows({ip}, true);
    showWhetherEmpty();
}

void KSWarnUnitActionEditViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (ip.row < 0 || ip.row >= leafCount()) return;
    auto editor = ui::Scenes::shared().instantiateAs<KSWarnUnitLeafCondEditViewController>(
        "mgr_warn", "KSWarnUnitLeafCondEditViewController");
    if (!editor) return;
    editor->delegate = std::static_pointer_cast<KSWarnUnitLeafCondEditViewControllerDelegate>(
        self<KSWarnUnitActionEditViewController>());
    // The editor gets the working copy's own leaf, not another clone. A set leafCond also marks
    // the leaf as an existing one when the editor reports back.
    editor->leafCond = (*tmpWarnAction->cond->leafConds)[ip.row];
    if (auto nav = navigationController()) nav->pushViewController(editor, true);
}

void KSWarnUnitActionEditViewController::onAddLeafCondBtnClick() {
    // Leaves the delete mode first, so the list is back in its normal state when the user returns.
    if (leafCondTableView->editing()) setDeleteMode(false);
    auto editor = ui::Scenes::shared().instantiateAs<KSWarnUnitLeafCondEditViewController>(
        "mgr_warn", "KSWarnUnitLeafCondEditViewController");
    if (!editor) return;
    // leafCond stays unset here, which is how the update call recognises a new leaf.
    editor->delegate = std::static_pointer_cast<KSWarnUnitLeafCondEditViewControllerDelegate>(
        self<KSWarnUnitActionEditViewController>());
    if (auto nav = navigationController()) nav->pushViewController(editor, true);
}

void KSWarnUnitActionEditViewController::onDeledBtnClick() {
    setDeleteMode(!leafCondTableView->editing());
}

// Appends the leaf only if the editor was opened without one. An existing leaf is already in the
// list, so appending it again would show it twice; the reload covers both cases.
void KSWarnUnitActionEditViewController::warnUnitLeafCondEditViewControllerLeafCondUpdate(
    KSWarnUnitLeafCondEditViewController* editor, const std::shared_ptr<DEZUVWarnLeafCond>& leaf) {
    if (editor && !editor->leafCond && leaf) {
        if (!tmpWarnAction->cond) tmpWarnAction->cond = std::make_shared<DEZUVWarnCond>();
        auto& cond = *tmpWarnAction->cond;
        if (!cond.leafConds) cond.leafConds = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnLeafCond>>>();
        cond.leafConds->push_back(leaf);
    }
    leafCondTableView->reloadData();
    showWhetherEmpty();
}

// Both checks come before the first write to warnAction, so a refused finish leaves the opener's
// action untouched and the page open.
void KSWarnUnitActionEditViewController::goFinish() {
    if (!checkForm()) return;
    if (leafCount() == 0) {
        alertKey("WarnActionLeafCondNull");
        return;
    }
    // Writes into the existing object instead of replacing it, because the opener's list holds
    // that same pointer. The condition is handed over, not copied.
    if (warnAction) {
        warnAction->tixingKind = tmpWarnAction->tixingKind;
        warnAction->tixingContent = tmpWarnAction->tixingContent;
        warnAction->cond = tmpWarnAction->cond;
    }
    // For a new action warnAction is still null at this point; the actions editor reads that from
    // the passed page and appends the result.
    if (auto d = delegate.lock())
        d->warnUnitActionEditViewControllerActionUpdated(this, warnAction ? warnAction : tmpWarnAction);
    popSelf(true);
}

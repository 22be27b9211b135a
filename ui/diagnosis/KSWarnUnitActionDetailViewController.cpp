/*
 * Shows one warning action read-only, with an embedded form on top and a table of its leaf
 * conditions below. loadView() builds both, and viewDidLoad() passes the action to the form and
 * connects the table, so warnAction has to be set before the view loads. Rows take their texts
 * from the leaf through KSWarnTexts. A tap opens the leaf's detail on the same leaf object, and
 * its change callback reloads the table.
 */
#include "ui/diagnosis/KSWarnUnitActionDetailViewController.h"

#include "platform/ui/Label.h"
#include "ui/diagnosis/KSWarnTexts.h"
#include "ui/diagnosis/KSWarnUnitLeafCondDetailViewController.h"

namespace {
// Room for the three rows the form builds, at 44 each; a further row needs a larger factor.
constexpr double kFormHeight = 3 * 44;
// Fits the cell's two labels, which span 6 to 30 and 30 to 54.
constexpr double kRowHeight = 60;
}  // namespace

void KSWarnUnitActionDetailViewController::loadView() {
    KSDiagPageController::loadView();
    const ui::Rect b = contentView->bounds();
    baseContainerView = std::make_shared<ui::View>(ui::Rect(0, 0, b.width(), kFormHeight));
    contentView->addSubview(baseContainerView);
    auto form = std::make_shared<KSWarnUnitActionDetailTableViewController>();
    // The form is made a child controller so that viewDidLoad() can find it again through the
    // container; this class itself keeps only a weak pointer to it.
    addChild(form);
    form->view()->setFrame(baseContainerView->bounds());
    baseContainerView->addSubview(form->view());
    // The table starts 20 below the form, at 152, and takes the rest: a content view 600 high
    // leaves it 448.
    condsTableView = std::make_shared<ui::TableView>(ui::Rect(0, kFormHeight + 20, b.width(), b.height() - kFormHeight - 20));
    condsTableView->setBackgroundColor(ui::Color::white());
    condsTableView->setRowHeight(kRowHeight);
    condsTableView->registerCell("CondCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("CondCell");
        cell->setAccessory(ui::CellAccessory::DisclosureIndicator);
        auto title = std::make_shared<ui::Label>(ui::Rect(15, 6, 270, 24));
        // Tags 100 and 101 are how cellForRow() finds the two labels, so both places must change
        // together.
        title->setTag(100);
        auto text = std::make_shared<ui::Label>(ui::Rect(15, 30, 270, 24));
        text->setTag(101);
        text->setTextColor(ui::Color::gray(0.4));
        text->setFont(ui::Font::system(15));
        cell->contentView()->addSubview(title);
        cell->contentView()->addSubview(text);
        return cell;
    });
    contentView->addSubview(condsTableView);
}

void KSWarnUnitActionDetailViewController::viewDidLoad() {
    setUpBar("KSWarnUnitActionDetailViewController_title");
    m_form = baseContainerView->findEmbeddedController<KSWarnUnitActionDetailTableViewController>();
    if (auto form = m_form.lock()) {
        // The form reads the action only inside updateDataToUI(), so it has to be assigned first.
        form->warnAction = warnAction;
        form->updateDataToUI();
    }
    auto me = self<KSWarnUnitActionDetailViewController>();
    condsTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    condsTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    condsTableView->reloadData();
}

// The one bounds check for leaf rows: a missing action, condition or list, or a row out of range,
// gives nullptr. Callers test for that and return an empty text or do nothing.
std::shared_ptr<DEZUVWarnLeafCond> KSWarnUnitActionDetailViewController::leafAt(int row) const {
    auto cond = warnAction ? warnAction->cond : nullptr;
    if (!cond || !cond->leafConds || row < 0 || row >= static_cast<int>(cond->leafConds->size())) return nullptr;
    return (*cond->leafConds)[row];
}

std::string KSWarnUnitActionDetailViewController::leafTitle(int row) const {
    auto leaf = leafAt(row);
    return leaf ? KSWarnTexts::itemOf(leaf->unitId).title.value_or(std::string()) : std::string();
}

std::string KSWarnUnitActionDetailViewController::leafText(int row) const {
    auto leaf = leafAt(row);
    if (!leaf) return std::string();
    const DEZUVMonitorItem item = KSWarnTexts::itemOf(leaf->unitId);
    // Relation, value and unit in reading order. A part that is unknown or empty is skipped by
    // words(), so an item without a unit leaves no trailing space.
    return KSWarnTexts::words({KSWarnTexts::text(KSWarnTexts::leafRelKey(leaf->rel)), KSWarnTexts::shownValue(item, *leaf),
                               item.unit.value_or(std::string())});
}

int KSWarnUnitActionDetailViewController::numberOfRows(ui::TableView&, int) {
    auto cond = warnAction ? warnAction->cond : nullptr;
    // A missing condition or leaf list counts as no rows, in line with leafAt().
    return cond && cond->leafConds ? static_cast<int>(cond->leafConds->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KSWarnUnitActionDetailViewController::cellForRow(ui::TableView& table,
                                                                                    ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("CondCell");
    if (!cell) return std::make_shared<ui::TableViewCell>();
    // Both labels are set every time, even to an empty text, since a reused cell still holds the
    // texts of its former row.
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(100))) l->setText(leafTitle(ip.row));
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(101))) l->setText(leafText(ip.row));
    return cell;
}

void KSWarnUnitActionDetailViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    // Deselected before the checks, so the row does not stay highlighted when no screen opens.
    table.deselectRow(ip);
    auto leaf = leafAt(ip.row);
    if (!leaf) return;
    auto screen = instantiate<KSWarnUnitLeafCondDetailViewController>("KSWarnUnitLeafCondDetailViewController", "mgr_warn");
    if (!screen) return;
    screen->dashBoard = dashBoard;
    screen->unitUuid = unitUuid;
    // The leaf is shared, not copied, so a value changed in that object on the detail page is what
    // this list shows after a reload.
    screen->leafCond = leaf;
    // Set along with the other fields before the push, so the screen has its data and its listener
    // by the time it appears.
    screen->delegate = std::static_pointer_cast<KSWarnUnitLeafCondDetailViewControllerDelegate>(
        self<KSWarnUnitActionDetailViewController>());
    push(screen);
}

void KSWarnUnitActionDetailViewController::leafCondDetailViewControllerValueChanged(
    KSWarnUnitLeafCondDetailViewController*, const std::shared_ptr<DEZUVWarnLeafCond>&) {
    // Row texts are not cached, so reloading is enough to work them out again from the changed
    // leaf.
    condsTableView->reloadData();
}

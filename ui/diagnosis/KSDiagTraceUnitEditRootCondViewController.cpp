/*
 * Edits one condition as a list of leaf rows plus a switch for the relation that joins them.
 * viewDidLoad sets up traceCond, a clone of rawtraceCond or a fresh condition, and the handlers
 * change that object and then refresh the table from it. Leaves are edited in a pushed screen that
 * reports back through two delegate methods, one for a new leaf and one for a changed leaf.
 * goFinish carries the relation and the list over to rawtraceCond, tells the delegate and pops.
 * rawtraceCond has to be set before the view loads, because viewDidLoad decides there what to
 * edit.
 */
#include "ui/diagnosis/KSDiagTraceUnitEditRootCondViewController.h"

#include "platform/ui/Color.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCondSetViewController.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr double kRelRow = 50, kButtonRow = 50;

// A condition may have no list at all, which counts as zero leaves.
size_t leafCount(const DEZUVDiagTraceCond& c) { return c.leafConds ? c.leafConds->size() : 0; }
}  // namespace

void KSDiagTraceUnitEditRootCondViewController::loadView() {
    const double W = ui::Screen::kWidth;
    KSDiagPageController::loadView();
    auto v = contentView;
    const double H = contentView->bounds().height();
    auto relRow = std::make_shared<ui::View>(ui::Rect(0, 0, W, kRelRow));
    relRow->setBackgroundColor(ui::Color::white());
    condsRelLabel = std::make_shared<ui::Label>(ui::Rect(15, 0, 220, kRelRow));
    relRow->addSubview(condsRelLabel);
    condsRelSwitch = std::make_shared<ui::Switch>(ui::Rect(W - 66, 10, 51, 31));
    relRow->addSubview(condsRelSwitch);
    v->addSubview(relRow);
    // The table gets the height that the relation row, a 10 point gap and the button row leave.
    // With H = 400 it starts at 60 and is 290 high, so it ends at 350, where the buttons begin.
    leafCondTableView = std::make_shared<ui::TableView>(
        ui::Rect(0, kRelRow + 10, W, H - kRelRow - 10 - kButtonRow));
    leafCondTableView->setRowHeight(60);
    leafCondTableView->registerCell("LeafCondCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("LeafCondCell");
        auto title = std::make_shared<ui::Label>(ui::Rect(15, 6, 290, 24));
        // cellForRow finds the two labels of a reused cell by the tags 100 and 101, so the numbers
        // must stay the same in both places.
        title->setTag(100);
        cell->contentView()->addSubview(title);
        auto detail = std::make_shared<ui::Label>(ui::Rect(15, 30, 290, 24));
        detail->setTag(101);
        detail->setTextColor(ui::Color::gray(0.4));
        cell->contentView()->addSubview(detail);
        return cell;
    });
    v->addSubview(leafCondTableView);
    emptyNote = KSEmptyListNote::addOver(*leafCondTableView, "KSDiagTraceUnitCondsEmpty");
    addBtn = std::make_shared<ui::Button>(ui::Rect(0, H - kButtonRow, W / 2, kButtonRow));
    addBtn->setImage(ui::ImageStore::shared().image("btn_add"));
    v->addSubview(addBtn);
    deleteBtn = std::make_shared<ui::Button>(ui::Rect(W / 2, H - kButtonRow, W / 2, kButtonRow));
    deleteBtn->setImage(ui::ImageStore::shared().image("btn_del"));
    v->addSubview(deleteBtn);
}

void KSDiagTraceUnitEditRootCondViewController::viewDidLoad() {
    auto me = self<KSDiagTraceUnitEditRootCondViewController>();
    // The closures capture a weak pointer, so they do not keep the page alive through the controls
    // it owns. A call that comes after the page is gone does nothing.
    std::weak_ptr<KSDiagTraceUnitEditRootCondViewController> weak = me;
    setUpBar("KSDiagTraceUnitEditRootCondViewController_title", "btn_finish_normal", "btn_finish_pressed",
             bind(&KSDiagTraceUnitEditRootCondViewController::goFinish));
    condsRelSwitch->addAction(ui::ControlEvent::ValueChanged, ui::Action(me, [weak] {
                                  if (auto s = weak.lock()) s->condsRelSwitchValueChanged();
                              }));
    addBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(me, [weak] {
                          if (auto s = weak.lock()) s->addLeafCondBtnClick();
                      }));
    deleteBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(me, [weak] {
                             if (auto s = weak.lock()) s->deleteLeafCondBtnClick();
                         }));

    // With a given condition the switch changes only the clone, so leaving without goFinish keeps
    // the old relation in rawtraceCond. A new condition starts with rel 1, the switch's on
    // position.
    if (rawtraceCond) {
        traceCond = rawtraceCond->clone();
    } else {
        traceCond = std::make_shared<DEZUVDiagTraceCond>();
        traceCond->rel = 1;
    }
    // traceCond must exist from here on: the switch, the row count and the empty check all
    // dereference it without a null test.
    updateCondsRelToUI();
    leafCondTableView->setDataSource(me);
    leafCondTableView->setDelegate(me);
    leafCondTableView->reloadData();
    showWhetherEmpty();
}

// The table's editing state is the only record of the delete mode. Change it through this method,
// or the button's image no longer matches the mode.
void KSDiagTraceUnitEditRootCondViewController::setDeleteMode(bool on) {
    leafCondTableView->setEditing(on);
    deleteBtn->setImage(ui::ImageStore::shared().image(on ? "btn_ok" : "btn_del"));
}

void KSDiagTraceUnitEditRootCondViewController::showWhetherEmpty() {
    const bool empty = leafCount(*traceCond) == 0;
    emptyNote->showIfEmpty(empty);
    // The button that ends the delete mode is about to be hidden. If the mode stayed on, the next
    // leaf added would appear in a table that is still being edited.
    if (empty && leafCondTableView->editing()) setDeleteMode(false);
    deleteBtn->setHidden(empty);
}

void KSDiagTraceUnitEditRootCondViewController::updateCondsRelToUI() {
    condsRelSwitch->setOn(traceCond->rel == 1);
    condsRelLabel->setText(StaticTools::getUILocalString(traceCond->rel == 1 ? "CondRelAnd" : "CondRelOr"));
}

void KSDiagTraceUnitEditRootCondViewController::condsRelSwitchValueChanged() {
    // The relation is stored as 1 for on and 2 for off. The switch already shows the new state, so
    // only the label needs new text.
    traceCond->rel = condsRelSwitch->isOn() ? 1 : 2;
    condsRelLabel->setText(StaticTools::getUILocalString(traceCond->rel == 1 ? "CondRelAnd" : "CondRelOr"));
}

void KSDiagTraceUnitEditRootCondViewController::goFinish() {
    // The given object is changed in place, so its other holders see the result without getting a
    // new pointer. The list itself is not copied: both conditions point to the same vector
    // afterwards.
    if (rawtraceCond) {
        rawtraceCond->rel = traceCond->rel;
        rawtraceCond->leafConds = traceCond->leafConds;
    }
    // When no condition was given, the working one goes to the delegate, which has to store it if
    // the result is to be kept.
    if (auto d = delegate.lock())
        d->diagTraceUnitEditRootCondViewControllerCondUpdated(*this, rawtraceCond ? rawtraceCond : traceCond);
    popSelf(true);
}

// The add button passes null, and a tapped row passes the very pointer that the list holds.
void KSDiagTraceUnitEditRootCondViewController::openLeaf(const std::shared_ptr<DEZUVDiagTraceLeafCond>& leaf) {
    auto leafScreen = instantiate<KSDiagTraceUnitEditCondSetViewController>("KSDiagTraceUnitEditCondSetViewController");
    if (!leafScreen) return;
    leafScreen->delegate = self<KSDiagTraceUnitEditRootCondViewController>();
    leafScreen->leafCond = leaf;
    push(leafScreen);
}

void KSDiagTraceUnitEditRootCondViewController::addLeafCondBtnClick() { openLeaf(nullptr); }

void KSDiagTraceUnitEditRootCondViewController::deleteLeafCondBtnClick() {
    setDeleteMode(!leafCondTableView->editing());
}

void KSDiagTraceUnitEditRootCondViewController::diagTraceUnitEditCondSetViewControllerAddedLeafCond(
    KSDiagTraceUnitEditCondSetViewController&, const std::shared_ptr<DEZUVDiagTraceLeafCond>& leaf) {
    // The first leaf added to a condition without a list creates the list.
    if (!traceCond->leafConds) traceCond->leafConds = std::make_shared<std::vector<std::shared_ptr<DEZUVDiagTraceLeafCond>>>();
    traceCond->leafConds->push_back(leaf);
    leafCondTableView->reloadData();
    showWhetherEmpty();
}

void KSDiagTraceUnitEditRootCondViewController::diagTraceUnitEditCondSetViewControllerUpdatedLeafCond(
    KSDiagTraceUnitEditCondSetViewController&, const std::shared_ptr<DEZUVDiagTraceLeafCond>&) {
    // The list already holds the pointer that was opened, so nothing is stored here and only the
    // row texts are refreshed.
    leafCondTableView->reloadData();
}

int KSDiagTraceUnitEditRootCondViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(leafCount(*traceCond));
}

std::shared_ptr<ui::TableViewCell> KSDiagTraceUnitEditRootCondViewController::cellForRow(ui::TableView& table,
                                                                                        ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("LeafCondCell");
    // numberOfRows gives 0 for a missing list, so a row the table asks for implies that the list
    // exists.
    const auto& leaf = (*traceCond->leafConds)[static_cast<size_t>(ip.row)];
    // These members are reused for each row. Without the clearing, a field the service leaves
    // unset would show the previous row's text.
    tmpMonitItem.clear();
    tmpMonitValue.clear();
    tmpMonitItemValue.clear();
    KSDiagServices::shared().traceLeafCond(leaf.get(), &tmpMonitItem, &tmpMonitValue, &tmpMonitItemValue);
    if (auto title = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(100)))
        title->setText(tmpMonitItem.title.value_or(std::string()));
    if (auto detail = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(101))) {
        // A null leaf is looked up as relation 0, and a missing text becomes an empty string.
        const std::string rel = StaticTools::diagLeafCondByRelKind(leaf ? leaf->rel : 0).value_or(std::string());
        const std::string value = tmpMonitItemValue.stringValue.value_or(std::string());
        const std::string unit = tmpMonitItem.unit.value_or(std::string());
        // The unit is appended only if there is one, which avoids a trailing blank. A relation
        // text ">" with value "80" and unit "km/h" gives "> 80 km/h", and without the unit "> 80".
        detail->setText(unit.empty() ? ui::StringFormat::render("%@ %@", {rel, value}, rel + " " + value)
                                     : ui::StringFormat::render("%@ %@ %@", {rel, value, unit}, rel + " " + value + " " + unit));
    }
    return cell;
}

void KSDiagTraceUnitEditRootCondViewController::commitDelete(ui::TableView& table, ui::IndexPath ip) {
    if (!traceCond->leafConds || ip.row < 0 || ip.row >= static_cast<int>(traceCond->leafConds->size())) return;
    // The leaf goes before the table row does, so numberOfRows already returns the smaller count
    // when the table asks again.
    traceCond->leafConds->erase(traceCond->leafConds->begin() + ip.row);
    table.deleteRows({ip}, true);
    showWhetherEmpty();
}

void KSDiagTraceUnitEditRootCondViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    // Deselecting comes before the range test, so the row does not stay highlighted when nothing
    // opens.
    table.deselectRow(ip);
    if (ip.row < 0 || ip.row >= static_cast<int>(leafCount(*traceCond))) return;
    openLeaf((*traceCond->leafConds)[static_cast<size_t>(ip.row)]);
}

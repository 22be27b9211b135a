/*
 * Shows one leaf in whichever of three embedded forms fits its status, and stores the whole unit
 * when a changed value is finished. loadView makes a container for each status; viewDidLoad picks
 * the status, reveals one container and gives the settable forms the copy tmpLeafCond. Enumeration
 * picks reach that copy through selEnmuValue and onSeledEnumValue, while a typed number is taken
 * in goSave. goSave then stores a clone of dashBoard carrying the new value, and tells the
 * delegate after the store succeeded.
 */
#include "ui/diagnosis/KSWarnUnitLeafCondDetailViewController.h"

#include <cstring>

#include "client/facade/DEZUVMonitorItemValue.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSWarnTexts.h"
#include "ui/shell/StaticTools.h"

namespace {
// Joins a new form to the parent's controllers and the container's views, then returns it as
// looked up by type in the container. The screen keeps the result in weak members, so later code
// must lock and check it.
template <class T>
std::shared_ptr<T> embed(ui::ViewController& parent, ui::View& container) {
    auto form = std::make_shared<T>();
    parent.addChild(form);
    form->view()->setFrame(container.bounds());
    container.addSubview(form->view());
    return container.findEmbeddedController<T>();
}
}  // namespace

// Both the mark and the kind must fit: a settable leaf of kind 2, for example, still yields
// kStatusNoSet.
int KSWarnUnitLeafCondDetailViewController::statusFor(const DEZUVWarnLeafCond& leaf, int valueMVK) {
    if (!leaf.isCanSet()) return kStatusNoSet;
    if (valueMVK == 0 || valueMVK == 3) return kStatusSetNum;
    if (valueMVK == 1) return kStatusSetEnum;
    return kStatusNoSet;
}

void KSWarnUnitLeafCondDetailViewController::loadView() {
    KSDiagPageController::loadView();
    // The containers become siblings of contentView under view(), so they take its frame rather
    // than its bounds.
    const ui::Rect b = contentView->frame();
    noSetContainerTableView = std::make_shared<ui::View>(b);
    setNumContainerTableView = std::make_shared<ui::View>(b);
    setEnumContainerView = std::make_shared<ui::View>(b);
    for (auto& c : {noSetContainerTableView, setNumContainerTableView, setEnumContainerView}) view()->addSubview(c);
}

void KSWarnUnitLeafCondDetailViewController::viewDidLoad() {
    // Without a leaf, id 0 is looked up, but the next line settles on kStatusNoSet whatever comes
    // back.
    const DEZUVMonitorItem item = KSWarnTexts::itemOf(leafCond ? leafCond->unitId : 0);
    myStatus = leafCond ? statusFor(*leafCond, item.valueMVK) : kStatusNoSet;
    noSetContainerTableView->setHidden(myStatus != kStatusNoSet);
    setNumContainerTableView->setHidden(myStatus != kStatusSetNum);
    setEnumContainerView->setHidden(myStatus != kStatusSetEnum);
    // Has to precede the settable forms below, which are handed this copy.
    if (myStatus != kStatusNoSet && leafCond) tmpLeafCond = leafCond->clone();
    if (myStatus == kStatusNoSet) {
        auto form = embed<KSWarnUnitLeafCondDetailNoSetTableViewController>(*this, *noSetContainerTableView);
        form->setLeafCond(leafCond);
        form->updateDataToUI();
        noSetTableController = form;
        setUpBar("KSWarnUnitLeafCondDetailViewController_title");
        return;
    }
    if (myStatus == kStatusSetNum) {
        auto form = embed<KSWarnUnitLeafCondDetailSetNumTableViewController>(*this, *setNumContainerTableView);
        form->setLeafCond(tmpLeafCond);
        form->updateDataToUI();
        setNumTableController = form;
    } else {
        auto form = embed<KSWarnUnitLeafCondDetailSetEnumTableViewController>(*this, *setEnumContainerView);
        form->setLeafCond(tmpLeafCond);
        form->parentController = self<KSWarnUnitLeafCondDetailViewController>();
        form->updateDataToUI();
        setEnumTableController = form;
    }
    setUpBar("KSWarnUnitLeafCondDetailViewController_title", "btn_finish_normal", "btn_finish_pressed",
             bind(&KSWarnUnitLeafCondDetailViewController::goSave));
    if (myStatus != kStatusSetEnum) return;
    enumMenuItemSet.clear();
    enumValueItems.clear();
    auto values = KSDiagServices::shared().getWarnItemEnumValues(leafCond->unitId);
    if (!values) return;
    // The actions are kept in a member of this screen, so a strong capture would form a cycle and
    // keep the screen alive.
    std::weak_ptr<KSWarnUnitLeafCondDetailViewController> weak = self<KSWarnUnitLeafCondDetailViewController>();
    for (auto& v : *values) {
        if (!v) continue;
        // An entry without data counts as 0, and a negative nValue wraps: -1 becomes 4294967295.
        const uint32_t n = v->dataValue ? static_cast<uint32_t>(v->dataValue->nValue) : 0;
        enumValueItems.push_back(n);
        enumMenuItemSet.push_back({v->stringValue.value_or(std::string()), ui::Action(weak, [weak, n] {
                                       if (auto s = weak.lock()) s->onSeledEnumValue(n);
                                   }),
                                   ui::TextAlignment::Left});
    }
}

void KSWarnUnitLeafCondDetailViewController::selEnmuValue() {
    auto form = setEnumTableController.lock();
    if (!form || !form->satisfyValueSelCell) return;
    // The value's row in this screen's view: its frame in the form, moved by
    // the origin of the enumeration page's own container.
    const ui::Rect cell = form->tableView()->rectForRow({0, 0});
    const ui::Point origin = setEnumContainerView->frame().origin;
    auto menu = std::make_shared<ui::PopupMenu>(enumMenuItemSet);
    menu->showFrom(*view(), ui::Rect(cell.x() + origin.x, cell.y() + origin.y, cell.width(), cell.height()));
}

void KSWarnUnitLeafCondDetailViewController::onSeledEnumValue(uint32_t nValue) {
    if (!tmpLeafCond) return;
    // The unsigned value widened into the first eight bytes, zero after.
    tmpLeafCond->satisfyValue = _DEZUVWarnSatisfyValue_t{};
    // Widening from unsigned avoids sign extension: 4294967295 fills four bytes and leaves the
    // other four zero.
    const uint64_t wide = nValue;
    static_assert(sizeof(wide) <= sizeof(tmpLeafCond->satisfyValue));
    std::memcpy(&tmpLeafCond->satisfyValue, &wide, sizeof(wide));
    if (auto form = setEnumTableController.lock()) form->updateDataToUI();
}

void KSWarnUnitLeafCondDetailViewController::goSave() {
    if (myStatus == kStatusSetNum) {
        auto form = setNumTableController.lock();
        if (!form) return;
        // Editing ends first; the form then writes the typed number into tmpLeafCond, which the
        // store step below reads.
        form->cancelTextEditStatus();
        if (auto error = form->updateDataToData()) {
            StaticTools::showAlertWithTitle(*error, std::string(), StaticTools::getUILocalString("btn_sure"));
            popSelf(true);
            return;
        }
    }
    if (myStatus != kStatusNoSet && leafCond && tmpLeafCond && dashBoard) {
        // The rule set as it is to be stored: the shared leaf carries the new
        // value only for the copy's making, and again once the store held.
        const _DEZUVWarnSatisfyValue_t stored = leafCond->satisfyValue;
        // The clone picks up the value because leafCond is the leaf inside dashBoard. With 50
        // stored and 60 chosen, the clone gets 60 and leafCond is back at 50 before the store is
        // called.
        leafCond->satisfyValue = tmpLeafCond->satisfyValue;
        auto toStore = dashBoard->clone();
        leafCond->satisfyValue = stored;
        if (!KSDiagServices::shared().setWarnUnitDashBoard(unitUuid, toStore.get())) {
            // A refused store leaves the screen open with the chosen value still in tmpLeafCond,
            // so finish can be pressed again.
            alertKey("DEZUV_Ret_failed");
            return;
        }
        leafCond->satisfyValue = tmpLeafCond->satisfyValue;
        if (auto d = delegate.lock()) d->leafCondDetailViewControllerValueChanged(this, leafCond);
    }
    popSelf(true);
}

void KSWarnUnitLeafCondDetailViewController::goBack() {
    // The lock yields null in the other two modes, where no number form was made.
    if (auto form = setNumTableController.lock()) form->cancelTextEditStatus();
    popSelf(true);
}

/*
 * Runs a form of four fixed rows over myLeafCond, a clone of leafCond or a fresh leaf, with
 * monitorItem describing the item it refers to. The item's valueMVK decides how the value row
 * works: 1 opens a menu, 2 only shows the value, anything else gets a text field. Menus and switch
 * write to the copy at once, while typed text reaches it through updateNumValue, on return or on
 * finish. goFinish checks that text first, then copies the result into leafCond or hands the new
 * leaf to the delegate.
 */
#include "ui/diagnosis/KSDiagTraceUnitEditCondSetViewController.h"

#include <cstdint>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSWarnValueInput.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewController.h"
#include "ui/shell/StaticTools.h"

namespace {
// The order carries meaning: entry i is stored as rel i + 1, so GreaterEqual at index 2 becomes 3.
// A further entry also needs a higher upper bound in seledCondSelAction.
const char* const kRelKeys[] = {"DEZUV_DTLCR_Greater", "DEZUV_DTLCR_Less", "DEZUV_DTLCR_GreaterEqual",
                                "DEZUV_DTLCR_LessEqual", "DEZUV_DTLCR_Equal"};

std::shared_ptr<ui::TableViewCell> labelCell(const char* id) {
    auto cell = std::make_shared<ui::TableViewCell>(id);
    auto label = std::make_shared<ui::Label>(ui::Rect(15, 0, 270, 44));
    label->setTag(100);
    cell->contentView()->addSubview(label);
    return cell;
}
}  // namespace

KSDiagTraceUnitEditCondSetViewController::KSDiagTraceUnitEditCondSetViewController() {
    // The relation menu's texts; the actions are bound once the screen lives
    // in its shared pointer.
    for (const char* key : kRelKeys)
        condSelMenuItems.push_back({StaticTools::getUILocalString(key), {}, ui::TextAlignment::Center});
}

void KSDiagTraceUnitEditCondSetViewController::loadView() {
    KSDiagPageController::loadView();
    contentTableView = std::make_shared<ui::TableView>(contentView->bounds());
    contentTableView->registerCell("ItemCell", [] { return labelCell("ItemCell"); });
    contentTableView->registerCell("CondCell", [] { return labelCell("CondCell"); });
    contentTableView->registerCell("SelValueCell", [] { return labelCell("SelValueCell"); });
    contentTableView->registerCell("InputValueCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("InputValueCell");
        auto field = std::make_shared<ui::TextField>(ui::Rect(15, 7, 290, 30));
        field->setTag(100);
        field->setBordered(true);
        cell->contentView()->addSubview(field);
        return cell;
    });
    contentTableView->registerCell("CanSetCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("CanSetCell");
        auto title = std::make_shared<ui::Label>(ui::Rect(15, 0, 200, 44),
                                                 StaticTools::getUILocalString("KSDiagTraceLeafCanSet"));
        // The switch, not this title, has tag 100, the number under which cellForRow looks it up.
        title->setTag(101);
        cell->contentView()->addSubview(title);
        auto sw = std::make_shared<ui::Switch>(ui::Rect(254, 6, 51, 31));
        sw->setTag(100);
        cell->contentView()->addSubview(sw);
        return cell;
    });
    contentView->addSubview(contentTableView);
}

void KSDiagTraceUnitEditCondSetViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSDiagTraceUnitEditCondSetViewController>(shared_from_this());
    std::weak_ptr<KSDiagTraceUnitEditCondSetViewController> weak = me;
    setUpBar("KSDiagTraceUnitEditCondSetViewController_title", "btn_finish_normal", "btn_finish_pressed",
             bind(&KSDiagTraceUnitEditCondSetViewController::goFinish));
    // Each action keeps its index by value and the screen by weak pointer. A strong pointer would
    // form a cycle, as the screen owns condSelMenuItems, and the screen would never be freed.
    for (size_t i = 0; i < condSelMenuItems.size(); ++i)
        condSelMenuItems[i].action = ui::Action(me, [weak, i] {
            if (auto s = weak.lock()) s->seledCondSelAction(static_cast<int>(i));
        });

    auto& services = KSDiagServices::shared();
    monitorItem.clear();
    // Editing starts from a clone, so leaving without finish keeps leafCond as it was. A new leaf
    // starts with the first raw item and relation 1; monitorItem has to be loaded before
    // setDefaultValue and buildSelEnumValue, which read its id and kind.
    if (leafCond) {
        myLeafCond = leafCond->clone();
        services.getRawTraceMonitorItemById(&monitorItem, myLeafCond->itemId);
    } else {
        myLeafCond = std::make_shared<DEZUVDiagTraceLeafCond>();
        services.getRawTraceMonitorItemByIdx(&monitorItem, 0);
        myLeafCond->itemId = monitorItem.itemId;
        myLeafCond->rel = 1;
        myLeafCond->setCanSet(false);
        setDefaultValue();
    }
    buildSelEnumValue();
    contentTableView->setDataSource(me);
    contentTableView->setDelegate(me);
    contentTableView->reloadData();
}

// Replaces any earlier value with the mean of the bounds of the item now in monitorItem. Kind 3
// keeps it in dValue, so 0.5 and 2.0 give 1.25; the other kinds, enumerated ones included, use
// nValue.
void KSDiagTraceUnitEditCondSetViewController::setDefaultValue() {
    auto& services = KSDiagServices::shared();
    minMonitorItem.clear();
    maxMonitorItem.clear();
    services.getNumberTraceMonitorItemMinValue(&minMonitorItem, monitorItem.itemId);
    services.getNumberTraceMonitorItemMaxValue(&maxMonitorItem, monitorItem.itemId);
    myLeafCond->satisfyValue = {};
    if (monitorItem.valueMVK == 3) {
        myLeafCond->satisfyValue.dValue = (minMonitorItem.dValue + maxMonitorItem.dValue) * 0.5;
    } else {
        // In 64 bits: the sum of two large bounds does not fit an int.
        const int64_t sum = int64_t(minMonitorItem.nValue) + int64_t(maxMonitorItem.nValue);
        // The half lies between the bounds and so fits 32 bits again: 2000000000 and 1000000000
        // add up to 3000000000, beyond an int32_t, but give 1500000000. The fraction is dropped,
        // so 10 and 25 give 17.
        myLeafCond->satisfyValue.nValue = static_cast<int32_t>(sum / 2);
    }
}

// The old choices are cleared before the kind is tested, so an item of another kind leaves no menu
// behind. Without an array from the service the menu stays empty.
void KSDiagTraceUnitEditCondSetViewController::buildSelEnumValue() {
    selValueSelMenuItems.clear();
    enumSelValues.reset();
    if (monitorItem.valueMVK != 1) return;
    enumSelValues = KSDiagServices::shared().getTraceMonitorItemsInEnumByItemId(monitorItem.itemId);
    if (!enumSelValues) return;
    std::weak_ptr<KSDiagTraceUnitEditCondSetViewController> weak =
        std::dynamic_pointer_cast<KSDiagTraceUnitEditCondSetViewController>(shared_from_this());
    for (size_t i = 0; i < enumSelValues->size(); ++i) {
        const auto& e = (*enumSelValues)[i];
        // A null entry still gets a menu line with empty text: skipping it would shift the later
        // lines against enumSelValues, which seledValueSelSelAction indexes by the same number.
        selValueSelMenuItems.push_back({e ? e->stringValue.value_or(std::string()) : std::string(),
                                        ui::Action(weak, [weak, i] {
                                            if (auto s = weak.lock()) s->seledValueSelSelAction(static_cast<int>(i));
                                        }),
                                        ui::TextAlignment::Center});
    }
}

// A kind other than 1 or 2 counts as typed; updateNumValue stores kind 3 in dValue and the rest in
// nValue.
bool KSDiagTraceUnitEditCondSetViewController::isValueTyped() const {
    return monitorItem.valueMVK != 1 && monitorItem.valueMVK != 2;
}

void KSDiagTraceUnitEditCondSetViewController::goFinish() {
    // A field left from an earlier item whose value is now chosen or only
    // shown is no longer on the screen: its text must not overwrite the value.
    if (valueSetTextField && isValueTyped() && !textFieldShouldReturn(*valueSetTextField)) return;
    auto me = std::dynamic_pointer_cast<KSDiagTraceUnitEditCondSetViewController>(shared_from_this());
    // The edited leaf is written in place, so other holders of the same object see the new values,
    // even if the delegate is gone. A refused text has already ended the method above, with
    // leafCond untouched.
    if (leafCond) {
        leafCond->itemId = myLeafCond->itemId;
        leafCond->rel = myLeafCond->rel;
        leafCond->attr = myLeafCond->attr;
        leafCond->satisfyValue = myLeafCond->satisfyValue;
        if (auto d = delegate.lock()) d->diagTraceUnitEditCondSetViewControllerUpdatedLeafCond(*this, myLeafCond);
    } else if (auto d = delegate.lock()) {
        d->diagTraceUnitEditCondSetViewControllerAddedLeafCond(*this, myLeafCond);
    }
    popSelf(true);
}

// Rows 0 to 3 are item, relation, value and switch. cellForRow, didSelectRow and the rowLabel
// calls use these numbers directly, so they must change together.
int KSDiagTraceUnitEditCondSetViewController::numberOfRows(ui::TableView&, int) { return 4; }

std::shared_ptr<ui::TableViewCell> KSDiagTraceUnitEditCondSetViewController::cellForRow(ui::TableView& table,
                                                                                       ui::IndexPath ip) {
    std::shared_ptr<ui::TableViewCell> cell;
    auto setLabel = [&cell](const std::string& text) {
        if (auto l = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(100))) l->setText(text);
    };
    switch (ip.row) {
    case 0:
        cell = table.dequeueReusableCell("ItemCell");
        setLabel(monitorItem.title.value_or(std::string()));
        cell->setAccessory(leafCond ? ui::CellAccessory::None : ui::CellAccessory::DisclosureIndicator);
        cell->setUserInteractionEnabled(!leafCond);
        break;
    case 1:
        cell = table.dequeueReusableCell("CondCell");
        setLabel(StaticTools::diagLeafCondByRelKind(myLeafCond->rel).value_or(std::string()));
        break;
    case 2: {
        DEZUVMonitorItem item;
        DEZUVMonitorValue value;
        DEZUVMonitorItemValue text;
        // The text is made from the working copy, so a reload drops typing that was not yet
        // accepted.
        KSDiagServices::shared().traceLeafCond(myLeafCond.get(), &item, &value, &text);
        if (!isValueTyped()) {
            cell = table.dequeueReusableCell("SelValueCell");
            setLabel(text.stringValue.value_or(std::string()));
            break;
        }
        cell = table.dequeueReusableCell("InputValueCell");
        auto field = std::dynamic_pointer_cast<ui::TextField>(cell->viewWithTag(100));
        if (field) {
            field->setText(text.stringValue.value_or(std::string()));
            std::weak_ptr<KSDiagTraceUnitEditCondSetViewController> weak =
                std::dynamic_pointer_cast<KSDiagTraceUnitEditCondSetViewController>(shared_from_this());
            std::weak_ptr<ui::TextField> wf = field;
            field->setOnReturn(ui::Action(weak, [weak, wf] {
                auto s = weak.lock();
                auto f = wf.lock();
                if (s && f) s->textFieldShouldReturn(*f);
            }));
            // Remembers the field last drawn, from which updateNumValue reads the typed text.
            valueSetTextField = field;
        }
        break;
    }
    default: {
        cell = table.dequeueReusableCell("CanSetCell");
        if (auto sw = std::dynamic_pointer_cast<ui::Switch>(cell->viewWithTag(100))) {
            sw->setOn(myLeafCond->isCanSet());
            // A reused cell brings its switch with the earlier action attached; without the
            // removal one flip would call canSetSwitchValueChanged several times.
            sw->removeAllActions();
            std::weak_ptr<KSDiagTraceUnitEditCondSetViewController> weak =
                std::dynamic_pointer_cast<KSDiagTraceUnitEditCondSetViewController>(shared_from_this());
            std::weak_ptr<ui::Switch> ws = sw;
            sw->addAction(ui::ControlEvent::ValueChanged, ui::Action(weak, [weak, ws] {
                              auto s = weak.lock();
                              auto w = ws.lock();
                              if (s && w) s->canSetSwitchValueChanged(w->isOn());
                          }));
        }
        break;
    }
    }
    return cell;
}

// Gives null when the table has no cell for the row, or when the view under tag 100 is no label,
// as with the text field in row 2. Callers then skip the text, since cellForRow takes it from the
// copy later.
std::shared_ptr<ui::Label> KSDiagTraceUnitEditCondSetViewController::rowLabel(int row) {
    auto cell = contentTableView->cellForRow({0, row});
    return cell ? std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(100)) : nullptr;
}

void KSDiagTraceUnitEditCondSetViewController::showMenu(const std::vector<ui::PopupMenu::Item>& items, int row) {
    // The row's rectangle is in table coordinates while the menu is shown from view(), so it is
    // converted first.
    const ui::Rect anchor = contentTableView->convertRect(contentTableView->rectForRow({0, row}), view().get());
    auto menu = std::make_shared<ui::PopupMenu>(items);
    menu->showFrom(*view(), anchor);
}

void KSDiagTraceUnitEditCondSetViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (ip.row == 0 && !leafCond) {
        auto picker = instantiate<KSDiagTraceUnitEditCheckItemSelViewController>(
            "KSDiagTraceUnitEditCheckItemSelViewController");
        if (!picker) return;
        // Mode 0 makes the picker answer with one id and leave out items of kind 4.
        picker->selModeKind = 0;
        picker->delegate = self<KSDiagTraceUnitEditCondSetViewController>();
        push(picker);
    } else if (ip.row == 1) {
        showMenu(condSelMenuItems, 1);
    } else if (ip.row == 2 && monitorItem.valueMVK == 1) {
        showMenu(selValueSelMenuItems, 2);
    }
}

void KSDiagTraceUnitEditCondSetViewController::seledCondSelAction(int index) {
    if (index < 0 || index > 4) return;
    myLeafCond->rel = index + 1;
    if (auto l = rowLabel(1)) l->setText(StaticTools::diagLeafCondByRelKind(myLeafCond->rel).value_or(std::string()));
}

void KSDiagTraceUnitEditCondSetViewController::seledValueSelSelAction(int index) {
    if (!enumSelValues || index < 0 || index >= static_cast<int>(enumSelValues->size())) return;
    const auto& e = (*enumSelValues)[static_cast<size_t>(index)];
    if (!e) return;
    myLeafCond->satisfyValue = {};
    // An entry without data is stored as 0.
    myLeafCond->satisfyValue.nValue = e->dataValue ? e->dataValue->nValue : 0;
    if (auto l = rowLabel(2)) l->setText(e->stringValue.value_or(std::string()));
}

void KSDiagTraceUnitEditCondSetViewController::canSetSwitchValueChanged(bool on) { myLeafCond->setCanSet(on); }

// The picker calls this before it closes. The old value is replaced because it belonged to an item
// with its own range and kind; relation and switch mark are kept. monitorItem is loaded first,
// since the default value and the menu depend on it.
void KSDiagTraceUnitEditCondSetViewController::diagTraceUnitEditCheckItemSelViewControllerSeledItem(
    KSDiagTraceUnitEditCheckItemSelViewController&, uint32_t itemId) {
    monitorItem.clear();
    KSDiagServices::shared().getRawTraceMonitorItemById(&monitorItem, itemId);
    myLeafCond->itemId = itemId;
    setDefaultValue();
    buildSelEnumValue();
    // The field of the old item shows that item's value until the row is
    // made anew; the row, not that field, says what the value is now.
    valueSetTextField.reset();
    contentTableView->reloadData();
}

// The text is read from valueSetTextField, not from the argument, so both have to be the same
// field.
bool KSDiagTraceUnitEditCondSetViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return updateNumValue();
}

bool KSDiagTraceUnitEditCondSetViewController::updateNumValue() {
    const auto& text = valueSetTextField ? valueSetTextField->text() : std::optional<std::string>();
    // Checked as a warning's value is, against what the item can read: a
    // number beyond it is refused with the range, never cut to a limit.
    auto& s = KSDiagServices::shared();
    const auto range = KSWarnValueInput::rangeOf(monitorItem, s.getNumberTraceMonitorItemMinValue,
                                                  s.getNumberTraceMonitorItemMaxValue);
    _DEZUVWarnSatisfyValue_t value{};
    // A returned message means refusal. The copy is written only after this test, so a refused
    // text leaves the last accepted value in place.
    if (auto fault = KSWarnValueInput::take(monitorItem, range, text, &value)) {
        StaticTools::showAlertWithTitle(*fault, std::string(), StaticTools::getUILocalString("btn_sure"));
        return false;
    }
    myLeafCond->satisfyValue = {};
    if (monitorItem.valueMVK == 3) myLeafCond->satisfyValue.dValue = value.dValue;
    else myLeafCond->satisfyValue.nValue = value.nValue;
    return true;
}

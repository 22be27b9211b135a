/*
 * Edits a leaf condition in a four-row table whose rows read and write the working copy
 * tmpLeafCond. viewDidLoad fills that copy from leafCond or from the first monitor item, builds
 * the relation and enumeration menus from it, and then connects the table. Menu picks, the switch
 * and the item picker change the copy through their callbacks, and those that alter a shown text
 * reload the table. A typed number enters the copy through textFieldShouldReturn, which goFinish
 * also calls before it passes the result to the delegate.
 */
#include "ui/diagnosis/KSWarnUnitLeafCondEditViewController.h"

#include "client/facade/DEZUVMonitorValue.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSWarnValueInput.h"
#include "ui/diagnosis/KSWarnTexts.h"
#include "ui/diagnosis/KSWarnUnitItemSelViewController.h"
#include "ui/shell/StaticTools.h"

namespace {
// Left edge of the value column; captions run from 15 up to it, which gives them a width of 115.
constexpr double kValueX = 130;

const char* const kCaptions[] = {"KSWarnUnitLeafCondEdit_Item", "KSWarnUnitLeafCondEdit_Rel",
                                 "KSWarnUnitLeafCondEdit_Value", "KSWarnUnitLeafCondEdit_CanSet"};

// Builds the fixed subviews of one row kind; cellForRow fills them later, finding them by tag. Tag
// 100 means a different view by kind: the switch in row 3, the caption in the number row, the
// value label elsewhere. Tag 101 is the number field. A changed tag must be changed in cellForRow
// too.
std::shared_ptr<ui::TableViewCell> makeCell(const char* id, int row, bool field) {
    auto cell = std::make_shared<ui::TableViewCell>(id);
    auto caption = std::make_shared<ui::Label>(ui::Rect(15, 0, kValueX - 15, 44));
    caption->setText(StaticTools::getUILocalString(kCaptions[row]));
    cell->contentView()->addSubview(caption);
    if (row == 3) {
        // The switch row has no value text: its caption has the room up to the switch.
        caption->setFrame(ui::Rect(15, 0, ui::Screen::kWidth - 66 - 8 - 15, 44));
        cell->setSelectionColor(std::nullopt);
        auto sw = std::make_shared<ui::Switch>(ui::Rect(ui::Screen::kWidth - 66, 6, 51, 31));
        sw->setTag(100);
        cell->contentView()->addSubview(sw);
        return cell;
    }
    if (field) {
        // The caption of the value carries the item's unit.
        caption->setTag(100);
        cell->setSelectionColor(std::nullopt);
        auto tf = std::make_shared<ui::TextField>(ui::Rect(kValueX, 7, ui::Screen::kWidth - kValueX - 15, 30));
        tf->setTag(101);
        tf->setAlignment(ui::TextAlignment::Right);
        cell->contentView()->addSubview(tf);
        return cell;
    }
    // Ends 35 short of the right edge, which leaves room for the disclosure indicator that the
    // item row may show.
    auto label = std::make_shared<ui::Label>(ui::Rect(kValueX, 0, ui::Screen::kWidth - kValueX - 35, 44));
    label->setTag(100);
    label->setAlignment(ui::TextAlignment::Right);
    cell->contentView()->addSubview(label);
    return cell;
}
}  // namespace

void KSWarnUnitLeafCondEditViewController::loadView() {
    KSDiagPageController::loadView();
    itemTableView = std::make_shared<ui::TableView>(contentView->bounds());
    itemTableView->setBackgroundColor(ui::Color::white());
    // Each identifier stands for one set of subviews, and the three value cells have their own, so
    // a reused cell fits the value it is to show. The numbers passed are indexes into kCaptions.
    itemTableView->registerCell("ItemTitleCell", [] { return makeCell("ItemTitleCell", 0, false); });
    itemTableView->registerCell("ItemRelCell", [] { return makeCell("ItemRelCell", 1, false); });
    itemTableView->registerCell("ItemValueEnumCell", [] { return makeCell("ItemValueEnumCell", 2, false); });
    itemTableView->registerCell("ItemValueNumCell", [] { return makeCell("ItemValueNumCell", 2, true); });
    itemTableView->registerCell("ItemValuePosCell", [] { return makeCell("ItemValuePosCell", 2, false); });
    itemTableView->registerCell("ItemCanSetCell", [] { return makeCell("ItemCanSetCell", 3, false); });
    contentView->addSubview(itemTableView);
}

void KSWarnUnitLeafCondEditViewController::viewDidLoad() {
    setUpBar("KSWarnUnitLeafCondEditViewController_title", "btn_finish_normal", "btn_finish_pressed",
             bind(&KSWarnUnitLeafCondEditViewController::goFinish));
    if (leafCond) {
        // A separate object takes the edits, so the caller's leaf keeps its old contents until
        // goFinish copies them back.
        tmpLeafCond = std::make_shared<DEZUVWarnLeafCond>();
        tmpLeafCond->unitId = leafCond->unitId;
        tmpLeafCond->rel = leafCond->rel;
        tmpLeafCond->satisfyValue = leafCond->satisfyValue;
        tmpLeafCond->attr = leafCond->attr;
        monitorItem.clear();
        KSDiagServices::shared().getWarnRawMonitorItemById(&monitorItem, leafCond->unitId);
    } else {
        monitorItem.clear();
        // A new leaf starts on the item at index 0; buildTmpLeafCond then reads that item again by
        // its id and sets the starting values.
        KSDiagServices::shared().getWarnRawMonitorItemByIdx(&monitorItem, 0);
        buildTmpLeafCond(monitorItem.itemId);
    }
    // Both menus depend on tmpLeafCond, and cellForRow reads them, so they are built after the
    // copy and before the table gets its data source.
    buildRelSelMenuItems();
    buildValueEnumSelMenuItems();
    auto me = self<KSWarnUnitLeafCondEditViewController>();
    itemTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    itemTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    itemTableView->reloadData();
}

void KSWarnUnitLeafCondEditViewController::buildRelSelMenuItems() {
    itemRelSelMenuItems.clear();
    itemRelSelMenuItemDatas.clear();
    // A number is compared by relations 1 to 5. A position leaf keeps its
    // area: its menu offers inside and outside of the same shape only, as a
    // number relation would read the area's bytes as a number.
    std::vector<int> rels{1, 2, 3, 4, 5};
    if (isPositionLeaf())
        rels = tmpLeafCond->rel <= 18 ? std::vector<int>{17, 18} : std::vector<int>{19, 20};
    // The actions are stored in this screen's own menu list, so they hold the screen weakly to
    // avoid a reference cycle.
    std::weak_ptr<KSWarnUnitLeafCondEditViewController> weak = self<KSWarnUnitLeafCondEditViewController>();
    for (int rel : rels) {
        itemRelSelMenuItemDatas.push_back(rel);
        itemRelSelMenuItems.push_back({KSWarnTexts::text(KSWarnTexts::leafRelKey(rel)), ui::Action(weak, [weak, rel] {
                                           if (auto s = weak.lock()) s->onSeledRelItem(rel);
                                       }),
                                       ui::TextAlignment::Left});
    }
}

bool KSWarnUnitLeafCondEditViewController::isPositionLeaf() const {
    return tmpLeafCond && KSWarnTexts::isPositionRel(tmpLeafCond->rel);
}

void KSWarnUnitLeafCondEditViewController::buildTmpLeafCond(uint32_t itemId) {
    auto& s = KSDiagServices::shared();
    if (!tmpLeafCond) tmpLeafCond = std::make_shared<DEZUVWarnLeafCond>();
    tmpLeafCond->unitId = itemId;
    tmpLeafCond->rel = 1;
    monitorItem.clear();
    s.getWarnRawMonitorItemById(&monitorItem, itemId);
    DEZUVMonitorValue lo, hi;
    s.getWarnItemMinValue(&lo, itemId);
    s.getWarnItemMaxValue(&hi, itemId);
    // Starts from zero so that nothing of the previous item's value remains, and a kind without a
    // case below keeps the zero value.
    tmpLeafCond->satisfyValue = _DEZUVWarnSatisfyValue_t{};
    switch (monitorItem.valueMVK) {
    case 0:
        // 32-bit arithmetic as the core stores the value; the sum is taken
        // wide so that two large bounds cannot overflow.
        tmpLeafCond->satisfyValue.nValue =
            static_cast<int32_t>((static_cast<int64_t>(lo.nValue) + static_cast<int64_t>(hi.nValue)) / 2);
        break;
    case 3: tmpLeafCond->satisfyValue.dValue = (lo.dValue + hi.dValue) * 0.5; break;
    // An enumeration starts at its minimum, since a midpoint need not be one of its values.
    case 1: tmpLeafCond->satisfyValue.nValue = lo.nValue; break;
    default: break;
    }
    tmpLeafCond->setCanSet(true);
}

void KSWarnUnitLeafCondEditViewController::buildValueEnumSelMenuItems() {
    itemValueEnumSelMenuItems.clear();
    itemValueEnumSelMenuItemDatas.clear();
    // The lists are emptied before the checks, so moving to an item that is no enumeration leaves
    // no entries of the former one.
    if (!tmpLeafCond) return;
    DEZUVMonitorItem item;
    KSDiagServices::shared().getWarnRawMonitorItemById(&item, tmpLeafCond->unitId);
    if (item.valueMVK != 1) return;
    auto values = KSDiagServices::shared().getWarnItemEnumValues(tmpLeafCond->unitId);
    if (!values) return;
    std::weak_ptr<KSWarnUnitLeafCondEditViewController> weak = self<KSWarnUnitLeafCondEditViewController>();
    for (auto& v : *values) {
        if (!v) continue;
        // Pushed together with its menu item, after null entries were skipped, so both lists keep
        // the same order and cellForRow can use the entries without a null check.
        itemValueEnumSelMenuItemDatas.push_back(v);
        // The data list owns the value for as long as the menu is current; an action whose value
        // has gone does nothing.
        std::weak_ptr<DEZUVMonitorItemValue> weakValue = v;
        itemValueEnumSelMenuItems.push_back({v->stringValue.value_or(std::string()), ui::Action(weak, [weak, weakValue] {
                                                 auto s = weak.lock();
                                                 auto value = weakValue.lock();
                                                 if (s && value) s->onSeledValueEnumData(*value);
                                             }),
                                             ui::TextAlignment::Left});
    }
}

// Kind 0 is read from nValue as a whole number; the other kinds are formatted from dValue, so this
// is meant for the number row only.
std::string KSWarnUnitLeafCondEditViewController::valueFieldText() const {
    if (!tmpLeafCond) return std::string();
    if (monitorItem.valueMVK == 0) return std::to_string(tmpLeafCond->satisfyValue.nValue);
    return KSWarnTexts::thousandths(tmpLeafCond->satisfyValue.dValue);
}

std::shared_ptr<ui::TableViewCell> KSWarnUnitLeafCondEditViewController::cellForRow(ui::TableView& table,
                                                                                    ui::IndexPath ip) {
    const bool isEnum = monitorItem.valueMVK == 1;
    const bool isPos = isPositionLeaf();
    const char* id = ip.row == kRowItem  ? "ItemTitleCell"
                     : ip.row == kRowRel ? "ItemRelCell"
                     : ip.row == kRowValue
                         ? (isPos ? "ItemValuePosCell" : isEnum ? "ItemValueEnumCell" : "ItemValueNumCell")
                         : "ItemCanSetCell";
    auto cell = table.dequeueReusableCell(id);
    if (!cell || !tmpLeafCond) return cell ? cell : std::make_shared<ui::TableViewCell>();
    // Null in the can-set row, where tag 100 is a switch; that row does its own lookup.
    auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(100));
    switch (ip.row) {
    case kRowItem:
        if (label) label->setText(monitorItem.title.value_or(std::string()));
        // An existing leaf cannot change its item, so the row shows neither an arrow nor a
        // selection color; didSelectRow ignores the tap to match.
        cell->setAccessory(leafCond ? ui::CellAccessory::None : ui::CellAccessory::DisclosureIndicator);
        cell->setSelectionColor(leafCond ? std::nullopt : std::optional<ui::Color>(ui::Color::gray(0.85)));
        break;
    case kRowRel: {
        // A relation outside the menu is shown as the menu's first entry, and as 1 if the menu is
        // empty. This affects the text alone, not the working copy.
        int shown = itemRelSelMenuItemDatas.empty() ? 1 : itemRelSelMenuItemDatas.front();
        for (int rel : itemRelSelMenuItemDatas)
            if (rel == tmpLeafCond->rel) shown = rel;
        if (label) label->setText(KSWarnTexts::text(KSWarnTexts::leafRelKey(shown)));
        break;
    }
    case kRowValue:
        if (isPos) {
            // The area as the detail pages show it; it is not edited here.
            if (label) label->setText(KSWarnTexts::positionText(tmpLeafCond->rel, tmpLeafCond->satisfyValue));
        } else if (isEnum) {
            std::string text;
            // The first entry's text is the fallback; a later match on nValue replaces it, and
            // entries without data are passed over.
            if (!itemValueEnumSelMenuItemDatas.empty()) {
                text = itemValueEnumSelMenuItemDatas.front()->stringValue.value_or(std::string());
                for (auto& v : itemValueEnumSelMenuItemDatas)
                    if (v->dataValue && v->dataValue->nValue == tmpLeafCond->satisfyValue.nValue) {
                        text = v->stringValue.value_or(std::string());
                        break;
                    }
            }
            if (label) label->setText(text);
        } else {
            if (label) label->setText(KSWarnTexts::valueCaption(monitorItem));
            // Kept in a member so that textFieldShouldReturn and goFinish can read the typed text
            // outside the table's callbacks.
            valueValueTextField = std::dynamic_pointer_cast<ui::TextField>(cell->contentView()->viewWithTag(101));
            if (valueValueTextField) {
                valueValueTextField->setText(valueFieldText());
                std::weak_ptr<KSWarnUnitLeafCondEditViewController> weak = self<KSWarnUnitLeafCondEditViewController>();
                valueValueTextField->setOnReturn(ui::Action(weak, [weak] {
                    if (auto s = weak.lock()) s->textFieldShouldReturn();
                }));
            }
        }
        break;
    case kRowCanSet:
        if (auto sw = std::dynamic_pointer_cast<ui::Switch>(cell->contentView()->viewWithTag(100))) {
            // The state is refreshed on each fill, but the action is added once per switch:
            // addAction on a reused cell would otherwise pile up one more callback with every
            // reload.
            sw->setOn(tmpLeafCond->isCanSet());
            std::weak_ptr<KSWarnUnitLeafCondEditViewController> weak = self<KSWarnUnitLeafCondEditViewController>();
            std::weak_ptr<ui::Switch> weakSwitch = sw;
            if (m_wiredSwitch.lock() == sw) break;
            m_wiredSwitch = sw;
            sw->addAction(ui::ControlEvent::ValueChanged, ui::Action(weak, [weak, weakSwitch] {
                              auto s = weak.lock();
                              auto w = weakSwitch.lock();
                              if (s && w) s->canSetSwitchChanged(w->isOn());
                          }));
        }
        break;
    default: break;
    }
    return cell;
}

// Opens the picker or menu that belongs to the row. The number, position and can-set rows have
// nothing to open.
void KSWarnUnitLeafCondEditViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (ip.row == kRowItem) {
        if (leafCond) return;
        auto picker = instantiate<KSWarnUnitItemSelViewController>("KSWarnUnitItemSelViewController", "mgr_warn");
        if (!picker) return;
        auto me = self<KSWarnUnitLeafCondEditViewController>();
        std::weak_ptr<KSWarnUnitLeafCondEditViewController> weak = me;
        picker->seledTarget = ui::Owner(weak);
        // The picker reports an id, and onSeledWatchItem rebuilds the working copy from it if the
        // screen still exists.
        picker->seledSelector = [weak](int itemId) {
            if (auto s = weak.lock()) s->onSeledWatchItem(itemId);
        };
        push(picker);
    } else if (ip.row == kRowRel) {
        showMenuAtRow(itemRelSelMenuItems, ip.row);
    } else if (ip.row == kRowValue && monitorItem.valueMVK == 1 && !isPositionLeaf()) {
        showMenuAtRow(itemValueEnumSelMenuItems, ip.row);
    }
}

// Anchors the menu to the row in the coordinates of the screen's view: a row at y 88 in a table at
// y 64 is anchored at 152.
void KSWarnUnitLeafCondEditViewController::showMenuAtRow(const std::vector<ui::PopupMenu::Item>& items, int row) {
    const ui::Rect cell = itemTableView->rectForRow({0, row});
    const ui::Rect table = itemTableView->convertRect(itemTableView->bounds(), view().get());
    auto menu = std::make_shared<ui::PopupMenu>(items);
    menu->showFrom(*view(), ui::Rect(cell.x() + table.x(), cell.y() + table.y(), cell.width(), cell.height()));
}

// Picking the current item again returns early and so keeps the relation and value already set. A
// different item discards both, and the copy must be rebuilt first because the two menus are made
// from it.
void KSWarnUnitLeafCondEditViewController::onSeledWatchItem(int itemId) {
    if (!tmpLeafCond || static_cast<uint32_t>(itemId) == tmpLeafCond->unitId) return;
    buildTmpLeafCond(static_cast<uint32_t>(itemId));
    buildRelSelMenuItems();
    buildValueEnumSelMenuItems();
    itemTableView->reloadData();
}

void KSWarnUnitLeafCondEditViewController::onSeledRelItem(int rel) {
    if (!tmpLeafCond || rel == tmpLeafCond->rel) return;
    tmpLeafCond->rel = rel;
    itemTableView->reloadData();
}

void KSWarnUnitLeafCondEditViewController::onSeledValueEnumData(const DEZUVMonitorItemValue& value) {
    if (!tmpLeafCond || !value.dataValue) return;
    if (value.dataValue->nValue == tmpLeafCond->satisfyValue.nValue) return;
    // Clears the whole value first so that no bytes of the former one stay beside nValue.
    tmpLeafCond->satisfyValue = _DEZUVWarnSatisfyValue_t{};
    tmpLeafCond->satisfyValue.nValue = value.dataValue->nValue;
    itemTableView->reloadData();
}

void KSWarnUnitLeafCondEditViewController::canSetSwitchChanged(bool on) {
    if (tmpLeafCond) tmpLeafCond->setCanSet(on);
}

// Reads into a local value and copies it over only on success, so a refused text leaves the
// working copy as it was and the field in editing.
bool KSWarnUnitLeafCondEditViewController::textFieldShouldReturn() {
    if (!valueValueTextField || !tmpLeafCond) return false;
    const auto& text = valueValueTextField->text();
    // A whole-number item stores its value in 32 bits, a real one as a double.
    DEZUVMonitorItem asRead = monitorItem;
    if (asRead.valueMVK != 0) asRead.valueMVK = 3;
    _DEZUVWarnSatisfyValue_t value{};
    if (auto fault = KSWarnValueInput::take(asRead, text, &value)) {
        StaticTools::showAlertWithTitle(*fault, std::string(), StaticTools::getUILocalString("btn_sure"));
        return false;
    }
    tmpLeafCond->satisfyValue = value;
    valueValueTextField->resignFirstResponder();
    return true;
}

void KSWarnUnitLeafCondEditViewController::goFinish() {
    if (!tmpLeafCond) return;
    // A position leaf has no number field: its area goes back as it came.
    if (!isPositionLeaf() && monitorItem.valueMVK != 1 && valueValueTextField && !textFieldShouldReturn()) return;
    std::shared_ptr<DEZUVWarnLeafCond> result = tmpLeafCond;
    // The caller's object is filled in place rather than replaced, so others who share it see the
    // change. A new leaf is handed over as the working copy itself.
    if (leafCond) {
        leafCond->unitId = tmpLeafCond->unitId;
        leafCond->rel = tmpLeafCond->rel;
        leafCond->satisfyValue = tmpLeafCond->satisfyValue;
        leafCond->attr = tmpLeafCond->attr;
        result = leafCond;
    }
    // Runs before the pop, while the editor passed as the first argument is still on screen.
    if (auto d = delegate.lock()) d->warnUnitLeafCondEditViewControllerLeafCondUpdate(this, result);
    popSelf(true);
}

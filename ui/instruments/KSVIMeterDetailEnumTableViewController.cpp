#include "ui/instruments/KSVIMeterDetailEnumTableViewController.h"

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DOZERUZMeterBaseInfo.h"
#include "ui/instruments/KSMeterServices.h"

void KSVIMeterDetailEnumTableViewController::buildRows() {
    titleTextField = addFieldRow("KSVIMeterDetail_Title");
    titleTextField->setRoom(DOZERUZMeterBaseInfo::kTitleUnits);
    minValueLabel = addLabelRow("KSVIMeterDetail_MinValue");
    maxValueLabel = addLabelRow("KSVIMeterDetail_MaxValue");
    dynaMeterSecondXTextField = addFieldRow("KSVIMeterDetail_CurveSeconds");
    dynaMeterScaleCntXTextField = addFieldRow("KSVIMeterDetail_CurveScaleCnt");
    addGraphicTypeRow();
    addShownSwitchRows();
    for (auto& f : m_fields) chainReturn(f, nullptr);
}

void KSVIMeterDetailEnumTableViewController::viewDidLoad() { buildMenus(); }

void KSVIMeterDetailEnumTableViewController::buildMenus() {
    // The table loads inside its screen, before the screen hands it the
    // meter: the menus wait for the meter.
    if (m_menusBuilt || !meterInfo) return;
    m_menusBuilt = true;
    minValueMenuItems.clear();
    maxValueMenuItems.clear();
    enumItems = KSMeterServices::shared().getMonitorItemsInEnumByItemId(meterInfo->unitId);
    if (!enumItems) return;
    std::weak_ptr<KSVIMeterDetailEnumTableViewController> weak =
        std::dynamic_pointer_cast<KSVIMeterDetailEnumTableViewController>(shared_from_this());
    for (const auto& state : *enumItems) {
        const std::string title = state && state->stringValue ? *state->stringValue : std::string();
        minValueMenuItems.push_back({title, ui::Action(weak, [weak, title] {
                                         if (auto s = weak.lock()) s->minValueSel(title);
                                     }),
                                     ui::TextAlignment::Left});
        maxValueMenuItems.push_back({title, ui::Action(weak, [weak, title] {
                                         if (auto s = weak.lock()) s->maxValueSel(title);
                                     }),
                                     ui::TextAlignment::Center});
    }
}

void KSVIMeterDetailEnumTableViewController::updateDataToUI() {
    if (!meterInfo) return;
    if (!meterInfo->baseInfo) meterInfo->baseInfo = std::make_shared<DOZERUZMeterBaseInfo>();
    buildMenus();
    const auto& b = *meterInfo->baseInfo;
    // A meter without a title of its own shows its item's: so does the field,
    // rather than stand empty over a meter that reads otherwise.
    m_showsItemTitle = b.title.value_or(std::string()).empty();
    m_itemTitle.clear();
    if (m_showsItemTitle) {
        DEZUVMonitorItem item;
        if (KSMeterServices::shared().getRawMonitorItemByItemId(&item, meterInfo->unitId))
            m_itemTitle = item.title.value_or(std::string());
    }
    titleTextField->setText(m_showsItemTitle ? m_itemTitle : b.title.value_or(std::string()));
    if (enumItems) {
        for (const auto& state : *enumItems) {
            if (!state || !state->dataValue) continue;
            const std::string text = state->stringValue.value_or(std::string());
            if (b.minValue && state->dataValue->nValue == b.minValue->nValue) minValueLabel->setText(text);
            if (b.maxValue && state->dataValue->nValue == b.maxValue->nValue) maxValueLabel->setText(text);
        }
    }
    dynaMeterSecondXTextField->setText(std::to_string(b.dynaXAxisSecond));
    dynaMeterScaleCntXTextField->setText(std::to_string(b.dynaXAxisScaleCnt));
    showTypeAndFlags();
}

std::optional<std::string> KSVIMeterDetailEnumTableViewController::updateDataToLogic() {
    if (!meterInfo || !meterInfo->baseInfo) return local("DEZUV_Ret_failed");
    // The menus take either end at once; the pair is checked as the number
    // table checks its own. Equal ends stay allowed: an item may have a single
    // state.
    const auto& lo = meterInfo->baseInfo->minValue;
    const auto& hi = meterInfo->baseInfo->maxValue;
    if (lo && hi && lo->nValue > hi->nValue)
        return local("KSVIMinValueTextField_AboveMax");
    // The number table's bounds hold here too.
    int seconds = 0, axisCnt = 0;
    if (auto e = checkCurve(dynaMeterSecondXTextField->text(), dynaMeterScaleCntXTextField->text(), &seconds, &axisCnt))
        return e;
    auto& b = *meterInfo->baseInfo;
    const std::string title = titleTextField->textOrEmpty();
    // The item's title left as shown stays the item's: the meter goes on
    // following it.
    if (!(m_showsItemTitle && title == m_itemTitle)) b.title = title;
    b.dynaXAxisSecond = seconds;
    b.dynaXAxisScaleCnt = axisCnt;
    takeFlagsFromSwitches();
    return std::nullopt;
}

void KSVIMeterDetailEnumTableViewController::didSelectRow(int row) {
    KSVIMeterDetailBaseTableViewController::didSelectRow(row);
    if (row == 1) showMenu(row, minValueMenuItems);
    else if (row == 2) showMenu(row, maxValueMenuItems);
}

void KSVIMeterDetailEnumTableViewController::showMenu(int row, const std::vector<ui::PopupMenu::Item>& items) {
    auto parent = parentController.lock();
    auto table = tableView();
    if (!parent || !table) return;
    auto v = parent->view();
    // Our menu opens beside its anchor, not inside it: anchored at the whole
    // screen it would open below the screen's edge, so it opens at its row.
    const ui::Rect anchor = table->convertRect(table->rectForRow({0, row}), v.get());
    auto menu = std::make_shared<ui::PopupMenu>(items);
    menu->showFrom(*v, anchor);
}

std::shared_ptr<DEZUVMonitorItemValue> KSVIMeterDetailEnumTableViewController::stateOfTitle(
    const std::string& title) const {
    if (!enumItems) return nullptr;
    for (const auto& state : *enumItems)
        if (state && state->dataValue && state->stringValue.value_or(std::string()) == title) return state;
    return nullptr;
}

void KSVIMeterDetailEnumTableViewController::minValueSel(const std::string& title) { setBound(true, title); }

void KSVIMeterDetailEnumTableViewController::maxValueSel(const std::string& title) { setBound(false, title); }

void KSVIMeterDetailEnumTableViewController::setBound(bool minimum, const std::string& title) {
    auto state = stateOfTitle(title);
    if (!state || !meterInfo || !meterInfo->baseInfo) return;
    // The working copy shares its value objects with the opener's meter: a
    // new one, so that a choice refused on finish, or left by Back, leaves the
    // meter's ends as they were.
    auto& value = minimum ? meterInfo->baseInfo->minValue : meterInfo->baseInfo->maxValue;
    auto chosen = value ? std::make_shared<DEZUVMonitorValue>(*value) : std::make_shared<DEZUVMonitorValue>();
    chosen->nValue = state->dataValue->nValue;
    value = chosen;
    (minimum ? minValueLabel : maxValueLabel)->setText(title);
}

/*
 * Keeps a meter's graphic type and its five shown flags while they are edited, and checks the
 * whole-number fields of the tables built on it. The rows have to be added before values are shown
 * or taken back, since both go straight through the label and switch pointers without a null
 * check. Flags travel to the switches and are read back on request, while the graphic type changes
 * as soon as the picker answers.
 */
#include "ui/instruments/KSVIMeterDetailBaseTableViewController.h"

#include "platform/ui/NavigationController.h"
#include "ui/instruments/KSMeterDrawing.h"
#include "platform/ui/Scenes.h"
#include "ui/instruments/KSVICells.h"
#include "ui/instruments/KSVIGraphicTypeSelViewController.h"
#include "ui/shell/KSFigureInput.h"
#include "ui/shell/StaticTools.h"

// Text editing ends on whichever row is tapped, before the picker is pushed. The enum table calls
// this first, then opens its own menus for rows 1 and 2.
void KSVIMeterDetailBaseTableViewController::didSelectRow(int row) {
    cancelInputStatus();
    if (row == graphicTypeRow()) pushGraphicTypePicker();
}

void KSVIMeterDetailBaseTableViewController::pushGraphicTypePicker() {
    auto parent = parentController.lock();
    auto nav = parent ? parent->navigationController() : nullptr;
    auto picker = ui::Scenes::shared().instantiateAs<KSVIGraphicTypeSelViewController>(
        "mgr_vi", "KSVIGraphicTypeSelViewController");
    // Without a navigation controller, picker or meter the tap opens nothing; the next line reads
    // the item id through the meter.
    if (!nav || !picker || !meterInfo) return;
    picker->setMonitorItemId(meterInfo->unitId);
    picker->delegate = std::dynamic_pointer_cast<KSVIGraphicTypeSelViewControllerDelegate>(shared_from_this());
    nav->pushViewController(picker, true);
}

void KSVIMeterDetailBaseTableViewController::viGraphicTypeSelViewController(KSVIGraphicTypeSelViewController&,
                                                                            int type) {
    // The choice stays in this member; the meter's working copy is not touched here. A type
    // without a text leaves the label blank.
    graphiceType = type;
    graphiceTypeLabel->setText(StaticTools::getVIMeterGraphicTypeString(type).value_or(std::string()));
}

void KSVIMeterDetailBaseTableViewController::addGraphicTypeRow() {
    graphiceTypeLabel = addLabelRow("KSVIMeterDetail_GraphicType");
}

void KSVIMeterDetailBaseTableViewController::addShownSwitchRows() {
    addCellRow(KSVIMakeSwitchCell(local("KSVIMeterDetail_ShowMin"), &showMinValueSwitch));
    addCellRow(KSVIMakeSwitchCell(local("KSVIMeterDetail_ShowMax"), &showMaxValueSwitch));
    addCellRow(KSVIMakeSwitchCell(local("KSVIMeterDetail_ShowAvg"), &showAvgValueSwitch));
    addCellRow(KSVIMakeSwitchCell(local("KSVIMeterDetail_ShowTitle"), &showTitleSwitch));
    addCellRow(KSVIMakeSwitchCell(local("KSVIMeterDetail_ShowUnit"), &showUnitSwitch));
}

void KSVIMeterDetailBaseTableViewController::showTypeAndFlags() {
    graphiceTypeLabel->setText(StaticTools::getVIMeterGraphicTypeString(graphiceType).value_or(std::string()));
    showMinValueSwitch->setOn(showMinValue);
    showMaxValueSwitch->setOn(showMaxValue);
    showAvgValueSwitch->setOn(showAvgValue);
    showTitleSwitch->setOn(showTitle);
    showUnitSwitch->setOn(showUnit);
}

// The enum table calls this only after its checks pass, so refused input leaves the flags as they
// were.
void KSVIMeterDetailBaseTableViewController::takeFlagsFromSwitches() {
    showMinValue = showMinValueSwitch->isOn();
    showMaxValue = showMaxValueSwitch->isOn();
    showAvgValue = showAvgValueSwitch->isOn();
    showTitle = showTitleSwitch->isOn();
    showUnit = showUnitSwitch->isOn();
}

std::optional<std::string> KSVIMeterDetailBaseTableViewController::checkWhole(const std::optional<std::string>& text,
                                                                             const std::string& field, int lo, int hi,
                                                                             int* value) {
    if (!text) return StaticTools::getUILocalString(field + "_Null");
    // Read whole, never cut to the int range: a long row of digits is out of
    // range like any other number above the limit, with the same message.
    const auto v = KSFigureInput::whole(text, lo, hi);
    if (!v) return StaticTools::getUILocalString(field + "_Error");
    // Written only on success; a null pointer asks for the check alone.
    if (value) *value = static_cast<int>(*v);
    return std::nullopt;
}

std::optional<std::string> KSVIMeterDetailBaseTableViewController::checkCurve(
    const std::optional<std::string>& seconds, const std::optional<std::string>& divisions, int* secondsValue,
    int* divisionsValue) {
    // The first failure ends the check: seconds of "1" return the text of
    // "KSdynaMeterSecondXTextField_Error" and the divisions go unread. If only the divisions fail,
    // the seconds are already written, so callers should pass locals.
    if (auto e = checkWhole(seconds, "KSdynaMeterSecondXTextField", 2, kKSMeterMaxDynaSeconds, secondsValue)) return e;
    return checkWhole(divisions, "KSdynaMeterScaleCntXTextField", 2, kKSMeterMaxAxisCnt, divisionsValue);
}

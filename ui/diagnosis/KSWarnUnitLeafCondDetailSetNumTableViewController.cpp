/*
 * Lets the user type the value of a numeric leaf. updateDataToUI writes the stored value into the
 * field, and updateDataToData checks the text and stores it in leafCond, or returns the text of
 * the fault.
 */
#include "ui/diagnosis/KSWarnUnitLeafCondDetailSetNumTableViewController.h"

#include "platform/ui/Screen.h"
#include "ui/diagnosis/KSWarnTexts.h"
#include "ui/diagnosis/KSWarnValueInput.h"
#include "ui/shell/StaticTools.h"

void KSWarnUnitLeafCondDetailSetNumTableViewController::buildRows() {
    addItemRows();
    // No value label is made, as the text field goes into this cell, starting at the same 150 as
    // the labels of the other pages.
    addValueRow(false);
    itemValueTextValue = std::make_shared<ui::TextField>(ui::Rect(150, 7, ui::Screen::kWidth - 165, 30));
    itemValueTextValue->setAlignment(ui::TextAlignment::Right);
    std::weak_ptr<ui::TextField> weak = itemValueTextValue;
    itemValueTextValue->setOnReturn(ui::Action(std::weak_ptr<ui::ViewController>(weak_from_this()), [weak] {
        if (auto f = weak.lock()) f->resignFirstResponder();
    }));
    lastCell()->contentView()->addSubview(itemValueTextValue);
    m_fields.push_back(itemValueTextValue);
}

void KSWarnUnitLeafCondDetailSetNumTableViewController::updateDataToUI() {
    const DEZUVMonitorItem item = fillCommon(true);
    // Other kinds of value leave the field as it was.
    if (!leafCond || (item.valueMVK != 0 && item.valueMVK != 3)) return;
    itemValueTextValue->setText(KSWarnTexts::numberText(item, leafCond->satisfyValue));
}

std::optional<std::string> KSWarnUnitLeafCondDetailSetNumTableViewController::updateDataToData() {
    const auto& text = itemValueTextValue->text();
    if (isMissing(text)) return local("ItemValueInputError_Null");
    const DEZUVMonitorItem item = leafCond ? KSWarnTexts::itemOf(leafCond->unitId) : DEZUVMonitorItem{};
    // With no leaf, or an item of another kind, the text is only checked to be a number and
    // nothing is stored.
    if (!leafCond || (item.valueMVK != 3 && item.valueMVK != 0)) {
        if (!StaticTools::isNumber(text)) return local("ItemValueInputError_Num");
        return std::nullopt;
    }
    // Parsed into a local first, so refused input leaves the leaf's value unchanged.
    _DEZUVWarnSatisfyValue_t value{};
    if (auto fault = KSWarnValueInput::take(item, text, &value)) return fault;
    leafCond->satisfyValue = value;
    return std::nullopt;
}

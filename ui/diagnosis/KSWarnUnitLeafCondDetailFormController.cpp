/*
 * Builds and fills the rows that the leaf condition pages have in common. A page calls addItemRows
 * and addValueRow from buildRows in the order it wants, then fillCommon from updateDataToUI, and
 * formats its own value with the item that returns.
 */
#include "ui/diagnosis/KSWarnUnitLeafCondDetailFormController.h"

#include "platform/ui/Screen.h"
#include "ui/diagnosis/KSWarnTexts.h"

namespace {
constexpr double kValueX = 150;
}

void KSWarnUnitLeafCondDetailFormController::addItemRows() {
    itemTitleLabel = addLabelRow("KSWarnUnitLeafCondDetail_Item");
    // lastCell is the row just added, so these calls must directly follow it; they make the row
    // look like plain text, not something to tap.
    lastCell()->setAccessory(ui::CellAccessory::None);
    lastCell()->setSelectionColor(std::nullopt);
    condRelLabel = addLabelRow("KSWarnUnitLeafCondDetail_Rel");
    lastCell()->setAccessory(ui::CellAccessory::None);
    lastCell()->setSelectionColor(std::nullopt);
}

std::shared_ptr<ui::Label> KSWarnUnitLeafCondDetailFormController::addValueRow(bool withLabel) {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionColor(std::nullopt);
    itemValueTitleLabel = std::make_shared<ui::Label>(ui::Rect(15, 0, kValueX - 15, 44));
    cell->contentView()->addSubview(itemValueTitleLabel);
    std::shared_ptr<ui::Label> value;
    if (withLabel) {
        // Leaves 35 free at the right: on a width of 320 the label runs from 150 to 285.
        value = std::make_shared<ui::Label>(ui::Rect(kValueX, 0, ui::Screen::kWidth - kValueX - 35, 44));
        value->setAlignment(ui::TextAlignment::Right);
        cell->contentView()->addSubview(value);
    }
    addCellRow(cell);
    return value;
}

DEZUVMonitorItem KSWarnUnitLeafCondDetailFormController::fillCommon(bool numbersOnly) {
    if (!isViewLoaded()) view();
    // Without a leaf the labels stay as they are, and callers test leafCond themselves.
    if (!leafCond) return DEZUVMonitorItem();
    const DEZUVMonitorItem item = KSWarnTexts::itemOf(leafCond->unitId);
    itemTitleLabel->setText(item.title.value_or(std::string()));
    const bool shown = !numbersOnly || (leafCond->rel >= 1 && leafCond->rel <= 5);
    if (const char* key = shown ? KSWarnTexts::leafRelKey(leafCond->rel) : nullptr)
        condRelLabel->setText(KSWarnTexts::text(key));
    itemValueTitleLabel->setText(KSWarnTexts::valueCaption(item));
    return item;
}

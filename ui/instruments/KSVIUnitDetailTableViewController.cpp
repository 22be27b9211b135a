/*
 * Builds the form for a unit's title, vehicle type, share switch and description, and moves the
 * values between the controls and the unit fields. buildRows must come first, as it makes the
 * controls the other methods use. updateDataToUI then copies the fields into the controls and
 * updateUIToData copies them back. The vehicle type takes another path: a tap on its row opens a
 * chooser, whose answer arrives in seledVehicleType.
 */
#include "ui/instruments/KSVIUnitDetailTableViewController.h"

#include <functional>

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVICells.h"
#include "ui/shell/StaticTools.h"

namespace {

constexpr double kDescRowHeight = 132;

// The description, telling the table when editing begins and ends.
class DescTextView : public ui::TextView {
public:
    using ui::TextView::TextView;
    std::function<void(bool)> onEditing;
    void didBecomeFirstResponder() override {
        if (onEditing) onEditing(true);
    }
    void didResignFirstResponder() override {
        if (onEditing) onEditing(false);
    }
};

}  // namespace

void KSVIUnitDetailTableViewController::buildRows() {
    titleTextField = addFieldRow("KSVIUnitDetail_Title");
    titleTextField->setRoom(kDEZUVUnitTitleUnits);
    chainReturn(titleTextField, nullptr);
    vehicleTypeLabel = addLabelRow("KSVIUnitDetail_VehicleType");
    addCellRow(KSVIMakeSwitchCell(local("KSVIUnitDetail_Share"), &shareSwitch));

    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionColor(std::nullopt);
    auto caption = std::make_shared<ui::Label>(ui::Rect(15, 0, 200, 32), local("KSVIUnitDetail_Desc"));
    cell->contentView()->addSubview(caption);
    // The caption takes the top 32 of the row and the text the next 92 (132 - 40), which leaves 8
    // free at the bottom.
    auto desc = std::make_shared<DescTextView>(ui::Rect(15, 32, ui::Screen::kWidth - 30, kDescRowHeight - 40));
    desc->setBackgroundColor(ui::Color::rgb255(247, 249, 250));
    // The controller owns the text view and the button, so their callbacks hold it weakly; a
    // strong capture would form a cycle. shared_from_this() also means that the rows cannot be
    // built in the constructor.
    std::weak_ptr<KSVIUnitDetailTableViewController> weak =
        std::dynamic_pointer_cast<KSVIUnitDetailTableViewController>(shared_from_this());
    desc->onEditing = [weak](bool began) {
        if (auto s = weak.lock()) began ? s->textViewDidBeginEditing() : s->textViewDidEndEditing();
    };
    desc->setRoom(kDEZUVUnitDescUnits);
    descTextView = desc;
    cell->contentView()->addSubview(desc);
    // The right edge lies at the screen width minus 15 (59 - 44), in line with the text view's.
    // From -6 to 38 the button reaches 6 above the row and 6 into the text view.
    descFinishBtn = std::make_shared<ui::Button>(ui::Rect(ui::Screen::kWidth - 59, -6, 44, 44));
    descFinishBtn->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    descFinishBtn->setImage(ui::ImageStore::shared().image("btn_finish_normal"));
    descFinishBtn->setImage(ui::ImageStore::shared().image("btn_finish_pressed"), ui::StateHighlighted);
    descFinishBtn->setCornerRadius(6);
    descFinishBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                                 if (auto s = weak.lock()) s->onDescFinishBtnClick();
                             }));
    cell->contentView()->addSubview(descFinishBtn);
    addCellRow(cell, kDescRowHeight);
}

// Editing has not begun yet, so the finish button starts hidden; from here on the text view's
// focus shows and hides it.
void KSVIUnitDetailTableViewController::viewDidLoad() { descFinishBtn->setHidden(true); }

void KSVIUnitDetailTableViewController::updateDataToUI() {
    titleTextField->setText(unitTitle);
    vehicleTypeLabel->setText(KSMeterServices::shared().getVehicleTypeDesc(unitVehicleType));
    shareSwitch->setOn(unitShared);
    descTextView->setText(unitDesc);
}

// Nothing is refused: the result is nullopt whatever the controls hold, even with an empty title.
// The vehicle type is not read back, since seledVehicleType has already stored it.
std::optional<std::string> KSVIUnitDetailTableViewController::updateUIToData() {
    unitTitle = titleTextField->textOrEmpty();
    unitDesc = descTextView->text();
    unitShared = shareSwitch->isOn();
    return std::nullopt;
}

void KSVIUnitDetailTableViewController::cancelEditStatus() {
    titleTextField->resignFirstResponder();
    // Giving up focus also runs textViewDidEndEditing, which hides the finish button.
    descTextView->resignFirstResponder();
}

void KSVIUnitDetailTableViewController::textViewDidBeginEditing() { descFinishBtn->setHidden(false); }

void KSVIUnitDetailTableViewController::textViewDidEndEditing() { descFinishBtn->setHidden(true); }

// Only drops the focus; the button is then hidden by the end-of-editing callback, the same way as
// when the focus is lost otherwise.
void KSVIUnitDetailTableViewController::onDescFinishBtnClick() { descTextView->resignFirstResponder(); }

void KSVIUnitDetailTableViewController::didSelectRow(int row) {
    // Rows count from 0 in the order buildRows adds them: title 0, vehicle type 1, share 2,
    // description 3. A row inserted above the vehicle type would change this number.
    if (row != 1) return;
    KSVehicleBrandController::pushFrom(parentController.lock(),
                                       std::dynamic_pointer_cast<KSVehicleTypeSelDelegate>(shared_from_this()));
}

void KSVIUnitDetailTableViewController::seledVehicleType(uint32_t typeId) {
    // Field and label change together, so the label is right without a call to updateDataToUI,
    // which would overwrite title and description text not yet read back.
    unitVehicleType = typeId;
    vehicleTypeLabel->setText(KSMeterServices::shared().getVehicleTypeDesc(typeId));
}

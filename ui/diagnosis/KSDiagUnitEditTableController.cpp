/*
 * Builds the rows shared by the unit editors and moves their values between the controls and the
 * unit fields. The row builders must run before updateSharedFieldsToUI or updateDataToData, which
 * use the controls without checking them, and vehicleTypeLabel has to be set elsewhere because no
 * row here creates it. Title, description and share state are read back only when updateDataToData
 * runs, while a picked vehicle type is stored at once through seledVehicleType.
 */
#include "ui/diagnosis/KSDiagUnitEditTableController.h"

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/diagnosis/KSDiagServices.h"

namespace {
constexpr double kValueX = 110;
constexpr double kDescRowHeight = 120;
}  // namespace

void KSDiagUnitEditTableController::addTitleRow(const std::string& titleKey) {
    titleTextField = addFieldRow(titleKey);
    titleTextField->setRoom(kDEZUVUnitTitleUnits);
    // The field stores this action, so a strong capture would make the field keep itself alive.
    std::weak_ptr<ui::TextField> weakTitle = titleTextField;
    titleTextField->setOnReturn(ui::Action(std::weak_ptr<ui::ViewController>(weak_from_this()), [weakTitle] {
        if (auto f = weakTitle.lock()) f->resignFirstResponder();
    }));
}

void KSDiagUnitEditTableController::addShareAndDescRows(const std::string& shareKey, const std::string& descKey) {
    auto share = std::make_shared<ui::TableViewCell>();
    share->setSelectionColor(std::nullopt);
    share->textLabel()->setText(local(shareKey));
    // The switch is 51 wide, so starting 66 from the right edge leaves a margin of 15.
    shareSwitch = std::make_shared<ui::Switch>(ui::Rect(ui::Screen::kWidth - 66, 6, 51, 31));
    share->contentView()->addSubview(shareSwitch);
    addCellRow(share);

    auto desc = std::make_shared<ui::TableViewCell>();
    desc->setSelectionColor(std::nullopt);
    auto caption = std::make_shared<ui::Label>(ui::Rect(15, 0, kValueX - 15, 44));
    caption->setText(local(descKey));
    desc->contentView()->addSubview(caption);
    keepAsTitle(caption);
    // A row height of 120 gives a text view 104 high with 8 free above and below. Its left edge at
    // 110 leaves the column under the caption to the finish button.
    descTextView = std::make_shared<KSDiagDescTextView>(
        ui::Rect(kValueX, 8, ui::Screen::kWidth - kValueX - 15, kDescRowHeight - 16));
    descTextView->setFont(ui::Font::system(15));
    descTextView->setRoom(kDEZUVUnitDescUnits);
    desc->contentView()->addSubview(descTextView);
    keepBesideTitle(descTextView);
    descFinishBtn = std::make_shared<ui::Button>(ui::Rect(15, 50, 60, 30));
    descFinishBtn->setTitle(local("btn_finish"));
    descFinishBtn->setTitleColor(ui::Color::accent());
    descFinishBtn->setHidden(true);
    // This table owns the button and the button owns the action; a strong pointer here would close
    // a cycle and neither would be freed.
    std::weak_ptr<KSDiagUnitEditTableController> weak =
        std::dynamic_pointer_cast<KSDiagUnitEditTableController>(shared_from_this());
    descFinishBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                                 if (auto s = weak.lock()) s->descFinishBtnClick();
                             }));
    std::weak_ptr<ui::Button> weakBtn = descFinishBtn;
    // Shows the finish button, hidden at first, only while the description is being edited.
    descTextView->onEditingChanged = [weakBtn](bool editing) {
        if (auto b = weakBtn.lock()) b->setHidden(!editing);
    };
    desc->contentView()->addSubview(descFinishBtn);
    addCellRow(desc, kDescRowHeight);
}

void KSDiagUnitEditTableController::updateSharedFieldsToUI() {
    titleTextField->setText(unitTitle);
    // A unit without a description shows empty text.
    descTextView->setText(unitDesc.value_or(std::string()));
    shareSwitch->setOn(unitShared);
    vehicleTypeLabel->setText(KSDiagServices::shared().getVehicleTypeDesc(unitVehicleType));
}

// Leaves unitVehicleType alone, since its label only displays a value that seledVehicleType has
// already stored. This version always answers nullopt, so it reports no fault.
std::optional<std::string> KSDiagUnitEditTableController::updateDataToData() {
    unitTitle = titleTextField->text();
    unitDesc = descTextView->text();
    unitShared = shareSwitch->isOn();
    return std::nullopt;
}

void KSDiagUnitEditTableController::cancelTextEditStatus() {
    KSFormTableController::cancelTextEditStatus();
    // The check lets editing be cancelled before the description row has been built.
    if (descTextView) descTextView->resignFirstResponder();
}

void KSDiagUnitEditTableController::descFinishBtnClick() { descTextView->resignFirstResponder(); }

void KSDiagUnitEditTableController::seledVehicleType(uint32_t typeId) {
    unitVehicleType = typeId;
    vehicleTypeLabel->setText(KSDiagServices::shared().getVehicleTypeDesc(typeId));
}

// The picker gets this table as its delegate, so the choice comes back through seledVehicleType.
// The result is null when the scene yields no such controller, and callers must expect that.
std::shared_ptr<ui::ViewController> KSDiagUnitEditTableController::makeVehicleTypePicker() {
    auto brand = ui::Scenes::shared().instantiateAs<KSVehicleBrandController>("mgr_vehicle", "KSVehicleBrandController");
    if (!brand) return nullptr;
    brand->selDelegate = std::dynamic_pointer_cast<KSVehicleTypeSelDelegate>(shared_from_this());
    brand->rootLevelController = parentController;
    return brand;
}

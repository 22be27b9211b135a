/*
 * Implements the rows, prefill, checks and write-back that the request forms share. A kind adds
 * the rows it needs; finishSuperControllerLoad then fills plate and type from the stored vehicle,
 * and the type picker reports back through seledVehicleType. Before sending, checkVehicle and
 * checkContact return the first problem found, and takeContact copies the typed texts into the
 * record and the plate into vehicleNo. updateVehicle later compares vehicleNo and vehicleTypeID
 * with the vehicle it is given, so takeContact must have run for a typed plate to count.
 */
#include "ui/account/KSSessionEditTableController.h"

#include <cmath>

#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/OLIOSSPAppointment.h"
#include "client/facade/OLIOSSPSuccorSession.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSServiceServices.h"
#include "ui/account/KSSessionEditController.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/shell/StaticTools.h"

namespace {

// The remark view tells its table when editing begins and ends, for the
// button that ends it.
class KSRemarkView : public ui::TextView {
public:
    using ui::TextView::TextView;
    std::function<void(bool)> onEditing;
    void didBecomeFirstResponder() override {
        // The base class handles the change first, then the table hears of it and shows the finish
        // button.
        ui::TextView::didBecomeFirstResponder();
        if (onEditing) onEditing(true);
    }
    void didResignFirstResponder() override {
        ui::TextView::didResignFirstResponder();
        if (onEditing) onEditing(false);
    }
};

}  // namespace

std::shared_ptr<ui::View> KSSessionEditTableController::parentView() const {
    auto p = parentController.lock();
    return p ? p->view() : nullptr;
}

// The three kinds send their texts into records of the same room.
static_assert(OLIOSSPAppointment::kLinkManUnits == OLIOSSPSuccorSession::kLinkManUnits &&
              OLIOSSPAppointment::kLinktelUnits == OLIOSSPSuccorSession::kLinktelUnits &&
              OLIOSSPAppointment::kRemarkUnits == OLIOSSPSuccorSession::kRemarkUnits);

std::shared_ptr<ui::TextField> KSSessionEditTableController::addPlateRow(const std::string& noteKey) {
    vehicleNoTextField = addFieldRow("KSSessionEdit_VehicleNo");
    vehicleNoTextField->setRoom(DEZUVVehicleBaseInfo::kVehicleIDUnits);
    // What the form writes back to the car is said where the plate is typed:
    // a changed plate renames the car everywhere else.
    auto cell = lastCell();
    const double width = ui::Screen::kWidth - 30;
    // Starts with height 0; the real height is measured below, once text, font and line limit are
    // set.
    vehicleWriteBackLabel = std::make_shared<ui::Label>(ui::Rect(15, 38, width, 0));
    vehicleWriteBackLabel->setText(local(noteKey));
    vehicleWriteBackLabel->setFont(ui::Font::system(12));
    vehicleWriteBackLabel->setTextColor(ui::Color::gray(0.45));
    vehicleWriteBackLabel->setNumberOfLines(0);
    vehicleWriteBackLabel->setUserInteractionEnabled(false);
    // The row grows to show the line whole, however long its words.
    const double height = std::ceil(vehicleWriteBackLabel->sizeThatFits({width, 1e4}).height);
    vehicleWriteBackLabel->setFrame(ui::Rect(15, 38, width, height));
    cell->contentView()->addSubview(vehicleWriteBackLabel);
    // The note starts 38 down and gets 8 below it: a measured height of 14.3 is rounded up to 15,
    // and the row becomes 38 + 15 + 8 = 61 high.
    setRowHeight(cell, 38 + height + 8);
    return vehicleNoTextField;
}

std::shared_ptr<ui::Label> KSSessionEditTableController::addVehicleTypeRow() {
    vehicleTypeLabel = addLabelRow("KSSessionEdit_VehicleType");
    return vehicleTypeLabel;
}

void KSSessionEditTableController::addContactRows() {
    linkManTextField = addFieldRow("KSSessionEdit_LinkMan");
    linkTelTextField = addFieldRow("KSSessionEdit_LinkTel");
    // These limits come from the appointment record but hold for rescues too, because the
    // assertion above keeps the sizes equal.
    linkManTextField->setRoom(OLIOSSPAppointment::kLinkManUnits);
    linkTelTextField->setRoom(OLIOSSPAppointment::kLinktelUnits);
    chainReturn(linkManTextField, linkTelTextField);
    chainReturnToRemark(linkTelTextField);
}

void KSSessionEditTableController::addRemarkRow() {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionColor(std::nullopt);
    auto title = std::make_shared<ui::Label>(ui::Rect(15, 0, 200, 30));
    title->setText(local("KSSessionEdit_Remark"));
    cell->contentView()->addSubview(title);
    auto remark = std::make_shared<KSRemarkView>(ui::Rect(15, 30, ui::Screen::kWidth - 30, 64));
    // The callbacks sit in views this table owns, so a strong pointer here would form a cycle and
    // neither would be freed.
    std::weak_ptr<KSSessionEditTableController> weak =
        std::dynamic_pointer_cast<KSSessionEditTableController>(shared_from_this());
    remark->onEditing = [weak](bool editing) {
        if (auto s = weak.lock()) s->remarkEditingChanged(editing);
    };
    remark->setRoom(OLIOSSPAppointment::kRemarkUnits);
    remarkTextView = remark;
    cell->contentView()->addSubview(remark);
    remarkEditFinishBtn = std::make_shared<ui::Button>(ui::Rect(ui::Screen::kWidth - 75, 2, 60, 26));
    remarkEditFinishBtn->setTitle(local("KSSessionEdit_RemarkFinish"));
    remarkEditFinishBtn->setTitleColor(ui::Color::rgb255(41, 128, 185));
    remarkEditFinishBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                                       if (auto s = weak.lock()) s->onRemarkEditFinishBtnClick();
                                   }));
    remarkEditFinishBtn->setHidden(true);
    cell->contentView()->addSubview(remarkEditFinishBtn);
    addCellRow(cell, 100);
}

void KSSessionEditTableController::chainReturnToRemark(const std::shared_ptr<ui::TextField>& from) {
    // The handler is stored in the field itself; holding it strongly would make the field own
    // itself.
    std::weak_ptr<ui::TextField> wf = from;
    std::weak_ptr<KSSessionEditTableController> weak =
        std::dynamic_pointer_cast<KSSessionEditTableController>(shared_from_this());
    from->setOnReturn(ui::Action(weak, [wf, weak] {
        if (auto f = wf.lock()) f->resignFirstResponder();
        // The remark view is looked up when Return is pressed, so addContactRows may run before
        // addRemarkRow.
        if (auto s = weak.lock(); s && s->remarkTextView) s->remarkTextView->becomeFirstResponder();
    }));
}

void KSSessionEditTableController::finishSuperControllerLoad() {
    DEZUVVehicleInfo vehicle;
    auto& s = KSServiceServices::shared();
    if (!s.getVehicleById || !s.getVehicleById(&vehicle, vehicleUuid) || !vehicle.baseInfo) return;
    const auto& base = *vehicle.baseInfo;
    if (base.vehicleID && !base.vehicleID->empty()) {
        vehicleNoTextField->setText(*base.vehicleID);
        // Keeps the stored plate as the value to compare; typing does not change it until
        // takeContact runs.
        vehicleNo = base.vehicleID;
    }
    // Type 0 stands for none chosen, which checkVehicle refuses.
    if (base.vehicleType != 0) seledVehicleType(base.vehicleType);
}

// Serves both the prefill and the picker. The id is what gets compared and saved; the label shows
// only its description, blank when there is none.
void KSSessionEditTableController::seledVehicleType(uint32_t typeId) {
    vehicleTypeID = typeId;
    auto& s = KSServiceServices::shared();
    const DEZUVText desc = s.getVehicleTypeDesc ? s.getVehicleTypeDesc(typeId) : std::nullopt;
    vehicleTypeLabel->setText(desc.value_or(""));
}

void KSSessionEditTableController::cancelTextEditStatus() {
    KSFormTableController::cancelTextEditStatus();
    if (remarkTextView) remarkTextView->resignFirstResponder();
}

void KSSessionEditTableController::onRemarkEditFinishBtnClick() {
    if (remarkTextView) remarkTextView->resignFirstResponder();
}

void KSSessionEditTableController::remarkEditingChanged(bool editing) {
    if (remarkEditFinishBtn) remarkEditFinishBtn->setHidden(!editing);
}

void KSSessionEditTableController::didSelectRow(int row) {
    cancelTextEditStatus();
    // The picker opens by row index, so each kind must add the type row third: rows 0 and 1 come
    // before it.
    if (row == kVehicleTypeRow)
        KSVehicleBrandController::pushFrom(parentController.lock(),
                                           std::dynamic_pointer_cast<KSVehicleTypeSelDelegate>(shared_from_this()));
}

// Returns the first problem as a message to show, or nullopt when plate and type pass. The missing
// test comes before the format test, so a missing plate gets its own message.
std::optional<std::string> KSSessionEditTableController::checkVehicle() const {
    const auto& plate = vehicleNoTextField->text();
    if (isMissing(plate)) return local("KSSessionCommitInputError_VehicleNoNull");
    if (!StaticTools::isCarNo(plate)) return local("KSSessionCommitInputError_VehicleNoRegule");
    if (vehicleTypeID == 0) return local("KSSessionCommitInputError_VehicleTypeNull");
    return std::nullopt;
}

std::optional<std::string> KSSessionEditTableController::checkContact() const {
    if (isMissing(linkManTextField->text())) return local("KSSessionCommitInputError_LinkManNull");
    const auto& tel = linkTelTextField->text();
    if (isMissing(tel)) return local("KSSessionCommitInputError_LinkTelNull");
    if (!StaticTools::isPhoneString(tel)) return local("KSSessionCommitInputError_LinkTelRegule");
    return std::nullopt;
}

// Changes only what differs, and sets baseChanged with it: a stored type 3 against a chosen 7
// stores 7 and raises the flag, while equal values leave both alone. The unnamed flag for dynamic
// data is not touched here.
void KSSessionEditTableController::updateVehicle(DEZUVVehicleInfo& vehicle, bool* baseChanged, bool*) const {
    if (!vehicle.baseInfo) return;
    auto& base = *vehicle.baseInfo;
    if (base.vehicleType != vehicleTypeID) {
        base.vehicleType = vehicleTypeID;
        *baseChanged = true;
    }
    // Both sides are optional: an absent plate and an empty one count as different.
    if (base.vehicleID != vehicleNo) {
        base.vehicleID = vehicleNo;
        *baseChanged = true;
    }
}

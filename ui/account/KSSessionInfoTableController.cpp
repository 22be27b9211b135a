/*
 * Shows one stored record in labels that cannot be edited. buildRows creates the rows, with two
 * that depend on the kind, and updateDataToUI then fills them: plate and type from the vehicle as
 * it is now, the rest from the appointment or the rescue record. fitRemark comes last, because the
 * height of the remark's row depends on its text.
 */
#include "ui/account/KSSessionInfoTableController.h"

#include <algorithm>
#include <cmath>

#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/OLIOSSPAppointment.h"
#include "client/facade/OLIOSSPSuccorSession.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Color.h"
#include "ui/account/KSSessionListController.h"
#include "ui/shell/StaticTools.h"

std::shared_ptr<ui::Label> KSSessionInfoTableController::addValueRow(const std::string& titleKey) {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->setSelectionColor(std::nullopt);
    addRowTitle(*cell, titleKey);
    // The value takes the width the title leaves, less 15 at the right edge.
    auto value = std::make_shared<ui::Label>(ui::Rect(kTitleWidth, 0, ui::Screen::kWidth - kTitleWidth - 15, 44));
    value->setTag(100);
    value->setTextColor(ui::Color::gray(0.35));
    cell->contentView()->addSubview(value);
    keepBesideTitle(value);
    addCellRow(cell);
    return value;
}

void KSSessionInfoTableController::buildRows() {
    vehicleNoLabel = addValueRow("KSSessionInfo_VehicleNo");
    vehicleTypeLabel = addValueRow("KSSessionInfo_VehicleType");
    // Only one pair of labels exists for a kind; the other pair stays null, so updateDataToUI must
    // branch on the same test.
    if (m_kind == KSSessionKind::Succor) {
        succorTypeLabel = addValueRow("KSSessionInfo_SuccorType");
        succorAddressLabel = addValueRow("KSSessionInfo_SuccorAddress");
    } else {
        curMileLabel = addValueRow("KSSessionInfo_Mile");
        bespeakLabel = addValueRow("KSSessionInfo_Bespeak");
    }
    linkManLabel = addValueRow("KSSessionInfo_LinkMan");
    linkTelLabel = addValueRow("KSSessionInfo_LinkTel");
    statusLabel = addValueRow("KSSessionInfo_Status");
    remarkCell = std::make_shared<ui::TableViewCell>();
    remarkCell->setSelectionColor(std::nullopt);
    remarkTextView = std::make_shared<ui::TextView>(ui::Rect(15, 5, ui::Screen::kWidth - 30, kRemarkMinHeight));
    remarkTextView->setEditable(false);
    // Read only: a finger on the remark drags the page under it.
    remarkTextView->setUserInteractionEnabled(false);
    remarkCell->contentView()->addSubview(remarkTextView);
    addCellRow(remarkCell, kRemarkMinHeight + 10);
}

// The remark shows whole: its row grows with the text, and the page scrolls
// to what lies below the screen.
void KSSessionInfoTableController::fitRemark() {
    // The row is 10 taller than the text view, 5 above and 5 below: a content height of 120.4
    // gives 121 and a row of 131, while 40 is raised to 90 and a row of 100.
    const double h = std::max(kRemarkMinHeight, std::ceil(remarkTextView->contentHeight()));
    remarkTextView->setFrame(ui::Rect(15, 5, ui::Screen::kWidth - 30, h));
    setRowHeight(remarkCell, h + 10);
}

void KSSessionInfoTableController::updateDataToUI() {
    // The vehicle's current plate and type, not values kept with the record.
    DEZUVVehicleInfo vehicle;
    auto& s = KSServiceServices::shared();
    const bool read = s.getVehicleById && s.getVehicleById(&vehicle, vehicleUuid);
    // A failed read counts as no vehicle, which leaves plate and type blank.
    const auto base = read ? vehicle.baseInfo : nullptr;
    vehicleNoLabel->setText(base ? base->vehicleID.value_or("") : "");
    DEZUVText typeName;
    // Type 0 means none is set, so no description is asked for.
    if (base && base->vehicleType != 0 && s.getVehicleTypeDesc) typeName = s.getVehicleTypeDesc(base->vehicleType);
    vehicleTypeLabel->setText(typeName.value_or(""));

    // Filled from whichever record applies; what stays unset shows as an empty text.
    DEZUVText linkMan, linkTel, status, remark;
    if (m_kind == KSSessionKind::Succor) {
        if (succor) {
            succorTypeLabel->setText(StaticTools::getSuccorKind(succor->succorKind).value_or(""));
            succorAddressLabel->setText(succor->succorAddr.value_or(""));
            linkMan = succor->linkMan;
            linkTel = succor->linktel;
            status = succor->status;
            remark = succor->remark;
        }
    } else {
        curMileLabel->setText(std::to_string(appointment ? appointment->curDistance : 0));
        if (appointment) {
            // Bookings show the day alone, as in the list.
            bespeakLabel->setText(KSSessionListController::bespeakDayText(appointment->bespeak));
            linkMan = appointment->linkMan;
            linkTel = appointment->linktel;
            status = appointment->status;
            remark = appointment->remark;
        }
    }
    linkManLabel->setText(linkMan.value_or(""));
    linkTelLabel->setText(linkTel.value_or(""));
    statusLabel->setText(status.value_or(""));
    remarkTextView->setText(remark.value_or(""));
    // Measured only after the text is set, or the row would keep the height of the old text.
    fitRemark();
}

/*
 * Fills and sends a rescue request that lives in session from the constructor on: the time and a
 * default kind are set first, the position and address follow after loading, the kind changes when
 * a menu entry is chosen, and the contact is taken only when the check passes. updateDataToData
 * therefore has to succeed before commit, which sends session as it stands. The menu and the
 * address lookup answer through callbacks that hold the form weakly, so an answer that comes after
 * the form has gone is dropped.
 */
#include "ui/account/KSSuccorReportEditTableController.h"

#include "client/facade/DEZUVVehicleDynaInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/OLIOSSPSuccorSession.h"
#include "ui/account/KSServiceServices.h"
#include "ui/account/KSSessionEditController.h"
#include "ui/account/KSVehicleFactMenus.h"
#include "ui/account/KSVehicleServices.h"

// One table gives both the menu's titles and the meaning of a chosen position, so the two cannot
// drift apart: position 2 shows SpSuccorKindTyreBlast and stores kTyreBlast.
const std::vector<std::pair<std::string, int>>& KSSuccorReportEditTableController::succorKinds() {
    static const std::vector<std::pair<std::string, int>> kinds = {
        {"SpSuccorKindNoOio", OLIOSSPSuccorSession::kNoOil},
        {"SpSuccorKindAnchor", OLIOSSPSuccorSession::kAnchor},
        {"SpSuccorKindTyreBlast", OLIOSSPSuccorSession::kTyreBlast},
        {"SpSuccorKindWater", OLIOSSPSuccorSession::kWater},
        {"SpSuccorKindPumpElectricity", OLIOSSPSuccorSession::kPumpElectricity},
        {"SpSuccorKindTrailCar", OLIOSSPSuccorSession::kTrailCar},
        {"SpSuccorKindOTHER", OLIOSSPSuccorSession::kOther},
    };
    return kinds;
}

KSSuccorReportEditTableController::KSSuccorReportEditTableController()
    : session(std::make_shared<OLIOSSPSuccorSession>()) {
    // The request is for now: the moment the form was opened.
    session->bespeak = KSVehicleServices::nowSeconds();
    // The check in updateDataToData reads the kind's label, not this value, so the default does
    // not count as a choice.
    session->succorKind = OLIOSSPSuccorSession::kOther;
}

// The order of the calls fixes the row numbers: the kind has to be added second to stand at
// kSuccorTypeRow, which is 1.
void KSSuccorReportEditTableController::buildRows() {
    addPlateRow("KSSessionEdit_VehicleWriteBackRescue");
    succorTypeLabel = addLabelRow("KSSessionEdit_SuccorType");
    addVehicleTypeRow();
    addContactRows();
    succorAddressLabel = addLabelRow("KSSessionEdit_SuccorAddress");
    // The place comes from the vehicle's last position; nothing to choose.
    lastCell()->setAccessory(ui::CellAccessory::None);
    addRemarkRow();
    chainReturn(vehicleNoTextField, linkManTextField);
}

void KSSuccorReportEditTableController::finishSuperControllerLoad() {
    KSSessionEditTableController::finishSuperControllerLoad();
    DEZUVVehicleInfo vehicle;
    auto& s = KSServiceServices::shared();
    if (!s.getVehicleById || !s.getVehicleById(&vehicle, vehicleUuid) || !vehicle.dynaInfo) return;
    const _DEZUVShapePoint_t pos = vehicle.dynaInfo->lastPos;
    // A position whose x is 0 counts as absent: the request leaves without one.
    if (pos.x == 0) return;
    session->succorPos = pos;
    if (!s.reverseGeocode) return;
    std::weak_ptr<KSSuccorReportEditTableController> weak =
        std::dynamic_pointer_cast<KSSuccorReportEditTableController>(shared_from_this());
    // The lookup takes y before x, each divided by 100000: an x of 11640000 becomes 116.4. The
    // position is already in session, so the request keeps it even if no address comes.
    s.reverseGeocode(pos.y / 100000.0, pos.x / 100000.0, [weak](DEZUVText address) {
        if (auto f = weak.lock()) f->onSuccorAddress(address);
    });
}

void KSSuccorReportEditTableController::onSuccorAddress(const DEZUVText& address) {
    // Without an address both the session and the label stay as they were.
    if (!address || address->empty()) return;
    session->succorAddr = address;
    succorAddressLabel->setText(*address);
}

void KSSuccorReportEditTableController::didSelectRow(int row) {
    KSSessionEditTableController::didSelectRow(row);
    if (row == kSuccorTypeRow) onSelSuccorType();
}

void KSSuccorReportEditTableController::onSelSuccorType() {
    auto parent = parentView();
    if (!parent) return;
    std::vector<std::string> titles;
    for (const auto& [key, kind] : succorKinds()) titles.push_back(local(key));
    std::weak_ptr<KSSuccorReportEditTableController> weak =
        std::dynamic_pointer_cast<KSSuccorReportEditTableController>(shared_from_this());
    KSVehicleFactMenus::show(*parent, *tableView(), kSuccorTypeRow, titles, weak, [weak](int position) {
        if (auto s = weak.lock()) s->onSeledSuccorKind(position);
    });
}

void KSSuccorReportEditTableController::onSeledSuccorKind(int position) {
    const auto& kinds = succorKinds();
    if (position < 0 || position >= static_cast<int>(kinds.size())) return;
    session->succorKind = kinds[static_cast<size_t>(position)].second;
    succorTypeLabel->setText(local(kinds[static_cast<size_t>(position)].first));
}

// Returns the first fault found as the text to show. takeContact runs last, so a refused form
// leaves the contact in session untouched.
std::optional<std::string> KSSuccorReportEditTableController::updateDataToData() {
    if (auto fault = checkVehicle()) return fault;
    if (succorTypeLabel->text().empty()) return local("KSSessionCommitInputError_SuccorTypeNull");
    if (!session->bespeak) return local("KSSessionCommitInputError_BespeakNull");
    if (auto fault = checkContact()) return fault;
    takeContact(*session);
    return std::nullopt;
}

bool KSSuccorReportEditTableController::commit(IOLIOSDelegate* delegate) {
    auto& s = KSServiceServices::shared();
    // An unset service counts as a failed commit. The form keeps owning the session; only a bare
    // pointer goes out.
    return s.commitSuccorSession && s.commitSuccorSession(session.get(), vehicleUuid, delegate);
}

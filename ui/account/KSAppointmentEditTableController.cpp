#include "ui/account/KSAppointmentEditTableController.h"

#include <cstdlib>
#include <ctime>

#include "client/facade/DEZUVVehicleDynaInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/OLIOSSPMaintainSession.h"
#include "client/facade/OLIOSSPRepairSession.h"
#include "ui/account/KSVehicleServices.h"
#include "ui/shell/KSDatePickerViewDelegate.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

namespace {

// Local 00:00 of the day the date falls on.
double localDayStart(long long date) {
    const std::time_t t = static_cast<std::time_t>(date);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return static_cast<double>(date);
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm));
}

// The sheet keeps its delegate; this one keeps the form only weakly, so
// form and sheet do not hold each other.
class KSBespeakSheetDelegate : public KSDatePickerViewDelegate {
public:
    explicit KSBespeakSheetDelegate(std::weak_ptr<KSAppointmentEditTableController> form) : m_form(std::move(form)) {}
    void onSelOK(long long date) override {
        if (auto f = m_form.lock()) f->onSelOK(date);
    }

private:
    std::weak_ptr<KSAppointmentEditTableController> m_form;
};

}  // namespace

KSAppointmentEditTableController::KSAppointmentEditTableController(KSSessionKind kind) : m_kind(kind) {
    if (kind == KSSessionKind::Repair) session = std::make_shared<OLIOSSPRepairSession>();
    else session = std::make_shared<OLIOSSPMaintainSession>();
}

void KSAppointmentEditTableController::buildRows() {
    addPlateRow("KSSessionEdit_VehicleWriteBack");
    curMileTextField = addFieldRow("KSSessionEdit_Mile");
    addVehicleTypeRow();
    addContactRows();
    bespeakDateLabel = addLabelRow("KSSessionEdit_Bespeak");
    addRemarkRow();
    chainReturn(vehicleNoTextField, curMileTextField);
    chainReturn(curMileTextField, linkManTextField);
}

void KSAppointmentEditTableController::finishSuperControllerLoad() {
    KSSessionEditTableController::finishSuperControllerLoad();
    DEZUVVehicleInfo vehicle;
    auto& s = KSServiceServices::shared();
    if (s.getVehicleById && s.getVehicleById(&vehicle, vehicleUuid) && vehicle.dynaInfo) {
        curMile = static_cast<uint32_t>(std::max(0, vehicle.dynaInfo->totalDist / 1000));
        // Under one km the field stays empty.
        if (curMile != 0) curMileTextField->setText(std::to_string(curMile));
    }
    auto parent = parentView();
    if (!parent) return;
    const long long now = static_cast<long long>(KSVehicleServices::nowSeconds());
    datePickView = KSDatePickerView::createPickViewWithFrame(
        parent->bounds(), local("BespeakSelTitle"), local("btn_sure"), local("btn_cancel"), now,
        now + kBespeakDays * 86400);
    datePickView->setHidden(true);
    datePickView->setDelegate(std::make_shared<KSBespeakSheetDelegate>(
        std::dynamic_pointer_cast<KSAppointmentEditTableController>(shared_from_this())));
    parent->addSubview(datePickView);
}

void KSAppointmentEditTableController::didSelectRow(int row) {
    KSSessionEditTableController::didSelectRow(row);
    if (row != kBespeakRow || !datePickView) return;
    // The sheet opens on the day the row shows, within its limits; with no
    // day chosen yet, on the first day it offers. A day turned to and then
    // cancelled is not offered again.
    const long long now = static_cast<long long>(KSVehicleServices::nowSeconds());
    datePickView->setMinDate(now, now + kBespeakDays * 86400);
    datePickView->showWithDate(session->bespeak ? static_cast<long long>(*session->bespeak) : now);
}

void KSAppointmentEditTableController::onSelOK(long long date) {
    // The sheet offers a day; its date carries the time of day the form was
    // opened at. The booking keeps the day's local start, so that no time of
    // day that nobody chose is sent or shown.
    session->bespeak = localDayStart(date);
    bespeakDateLabel->setText(KSScreenParts::localDateText(session->bespeak, "%Y-%m-%d"));
}

std::optional<std::string> KSAppointmentEditTableController::updateDataToData() {
    if (auto fault = checkVehicle()) return fault;
    const auto& mile = curMileTextField->text();
    if (isMissing(mile)) return local("KSSessionCommitInputError_MileNull");
    // Digits only, and no more km than the vehicle's total in metres can hold.
    if (!StaticTools::isMiles(mile) || std::strtoll(mile->c_str(), nullptr, 10) > kMaxMileKm)
        return local("KSSessionCommitInputError_MileRegule");
    if (!session->bespeak) return local("KSSessionCommitInputError_BespeakNull");
    if (auto fault = checkContact()) return fault;
    curMile = static_cast<uint32_t>(std::strtoll(mile->c_str(), nullptr, 10));
    session->curDistance = static_cast<int>(curMile);
    takeContact(*session);
    return std::nullopt;
}

bool KSAppointmentEditTableController::commit(IOLIOSDelegate* delegate) {
    auto& s = KSServiceServices::shared();
    if (m_kind == KSSessionKind::Repair)
        return s.commitRepairSession &&
               s.commitRepairSession(static_cast<const OLIOSSPRepairSession*>(session.get()), vehicleUuid, delegate);
    return s.commitMaintainSession &&
           s.commitMaintainSession(static_cast<const OLIOSSPMaintainSession*>(session.get()), vehicleUuid, delegate);
}

void KSAppointmentEditTableController::updateVehicle(DEZUVVehicleInfo& vehicle, bool* baseChanged,
                                                      bool* dynaChanged) const {
    KSSessionEditTableController::updateVehicle(vehicle, baseChanged, dynaChanged);
    if (!vehicle.dynaInfo) return;
    if (static_cast<uint32_t>(std::max(0, vehicle.dynaInfo->totalDist / 1000)) != curMile) {
        vehicle.dynaInfo->totalDist = static_cast<int>(static_cast<long long>(curMile) * 1000);
        *dynaChanged = true;
    }
}

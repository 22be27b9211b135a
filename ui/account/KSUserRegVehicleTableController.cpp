#include "ui/account/KSUserRegVehicleTableController.h"

#include <cstdlib>

#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleDynaInfo.h"
#include "ui/account/KSAccountServices.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/account/KSVehicleFactMenus.h"
#include "ui/account/KSVehicleEditTableController.h"
#include "ui/shell/KSFigureInput.h"
#include "ui/shell/StaticTools.h"


void KSUserRegVehicleTableController::buildRows() {
    vehicleTypeLabel = addLabelRow("UserRegVehicle_VehicleType");
    gearBoxTypeLabel = addLabelRow("UserRegVehicle_GearBox");
    vehicleEDTextField = addFieldRow("UserRegVehicle_VehicleED");
    fuelTypeLabel = addLabelRow("UserRegVehicle_FuelType");
    fuelPriceTextField = addFieldRow("UserRegVehicle_FuelPrice");
    vehicleDistanceTextField = addFieldRow("UserRegVehicle_Distance");
    chainReturn(vehicleEDTextField, fuelPriceTextField);
    chainReturn(fuelPriceTextField, vehicleDistanceTextField);
    chainReturn(vehicleDistanceTextField, nullptr);
}

void KSUserRegVehicleTableController::viewDidLoad() { updateDataToUI(); }

void KSUserRegVehicleTableController::updateDataToUI() {
    const auto base = vehicleInfo ? vehicleInfo->baseInfo : nullptr;
    vehicleTypeLabel->setText(KSAccountServices::shared().getVehicleTypeDesc(base ? base->vehicleType : 0));
    if (!base || base->gasKind == 0) fuelTypeLabel->setText("");
}

std::optional<std::string> KSUserRegVehicleTableController::updateDataToData() {
    const auto base = vehicleInfo ? vehicleInfo->baseInfo : nullptr;
    const auto dyna = vehicleInfo ? vehicleInfo->dynaInfo : nullptr;
    if (vehicleTypeLabel->text().empty() || !base || base->vehicleType == 0)
        return local("UserRegCompleteVehicleInputError_VehicleTypeNull");
    if (gearBoxTypeLabel->text().empty()) return local("UserRegCompleteVehicleInputError_GearBoxNull");
    const auto& ed = vehicleEDTextField->text();
    if (isMissing(ed)) return local("UserRegCompleteVehicleInputError_VehicleEDNull");
    const auto edValue = KSFigureInput::positive(ed, KSVehicleEditTableController::kMaxEngineLitres);
    if (!edValue) return local("UserRegCompleteVehicleInputError_VehicleEDRegule");
    if (fuelTypeLabel->text().empty()) return local("UserRegCompleteVehicleInputError_FuelTypeNull");
    const auto& price = fuelPriceTextField->text();
    if (isMissing(price)) return local("UserRegCompleteVehicleInputError_FuelPriceNull");
    const auto priceValue = KSFigureInput::positive(price, KSVehicleEditTableController::kMaxFuelPrice);
    if (!priceValue) return local("UserRegCompleteVehicleInputError_FuelPriceRegule");
    const auto& dist = vehicleDistanceTextField->text();
    if (isMissing(dist)) return local("UserRegCompleteVehicleInputError_DistNull");
    if (!StaticTools::isMiles(dist)) return local("UserRegCompleteVehicleInputError_DistRegule");
    // Ten digits pass the rule but their metres would not fit the stored
    // signed 32-bit value.
    const long long km = std::strtoll(dist->c_str(), nullptr, 10);
    if (km > kMaxDistanceKm) return local("UserRegCompleteVehicleInputError_DistRegule");
    if (!dyna) return local("DEZUV_Ret_failed");
    base->vehicleED = static_cast<float>(*edValue);
    base->gasPrice = static_cast<float>(*priceValue);
    dyna->totalDist = static_cast<int>(km * 1000);
    return std::nullopt;
}

void KSUserRegVehicleTableController::didSelectRow(int row) {
    if (row == 0) selVehicleType();
    else if (row == 1) selGearBoxType(row);
    else if (row == 3) selFuelType(row);
}

void KSUserRegVehicleTableController::selVehicleType() {
    cancelTextEditStatus();
    KSVehicleBrandController::pushFrom(parentController.lock(),
                                       std::dynamic_pointer_cast<KSVehicleTypeSelDelegate>(shared_from_this()));
}

void KSUserRegVehicleTableController::seledVehicleType(uint32_t typeId) {
    if (!vehicleInfo || !vehicleInfo->baseInfo) return;
    vehicleInfo->baseInfo->vehicleType = typeId;
    vehicleTypeLabel->setText(KSAccountServices::shared().getVehicleTypeDesc(typeId));
}

void KSUserRegVehicleTableController::showMenu(int row, const std::vector<std::string>& titles,
                                               void (KSUserRegVehicleTableController::*chosen)(int)) {
    cancelTextEditStatus();
    auto parent = parentController.lock();
    if (!parent) return;
    std::weak_ptr<KSUserRegVehicleTableController> weak =
        std::dynamic_pointer_cast<KSUserRegVehicleTableController>(shared_from_this());
    KSVehicleFactMenus::show(*parent->view(), *tableView(), row, titles, weak, [weak, chosen](int tag) {
        if (auto s = weak.lock()) ((*s).*chosen)(tag);
    });
}

void KSUserRegVehicleTableController::selGearBoxType(int row) {
    showMenu(row, KSVehicleFactMenus::gearBoxTitles(), &KSUserRegVehicleTableController::seledGearBoxType);
}

void KSUserRegVehicleTableController::selFuelType(int row) {
    showMenu(row, KSVehicleFactMenus::fuelTitles(), &KSUserRegVehicleTableController::seledFuelKind);
}

void KSUserRegVehicleTableController::seledGearBoxType(int tag) {
    std::string text;
    const int kind = KSVehicleFactMenus::gearBoxKindForTag(tag, &text);
    if (vehicleInfo && vehicleInfo->baseInfo) vehicleInfo->baseInfo->gearBoxKind = kind;
    gearBoxTypeLabel->setText(text);
}

void KSUserRegVehicleTableController::seledFuelKind(int tag) {
    std::string text;
    const auto grade = KSVehicleFactMenus::fuelGradeForTag(tag, &text);
    if (!grade) return;
    if (vehicleInfo && vehicleInfo->baseInfo) vehicleInfo->baseInfo->gasKind = *grade;
    fuelTypeLabel->setText(text);
}

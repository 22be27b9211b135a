#include "ui/account/KSUserRegVehicleTableController.h"

#include <cstdlib>

#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleDynaInfo.h"
#include "platform/ui/PopupMenu.h"
#include "ui/account/KSAccountServices.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/shell/StaticTools.h"

namespace {
const char* const kGearBoxKeys[] = {"Vehicle_GearBoxKind_MT",
                                    "Vehicle_GearBoxKind_AUTO",
                                    "Vehicle_GearBoxKind_HALF_AUTO",
                                    "Vehicle_GearBoxKind_MT_A",
                                    "Vehicle_GearBoxKind_CVT",
                                    "Vehicle_GearBoxKind_Stepless_MT_integrated",
                                    "Vehicle_GearBoxKind_ECVT",
                                    "Vehicle_GearBoxKind_Continuous_tiptronic",
                                    "Vehicle_GearBoxKind_Dual_Clutch",
                                    "Vehicle_GearBoxKind_Other"};
const int kGearBoxKinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 255};
const char* const kFuelItems[] = {"#90", "#92", "#93", "#95", "#97"};
const char* const kFuelShown[] = {"90#", "92#", "93#", "95#", "97#"};
const int kFuelGrades[] = {90, 92, 93, 95, 97};
}  // namespace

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
    if (!StaticTools::isNumber(ed)) return local("UserRegCompleteVehicleInputError_VehicleEDRegule");
    if (fuelTypeLabel->text().empty()) return local("UserRegCompleteVehicleInputError_FuelTypeNull");
    const auto& price = fuelPriceTextField->text();
    if (isMissing(price)) return local("UserRegCompleteVehicleInputError_FuelPriceNull");
    if (!StaticTools::isNumber(price)) return local("UserRegCompleteVehicleInputError_FuelPriceRegule");
    const auto& dist = vehicleDistanceTextField->text();
    if (isMissing(dist)) return local("UserRegCompleteVehicleInputError_DistNull");
    if (!StaticTools::isMiles(dist)) return local("UserRegCompleteVehicleInputError_DistRegule");
    // Ten digits pass the rule but their metres would not fit the stored
    // signed 32-bit value.
    const long long km = std::strtoll(dist->c_str(), nullptr, 10);
    if (km > kMaxDistanceKm) return local("UserRegCompleteVehicleInputError_DistRegule");
    if (!dyna) return local("DEZUV_Ret_failed");
    base->vehicleED = static_cast<float>(StaticTools::doubleValue(*ed));
    base->gasPrice = static_cast<float>(StaticTools::doubleValue(*price));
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

ui::Rect KSUserRegVehicleTableController::menuAnchor(int row) {
    auto table = tableView();
    ui::Rect r = table->rectForRow({0, row});
    r.origin.x += table->frame().origin.x;
    r.origin.y += table->frame().origin.y + 64;
    return r;
}

void KSUserRegVehicleTableController::showMenu(int row, const std::vector<std::string>& titles,
                                               void (KSUserRegVehicleTableController::*chosen)(int)) {
    cancelTextEditStatus();
    auto parent = parentController.lock();
    if (!parent) return;
    std::weak_ptr<KSUserRegVehicleTableController> weak =
        std::dynamic_pointer_cast<KSUserRegVehicleTableController>(shared_from_this());
    std::vector<ui::PopupMenu::Item> items;
    for (int tag = 0; tag < static_cast<int>(titles.size()); ++tag)
        items.push_back({titles[tag], ui::Action(weak, [weak, tag, chosen] {
                             if (auto s = weak.lock()) ((*s).*chosen)(tag);
                         }),
                         ui::TextAlignment::Left});
    auto menu = std::make_shared<ui::PopupMenu>(std::move(items));
    menu->showFrom(*parent->view(), menuAnchor(row));
}

void KSUserRegVehicleTableController::selGearBoxType(int row) {
    std::vector<std::string> titles;
    for (const char* key : kGearBoxKeys) titles.push_back(local(key));
    showMenu(row, titles, &KSUserRegVehicleTableController::seledGearBoxType);
}

void KSUserRegVehicleTableController::selFuelType(int row) {
    showMenu(row, std::vector<std::string>(std::begin(kFuelItems), std::end(kFuelItems)),
             &KSUserRegVehicleTableController::seledFuelKind);
}

void KSUserRegVehicleTableController::seledGearBoxType(int tag) {
    if (tag < 0 || tag > 8) tag = 9;
    if (vehicleInfo && vehicleInfo->baseInfo) vehicleInfo->baseInfo->gearBoxKind = kGearBoxKinds[tag];
    gearBoxTypeLabel->setText(local(kGearBoxKeys[tag]));
}

void KSUserRegVehicleTableController::seledFuelKind(int tag) {
    if (tag < 0 || tag > 4) return;
    if (vehicleInfo && vehicleInfo->baseInfo) vehicleInfo->baseInfo->gasKind = kFuelGrades[tag];
    fuelTypeLabel->setText(kFuelShown[tag]);
}

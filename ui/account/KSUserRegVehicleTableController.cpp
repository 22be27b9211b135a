/*
 * Keeps the rows of the new vehicle's form and the record behind them in step. A touched label row
 * goes through didSelectRow to the model picker or to showMenu, and the choice comes back to a
 * method that writes both the record and the label. The text fields are read in updateDataToData,
 * which runs all its checks before its first write, so a refused form changes nothing in the
 * record. vehicleInfo is set from outside and may still be null, so the methods using it test it
 * first.
 */
#include "ui/account/KSUserRegVehicleTableController.h"

#include <cstdlib>

#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleDynaInfo.h"
#include "platform/ui/StringFormat.h"
#include "ui/account/KSAccountServices.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/account/KSVehicleFactMenus.h"
#include "ui/account/KSVehicleTypeFacts.h"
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
    // Only the three typed rows are chained: the fuel type row between displacement and price is a
    // label and is passed over.
    chainReturn(vehicleEDTextField, fuelPriceTextField);
    chainReturn(fuelPriceTextField, vehicleDistanceTextField);
    chainReturn(vehicleDistanceTextField, nullptr);
}

// vehicleInfo may still be null here and then counts as type 0; the form's controller calls
// updateDataToUI again once it has set the record.
void KSUserRegVehicleTableController::viewDidLoad() { updateDataToUI(); }

void KSUserRegVehicleTableController::updateDataToUI() {
    const auto base = vehicleInfo ? vehicleInfo->baseInfo : nullptr;
    vehicleTypeLabel->setText(KSAccountServices::shared().getVehicleTypeDesc(base ? base->vehicleType : 0));
    // A gasKind of 0 means no grade chosen. With any other value the label keeps its text, which
    // seledFuelKind writes along with the grade.
    if (!base || base->gasKind == 0) fuelTypeLabel->setText("");
}

std::optional<std::string> KSUserRegVehicleTableController::updateDataToData() {
    const auto base = vehicleInfo ? vehicleInfo->baseInfo : nullptr;
    const auto dyna = vehicleInfo ? vehicleInfo->dynaInfo : nullptr;
    const auto& ed = vehicleEDTextField->text();
    const auto& price = fuelPriceTextField->text();
    const auto& dist = vehicleDistanceTextField->text();
    // Every fact still missing, named in one message: answered one at a time,
    // a blank form took six rounds of alert and fill.
    struct Fact {
        bool missing;
        const char* rowKey;
        // The complete message for the case that this fact is the only one missing; rowKey serves
        // the list of several.
        const char* aloneKey;
    };
    // The vehicle type needs both a text and a stored type other than 0. A null base counts as a
    // missing type, so once no fact is missing base can be dereferenced below.
    const Fact facts[] = {
        {vehicleTypeLabel->text().empty() || !base || base->vehicleType == 0, "UserRegVehicle_VehicleType",
         "UserRegCompleteVehicleInputError_VehicleTypeNull"},
        {gearBoxTypeLabel->text().empty(), "UserRegVehicle_GearBox", "UserRegCompleteVehicleInputError_GearBoxNull"},
        {isMissing(ed), "UserRegVehicle_VehicleED", "UserRegCompleteVehicleInputError_VehicleEDNull"},
        {fuelTypeLabel->text().empty(), "UserRegVehicle_FuelType", "UserRegCompleteVehicleInputError_FuelTypeNull"},
        {isMissing(price), "UserRegVehicle_FuelPrice", "UserRegCompleteVehicleInputError_FuelPriceNull"},
        {isMissing(dist), "UserRegVehicle_Distance", "UserRegCompleteVehicleInputError_DistNull"},
    };
    std::string names;
    int missing = 0;
    const char* alone = nullptr;
    // With gear box and price blank, the loop ends with missing at 2 and names holding the two row
    // titles in table order, joined by one comma. alone then holds the price's key, the last one
    // met, so it is meaningful only when missing is 1.
    for (const auto& f : facts) {
        if (!f.missing) continue;
        if (missing++ > 0) names += ", ";
        names += local(f.rowKey);
        alone = f.aloneKey;
    }
    if (missing == 1) return local(alone);
    if (missing > 1) return ui::format("UserRegCompleteVehicleInputError_Missing", names);
    // Both upper limits come from KSVehicleEditTableController, so a change there changes what
    // this form accepts too.
    const auto edValue = KSFigureInput::positive(ed, KSVehicleEditTableController::kMaxEngineLitres);
    if (!edValue) return local("UserRegCompleteVehicleInputError_VehicleEDRegule");
    const auto priceValue = KSFigureInput::positive(price, KSVehicleEditTableController::kMaxFuelPrice);
    if (!priceValue) return local("UserRegCompleteVehicleInputError_FuelPriceRegule");
    // Whole kilometres whose metres fit the stored signed 32-bit value, read
    // as every figure of the forms is (spaces around it left out).
    const auto km = KSFigureInput::whole(dist, 0, kMaxDistanceKm);
    if (!km) return local("UserRegCompleteVehicleInputError_DistRegule");
    // base was covered by the type check, dyna by nothing so far. Testing it before the three
    // writes keeps the record from being half filled.
    if (!dyna) return local("DEZUV_Ret_failed");
    base->vehicleED = static_cast<float>(*edValue);
    base->gasPrice = static_cast<float>(*priceValue);
    // Typed in kilometres, stored in metres: 12345 becomes 12345000, and the largest entry,
    // 999999, becomes 999999000.
    dyna->totalDist = static_cast<int>(*km * 1000);
    return std::nullopt;
}

void KSUserRegVehicleTableController::didSelectRow(int row) {
    // The numbers follow the order of the add calls in buildRows, so a row inserted there shifts
    // them. Rows 2, 4 and 5 are text fields and need no action here.
    if (row == 0) selVehicleType();
    else if (row == 1) selGearBoxType(row);
    else if (row == 3) selFuelType(row);
}

void KSUserRegVehicleTableController::selVehicleType() {
    cancelTextEditStatus();
    KSVehicleBrandController::pushFrom(parentController.lock(),
                                       std::dynamic_pointer_cast<KSVehicleTypeSelDelegate>(shared_from_this()));
}

// Called with the picker's choice. The type is stored first; then whatever the model tells
// replaces a gear box or displacement entered earlier.
void KSUserRegVehicleTableController::seledVehicleType(uint32_t typeId) {
    if (!vehicleInfo || !vehicleInfo->baseInfo) return;
    vehicleInfo->baseInfo->vehicleType = typeId;
    vehicleTypeLabel->setText(KSAccountServices::shared().getVehicleTypeDesc(typeId));
    fillFromVehicleType(typeId);
}

void KSUserRegVehicleTableController::fillFromVehicleType(uint32_t typeId) {
    const auto facts = KSVehicleTypeFacts::ofType(typeId);
    // The gear box goes into the record at once, while the displacement is only put into its text
    // field and passes the same checks as a typed one on finishing. A fact that is not told leaves
    // its row as it was.
    if (facts.gearBoxKind && vehicleInfo && vehicleInfo->baseInfo) {
        vehicleInfo->baseInfo->gearBoxKind = *facts.gearBoxKind;
        gearBoxTypeLabel->setText(StaticTools::getGearBoxContent(*facts.gearBoxKind).value_or(""));
    }
    if (facts.engineLitres) vehicleEDTextField->setText(KSVehicleEditTableController::edText(*facts.engineLitres));
}

void KSUserRegVehicleTableController::showMenu(int row, const std::vector<std::string>& titles,
                                               void (KSUserRegVehicleTableController::*chosen)(int)) {
    cancelTextEditStatus();
    auto parent = parentController.lock();
    if (!parent) return;
    std::weak_ptr<KSUserRegVehicleTableController> weak =
        std::dynamic_pointer_cast<KSUserRegVehicleTableController>(shared_from_this());
    // The member pointer lets one routine serve both menus. The callback holds the form weakly, so
    // a choice made after the form is gone does nothing.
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
    // A tag without a grade changes neither the record nor the label, so the two cannot disagree.
    if (!grade) return;
    if (vehicleInfo && vehicleInfo->baseInfo) vehicleInfo->baseInfo->gasKind = *grade;
    fuelTypeLabel->setText(text);
}

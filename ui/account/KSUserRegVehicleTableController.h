#pragma once

#include <memory>

#include "client/facade/DEZUVVehicleInfo.h"
#include "ui/account/KSFormTableController.h"
#include "ui/account/KSVehicleTypeSelDelegate.h"

class KSUserRegVehicleController;

// The six facts of a new vehicle: type, gear box, displacement, fuel grade,
// fuel price and total distance. Choices are stored as they are made; the
// typed values only when every check passed. A chosen model fills the gear box
// and displacement its name tells; the checks name every missing fact at once.
class KSUserRegVehicleTableController : public KSFormTableController, public KSVehicleTypeSelDelegate {
public:
    // The largest total distance in km: what a six-digit odometer shows, a
    // limit that reads at a glance and whose metres fit the stored value.
    static constexpr long long kMaxDistanceKm = 999999;

    std::weak_ptr<KSUserRegVehicleController> parentController;
    std::shared_ptr<DEZUVVehicleInfo> vehicleInfo;

    std::shared_ptr<ui::Label> vehicleTypeLabel;
    std::shared_ptr<ui::Label> gearBoxTypeLabel;
    std::shared_ptr<ui::Label> fuelTypeLabel;
    std::shared_ptr<ui::TextField> vehicleEDTextField;
    std::shared_ptr<ui::TextField> fuelPriceTextField;
    std::shared_ptr<ui::TextField> vehicleDistanceTextField;

    void viewDidLoad() override;
    void updateDataToUI();
    std::optional<std::string> updateDataToData() override;
    void didSelectRow(int row) override;

    void selVehicleType();
    void seledVehicleType(uint32_t typeId) override;
    void selGearBoxType(int row);
    void selFuelType(int row);
    void seledGearBoxType(int tag);
    void seledFuelKind(int tag);
    // Gearbox and engine size from what the chosen model's name tells.
    void fillFromVehicleType(uint32_t typeId);

protected:
    void buildRows() override;

private:
    // A menu of the texts at the row; a choice calls `chosen` with its index.
    void showMenu(int row, const std::vector<std::string>& titles,
                  void (KSUserRegVehicleTableController::*chosen)(int));
};

/*
 * Writes the chosen date into the vehicle's base information, creating that record first if there
 * is none.
 */
#include "ui/account/KSVehicleBuyDateSeled.h"

void KSVehicleBuyDateSeled::store(DEZUVVehicleInfo& vehicle, double date) {
    if (!vehicle.baseInfo) vehicle.baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
    vehicle.baseInfo->buyDate = date;
}

/*
 * Writes the chosen date to the vehicle's lastDate, creating maintainInfo when it is missing.
 */
#include "ui/account/KSLastMaintainDateSeled.h"

void KSLastMaintainDateSeled::store(DEZUVVehicleInfo& vehicle, double date) {
    if (!vehicle.maintainInfo) vehicle.maintainInfo = std::make_shared<DEZUVVehicleMaintainInfo>();
    vehicle.maintainInfo->lastDate = date;
}

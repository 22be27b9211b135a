// OBDDeviceService.h - binding an adapter to a vehicle.
#pragma once

#include <string>

#include "client/cloud/OBDService.h"
#include "client/cloud/OBDVehicleDeviceBindingModel.h"

class OBDDeviceService : public OBDService {
 public:
  // PUT vehicles/{v}/device/request with the given body; result
  // OBDVehicleDeviceBindingModel. Part of the service's interface; nothing
  // sends it yet.
  static void RequestDeviceBindingWithVehicleID(const std::string& vehicleID, ARJSONBody object,
                                                ARHTTPClient::Success success, ARHTTPClient::Failure failure);
  // PUT vehicles/{v}/device; result OBDOwnerScoreModel.
  static void BindDeviceWithVehicleID(const std::string& vehicleID, const OBDVehicleDeviceBindingModel& object,
                                      ARHTTPClient::Success success, ARHTTPClient::Failure failure);
};

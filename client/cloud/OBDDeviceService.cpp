/*
 * Sends the two PUT requests that tie an adapter to a vehicle. Both take their path from
 * DevicePath and differ in its tail, in who prepares the body and in the class the answer is made
 * into.
 */
#include "client/cloud/OBDDeviceService.h"

#include "client/cloud/OBDOwnerScoreModel.h"

namespace {
// The tail is appended unescaped and must bring its own leading slash: id "42" with "/device"
// gives "vehicles/42/device".
std::string DevicePath(const std::string& vehicleID, const char* tail) {
  return "vehicles/" + ARStringHelper::StringByURLEncodingString(vehicleID) + tail;
}
}  // namespace

void OBDDeviceService::RequestDeviceBindingWithVehicleID(const std::string& vehicleID, ARJSONBody object,
                                                         ARHTTPClient::Success success,
                                                         ARHTTPClient::Failure failure) {
  Client().PutPath(DevicePath(vehicleID, "/device/request"), std::move(object), nullptr,
                   &OBDVehicleDeviceBindingModel::ClassInfo(), std::move(success), std::move(failure));
}

void OBDDeviceService::BindDeviceWithVehicleID(const std::string& vehicleID,
                                               const OBDVehicleDeviceBindingModel& object,
                                               ARHTTPClient::Success success, ARHTTPClient::Failure failure) {
  Client().PutPath(DevicePath(vehicleID, "/device"), ARJSONBody::Model(object), nullptr,
                   &OBDOwnerScoreModel::ClassInfo(), std::move(success), std::move(failure));
}

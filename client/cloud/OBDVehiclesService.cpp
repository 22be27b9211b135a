/*
 * Sends each vehicle operation as one HTTP request through Client(), with a path below "vehicles"
 * and, for uploads, a body made from the model or the picture. Nothing is kept here between calls:
 * the outcome arrives only through the callbacks, which are moved into the client. The class info
 * passed along names the model for the answer; deletion instead reads a bare JSON text as a date.
 * Identifiers are URL-encoded before they enter a path.
 */
#include "client/cloud/OBDVehiclesService.h"

#include "client/cloud/ARDateHelper.h"
#include "client/cloud/OBDOwnerScoreWithTextModel.h"
#include "client/cloud/OBDOwnerService.h"

namespace {
const char kVehiclesPath[] = "vehicles";

// Encodes only the id; the tail is appended as it stands, so it must bring its own slash. Id "42"
// with "/dynamic" gives "vehicles/42/dynamic", and with an empty tail "vehicles/42".
std::string VehiclePath(const std::string& vehicleID, const char* tail) {
  return std::string(kVehiclesPath) + "/" + ARStringHelper::StringByURLEncodingString(vehicleID) + tail;
}
}  // namespace

void OBDVehiclesService::AddVehicleWithObject(const OBDVehicleModel& object, ARHTTPClient::Success success,
                                              ARHTTPClient::Failure failure) {
  Client().PostPath(kVehiclesPath, ARJSONBody::Model(object), nullptr, &OBDOwnerScoreModel::ClassInfo(),
                    std::move(success), std::move(failure));
}

void OBDVehiclesService::UpdateFundamentalWithVehicleID(const std::string&, const OBDVehicleFundamentalModel& object,
                                                        ARHTTPClient::Success success, ARHTTPClient::Failure failure) {
  Client().PutPath(std::string(kVehiclesPath) + "/fundamental", ARJSONBody::Model(object), nullptr,
                   &OBDOwnerScoreModel::ClassInfo(), std::move(success), std::move(failure));
}

void OBDVehiclesService::UpdateMaintenanceWithVehicleID(const std::string& vehicleID,
                                                        const OBDVehicleMaintenanceModel& object,
                                                        ARHTTPClient::Success success, ARHTTPClient::Failure failure) {
  Client().PutPath(VehiclePath(vehicleID, "/maintenance"), ARJSONBody::Model(object), nullptr,
                   &OBDOwnerScoreModel::ClassInfo(), std::move(success), std::move(failure));
}

void OBDVehiclesService::UpdateDynamicWithVehicleID(const std::string& vehicleID, const OBDVehicleDynamicModel& object,
                                                    ARHTTPClient::Success success, ARHTTPClient::Failure failure) {
  Client().PutPath(VehiclePath(vehicleID, "/dynamic"), ARJSONBody::Model(object), nullptr,
                   &OBDOwnerScoreModel::ClassInfo(), std::move(success), std::move(failure));
}

void OBDVehiclesService::DeleteVehicleWithVehicleID(const std::string& vehicleID, DateSuccess success,
                                                    ARHTTPClient::Failure failure) {
  ARHTTPClient::Success wrapped;
  // Without a caller's callback the wrapper stays empty too; a lambda around an empty
  // std::function would throw when called.
  if (success) {
    // The callback is captured by copy, so the wrapper stays valid after this method has returned.
    wrapped = [success](const CHttpRequest& request, const CHttpResponse& response, const ARJSONResult& result) {
      std::optional<ARDate> date;
      const nlohmann::json* value = result.JSON();
      // An answer that is no JSON text leaves the date empty, yet success is still called: a
      // missing date does not turn the deletion into a failure.
      if (value != nullptr && value->is_string()) {
        date = ARDateHelper::DateWithISODateInMsecString(value->get_ref<const std::string&>());
      }
      success(request, response, date);
    };
  }
  Client().DeletePath(VehiclePath(vehicleID, ""), nullptr, std::move(wrapped), std::move(failure));
}

void OBDVehiclesService::UpdateAvatarWithVehicleID(const std::string& vehicleID, const std::vector<uint8_t>& data,
                                                   const std::string& mimeType, ARHTTPClient::Success success,
                                                   ARHTTPClient::Failure failure) {
  // The body comes from OBDOwnerService, so a change to AvatarBody also changes this upload.
  Client().PutPath(VehiclePath(vehicleID, "/avatar"), OBDOwnerService::AvatarBody(data, mimeType),
                   &OBDOwnerScoreWithTextModel::ClassInfo(), std::move(success), std::move(failure));
}

// Takes the avatar's id, not the vehicle's. The path must stay the same as in
// GetAvatarWithAvatarID, which sends the request itself.
CHttpRequest OBDVehiclesService::RequestWithAvatarID(const std::string& avatarID) {
  return Client().RequestWithMethod("GET", std::string(kVehiclesPath) + "/avatar/" + Escape(avatarID));
}

void OBDVehiclesService::GetAvatarWithAvatarID(const std::string& avatarID, ARHTTPClient::RawSuccess success,
                                               ARHTTPClient::RawFailure failure) {
  Client().GetPath(std::string(kVehiclesPath) + "/avatar/" + Escape(avatarID), std::move(success),
                   std::move(failure));
}

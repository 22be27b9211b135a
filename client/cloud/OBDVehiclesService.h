// OBDVehiclesService.h - the owner's vehicles: adding, the fundamental,
// maintenance and dynamic data, deletion, and the vehicle's avatar picture.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/cloud/ARDate.h"
#include "client/cloud/OBDService.h"
#include "client/cloud/OBDVehicleDynamicModel.h"
#include "client/cloud/OBDVehicleFundamentalModel.h"
#include "client/cloud/OBDVehicleMaintenanceModel.h"
#include "client/cloud/OBDVehicleModel.h"

class OBDVehiclesService : public OBDService {
 public:
  // The deletion's answer, a JSON text, read as a date (none for a missing,
  // empty or malformed text).
  using DateSuccess = std::function<void(const CHttpRequest& request, const CHttpResponse& response,
                                         const std::optional<ARDate>& date)>;

  // POST vehicles; result OBDOwnerScoreModel.
  static void AddVehicleWithObject(const OBDVehicleModel& object, ARHTTPClient::Success success,
                                   ARHTTPClient::Failure failure);
  // PUT vehicles/fundamental: the body's "id" names the vehicle, the id given
  // here is not used. Result OBDOwnerScoreModel.
  static void UpdateFundamentalWithVehicleID(const std::string& vehicleID, const OBDVehicleFundamentalModel& object,
                                             ARHTTPClient::Success success, ARHTTPClient::Failure failure);
  // PUT vehicles/{v}/maintenance; result OBDOwnerScoreModel.
  static void UpdateMaintenanceWithVehicleID(const std::string& vehicleID, const OBDVehicleMaintenanceModel& object,
                                             ARHTTPClient::Success success, ARHTTPClient::Failure failure);
  // PUT vehicles/{v}/dynamic; result OBDOwnerScoreModel.
  static void UpdateDynamicWithVehicleID(const std::string& vehicleID, const OBDVehicleDynamicModel& object,
                                         ARHTTPClient::Success success, ARHTTPClient::Failure failure);
  // DELETE vehicles/{v}.
  static void DeleteVehicleWithVehicleID(const std::string& vehicleID, DateSuccess success,
                                         ARHTTPClient::Failure failure);
  // PUT vehicles/{v}/avatar, one file part "avatar" named "noname"; result
  // OBDOwnerScoreWithTextModel.
  static void UpdateAvatarWithVehicleID(const std::string& vehicleID, const std::vector<uint8_t>& data,
                                        const std::string& mimeType, ARHTTPClient::Success success,
                                        ARHTTPClient::Failure failure);
  // The GET of vehicles/avatar/{id}, not sent.
  static CHttpRequest RequestWithAvatarID(const std::string& avatarID);
  // The raw GET of vehicles/avatar/{id}: the picture's bytes as they came.
  static void GetAvatarWithAvatarID(const std::string& avatarID, ARHTTPClient::RawSuccess success,
                                    ARHTTPClient::RawFailure failure);
};

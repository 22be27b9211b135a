// OBDRescuesService.h - the rescue requests of a vehicle at its service provider:
// file one, page through what was filed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/cloud/ARDate.h"
#include "client/cloud/OBDRescueRequestInfo.h"
#include "client/cloud/OBDService.h"

class OBDRescuesService : public OBDService {
 public:
  // GET vehicles/{v}/rescues/requests/{sp}?offset&limit&start&end: an OBDQueryResultOfRescueRequestInfo.
  static void GetRequestsWithVehicleID(const std::string& vehicleID, int32_t spID, int32_t offset, int32_t limit,
                         const ARDate& start, const ARDate& end, ARHTTPClient::Success success,
                         ARHTTPClient::Failure failure);
  // POST vehicles/{v}/rescues/requests/{sp}; the answer is not read.
  static void RequestWithVehicleID(const std::string& vehicleID, int32_t spID, std::shared_ptr<const OBDRescueRequestModel> object,
                         ARHTTPClient::Success success, ARHTTPClient::Failure failure);

 private:
  static std::string Path(const std::string& vehicleID, int32_t spID);
};

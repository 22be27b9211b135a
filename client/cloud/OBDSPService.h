// OBDSPService.h - the service providers of a vehicle, their bulletins and
// the requests of their pictures (logo, staff, bulletin pictures), which are
// built here and sent by the picture download.
#pragma once

#include <cstdint>
#include <string>

#include "client/cloud/ARDate.h"
#include "client/cloud/OBDService.h"

class OBDSPService : public OBDService {
 public:
  // GET sps/{v}: an array of OBDSPModel.
  static void GetMySPsWithVehicleID(const std::string& vehicleID, ARHTTPClient::Success success,
                                    ARHTTPClient::Failure failure);
  static CHttpRequest RequestWithLogoID(const std::string& logoID);
  static CHttpRequest RequestWithWaiterAvatarID(const std::string& avatarID);
  // GET sps/{sp}/proclamations?offset&limit&start&end: an
  // OBDQueryResultOfSPProclamationModel.
  static void GetProclamationsWithSPID(int32_t spID, int32_t offset, int32_t limit, const ARDate& start,
                                       const ARDate& end, ARHTTPClient::Success success,
                                       ARHTTPClient::Failure failure);
  static CHttpRequest RequestWithProclamationImageID(const std::string& imageID);

  // A provider id as it goes into a path.
  static std::string SPIDText(int32_t spID) { return Escape(std::to_string(spID)); }
};

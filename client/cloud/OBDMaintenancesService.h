// OBDMaintenancesService.h - the maintenance appointments of a vehicle at its service provider:
// file one, page through what was filed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/cloud/ARDate.h"
#include "client/cloud/OBDAppointmentInfo.h"
#include "client/cloud/OBDService.h"

class OBDMaintenancesService : public OBDService {
 public:
  // GET vehicles/{v}/maintenances/appointments/{sp}?offset&limit&start&end: an OBDQueryResultOfAppointmentInfo.
  static void GetAppointmentsWithVehicleID(const std::string& vehicleID, int32_t spID, int32_t offset, int32_t limit,
                         const ARDate& start, const ARDate& end, ARHTTPClient::Success success,
                         ARHTTPClient::Failure failure);
  // POST vehicles/{v}/maintenances/appointments/{sp}; the answer is not read.
  static void AppointWithVehicleID(const std::string& vehicleID, int32_t spID, std::shared_ptr<const OBDAppointmentModel> object,
                         ARHTTPClient::Success success, ARHTTPClient::Failure failure);

 private:
  static std::string Path(const std::string& vehicleID, int32_t spID);
};

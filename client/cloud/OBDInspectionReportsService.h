// OBDInspectionReportsService.h - diagnosis reports of a vehicle: save one
// with its report file, page through a unit's reports, fetch one file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/cloud/ARDate.h"
#include "client/cloud/OBDInspectionReportModel.h"
#include "client/cloud/OBDService.h"

class OBDInspectionReportsService : public OBDService {
 public:
  // GET vehicles/{v}/inspectionreports/{unit}?offset&limit&start&end.
  static void GetReportsWithVehicleID(const std::string& vehicleID, const std::string& unitID, int32_t offset,
                                      int32_t limit, const ARDate& start, const ARDate& end,
                                      ARHTTPClient::Success success, ARHTTPClient::Failure failure);
  // GET vehicles/inspectionreports/{report}/data. The argument is the
  // report's id, whatever the operation's name says.
  static void GetReportDataWithVehicleID(const std::string& reportID, ARHTTPClient::RawSuccess success,
                                         ARHTTPClient::RawFailure failure);
  // PUT vehicles/{v}/inspectionreports, the model as jsonex with the file.
  static void SaveReportWithVehicleID(const std::string& vehicleID,
                                      std::shared_ptr<const OBDInspectionReportModel> object,
                                      ARHTTPClient::Success success, ARHTTPClient::Failure failure);
};

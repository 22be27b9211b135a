// OBDSampleStatsService.h - the travel and fuel-consumption statistics of a
// period as a file, grouped by the core's timespan code.
#pragma once

#include <cstdint>
#include <string>

#include "client/cloud/OBDService.h"

class OBDSampleStatsService : public OBDService {
 public:
  // GET vehicles/{v}/stats/travel?startTime&endTime&timespan.
  static void GetTravelDataWithVehicleID(const std::string& vehicleID, int32_t startTime, int32_t endTime,
                                         int32_t timespan, ARHTTPClient::RawSuccess success,
                                         ARHTTPClient::RawFailure failure);
  // GET vehicles/{v}/stats/fuelconsumption?startTime&endTime&timespan.
  static void GetFuelConsumptionDataWithVehicleID(const std::string& vehicleID, int32_t startTime, int32_t endTime,
                                                  int32_t timespan, ARHTTPClient::RawSuccess success,
                                                  ARHTTPClient::RawFailure failure);

 private:
  static void GetStats(const char* kind, const std::string& vehicleID, int32_t startTime, int32_t endTime,
                       int32_t timespan, ARHTTPClient::RawSuccess success, ARHTTPClient::RawFailure failure);
};

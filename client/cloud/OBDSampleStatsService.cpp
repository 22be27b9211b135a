/*
 * Fetches statistics of a vehicle over a period and hands the answer to raw callbacks. The two
 * public methods differ only in the path word they give to GetStats, which builds the whole
 * request. No model class is named, so no model is made of the answer.
 */
#include "client/cloud/OBDSampleStatsService.h"

// kind enters the path unescaped, so pass a fixed word that needs no escaping, as both callers do.
void OBDSampleStatsService::GetStats(const char* kind, const std::string& vehicleID, int32_t startTime,
                                     int32_t endTime, int32_t timespan, ARHTTPClient::RawSuccess success,
                                     ARHTTPClient::RawFailure failure) {
  // Times go out as plain integers, not as the ISO dates of PageQuery: "travel" for vehicle A1
  // with 100, 200 and 1 gives "vehicles/A1/stats/travel?startTime=100&endTime=200&timespan=1".
  Client().GetPath("vehicles/" + Escape(vehicleID) + "/stats/" + kind + "?startTime=" + std::to_string(startTime) +
                       "&endTime=" + std::to_string(endTime) + "&timespan=" + std::to_string(timespan),
                   std::move(success), std::move(failure));
}

void OBDSampleStatsService::GetTravelDataWithVehicleID(const std::string& vehicleID, int32_t startTime,
                                                       int32_t endTime, int32_t timespan,
                                                       ARHTTPClient::RawSuccess success,
                                                       ARHTTPClient::RawFailure failure) {
  GetStats("travel", vehicleID, startTime, endTime, timespan, std::move(success), std::move(failure));
}

void OBDSampleStatsService::GetFuelConsumptionDataWithVehicleID(const std::string& vehicleID, int32_t startTime,
                                                                int32_t endTime, int32_t timespan,
                                                                ARHTTPClient::RawSuccess success,
                                                                ARHTTPClient::RawFailure failure) {
  GetStats("fuelconsumption", vehicleID, startTime, endTime, timespan, std::move(success), std::move(failure));
}

// OBDSamplesService.h - tour samples of a vehicle: upload one with its
// sample file, page through them, fetch one sample's file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/cloud/ARDate.h"
#include "client/cloud/OBDSampleModel.h"
#include "client/cloud/OBDService.h"

class OBDSamplesService : public OBDService {
 public:
  // POST vehicles/{v}/samples, the model as jsonex with the file as its part.
  static void SaveSampleWithVehicleID(const std::string& vehicleID, std::shared_ptr<const OBDSampleModel> object,
                                      ARHTTPClient::Success success, ARHTTPClient::Failure failure);
  // GET vehicles/{v}/samples?offset&limit&start&end: an OBDQueryResultOfSampleModel.
  static void GetSamplesWithVehicleID(const std::string& vehicleID, int32_t offset, int32_t limit, const ARDate& start,
                                      const ARDate& end, ARHTTPClient::Success success,
                                      ARHTTPClient::Failure failure);
  // GET vehicles/samples/{id}/data: the file's bytes as they came.
  static void GetSampleDataWithSampleID(const std::string& sampleID, ARHTTPClient::RawSuccess success,
                                        ARHTTPClient::RawFailure failure);
};

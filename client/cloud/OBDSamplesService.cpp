/*
 * Uploads a tour sample, pages through a vehicle's samples and fetches the file of one. Upload and
 * listing share the path under the vehicle and differ in method and query. The file is asked for
 * by sample id alone and comes back through raw callbacks, without a model class.
 */
#include "client/cloud/OBDSamplesService.h"

#include "client/cloud/ARJSONBudget.h"
#include "client/cloud/OBDQueryPath.h"

void OBDSamplesService::SaveSampleWithVehicleID(const std::string& vehicleID,
                                                std::shared_ptr<const OBDSampleModel> object,
                                                ARHTTPClient::Success success, ARHTTPClient::Failure failure) {
  // object is moved into the body as its base type and is null from here on.
  Client().PostPath("vehicles/" + Escape(vehicleID) + "/samples",
                    ARJSONBody(std::shared_ptr<const ARJSONObject>(std::move(object))), nullptr, nullptr,
                    std::move(success), std::move(failure));
}

void OBDSamplesService::GetSamplesWithVehicleID(const std::string& vehicleID, int32_t offset, int32_t limit,
                                                const ARDate& start, const ARDate& end,
                                                ARHTTPClient::Success success, ARHTTPClient::Failure failure) {
  // Has to stay in scope across the GetPath call, and takes the same limit that the query sends.
  const ARJSONExpectScope expect(ARJSONExpect::Page(limit));  // the page's items beyond it are not made
  Client().GetPath("vehicles/" + Escape(vehicleID) + "/samples" + OBDQueryPath::PageQuery(offset, limit, start, end),
                   &OBDQueryResultOfSampleModel::ClassInfo(), std::move(success), std::move(failure));
}

void OBDSamplesService::GetSampleDataWithSampleID(const std::string& sampleID, ARHTTPClient::RawSuccess success,
                                                  ARHTTPClient::RawFailure failure) {
  // "samples" stands where the other paths have the vehicle id.
  Client().GetPath("vehicles/samples/" + Escape(sampleID) + "/data", std::move(success), std::move(failure));
}

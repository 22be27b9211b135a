/*
 * Pages through, fetches and files diagnosis reports through the shared client. Listing and saving
 * work below a vehicle's path, while a report's file is fetched by the report's id alone. Ids are
 * escaped before they enter a path.
 */
#include "client/cloud/OBDInspectionReportsService.h"

#include "client/cloud/ARJSONBudget.h"
#include "client/cloud/OBDQueryPath.h"

void OBDInspectionReportsService::GetReportsWithVehicleID(const std::string& vehicleID, const std::string& unitID,
                                                          int32_t offset, int32_t limit, const ARDate& start,
                                                          const ARDate& end, ARHTTPClient::Success success,
                                                          ARHTTPClient::Failure failure) {
  // Stays in scope until the method ends, so the limit is in force while GetPath runs.
  const ARJSONExpectScope expect(ARJSONExpect::Page(limit));  // the page's items beyond it are not made
  // Vehicle "7" and unit "AB" give "vehicles/7/inspectionreports/AB", to which PageQuery adds the
  // offset, limit and period.
  Client().GetPath("vehicles/" + Escape(vehicleID) + "/inspectionreports/" + Escape(unitID) +
                       OBDQueryPath::PageQuery(offset, limit, start, end),
                   &OBDQueryResultOfInspectionReportModel::ClassInfo(), std::move(success), std::move(failure));
}

void OBDInspectionReportsService::GetReportDataWithVehicleID(const std::string& reportID,
                                                             ARHTTPClient::RawSuccess success,
                                                             ARHTTPClient::RawFailure failure) {
  Client().GetPath("vehicles/inspectionreports/" + Escape(reportID) + "/data", std::move(success),
                   std::move(failure));
}

void OBDInspectionReportsService::SaveReportWithVehicleID(const std::string& vehicleID,
                                                          std::shared_ptr<const OBDInspectionReportModel> object,
                                                          ARHTTPClient::Success success,
                                                          ARHTTPClient::Failure failure) {
  // The pointer is converted to the base type instead of copying the model, so the body shares
  // ownership and the report with its file lives at least as long as the body. No result class is
  // named, so success gets the answer's plain JSON.
  Client().PutPath("vehicles/" + Escape(vehicleID) + "/inspectionreports",
                   ARJSONBody(std::shared_ptr<const ARJSONObject>(std::move(object))), nullptr, nullptr,
                   std::move(success), std::move(failure));
}

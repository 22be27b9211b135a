/*
 * Lists and files the appointments of one vehicle at one provider. Both operations go to the same
 * path, built in one place. The listing appends a page query and names the class of its answer,
 * while filing posts the model and names none.
 */
#include "client/cloud/OBDRepairsService.h"

#include "client/cloud/ARJSONBudget.h"
#include "client/cloud/OBDQueryPath.h"
#include "client/cloud/OBDSPService.h"

std::string OBDRepairsService::Path(const std::string& vehicleID, int32_t spID) {
  return "vehicles/" + Escape(vehicleID) + "/repairs/appointments/" + OBDSPService::SPIDText(spID);
}

void OBDRepairsService::GetAppointmentsWithVehicleID(const std::string& vehicleID, int32_t spID, int32_t offset, int32_t limit,
                               const ARDate& start, const ARDate& end, ARHTTPClient::Success success,
                               ARHTTPClient::Failure failure) {
  // Named so that it lives until the method returns; an unnamed temporary would be gone before
  // GetPath runs.
  const ARJSONExpectScope expect(ARJSONExpect::Page(limit));  // the page's items beyond it are not made
  Client().GetPath(Path(vehicleID, spID) + OBDQueryPath::PageQuery(offset, limit, start, end), &OBDQueryResultOfAppointmentInfo::ClassInfo(),
                   std::move(success), std::move(failure));
}

void OBDRepairsService::AppointWithVehicleID(const std::string& vehicleID, int32_t spID, std::shared_ptr<const OBDAppointmentModel> object,
                               ARHTTPClient::Success success, ARHTTPClient::Failure failure) {
  // The converting move passes on this method's own reference and leaves object null, so it must
  // not be used afterwards.
  Client().PostPath(Path(vehicleID, spID), ARJSONBody(std::shared_ptr<const ARJSONObject>(std::move(object))), nullptr,
                    nullptr, std::move(success), std::move(failure));
}

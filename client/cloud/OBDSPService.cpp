/*
 * Reads a vehicle's providers and their bulletins, and prepares the requests for their pictures.
 * The two reading methods hand their callbacks to the shared client, after setting the shape of
 * answer to expect. The picture methods take no callbacks and only return a GET request, which the
 * caller has to send.
 */
#include "client/cloud/OBDSPService.h"

#include "client/cloud/ARJSONBudget.h"
#include "client/cloud/OBDQueryPath.h"
#include "client/cloud/OBDSPModel.h"
#include "client/cloud/OBDSPProclamationModel.h"

void OBDSPService::GetMySPsWithVehicleID(const std::string& vehicleID, ARHTTPClient::Success success,
                                         ARHTTPClient::Failure failure) {
  // The answer is a bare array, so the class given below is that of one item, not a query result
  // as for bulletins.
  const ARJSONExpectScope expect(ARJSONExpect::Array());  // the providers of the vehicle
  Client().GetPath("sps/" + Escape(vehicleID), &OBDSPModel::ClassInfo(), std::move(success), std::move(failure));
}

CHttpRequest OBDSPService::RequestWithLogoID(const std::string& logoID) {
  return Client().RequestWithMethod("GET", "sps/logo/" + Escape(logoID));
}

CHttpRequest OBDSPService::RequestWithWaiterAvatarID(const std::string& avatarID) {
  return Client().RequestWithMethod("GET", "sps/waiters/avatar/" + Escape(avatarID));
}

void OBDSPService::GetProclamationsWithSPID(int32_t spID, int32_t offset, int32_t limit, const ARDate& start,
                                            const ARDate& end, ARHTTPClient::Success success,
                                            ARHTTPClient::Failure failure) {
  const ARJSONExpectScope expect(ARJSONExpect::Page(limit));  // the page's items beyond it are not made
  // With spID 7, offset 20 and limit 10 the path begins
  // "sps/7/proclamations?offset=20&limit=10&start=".
  Client().GetPath("sps/" + SPIDText(spID) + "/proclamations" + OBDQueryPath::PageQuery(offset, limit, start, end),
                   &OBDQueryResultOfSPProclamationModel::ClassInfo(), std::move(success), std::move(failure));
}

CHttpRequest OBDSPService::RequestWithProclamationImageID(const std::string& imageID) {
  return Client().RequestWithMethod("GET", "sps/proclamations/image/" + Escape(imageID));
}

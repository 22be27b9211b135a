/*
 * Logs on and off through one path of the service, using PUT with the logon model and DELETE.
 */
#include "client/cloud/OBDAuthService.h"

#include "client/cloud/OBDLogonResultModel.h"

namespace {
const char kAuthPath[] = "auth";
}  // namespace

void OBDAuthService::LogonWithObject(const OBDLogonModel& object, ARHTTPClient::Success success,
                                     ARHTTPClient::Failure failure) {
  // The class info passed along names OBDLogonResultModel as the model for the answer.
  Client().PutPath(kAuthPath, ARJSONBody::Model(object), nullptr, &OBDLogonResultModel::ClassInfo(),
                   std::move(success), std::move(failure));
}

void OBDAuthService::LogoffWithSuccess(ARHTTPClient::Success success, ARHTTPClient::Failure failure) {
  Client().DeletePath(kAuthPath, nullptr, std::move(success), std::move(failure));
}

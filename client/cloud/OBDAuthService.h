// OBDAuthService.h - logon and logoff of the owner. The service ties later
// calls to the owner by the session cookie that the logon's answer sets; the
// shared client keeps and sends it.
#pragma once

#include "client/cloud/OBDLogonModel.h"
#include "client/cloud/OBDService.h"

class OBDAuthService : public OBDService {
 public:
  // PUT auth; the result is an OBDLogonResultModel.
  static void LogonWithObject(const OBDLogonModel& object, ARHTTPClient::Success success,
                              ARHTTPClient::Failure failure);
  // DELETE auth; the result is the answer's JSON as it came.
  static void LogoffWithSuccess(ARHTTPClient::Success success, ARHTTPClient::Failure failure);
};

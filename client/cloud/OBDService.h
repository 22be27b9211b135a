// OBDService.h - the base of the cloud service classes, which have
// class-level operations only: they build paths (every identifier and date
// percent-escaped) and call the shared client.
#pragma once

#include <string>

#include "client/cloud/ARStringHelper.h"
#include "client/cloud/OBDAPIClient.h"

class OBDService {
 public:
  OBDService() = delete;

 protected:
  static OBDAPIClient& Client() { return OBDAPIClient::SharedClient(); }
  // An identifier or a date made safe for a path segment or a query value.
  static std::string Escape(const std::string& text) { return ARStringHelper::StringByURLEncodingString(text); }
};

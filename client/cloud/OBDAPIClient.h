// OBDAPIClient.h - the one shared client of the cloud service. Its base
// address and settings are set before first use (there is no built-in
// host: until one is set every call fails as an unsupported URL). https is
// verified, never switched off; plain http reaches only this machine.
#pragma once

#include <string>

#include "client/cloud/ARHTTPClient.h"
#include "platform/http/CHttpSettings.h"

class OBDAPIClient : public ARHTTPClient {
 public:
  // Made on first use from BaseURLString() and Settings(); safe against
  // concurrent first calls.
  static OBDAPIClient& SharedClient();
  static std::string BaseURLString();
  // Only a shared client made afterwards uses a new address or settings.
  static void SetBaseURLString(const std::string& baseURL);
  static CHttpSettings Settings();
  static void SetSettings(const CHttpSettings& settings);
  // Ends the shared client (when the core stops); the next SharedClient()
  // makes a new one. Not from one of its blocks.
  static void ReleaseSharedClient();
  // Cancels the shared client's operations (when there is one) and waits
  // until their blocks have run, except on its own queue.
  static void CancelSharedClientOperations();

  OBDAPIClient(std::string baseURL, const CHttpSettings& settings) : ARHTTPClient(std::move(baseURL), settings) {}
};

// OBDOwnerService.h - the owner's account: sign-up, profile, synchronisation
// of profile and vehicles, password, and the owner's avatar picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/cloud/OBDChangePasswordModel.h"
#include "client/cloud/OBDOwnerModel.h"
#include "client/cloud/OBDOwnerSignupModel.h"
#include "client/cloud/OBDOwnerSyncModel.h"
#include "client/cloud/OBDService.h"

class OBDOwnerService : public OBDService {
 public:
  // POST owner; result OBDOwnerScoreModel.
  static void SignupWithObject(const OBDOwnerSignupModel& object, ARHTTPClient::Success success,
                               ARHTTPClient::Failure failure);
  // PUT owner; result OBDOwnerScoreModel.
  static void UpdateInfoWithObject(const OBDOwnerModel& object, ARHTTPClient::Success success,
                                   ARHTTPClient::Failure failure);
  // PUT owner/sync; result OBDOwnerScoreModel.
  static void SyncInfoWithObject(const OBDOwnerSyncModel& object, ARHTTPClient::Success success,
                                 ARHTTPClient::Failure failure);
  // PUT owner/password; the result is the answer's JSON as it came.
  static void ChangePasswordWithObject(const OBDChangePasswordModel& object, ARHTTPClient::Success success,
                                       ARHTTPClient::Failure failure);
  // PUT owner/avatar, one file part "avatar" named "noname"; result
  // OBDOwnerScoreWithTextModel.
  static void UpdateAvatarWithData(const std::vector<uint8_t>& data, const std::string& mimeType,
                                   ARHTTPClient::Success success, ARHTTPClient::Failure failure);
  // The GET of owner/avatar/{id}, not sent.
  static CHttpRequest RequestWithAvatarID(const std::string& avatarID);

  // The multipart body of both avatar uploads.
  static ARHTTPClient::BodyBlock AvatarBody(const std::vector<uint8_t>& data, const std::string& mimeType);
};

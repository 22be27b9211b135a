/*
 * Maps each account operation to one request at or below "owner" on the shared client. Model
 * bodies are wrapped by ARJSONBody::Model, the picture goes as a multipart block from AvatarBody,
 * and the outcome arrives through the callbacks. RequestWithAvatarID differs: it returns a request
 * that the caller has to send.
 */
#include "client/cloud/OBDOwnerService.h"

#include "client/cloud/OBDOwnerScoreWithTextModel.h"

namespace {
// Carries no slash at either end; the tails below begin with one, so joining them gives
// "owner/sync".
const char kOwnerPath[] = "owner";
const char kSyncPath[] = "/sync";
const char kPasswordPath[] = "/password";
const char kAvatarPath[] = "/avatar";
}  // namespace

void OBDOwnerService::SignupWithObject(const OBDOwnerSignupModel& object, ARHTTPClient::Success success,
                                       ARHTTPClient::Failure failure) {
  // Shares its path with UpdateInfoWithObject; the verb alone tells a new account from a changed
  // profile.
  Client().PostPath(kOwnerPath, ARJSONBody::Model(object), nullptr, &OBDOwnerScoreModel::ClassInfo(),
                    std::move(success), std::move(failure));
}

void OBDOwnerService::UpdateInfoWithObject(const OBDOwnerModel& object, ARHTTPClient::Success success,
                                           ARHTTPClient::Failure failure) {
  Client().PutPath(kOwnerPath, ARJSONBody::Model(object), nullptr, &OBDOwnerScoreModel::ClassInfo(),
                   std::move(success), std::move(failure));
}

void OBDOwnerService::SyncInfoWithObject(const OBDOwnerSyncModel& object, ARHTTPClient::Success success,
                                         ARHTTPClient::Failure failure) {
  Client().PutPath(std::string(kOwnerPath) + kSyncPath, ARJSONBody::Model(object), nullptr,
                   &OBDOwnerScoreModel::ClassInfo(), std::move(success), std::move(failure));
}

void OBDOwnerService::ChangePasswordWithObject(const OBDChangePasswordModel& object, ARHTTPClient::Success success,
                                               ARHTTPClient::Failure failure) {
  // The digests are made in the model's JSONDictionary, so the object passed in still holds the
  // plain passwords afterwards.
  Client().PutPath(std::string(kOwnerPath) + kPasswordPath, ARJSONBody::Model(object), nullptr, nullptr,
                   std::move(success), std::move(failure));
}

ARHTTPClient::BodyBlock OBDOwnerService::AvatarBody(const std::vector<uint8_t>& data, const std::string& mimeType) {
  // Captures by value, so the block stays valid after the caller's buffer is gone, at the price of
  // a copy of the picture.
  return [data, mimeType](CHttpMultipartFormData& form) {
    form.AppendPartWithFileData(data, "avatar", "noname", mimeType);
  };
}

void OBDOwnerService::UpdateAvatarWithData(const std::vector<uint8_t>& data, const std::string& mimeType,
                                           ARHTTPClient::Success success, ARHTTPClient::Failure failure) {
  // The answer's text is the new picture's id, the value that RequestWithAvatarID takes to fetch
  // it again.
  Client().PutPath(std::string(kOwnerPath) + kAvatarPath, AvatarBody(data, mimeType),
                   &OBDOwnerScoreWithTextModel::ClassInfo(), std::move(success), std::move(failure));
}

CHttpRequest OBDOwnerService::RequestWithAvatarID(const std::string& avatarID) {
  return Client().RequestWithMethod("GET", std::string(kOwnerPath) + "/avatar/" + Escape(avatarID));
}

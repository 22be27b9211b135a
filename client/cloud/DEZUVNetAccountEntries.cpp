// The account entries of the user sub-table: 6 Register, 7 Logon, 8 Logoff,
// 9 UpdatePW, 10 UpdateUserSecdaryInfo, 11 UpdateUserPortrait,
// 12 GetUserPortrait and 21 SyncUser.
#include <vector>

#include "client/cloud/DEZUVNetPicture.h"
#include "client/cloud/DEZUVNetReadFile.h"
#include "client/cloud/DEZUVNetRequest.h"
#include "client/cloud/DEZUVNetScoreBlock.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUserEntries.h"
#include "client/cloud/DEZUVNetUserRecords.h"
#include "client/cloud/DEZUVNetVehicleRecords.h"
#include "client/cloud/OBDAuthService.h"
#include "client/cloud/OBDLogonResultModel.h"
#include "client/cloud/OBDOwnerScoreWithTextModel.h"
#include "client/cloud/OBDOwnerService.h"

namespace {
// The vehicles as models, and a copy of each one's device part, in order. A
// null array counts as none.
void VehiclesToModels(int count, const tagOLCBNVehicleInfo_t* vehicles, std::vector<OBDVehicleModel>* models,
                      std::vector<tagOLCBNVehicleDeviceInfo_t>* devices) {
  // A negative count must stop here too: passed to reserve, it would turn into a huge size_t and
  // throw.
  if (vehicles == nullptr || count <= 0) return;
  models->reserve(count);
  devices->reserve(count);
  for (int i = 0; i < count; ++i) {
    // One pass fills both lists, so devices[i] stays the device part of models[i]. The copy lets a
    // completion hand the devices back after the caller's array is gone.
    devices->push_back(vehicles[i].device);
    models->push_back(DEZUVNetVehicleInfoToModel(&vehicles[i]));
  }
}

// A failure that still hands over a zeroed score (Register, SyncUser).
template <class TRequest, class... TLead>
auto ZeroScoreFailure(const TRequest& req, TLead... lead) {
  // The lead values go between the error code and the zeroed score: Register passes 0 and a null
  // array, giving (code, 0, null, &zero, 0), and SyncUser passes just the null, giving (code,
  // null, &zero, 0). They are captured by value because the block may run after the entry has
  // returned.
  return [req, lead...](const CHttpRequest&, const CHttpResponse&, const ARError& error, const nlohmann::json&) {
    // A local of the block: the receiver may read the score only until its completion returns.
    const tagOLUserEncourageStatusInfo_t zero = {};
    if (req.Complete(DEZUVNetMapError(error), lead..., &zero, 0)) req.Log(" Fail");
  };
}

// An avatar upload of a picture file: the bytes, or -1 at once.
template <class TRequest>
bool ReadPicture(const TRequest& req, const char* picFile, std::vector<uint8_t>* bytes, bool logError) {
  // False means the failure has already been reported through req, so the caller just returns,
  // without a service call or a second completion.
  if (DEZUVNetReadFile(DEZUVNetPathText(picFile).c_str(), bytes)) return true;
  if (req.FailCode(-1, nullptr)) {
    if (logError) {
      req.Log(" Fail error=%s", "the picture file cannot be read");
    } else {
      req.Log(" Fail");
    }
  }
  return false;
}
}  // namespace

int DEZUVNetRegister(void* context, const tagOLCBNUserAccount_t* account, const tagOLCBNUserInfo_t* userInfo,
                     int vehicleCount, const tagOLCBNVehicleInfo_t* vehicles, OLCBNNetRegisterDone_t done) {
  // The outer lambda borrows the arguments by reference and reads them while it builds the
  // request. The blocks given to the service may run later, so they capture req and devices by
  // value and must not touch account, userInfo or vehicles.
  return DEZUVNetEntry(context, done, "Register", [&](const DEZUVNetRequest<OLCBNNetRegisterDone_t>& req) {
    OBDOwnerSignupModel signup;
    signup.logonModel = DEZUVNetLogonInfoToModel(account);
    signup.ownerModel = DEZUVNetUserInfoToModel(userInfo);
    // Makes the optional list present even if it stays empty; VehiclesToModels needs an existing
    // vector to fill.
    signup.vehicles.emplace();
    std::vector<tagOLCBNVehicleDeviceInfo_t> devices;
    VehiclesToModels(vehicleCount, vehicles, &*signup.vehicles, &devices);
    OBDOwnerService::SignupWithObject(
        signup,
        DEZUVNetScoreBlock(req,
                           [req, devices](const OBDOwnerScoreModel*, const tagOLUserEncourageStatusInfo_t* status,
                                          int sync) {
                             // Counts the copied devices, not vehicleCount: a count of 3 with a
                             // null array reports 0. The devices handed back are those sent in,
                             // and data() points into this block's copy, so it holds only during
                             // the completion.
                             const int count = static_cast<int>(devices.size());
                             if (req.Complete(0, count, devices.data(), status, sync)) {
                               req.Log(" Suc synctime=%d", sync);
                             }
                           }),
        ZeroScoreFailure(req, 0, static_cast<const tagOLCBNVehicleDeviceInfo_t*>(nullptr)));
  });
}

int DEZUVNetLogon(void* context, const tagOLCBNUserAccount_t* account, OLCBNNetLogonDone_t done) {
  return DEZUVNetEntry(context, done, "Logon", [&](const DEZUVNetRequest<OLCBNNetLogonDone_t>& req) {
    OBDAuthService::LogonWithObject(
        DEZUVNetLogonInfoToModel(account),
        req.Guard([req](const CHttpRequest&, const CHttpResponse&, const ARJSONResult& result) {
          // May be null, so each part below is tested on its own. A missing part still completes
          // with code 0: no vehicles gives count 0, and no score gives a zeroed status.
          const OBDLogonResultModel* logon = result.As<OBDLogonResultModel>();
          tagOLCBNUserInfo_t info;
          DEZUVNetUserInfoFromModel(logon != nullptr && logon->info ? &*logon->info : nullptr, &info);
          // Owned here so that the array outlives the Complete call; the receiver must copy what
          // it keeps.
          std::vector<tagOLCBNVehicleInfo_t> vehicles;
          if (logon != nullptr && logon->vehicles) {
            vehicles.resize(logon->vehicles->size());
            for (size_t i = 0; i < vehicles.size(); ++i) {
              DEZUVNetVehicleInfoFromModel(&(*logon->vehicles)[i], &vehicles[i]);
            }
          }
          const OBDOwnerScoreModel* score = logon != nullptr && logon->score ? &*logon->score : nullptr;
          // Holds the bonus records that Info() points to, so it has to stay in scope until
          // Complete has returned.
          const DEZUVNetEncourageStatus status(score);
          const int sync = DEZUVNetSyncTimeFromModel(score);
          const int count = static_cast<int>(vehicles.size());
          // No vehicles are passed as count 0 with an explicit null, because data() of an empty
          // vector need not be null.
          if (req.Complete(0, &info, count, vehicles.empty() ? nullptr : vehicles.data(), status.Info(), sync)) {
            req.Log(" Suc vehicleCnt=%d,syncTime=%d", count, sync);
          }
        }),
        req.FailBlock());
  });
}

int DEZUVNetLogoff(void* context, OLCBNNetLogoffDone_t done) {
  return DEZUVNetEntry(context, done, "Logoff", [](const DEZUVNetRequest<OLCBNNetLogoffDone_t>& req) {
    // The answer's content is ignored: reaching the success block is enough to complete.
    OBDAuthService::LogoffWithSuccess(req.Guard([req](const CHttpRequest&, const CHttpResponse&,
                                                      const ARJSONResult&) { req.Succeed(); }),
                                      req.FailBlock());
  });
}

int DEZUVNetUpdatePW(void* context, const char16_t* oldPW, const char16_t* newPW, OLCBNNetUpdatePWDone_t done) {
  return DEZUVNetEntry(context, done, "UpdatePW", [&](const DEZUVNetRequest<OLCBNNetUpdatePWDone_t>& req) {
    OBDChangePasswordModel change;
    change.theOldPassword = DEZUVNetPasswordText(oldPW);
    change.theNewPassword = DEZUVNetPasswordText(newPW);
    OBDOwnerService::ChangePasswordWithObject(
        change,
        req.Guard([req](const CHttpRequest&, const CHttpResponse&, const ARJSONResult&) { req.Succeed(); }),
        req.FailBlock());
  });
}

int DEZUVNetUpdateUserSecdaryInfo(void* context, const tagOLCBNUserInfo_t* userInfo, DEZUVNetScoreDone_t done) {
  return DEZUVNetEntry(context, done, "UpdateUserSecdaryInfo", [&](const DEZUVNetRequest<DEZUVNetScoreDone_t>& req) {
    // Failure uses the plain FailBlock, so no zeroed score is built here as it is for Register and
    // SyncUser.
    OBDOwnerService::UpdateInfoWithObject(
        DEZUVNetUserInfoToModel(userInfo),
        DEZUVNetScoreBlock(req,
                           [req](const OBDOwnerScoreModel*, const tagOLUserEncourageStatusInfo_t* status, int sync) {
                             if (req.Complete(0, status, sync)) req.Log(" Suc syncTime=%d", sync);
                           }),
        req.FailBlock());
  });
}

int DEZUVNetUpdateUserPortrait(void* context, const char* picFile, OLCBNNetUpdateUserPortraitDone_t done) {
  return DEZUVNetEntry(
      context, done, "UpdateUserPortrait", [&](const DEZUVNetRequest<OLCBNNetUpdateUserPortraitDone_t>& req) {
        std::vector<uint8_t> bytes;
        // ReadPicture has already completed the request when it answers false; going on would
        // start an upload for a finished request.
        if (!ReadPicture(req, picFile, &bytes, true)) return;
        OBDOwnerService::UpdateAvatarWithData(
            bytes, "image/png",
            DEZUVNetScoreBlock(req,
                               [req](const OBDOwnerScoreModel* score, const tagOLUserEncourageStatusInfo_t* status,
                                     int sync) {
                                 // On the block's stack, so the name is valid only until the
                                 // completion returns. Its 64 units match the capacity
                                 // GetUserPortrait uses to read a name.
                                 char16_t picName[64];
                                 DEZUVNetAvatarIDOfScore(score, picName);
                                 if (req.Complete(0, picName, status, sync)) req.Log(" Suc syncTime=%d", sync);
                               }),
            [req](const CHttpRequest&, const CHttpResponse&, const ARError& error, const nlohmann::json&) {
              if (req.Fail(error, nullptr)) req.Log(" Fail error=%s", error.Description().c_str());
            });
      });
}

int DEZUVNetGetUserPortrait(void* context, const char16_t* picName, const char* dstFile,
                            OLCBNNetGetUserPortraitDone_t done) {
  return DEZUVNetEntry(context, done, "GetUserPortrait", [&](const DEZUVNetPictureRequest& req) {
    // The path text is a temporary that lasts until this statement ends, so the pointer is good
    // only during the DEZUVNetDownloadPicture call itself.
    DEZUVNetDownloadPicture(req, OBDOwnerService::RequestWithAvatarID(DEZUVNetTextFromUTF16(picName, 64)),
                            DEZUVNetPathText(dstFile).c_str());
  });
}

int DEZUVNetSyncUser(void* context, const tagOLCBNUserInfo_t* userInfo, int vehicleCount,
                     const tagOLCBNVehicleInfo_t* vehicles, OLCBNNetSyncUserDone_t done) {
  return DEZUVNetEntry(context, done, "SyncUser", [&](const DEZUVNetRequest<OLCBNNetSyncUserDone_t>& req) {
    OBDOwnerSyncModel sync;
    sync.ownerModel = DEZUVNetUserInfoToModel(userInfo);
    sync.vehicles.emplace();
    std::vector<tagOLCBNVehicleDeviceInfo_t> devices;
    VehiclesToModels(vehicleCount, vehicles, &*sync.vehicles, &devices);
    OBDOwnerService::SyncInfoWithObject(
        sync,
        DEZUVNetScoreBlock(req,
                           [req, devices](const OBDOwnerScoreModel*, const tagOLUserEncourageStatusInfo_t* status,
                                          int syncTime) {
                             // Unlike Register's, this completion carries no count: the receiver
                             // must go by what it sent, and with no vehicles the pointer must not
                             // be read.
                             if (req.Complete(0, devices.data(), status, syncTime)) {
                               req.Log(" Suc syncTime=%d", syncTime);
                             }
                           }),
        ZeroScoreFailure(req, static_cast<const tagOLCBNVehicleDeviceInfo_t*>(nullptr)));
  });
}

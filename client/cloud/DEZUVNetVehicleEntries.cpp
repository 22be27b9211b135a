// The vehicle entries of the user sub-table: 13 GetVehiclePortrait,
// 14 UpdateVehicleBaseInfo, 15 UpdateVehiclePortrait, 16 DelVehicle,
// 17 AddVehicle, 18 UpdateVehicleMaintainInfo, 19 UpdateVehicleDynaInfo and
// 20 UpdateVehicleDeviceInfo.
#include <vector>

#include "client/cloud/DEZUVNetReadFile.h"
#include "client/cloud/DEZUVNetRequest.h"
#include "client/cloud/DEZUVNetScoreBlock.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUserEntries.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/DEZUVNetVehicleRecords.h"
#include "client/cloud/DEZUVNetWriteFile.h"
#include "client/cloud/OBDDeviceService.h"
#include "client/cloud/OBDOwnerScoreWithTextModel.h"
#include "client/cloud/OBDVehiclesService.h"

namespace {
// The plain score answer: (0, score, sync time) and " Suc syncTime=%d".
template <class TRequest>
auto ScoreOnly(const TRequest& req) {
  // The block keeps its own copy of req and does not depend on the caller's reference. Success is
  // logged only when Complete answers true.
  return DEZUVNetScoreBlock(req, [req](const OBDOwnerScoreModel*, const tagOLUserEncourageStatusInfo_t* status,
                                       int sync) {
    if (req.Complete(0, status, sync)) req.Log(" Suc syncTime=%d", sync);
  });
}
}  // namespace

int DEZUVNetGetVehiclePortrait(void* context, const char16_t* picName, const char* dstFile,
                               DEZUVNetPortraitDone_t done) {
  // The outer lambda captures by reference, so it has to run before this function returns. The
  // inner blocks copy what they use (req, path) and do not refer to the caller's arguments.
  return DEZUVNetEntry(context, done, "GetVehiclePortrait", [&](const DEZUVNetRequest<DEZUVNetPortraitDone_t>& req) {
    // Turned into an own string here, because the block that writes the file needs the path after
    // dstFile may be gone.
    const std::string path = DEZUVNetPathText(dstFile);
    OBDVehiclesService::GetAvatarWithAvatarID(
        DEZUVNetTextFromUTF16(picName, 64),
        req.Guard([req, path](const CHttpRequest&, const CHttpResponse&, const std::vector<uint8_t>& bytes) {
          // The writer answers 1 only once the complete file has been renamed over the path. Any
          // other answer is reported as failure -1, although the download itself succeeded, and an
          // earlier file at the path is left as it was.
          if (DEZUVNetWriteFile(bytes, path) == 1) {
            req.Succeed();
          } else {
            req.FailCode(-1, " Suc write file fail");
          }
        }),
        req.FailBlock());
  });
}

int DEZUVNetUpdateVehicleBaseInfo(void* context, const tagOLCBNVehicleBaseInfo_t* base, DEZUVNetScoreDone_t done) {
  return DEZUVNetEntry(context, done, "UpdateVehicleBaseInfo", [&](const DEZUVNetRequest<DEZUVNetScoreDone_t>& req) {
    const OBDVehicleFundamentalModel model = DEZUVNetVehicleBaseInfoToModel(base);
    // The identifier is taken from the model, so the one addressed and the one in the body agree.
    // A null base gives a model without vehicleID; the check then passes an empty string instead
    // of dereferencing an empty optional.
    OBDVehiclesService::UpdateFundamentalWithVehicleID(model.vehicleID ? *model.vehicleID : std::string(), model,
                                                       ScoreOnly(req), req.FailBlock());
  });
}

int DEZUVNetUpdateVehiclePortrait(void* context, const _taguuid_t* vehicleID, const char* picFile,
                                  DEZUVNetPortraitUploadDone_t done) {
  return DEZUVNetEntry(
      context, done, "UpdateVehiclePortrait", [&](const DEZUVNetRequest<DEZUVNetPortraitUploadDone_t>& req) {
        std::vector<uint8_t> bytes;
        // The whole picture is read into memory before the service is called, so a read failure
        // ends the request here with -1 and the upload below is not reached.
        if (!DEZUVNetReadFile(DEZUVNetPathText(picFile).c_str(), &bytes)) {
          req.FailCode(-1);  // nothing is sent for a picture that is not there
          return;
        }
        // The bytes go out under the fixed type image/png; nothing here inspects or converts the
        // picture.
        OBDVehiclesService::UpdateAvatarWithVehicleID(
            DEZUVNetUuidToString(vehicleID), bytes, "image/png",
            DEZUVNetScoreBlock(req,
                               [req](const OBDOwnerScoreModel* score, const tagOLUserEncourageStatusInfo_t* status,
                                     int sync) {
                                 // Filled from the score in the answer. The array lives on this
                                 // block's stack, so the pointer given to the completion holds
                                 // only during that call; a receiver that keeps the name must copy
                                 // it.
                                 char16_t picName[64];
                                 DEZUVNetAvatarIDOfScore(score, picName);
                                 if (req.Complete(0, picName, status, sync)) req.Log(" Suc syncTime=%d", sync);
                               }),
            req.FailBlock());
      });
}

int DEZUVNetDelVehicle(void* context, const _taguuid_t* vehicleID, DEZUVNetSyncTimeDone_t done) {
  return DEZUVNetEntry(context, done, "DelVehicle", [&](const DEZUVNetRequest<DEZUVNetSyncTimeDone_t>& req) {
    OBDVehiclesService::DeleteVehicleWithVehicleID(
        DEZUVNetUuidToString(vehicleID),
        req.Guard([req](const CHttpRequest&, const CHttpResponse&, const std::optional<ARDate>& date) {
          // Deleting answers with a date and not with a score, hence Guard in place of
          // DEZUVNetScoreBlock. An answer without a date still completes as a success, with sync
          // time 0.
          const int sync = DEZUVNetSecondsOfDate(date);
          if (req.Complete(0, sync)) req.Log(" Suc syncTime=%d", sync);
        }),
        req.FailBlock());
  });
}

int DEZUVNetAddVehicle(void* context, const tagOLCBNVehicleInfo_t* vehicle, DEZUVNetDeviceScoreDone_t done) {
  return DEZUVNetEntry(context, done, "AddVehicle", [&](const DEZUVNetRequest<DEZUVNetDeviceScoreDone_t>& req) {
    // A copy of the device part is taken now, so the completion can report it without touching the
    // caller's record again. A null vehicle leaves it all zero.
    tagOLCBNVehicleDeviceInfo_t device = {};
    if (vehicle != nullptr) device = vehicle->device;
    OBDVehiclesService::AddVehicleWithObject(
        DEZUVNetVehicleInfoToModel(vehicle),
        DEZUVNetScoreBlock(req,
                           [req, device](const OBDOwnerScoreModel*, const tagOLUserEncourageStatusInfo_t* status,
                                         int sync) {
                             // The address is that of the block's own copy, valid while the
                             // completion runs. It is the part as the caller gave it, not one
                             // passed through the model as in DEZUVNetUpdateVehicleDeviceInfo.
                             if (req.Complete(0, &device, status, sync)) req.Log(" Suc syncTime=%d", sync);
                           }),
        req.FailBlock());
  });
}

int DEZUVNetUpdateVehicleMaintainInfo(void* context, const _taguuid_t* vehicleID,
                                      const tagOLCBNVehicleMaintainInfo_t* maintain, DEZUVNetScoreDone_t done) {
  return DEZUVNetEntry(context, done, "UpdateVehicleMaintainInfo",
                       [&](const DEZUVNetRequest<DEZUVNetScoreDone_t>& req) {
                         // The maintenance record is converted while the arguments are built, so
                         // the caller's pointer is not carried into the answer blocks.
                         OBDVehiclesService::UpdateMaintenanceWithVehicleID(
                             DEZUVNetUuidToString(vehicleID), DEZUVNetVehicleMaintainInfoToModel(maintain),
                             ScoreOnly(req), req.FailBlock());
                       });
}

int DEZUVNetUpdateVehicleDynaInfo(void* context, const _taguuid_t* vehicleID, const tagOLCBNVehicleDynaInfo_t* dyna,
                                  OLCBNNetUpdateVehicleDynaInfoDone_t done) {
  return DEZUVNetEntry(context, done, "UpdateVehicleDynaInfo",
                       [&](const DEZUVNetRequest<OLCBNNetUpdateVehicleDynaInfoDone_t>& req) {
                         // The identifier only addresses the vehicle; the dynamic model built from
                         // dyna has none of its own.
                         OBDVehiclesService::UpdateDynamicWithVehicleID(DEZUVNetUuidToString(vehicleID),
                                                                        DEZUVNetVehicleDynaInfoToModel(dyna),
                                                                        ScoreOnly(req), req.FailBlock());
                       });
}

int DEZUVNetUpdateVehicleDeviceInfo(void* context, const _taguuid_t* vehicleID,
                                    const tagOLCBNVehicleDeviceInfo_t* device, DEZUVNetDeviceScoreDone_t done) {
  return DEZUVNetEntry(
      context, done, "UpdateVehicleDeviceInfo", [&](const DEZUVNetRequest<DEZUVNetDeviceScoreDone_t>& req) {
        const OBDVehicleDeviceBindingModel binding = DEZUVNetVehicleDeviceInfoToModel(device);
        // What the completion reports is the binding sent, whatever the answer holds.
        tagOLCBNVehicleDeviceInfo_t sent;
        // Converting the binding back shows what survived the model. With kind 2, for example, the
        // binding has no type, so sent comes out all zero and the completion gets kind 0, not 2.
        DEZUVNetVehicleDeviceInfoFromModel(&binding, &sent);
        OBDDeviceService::BindDeviceWithVehicleID(
            DEZUVNetUuidToString(vehicleID), binding,
            DEZUVNetScoreBlock(req,
                               [req, sent](const OBDOwnerScoreModel*, const tagOLUserEncourageStatusInfo_t* status,
                                           int sync) {
                                 if (req.Complete(0, &sent, status, sync)) req.Log(" suc syncTime=%d", sync);
                               }),
            req.FailBlock(" fail"));
      });
}

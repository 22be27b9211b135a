// CloudAnswerClasses.h - the result classes of the cloud-answer fuzz target
// and of its seeds, chosen by bits 1-5 of the selector byte. Indexes 1-4
// are the frame's test models; the service models follow, each family in
// its own group.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/cloud/OBDLogonResultModel.h"
#include "client/cloud/OBDOwnerScoreWithTextModel.h"
#include "client/cloud/OBDOwnerSignupModel.h"
#include "client/cloud/OBDOwnerSyncModel.h"
#include "tests/client/cloud/CloudTestModels.h"

enum : uint8_t {
  // Account, vehicle and score answers.
  kCloudAnswerLogonResult = 5,
  kCloudAnswerOwnerScore = 6,
  kCloudAnswerOwnerScoreWithText = 7,
  kCloudAnswerVehicle = 8,
  kCloudAnswerDeviceBinding = 9,
  kCloudAnswerOwnerSync = 10,
  kCloudAnswerOwnerSignup = 11,  // written only: every answer is refused
};

inline const ARJSONClass* CloudAnswerClassFor(uint8_t selector) {
  static const ARJSONClass* const kClasses[] = {
      nullptr,
      &OBDTestReportModel::ClassInfo(),
      &OBDTestNoteModel::ClassInfo(),
      &OBDQueryResultOfTestReportModel::ClassInfo(),
      &OBDTestDetailedNoteModel::ClassInfo(),
      // Account, vehicle and score answers.
      &OBDLogonResultModel::ClassInfo(),
      &OBDOwnerScoreModel::ClassInfo(),
      &OBDOwnerScoreWithTextModel::ClassInfo(),
      &OBDVehicleModel::ClassInfo(),
      &OBDVehicleDeviceBindingModel::ClassInfo(),
      &OBDOwnerSyncModel::ClassInfo(),
      &OBDOwnerSignupModel::ClassInfo(),
  };
  constexpr size_t kCount = sizeof(kClasses) / sizeof(kClasses[0]);
  return kClasses[((selector >> 1) & 0x1F) % kCount];
}

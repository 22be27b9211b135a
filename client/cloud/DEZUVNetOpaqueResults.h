// DEZUVNetOpaqueResults.h - what the completions of entries 10, 13 to 18 and
// 20 hand over. The online logic sends no request through these slots and
// types them opaquely: completion(context, code, value), where value points
// to the entry's record below (null for 13), valid during the completion and
// read only when the code is 0.
#pragma once

#include <cstdint>

#include "online/core/net/OLCBNRecords.h"

// 10, 14, 18.
struct tagDEZUVNetScoreResult_t {
  const tagOLUserEncourageStatusInfo_t* scoreStatus;
  int32_t syncTime;
};

// 15.
struct tagDEZUVNetPortraitUploadResult_t {
  const char16_t* picName;
  const tagOLUserEncourageStatusInfo_t* scoreStatus;
  int32_t syncTime;
};

// 16.
struct tagDEZUVNetSyncTimeResult_t {
  int32_t syncTime;
};

// 17, 20.
struct tagDEZUVNetDeviceScoreResult_t {
  const tagOLCBNVehicleDeviceInfo_t* device;
  const tagOLUserEncourageStatusInfo_t* scoreStatus;
  int32_t syncTime;
};

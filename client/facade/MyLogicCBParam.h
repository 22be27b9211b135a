// MyLogicCBParam.h - one global event as it crosses from the online logic's
// thread to the main thread: the event code and the fields the code uses,
// zero-filled before each event.
#pragma once

#include <cstdint>
#include <vector>

#include "online/core/net/OLCBNRecords.h"
#include "systemlib/system/systemapi.h"

enum MyLogicCBCode : int {
  MyLogicCBCode_Started = 1,
  MyLogicCBCode_Exited = 2,
  MyLogicCBCode_UserLoginedFailed = 3,
  MyLogicCBCode_UserLoginedOnline = 4,
  MyLogicCBCode_UserOnline = 5,
  MyLogicCBCode_UserLogout = 6,
  MyLogicCBCode_UserEncourageStatusUpdate = 7,
  MyLogicCBCode_NewNotify = 8,
  MyLogicCBCode_NotifyPicUpdate = 9,
  MyLogicCBCode_VehicleStatusUpdated = 10,
  MyLogicCBCode_VehicleWarnUnitHappened = 11,
  MyLogicCBCode_VehicleFuelUpdate = 12,
  MyLogicCBCode_VehicleDRUpdate = 13,
  MyLogicCBCode_VehiclePosUpdate = 14,
  MyLogicCBCode_VehicleMileageUpdate = 15,
  MyLogicCBCode_VehicleDriveInfoUpdate = 16,
  MyLogicCBCode_EnterPause = 17,
  MyLogicCBCode_RemainSecondEnterPause = 18,
};

struct MyLogicCBParam_t {
  int code;
  int value;   // 3 the error, 18 the seconds
  int flag;    // 4 online
  tagOLUserEncourageStatusInfo_t scoreStatus;  // 4, 5, 7; records point into the event's own copy
  unsigned int notifyId;                       // 9
  _taguuid_t vehicle;                          // 10 to 16
  _taguuid_t unit;                             // 11
  int status;                                  // 10 the connection status
  char16_t text[512];                          // 10, 11
  int warnKind;                                // 11
};

// An event with the score records it carries, copied from the logic's
// records (which live only during its callback); the copy goes with the
// event and is freed with it, delivered or dropped.
struct DEZUVGlobalEvent {
  MyLogicCBParam_t param;
  std::vector<tagOLUserScoreEncourageRecord_t> records;
};

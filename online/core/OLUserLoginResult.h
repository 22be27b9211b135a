#pragma once
// What the session worker knows after a login, a registration or a background
// re-login: the controller opens the account from it and hands it to every
// manager's Open and SetOnline. The session worker owns the arrays.
#include "core/foundation/UnitMgrSyncInfo.h"
#include "online/core/net/OLCBNRecords.h"

// The cloud's unit list of one kind (meter boards, diagnosis or warning units).
struct tagOLLoginUnitList_t {
    int present;              // 1 when the login carried this kind's list
    int syncVersion;
    Obd2Core::tagUnitMgrSyncInfo_t list;
};

struct tagOLUserLoginResult_t {
    int error;
    int dataVersion;                         // the account's data version in the cloud
    tagOLCBNUserAccount_t account;
    tagOLCBNUserInfo_t userInfo;
    int vehicleCount;
    tagOLCBNVehicleInfo_t* vehicles;         // vehicleCount records
    tagOLUserEncourageStatusInfo_t encourage;
    tagOLLoginUnitList_t viUnits;
    tagOLLoginUnitList_t diagUnits;
    tagOLLoginUnitList_t warnUnits;
};

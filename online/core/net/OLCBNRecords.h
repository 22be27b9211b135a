#pragma once
// Records that cloud requests carry as parameters and results, understood by
// both sides of the network function table. Conventions: ids are _taguuid_t
// (all zero: none); integers are signed 32-bit; times are seconds since 1970;
// texts are UTF-16 in fixed arrays, zero-terminated when shorter (a text that
// fills its array has no terminator, so readers stop at the array's end).
// Records hold no object pointers, only arrays their owner made with new[];
// copies of records with arrays are deep (OLCBNRecordHelpers.h,
// online/core/OLRecordConverters.h). Zero-fill before use.
#include <cstdint>

#include "online/core/OLDeviceBT.h"
#include "systemlib/system/systemapi.h"

// One unit in the cloud: warning units and the units of my-units lists.
struct tagOLCBNUnitIdx_t {
    _taguuid_t unitId;
    char16_t title[32];
    char16_t desc[512];
    int32_t vehicleModel;
    int32_t version;
    _taguuid_t parentId;       // zero: not derived
    int32_t parentVersion;
};
static_assert(sizeof(tagOLCBNUnitIdx_t) == 1132);

// A unit with a picture: meter boards, skins, diagnosis units.
struct tagOLCBNUnitIdxWithPic_t {
    _taguuid_t unitId;
    char16_t title[32];
    char16_t desc[512];
    int32_t vehicleModel;
    char16_t picName[64];      // the service's name of the unit's picture
    int32_t version;
    _taguuid_t parentId;
    int32_t parentVersion;
};
static_assert(sizeof(tagOLCBNUnitIdxWithPic_t) == 1260);

struct tagOLCBNDiagReport_t {
    _taguuid_t reportId;
    _taguuid_t unitId;         // the diagnosis unit that produced it
    int32_t inspectTime;
    int32_t elapsed;
    int32_t passed;            // 0 or 1
    char16_t title[32];
};
static_assert(sizeof(tagOLCBNDiagReport_t) == 108);

// One drive tour; the same 104 bytes as the core's tour record.
struct tagOLCBNTourInfo_t {
    _taguuid_t tourId;
    int32_t startTime;
    int32_t endTime;
    int32_t startLon;
    int32_t startLat;
    int32_t endLon;
    int32_t endLat;
    int32_t west;              // minimum longitude
    int32_t north;             // maximum latitude
    int32_t east;              // maximum longitude
    int32_t south;             // minimum latitude
    int32_t travelDistance;
    int32_t travelTime;
    int32_t idleTime;
    int32_t hotTime;
    float idleFuel;
    float travelFuel;
    int32_t accCount;
    int32_t decCount;
    int32_t fuelCalcKind;
    int32_t fuelGrade;
    float displacement;
    float fuelPrice;
};
static_assert(sizeof(tagOLCBNTourInfo_t) == 104);

struct tagOLCBNVehicleBaseInfo_t {
    _taguuid_t vehicleId;
    int32_t vehicleType;       // 0 none
    int32_t fuelGrade;         // 0 none
    float displacement;
    float fuelPrice;           // 0 or less: none
    int32_t transmissionType;
    int64_t purchaseDate;      // seconds since 1970, 0 none
    char16_t plateNumber[32];
    char16_t engineNumber[32];
    char16_t portraitName[64];
};
static_assert(sizeof(tagOLCBNVehicleBaseInfo_t) == 304);

struct tagOLCBNVehicleMaintainInfo_t {
    int64_t lastMaintainDate;  // seconds since 1970, 0 none
    int32_t lastMaintainMileage;
    int32_t intervalDistance;  // metres
    int32_t intervalTime;      // seconds
    int32_t reminderOn;        // 0 or 1
};
static_assert(sizeof(tagOLCBNVehicleMaintainInfo_t) == 24);

// The vehicle's last known values.
struct tagOLCBNVehicleDynaInfo_t {
    int32_t travelTime;
    int32_t travelDistance;
    int32_t odometer;
    int32_t longitude;
    int32_t latitude;
};
static_assert(sizeof(tagOLCBNVehicleDynaInfo_t) == 20);

// The bound adapter: kind 0 none (all-zero payload), 1 Bluetooth adapter (the
// payload begins with its tagOLDeviceBT_t, the rest is zero).
struct tagOLCBNVehicleDeviceInfo_t {
    int32_t kind;
    union {
        tagOLDeviceBT_t bt;
        uint8_t raw[144];
    } payload;
};
static_assert(sizeof(tagOLCBNVehicleDeviceInfo_t) == 148);

struct tagOLCBNVehicleInfo_t {
    tagOLCBNVehicleBaseInfo_t base;
    tagOLCBNVehicleMaintainInfo_t maintain;
    tagOLCBNVehicleDynaInfo_t dyna;
    tagOLCBNVehicleDeviceInfo_t device;
};
static_assert(sizeof(tagOLCBNVehicleInfo_t) == 496);

// The account in requests that log in or create it. The password is plain text
// only on its way to the cloud client; a copy that is stored or logged goes
// through OLCBNUserAccountWithoutPassword, and the request that held it wipes it
// with OLWipeCBNUserAccount (OLCBNRecordHelpers.h).
struct tagOLCBNUserAccount_t {
    char16_t account[64];
    char16_t password[32];
};
static_assert(sizeof(tagOLCBNUserAccount_t) == 192);

struct tagOLCBNUserInfo_t {
    char16_t nickname[64];
    char16_t email[32];
    char16_t phone[32];
    int32_t gender;            // 1, 2; anything else 0
    int64_t birthday;          // year*10000 + month*100 + day, 0 none
    int64_t licenceDate;       // same form, 0 none
    int32_t maintainReminder;  // 0 or 1
    char16_t portraitName[64];
};
static_assert(sizeof(tagOLCBNUserInfo_t) == 416);

struct tagOLUserScoreEncourageRecord_t {
    char16_t title[64];
    int32_t score;
};
static_assert(sizeof(tagOLUserScoreEncourageRecord_t) == 132);

// The account's score status; the owner owns the record array.
struct tagOLUserEncourageStatusInfo_t {
    int32_t isUpLevel;         // 1: promoted to a higher level
    int32_t level;
    int32_t score;
    int32_t driveDist;
    int32_t driveTime;
    int32_t recordCount;
    tagOLUserScoreEncourageRecord_t* records;
};
static_assert(sizeof(tagOLUserEncourageStatusInfo_t) == 32);

struct tagOLCBNSPHotline_t {
    char16_t name[32];
    char16_t phone[32];
};
static_assert(sizeof(tagOLCBNSPHotline_t) == 128);

struct tagOLCBNSPMember_t {
    char16_t name[64];
    char16_t phone[32];
    char16_t desc[512];
    char16_t portraitName[64];
};
static_assert(sizeof(tagOLCBNSPMember_t) == 1344);

// A service provider bound to a vehicle.
struct tagOLCBNSPGroup_t {
    int32_t providerId;
    int32_t providerType;
    int32_t longitude;         // degrees * 100,000
    int32_t latitude;
    uint32_t services;
    char16_t name[64];
    char16_t address[128];
    char16_t logoName[64];
    int32_t hotlineCount;
    tagOLCBNSPHotline_t* hotlines;
    int32_t memberCount;
    tagOLCBNSPMember_t* members;
};
static_assert(sizeof(tagOLCBNSPGroup_t) == 560);

struct tagOLCBNSPBulletin_t {
    int32_t publishTime;
    char16_t title[32];
    char16_t content[512];
    int32_t pictureCount;
    char16_t** pictures;       // pictureCount names of 64 units, each made by itself
};
static_assert(sizeof(tagOLCBNSPBulletin_t) == 1104);

// A maintenance or repair appointment.
struct tagOLCBNSPMaintainSession_t {
    int32_t time;
    char16_t contact[64];
    char16_t phone[32];
    int32_t mileage;           // kilometres
    char16_t remarks[256];
    char16_t state[64];
};
static_assert(sizeof(tagOLCBNSPMaintainSession_t) == 840);

// A rescue request.
struct tagOLCBNSPSuccorSession_t {
    int32_t time;
    uint32_t succorType;
    char16_t contact[64];
    char16_t phone[32];
    char16_t remarks[256];
    char16_t state[64];
    int32_t longitude;
    int32_t latitude;
    char16_t location[128];
};
static_assert(sizeof(tagOLCBNSPSuccorSession_t) == 1104);

// The account's own units of one kind and their assignment to vehicles. A unit
// belongs to vehicle j when its id is in lists[j].
struct tagOLCBNMyUnits_t {
    int32_t unitCount;             // n
    _taguuid_t* unitIds;           // n
    int32_t* unitStates;           // n, as the service keeps them
    char** unitFiles;              // n paths of 512 bytes each
    tagOLCBNUnitIdx_t* unitIdx;    // n
    int32_t vehicleCount;          // m
    _taguuid_t* vehicleIds;        // m
    int32_t* listLengths;          // m
    _taguuid_t** lists;            // m lists of listLengths[j] ids
};
static_assert(sizeof(tagOLCBNMyUnits_t) == 72);

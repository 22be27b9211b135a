#pragma once
// A vehicle in the form the screens exchange, and its conversion to the
// stored (and cloud) form.
#include <cstdint>

#include "core/foundation/MonitorValue.h"
#include "online/core/OLDeviceBT.h"
#include "online/core/net/OLCBNRecords.h"

struct tagOLVehicleBaseInfo_t {
    int32_t vehicleType;  // vehicle type id of the catalogue
    int32_t gasKind;      // fuel grade such as 92
    float vehicleED;      // engine displacement
    float gasPrice;       // per litre
    int32_t gearBoxKind;
    int64_t buyDate;      // seconds since 1970
    char16_t vehicleID[32];  // registration number
    char16_t engineID[32];
    char portraitFilePath[512];
};

struct tagOLVehicleMaintainInfo_t {
    int64_t lastDate;  // seconds since 1970
    int32_t lastDist;
    int32_t distSpan;
    int32_t timeSpan;  // seconds
    int32_t isAwoked;
};
static_assert(sizeof(tagOLVehicleMaintainInfo_t) == sizeof(tagOLCBNVehicleMaintainInfo_t));

struct tagOLVehicleDynaInfo_t {
    int32_t driveTime;
    int32_t driveDist;
    int32_t totalDist;
    tagPoint_t lastPos;
};
static_assert(sizeof(tagOLVehicleDynaInfo_t) == sizeof(tagOLCBNVehicleDynaInfo_t));

// Kind 0 none, 1 Bluetooth adapter, 2 and 3 two further kinds; only the area
// of the record's kind means anything.
struct tagOLVehicleDeviceInfo_t {
    int32_t kind;
    tagOLDeviceBT_t bt;
    uint8_t kind2[64];
    uint8_t kind3[144];
};

struct tagOLVehicleInfo_t {
    _taguuid_t id;
    tagOLVehicleBaseInfo_t base;
    tagOLVehicleMaintainInfo_t maintain;
    tagOLVehicleDynaInfo_t dyna;
    tagOLVehicleDeviceInfo_t device;
};

// The account's statistics.
struct tagOLUserStatInfo_t {
    int32_t level;
    int32_t score;
    int32_t driveDist;
    int32_t driveTime;
};
static_assert(sizeof(tagOLUserStatInfo_t) == 16);

// Interface to stored form with the given picture cloud name (null: empty);
// the base texts are cut to their fields.
void OLVehicleInfoFromIF(const tagOLVehicleInfo_t* src, const char16_t* picName, tagOLCBNVehicleInfo_t* dst);
// Stored to interface form with the given picture path (null: empty).
void OLVehicleInfoToIF(const tagOLCBNVehicleInfo_t* src, const char* picPath, tagOLVehicleInfo_t* dst);
// The bound adapter alone: kind 1 copies 104 bytes, kind 2 64, kind 3 144;
// any other kind keeps only the kind.
void OLVehicleDeviceInfoFromIF(const tagOLVehicleDeviceInfo_t* src, tagOLCBNVehicleDeviceInfo_t* dst);
void OLVehicleDeviceInfoToIF(const tagOLCBNVehicleDeviceInfo_t* src, tagOLVehicleDeviceInfo_t* dst);
void OLVehicleMaintainInfoCopy(const tagOLVehicleMaintainInfo_t* src, tagOLCBNVehicleMaintainInfo_t* dst);
void OLVehicleDynaInfoCopy(const tagOLVehicleDynaInfo_t* src, tagOLCBNVehicleDynaInfo_t* dst);

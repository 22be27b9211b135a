/*
 * Converts a vehicle between the record the screens exchange and the stored one, field by field,
 * because the two sides name the same values differently. Both whole-record functions zero the
 * target first, then fill the base data, the maintenance and driving figures and the bound device.
 * The picture does not cross by itself: the stored side holds a name, the interface side a file
 * path, so the caller passes in the one the target needs. No state is kept, and the record
 * pointers must not be null.
 */
#include "online/accounts/OLVehicleRecords.h"

#include "online/accounts/OLAccountTools.h"
#include "systemlib/system/systemapi.h"

namespace {

// Bytes used by each kind; 0 makes both device conversions skip the copy. 64 and 144 are the sizes
// of kind2 and kind3 in the interface record and have to change with them.
int DevicePayloadSize(int kind)
{
    switch (kind) {
    case 1: return 104;
    case 2: return 64;
    case 3: return 144;
    default: return 0;
    }
}

void CopyPath(char* dst, const char* src)
{
    // Clearing all 512 bytes and copying at most 511 guarantees the terminator: of a 600-byte path
    // the first 511 bytes stay and the last byte remains zero.
    SysMemSet(dst, 0, 512);
    if (src != nullptr) {
        for (int i = 0; i < 511 && src[i] != 0; ++i) {
            dst[i] = src[i];
        }
    }
}

}  // namespace

void OLVehicleDeviceInfoFromIF(const tagOLVehicleDeviceInfo_t* src, tagOLCBNVehicleDeviceInfo_t* dst)
{
    SysMemSet(dst, 0, sizeof(*dst));
    dst->kind = src->kind;
    // The interface record has one area per kind, the stored record a single shared payload. Kinds
    // other than 1 and 2 all pick kind3 here, which has an effect for kind 3 alone since the size
    // is 0 for the rest.
    const void* area = src->kind == 1 ? static_cast<const void*>(&src->bt)
                     : src->kind == 2 ? static_cast<const void*>(src->kind2)
                                      : static_cast<const void*>(src->kind3);
    int size = DevicePayloadSize(src->kind);
    if (size > 0) {
        SysMemCpy(dst->payload.raw, area, static_cast<size_t>(size));
    }
}

void OLVehicleDeviceInfoToIF(const tagOLCBNVehicleDeviceInfo_t* src, tagOLVehicleDeviceInfo_t* dst)
{
    SysMemSet(dst, 0, sizeof(*dst));
    dst->kind = src->kind;
    void* area = src->kind == 1 ? static_cast<void*>(&dst->bt)
               : src->kind == 2 ? static_cast<void*>(dst->kind2)
                                : static_cast<void*>(dst->kind3);
    int size = DevicePayloadSize(src->kind);
    if (size > 0) {
        SysMemCpy(area, src->payload.raw, static_cast<size_t>(size));
    }
}

// Does not clear the target, so it can also update the maintenance part of a record already in
// use.
void OLVehicleMaintainInfoCopy(const tagOLVehicleMaintainInfo_t* src, tagOLCBNVehicleMaintainInfo_t* dst)
{
    dst->lastMaintainDate = src->lastDate;
    dst->lastMaintainMileage = src->lastDist;
    dst->intervalDistance = src->distSpan;
    dst->intervalTime = src->timeSpan;
    dst->reminderOn = src->isAwoked;
}

void OLVehicleDynaInfoCopy(const tagOLVehicleDynaInfo_t* src, tagOLCBNVehicleDynaInfo_t* dst)
{
    dst->travelTime = src->driveTime;
    dst->travelDistance = src->driveDist;
    dst->odometer = src->totalDist;
    // x is the longitude and y the latitude, here and on the way back.
    dst->longitude = src->lastPos.x;
    dst->latitude = src->lastPos.y;
}

void OLVehicleInfoFromIF(const tagOLVehicleInfo_t* src, const char16_t* picName, tagOLCBNVehicleInfo_t* dst)
{
    SysMemSet(dst, 0, sizeof(*dst));
    dst->base.vehicleId = src->id;
    dst->base.vehicleType = src->base.vehicleType;
    dst->base.fuelGrade = src->base.gasKind;
    dst->base.displacement = src->base.vehicleED;
    dst->base.fuelPrice = src->base.gasPrice;
    dst->base.transmissionType = src->base.gearBoxKind;
    dst->base.purchaseDate = src->base.buyDate;
    // The interface's vehicleID is the registration text; the record's identifier is src->id
    // above.
    OLCopyName(dst->base.plateNumber, 32, src->base.vehicleID);
    OLCopyName(dst->base.engineNumber, 32, src->base.engineID);
    OLCopyName(dst->base.portraitName, 64, picName);
    OLVehicleMaintainInfoCopy(&src->maintain, &dst->maintain);
    OLVehicleDynaInfoCopy(&src->dyna, &dst->dyna);
    OLVehicleDeviceInfoFromIF(&src->device, &dst->device);
}

void OLVehicleInfoToIF(const tagOLCBNVehicleInfo_t* src, const char* picPath, tagOLVehicleInfo_t* dst)
{
    SysMemSet(dst, 0, sizeof(*dst));
    dst->id = src->base.vehicleId;
    dst->base.vehicleType = src->base.vehicleType;
    dst->base.gasKind = src->base.fuelGrade;
    dst->base.vehicleED = src->base.displacement;
    dst->base.gasPrice = src->base.fuelPrice;
    dst->base.gearBoxKind = src->base.transmissionType;
    dst->base.buyDate = src->base.purchaseDate;
    OLCopyName(dst->base.vehicleID, 32, src->base.plateNumber);
    OLCopyName(dst->base.engineID, 32, src->base.engineNumber);
    CopyPath(dst->base.portraitFilePath, picPath);
    // Written out here because the two copy helpers only go towards the stored form.
    dst->maintain.lastDate = src->maintain.lastMaintainDate;
    dst->maintain.lastDist = src->maintain.lastMaintainMileage;
    dst->maintain.distSpan = src->maintain.intervalDistance;
    dst->maintain.timeSpan = src->maintain.intervalTime;
    dst->maintain.isAwoked = src->maintain.reminderOn;
    dst->dyna.driveTime = src->dyna.travelTime;
    dst->dyna.driveDist = src->dyna.travelDistance;
    dst->dyna.totalDist = src->dyna.odometer;
    dst->dyna.lastPos.x = src->dyna.longitude;
    dst->dyna.lastPos.y = src->dyna.latitude;
    OLVehicleDeviceInfoToIF(&src->device, &dst->device);
}

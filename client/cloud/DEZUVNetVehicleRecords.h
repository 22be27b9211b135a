// DEZUVNetVehicleRecords.h - the online logic's vehicle record, part by part,
// as the vehicle models and back. Numbers that come from the service are
// kept within the record's fields: the maintenance intervals are stored as
// model value x 1000 and x 2,592,000 (30 days in seconds), saturated to
// int32, and a value that is not a number reads 0.
#pragma once

#include "client/cloud/OBDVehicleModel.h"
#include "online/core/net/OLCBNRecords.h"

OBDVehicleFundamentalModel DEZUVNetVehicleBaseInfoToModel(const tagOLCBNVehicleBaseInfo_t* base);
void DEZUVNetVehicleBaseInfoFromModel(const OBDVehicleFundamentalModel* model, tagOLCBNVehicleBaseInfo_t* base);

OBDVehicleMaintenanceModel DEZUVNetVehicleMaintainInfoToModel(const tagOLCBNVehicleMaintainInfo_t* maintain);
void DEZUVNetVehicleMaintainInfoFromModel(const OBDVehicleMaintenanceModel* model,
                                          tagOLCBNVehicleMaintainInfo_t* maintain);

OBDVehicleDynamicModel DEZUVNetVehicleDynaInfoToModel(const tagOLCBNVehicleDynaInfo_t* dyna);
void DEZUVNetVehicleDynaInfoFromModel(const OBDVehicleDynamicModel* model, tagOLCBNVehicleDynaInfo_t* dyna);

// Only a Bluetooth adapter (kind 1) travels; any other kind is an empty
// binding, and a binding of another type an all-zero part.
OBDVehicleDeviceBindingModel DEZUVNetVehicleDeviceInfoToModel(const tagOLCBNVehicleDeviceInfo_t* device);
void DEZUVNetVehicleDeviceInfoFromModel(const OBDVehicleDeviceBindingModel* model,
                                        tagOLCBNVehicleDeviceInfo_t* device);

// The four parts ("f", "m", "d", "b"); never a score.
OBDVehicleModel DEZUVNetVehicleInfoToModel(const tagOLCBNVehicleInfo_t* vehicle);
void DEZUVNetVehicleInfoFromModel(const OBDVehicleModel* model, tagOLCBNVehicleInfo_t* vehicle);

// model value x factor within int32 (saturated).
int32_t DEZUVNetScaledInt(const ARNumber& value, int64_t factor);

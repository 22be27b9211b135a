/*
 * Converts each part of a vehicle record to its model and back. On the way to a model, some fields
 * that are zero in the record are left unset, while others are sent as zero. On the way back, the
 * output is cleared first and then filled, so a null model or an absent part leaves zeros and no
 * stale data. The functions for the whole vehicle only hand each part to its own converter, and a
 * null output is ignored.
 */
#include "client/cloud/DEZUVNetVehicleRecords.h"

#include <cfloat>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUserRecords.h"
#include "client/cloud/DEZUVNetUuid.h"

namespace {
// Divisor on the way to the model and factor on the way back; the two directions must use the same
// value.
constexpr int64_t kMileageUnit = 1000;
constexpr int64_t kMaintainPeriodSeconds = 2592000;  // 30 days


// A float as the number its shortest decimal text names, so 1.6f goes out
// as 1.6 and not as 1.600000023841858.
ARNumber FloatNumber(float value) {
  char text[32];
  // to_chars writes no terminating zero, so one byte is held back for the line that adds it.
  const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
  *result.ptr = 0;
  return ARNumber(strtod(text, nullptr));
}

// Values beyond the float range are clamped first, because casting such a double to float is
// undefined.
float FloatOf(const ARNumber& value) {
  const double d = value.DoubleValue();
  if (d > FLT_MAX) return FLT_MAX;
  if (d < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(d);
}

// Seconds of a record as an instant (kept within what milliseconds can hold).
ARDate DateOfSeconds(int64_t seconds) {
  // The largest count of seconds that can be multiplied by 1000 without overflowing int64.
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 1000;
  return ARDate{(seconds > kLimit ? kLimit : seconds < -kLimit ? -kLimit : seconds) * 1000};
}
}  // namespace

// Saturates by comparing the value with the int32 limit divided by the factor. The comparisons
// assume a positive factor, as both callers here pass.
int32_t DEZUVNetScaledInt(const ARNumber& value, int64_t factor) {
  const int64_t v = value.Int64Value();
  // Handled first, since a zero factor would be a divisor below.
  if (v == 0 || factor == 0) return 0;
  const int64_t max = std::numeric_limits<int32_t>::max();
  const int64_t min = std::numeric_limits<int32_t>::min();
  // Compared before multiplying: the product of two 64-bit values may not fit.
  if (v > 0 ? v > max / factor : v < min / factor) return v > 0 ? static_cast<int32_t>(max) : static_cast<int32_t>(min);
  // The product fits by now. With factor 2592000 the limit is 2147483647 / 2592000 = 828: a value
  // of 828 gives 2146176000, while 829 has already been answered with 2147483647.
  return static_cast<int32_t>(v * factor);
}

OBDVehicleFundamentalModel DEZUVNetVehicleBaseInfoToModel(const tagOLCBNVehicleBaseInfo_t* base) {
  OBDVehicleFundamentalModel model;
  if (base == nullptr) return model;
  model.vehicleID = DEZUVNetUuidToString(&base->vehicleId);
  // Zero means not set for the type and the fuel grade, so they stay out of the model;
  // displacement and transmission type are passed on even when zero.
  if (base->vehicleType != 0) model.vehicleType = ARNumber(base->vehicleType);
  if (base->fuelGrade != 0) model.fuelNo = ARNumber(base->fuelGrade);
  model.displacement = FloatNumber(base->displacement);
  if (base->fuelPrice > 0) model.fuelPrice = FloatNumber(base->fuelPrice);
  model.transmissionType = ARNumber(base->transmissionType);
  // Tested against zero and not for being positive, so a purchase before 1970 keeps its negative
  // seconds.
  if (base->purchaseDate != 0) model.purchaseDate = DateOfSeconds(base->purchaseDate);
  model.vehicleNumber = DEZUVNetFieldText(base->plateNumber);
  model.engineNumber = DEZUVNetFieldText(base->engineNumber);
  model.avatarID = DEZUVNetFieldText(base->portraitName);
  return model;
}

void DEZUVNetVehicleBaseInfoFromModel(const OBDVehicleFundamentalModel* model, tagOLCBNVehicleBaseInfo_t* base) {
  if (base == nullptr) return;
  memset(base, 0, sizeof(*base));
  if (model == nullptr) return;
  // The identifier is optional in the model, so a missing one is read as an empty text.
  base->vehicleId = DEZUVNetStringToUuid(model->vehicleID ? *model->vehicleID : std::string());
  base->vehicleType = model->vehicleType.IntValue();
  base->fuelGrade = model->fuelNo.IntValue();
  base->displacement = FloatOf(model->displacement);
  base->fuelPrice = FloatOf(model->fuelPrice);
  base->transmissionType = model->transmissionType.IntValue();
  base->purchaseDate = DEZUVNetWholeSecondsOfDate(model->purchaseDate);
  DEZUVNetSetField(model->vehicleNumber, base->plateNumber);
  DEZUVNetSetField(model->engineNumber, base->engineNumber);
  DEZUVNetSetField(model->avatarID, base->portraitName);
}

OBDVehicleMaintenanceModel DEZUVNetVehicleMaintainInfoToModel(const tagOLCBNVehicleMaintainInfo_t* maintain) {
  OBDVehicleMaintenanceModel model;
  if (maintain == nullptr) return model;
  // Unlike the purchase date, a negative value counts as no date here.
  if (maintain->lastMaintainDate > 0) model.lastMaintainDate = DateOfSeconds(maintain->lastMaintainDate);
  model.lastMaintainMileage = ARNumber(maintain->lastMaintainMileage);
  // Integer division drops the remainder: 7500 goes out as 7 and would come back as 7000.
  model.periodicMaintainMileage = ARNumber(static_cast<int32_t>(maintain->intervalDistance / kMileageUnit));
  // Whole periods only: 45 days, 3888000 seconds, become 1 and would come back as 30 days.
  model.periodicMaintainTime = ARNumber(static_cast<int32_t>(maintain->intervalTime / kMaintainPeriodSeconds));
  model.remindsMaintenance = ARNumber(maintain->reminderOn != 0);
  return model;
}

void DEZUVNetVehicleMaintainInfoFromModel(const OBDVehicleMaintenanceModel* model,
                                          tagOLCBNVehicleMaintainInfo_t* maintain) {
  if (maintain == nullptr) return;
  memset(maintain, 0, sizeof(*maintain));
  if (model == nullptr) return;
  maintain->lastMaintainDate = DEZUVNetWholeSecondsOfDate(model->lastMaintainDate);
  maintain->lastMaintainMileage = model->lastMaintainMileage.IntValue();
  maintain->intervalDistance = DEZUVNetScaledInt(model->periodicMaintainMileage, kMileageUnit);
  maintain->intervalTime = DEZUVNetScaledInt(model->periodicMaintainTime, kMaintainPeriodSeconds);
  maintain->reminderOn = model->remindsMaintenance.BoolValue() ? 1 : 0;
}

OBDVehicleDynamicModel DEZUVNetVehicleDynaInfoToModel(const tagOLCBNVehicleDynaInfo_t* dyna) {
  OBDVehicleDynamicModel model;
  if (dyna == nullptr) return model;
  // Travel and location are optional in the model and must exist before their members are set.
  // They are therefore present even when the record's values are all zero.
  model.travel.emplace();
  model.travel->time = ARNumber(dyna->travelTime);
  model.travel->mileage = ARNumber(dyna->travelDistance);
  model.currentMileage = ARNumber(dyna->odometer);
  model.location.emplace();
  model.location->longitude = ARNumber(dyna->longitude);
  model.location->latitude = ARNumber(dyna->latitude);
  return model;
}

void DEZUVNetVehicleDynaInfoFromModel(const OBDVehicleDynamicModel* model, tagOLCBNVehicleDynaInfo_t* dyna) {
  if (dyna == nullptr) return;
  memset(dyna, 0, sizeof(*dyna));
  if (model == nullptr) return;
  // An absent travel or location is skipped, leaving the zeros from the memset.
  if (model->travel) {
    dyna->travelTime = model->travel->time.IntValue();
    dyna->travelDistance = model->travel->mileage.IntValue();
  }
  dyna->odometer = model->currentMileage.IntValue();
  if (model->location) {
    dyna->longitude = model->location->longitude.IntValue();
    dyna->latitude = model->location->latitude.IntValue();
  }
}

OBDVehicleDeviceBindingModel DEZUVNetVehicleDeviceInfoToModel(const tagOLCBNVehicleDeviceInfo_t* device) {
  OBDVehicleDeviceBindingModel model;
  // The kind is checked before payload.bt is read, as only kind 1 is taken to hold that form.
  if (device == nullptr || device->kind != 1) return model;
  model.type = ARNumber(int32_t{1});
  // The adapter's address travels in the model's password; the way back reads it from there, so
  // the two must change together.
  model.password = DEZUVNetFieldText(device->payload.bt.address);
  model.name = DEZUVNetFieldText(device->payload.bt.name);
  return model;
}

void DEZUVNetVehicleDeviceInfoFromModel(const OBDVehicleDeviceBindingModel* model,
                                        tagOLCBNVehicleDeviceInfo_t* device) {
  if (device == nullptr) return;
  memset(device, 0, sizeof(*device));
  // A binding without a type, or with one other than 1, leaves kind and payload zero.
  if (model == nullptr || !model->type || model->type.Int64Value() != 1) return;
  device->kind = 1;
  DEZUVNetSetField(model->password, device->payload.bt.address);
  DEZUVNetSetField(model->name, device->payload.bt.name);
}

OBDVehicleModel DEZUVNetVehicleInfoToModel(const tagOLCBNVehicleInfo_t* vehicle) {
  OBDVehicleModel model;
  if (vehicle == nullptr) return model;
  model.basic = DEZUVNetVehicleBaseInfoToModel(&vehicle->base);
  model.maintenance = DEZUVNetVehicleMaintainInfoToModel(&vehicle->maintain);
  // Assigned for any kind, so a device that is not kind 1 is present as an empty binding and not
  // absent.
  model.device = DEZUVNetVehicleDeviceInfoToModel(&vehicle->device);
  model.dynamic = DEZUVNetVehicleDynaInfoToModel(&vehicle->dyna);
  return model;
}

void DEZUVNetVehicleInfoFromModel(const OBDVehicleModel* model, tagOLCBNVehicleInfo_t* vehicle) {
  if (vehicle == nullptr) return;
  memset(vehicle, 0, sizeof(*vehicle));
  if (model == nullptr) return;
  // An absent part becomes a null pointer, which the part's converter turns into zeros.
  DEZUVNetVehicleBaseInfoFromModel(model->basic ? &*model->basic : nullptr, &vehicle->base);
  DEZUVNetVehicleMaintainInfoFromModel(model->maintenance ? &*model->maintenance : nullptr, &vehicle->maintain);
  DEZUVNetVehicleDynaInfoFromModel(model->dynamic ? &*model->dynamic : nullptr, &vehicle->dyna);
  DEZUVNetVehicleDeviceInfoFromModel(model->device ? &*model->device : nullptr, &vehicle->device);
}

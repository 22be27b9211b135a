// DEZUVNetUnitConvert.h - units and skins between the service's models and
// the online logic's records: catalogue items, unit descriptions, and the
// user's list of units of one kind with its files and its vehicles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/cloud/OBDBaseUnitModel.h"
#include "client/cloud/OBDMyUnitModel.h"
#include "client/cloud/OBDSkinModel.h"
#include "online/core/net/OLCBNRecords.h"

// The record zeroed, then filled in record order: id, title (31 units),
// description (511), vehicle model, picture id (63), version, parent id,
// parent version. Texts keep a terminating zero.
void DEZUVNetUnitIdxWithPicFromModel(const OBDBaseUnitModel& model, tagOLCBNUnitIdxWithPic_t* record);
void DEZUVNetUnitIdxWithPicFromModel(const OBDSkinModel& model, tagOLCBNUnitIdxWithPic_t* record);
// The same without the picture id.
void DEZUVNetUnitIdxFromModel(const OBDBaseUnitModel& model, tagOLCBNUnitIdx_t* record);
// Identifiers as their texts, texts up to their first zero, the three numbers.
void DEZUVNetUnitIdxToModel(const tagOLCBNUnitIdx_t& record, OBDBaseUnitModel* model);

// Most units a downloaded list may hold: every unit costs the online logic a
// path buffer and a description (about 1.7 KB), so an answer cannot size its
// allocations past this.
inline constexpr size_t kDEZUVNetMaxMyUnits = 50000;
// Most vehicles one unit's "vs" may name: a user has at most as many
// vehicles as a logon lists (OBDLogonResultModel::kMaxVehicles).
inline constexpr size_t kDEZUVNetMaxUnitVehicles = 256;
// Most distinct vehicles the whole list may name (vehicles a user had once
// may still be named): each costs the record a list, ~100 bytes here.
inline constexpr size_t kDEZUVNetMaxListVehicles = 65536;

// A downloaded list to the record (zeroed first; free with
// OLFreeCBNMyUnits). Each unit's file is written under workPath, named by the
// unit's id parsed and formatted again (32 upper-case hex digits, no
// extension), through a temporary file renamed over an earlier one; a unit
// without data gets an empty file. Vehicles come in the order the units first
// name them ("vs", split at ","), each with its units in list order.
// 0; -1 when an id is not 32 hex digits (checked before anything is written),
// the work path is empty or too long, the list holds more than
// kDEZUVNetMaxMyUnits units, a unit's "vs" names more than
// kDEZUVNetMaxUnitVehicles vehicles or the whole list more than
// kDEZUVNetMaxListVehicles (a vehicle named twice by one unit counts once),
// or a file cannot be written - the record is then
// freed (empty).
int DEZUVNetMyUnitsFromModels(const std::vector<OBDMyUnitModel*>& models, const std::string& workPath,
                              tagOLCBNMyUnits_t* record);

// The record to the models of an upload, in record order, each with its file
// and "vs" the ids of the vehicles that list it (in vehicle order, "" for
// none). 0; -1 when a unit's file cannot be read or is empty (out is left
// empty; DEZUVNetReadFile.h) or the record's counts and arrays disagree. A
// count below 1 gives no models.
int DEZUVNetMyUnitsToModels(const tagOLCBNMyUnits_t* record, std::vector<OBDMyUnitModel>* out);

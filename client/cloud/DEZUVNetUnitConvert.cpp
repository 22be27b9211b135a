/*
 * Moves units and skins between service models and fixed records, and whole unit lists between
 * models and a record with allocated arrays and files on disk. A downloaded list is checked and
 * its vehicles are grouped before the first file is written; then the arrays and files are made,
 * and a failure there frees the record. An upload inverts the vehicle lists, reads each file and
 * builds its models aside, so the caller sees either all of them or none. The single-item
 * converters serve both directions.
 */
#include "client/cloud/DEZUVNetUnitConvert.h"

#include <cstring>
#include <iterator>
#include <new>
#include <string_view>
#include <unordered_map>

#include "client/cloud/DEZUVNetReadFile.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/DEZUVNetWriteFile.h"
#include "online/core/OLRecordConverters.h"

namespace {
// N is deduced from the field, so the bound passed on cannot differ from the array's real length.
// A missing text is written as an empty one.
template <size_t N>
void PutText(const ARText& text, char16_t (&field)[N]) {
  DEZUVNetTextToUTF16(text.value_or(std::string()), field, N);
}

_taguuid_t UuidOf(const ARText& text) { return DEZUVNetStringToUuid(text.value_or(std::string())); }

// The fields shared by both record kinds, in their order; the picture id is
// the caller's.
template <class M, class R>
void FillCommon(const M& model, const ARText& id, R* record) {
  // The id comes as an argument because unit models hold it in unitID and skin models in skinID.
  record->unitId = UuidOf(id);
  PutText(model.title, record->title);
  PutText(model.desc, record->desc);
  record->vehicleModel = model.vehicleModel.IntValue();
  record->version = model.versionNo.IntValue();
  record->parentId = UuidOf(model.parentID);
  record->parentVersion = model.parentVersionNo.IntValue();
}

template <class M>
void FillWithPic(const M& model, const ARText& id, tagOLCBNUnitIdxWithPic_t* record) {
  if (record == nullptr) return;
  memset(record, 0, sizeof(*record));
  FillCommon(model, id, record);
  PutText(model.imageID, record->picName);
}

// Accepts either letter case but no separators, so a text that passes cannot contain "/" or "."
// when a path is built from its id.
bool IsHexId(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The trailing parentheses value-initialise the array: numbers start at 0 and pointers at null. A
// count of 0 gives null, not an empty allocation.
template <class T>
T* NewZeroed(size_t count) {
  return count == 0 ? nullptr : new T[count]();
}

}  // namespace

void DEZUVNetUnitIdxWithPicFromModel(const OBDBaseUnitModel& model, tagOLCBNUnitIdxWithPic_t* record) {
  FillWithPic(model, model.unitID, record);
}

void DEZUVNetUnitIdxWithPicFromModel(const OBDSkinModel& model, tagOLCBNUnitIdxWithPic_t* record) {
  FillWithPic(model, model.skinID, record);
}

void DEZUVNetUnitIdxFromModel(const OBDBaseUnitModel& model, tagOLCBNUnitIdx_t* record) {
  if (record == nullptr) return;
  memset(record, 0, sizeof(*record));
  FillCommon(model, model.unitID, record);
}

// Writes just the fields the description carries; what a derived model adds, such as status, data
// and vehicles, is left to the caller.
void DEZUVNetUnitIdxToModel(const tagOLCBNUnitIdx_t& record, OBDBaseUnitModel* model) {
  if (model == nullptr) return;
  model->unitID = DEZUVNetUuidToString(&record.unitId);
  model->title = DEZUVNetTextFromUTF16(record.title, std::size(record.title));
  model->desc = DEZUVNetTextFromUTF16(record.desc, std::size(record.desc));
  model->vehicleModel = ARNumber(record.vehicleModel);
  model->versionNo = ARNumber(record.version);
  model->parentID = DEZUVNetUuidToString(&record.parentId);
  model->parentVersionNo = ARNumber(record.parentVersion);
}

int DEZUVNetMyUnitsFromModels(const std::vector<OBDMyUnitModel*>& models, const std::string& workPath,
                              tagOLCBNMyUnits_t* record) {
  if (record == nullptr) return -1;
  // Clearing first means the early failures below leave an empty record. Arrays from an earlier
  // use are not released here, so the caller must free them before reusing the record.
  memset(record, 0, sizeof(*record));
  // Trailing slashes are dropped so that the join below adds exactly one: "/a/b//" becomes "/a/b".
  // A lone "/" is kept.
  std::string folder = workPath;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty() || models.size() > kDEZUVNetMaxMyUnits) return -1;

  // Every id is checked before anything is written: a name the service
  // chose must not pick the file's place.
  const size_t n = models.size();
  std::vector<_taguuid_t> ids(n);
  std::vector<std::string> paths(n);
  for (size_t i = 0; i < n; ++i) {
    if (models[i] == nullptr || !models[i]->unitID || !IsHexId(*models[i]->unitID)) return -1;
    ids[i] = DEZUVNetStringToUuid(*models[i]->unitID);
    paths[i] = folder + "/" + DEZUVNetUuidToString(&ids[i]);
    // A length equal to SYS_MAX_PATH is refused too, because the buffer must also hold the
    // terminating zero.
    if (paths[i].size() >= SYS_MAX_PATH) return -1;
  }

  // Vehicles in the order the units first name them; a map keeps a hostile
  // "vs" linear.
  std::vector<std::string_view> vehicleTexts;
  // Runs parallel to vehicleTexts: entry j holds the positions in models of the units that name
  // vehicle j.
  std::vector<std::vector<size_t>> vehicleUnits;
  // The keys are views into the models' own strings, so the models must stay unchanged until this
  // function returns.
  std::unordered_map<std::string_view, size_t> vehicleIndex;
  for (size_t i = 0; i < n; ++i) {
    const ARText& vs = models[i]->vehicles;
    if (!vs || vs->empty()) continue;
    std::string_view rest(*vs);
    size_t named = 0;
    for (;;) {
      // Bounded before anything is made for the piece.
      if (++named > kDEZUVNetMaxUnitVehicles) return -1;
      const size_t comma = rest.find(',');
      const std::string_view piece = rest.substr(0, comma);
      // The offered index is the one the next new vehicle would take; for a known piece the map
      // keeps the earlier index and added is false.
      auto [it, added] = vehicleIndex.try_emplace(piece, vehicleTexts.size());
      if (added) {
        if (vehicleTexts.size() >= kDEZUVNetMaxListVehicles) return -1;
        vehicleTexts.push_back(piece);
        vehicleUnits.emplace_back();
      }
      std::vector<size_t>& units = vehicleUnits[it->second];
      // Units are visited in rising order, so looking at the last entry is enough to find a
      // repeat: "A,B,A" in unit 3 puts a single 3 under A.
      if (units.empty() || units.back() != i) units.push_back(i);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }

  // An allocation can fail halfway through, so everything attached to the record from here on is
  // released in the handler.
  try {
    record->unitCount = static_cast<int32_t>(n);
    record->unitIds = NewZeroed<_taguuid_t>(n);
    record->unitStates = NewZeroed<int32_t>(n);
    record->unitFiles = NewZeroed<char*>(n);
    record->unitIdx = NewZeroed<tagOLCBNUnitIdx_t>(n);
    for (size_t i = 0; i < n; ++i) {
      const OBDMyUnitModel& model = *models[i];
      DEZUVNetUnitIdxFromModel(model, &record->unitIdx[i]);
      record->unitIds[i] = ids[i];
      // Keeps the low 32 bits: a status of 4294967295 is stored as -1, and the upload turns it
      // back through uint32_t.
      record->unitStates[i] = static_cast<int32_t>(static_cast<uint32_t>(model.status.Int64Value()));
      record->unitFiles[i] = NewZeroed<char>(SYS_MAX_PATH);
      // Copies no terminator; the zeroed buffer supplies it, as the length was checked to be below
      // SYS_MAX_PATH.
      memcpy(record->unitFiles[i], paths[i].data(), paths[i].size());
      // The file must hold this unit's data when the online logic reads it:
      // a temporary file renamed over any earlier one, empty without data.
      const ARBytes& data = model.data;
      const int written = data ? DEZUVNetWriteFile(*data, paths[i]) : DEZUVNetWriteFile(nullptr, 0, paths[i]);
      if (written != 1) {
        // Frees the record only; files already written for earlier units stay in the work folder.
        OLFreeCBNMyUnits(record);
        return -1;
      }
    }
    const size_t m = vehicleTexts.size();
    record->vehicleCount = static_cast<int32_t>(m);
    record->vehicleIds = NewZeroed<_taguuid_t>(m);
    record->listLengths = NewZeroed<int32_t>(m);
    record->lists = NewZeroed<_taguuid_t*>(m);
    for (size_t j = 0; j < m; ++j) {
      record->vehicleIds[j] = DEZUVNetStringToUuid(std::string(vehicleTexts[j]));
      record->listLengths[j] = static_cast<int32_t>(vehicleUnits[j].size());
      record->lists[j] = NewZeroed<_taguuid_t>(vehicleUnits[j].size());
      // Turns positions into ids: if units 0 and 2 name vehicle j, its list is ids[0], ids[2] and
      // its length 2.
      for (size_t k = 0; k < vehicleUnits[j].size(); ++k) record->lists[j][k] = ids[vehicleUnits[j][k]];
    }
  } catch (const std::bad_alloc&) {
    OLFreeCBNMyUnits(record);
    return -1;
  }
  return 0;
}

int DEZUVNetMyUnitsToModels(const tagOLCBNMyUnits_t* record, std::vector<OBDMyUnitModel>* out) {
  if (out == nullptr) return -1;
  // Emptied before any check, so no failure leaves models from an earlier call.
  out->clear();
  if (record == nullptr) return -1;
  const int32_t n = record->unitCount;
  // Comes before the pointer checks because an empty list may have null arrays.
  if (n < 1) return 0;
  const int32_t m = record->vehicleCount < 0 ? 0 : record->vehicleCount;
  if (record->unitIds == nullptr || record->unitStates == nullptr || record->unitFiles == nullptr ||
      record->unitIdx == nullptr || (m > 0 && (record->vehicleIds == nullptr || record->listLengths == nullptr ||
                                               record->lists == nullptr))) {
    return -1;
  }
  // Which vehicles list each unit, by the unit's 16 bytes, in vehicle order.
  std::unordered_map<std::string, std::vector<int32_t>> vehiclesOfUnit;
  for (int32_t j = 0; j < m; ++j) {
    if (record->listLengths[j] > 0 && record->lists[j] == nullptr) return -1;
    for (int32_t k = 0; k < record->listLengths[j]; ++k) {
      // The raw bytes serve as the key because std::string already has a standard hash and
      // equality, which the id struct would need written for it.
      std::string key(reinterpret_cast<const char*>(&record->lists[j][k]), sizeof(_taguuid_t));
      std::vector<int32_t>& list = vehiclesOfUnit[key];
      // Vehicles are visited in rising order, so a unit repeated within one vehicle's list still
      // gets that vehicle once.
      if (list.empty() || list.back() != j) list.push_back(j);
    }
  }
  std::vector<OBDMyUnitModel> models(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    OBDMyUnitModel& model = models[static_cast<size_t>(i)];
    model.unitID = DEZUVNetUuidToString(&record->unitIds[i]);
    model.status = ARNumber(static_cast<uint32_t>(record->unitStates[i]));
    // An unreadable or empty file is never sent; a path that fills its
    // 512 bytes without an end is refused by the reader, not cut.
    std::vector<uint8_t> bytes;
    if (!DEZUVNetReadFile(record->unitFiles[i], &bytes)) return -1;
    model.data = std::move(bytes);
    // Also sets unitID again, from the description, while the vehicle lookup below goes by
    // unitIds[i]; the two must name the same unit, as they do in a list made by
    // DEZUVNetMyUnitsFromModels.
    DEZUVNetUnitIdxToModel(record->unitIdx[i], &model);
    std::string vehicles;
    auto found = vehiclesOfUnit.find(std::string(reinterpret_cast<const char*>(&record->unitIds[i]), sizeof(_taguuid_t)));
    if (found != vehiclesOfUnit.end()) {
      for (int32_t j : found->second) {
        // The comma goes before every id but the first, so vehicles 0 and 2 give "id0,id2" with
        // none at the end.
        if (!vehicles.empty()) vehicles += ",";
        vehicles += DEZUVNetUuidToString(&record->vehicleIds[j]);
      }
    }
    model.vehicles = std::move(vehicles);
  }
  *out = std::move(models);
  return 0;
}

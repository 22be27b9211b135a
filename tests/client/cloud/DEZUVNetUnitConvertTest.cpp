// Units between the service's models and the online logic's records: cut
// texts, the list download with its files in the work folder, and the list
// upload with its files and vehicles.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/cloud/ARJSONHelper.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUnitConvert.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/OBDUnitModel.h"
#include "online/core/OLRecordConverters.h"
#include "fuzz/CloudUnitListFuzz.h"
#include "tests/client/cloud/UnitCloudFixture.h"

namespace {
// Checks the conversion between the service's unit models and the fixed-size records, in both
// directions, on single units and on whole lists. The list tests build models with Mine, pass them
// through Ptrs to the download converter, and compare the record and the files in the work folder.
// A record from a successful download has to be released with OLFreeCBNMyUnits, while a refused
// one comes back already emptied. The upload test runs the other way, from a hand-built record and
// real files to models. The last test encodes unit lists and feeds them to the fuzz target's list
// branch.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
// Pads to 32 capital hex digits, so Id(0xABC) is 29 zeros and then ABC. The tests compare ids and
// file names as exact text, so the case and the padding matter.
std::string Id(int n) {
  char text[40];
  snprintf(text, sizeof(text), "%032X", n);
  return text;
}
// Stops at the first zero, or after n units if there is none, so a missing terminator shows up as
// a length of n and not as a read past the field.
std::u16string U16(const char16_t* s, size_t n) { return std::u16string(s, std::find(s, s + n, u'\0')); }

// A null vs leaves the vehicles unset, while "" sets them to an empty text. The title is T and the
// last four characters of the id, so Id(1) gives T0001; the size test keeps the subtraction from
// wrapping for ids shorter than four, such as the empty one.
OBDMyUnitModel Mine(const std::string& id, const char* vs, const std::string& data) {
  OBDMyUnitModel m;
  m.unitID = id;
  if (vs != nullptr) m.vehicles = vs;
  m.data = Bytes(data);
  m.title = "T" + id.substr(id.size() < 4 ? 0 : id.size() - 4);
  m.status = ARNumber(static_cast<uint32_t>(5));
  return m;
}
// The pointers lead into the caller's vector, which must stay alive and must not grow while they
// are in use.
std::vector<OBDMyUnitModel*> Ptrs(std::vector<OBDMyUnitModel>& models) {
  std::vector<OBDMyUnitModel*> out;
  for (auto& m : models) out.push_back(&m);
  return out;
}

class DEZUVNetUnitConvertTest : public UnitCloudFixture {};
}  // namespace

TEST(DEZUVNetUnitRecordTest, TextsAreCutWithAZeroLeft) {
  OBDUnitModel model;
  model.unitID = Id(0xABC);
  model.title = std::string(40, 'x');
  model.desc = std::string(600, 'y');
  model.imageID = std::string(70, 'p');
  model.vehicleModel = ARNumber(12);
  model.versionNo = ARNumber(3);
  model.parentID = Id(7);
  model.parentVersionNo = ARNumber(2);
  tagOLCBNUnitIdxWithPic_t pic;
  // Filling the record with a non-zero byte first means that the zeros found at title[31] and
  // desc[511] were written by the converter and are not left over.
  memset(&pic, 0x5A, sizeof(pic));
  DEZUVNetUnitIdxWithPicFromModel(model, &pic);
  EXPECT_EQ(U16(pic.title, 32), std::u16string(31, u'x'));
  EXPECT_EQ(pic.title[31], 0);
  EXPECT_EQ(U16(pic.desc, 512).size(), 511u);
  EXPECT_EQ(pic.desc[511], 0);
  EXPECT_EQ(U16(pic.picName, 64).size(), 63u);
  EXPECT_EQ(DEZUVNetUuidToString(&pic.unitId), Id(0xABC));
  EXPECT_EQ(DEZUVNetUuidToString(&pic.parentId), Id(7));
  EXPECT_EQ(pic.vehicleModel, 12);
  EXPECT_EQ(pic.version, 3);
  EXPECT_EQ(pic.parentVersion, 2);

  // Warning units: the same fields without a picture id.
  tagOLCBNUnitIdx_t idx;
  DEZUVNetUnitIdxFromModel(model, &idx);
  EXPECT_EQ(U16(idx.title, 32), std::u16string(31, u'x'));
  EXPECT_EQ(idx.version, 3);
  EXPECT_EQ(DEZUVNetUuidToString(&idx.parentId), Id(7));

  // A character outside the basic plane is not split at the cut.
  model.title = std::string(30, 'a') + "\xF0\x9F\x9A\x97";  // 30 + a surrogate pair
  // The title needs 32 units and only 31 fit beside the zero. Keeping 31 would leave half of the
  // pair, so the whole character goes and 30 units remain.
  DEZUVNetUnitIdxFromModel(model, &idx);
  EXPECT_EQ(U16(idx.title, 32), std::u16string(30, u'a'));

  // And back: texts up to the zero, ids as texts, numbers.
  DEZUVNetTextToUTF16("Zündung \xE6\xB0\xB4", idx.title, 32);
  OBDBaseUnitModel back;
  // Only the title was rewritten since the last conversion, so the id and version expected below
  // still come from the first model.
  DEZUVNetUnitIdxToModel(idx, &back);
  EXPECT_EQ(*back.title, "Zündung \xE6\xB0\xB4");
  EXPECT_EQ(*back.unitID, Id(0xABC));
  EXPECT_EQ(back.versionNo.IntValue(), 3);

  OBDSkinModel skin;
  skin.skinID = Id(9);
  skin.imageID = "SKINPIC";
  // For a skin the skinID takes the place of the unit id in the same record type. The record is
  // reused, so both checked fields have to be overwritten.
  DEZUVNetUnitIdxWithPicFromModel(skin, &pic);
  EXPECT_EQ(DEZUVNetUuidToString(&pic.unitId), Id(9));
  EXPECT_EQ(U16(pic.picName, 64), u"SKINPIC");
}

TEST_F(DEZUVNetUnitConvertTest, ListDownloadGroupsUnitsByVehicleAndWritesFilesById) {
  const std::string a = Id(0xA1), b = Id(0xB2);
  // Models name vehicles per unit, but the record lists units per vehicle. With unit 1 on a and b,
  // and unit 2 on b alone, a gets the list {1} and b gets {1, 2}.
  std::vector<OBDMyUnitModel> models = {Mine(Id(1), (a + "," + b).c_str(), "first"), Mine(Id(2), b.c_str(), "second")};
  tagOLCBNMyUnits_t rec;
  ASSERT_EQ(DEZUVNetMyUnitsFromModels(Ptrs(models), work, &rec), 0);
  ASSERT_EQ(rec.unitCount, 2);
  EXPECT_EQ(rec.unitStates[0], 5);
  EXPECT_EQ(std::string(rec.unitFiles[0]), work + "/" + Id(1));
  EXPECT_EQ(ReadFile(rec.unitFiles[1]), "second");
  EXPECT_EQ(U16(rec.unitIdx[0].title, 32), u"T0001");
  ASSERT_EQ(rec.vehicleCount, 2);
  EXPECT_EQ(DEZUVNetUuidToString(&rec.vehicleIds[0]), a);
  EXPECT_EQ(DEZUVNetUuidToString(&rec.vehicleIds[1]), b);
  ASSERT_EQ(rec.listLengths[0], 1);
  ASSERT_EQ(rec.listLengths[1], 2);
  EXPECT_EQ(DEZUVNetUuidToString(&rec.lists[0][0]), Id(1));
  EXPECT_EQ(DEZUVNetUuidToString(&rec.lists[1][0]), Id(1));
  EXPECT_EQ(DEZUVNetUuidToString(&rec.lists[1][1]), Id(2));
  // This frees the record's memory only; the files it named stay in the work folder, as the next
  // check shows.
  OLFreeCBNMyUnits(&rec);
  EXPECT_EQ(WorkFiles(), (std::vector<std::string>{Id(1), Id(2)}));

  // A second download replaces the file; a unit without data leaves an
  // empty file, not an older one; a lower-case id names its file in capitals.
  std::vector<OBDMyUnitModel> again = {Mine(Id(1), nullptr, "newer"), Mine(Id(2), "", "")};
  // Mine has stored an empty value here; the reset makes the data absent altogether, which must
  // still empty the file that held "second".
  again[1].data.reset();
  std::string lower = Id(0xCD);
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  again.push_back(Mine(lower, nullptr, "third"));
  // The folder is given with a trailing slash this time, and the paths in the record must still
  // have just one.
  ASSERT_EQ(DEZUVNetMyUnitsFromModels(Ptrs(again), work + "/", &rec), 0);
  EXPECT_EQ(rec.vehicleCount, 0);
  EXPECT_EQ(ReadFile(work + "/" + Id(1)), "newer");
  EXPECT_EQ(ReadFile(work + "/" + Id(2)), "");
  EXPECT_EQ(std::string(rec.unitFiles[2]), work + "/" + Id(0xCD));
  OLFreeCBNMyUnits(&rec);
  EXPECT_EQ(WorkFiles(), (std::vector<std::string>{Id(1), Id(2), Id(0xCD)}));  // no temporary file left

  std::vector<OBDMyUnitModel> empty;
  ASSERT_EQ(DEZUVNetMyUnitsFromModels(Ptrs(empty), work, &rec), 0);
  EXPECT_EQ(rec.unitCount, 0);
  EXPECT_EQ(rec.vehicleCount, 0);
  OLFreeCBNMyUnits(&rec);
}

TEST_F(DEZUVNetUnitConvertTest, ListDownloadRefusesIdsThatAreNoIdsBeforeWritingAnything) {
  for (const char* bad : {"../../x", "", "0000000000000000000000000000000G", "00000000000000000000000000000001/",
                          "0000000000000000000000000000001"}) {
    // The good unit comes first on purpose: a converter that wrote files while still checking ids
    // would leave its file behind, and the check for an empty folder after the loop would fail.
    std::vector<OBDMyUnitModel> models = {Mine(Id(1), nullptr, "good"), Mine(bad, nullptr, "evil")};
    tagOLCBNMyUnits_t rec;
    EXPECT_EQ(DEZUVNetMyUnitsFromModels(Ptrs(models), work, &rec), -1) << bad;
    EXPECT_EQ(rec.unitCount, 0);
    EXPECT_EQ(rec.unitFiles, nullptr);
  }
  std::vector<OBDMyUnitModel> noId(1);
  tagOLCBNMyUnits_t rec;
  EXPECT_EQ(DEZUVNetMyUnitsFromModels(Ptrs(noId), work, &rec), -1);
  EXPECT_TRUE(WorkFiles().empty());
  // Seen from the work folder, "../../x" is a file x two levels up, so that is where an escaped
  // write would land.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(work).parent_path().parent_path() / "x"));

  // No work folder, or one that cannot be written: -1, the record freed.
  std::vector<OBDMyUnitModel> one = {Mine(Id(1), nullptr, "x")};
  EXPECT_EQ(DEZUVNetMyUnitsFromModels(Ptrs(one), "", &rec), -1);
  // A plain file in the folder's place makes opening anything beneath it fail, even for a user
  // whom permission bits do not stop.
  WriteFile(work + "/plainfile", "not a folder");
  EXPECT_EQ(DEZUVNetMyUnitsFromModels(Ptrs(one), work + "/plainfile", &rec), -1);
  EXPECT_EQ(rec.unitCount, 0);
  EXPECT_EQ(rec.unitIds, nullptr);
}

TEST_F(DEZUVNetUnitConvertTest, HostileVehicleListStaysLinear) {
  // A user has at most kDEZUVNetMaxUnitVehicles vehicles (as many as a logon
  // lists): 50 units each naming all of them come, each vehicle with its 50.
  auto names = [](int first, size_t n) {
    // Joins n consecutive ids with commas, so names(0x10000, 2) is Id(0x10000), a comma and
    // Id(0x10001).
    std::string vs;
    for (size_t j = 0; j < n; ++j) vs += (j ? "," : "") + Id(first + static_cast<int>(j));
    return vs;
  };
  const std::string all = names(0x10000, kDEZUVNetMaxUnitVehicles);
  std::vector<OBDMyUnitModel> models;
  for (int i = 0; i < 50; ++i) models.push_back(Mine(Id(i + 1), all.c_str(), ""));
  tagOLCBNMyUnits_t rec;
  ASSERT_EQ(DEZUVNetMyUnitsFromModels(Ptrs(models), work, &rec), 0);
  EXPECT_EQ(rec.vehicleCount, static_cast<int32_t>(kDEZUVNetMaxUnitVehicles));
  // Looking at the last vehicle shows that no unit was dropped towards the end of the long lists.
  EXPECT_EQ(rec.listLengths[kDEZUVNetMaxUnitVehicles - 1], 50);
  OLFreeCBNMyUnits(&rec);

  // One vehicle more - in one unit's "vs", or over the whole list - is
  // refused before a record is made; a vehicle a unit names twice counts once.
  const std::string oneMore = names(0x10000, kDEZUVNetMaxUnitVehicles + 1);
  std::vector<OBDMyUnitModel> one = {Mine(Id(1), oneMore.c_str(), "")};
  EXPECT_EQ(DEZUVNetMyUnitsFromModels(Ptrs(one), work, &rec), -1);
  EXPECT_EQ(rec.unitIds, nullptr);
  // The division rounds down, so one more unit is sure to pass the list limit. With limits of 100
  // and 30, for example, 3 + 1 units would bring 120 vehicles.
  const size_t units = kDEZUVNetMaxListVehicles / kDEZUVNetMaxUnitVehicles + 1;
  std::vector<std::string> texts;
  for (size_t i = 0; i < units; ++i) {
    // Each unit starts where the one before ended, so no vehicle is shared and the counts really
    // add up. Each text by itself stays within the limit for one unit.
    texts.push_back(names(0x100000 + static_cast<int>(i * kDEZUVNetMaxUnitVehicles), kDEZUVNetMaxUnitVehicles));
  }
  std::vector<OBDMyUnitModel> wide;
  for (size_t i = 0; i < units; ++i) wide.push_back(Mine(Id(static_cast<int>(i) + 1), texts[i].c_str(), ""));
  EXPECT_EQ(DEZUVNetMyUnitsFromModels(Ptrs(wide), work, &rec), -1);
  EXPECT_EQ(rec.unitIds, nullptr);
  const std::string twice = Id(0x10000) + "," + Id(0x10000);
  std::vector<OBDMyUnitModel> repeated = {Mine(Id(1), twice.c_str(), "")};
  ASSERT_EQ(DEZUVNetMyUnitsFromModels(Ptrs(repeated), work, &rec), 0);
  EXPECT_EQ(rec.vehicleCount, 1);
  EXPECT_EQ(rec.listLengths[0], 1);
  OLFreeCBNMyUnits(&rec);

  std::vector<OBDMyUnitModel> tooMany(kDEZUVNetMaxMyUnits + 1);
  EXPECT_EQ(DEZUVNetMyUnitsFromModels(Ptrs(tooMany), work, &rec), -1);
}

TEST_F(DEZUVNetUnitConvertTest, ListUploadReadsEveryFileAndNamesVehicles) {
  // Three units; vehicle V1 uses the first and third, V2 the third.
  _taguuid_t ids[3] = {DEZUVNetStringToUuid(Id(1)), DEZUVNetStringToUuid(Id(2)), DEZUVNetStringToUuid(Id(3))};
  int32_t states[3] = {1, 2, -1};
  char paths[3][512] = {};
  // The record wants an array of pointers, which here lead into paths; both must outlive rec.
  char* files[3] = {paths[0], paths[1], paths[2]};
  tagOLCBNUnitIdx_t idx[3] = {};
  for (int i = 0; i < 3; ++i) {
    snprintf(paths[i], sizeof(paths[i]), "%s/u%d.unit", work.c_str(), i);
    WriteFile(paths[i], "unit " + std::to_string(i));
    idx[i].unitId = ids[i];
    idx[i].version = i + 10;
    DEZUVNetTextToUTF16("title " + std::to_string(i), idx[i].title, 32);
  }
  _taguuid_t vehicles[2] = {DEZUVNetStringToUuid(Id(0xF1)), DEZUVNetStringToUuid(Id(0xF2))};
  // lengths[j] is the number of units in lists[j], so the two arrays must be kept in step.
  int32_t lengths[2] = {2, 1};
  _taguuid_t v1[2] = {ids[0], ids[2]}, v2[1] = {ids[2]};
  _taguuid_t* lists[2] = {v1, v2};
  // The members are filled by position, and the record only borrows these local arrays, so it must
  // not be given to OLFreeCBNMyUnits.
  tagOLCBNMyUnits_t rec = {3, ids, states, files, idx, 2, vehicles, lengths, lists};

  std::vector<OBDMyUnitModel> models;
  ASSERT_EQ(DEZUVNetMyUnitsToModels(&rec, &models), 0);
  ASSERT_EQ(models.size(), 3u);
  EXPECT_EQ(*models[0].vehicles, Id(0xF1));
  EXPECT_EQ(*models[1].vehicles, "");  // no vehicle: the empty text
  EXPECT_EQ(*models[2].vehicles, Id(0xF1) + "," + Id(0xF2));
  // The state -1 travels as an unsigned 32-bit number, which makes it 2^32 - 1.
  EXPECT_EQ(models[2].status.Int64Value(), 4294967295);
  EXPECT_EQ(*models[1].title, "title 1");
  EXPECT_EQ(models[1].versionNo.IntValue(), 11);
  EXPECT_EQ(std::string(models[1].data->begin(), models[1].data->end()), "unit 1");

  // The second file missing: -1, no models.
  std::filesystem::remove(paths[1]);
  // The vector still holds the three models of the first call, so a failure has to clear it as
  // well as return -1.
  EXPECT_EQ(DEZUVNetMyUnitsToModels(&rec, &models), -1);
  EXPECT_TRUE(models.empty());

  // The count alone decides: the arrays are still set and the second file is still missing, yet
  // nothing is read and the call succeeds.
  rec.unitCount = 0;
  EXPECT_EQ(DEZUVNetMyUnitsToModels(&rec, &models), 0);
  EXPECT_TRUE(models.empty());
}

// Seeds of the cloud-answer fuzz target's unit-list branch, made by the
// client's own writer; each runs through the branch. With KV_FUZZ_CORPUS_OUT
// set they are written there (fuzz/corpus/fuzz_cloud_answer/).
TEST(DEZUVNetUnitListSeeds, EverySeedRuns) {
  struct Seed {
    std::string name;
    std::vector<OBDMyUnitModel> units;
  };
  std::vector<Seed> seeds(4);
  seeds[0] = {"unit_list_jsonex", {Mine(Id(1), (Id(0xA) + "," + Id(0xB)).c_str(), "first"), Mine(Id(2), Id(0xB).c_str(), "second")}};
  seeds[1] = {"unit_list_no_files", {Mine(Id(3), "", "")}};
  seeds[1].units[0].data.reset();
  seeds[2] = {"unit_list_escape", {Mine(Id(4), nullptr, "good"), Mine("../../x", nullptr, "evil")}};
  seeds[3] = {"unit_list_empty", {}};
  const char* out = getenv("KV_FUZZ_CORPUS_OUT");
  for (const Seed& seed : seeds) {
    std::string mime;
    ARError error;
    auto body = ARJSONHelper::DataWithJSONObject(ARJSONBody::Array(seed.units), &OBDMyUnitModel::ClassInfo(), 0, &mime,
                                                 &error);
    ASSERT_TRUE(body) << seed.name;
    // The low bit records which encoding the writer chose, and the same bit is passed to the
    // branch so that it decodes the body accordingly.
    const uint8_t selector = kFuzzUnitListSelector | (mime == kARMIMETypeJSONEx ? 1 : 0);
    // The result is 0 for the seed with the escaping id too: a refused list is a normal outcome
    // for the branch.
    EXPECT_EQ(FuzzUnitListDownload(body->data(), body->size(), selector & 1), 0);
    if (out != nullptr) {
      // The folder must already exist, since fopen does not create one.
      FILE* f = fopen((std::string(out) + "/" + seed.name).c_str(), "wb");
      ASSERT_NE(f, nullptr);
      // A seed file is the selector byte followed by the encoded body.
      fputc(selector, f);
      fwrite(body->data(), 1, body->size(), f);
      fclose(f);
    }
  }
}

// Seeds of the cloud-answer fuzz target, made by the project's own writers.
// Each seed is the target's selector byte followed by a body; every seed
// must decode cleanly. With KV_FUZZ_CORPUS_OUT set to a folder, the seeds
// are written there (fuzz/corpus/fuzz_cloud_answer/ holds the committed set).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/cloud/ARJSONHelper.h"
#include "client/cloud/ARKeyedArchiver.h"
#include "client/cloud/DEZUVNetVehicleRecords.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "tests/client/cloud/CloudAnswerClasses.h"

namespace {
// Selector bits: 0 jsonex, 1-3 class (0 none, 1 report, 2 note, 3 page of
// reports, 4 detailed note), 6 no fragments, 7 archive instead of an answer.
enum : uint8_t { kJsonex = 1, kReport = 1 << 1, kNote = 2 << 1, kPage = 3 << 1, kDetailed = 4 << 1, kArchive = 0x80 };

// One corpus file: name is its file name, and selector is the byte written ahead of body.
struct Seed {
  std::string name;
  uint8_t selector;
  std::vector<uint8_t> body;
};

OBDTestReportModel Report(int i, bool withBytes) {
  OBDTestReportModel r;
  // The fixed text has 31 characters and i % 10 adds one digit, so the id has 32 for any i that is
  // not negative.
  r.reportID = "0123456789ABCDEF0123456789ABCDE" + std::to_string(i % 10);
  r.title = "report";
  r.date = ARDate{1425197109120};
  // Multiples of 0.25 are exact in binary, so the number is written without a rounding tail.
  r.score = 0.25 * i;
  r.location.emplace();
  r.location->longitude = 113.25;
  r.track = std::vector<OBDTestLocationModel>(2);
  // Without bytes the property stays unset, which is not the same as an empty vector. The last
  // byte carries i, so the seeds differ.
  if (withBytes) r.data = std::vector<uint8_t>{1, 2, 3, static_cast<uint8_t>(i)};
  return r;
}

// Answers of the account, vehicle and device services, written by the
// models and the entries' record conversions.
template <class Add>
void AddAccountSeeds(Add& add) {
  // Everything not set below stays zero. The address and the name, given only their first
  // character, are thereby ended after it.
  tagOLCBNVehicleInfo_t vehicle = {};
  vehicle.base.vehicleId = DEZUVNetStringToUuid("0123456789ABCDEF0123456789ABCDEF");
  vehicle.base.vehicleType = 7;
  vehicle.base.fuelGrade = 93;
  vehicle.base.displacement = 1.6f;
  vehicle.base.fuelPrice = 7.25f;
  vehicle.base.purchaseDate = 1398931200;
  vehicle.maintain = {1398931200, 12000, 5000, 15552000, 1};
  vehicle.dyna = {3600, 120, 45000, 11650000, 3925000};
  vehicle.device.kind = 1;
  vehicle.device.payload.bt.address[0] = u'A';
  vehicle.device.payload.bt.name[0] = u'N';
  const OBDVehicleModel vehicleModel = DEZUVNetVehicleInfoToModel(&vehicle);

  OBDOwnerScoreWithTextModel score;
  score.travelMileage = int64_t{300};
  score.level = int32_t{3};
  score.points = int32_t{250};
  score.promoted = true;
  score.vehicleScore.emplace();
  score.vehicleScore->vehicleID = int32_t{7};
  score.bonuses = std::vector<OBDScoreBonusModel>(1);
  score.bonuses->at(0).title = "注册";
  score.bonuses->at(0).points = int32_t{10};
  score.infoSyncTime = ARDate{1398931200000};
  score.text = "AV000000000000000000000000000001";
  // The class index is shifted past bit 0, which the add function fills in: 7 << 1 is 14, and
  // CloudAnswerClassFor turns 14 back into 7.
  add("owner_score_text", kCloudAnswerOwnerScoreWithText << 1, ARJSONBody::Model(score), nullptr);
  add("owner_score", kCloudAnswerOwnerScore << 1, ARJSONBody::Model(static_cast<const OBDOwnerScoreModel&>(score)),
      nullptr);

  OBDLogonResultModel logon;
  logon.info.emplace();
  logon.info->nickname = "Tessa";
  logon.info->gender = int32_t{2};
  logon.info->birthday = ARDate{636249600000};
  logon.info->remindsMaintenance = true;
  logon.score = static_cast<const OBDOwnerScoreModel&>(score);
  logon.vehicles = std::vector<OBDVehicleModel>{vehicleModel};
  add("logon_result", kCloudAnswerLogonResult << 1, ARJSONBody::Model(logon), nullptr);
  add("vehicle", kCloudAnswerVehicle << 1, ARJSONBody::Model(vehicleModel), nullptr);
  // Relies on the conversion above having filled the model's device, as it is dereferenced without
  // a check.
  add("device_binding", kCloudAnswerDeviceBinding << 1, ARJSONBody::Model(*vehicleModel.device), nullptr);
}

std::vector<Seed> MakeSeeds() {
  std::vector<Seed> seeds;
  std::string mime;
  ARError error;
  // Encodes one body and sets bit 0 from the MIME type the encoder reports, so the selector cannot
  // disagree with the form of the body. The ASSERT leaves only this lambda: a body that fails
  // marks the test as failed, is left out, and the other seeds are still made.
  auto add = [&](const std::string& name, uint8_t selector, const ARJSONBody& body, const ARJSONClass* item) {
    auto bytes = ARJSONHelper::DataWithJSONObject(body, item, 0, &mime, &error);
    ASSERT_TRUE(bytes) << name;
    seeds.push_back({name, static_cast<uint8_t>(selector | (mime == kARMIMETypeJSONEx ? kJsonex : 0)), *bytes});
  };
  add("report_jsonex", kReport, ARJSONBody::Model(Report(1, true)), nullptr);
  // Still a frame, with one part of length 0, because the class can carry bytes.
  add("report_no_bytes", kReport, ARJSONBody::Model(Report(2, false)), nullptr);
  add("reports_jsonex", kReport, ARJSONBody::Array(std::vector<OBDTestReportModel>{Report(3, true), Report(4, false)}),
      &OBDTestReportModel::ClassInfo());
  add("reports_empty", kReport, ARJSONBody::Array(std::vector<OBDTestReportModel>{}), &OBDTestReportModel::ClassInfo());
  OBDTestNoteModel note;
  note.noteID = "N";
  // Mixes \r\n and a lone \r, so that reading this seed goes through the conversion of line ends.
  note.text = "one\r\ntwo\rthree";
  note.flag = true;
  // The date 0 is a set value, the start of 1970, and not a missing date.
  note.date = ARDate{0};
  add("note", kNote, ARJSONBody::Model(note), nullptr);
  OBDTestDetailedNoteModel detailed;
  detailed.text = "t";
  detailed.detail = "d";
  add("detailed_note", kDetailed, ARJSONBody::Model(detailed), nullptr);
  OBDQueryResultOfTestReportModel page;
  page.totalCount = int64_t{41};
  page.items = std::vector<std::shared_ptr<ARJSONObject>>{std::make_shared<OBDTestReportModel>(Report(5, false))};
  add("page", kPage, ARJSONBody::Model(page), nullptr);
  // Selector 0 means plain JSON without a class. A string at the top level is a fragment and is
  // read only while bit 6 is clear.
  add("fragment", 0, ARJSONBody(nlohmann::json("密码错误")), nullptr);
  AddAccountSeeds(add);
  const std::vector<uint8_t> archive = ARKeyedArchiver::ArchivedDataWithRootObject(Report(6, true));
  // Pushed directly, since an archive does not come from the JSON encoder and has no MIME type to
  // set bit 0 from.
  seeds.push_back({"report_archive", kArchive, archive});
  return seeds;
}

// The lookup uses bits 1 to 5 only, so the jsonex and archive bits do not change the class: 2 and
// 3 both give the report.
const ARJSONClass* ClassFor(uint8_t selector) { return CloudAnswerClassFor(selector); }
}  // namespace

TEST(CloudAnswerSeeds, EverySeedDecodes) {
  const std::vector<Seed> seeds = MakeSeeds();
  const char* out = getenv("KV_FUZZ_CORPUS_OUT");
  for (const Seed& seed : seeds) {
    ARError error;
    // Bit 7 chooses the decoder. An archive is always read as a report, and its class bits are not
    // used.
    if (seed.selector & kArchive) {
      EXPECT_NE(ARKeyedArchiver::UnarchiveObjectWithData(seed.body.data(), seed.body.size(),
                                                         OBDTestReportModel::ClassInfo(), &error),
                nullptr);
    } else {
      // The MIME type is rebuilt from bit 0, so each body is read in the form in which it was
      // written.
      ARJSONResult result = ARJSONHelper::JSONObjectWithData(
          seed.body.data(), seed.body.size(), ClassFor(seed.selector), kARJSONReadingAllowFragments,
          (seed.selector & kJsonex) ? kARMIMETypeJSONEx : kARMIMETypeJSON, &error);
      EXPECT_FALSE(result.IsNone()) << seed.name << " " << error.Description();
    }
    // A failed EXPECT above does not stop the loop, so a seed that did not decode is written as
    // well; look at the test's result before keeping the files.
    if (out != nullptr) {
      // The folder must exist, as fopen does not create it. A file of the same name is
      // overwritten, and "wb" keeps the bytes from being translated as text.
      FILE* f = fopen((std::string(out) + "/" + seed.name).c_str(), "wb");
      ASSERT_NE(f, nullptr);
      // The selector comes first and the body follows without a length, so the body is the rest of
      // the file.
      fputc(seed.selector, f);
      fwrite(seed.body.data(), 1, seed.body.size(), f);
      fclose(f);
    }
  }
}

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
#include "tests/client/cloud/CloudTestModels.h"

namespace {
// Selector bits: 0 jsonex, 1-3 class (0 none, 1 report, 2 note, 3 page of
// reports, 4 detailed note), 6 no fragments, 7 archive instead of an answer.
enum : uint8_t { kJsonex = 1, kReport = 1 << 1, kNote = 2 << 1, kPage = 3 << 1, kDetailed = 4 << 1, kArchive = 0x80 };

struct Seed {
  std::string name;
  uint8_t selector;
  std::vector<uint8_t> body;
};

OBDTestReportModel Report(int i, bool withBytes) {
  OBDTestReportModel r;
  r.reportID = "0123456789ABCDEF0123456789ABCDE" + std::to_string(i % 10);
  r.title = "report";
  r.date = ARDate{1425197109120};
  r.score = 0.25 * i;
  r.location.emplace();
  r.location->longitude = 113.25;
  r.track = std::vector<OBDTestLocationModel>(2);
  if (withBytes) r.data = std::vector<uint8_t>{1, 2, 3, static_cast<uint8_t>(i)};
  return r;
}

std::vector<Seed> MakeSeeds() {
  std::vector<Seed> seeds;
  std::string mime;
  ARError error;
  auto add = [&](const std::string& name, uint8_t selector, const ARJSONBody& body, const ARJSONClass* item) {
    auto bytes = ARJSONHelper::DataWithJSONObject(body, item, 0, &mime, &error);
    ASSERT_TRUE(bytes) << name;
    seeds.push_back({name, static_cast<uint8_t>(selector | (mime == kARMIMETypeJSONEx ? kJsonex : 0)), *bytes});
  };
  add("report_jsonex", kReport, ARJSONBody::Model(Report(1, true)), nullptr);
  add("report_no_bytes", kReport, ARJSONBody::Model(Report(2, false)), nullptr);
  add("reports_jsonex", kReport, ARJSONBody::Array(std::vector<OBDTestReportModel>{Report(3, true), Report(4, false)}),
      &OBDTestReportModel::ClassInfo());
  add("reports_empty", kReport, ARJSONBody::Array(std::vector<OBDTestReportModel>{}), &OBDTestReportModel::ClassInfo());
  OBDTestNoteModel note;
  note.noteID = "N";
  note.text = "one\r\ntwo\rthree";
  note.flag = true;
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
  add("fragment", 0, ARJSONBody(nlohmann::json("密码错误")), nullptr);
  const std::vector<uint8_t> archive = ARKeyedArchiver::ArchivedDataWithRootObject(Report(6, true));
  seeds.push_back({"report_archive", kArchive, archive});
  return seeds;
}

const ARJSONClass* ClassFor(uint8_t selector) {
  switch ((selector >> 1) % 5) {
    case 1: return &OBDTestReportModel::ClassInfo();
    case 2: return &OBDTestNoteModel::ClassInfo();
    case 3: return &OBDQueryResultOfTestReportModel::ClassInfo();
    case 4: return &OBDTestDetailedNoteModel::ClassInfo();
    default: return nullptr;
  }
}
}  // namespace

TEST(CloudAnswerSeeds, EverySeedDecodes) {
  const std::vector<Seed> seeds = MakeSeeds();
  const char* out = getenv("KV_FUZZ_CORPUS_OUT");
  for (const Seed& seed : seeds) {
    ARError error;
    if (seed.selector & kArchive) {
      EXPECT_NE(ARKeyedArchiver::UnarchiveObjectWithData(seed.body.data(), seed.body.size(),
                                                         OBDTestReportModel::ClassInfo(), &error),
                nullptr);
    } else {
      ARJSONResult result = ARJSONHelper::JSONObjectWithData(
          seed.body.data(), seed.body.size(), ClassFor(seed.selector), kARJSONReadingAllowFragments,
          (seed.selector & kJsonex) ? kARMIMETypeJSONEx : kARMIMETypeJSON, &error);
      EXPECT_FALSE(result.IsNone()) << seed.name << " " << error.Description();
    }
    if (out != nullptr) {
      FILE* f = fopen((std::string(out) + "/" + seed.name).c_str(), "wb");
      ASSERT_NE(f, nullptr);
      fputc(seed.selector, f);
      fwrite(seed.body.data(), 1, seed.body.size(), f);
      fclose(f);
    }
  }
}

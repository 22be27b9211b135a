// The unit and skin models and the four services against the loopback
// service: paths by kind and order, escaping, raw files, the user's list as
// jsonex, the time of last change, and the picture upload.
#include <optional>
#include <string>
#include <vector>

#include "client/cloud/ARJSONHelper.h"
#include "client/cloud/ARKeyedArchiver.h"
#include "client/cloud/OBDDashboardSkinsService.h"
#include "client/cloud/OBDDashboardUnitsService.h"
#include "client/cloud/OBDInspectionUnitsService.h"
#include "client/cloud/OBDWarningUnitsService.h"
#include "tests/client/cloud/UnitCloudFixture.h"
#include "tools/cloud_sim/CCloudSimReply.h"

namespace {
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Records one call's outcome.
struct Call {
  // Hit as the last step of each callback, so a test woken by Wait finds the other fields already
  // written.
  UnitTestLatch latch;
  bool success = false;
  ARJSONResult result;
  std::vector<uint8_t> raw;
  std::optional<ARDate> date;
  // Written by the failure callbacks only; it stays 0 when the call succeeds.
  int status = 0;

  // Captures this object's address, as the other callbacks here do, so the Call must stay in place
  // until its latch has been waited for.
  OBDCatalogueService::Success OnSuccess() {
    return [this](const CHttpRequest&, const CHttpResponse&, const ARJSONResult& r) {
      success = true;
      result = r;
      latch.Hit();
    };
  }
  OBDCatalogueService::RawSuccess OnRaw() {
    return [this](const CHttpRequest&, const CHttpResponse&, const std::vector<uint8_t>& body) {
      success = true;
      raw = body;
      latch.Hit();
    };
  }
  // Success and date are kept apart, because a call may succeed and still bring no date.
  OBDCatalogueService::DateSuccess OnDate() {
    return [this](const CHttpRequest&, const CHttpResponse&, std::optional<ARDate> d) {
      success = true;
      date = d;
      latch.Hit();
    };
  }
  // Hits the latch as well, so a failed call wakes the test at once and shows up in the check of
  // success.
  OBDCatalogueService::Failure OnFailure() {
    return [this](const CHttpRequest&, const CHttpResponse& response, const ARError&, const nlohmann::json&) {
      status = response.StatusCode();
      latch.Hit();
    };
  }
  // Raw calls report failure without a JSON argument, so they need a callback of their own.
  OBDCatalogueService::RawFailure OnRawFailure() {
    return [this](const CHttpRequest&, const CHttpResponse& response, const ARError&) {
      status = response.StatusCode();
      latch.Hit();
    };
  }
};

// Adds nothing to the base and only names the group of tests; sim, units and Logon come from
// UnitCloudFixture.
class OBDUnitServicesTest : public UnitCloudFixture {};

// A template argument for TOBDUnitsService: its path is the root of the calls, so the list is read
// from units/custom and the time from units/custom/lastupdatetime.
struct Custom {
  static constexpr const char* kBasePath = "units/custom";
};

// Builds an item whose time, download and recommend numbers can each drive a different order. The
// description mixes both carriage-return forms so that a read through the client shows the line
// ends being normalised, and the data names the id so that a wrong file is noticed.
CCloudSimUnits::Item CatalogueItem(const std::string& id, int64_t timeMs, int64_t downloads, int64_t recommends) {
  CCloudSimUnits::Item item;
  item.fields = {{"id", id}, {"t", "T" + id.substr(0, 4)}, {"d", "a\r\nb\rc"}, {"vt", 7}, {"vn", 2}};
  item.timeMs = timeMs;
  item.downloads = downloads;
  item.recommends = recommends;
  item.data = "file of " + id;
  return item;
}
}  // namespace

TEST(OBDUnitModelsTest, ServiceFactsAreReadAndArchivedButNeverSent) {
  OBDUnitModel unit;
  unit.InitWithJSONDictionary({{"id", "A"}, {"t", "T"}, {"d", "x\r\ny\rz"}, {"vt", 3}, {"vn", 4}, {"pid", "P"},
                               {"pvn", 5}, {"i", "IMG"}, {"ts", "2014-06-01T08:00:00.000Z"}, {"ds", 9}, {"rs", 8},
                               {"oi", 77}, {"on", "me"}});
  // A carriage return with a line feed becomes one line feed, not two, and a lone carriage return
  // becomes one as well.
  EXPECT_EQ(*unit.desc, "x\ny\nz");
  EXPECT_EQ(*unit.imageID, "IMG");
  ASSERT_TRUE(unit.updateTime);
  // 1401580800 seconds at midnight UTC plus 28800 for eight hours, in milliseconds.
  EXPECT_EQ(unit.updateTime->ms, 1401609600000);
  EXPECT_EQ(unit.downloads.IntValue(), 9);
  const nlohmann::json dict = unit.JSONDictionary();
  // These four come from the service, so the dictionary sent to it leaves them out, while the
  // archive further down must keep them.
  for (const char* key : {"i", "ts", "ds", "rs"}) EXPECT_FALSE(dict.contains(key)) << key;
  EXPECT_EQ(dict["oi"], 77);
  EXPECT_EQ(dict["on"], "me");

  nlohmann::json archive;
  unit.EncodeWithCoder(archive);
  for (const char* key : {"id", "t", "d", "vt", "vn", "pid", "pvn", "i", "ts", "ds", "rs", "oi", "on"}) {
    EXPECT_TRUE(archive.contains(key)) << key;
  }
  OBDUnitModel back;
  back.InitWithCoder(archive);
  EXPECT_EQ(back.JSONDictionary(), dict);
  // Needs its own check: the dictionary comparison above cannot notice a lost image id, since the
  // dictionary never contains it.
  EXPECT_EQ(*back.imageID, "IMG");

  OBDUnitModel onlyId;
  onlyId.unitID = "A";
  // Unset fields are left out altogether, not sent as null or zero.
  EXPECT_EQ(onlyId.JSONDictionary(), nlohmann::json({{"id", "A"}}));

  OBDSkinModel skin;
  skin.InitWithJSONDictionary({{"id", "S"}, {"i", "P"}});
  EXPECT_EQ(*skin.skinID, "S");
  EXPECT_EQ(skin.JSONDictionary(), nlohmann::json({{"id", "S"}}));

  OBDMyUnitModel mine;
  mine.unitID = "M";
  // The largest unsigned 32-bit value has to come out as 4294967295; passing through a signed type
  // would turn it into -1.
  mine.status = ARNumber(static_cast<uint32_t>(0xFFFFFFFFu));
  // An empty string counts as set and is sent as "vs", unlike a field that was never assigned.
  mine.vehicles = "";
  mine.data = Bytes("bin");
  nlohmann::json mineArchive;
  mine.EncodeWithCoder(mineArchive);
  // The file's bytes are archived with the model but are missing from the dictionary below; an
  // upload carries them as separate parts.
  EXPECT_TRUE(mineArchive.contains("bin"));
  EXPECT_EQ(mine.JSONDictionary(), nlohmann::json({{"id", "M"}, {"s", 4294967295u}, {"vs", ""}}));
}

TEST_F(OBDUnitServicesTest, CataloguePathsByKindAndOrder) {
  for (int i = 0; i < 50; ++i) {
    char id[40];
    snprintf(id, sizeof(id), "%032X", i + 1);
    // Downloads fall from 100 to 51 as i rises, so the order by downloads, highest first, equals
    // the order of insertion. Time rises instead, and recommends repeat from 0 to 6.
    units->AddCatalogueItem("units/warnings", CatalogueItem(id, i, 100 - i, i % 7));
  }
  Call warn;
  // Starts at offset 40 of 50 items, so a limit of 20 can return only the last ten, while the
  // total must still say 50.
  ASSERT_TRUE(OBDWarningUnitsService::GetUnitsWithQueryType(2, 40, 20, warn.OnSuccess(), warn.OnFailure()));
  ASSERT_TRUE(warn.latch.Wait());
  ASSERT_TRUE(warn.success);
  auto* page = warn.result.As<OBDQueryResultOfUnitModel>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->totalCount.IntValue(), 50);
  ASSERT_EQ(page->Items().size(), 10u);
  char expected[40];
  // The format is hexadecimal, so 41 ends in 29; it is the item with i = 40 and 60 downloads.
  snprintf(expected, sizeof(expected), "%032X", 41);  // the 41st by downloads
  EXPECT_EQ(*page->Items()[0]->unitID, expected);
  EXPECT_EQ(*page->Items()[0]->desc, "a\nb\nc");

  Call boards;
  // No dashboards or skins were added, as only the request matters here. Each call is waited for
  // before the next, because the paths are compared in order.
  ASSERT_TRUE(OBDDashboardUnitsService::GetUnitsWithQueryType(1, 0, 20, boards.OnSuccess(), boards.OnFailure()));
  ASSERT_TRUE(boards.latch.Wait());
  Call skins;
  ASSERT_TRUE(OBDDashboardSkinsService::GetSkinsWithQueryType(3, 5, 1, skins.OnSuccess(), skins.OnFailure()));
  ASSERT_TRUE(skins.latch.Wait());
  ASSERT_NE(skins.result.As<OBDQueryResultOfSkinModel>(), nullptr);

  // A kind outside 1-3 is refused before anything is sent.
  Call refused;
  EXPECT_FALSE(OBDInspectionUnitsService::GetUnitsWithQueryType(0, 0, 20, refused.OnSuccess(), refused.OnFailure()));
  EXPECT_FALSE(OBDDashboardSkinsService::GetSkinsWithQueryType(4, 0, 20, refused.OnSuccess(), refused.OnFailure()));

  std::vector<std::string> paths;
  for (const auto& r : sim.Received()) paths.push_back(r.method + " " + r.target);
  // Kinds 1, 2 and 3 map to bytime, bydownloads and byrecommends. The exact list also proves that
  // the two refused calls sent nothing.
  EXPECT_EQ(paths, (std::vector<std::string>{"GET units/warnings/bydownloads?offset=40&limit=20",
                                             "GET units/dashboards/bytime?offset=0&limit=20",
                                             "GET skins/dashboards/byrecommends?offset=5&limit=1"}));
  // A refused kind is reported by the return value alone; neither callback runs.
  EXPECT_EQ(refused.latch.Count(), 0);
}

TEST_F(OBDUnitServicesTest, FilesAndPicturesWithEscapedIds) {
  // The slash is the hard case: left unescaped it would split the id into two path segments.
  CCloudSimUnits::Item item = CatalogueItem("A/B C", 1, 1, 1);
  units->AddCatalogueItem("units/inspections", item);
  Call data;
  OBDInspectionUnitsService::GetUnitDataWithUnitID("A/B C", data.OnRaw(), data.OnRawFailure());
  ASSERT_TRUE(data.latch.Wait());
  ASSERT_TRUE(data.success);
  EXPECT_EQ(std::string(data.raw.begin(), data.raw.end()), "file of A/B C");
  // Compares the target as it was sent, still escaped, because a decoded path would not show
  // whether the slash had been encoded.
  EXPECT_EQ(sim.Received().at(0).target, "units/inspections/A%2FB%20C/data");

  const CHttpRequest request = OBDDashboardUnitsService::RequestWithUnitImageID("x/y");
  EXPECT_EQ(request.Method(), "GET");
  EXPECT_EQ(request.URL(), sim.BaseURL() + "units/dashboards/image/x%2Fy");
  EXPECT_EQ(OBDDashboardSkinsService::RequestWithSkinImageID("P").URL(), sim.BaseURL() + "skins/dashboards/image/P");
  EXPECT_EQ(sim.Received().size(), 1u);  // building a picture request sends nothing
}

TEST_F(OBDUnitServicesTest, MyUnitsGoAsJsonexAndComeBack) {
  Logon();
  std::vector<OBDMyUnitModel> list(3);
  const char* ids[3] = {"0000000000000000000000000000000A", "0000000000000000000000000000000B",
                        "0000000000000000000000000000000C"};
  for (int i = 0; i < 3; ++i) {
    list[i].unitID = ids[i];
    list[i].vehicles = "";
    // The middle unit has no file, so an empty place lies between two filled ones and a shift in
    // position would be noticed.
    if (i != 1) list[i].data = Bytes(std::string("file ") + ids[i]);
  }
  Call put;
  OBDWarningUnitsService::UpdateMyUnits(list, put.OnDate(), put.OnFailure());
  ASSERT_TRUE(put.latch.Wait());
  ASSERT_TRUE(put.success) << put.status;
  ASSERT_TRUE(put.date);

  const auto received = sim.Received();
  // Only the upload may be on record here, so Logon must leave nothing in the list.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method + " " + received[0].path, "PUT units/warnings");
  std::string json;
  std::vector<std::optional<std::string>> parts;
  ASSERT_TRUE(CCloudSimReply::ReadJsonex(received[0].body, &json, &parts));
  EXPECT_EQ(nlohmann::json::parse(json).size(), 3u);
  // One part for each unit, in list order, including the unit without a file; that is how a file
  // finds its unit again.
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_FALSE(parts[1].has_value());  // the null part
  EXPECT_EQ(*parts[2], "file 0000000000000000000000000000000C");

  Call time;
  OBDWarningUnitsService::GetMyLastUpdateTime(time.OnDate(), time.OnFailure());
  ASSERT_TRUE(time.latch.Wait());
  ASSERT_TRUE(time.date);
  // The time read back must be the very one that the upload answered, to the millisecond.
  EXPECT_EQ(time.date->ms, put.date->ms);

  Call get;
  OBDWarningUnitsService::GetMyUnits(get.OnSuccess(), get.OnFailure());
  ASSERT_TRUE(get.latch.Wait());
  auto models = get.result.ArrayOf<OBDMyUnitModel>();
  ASSERT_EQ(models.size(), 3u);
  EXPECT_EQ(*models[0]->unitID, ids[0]);
  EXPECT_EQ(std::string(models[0]->data->begin(), models[0]->data->end()), "file 0000000000000000000000000000000A");
  // The missing file comes back as no data at all, not as an empty file.
  EXPECT_FALSE(models[1]->data.has_value());

  // An empty list: an empty JSON array and no parts.
  sim.ClearReceived();
  Call none;
  OBDWarningUnitsService::UpdateMyUnits({}, none.OnDate(), none.OnFailure());
  ASSERT_TRUE(none.latch.Wait());
  ASSERT_TRUE(none.success);
  // The record was cleared before this call, so the first entry is the empty upload and not the
  // earlier one.
  const std::string body = sim.Received().at(0).body;
  ASSERT_TRUE(CCloudSimReply::ReadJsonex(body, &json, &parts));
  EXPECT_EQ(json, "[]");
  EXPECT_TRUE(parts.empty());
  // The part count takes the last four bytes. The string is built by length, since a literal of
  // zero bytes would end at the first one.
  EXPECT_EQ(body.substr(body.size() - 4), std::string(4, '\0'));  // K = 0
}

TEST_F(OBDUnitServicesTest, PlainJsonListHasNoFilesAndTimesReadOrNot) {
  // A service that answers plain JSON and an empty time.
  CCloudSim other;
  other.AddResource("GET", "units/custom", [](const httplib::Request&, CCloudSimReply& reply) {
    reply.JSON(nlohmann::json::array({{{"id", "A"}}}));
  });
  other.AddResource("GET", "units/custom/lastupdatetime",
                    [](const httplib::Request&, CCloudSimReply& reply) { reply.JSON(""); });
  ASSERT_TRUE(other.Start(CCloudSimOptions()));
  // The client is released before the address changes, so the calls below reach this service and
  // not the fixture's.
  OBDAPIClient::ReleaseSharedClient();
  OBDAPIClient::SetBaseURLString(other.BaseURL());
  Call get;
  TOBDUnitsService<Custom>::GetMyUnits(get.OnSuccess(), get.OnFailure());
  ASSERT_TRUE(get.latch.Wait());
  auto models = get.result.ArrayOf<OBDMyUnitModel>();
  ASSERT_EQ(models.size(), 1u);
  // Plain JSON has no parts, so the unit is read normally and simply has no data.
  EXPECT_FALSE(models[0]->data.has_value());
  Call time;
  TOBDUnitsService<Custom>::GetMyLastUpdateTime(time.OnDate(), time.OnFailure());
  ASSERT_TRUE(time.latch.Wait());
  // An empty time is a valid answer: the call succeeds and the date stays unset.
  EXPECT_TRUE(time.success);
  EXPECT_FALSE(time.date.has_value());
  OBDAPIClient::ReleaseSharedClient();
  other.Stop();
}

TEST_F(OBDUnitServicesTest, PictureUploadAnswersTheNewId) {
  Logon();
  Call put;
  OBDDashboardUnitsService::UpdateMyUnitImageWithUnitID("0000000000000000000000000000000A", Bytes("png bytes"),
                                                        "image/png", put.OnSuccess(), put.OnFailure());
  ASSERT_TRUE(put.latch.Wait());
  ASSERT_TRUE(put.success);
  ASSERT_NE(put.result.JSON(), nullptr);
  // The answer is a bare JSON string, the picture's new id. The store keeps the picture under that
  // id, although the upload path names the unit.
  const std::string id = put.result.JSON()->get<std::string>();
  // Compared as an optional, so a picture that is missing fails the check instead of being
  // dereferenced.
  EXPECT_EQ(units->Picture("units/dashboards", id), std::optional<std::string>("png bytes"));
  EXPECT_EQ(sim.Received().at(0).path, "units/dashboards/0000000000000000000000000000000A/image");
}

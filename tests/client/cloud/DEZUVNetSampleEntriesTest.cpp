// The tour, diagnosis report and statistics entries (22-24, 42-44, 52-53)
// against the loopback service: uploads with their file, searches with their
// pages, downloads and statistics with their files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/cloud/DEZUVNetSinkDiagReport.h"
#include "client/cloud/DEZUVNetSinkSample.h"
#include "client/cloud/DEZUVNetSinkStat.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "tests/client/cloud/DEZUVNetRecorder.h"
#include "tests/client/cloud/DEZUVNetSimFixture.h"
#include "tools/cloud_sim/CCloudSimPaging.h"
#include "tools/cloud_sim/CCloudSimReply.h"
#include "tools/cloud_sim/CCloudSimSampleStore.h"

namespace {

constexpr int32_t kMarch2015 = 1425168000;  // 2015-03-01 00:00:00 UTC

// The number goes into the first field, which the tests read back as Data1 to tell records apart.
// The last byte is set too, so an id that loses its end does not compare equal.
_taguuid_t Id(uint32_t n) {
  _taguuid_t id;
  std::memset(&id, 0, sizeof(id));
  id.Data1 = n;
  id.Data4[7] = 0xAB;
  return id;
}

// The record is zeroed first, so the fields not named here are 0. The tour lasts 600 seconds,
// which is the ten minutes seen between the uploaded dates.
tagOLCBNTourInfo_t Tour(uint32_t n, int32_t start) {
  tagOLCBNTourInfo_t t;
  std::memset(&t, 0, sizeof(t));
  t.tourId = Id(n);
  t.startTime = start;
  t.endTime = start + 600;
  // Positions are degrees times 100000, so this is 116.5 east and 39.25 north. The box below lies
  // just outside both ends, with four different values so that mixed-up corners show.
  t.startLon = 11650000, t.startLat = 3925000;
  t.endLon = 11660000, t.endLat = 3930000;
  t.west = 11640000, t.north = 3931000, t.east = 11661000, t.south = 3924000;
  t.travelDistance = 12000;
  t.travelTime = 600;
  t.idleFuel = 0.25f;
  t.travelFuel = 1.5f;
  t.fuelGrade = 93;
  t.displacement = 1.6f;
  t.fuelPrice = 7.5f;
  return t;
}

class SampleEntries : public DEZUVNetSimFixture {
 protected:
  void SetUp() override {
    // The store's resources are put into the service before it starts. The store stays shared with
    // the test, which fills it and looks at what was uploaded.
    store = CCloudSimSampleStore::Install(sim);
    StartSim();
  }
  std::shared_ptr<CCloudSimSampleStore> store;
  const _taguuid_t vehicle = Id(0xCAFE);
  // Made from vehicle, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const std::string vehicleText = DEZUVNetUuidToString(&vehicle);
};

// A stored sample as the service would list it. Its distance equals n, so a test can tell from
// travelDistance alone which sample it got.
nlohmann::json Doc(uint32_t n, int32_t start) {
  const _taguuid_t id = Id(n);
  return {{"id", DEZUVNetUuidToString(&id)},
          {"dr",
           {{"s", CCloudSimPage::FormatDate(int64_t(start) * 1000)},
            {"e", CCloudSimPage::FormatDate(int64_t(start + 60) * 1000)}}},
          {"tm", n}};
}

TEST_F(SampleEntries, UploadSendsJsonexWithTheFileThenAHeldSampleCountsAsStored) {
  // The length is given because the content has a zero byte in the middle; 12 counts it, and a
  // file read as a C string would stop after "sample".
  const std::string path = WriteFile("tour.smp", std::string("sample\0bytes", 12));
  const tagOLCBNTourInfo_t tour = Tour(1, kMarch2015);
  DEZUVNetRecorder<OLCBNNetUploadSampleDone_t> first;
  DEZUVNetUploadSample(first.Context(), &vehicle, &tour, path.c_str(), first.Done());
  ASSERT_TRUE(first.Wait());
  EXPECT_EQ(first.Code(), 0);
  EXPECT_EQ(first.Thread(), "ARHttpClient");

  const auto sent = Received("vehicles/" + vehicleText + "/samples");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  // Compares the beginning only, so parameters after the media type are allowed.
  EXPECT_EQ(sent[0].Header("Content-Type").rfind("application/jsonex", 0), 0u);
  const auto samples = store->Samples();
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0].file, std::string("sample\0bytes", 12));
  const nlohmann::json& doc = samples[0].doc;
  EXPECT_EQ(doc["id"], DEZUVNetUuidToString(&tour.tourId));
  EXPECT_EQ(doc["dr"]["s"], "2015-03-01T00:00:00.000Z");
  EXPECT_EQ(doc["dr"]["e"], "2015-03-01T00:10:00.000Z");
  // The positions travel as the record's own integers, with h for the longitude and v for the
  // latitude.
  EXPECT_EQ(doc["sl"], (nlohmann::json{{"h", 11650000}, {"v", 3925000}}));
  EXPECT_EQ(doc["ll"], (nlohmann::json{{"h", 11640000}, {"v", 3924000}}));  // west, south
  EXPECT_EQ(doc["hl"], (nlohmann::json{{"h", 11661000}, {"v", 3931000}}));  // east, north
  EXPECT_EQ(doc["tm"], 12000);
  EXPECT_DOUBLE_EQ(doc["tf"].get<double>(), 1.5);
  EXPECT_EQ(doc["fn"], 93);
  // The number is the count of lines this entry has logged so far in the test, two for each call;
  // the second upload below therefore asks for 4.
  EXPECT_EQ(LogOf("UploadSample", 2), (std::vector<std::string>{"OBDService::UploadSample Begin",
                                                              "OBDService::UploadSample Suc"}));

  // The same tour once more. The service refuses it as a duplicate, but the caller wanted it
  // stored and it is, so the code is 0; just the log line tells the difference, and the store
  // still holds one sample.
  DEZUVNetRecorder<OLCBNNetUploadSampleDone_t> again;
  DEZUVNetUploadSample(again.Context(), &vehicle, &tour, path.c_str(), again.Done());
  ASSERT_TRUE(again.Wait());
  EXPECT_EQ(again.Code(), 0);
  EXPECT_EQ(LogOf("UploadSample", 4).back(), "OBDService::UploadSample Suc already exit");
  EXPECT_EQ(store->Samples().size(), 1u);
}

// The service's "already stored" answer with its media type in capitals is
// still the duplicate it names: the upload counts as done.
TEST_F(SampleEntries, AnAlreadyStoredAnswerInCapitalsIsADuplicate) {
  const std::string path = WriteFile("tour.smp", "x");
  const tagOLCBNTourInfo_t tour = Tour(4, kMarch2015);
  // The quotes belong to the body: it has to be a JSON string for its text to be recognised.
  sim.ScriptFault(CCloudSimFault::RawBody("vehicles/", "\"该样本已存在\"", 1, "Application/JSON", 409));
  DEZUVNetRecorder<OLCBNNetUploadSampleDone_t> rec;
  DEZUVNetUploadSample(rec.Context(), &vehicle, &tour, path.c_str(), rec.Done());
  ASSERT_TRUE(rec.Wait());
  EXPECT_EQ(rec.Code(), 0);
  EXPECT_EQ(LogOf("UploadSample", 2).back(), "OBDService::UploadSample Suc already exit");
}

TEST_F(SampleEntries, UploadWithoutItsFileFailsAtOnceAndSendsNothing) {
  const tagOLCBNTourInfo_t tour = Tour(2, kMarch2015);
  DEZUVNetRecorder<OLCBNNetUploadSampleDone_t> rec;
  // The file name is under the test's folder but was not written, so the entry has nothing to send
  // and completes inside the call.
  DEZUVNetUploadSample(rec.Context(), &vehicle, &tour, (dir / "missing.smp").c_str(), rec.Done());
  EXPECT_EQ(rec.Calls(), 1);  // before the entry returned
  EXPECT_EQ(rec.Code(), -1);
  EXPECT_TRUE(Received("vehicles/").empty());

  const tagOLCBNDiagReport_t report{};
  DEZUVNetRecorder<OLCBNNetUploadDiagReportDone_t> rep;
  // A null path is treated like a missing file: the completion runs at once with -1 and no request
  // goes out.
  DEZUVNetUploadDiagReport(rep.Context(), &vehicle, &vehicle, &report, nullptr, rep.Done());
  EXPECT_EQ(rep.Calls(), 1);
  EXPECT_EQ(rep.Code(), -1);
  EXPECT_TRUE(Received("vehicles/").empty());
}

TEST_F(SampleEntries, OtherFailuresOfAnUploadAreNotAlreadyStored) {
  const std::string path = WriteFile("tour.smp", "x");
  const tagOLCBNTourInfo_t tour = Tour(3, kMarch2015);
  // The first case has the same status 409 as a duplicate sample but another text, which shows
  // that the status alone does not decide. That text has its own code, -25; the plain server error
  // gives -1.
  struct Case {
    const char* what;
    CCloudSimFault fault;
    int code;
  } cases[] = {
      {"the login-name text", CCloudSimFault::Status("vehicles/", 409, "该登录名已存在"), -25},
      {"any other failure", CCloudSimFault::Status("vehicles/", 500, "服务器错误"), -1},
  };
  size_t k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim.ScriptFault(c.fault);
    DEZUVNetRecorder<OLCBNNetUploadSampleDone_t> rec;
    DEZUVNetUploadSample(rec.Context(), &vehicle, &tour, path.c_str(), rec.Done());
    ASSERT_TRUE(rec.Wait());
    EXPECT_EQ(rec.Code(), c.code);
    // Each pass adds two lines for the entry, so the k-th upload expects 2k: 2 after the first and
    // 4 after the second.
    EXPECT_EQ(LogOf("UploadSample", 2 * ++k).back(), "OBDService::UploadSample Fail");
  }
}

// Checks the decision directly on responses made by hand. An answer counts as "already stored"
// when the status is a failure, the media type is JSON in any case of letters, and the body is a
// plain string with the sample's text. Each false row breaks one of these.
TEST(SampleAlreadyStored, OnlyTheServicesOwnFailureText) {
  struct Case {
    const char* what;
    int status;
    const char* type;
    nlohmann::json body;
    bool stored;
  } cases[] = {
      {"the service's failure", 409, "application/json; charset=utf-8", "该样本已存在", true},
      {"the media type in capitals", 409, "Application/JSON", "该样本已存在", true},
      {"the other JSON type in capitals", 409, "Text/JSON; charset=UTF-8", "该样本已存在", true},
      {"a login-name failure", 409, "application/json", "该登录名已存在", false},
      {"a proxy's page", 502, "text/html", "样本已存在", false},
      {"a success status", 200, "application/json", "已存在", false},
      {"an object body", 409, "application/json", {{"m", "已存在"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CHttpResponse response;
    response.SetStatusCode(c.status);
    response.AddHeaderLine(std::string("Content-Type: ") + c.type);
    EXPECT_EQ(DEZUVNetIsSampleAlreadyStored(response, c.body), c.stored);
  }
}

TEST_F(SampleEntries, SearchPagesOverThePeriod) {
  // Five samples, one for each hour after the start of the period, and a sixth an hour before it
  // that must be neither listed nor counted.
  for (uint32_t n = 1; n <= 5; ++n) store->AddSample(vehicleText, Doc(n, kMarch2015 + int32_t(n) * 3600), "f");
  store->AddSample(vehicleText, Doc(9, kMarch2015 - 3600), "before the period");

  DEZUVNetRecorder<OLCBNNetSearchSamplesDone_t> rec;
  std::vector<tagOLCBNTourInfo_t> got;
  int total = -1;
  rec.OnDone([&](int, int t, int count, const tagOLCBNTourInfo_t* tours) {
    total = t;
    // Copied inside the completion because the entry frees the array afterwards.
    if (tours != nullptr) got.assign(tours, tours + count);
  });
  // Offset 1 and limit 2 skip the first of the five samples, so the page holds samples 2 and 3
  // while the total stays 5.
  DEZUVNetSearchSamples(rec.Context(), &vehicle, kMarch2015, kMarch2015 + 86400, 1, 2, rec.Done());
  ASSERT_TRUE(rec.Wait());
  EXPECT_EQ(rec.Code(), 0);
  EXPECT_EQ(total, 5);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].tourId.Data1, 2u);
  EXPECT_EQ(got[0].startTime, kMarch2015 + 2 * 3600);
  EXPECT_EQ(got[0].endTime, kMarch2015 + 2 * 3600 + 60);
  EXPECT_EQ(got[0].travelDistance, 2);
  EXPECT_EQ(got[1].tourId.Data1, 3u);
  const auto sent = Received("vehicles/" + vehicleText + "/samples");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].path.find("offset=1"), std::string::npos);
  EXPECT_NE(sent[0].path.find("limit=2"), std::string::npos);
  // The colons are plain in the path as the service recorded it, although the page query writes
  // them as %3A.
  EXPECT_NE(sent[0].path.find("start=2015-03-01T00:00:00.000Z"), std::string::npos);
  EXPECT_EQ(LogOf("SearchSamples", 2), (std::vector<std::string>{"OBDService::SearchSamples Begin from:1,getCnt=2",
                                                               "OBDService::SearchSamples Suc TotalCnt=5,CurCnt=2"}));
}

TEST_F(SampleEntries, SearchPagesAreCutToTheNumberWanted) {
  for (uint32_t n = 1; n <= 20; ++n) store->AddSample(vehicleText, Doc(n, kMarch2015 + int32_t(n)), "f");
  // An offset past the end gives no records but still the total of 20. With 30 extra items the
  // service answers 50 for 20 wanted, and the entry must hand on 20, as the caller made room for
  // no more.
  struct Case {
    const char* what;
    int offset, wanted, extra;
    int total, count;
  } cases[] = {
      {"an empty page keeps the total", 40, 10, 0, 20, 0},
      {"a page of 50 for 20 wanted", 0, 20, 30, 20, 20},
      {"none wanted", 0, 0, 0, 20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.extra > 0) sim.ScriptFault(CCloudSimFault::ExtraItems("vehicles/", c.extra));
    DEZUVNetRecorder<OLCBNNetSearchSamplesDone_t> rec;
    int total = -1, count = -1;
    bool array = false;
    rec.OnDone([&](int, int t, int n, const tagOLCBNTourInfo_t* tours) {
      total = t, count = n;
      array = tours != nullptr;
      (void)array;
    });
    DEZUVNetSearchSamples(rec.Context(), &vehicle, kMarch2015, kMarch2015 + 86400, c.offset, c.wanted, rec.Done());
    ASSERT_TRUE(rec.Wait());
    EXPECT_EQ(rec.Code(), 0);
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(count, c.count);
  }
}

TEST_F(SampleEntries, SearchFailureHandsNoRecords) {
  sim.ScriptFault(CCloudSimFault::Status("vehicles/", 500, "断开与互联网的连接"));
  DEZUVNetRecorder<OLCBNNetSearchSamplesDone_t> rec;
  // A start value that is not null and is not dereferenced, so the null checked below must have
  // come from the completion. The count starts at -1 for the same reason.
  const tagOLCBNTourInfo_t* seen = reinterpret_cast<const tagOLCBNTourInfo_t*>(1);
  int count = -1;
  rec.OnDone([&](int, int, int n, const tagOLCBNTourInfo_t* tours) { seen = tours, count = n; });
  DEZUVNetSearchSamples(rec.Context(), &vehicle, 0, kMarch2015, 0, 10, rec.Done());
  ASSERT_TRUE(rec.Wait());
  // The failure text about the lost connection has its own code, so the caller sees -21 and not
  // the general -1.
  EXPECT_EQ(rec.Code(), -21);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(LogOf("SearchSamples", 2).back(), "OBDService::SearchSamples Fail");
}

TEST_F(SampleEntries, DownloadWritesTheFileAndAFailureKeepsTheEarlierOne) {
  const _taguuid_t tour = Id(7);
  store->AddSample(vehicleText, Doc(7, kMarch2015), "tour seven");
  // Neither folder exists yet, so the download has to create both before it writes.
  const std::string path = (dir / "new" / "folder" / "7.smp").string();
  DEZUVNetRecorder<OLCBNNetDownloadSampleDone_t> rec;
  DEZUVNetDownloadSample(rec.Context(), &tour, path.c_str(), rec.Done());
  ASSERT_TRUE(rec.Wait());
  EXPECT_EQ(rec.Code(), 0);
  EXPECT_EQ(ReadFile(path), "tour seven");

  const _taguuid_t unknown = Id(8);
  DEZUVNetRecorder<OLCBNNetDownloadSampleDone_t> missing;
  DEZUVNetDownloadSample(missing.Context(), &unknown, path.c_str(), missing.Done());
  ASSERT_TRUE(missing.Wait());
  EXPECT_EQ(missing.Code(), -1);
  // The failed download used the same path, so an entry that opened or emptied the file before it
  // had a good answer would fail here.
  EXPECT_EQ(ReadFile(path), "tour seven");
  EXPECT_EQ(LogOf("DownloadSample", 4).back(), "OBDService::DownloadSample Fail");

  DEZUVNetRecorder<OLCBNNetDownloadSampleDone_t> unwritable;
  // The sample arrives, but a folder cannot be written as a file. The log therefore says Suc with
  // the write failure, and the caller gets -1.
  DEZUVNetDownloadSample(unwritable.Context(), &tour, dir.c_str(), unwritable.Done());  // a folder
  ASSERT_TRUE(unwritable.Wait());
  EXPECT_EQ(unwritable.Code(), -1);
  EXPECT_EQ(LogOf("DownloadSample", 6).back(), "OBDService::DownloadSample Suc write file fail");
}

TEST_F(SampleEntries, ReportsGoUpAndComeBackByUnit) {
  const _taguuid_t unit = Id(0x51);
  // Zeroed first, so the parts of the record not set below are known when it is converted.
  tagOLCBNDiagReport_t report;
  std::memset(&report, 0, sizeof(report));
  report.reportId = Id(0x52);
  report.unitId = unit;
  report.inspectTime = kMarch2015 + 100;
  report.elapsed = 42;
  report.passed = 5;  // any non-zero value passes
  DEZUVNetTextToUTF16("检查报告", report.title, 32);
  const std::string path = WriteFile("r.rpt", "report file");
  DEZUVNetRecorder<OLCBNNetUploadDiagReportDone_t> up;
  // The unit is passed as null here; the search by unit further down still finds the report, so
  // the unit id inside the record is enough.
  DEZUVNetUploadDiagReport(up.Context(), &vehicle, nullptr, &report, path.c_str(), up.Done());
  ASSERT_TRUE(up.Wait());
  EXPECT_EQ(up.Code(), 0);
  ASSERT_EQ(store->Reports().size(), 1u);
  EXPECT_EQ(store->Reports()[0].file, "report file");
  EXPECT_EQ(store->Reports()[0].doc["p"], true);
  EXPECT_EQ(store->Reports()[0].doc["t"], "检查报告");
  // Reports go up with PUT, while samples use POST.
  EXPECT_EQ(Received("vehicles/" + vehicleText + "/inspectionreports")[0].method, "PUT");

  // A second report of the unit with a 40-character title and no flag.
  const _taguuid_t second = Id(0x53);
  store->AddReport(vehicleText,
                   {{"id", DEZUVNetUuidToString(&second)},
                    {"u", DEZUVNetUuidToString(&unit)},
                    {"ts", CCloudSimPage::FormatDate(int64_t(kMarch2015 + 200) * 1000)},
                    {"t", std::string(40, 'T')}},
                   "second");
  DEZUVNetRecorder<OLCBNNetSearchDiagReportDone_t> search;
  std::vector<tagOLCBNDiagReport_t> got;
  int total = -1;
  search.OnDone([&](int, int t, int n, const tagOLCBNDiagReport_t* r) {
    total = t;
    if (r != nullptr) got.assign(r, r + n);
  });
  // Here offset and number come before the two times, the other way round from
  // DEZUVNetSearchSamples. All four are integers, so the compiler does not notice a mix-up.
  DEZUVNetSearchDiagReport(search.Context(), &vehicle, &unit, 0, 10, kMarch2015, kMarch2015 + 3600, search.Done());
  ASSERT_TRUE(search.Wait());
  EXPECT_EQ(search.Code(), 0);
  EXPECT_EQ(total, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].reportId.Data1, 0x52u);
  // Uploaded as 5 and back as 1, because the service keeps a true or false and not the number.
  EXPECT_EQ(got[0].passed, 1);
  EXPECT_EQ(got[0].elapsed, 42);
  EXPECT_EQ(got[0].inspectTime, kMarch2015 + 100);
  EXPECT_EQ(DEZUVNetTextFromUTF16(got[0].title, 32), "检查报告");
  // The second report was stored without the flag, and a missing flag reads as not passed.
  EXPECT_EQ(got[1].passed, 0);
  // 40 characters are cut to 31 so that the terminator fits in the 32 units.
  EXPECT_EQ(DEZUVNetTextFromUTF16(got[1].title, 32), std::string(31, 'T'));
  EXPECT_EQ(got[1].title[31], 0);
  // The log line gives the times as plain seconds, not as the date texts used in the request.
  EXPECT_EQ(LogOf("SearchDiagReport", 2).front(),
            "OBDService::SearchDiagReport Begin offset=0,getCnt=10,startTime=" + std::to_string(kMarch2015) +
                ",endTime=" + std::to_string(kMarch2015 + 3600));
  EXPECT_EQ(LogOf("SearchDiagReport", 2).back(), "OBDService::SearchDiagReport Suc totalCnt=2,curCount=2");

  const std::string dst = (dir / "second.rpt").string();
  DEZUVNetRecorder<OLCBNNetDownloadDiagReportDone_t> down;
  // The report id alone finds the file; vehicle and unit may be null.
  DEZUVNetDownloadDiagReport(down.Context(), nullptr, nullptr, &second, dst.c_str(), down.Done());
  ASSERT_TRUE(down.Wait());
  EXPECT_EQ(down.Code(), 0);
  EXPECT_EQ(ReadFile(dst), "second");
  // "begin" is in small letters for this entry, unlike the others. The lines are compared exactly,
  // so the difference matters.
  EXPECT_EQ(LogOf("DownloadDiagReport", 2), (std::vector<std::string>{"OBDService::DownloadDiagReport begin",
                                                                    "OBDService::DownloadDiagReport Suc"}));
}

TEST_F(SampleEntries, StatisticsWriteTheirFile) {
  store->SetStats(vehicleText, "fuelconsumption", "fuel stats");
  store->SetStats(vehicleText, "travel", "travel stats");
  const std::string fuelPath = (dir / "fuel.st").string();
  DEZUVNetRecorder<OLCBNNetGetFuelSamplesDone_t> fuel;
  // Started at -1 so that the zeros checked below must have been handed over by the completion.
  float v1 = -1, v2 = -1;
  fuel.OnDone([&](int, float a, float b) { v1 = a, v2 = b; });
  DEZUVNetGetFuelSamples(fuel.Context(), &vehicle, kMarch2015, kMarch2015 + 86400, 2, fuelPath.c_str(), fuel.Done());
  ASSERT_TRUE(fuel.Wait());
  EXPECT_EQ(fuel.Code(), 0);
  EXPECT_EQ(v1, 0.0f);
  EXPECT_EQ(v2, 0.0f);
  EXPECT_EQ(ReadFile(fuelPath), "fuel stats");
  const auto sent = Received("vehicles/" + vehicleText + "/stats/fuelconsumption");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].path.find("timespan=2"), std::string::npos);
  // The statistics take their times as plain seconds under "startTime", while the searches send
  // date texts under "start".
  EXPECT_NE(sent[0].path.find("startTime=" + std::to_string(kMarch2015)), std::string::npos);

  const std::string travelPath = (dir / "travel.st").string();
  DEZUVNetRecorder<OLCBNNetGetTourSamplesDone_t> travel;
  DEZUVNetGetTourSamples(travel.Context(), &vehicle, kMarch2015, kMarch2015 + 86400, 1, travelPath.c_str(),
                         travel.Done());
  ASSERT_TRUE(travel.Wait());
  EXPECT_EQ(travel.Code(), 0);
  EXPECT_EQ(ReadFile(travelPath), "travel stats");

  // A failed fetch keeps the earlier file.
  sim.ScriptFault(CCloudSimFault::Status("vehicles/", 500, "服务器错误"));
  DEZUVNetRecorder<OLCBNNetGetTourSamplesDone_t> failed;
  DEZUVNetGetTourSamples(failed.Context(), &vehicle, kMarch2015, kMarch2015 + 86400, 1, travelPath.c_str(),
                         failed.Done());
  ASSERT_TRUE(failed.Wait());
  // The code tells the caller about the failure, and the file from the earlier fetch must still be
  // whole.
  EXPECT_EQ(failed.Code(), -1);
  EXPECT_EQ(ReadFile(travelPath), "travel stats");
  EXPECT_EQ(LogOf("GetTourSamples", 4).back(), "OBDService::GetTourSamples Fail");

  DEZUVNetRecorder<OLCBNNetGetFuelSamplesDone_t> unwritable;
  DEZUVNetGetFuelSamples(unwritable.Context(), &vehicle, 0, 1, 1, dir.c_str(), unwritable.Done());
  ASSERT_TRUE(unwritable.Wait());
  EXPECT_EQ(unwritable.Code(), -1);
  // This entry has its own text for a failed write, different from "Suc write file fail" of the
  // sample download.
  EXPECT_EQ(LogOf("GetFuelSamples", 4).back(), "OBDService::GetFuelSamples Write File Error");
}

}  // namespace

#include <future>

#include "client/cloud/ARStringHelper.h"
#include "client/cloud/OBDAuthService.h"
#include "tools/cloud_sim/CCloudSimAccounts.h"
#include "tools/cloud_sim/CCloudSimProviderStore.h"

namespace {

// The same service with accounts added and both stores told to refuse requests without a session,
// to test the entries before and after logging on.
class RecordsBehindLogon : public DEZUVNetSimFixture {
 protected:
  void SetUp() override {
    accounts = CCloudSimAccounts::Install(sim);
    samples = CCloudSimSampleStore::Install(sim);
    providers = CCloudSimProviderStore::Install(sim);
    samples->SetRequireSession(true);
    providers->SetRequireSession(true);
    StartSim();
  }
  std::shared_ptr<CCloudSimAccounts> accounts;
  std::shared_ptr<CCloudSimSampleStore> samples;
  std::shared_ptr<CCloudSimProviderStore> providers;
};

TEST_F(RecordsBehindLogon, TheResourcesAnswerOnlyASession) {
  const _taguuid_t vehicle = Id(0xCAFE);
  // Runs one search and returns its code, so the same request can be made before and after the
  // logon. It uses EXPECT_TRUE because the ASSERT macros return without a value and cannot be used
  // in a function that returns one.
  auto search = [&] {
    DEZUVNetRecorder<OLCBNNetSearchSamplesDone_t> rec;
    DEZUVNetSearchSamples(rec.Context(), &vehicle, 0, kMarch2015, 0, 10, rec.Done());
    EXPECT_TRUE(rec.Wait());
    return rec.Code();
  };
  EXPECT_EQ(search(), -1);

  // The account is stored with the digest of the password, which must match the digest the model
  // sends for "secret".
  accounts->AddOwner("owner", ARStringHelper::StringByMD5String("secret"));
  OBDLogonModel logon;
  logon.logonName = "owner";
  logon.password = "secret";  // the model sends its digest
  // Turns the answer of the logon into something the test can wait for. A promise takes one value,
  // so exactly one of the two callbacks may run, once.
  std::promise<bool> loggedOn;
  OBDAuthService::LogonWithObject(
      logon, [&](const CHttpRequest&, const CHttpResponse&, const ARJSONResult&) { loggedOn.set_value(true); },
      [&](const CHttpRequest&, const CHttpResponse&, const ARError&, const nlohmann::json&) {
        loggedOn.set_value(false);
      });
  ASSERT_TRUE(loggedOn.get_future().get());
  // Nothing is stored, so success means an empty page. The only change since the first search is
  // the logon, so its session must have gone along with this request.
  EXPECT_EQ(search(), 0);
}

}  // namespace

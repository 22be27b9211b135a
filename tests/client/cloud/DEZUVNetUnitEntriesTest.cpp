// The unit and skin entries against the loopback service, called directly
// with a recording completion: search pages by kind, files, the user's
// lists in and out of the work folder, sync times, picture uploads, and the
// refusals that send nothing.
#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/cloud/DEZUVNetCalls.h"
#include "client/cloud/DEZUVNetHead.h"
#include "client/cloud/DEZUVNetSinkDiagReport.h"
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetSinkSample.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUnitEntries.h"
#include "client/cloud/DEZUVNetUserEntries.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "tests/client/cloud/DEZUVNetRecorder.h"
#include "tests/client/cloud/UnitCloudFixture.h"
#include "tests/WaitKit.h"

namespace {
// Drives the unit and skin entries end to end: each test calls an entry with a recorder's context
// and completion, waits for the result, and then looks at what the simulator received, what lies
// in the work folder and what was logged. Completions of sent requests arrive on the client's
// thread, so tests copy what they need inside OnDone and check it after Wait. Refusals made before
// sending complete inside the call, and those tests check Calls without waiting. Captured log
// lines are shared by the whole file and cleared before each test. Where a test needs special
// answers, it starts a second simulator and releases the shared client around the switch.
std::string Id(int n) {
  char text[40];
  snprintf(text, sizeof(text), "%032X", n);
  return text;
}
// Reads at most n units, so a field without its closing zero gives a length of n instead of
// running on.
std::u16string U16(const char16_t* s, size_t n) { return std::u16string(s, std::find(s, s + n, u'\0')); }

// Its mutex guards the lines; a captured line notifies a waiting Logged.
kvtest::Signal g_logSignal;
// This is a reference to the signal's own mutex, not a second one, so SetUp and the waiting checks
// lock the same thing. It has to be declared after the signal it refers to.
std::mutex& g_logMutex = g_logSignal.Mutex();
std::vector<std::string> g_log;
// The lines live outside the fixture and so survive from one test to the next until SetUp clears
// them.
int32_t CaptureLog(const char* text) {
  g_logSignal.Notify([&] { g_log.emplace_back(text); });
  return 0;
}

class DEZUVNetUnitEntriesTest : public UnitCloudFixture {
 protected:
  // The old lines are removed before the hook goes in, so a test cannot match a line left by the
  // one before it.
  void SetUp() override {
    UnitCloudFixture::SetUp();
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.clear();
    SysSetLogHook(CaptureLog);
  }
  // The hook goes first, so lines logged while the base fixture shuts down are no longer captured.
  void TearDown() override {
    SysSetLogHook(nullptr);
    UnitCloudFixture::TearDown();
  }
  // The outcome line follows the completion on the client's queue: waits
  // for it to be logged.
  static kvtest::Outcome Logged(const std::string& line) {
    // Matches the text anywhere in any line captured since SetUp. Lines are not used up, so asking
    // twice for the same text is met by the same line; a test that expects a second one must count
    // instead.
    return g_logSignal.WaitFor("the log line \"" + line + "\"", [&] {
      for (const auto& l : g_log) {
        if (l.find(line) != std::string::npos) return true;
      }
      return false;
    });
  }
  // Adds n items with the ids Id(1) to Id(n). The titles and descriptions are longer than the
  // record's fields of 32 and 512 units, so any search over these items also exercises the cut.
  void AddItems(const std::string& base, int n) {
    for (int i = 0; i < n; ++i) {
      CCloudSimUnits::Item item;
      item.fields = {{"id", Id(i + 1)}, {"t", std::string(40, 'T')}, {"d", std::string(600, 'D')}, {"vt", 3},
                     {"vn", 2}, {"pid", Id(0x99)}, {"pvn", 1}};
      // Warning units have no picture id in their records, so their items carry none either.
      if (base != "units/warnings") item.fields["i"] = "PIC" + std::to_string(i);
      // Times fall as ids rise (1000, 999, 998), so Id(1) is the newest and comes first in a page
      // sorted by time.
      item.timeMs = 1000 - i;
      // The content names its own id, so a test can tell from a downloaded file which unit was
      // served.
      item.data = "file " + Id(i + 1);
      units->AddCatalogueItem(base, item);
    }
  }
};
}  // namespace

TEST_F(DEZUVNetUnitEntriesTest, SearchesPassTotalAndOneRecordPerItem) {
  AddItems("units/dashboards", 25);
  AddItems("units/warnings", 3);
  AddItems("skins/dashboards", 1);

  DEZUVNetRecorder<OLCBNNetSearchMBUnitDone_t> boards;
  int total = -1, count = -1;
  std::vector<tagOLCBNUnitIdxWithPic_t> got;
  // The records are copied out here, so the checks after Wait do not depend on the array outliving
  // the completion.
  boards.OnDone([&](int, int t, int n, const tagOLCBNUnitIdxWithPic_t* r) {
    total = t;
    count = n;
    got.assign(r, r + n);
  });
  // The arguments after the context are offset, sort kind and page size. With 25 items and a page
  // of 20, the total must be 25 and the count 20.
  DEZUVNetSearchMBUnit(boards.Context(), 0, 1, 20, boards.Done());
  ASSERT_TRUE(boards.Wait());
  EXPECT_EQ(boards.Code(), 0);
  // The completion ran on the client's own thread, not on the caller's, which is why the results
  // may be read only after Wait.
  EXPECT_EQ(boards.Thread(), "ARHttpClient");
  EXPECT_EQ(total, 25);
  EXPECT_EQ(count, 20);
  EXPECT_EQ(DEZUVNetUuidToString(&got[0].unitId), Id(1));
  // The 40 characters given by AddItems come back as 31, and the 600 of the description as 511.
  EXPECT_EQ(U16(got[0].title, 32).size(), 31u);
  EXPECT_EQ(U16(got[0].desc, 512).size(), 511u);
  EXPECT_EQ(U16(got[0].picName, 64), u"PIC0");
  EXPECT_EQ(got[0].vehicleModel, 3);
  EXPECT_TRUE(Logged("OBDService::SearchMBUnit Begin Offset:0,SortKind=1,GetCnt=20"));
  EXPECT_TRUE(Logged("OBDService::SearchMBUnit Suc TotalCnt=25,CurCount=20"));

  DEZUVNetRecorder<OLCBNNetSearchWarnUnitDone_t> warn;
  std::vector<tagOLCBNUnitIdx_t> warnGot;
  warn.OnDone([&](int, int, int n, const tagOLCBNUnitIdx_t* r) { warnGot.assign(r, r + n); });
  // Offset 40 lies beyond the 3 warning units; this still counts as success, with no records.
  DEZUVNetSearchWarnUnit(warn.Context(), 40, 2, 20, warn.Done());
  ASSERT_TRUE(warn.Wait());
  EXPECT_EQ(warn.Code(), 0);
  EXPECT_TRUE(warnGot.empty());  // past the end: an empty page

  DEZUVNetRecorder<OLCBNNetSearchSkinDone_t> skins;
  DEZUVNetSearchSkin(skins.Context(), 0, 3, 5, skins.Done());
  ASSERT_TRUE(skins.Wait());

  std::vector<std::string> targets;
  for (const auto& r : sim.Received()) targets.push_back(r.target);
  // The sort kind picks the last part of the path: 1 is bytime, 2 is bydownloads and 3 is
  // byrecommends. Offset and page size go into the query unchanged.
  EXPECT_EQ(targets, (std::vector<std::string>{"units/dashboards/bytime?offset=0&limit=20",
                                               "units/warnings/bydownloads?offset=40&limit=20",
                                               "skins/dashboards/byrecommends?offset=0&limit=5"}));

  // Sort kinds outside 1-3 complete -4 before returning and send nothing.
  for (int kind : {0, 4, -1}) {
    DEZUVNetRecorder<OLCBNNetSearchDiagUnitDone_t> refused;
    DEZUVNetSearchDiagUnit(refused.Context(), 0, kind, 20, refused.Done());
    // There is no Wait here: the completion must already have run once when the entry returns.
    EXPECT_EQ(refused.Calls(), 1) << kind;
    EXPECT_EQ(refused.Code(), -4) << kind;
  }
  EXPECT_EQ(sim.Received().size(), 3u);
}

TEST_F(DEZUVNetUnitEntriesTest, SearchHandsOverNoMoreThanAsked) {
  AddItems("units/inspections", 5);
  // The simulator now answers with 30 items more than the page should hold. The caller asked for 2
  // and must be handed 2, whatever the service sends.
  sim.ScriptFault(CCloudSimFault::ExtraItems("units/inspections", 30));
  DEZUVNetRecorder<OLCBNNetSearchDiagUnitDone_t> diag;
  int count = -1;
  diag.OnDone([&](int, int, int n, const tagOLCBNUnitIdxWithPic_t*) { count = n; });
  DEZUVNetSearchDiagUnit(diag.Context(), 0, 1, 2, diag.Done());
  ASSERT_TRUE(diag.Wait());
  EXPECT_EQ(diag.Code(), 0);
  EXPECT_EQ(count, 2);
}

TEST_F(DEZUVNetUnitEntriesTest, FilesAreWrittenOrReportMinusOne) {
  AddItems("units/warnings", 1);
  AddItems("skins/dashboards", 1);
  const _taguuid_t id = DEZUVNetStringToUuid(Id(1));
  // Nothing in this test makes the staging folder before the download has to write into it.
  const std::string path = work + "/staging/unit.unit";
  DEZUVNetRecorder<OLCBNNetDownloadWarnUnitDone_t> warn;
  DEZUVNetDownloadWarnUnit(warn.Context(), &id, path.c_str(), warn.Done());
  ASSERT_TRUE(warn.Wait());
  EXPECT_EQ(warn.Code(), 0);
  EXPECT_EQ(ReadFile(path), "file " + Id(1));

  // A path that cannot be opened for writing: -1, whatever the kind.
  WriteFile(work + "/blocker", "x");
  // The parent of this path is a plain file, so the file beneath it cannot be created.
  const std::string bad = work + "/blocker/skin.unit";
  DEZUVNetRecorder<OLCBNNetDownLoadSkinDone_t> skin;
  DEZUVNetDownLoadSkin(skin.Context(), &id, bad.c_str(), skin.Done());
  ASSERT_TRUE(skin.Wait());
  EXPECT_EQ(skin.Code(), -1);
  // The service did hold this skin; the failure lies in saving it, and the code is -1 although an
  // answer came.
  EXPECT_TRUE(Logged("OBDService::DownLoadSkin Suc Fail"));
  DEZUVNetRecorder<OLCBNNetDownloadMBUnitDone_t> board;
  DEZUVNetDownloadMBUnit(board.Context(), &id, bad.c_str(), board.Done());
  ASSERT_TRUE(board.Wait());
  EXPECT_NE(board.Code(), 0);

  // A unit the service does not hold.
  const _taguuid_t missing = DEZUVNetStringToUuid(Id(0x77));
  DEZUVNetRecorder<OLCBNNetDownloadDiagUnitDone_t> diag;
  // The target is the path already written above, so this also checks that a failed download
  // neither empties nor removes an existing file.
  DEZUVNetDownloadDiagUnit(diag.Context(), &missing, path.c_str(), diag.Done());
  ASSERT_TRUE(diag.Wait());
  EXPECT_EQ(diag.Code(), -1);
  EXPECT_EQ(ReadFile(path), "file " + Id(1));  // the earlier file stays
}

TEST_F(DEZUVNetUnitEntriesTest, ListDownloadWritesFilesIntoTheWorkFolder) {
  Logon();
  const std::string a = Id(0xA), b = Id(0xB);
  // Unit 1 is used by vehicles a and b, unit 2 by b alone. Turned round into lists per vehicle
  // this gives the lengths 1 and 2 expected below.
  units->SetMyUnits("owner", "units/dashboards",
                    {{{{"id", Id(1)}, {"t", "one"}, {"s", 2}, {"vs", a + "," + b}}, std::string("first")},
                     {{{"id", Id(2)}, {"t", "two"}, {"s", 1}, {"vs", b}}, std::string("second")}},
                    0);
  // Holds copies of what the completion saw, so no check reads the record after the completion has
  // returned.
  struct Seen {
    int units = -1, vehicles = -1;
    std::vector<int> lengths;
    std::vector<std::string> files;
  } seen;
  DEZUVNetRecorder<OLCBNNetVIDownloadMyUnitsDone_t> rec;
  rec.OnDone([&](int code, const tagOLCBNMyUnits_t* u) {
    if (code != 0 || u == nullptr) return;
    seen.units = u->unitCount;
    seen.vehicles = u->vehicleCount;
    for (int j = 0; j < u->vehicleCount; ++j) seen.lengths.push_back(u->listLengths[j]);
    // The files are read inside the completion, which shows that they are complete by the time the
    // record is handed over.
    for (int i = 0; i < u->unitCount; ++i) seen.files.push_back(ReadFile(u->unitFiles[i]));
  });
  DEZUVNetVIDownloadMyUnits(rec.Context(), rec.Done());
  ASSERT_TRUE(rec.Wait());
  ASSERT_EQ(rec.Code(), 0);
  EXPECT_EQ(seen.units, 2);
  EXPECT_EQ(seen.vehicles, 2);
  EXPECT_EQ(seen.lengths, (std::vector<int>{1, 2}));
  EXPECT_EQ(seen.files, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(WorkFiles(), (std::vector<std::string>{Id(1), Id(2)}));
  EXPECT_TRUE(Logged("OBDService::VIDownloadMyUnits Suc"));

  // An id that would leave the work folder: -1, a null record, nothing written.
  units->SetMyUnits("owner", "units/warnings", {{{{"id", "../../x"}}, std::string("evil")}}, 0);
  DEZUVNetRecorder<OLCBNNetWarnDownloadMyUnitsDone_t> evil;
  // A non-null start value, never dereferenced, shows that the completion really passed null and
  // did not just leave the variable alone.
  const tagOLCBNMyUnits_t* handed = reinterpret_cast<const tagOLCBNMyUnits_t*>(1);
  evil.OnDone([&](int, const tagOLCBNMyUnits_t* u) { handed = u; });
  DEZUVNetWarnDownloadMyUnits(evil.Context(), evil.Done());
  ASSERT_TRUE(evil.Wait());
  EXPECT_EQ(evil.Code(), -1);
  EXPECT_EQ(handed, nullptr);
  EXPECT_EQ(WorkFiles(), (std::vector<std::string>{Id(1), Id(2)}));

  // An empty list: 0 units, 0 vehicles.
  DEZUVNetRecorder<OLCBNNetDiagDownloadMyUnitsDone_t> empty;
  // The sum is 0 only if both counts are, as neither is negative; a missing record gives -1 and so
  // cannot pass for an empty list.
  empty.OnDone([&](int, const tagOLCBNMyUnits_t* u) { seen.units = u ? u->unitCount + u->vehicleCount : -1; });
  DEZUVNetDiagDownloadMyUnits(empty.Context(), empty.Done());
  ASSERT_TRUE(empty.Wait());
  EXPECT_EQ(empty.Code(), 0);
  EXPECT_EQ(seen.units, 0);
}

TEST_F(DEZUVNetUnitEntriesTest, ListDownloadWithoutSessionFails) {
  DEZUVNetRecorder<OLCBNNetVIDownloadMyUnitsDone_t> rec;
  // Logon has not been called here, which is what sets this apart from the successful download of
  // the same list.
  DEZUVNetVIDownloadMyUnits(rec.Context(), rec.Done());
  ASSERT_TRUE(rec.Wait());
  EXPECT_EQ(rec.Code(), -1);
  EXPECT_TRUE(Logged("OBDService::VIDownloadMyUnits Fail"));
}

TEST_F(DEZUVNetUnitEntriesTest, ListUploadAndSyncTimes) {
  Logon();
  _taguuid_t ids[3] = {DEZUVNetStringToUuid(Id(1)), DEZUVNetStringToUuid(Id(2)), DEZUVNetStringToUuid(Id(3))};
  int32_t states[3] = {1, 2, 1};
  char paths[3][512] = {};
  char* files[3] = {paths[0], paths[1], paths[2]};
  tagOLCBNUnitIdx_t idx[3] = {};
  for (int i = 0; i < 3; ++i) {
    snprintf(paths[i], sizeof(paths[i]), "%s/u%d.unit", work.c_str(), i);
    WriteFile(paths[i], "unit " + std::to_string(i));
    idx[i].unitId = ids[i];
  }
  // With a vehicle count of 0 the three vehicle arrays may be null.
  tagOLCBNMyUnits_t list = {3, ids, states, files, idx, 0, nullptr, nullptr, nullptr};

  // The second file missing: -1 at once, nothing sent.
  std::filesystem::remove(paths[1]);
  DEZUVNetRecorder<OLCBNNetWarnUploadMyUnitsDone_t> missing;
  DEZUVNetWarnUploadMyUnits(missing.Context(), &list, missing.Done());
  // All files are read before a request is made, so the failure is reported inside the call and
  // needs no Wait.
  EXPECT_EQ(missing.Calls(), 1);
  EXPECT_EQ(missing.Code(), -1);
  EXPECT_TRUE(sim.Received().empty());

  // With the file back in place the same record is sent again, so the file alone made the
  // difference.
  WriteFile(paths[1], "unit 1");
  DEZUVNetRecorder<OLCBNNetWarnUploadMyUnitsDone_t> up;
  int uploaded = 0;
  up.OnDone([&](int, int t) { uploaded = t; });
  DEZUVNetWarnUploadMyUnits(up.Context(), &list, up.Done());
  ASSERT_TRUE(up.Wait());
  ASSERT_EQ(up.Code(), 0);
  const auto stored = units->MyUnits("owner", "units/warnings");
  ASSERT_EQ(stored.size(), 3u);
  // A unit without vehicles is sent with an empty "vs", not without the field.
  EXPECT_EQ(stored[0].fields["vs"], "");  // used by no vehicle
  EXPECT_EQ(*stored[1].data, "unit 1");
  // The service keeps milliseconds and the completion gets whole seconds, rounded down:
  // 1401609600123 would become 1401609600.
  EXPECT_EQ(uploaded, static_cast<int>(*units->LastUpdateMs("owner", "units/warnings") / 1000));
  EXPECT_TRUE(Logged("OBDService::WarnUploadMyUnits Suc syncTime=" + std::to_string(uploaded)));

  DEZUVNetRecorder<OLCBNNetWarnGetMyUnitsSyncTimeDone_t> time;
  int synced = 0;
  time.OnDone([&](int, int t) { synced = t; });
  DEZUVNetWarnGetMyUnitsSyncTime(time.Context(), time.Done());
  ASSERT_TRUE(time.Wait());
  EXPECT_EQ(time.Code(), 0);
  // Asking for the time afterwards must give the very value that the upload reported.
  EXPECT_EQ(synced, uploaded);

  // 2014-06-01T08:00:00.000Z is 1401609600.
  units->SetMyUnits("owner", "units/inspections", {}, 1401609600000);
  DEZUVNetRecorder<OLCBNNetDiagGetMyUnitsSyncTimeDone_t> fixed;
  fixed.OnDone([&](int, int t) { synced = t; });
  DEZUVNetDiagGetMyUnitsSyncTime(fixed.Context(), fixed.Done());
  ASSERT_TRUE(fixed.Wait());
  EXPECT_EQ(fixed.Code(), 0);
  EXPECT_EQ(synced, 1401609600);

  // None: "[]" with no parts.
  sim.ClearReceived();
  tagOLCBNMyUnits_t none = {};
  DEZUVNetRecorder<OLCBNNetVIUploadMyUnitsDone_t> empty;
  DEZUVNetVIUploadMyUnits(empty.Context(), &none, empty.Done());
  ASSERT_TRUE(empty.Wait());
  EXPECT_EQ(empty.Code(), 0);
  std::string json;
  std::vector<std::optional<std::string>> parts;
  // Splits the body into its JSON text and the binary parts that follow, so that both can be seen
  // to be empty.
  ASSERT_TRUE(CCloudSimReply::ReadJsonex(sim.Received().at(0).body, &json, &parts));
  EXPECT_EQ(json, "[]");
  EXPECT_TRUE(parts.empty());
}

TEST_F(DEZUVNetUnitEntriesTest, UnreadableSyncTimeIsAFailure) {
  // A service whose time is an empty text.
  CCloudSim other;
  other.AddResource("GET", "units/dashboards/lastupdatetime",
                    [](const httplib::Request&, CCloudSimReply& reply) { reply.JSON(""); });
  ASSERT_TRUE(other.Start(CCloudSimOptions()));
  // The shared client is released before the address changes, so that the next call makes a client
  // for the new simulator.
  OBDAPIClient::ReleaseSharedClient();
  OBDAPIClient::SetBaseURLString(other.BaseURL());
  DEZUVNetRecorder<OLCBNNetVIGetMyUnitsSyncTimeDone_t> rec;
  // Starts at a value no answer would give, so the 0 below must have been set by the completion.
  int synced = 77;
  rec.OnDone([&](int, int t) { synced = t; });
  DEZUVNetVIGetMyUnitsSyncTime(rec.Context(), rec.Done());
  ASSERT_TRUE(rec.Wait());
  EXPECT_EQ(rec.Code(), -1);
  EXPECT_EQ(synced, 0);
  // The client is let go before its simulator stops, and both happen before the local simulator
  // goes out of scope.
  OBDAPIClient::ReleaseSharedClient();
  other.Stop();
}

TEST_F(DEZUVNetUnitEntriesTest, PictureUploadKeeps63UnitsAndRefusesUnreadableFiles) {
  Logon();
  const _taguuid_t id = DEZUVNetStringToUuid(Id(5));
  const std::string picture = work + "/pic.png";
  WriteFile(picture, "png");
  DEZUVNetRecorder<OLCBNNetUploadMBUnitPicDone_t> rec;
  std::u16string name;
  // A null id is turned into a text of its own, so that it cannot be mistaken for an empty one.
  rec.OnDone([&](int, const char16_t* p) { name = p ? U16(p, 64) : u"(null)"; });
  DEZUVNetUploadMBUnitPic(rec.Context(), &id, picture.c_str(), rec.Done());
  ASSERT_TRUE(rec.Wait());
  EXPECT_EQ(rec.Code(), 0);
  ASSERT_EQ(name.size(), 32u);
  // Copying unit by unit is enough for an id of plain ASCII characters.
  std::string narrow(name.begin(), name.end());
  // The id handed to the completion must be the one under which the service stored the picture, so
  // it is used here to look the bytes up.
  EXPECT_EQ(units->Picture("units/dashboards", narrow), std::optional<std::string>("png"));

  // A picture id longer than the field keeps 63 units.
  CCloudSim other;
  other.AddResource("PUT", "units/inspections/(.+)/image",
                    [](const httplib::Request&, CCloudSimReply& reply) { reply.JSON(std::string(80, 'p')); });
  ASSERT_TRUE(other.Start(CCloudSimOptions()));
  OBDAPIClient::ReleaseSharedClient();
  OBDAPIClient::SetBaseURLString(other.BaseURL());
  DEZUVNetRecorder<OLCBNNetUploadDiagUnitPicDone_t> diag;
  // This slot hands its id over as an untyped pointer, so the test casts it back to UTF-16 text
  // before reading.
  diag.OnDone([&](int, const void* p) { name = p ? U16(static_cast<const char16_t*>(p), 64) : u"(null)"; });
  DEZUVNetUploadDiagUnitPic(diag.Context(), &id, picture.c_str(), diag.Done());
  ASSERT_TRUE(diag.Wait());
  EXPECT_EQ(diag.Code(), 0);
  EXPECT_EQ(name, std::u16string(63, u'p'));

  // An unreadable file: -1 at once, a null id, nothing sent.
  const std::string gone = work + "/gone.png";
  DEZUVNetRecorder<OLCBNNetUploadWarnUnitPicDone_t> warn;
  warn.OnDone([&](int, const void* p) { name = p ? u"set" : u"(null)"; });
  DEZUVNetUploadWarnUnitPic(warn.Context(), &id, gone.c_str(), warn.Done());
  EXPECT_EQ(warn.Calls(), 1);
  EXPECT_EQ(warn.Code(), -1);
  EXPECT_EQ(name, u"(null)");
  // The one request counted is the inspection picture above; the unreadable file added none.
  EXPECT_EQ(other.Received().size(), 1u);
  OBDAPIClient::ReleaseSharedClient();
  other.Stop();
}

TEST_F(DEZUVNetUnitEntriesTest, TableHoldsEveryUnitEntry) {
  tagOLCBNSinkMgr_t table;
  DEZUVNetFillSinkMgr(&table);
  // These comparisons catch entries put into the wrong slot, which the null checks below would not
  // notice.
  EXPECT_EQ(table.mb.SearchSkin, &DEZUVNetSearchSkin);
  EXPECT_EQ(table.mb.VIUploadMyUnits, &DEZUVNetVIUploadMyUnits);
  EXPECT_EQ(table.diag.SearchDiagUnit, &DEZUVNetSearchDiagUnit);
  EXPECT_EQ(table.diag.DiagUploadMyUnits, &DEZUVNetDiagUploadMyUnits);
  EXPECT_EQ(table.warn.SearchWarnUnit, &DEZUVNetSearchWarnUnit);
  EXPECT_EQ(table.warn.WarnUploadMyUnits, &DEZUVNetWarnUploadMyUnits);
  // Views the group as a plain array of pointers, so a slot added later is checked without naming
  // it. This works only while the group holds nothing but function pointers.
  const void* const* slots = reinterpret_cast<const void* const*>(&table.mb);
  for (size_t i = 0; i < sizeof(table.mb) / sizeof(void*); ++i) EXPECT_NE(slots[i], nullptr) << i;
  slots = reinterpret_cast<const void* const*>(&table.warn);
  for (size_t i = 0; i < sizeof(table.warn) / sizeof(void*); ++i) EXPECT_NE(slots[i], nullptr) << i;
}

TEST_F(DEZUVNetUnitEntriesTest, PicturesAreSavedByKind) {
  // These items have a picture id but no picture bytes.
  AddItems("units/dashboards", 1);  // picture "PIC0"
  CCloudSimUnits::Item skin;
  skin.fields = {{"id", Id(0x5C)}, {"i", "SKINPIC"}};
  skin.picture = CCloudSimUnits::SolidPng(4, 3, 0x00FF00FFu);
  units->AddCatalogueItem("skins/dashboards", skin);
  CCloudSimUnits::Item board;
  board.fields = {{"id", Id(1)}, {"i", "PIC0"}};
  board.picture = CCloudSimUnits::SolidPng(2, 2, 0xFF0000FFu);
  // This item has the id and picture id of the one made by AddItems, now with an image behind it.
  units->AddCatalogueItem("units/dashboards", board);

  const std::string boardPng = work + "/vi/unit_download/" + Id(1) + ".png";
  DEZUVNetRecorder<OLCBNNetDownloadMBUnitPicDone_t> rec;
  DEZUVNetDownloadMBUnitPic(rec.Context(), u"PIC0", boardPng.c_str(), rec.Done());
  ASSERT_TRUE(rec.Wait());
  EXPECT_EQ(rec.Code(), 0);
  // The first eight bytes of every PNG file are fixed, so comparing them shows that an image was
  // saved and not an error text.
  EXPECT_EQ(ReadFile(boardPng).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  const std::string skinPng = work + "/skin.png";
  DEZUVNetRecorder<OLCBNNetDownloadSkinPicDone_t> skinRec;
  DEZUVNetDownloadSkinPic(skinRec.Context(), u"SKINPIC", skinPng.c_str(), skinRec.Done());
  ASSERT_TRUE(skinRec.Wait());
  EXPECT_EQ(skinRec.Code(), 0);
  // The kind of entry decides the route: a skin's picture is asked for under skins, not under
  // units.
  EXPECT_EQ(sim.Received().back().target, "skins/dashboards/image/SKINPIC");

  // The warning slot's completion has a third value, null.
  DEZUVNetRecorder<OLCBNNetDownloadWarnUnitPicDone_t> warn;
  // Starts as non-null, so that the null below must have come from the completion.
  const void* value = reinterpret_cast<const void*>(1);
  warn.OnDone([&](int, const void* v) { value = v; });
  const std::string warnPng = work + "/warn.png";
  DEZUVNetDownloadWarnUnitPic(warn.Context(), u"NOPIC", warnPng.c_str(), warn.Done());
  ASSERT_TRUE(warn.Wait());
  // The service holds no such picture, so the download fails, but the completion still runs with
  // its third value and the request still went to the warnings route.
  EXPECT_NE(warn.Code(), 0);
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(sim.Received().back().target, "units/warnings/image/NOPIC");
}

// A warning picture download the service holds, then Stop: no completion
// comes, and the record the slot made for the call goes with the cancelled
// call (LeakSanitizer reports it otherwise). A later call still completes.
TEST_F(DEZUVNetUnitEntriesTest, AStoppedWarningPictureDownloadLeavesNothingBehind) {
  // Holds the answer back long enough for Stop to arrive while the call is still open.
  sim.ScriptFault(CCloudSimFault::Delay("units/warnings/image/", 400));
  const std::string png = work + "/held.png";
  {
    // The recorder lives only in this block, so a completion that came after Stop would reach an
    // object that is gone.
    DEZUVNetRecorder<OLCBNNetDownloadWarnUnitPicDone_t> held;
    DEZUVNetDownloadWarnUnitPic(held.Context(), u"HELD", png.c_str(), held.Done());
    DEZUVNetStop();
    EXPECT_EQ(held.Calls(), 0);
    // Stop must have closed the call by the time it returns; nothing here waits for that.
    EXPECT_EQ(DEZUVNetCalls::Shared().OpenCount(), 0);
  }
  // Calls are accepted again only after a new start, so this must come before the later download.
  DEZUVNetStart();
  DEZUVNetRecorder<OLCBNNetDownloadWarnUnitPicDone_t> later;
  DEZUVNetDownloadWarnUnitPic(later.Context(), u"NOPIC", png.c_str(), later.Done());
  ASSERT_TRUE(later.Wait());
  EXPECT_NE(later.Code(), 0);
  EXPECT_EQ(later.Calls(), 1);
}

// Every upload reads its file by one rule: an empty file, like a missing
// one, completes -1 at once and nothing reaches the service - a picture for
// a portrait as for a unit, a tour, a report, a unit of a list.
TEST_F(DEZUVNetUnitEntriesTest, NoUploadSendsAnEmptyFile) {
  Logon();
  // Removes whatever the logon sent, so that the final check covers the uploads alone.
  sim.ClearReceived();
  const std::string empty = work + "/empty.file";
  WriteFile(empty, "");
  const _taguuid_t id = DEZUVNetStringToUuid(Id(1));
  // Each case calls one upload entry on the file and answers its code once
  // the completion ran (or 1 when none ran before the entry returned).
  auto code = [](auto& rec) { return rec.Calls() == 1 ? rec.Code() : 1; };
  // One row for each upload entry: a name for the failure message and a function that makes the
  // call. The functions capture local variables by reference, so the table must not outlive this
  // test.
  const struct {
    const char* entry;
    std::function<int(const char*)> call;
  } cases[] = {
      {"UpdateUserPortrait",
       [&](const char* f) {
         // The recorder ends with this function, which is sound only because the completion has to
         // run before the entry returns. The same holds for the other rows.
         DEZUVNetRecorder<OLCBNNetUpdateUserPortraitDone_t> rec;
         DEZUVNetUpdateUserPortrait(rec.Context(), f, rec.Done());
         return code(rec);
       }},
      {"UpdateVehiclePortrait",
       [&](const char* f) {
         DEZUVNetRecorder<DEZUVNetPortraitUploadDone_t> rec;
         DEZUVNetUpdateVehiclePortrait(rec.Context(), &id, f, rec.Done());
         return code(rec);
       }},
      {"UploadMBUnitPic",
       [&](const char* f) {
         DEZUVNetRecorder<OLCBNNetUploadMBUnitPicDone_t> rec;
         DEZUVNetUploadMBUnitPic(rec.Context(), &id, f, rec.Done());
         return code(rec);
       }},
      {"UploadSample",
       [&](const char* f) {
         // An all-zero tour will do, as the file is what decides the outcome here.
         const tagOLCBNTourInfo_t tour{};
         DEZUVNetRecorder<OLCBNNetUploadSampleDone_t> rec;
         DEZUVNetUploadSample(rec.Context(), &id, &tour, f, rec.Done());
         return code(rec);
       }},
      {"UploadDiagReport",
       [&](const char* f) {
         const tagOLCBNDiagReport_t report{};
         DEZUVNetRecorder<OLCBNNetUploadDiagReportDone_t> rec;
         DEZUVNetUploadDiagReport(rec.Context(), &id, &id, &report, f, rec.Done());
         return code(rec);
       }},
      {"VIUploadMyUnits",
       [&](const char* f) {
         char path[512] = {};
         // The list takes writable paths, so the constant text is copied into a local buffer
         // first.
         snprintf(path, sizeof(path), "%s", f);
         char* files[1] = {path};
         _taguuid_t ids[1] = {id};
         int32_t states[1] = {1};
         tagOLCBNUnitIdx_t idx[1] = {};
         idx[0].unitId = id;
         // A list of one unit with no vehicles, so its file is the only thing that can be refused.
         const tagOLCBNMyUnits_t list = {1, ids, states, files, idx, 0, nullptr, nullptr, nullptr};
         DEZUVNetRecorder<OLCBNNetVIUploadMyUnitsDone_t> rec;
         DEZUVNetVIUploadMyUnits(rec.Context(), &list, rec.Done());
         return code(rec);
       }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(empty.c_str()), -1) << c.entry;
    EXPECT_EQ(c.call((work + "/missing.file").c_str()), -1) << c.entry;
  }
  // Six entries with two files each make twelve calls, and not one of them may have reached the
  // service.
  EXPECT_TRUE(sim.Received().empty());
}

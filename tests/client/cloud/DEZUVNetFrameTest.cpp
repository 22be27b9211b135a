// The frame of the network table's entries: one completion per request,
// error mapping, Begin and outcome lines, the head and notification entries,
// the id converters, the file writer and the table's filling.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "client/cloud/DEZUVNetCalls.h"
#include "client/cloud/DEZUVNetHead.h"
#include "client/cloud/DEZUVNetRequest.h"
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/DEZUVNetWriteFile.h"
#include "client/cloud/OBDAPIClient.h"
#include "tests/client/cloud/DEZUVNetLogCapture.h"
#include "tests/client/cloud/DEZUVNetRecorder.h"
#include "tools/cloud_sim/CCloudSim.h"
#include "tests/WaitKit.h"

namespace fs = std::filesystem;

namespace {

using CodeDone = int (*)(void*, int);
using SearchDone = int (*)(void*, int, int, int, const tagOLCBNTourInfo_t*);

// The calls object is shared by the whole process and remembers that it was stopped. Starting it
// before and after each test keeps a test that ended in the stopped state from failing the next
// one's entries. gtest makes a new fixture for each test, so log begins its capture anew as well.
class NetFrame : public ::testing::Test {
 protected:
  void SetUp() override { DEZUVNetCalls::Shared().Start(); }
  void TearDown() override { DEZUVNetCalls::Shared().Start(); }
  static std::vector<std::string> Log() { return DEZUVNetLogCapture::Lines(); }
  DEZUVNetLogCapture log;
};

// Domain and code are the same for each error made here, so a difference in the mapped code can
// come from the texts alone. The pairs are set in the order given, which the cases on precedence
// rely on.
ARError ErrorWith(std::vector<std::pair<std::string, std::string>> info) {
  ARError error("AFNetworkingErrorDomain", -1011);
  for (auto& entry : info) error.Set(entry.first, entry.second);
  return error;
}

// Two orders are told apart. Across texts the first one holding a known phrase wins: "nothing",
// then the password phrase, then the name phrase gives -24. Inside one text the phrases have a
// rank: the name phrase beats the password phrase (-25) and so does the offline phrase (-21),
// wherever they stand in it. Without a known phrase the code is -1.
TEST(NetMapError, PhrasesInOrderFirstTextDecides) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> info;
    int code;
  } cases[] = {
      {"no user information", {}, -1},
      {"unknown text", {{"NSLocalizedDescription", "Expected status code in (200-299), got 500"}}, -1},
      {"wrong password inside a longer text", {{"NSLocalizedRecoverySuggestion", "\"用户名或密码错误，请重试\""}}, -24},
      {"login name exists", {{"a", "该登录名已存在"}}, -25},
      {"offline", {{"NSLocalizedDescription", "似乎已断开与互联网的连接。"}}, -21},
      {"first matching text decides", {{"a", "nothing"}, {"b", "密码错误"}, {"c", "登录名已存在"}}, -24},
      {"within one text the name phrase comes first", {{"a", "密码错误 登录名已存在"}}, -25},
      {"offline before password within one text", {{"a", "密码错误；断开与互联网的连接"}}, -21},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DEZUVNetMapError(ErrorWith(c.info)), c.code) << c.what;
  }
}

TEST(NetMapError, RefusedConnectionIsOffline) {
  // A port nobody listens on: bind one, note it, close it.
  CCloudSim sim;
  ASSERT_TRUE(sim.Start(CCloudSimOptions()));
  // Read while the service still runs. After Stop the port is closed, and a connection to this
  // address is refused.
  const std::string url = sim.BaseURL();
  sim.Stop();
  ARHTTPClient client(url);
  std::mutex m;
  std::condition_variable cv;
  int code = 0;
  bool done = false;
  // The success block does nothing, so an unexpected success leaves done false and fails the wait
  // below. The failure block runs while the test thread waits, which is why code and done are
  // written under the mutex.
  client.GetPath(
      "anything", [&](const CHttpRequest&, const CHttpResponse&, const std::vector<uint8_t>&) {},
      [&](const CHttpRequest&, const CHttpResponse&, const ARError& error) {
        std::lock_guard<std::mutex> lock(m);
        code = DEZUVNetMapError(error);
        done = true;
        cv.notify_all();
      });
  std::unique_lock<std::mutex> lock(m);
  ASSERT_TRUE(cv.wait_for(lock, std::chrono::duration<double>(kvtest::kWaitSeconds), [&] { return done; }));
  EXPECT_EQ(code, -21);
}

TEST_F(NetFrame, HeadEntries) {
  EXPECT_EQ(DEZUVNetStart(), 0);
  EXPECT_EQ(DEZUVNetPause(), 0);
  EXPECT_EQ(DEZUVNetResume(), 0);
  EXPECT_EQ(DEZUVNetStop(), 0);
  // Started again so that the stopped state cannot be the source of the -1 expected from the two
  // device entries below.
  EXPECT_EQ(DEZUVNetStart(), 0);

  DEZUVNetRecorder<OLCBNNetSearchDeviceVersionDone_t> version;
  // Begins as a real text, so the nullptr found later has to have come from the completion.
  const char16_t* text = u"x";
  version.OnDone([&](int, const char16_t* v) { text = v; });
  EXPECT_EQ(DEZUVNetSearchDeviceVersion(version.Context(), version.Done()), -1);
  EXPECT_EQ(version.Calls(), 1);  // before the entry returned
  EXPECT_EQ(version.Code(), -1);
  EXPECT_EQ(text, nullptr);
  // The completion ran on the caller's own thread, inside the entry, so no wait is needed before
  // reading the results.
  EXPECT_EQ(version.ThreadId(), std::this_thread::get_id());

  DEZUVNetRecorder<OLCBNNetDownloadDeviceSoftwareDone_t> software;
  EXPECT_EQ(DEZUVNetDownloadDeviceSoftware(software.Context(), "/tmp/x", software.Done()), -1);
  EXPECT_EQ(software.Calls(), 1);
  EXPECT_EQ(software.Code(), -1);
}

TEST_F(NetFrame, NotificationEntriesCompleteAtOnce) {
  DEZUVNetRecorder<OLCBNNetSearchNotifyDone_t> search;
  // Any address other than null will do as a start; the completion has to replace it with nullptr.
  const void* value = &search;
  search.OnDone([&](int, const void* v) { value = v; });
  DEZUVNetSearchNotify(search.Context(), nullptr, nullptr, search.Done());
  EXPECT_EQ(search.Calls(), 1);
  EXPECT_EQ(search.Code(), 0);
  EXPECT_EQ(value, nullptr);

  // Nothing at the service answers this one: it must not hang its request.
  DEZUVNetRecorder<OLCBNNetNotifyRequest2Done_t> second;
  DEZUVNetNotifyRequest2(second.Context(), nullptr, nullptr, second.Done());
  EXPECT_EQ(second.Calls(), 1);
  EXPECT_EQ(second.Code(), -1);
  // Both requests are closed, not just answered: an entry that completed but left its call open
  // would be counted here.
  EXPECT_EQ(DEZUVNetCalls::Shared().OpenCount(), 0);
}

TEST_F(NetFrame, OneCompletionPerRequestAndLogLines) {
  DEZUVNetRecorder<SearchDone> rec;
  std::vector<tagOLCBNTourInfo_t> seen;
  rec.OnDone([&](int, int, int count, const tagOLCBNTourInfo_t* tours) {
    // The records are copied because the array belongs to the entry's block below and is gone once
    // that block returns.
    seen.assign(tours, tours + count);
  });
  // The text after the name is formatted beforehand and logged as the first line, before the block
  // runs. The static_cast picks the completion signature that DEZUVNetRequest is then made for.
  DEZUVNetEntryWithBegin(rec.Context(), static_cast<SearchDone>(rec.Done()), "SearchSamples",
                         DEZUVNetFormat(" Begin offset=%d", 5), [](const DEZUVNetRequest<SearchDone>& req) {
                           std::vector<tagOLCBNTourInfo_t> tours(2);
                           memset(tours.data(), 0, sizeof(tagOLCBNTourInfo_t) * 2);
                           tours[1].startTime = 77;
                           // The arguments are code, total, count and records: 9 found in all, 2
                           // handed over. True means that this call was the one that reached the
                           // caller.
                           EXPECT_TRUE(req.Complete(0, 9, 2, tours.data()));
                           req.Log(" Suc totalCnt=%d,curCount=%d", 9, 2);
                           EXPECT_FALSE(req.Complete(0, 0, 0, nullptr));  // a second one is dropped
                           EXPECT_FALSE(req.FailCode(-1));
                         });
  EXPECT_EQ(rec.Calls(), 1);
  EXPECT_EQ(rec.Code(), 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].startTime, 77);
  // The whole log is compared, so this also shows that the dropped Complete and the late FailCode
  // added no line.
  EXPECT_EQ(Log(), (std::vector<std::string>{"OBDService::SearchSamples Begin offset=5",
                                             "OBDService::SearchSamples Suc totalCnt=9,curCount=2"}));
}

TEST_F(NetFrame, NothingThrownLeavesAnEntryOrABlock) {
  DEZUVNetRecorder<CodeDone> thrown;
  // The block throws before completing anything, so the entry has to catch it and give the -1
  // itself; an entry that let it through would leave its caller without an answer.
  EXPECT_NO_THROW(DEZUVNetEntry(thrown.Context(), thrown.Done(), "Logoff", [](const DEZUVNetRequest<CodeDone>&) {
    throw std::runtime_error("converter failed");
  }));
  EXPECT_EQ(thrown.Calls(), 1);
  EXPECT_EQ(thrown.Code(), -1);

  // Completed, then a throw: still one completion, with its code.
  DEZUVNetRecorder<CodeDone> late;
  DEZUVNetEntry(late.Context(), late.Done(), "Logoff", [](const DEZUVNetRequest<CodeDone>& req) {
    req.Succeed();
    throw std::runtime_error("after");
  });
  EXPECT_EQ(late.Calls(), 1);
  EXPECT_EQ(late.Code(), 0);

  // A guarded block that throws, as on the client's queue.
  DEZUVNetRecorder<CodeDone> block;
  // Keeps the guarded block beyond the entry's return, as a transfer still under way would.
  std::function<void(int)> saved;
  DEZUVNetEntry(block.Context(), block.Done(), "Logoff", [&](const DEZUVNetRequest<CodeDone>& req) {
    saved = req.Guard([](int) { throw std::bad_alloc(); });
  });
  // The saved block holds the request open, so returning from the entry does not complete it.
  EXPECT_EQ(block.Calls(), 0);
  // The argument is passed through to the guarded function. What that throws stays inside the
  // guard and becomes a completion with -1.
  EXPECT_NO_THROW(saved(1));
  EXPECT_EQ(block.Calls(), 1);
  EXPECT_EQ(block.Code(), -1);
}

// A request may be copied, and the call stays open while a copy exists. When the last one goes
// without a completion, the caller gets -1, so a forgotten path in an entry cannot leave the
// caller waiting for ever.
TEST_F(NetFrame, ARequestDroppedWithoutACompletionEndsWithMinusOne) {
  // An entry that starts nothing.
  DEZUVNetRecorder<SearchDone> forgot;
  std::vector<int> counts;
  forgot.OnDone([&](int, int total, int count, const tagOLCBNTourInfo_t* tours) {
    counts = {total, count, tours == nullptr ? 0 : 1};
  });
  DEZUVNetEntry(forgot.Context(), static_cast<SearchDone>(forgot.Done()), "SearchSamples",
                [](const DEZUVNetRequest<SearchDone>&) {});
  EXPECT_EQ(forgot.Calls(), 1);
  EXPECT_EQ(forgot.Code(), -1);
  // The arguments after the code are filled too: total 0, count 0 and no records. The vector began
  // empty, so three zeros also show that the callback ran.
  EXPECT_EQ(counts, (std::vector<int>{0, 0, 0}));

  // A block that is thrown away unrun (its transfer was dropped).
  DEZUVNetRecorder<CodeDone> dropped;
  // Held through a pointer so that the test chooses the moment the block, and the copy of req
  // inside it, is destroyed.
  auto block = std::make_unique<std::function<void()>>();
  DEZUVNetEntry(dropped.Context(), dropped.Done(), "Logoff", [&](const DEZUVNetRequest<CodeDone>& req) {
    *block = req.Guard([req] { req.Succeed(); });
  });
  // Still open here: the entry's own request is gone, but the copies inside the stored block are
  // not.
  EXPECT_EQ(dropped.Calls(), 0);
  block.reset();
  EXPECT_EQ(dropped.Calls(), 1);
  EXPECT_EQ(dropped.Code(), -1);
  EXPECT_EQ(DEZUVNetCalls::Shared().OpenCount(), 0);
}

// One FailBlock turns into whichever callback type it is assigned to: here the client's with
// request, response, error and JSON, then one that takes just the error. Both find the ARError
// among their arguments and map its texts.
TEST_F(NetFrame, FailBlockMapsTheErrorOfAnySignature) {
  DEZUVNetRecorder<CodeDone> rec;
  ARHTTPClient::Failure failure;
  DEZUVNetEntry(rec.Context(), rec.Done(), "Logon",
                [&](const DEZUVNetRequest<CodeDone>& req) { failure = req.FailBlock(); });
  failure(CHttpRequest(), CHttpResponse(), ErrorWith({{"x", "密码错误"}}), nlohmann::json());
  EXPECT_EQ(rec.Code(), -24);
  // Failing through the block also writes the entry's outcome line, under the name given to
  // DEZUVNetEntry.
  EXPECT_EQ(Log().back(), "OBDService::Logon Fail");

  DEZUVNetRecorder<CodeDone> plain;
  std::function<void(const ARError&)> simple;
  DEZUVNetEntry(plain.Context(), plain.Done(), "Logon",
                [&](const DEZUVNetRequest<CodeDone>& req) { simple = req.FailBlock(); });
  simple(ErrorWith({}));
  EXPECT_EQ(plain.Code(), -1);
}

TEST_F(NetFrame, StopDropsOpenCallsAndFailsNewOnesUntilStart) {
  // An empty function stands in for the cancelling of transfers, so that the bookkeeping of calls
  // is tested without the client. It is set back to nullptr at the end because the calls object
  // outlives the test.
  DEZUVNetCalls::Shared().SetCancelTransfers([] {});
  DEZUVNetRecorder<CodeDone> held;
  std::optional<DEZUVNetRequest<CodeDone>> kept;
  // The copy in kept outlives the entry and holds its call open, like a request waiting for the
  // service.
  DEZUVNetEntry(held.Context(), held.Done(), "Logoff", [&](const DEZUVNetRequest<CodeDone>& req) { kept = req; });
  EXPECT_EQ(DEZUVNetCalls::Shared().OpenCount(), 1);
  DEZUVNetStop();
  EXPECT_FALSE(kept->Succeed());  // an answer after Stop reaches nobody
  // Stop itself completes nothing: an open call is dropped silently, while a call made during the
  // stop is answered with -1 as shown next.
  EXPECT_EQ(held.Calls(), 0);

  DEZUVNetRecorder<CodeDone> during;
  bool ran = false;
  DEZUVNetEntry(during.Context(), during.Done(), "Logoff", [&](const DEZUVNetRequest<CodeDone>&) { ran = true; });
  // The block is not run at all while stopped, so no work is begun that would need cancelling.
  EXPECT_FALSE(ran);
  EXPECT_EQ(during.Calls(), 1);
  EXPECT_EQ(during.Code(), -1);

  DEZUVNetStart();
  DEZUVNetRecorder<CodeDone> after;
  DEZUVNetEntry(after.Context(), after.Done(), "Logoff", [](const DEZUVNetRequest<CodeDone>& req) { req.Succeed(); });
  EXPECT_EQ(after.Code(), 0);
  // Start does not revive old calls. An answer that belongs to the time before Stop stays dropped,
  // even though new requests complete again.
  EXPECT_FALSE(kept->Succeed());  // still cancelled
  DEZUVNetCalls::Shared().SetCancelTransfers(nullptr);
}

// Three threads take part: answer runs the completion and is held inside it, stopper calls Stop
// meanwhile, and the test thread lets the completion go. Without the wait in Stop, the online
// logic could be torn down while a completion still uses it.
TEST_F(NetFrame, StopWaitsForARunningCompletion) {
  DEZUVNetCalls::Shared().SetCancelTransfers([] {});
  std::mutex m;
  std::condition_variable cv;
  // The flags are shared by the three threads and are read and written under m.
  bool inside = false, release = false, finished = false;
  DEZUVNetRecorder<CodeDone> rec;
  rec.OnDone([&](int) {
    std::unique_lock<std::mutex> lock(m);
    inside = true;
    cv.notify_all();
    // Waiting gives m up, so the test thread can set release while the completion is still
    // running.
    cv.wait(lock, [&] { return release; });
    finished = true;
  });
  std::optional<DEZUVNetRequest<CodeDone>> kept;
  DEZUVNetEntry(rec.Context(), rec.Done(), "Logoff", [&](const DEZUVNetRequest<CodeDone>& req) { kept = req; });
  std::thread answer([&] { kept->Succeed(); });
  {
    std::unique_lock<std::mutex> lock(m);
    // Stop must not be called before the completion has begun; otherwise it would drop the open
    // call, and nothing would set inside or finished.
    cv.wait(lock, [&] { return inside; });
  }
  // Stop blocks until the completion is over, so it needs a thread of its own: called from the
  // test thread, it would keep release from being set.
  std::thread stopper([&] {
    DEZUVNetStop();
    std::lock_guard<std::mutex> lock(m);
    EXPECT_TRUE(finished);  // Stop returned only after the completion did
  });
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
  }
  cv.notify_all();
  // Both threads use locals of this test by reference, so they are joined before the test returns.
  stopper.join();
  answer.join();
  DEZUVNetCalls::Shared().SetCancelTransfers(nullptr);
}

// The text form has 32 hex digits in capitals without separators. Unusable input, be it empty,
// null or not hex, gives the zero id instead of an error, so a caller cannot tell it from a real
// zero id.
TEST(NetUuid, TextsAndBack) {
  _taguuid_t zero;
  memset(&zero, 0, sizeof(zero));
  EXPECT_EQ(DEZUVNetUuidToString(&zero), "00000000000000000000000000000000");
  _taguuid_t id = DEZUVNetStringToUuid(std::string());
  EXPECT_EQ(memcmp(&id, &zero, sizeof(id)), 0);
  id = DEZUVNetStringToUuid(static_cast<const char16_t*>(nullptr));
  EXPECT_EQ(memcmp(&id, &zero, sizeof(id)), 0);

  const std::string text = "0123456789ABCDEF0123456789ABCDEF";
  id = DEZUVNetStringToUuid(text);
  // The first eight digits form Data1 as a number, and the last two digits, EF, are the last byte
  // of Data4.
  EXPECT_EQ(id.Data1, 0x01234567u);
  EXPECT_EQ(id.Data4[7], 0xEF);
  EXPECT_EQ(DEZUVNetUuidToString(&id), text);
  // Small letters read like capitals, and whatever follows the 32nd digit is left out.
  _taguuid_t wide = DEZUVNetStringToUuid(u"0123456789abcdef0123456789ABCDEF-and-more");
  EXPECT_EQ(memcmp(&wide, &id, sizeof(id)), 0);
  _taguuid_t junk = DEZUVNetStringToUuid(std::string("zz"));
  EXPECT_EQ(memcmp(&junk, &zero, sizeof(id)), 0);
}

// The process id in the folder's name keeps test processes running side by side apart. SetUp
// removes a leftover folder but does not make a new one: the tests need it absent to see when the
// writer makes folders and when it does not.
class NetWriteFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kv_net_write_" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    // The hook is global to the process, so it is taken out even when a test ended early at a
    // failed check.
    DEZUVNetSetWriteFileHook(nullptr);
    fs::remove_all(dir);
  }
  // A file that cannot be opened reads as an empty text too, so an empty result alone does not
  // show that the file exists.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts regular files directly in the folder and leaves subfolders out. The folder has to
  // exist, as the iterator throws otherwise.
  size_t FilesIn(const fs::path& folder) {
    size_t n = 0;
    for (auto& e : fs::directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
    return n;
  }
  fs::path dir;
};

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Writes half of what it is given, as a full disk would.
int32_t HalfWrite(const void* data, int32_t n, FILE* f) {
  // Of the 22 bytes of "a longer third version" it writes 11 and returns 11; the writer learns of
  // the cut from that smaller number.
  const int32_t half = n / 2;
  return static_cast<int32_t>(fwrite(data, 1, static_cast<size_t>(half), f));
}

TEST_F(NetWriteFile, NewFolderReplaceAndCutWrite) {
  // Neither dir nor its two subfolders exist yet, so the first write has to make them.
  const fs::path file = dir / "a" / "b" / "pic.png";
  EXPECT_EQ(DEZUVNetWriteFile(Bytes("first"), file.string()), 1);
  EXPECT_EQ(Read(file), "first");
  EXPECT_EQ(DEZUVNetWriteFile(Bytes("second!"), file.string()), 1);
  EXPECT_EQ(Read(file), "second!");

  DEZUVNetSetWriteFileHook(HalfWrite);
  // The short write gives 0, and the old content has to survive it. Writing straight into the file
  // would already have destroyed "second!" by then.
  EXPECT_EQ(DEZUVNetWriteFile(Bytes("a longer third version"), file.string()), 0);
  EXPECT_EQ(Read(file), "second!");  // the earlier file is kept whole
  EXPECT_EQ(FilesIn(file.parent_path()), 1u);  // no temporary file left
  DEZUVNetSetWriteFileHook(nullptr);

  // No bytes is a valid content: the call succeeds and replaces the earlier file with an empty
  // one.
  EXPECT_EQ(DEZUVNetWriteFile(std::vector<uint8_t>(), file.string()), 1);
  EXPECT_EQ(Read(file), "");
}

TEST_F(NetWriteFile, PathLimits) {
  std::string longPath = dir.string() + "/";
  while (longPath.size() < 512) longPath += "d123456789/";
  // The loop passes 512 characters by up to one piece; the cut brings the path to exactly 512, a
  // length the writer already refuses.
  longPath.resize(512);
  EXPECT_EQ(DEZUVNetWriteFile(Bytes("x"), longPath), 0);
  EXPECT_EQ(DEZUVNetWriteFile(Bytes("x"), std::string()), 0);
  // Refused before any folder was made, not after a failed open.
  EXPECT_FALSE(fs::exists(dir));
  // A folder in the way is no file.
  fs::create_directories(dir / "taken");
  EXPECT_EQ(DEZUVNetWriteFile(Bytes("x"), (dir / "taken").string()), 0);
  // The failed write left no file beside the folder that was in the way.
  EXPECT_EQ(FilesIn(dir), 0u);
}

TEST(NetSinkMgr, HeadAndNotificationSlots) {
  tagOLCBNSinkMgr_t table;
  // A pattern that is neither zero nor an entry's address, so a slot that the filling forgot
  // cannot pass the comparisons below.
  memset(&table, 0xAB, sizeof(table));
  DEZUVNetFillSinkMgr(&table);
  EXPECT_EQ(table.Start, &DEZUVNetStart);
  EXPECT_EQ(table.Stop, &DEZUVNetStop);
  EXPECT_EQ(table.Pause, &DEZUVNetPause);
  EXPECT_EQ(table.Resume, &DEZUVNetResume);
  EXPECT_EQ(table.SearchDeviceVersion, &DEZUVNetSearchDeviceVersion);
  EXPECT_EQ(table.DownloadDeviceSoftware, &DEZUVNetDownloadDeviceSoftware);
  EXPECT_EQ(table.notify.SearchNotify, &DEZUVNetSearchNotify);
  EXPECT_EQ(table.notify.NotifyRequest2, &DEZUVNetNotifyRequest2);
}

// A completion that never comes fails the recorder's wait, naming it, rather
// than holding the suite until its own timeout.
TEST(NetRecorder, ALostCompletionFailsTheWaitNamingIt) {
  DEZUVNetRecorder<CodeDone> lost;
  // No entry was started, so nothing can complete. A wait of 0 reports this at once, and the
  // result is kept as an object so that its message can be read without failing this test.
  const ::testing::AssertionResult waited = lost.Wait(0);
  EXPECT_FALSE(waited);
  EXPECT_NE(std::string(waited.message()).find("the entry's completion"), std::string::npos) << waited.message();
  EXPECT_EQ(lost.Calls(), 0);
}

}  // namespace

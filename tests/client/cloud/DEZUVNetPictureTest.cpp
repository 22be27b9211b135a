// The picture download of the picture entries against the loopback service:
// pictures saved as PNG, the cache answering before the entry returns, what
// is not a picture, the pixel limit, and Stop with calls in flight.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "client/cloud/DEZUVNetCalls.h"
#include "client/cloud/DEZUVNetHead.h"
#include "client/cloud/DEZUVNetPicture.h"
#include "client/cloud/DEZUVNetWriteFile.h"
#include "client/cloud/OBDAPIClient.h"
#include "online/core/net/OLCBNSinkMgr.h"
#include "platform/image/CImageCodec.h"
#include "tests/client/cloud/DEZUVNetLogCapture.h"
#include "tests/client/cloud/DEZUVNetRecorder.h"
#include "tests/platform/image/ImageTestKit.h"
#include "tools/cloud_sim/CCloudSim.h"
#include "tests/WaitKit.h"

namespace fs = std::filesystem;

namespace {

using PicRecorder = DEZUVNetRecorder<OLCBNNetDownloadSkinPicDone_t>;

// Handed to DEZUVNetDownloadPicture by TestDownloadPic on every call. A test may change it to
// imitate another kind of entry; SetUp puts the defaults back, so a change does not reach the next
// test.
DEZUVNetPictureTexts g_texts;

// A picture entry as the unit and skin entries make them: the picture's
// name is the last part of its path under pics/.
int TestDownloadPic(void* context, const char16_t* picName, const char* dstFile, OLCBNNetDownloadSkinPicDone_t done) {
  // Each UTF-16 unit is narrowed to one byte, so the names used here must be ASCII. A null or
  // empty picName gives the path "pics/" alone.
  std::string name;
  for (const char16_t* p = picName; p != nullptr && *p != 0; ++p) name += static_cast<char>(*p);
  // The name given here is the one that shows up in the log lines, as in
  // "OBDService::DownloadSkinPic Begin".
  return DEZUVNetEntry(context, done, "DownloadSkinPic", [&](const DEZUVNetPictureRequest& req) {
    DEZUVNetDownloadPicture(req, "pics/" + name, dstFile, g_texts);
  });
}

// Built from the whole range, not from a C string, so the zero bytes inside a picture survive.
std::string Str(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// ru_maxrss is the high-water mark of the process, in KB on Linux. It does not fall when memory is
// freed, so the difference of two readings shows how far the peak was pushed up in between.
long PeakRssKB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

class NetPicture : public ::testing::Test {
 protected:
  // The resources are added before the service starts, and the state shared by the whole process
  // (client, cache, texts) is reset so that no test sees what an earlier one left.
  void SetUp() override {
    ASSERT_TRUE(CImageCodec::EncodePNG(imagetest::Pattern(12, 9), &png));
    ASSERT_TRUE(CImageCodec::EncodeJPEG(imagetest::Pattern(16, 8), 95, &jpeg));
    sim.AddResource("GET", R"(pics/(\w+))", [this](const httplib::Request& req, CCloudSimReply& reply) {
      const std::string name = req.matches[1];
      // png and png2 answer with the same bytes, so they differ in their URL alone; the cache test
      // needs two pictures of equal size.
      if (name == "png" || name == "png2") reply.Raw(200, "image/png", Str(png));
      else if (name == "jpeg") reply.Raw(200, "image/jpeg", Str(jpeg));
      else if (name == "html") reply.Raw(200, "text/html", "<html>not a picture</html>");
      else if (name == "huge") reply.Raw(200, "image/png", Str(imagetest::HugePNG(30000, 30000)));
      else if (name == "gif") reply.Raw(200, "image/gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;");
      else if (name == "password") reply.Fail(403, "用户名或密码错误");
      else reply.Fail(404, "no such picture");
    });
    // Holds its reply until Release() or for 20 seconds. The count goes up under the lock before
    // the wait, and the wait gives up the lock, so several handlers can be held at once and a test
    // can wait for their number.
    sim.AddResource("GET", R"(held/(\w+))", [this](const httplib::Request&, CCloudSimReply& reply) {
      std::unique_lock<std::mutex> lock(holdMutex);
      ++held;
      holdCv.notify_all();
      holdCv.wait_for(lock, std::chrono::seconds(20), [&] { return released; });
      reply.Raw(200, "image/png", Str(png));
    });
    ASSERT_TRUE(sim.Start(CCloudSimOptions()));
    OBDAPIClient::SetBaseURLString(sim.BaseURL());
    OBDAPIClient::ReleaseSharedClient();
    // A picture left from an earlier test would be answered without a request and spoil the counts
    // taken from sim.Received().
    DEZUVNetClearPictureCache();
    DEZUVNetStart();
    // The process id keeps test processes running side by side apart. The folder is removed but
    // not created here, so a download has to make the folders of its file itself.
    dir = fs::temp_directory_path() / ("kv_net_pic_" + std::to_string(getpid()));
    fs::remove_all(dir);
    g_texts = DEZUVNetPictureTexts();
    // Set last: its constructor empties the store, so a test's lines begin with its own first
    // entry.
    log = std::make_unique<DEZUVNetLogCapture>();
  }
  // Release comes first so that held handlers can finish before sim.Stop(). DEZUVNetStart, the
  // cache and the default limits undo what single tests changed.
  void TearDown() override {
    Release();
    DEZUVNetStart();
    OBDAPIClient::ReleaseSharedClient();
    sim.Stop();
    DEZUVNetClearPictureCache();
    DEZUVNetSetPictureLimits(DEZUVNetPictureLimits());
    log.reset();
    fs::remove_all(dir);
  }
  void Release() {
    {
      // The flag is set under the mutex; otherwise a handler that has just tested it but does not
      // wait yet could miss the notification and sit out its 20 seconds.
      std::lock_guard<std::mutex> lock(holdMutex);
      released = true;
    }
    holdCv.notify_all();
  }
  // The outcome line follows the completion on the client's queue.
  static std::vector<std::string> Log() {
    // Without this wait the last line could still be "Begin" when a test looks for the outcome.
    OBDAPIClient::SharedClient().MyQueue()->WaitIdle();
    return DEZUVNetLogCapture::Lines();
  }
  // The path text is a temporary that ends with this statement, so the pointer is good only until
  // the entry returns.
  int Download(PicRecorder& rec, const char16_t* name, const fs::path& file) {
    return TestDownloadPic(rec.Context(), name, file.string().c_str(), rec.Done());
  }
  // A file that cannot be opened reads as an empty vector, so a missing picture shows up as a
  // failed comparison and not as an exception.
  static std::vector<uint8_t> Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  CCloudSim sim;
  std::unique_ptr<DEZUVNetLogCapture> log;
  std::vector<uint8_t> png, jpeg;
  fs::path dir;
  std::mutex holdMutex;
  std::condition_variable holdCv;
  // Counts the requests that reached held/ and is not lowered when they are answered; guarded by
  // holdMutex, as is released.
  int held = 0;
  bool released = false;
};

TEST_F(NetPicture, SavedAsPNGIntoANewFolderThenServedFromTheCache) {
  const fs::path file = dir / "new" / "folder" / "skin.png";
  PicRecorder first;
  Download(first, u"png", file);
  ASSERT_TRUE(first.Wait());
  EXPECT_EQ(first.Code(), 0);
  EXPECT_EQ(first.Thread(), "ARHttpClient");
  CImage saved;
  ASSERT_EQ(CImageCodec::Decode(Read(file), CImageLimits(), &saved), kImageOK);
  EXPECT_EQ(Read(file), png);  // our own PNG of the same pixels
  EXPECT_EQ(Log(), (std::vector<std::string>{"OBDService::DownloadSkinPic Begin", "OBDService::DownloadSkinPic Suc"}));

  // The same URL again: answered from memory before the entry returns.
  const fs::path second = dir / "again.png";
  PicRecorder again;
  Download(again, u"png", second);
  // Read without Wait() on purpose: the completion must have run inside the call, and the thread
  // id below confirms it ran on the caller's thread.
  EXPECT_EQ(again.Calls(), 1);
  EXPECT_EQ(again.Code(), 0);
  EXPECT_EQ(again.ThreadId(), std::this_thread::get_id());
  EXPECT_EQ(Read(second), png);
  // Two downloads but one request, so the second did not reach the service.
  EXPECT_EQ(sim.Received().size(), 1u);
}

TEST_F(NetPicture, JPEGIsWrittenAgainAsPNG) {
  const fs::path file = dir / "unit.pic";
  PicRecorder rec;
  Download(rec, u"jpeg", file);
  ASSERT_TRUE(rec.Wait());
  ASSERT_EQ(rec.Code(), 0);
  const std::vector<uint8_t> bytes = Read(file);
  // The format is judged by the bytes; the ".pic" extension plays no part.
  EXPECT_EQ(CImageCodec::Sniff(bytes.data(), bytes.size()), kImageFormatPNG);
  CImage fromFile, fromJPEG;
  ASSERT_EQ(CImageCodec::Decode(bytes, CImageLimits(), &fromFile), kImageOK);
  // The reference is the decoded JPEG and not the pattern, because JPEG loses detail even at
  // quality 95 while writing PNG must not lose any more.
  ASSERT_EQ(CImageCodec::Decode(jpeg, CImageLimits(), &fromJPEG), kImageOK);
  EXPECT_EQ(memcmp(fromFile.Pixels(), fromJPEG.Pixels(), fromJPEG.ByteSize()), 0);
}

TEST_F(NetPicture, WhatIsNotAPictureFails) {
  struct Case {
    // html and gif arrive with status 200 and fail by their content; missing is a plain 404. The
    // password text of a 403 is told apart from the other failures and gives -24 instead of -1.
    const char16_t* name;
    int code;
  } cases[] = {{u"html", -1}, {u"gif", -1}, {u"missing", -1}, {u"password", -24}};
  for (const Case& c : cases) {
    const fs::path file = dir / "never.png";
    PicRecorder rec;
    Download(rec, c.name, file);
    ASSERT_TRUE(rec.Wait());
    EXPECT_EQ(rec.Code(), c.code);
    EXPECT_EQ(rec.Calls(), 1);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Log().back(), "OBDService::DownloadSkinPic Fail");
  }
}

// 30000 by 30000 pixels at 4 bytes each would take 3.6 GB. Growth under 64 MB shows that the
// picture is refused by its size before its pixels are unpacked.
TEST_F(NetPicture, AHugePictureOfAFewKBIsRefusedAtBoundedMemory) {
  const long before = PeakRssKB();
  PicRecorder rec;
  Download(rec, u"huge", dir / "huge.png");
  ASSERT_TRUE(rec.Wait());
  EXPECT_EQ(rec.Code(), -1);
  EXPECT_LT(PeakRssKB() - before, 64 * 1024);
  EXPECT_FALSE(fs::exists(dir / "huge.png"));
}

TEST_F(NetPicture, AFileThatCannotBeWrittenIsMinusOne) {
  fs::create_directories(dir / "taken.png");  // a folder where the file should go
  PicRecorder rec;
  Download(rec, u"png", dir / "taken.png");
  ASSERT_TRUE(rec.Wait());
  EXPECT_EQ(rec.Code(), -1);
  // The download itself worked, so the line says Suc, yet the caller gets -1 because no file was
  // written.
  EXPECT_EQ(Log().back(), "OBDService::DownloadSkinPic Suc write file fail");

  // The service-provider entries log first and have no line for the write.
  g_texts.logFirst = true;
  g_texts.writeFail = nullptr;
  PicRecorder group;
  Download(group, u"png", dir / "taken.png");  // now from the cache
  // No Wait() is needed, since the cache answers inside the call. The picture was therefore kept
  // although its first write failed.
  EXPECT_EQ(group.Code(), -1);
  EXPECT_EQ(Log().back(), "OBDService::DownloadSkinPic Suc");
}

TEST_F(NetPicture, CacheIsBoundedInBytes) {
  DEZUVNetPictureLimits limits;
  // 12 by 9 pixels of 4 bytes make 432 bytes, exactly one decoded picture.
  limits.cacheBytes = 12 * 9 * 4;  // room for one of the two
  DEZUVNetSetPictureLimits(limits);
  for (const char16_t* name : {u"png", u"png2", u"png"}) {
    PicRecorder rec;
    Download(rec, name, dir / "p.png");
    ASSERT_TRUE(rec.Wait());
    EXPECT_EQ(rec.Code(), 0);
  }
  // png was pushed out by png2, so it was fetched twice.
  EXPECT_EQ(sim.Received().size(), 3u);
}

TEST_F(NetPicture, StopCancelsHeldCallsAndNoCompletionFollows) {
  {
    // The recorders live in this inner scope so that they are destroyed while the service still
    // holds the requests.
    std::vector<std::unique_ptr<PicRecorder>> recs;
    for (const char16_t* name : {u"a", u"b", u"c"}) {
      recs.push_back(std::make_unique<PicRecorder>());
      DEZUVNetEntry(recs.back()->Context(), recs.back()->Done(), "DownloadSkinPic",
                    [&](const DEZUVNetPictureRequest& req) {
                      std::string path = "held/";
                      for (const char16_t* p = name; *p; ++p) path += static_cast<char>(*p);
                      DEZUVNetDownloadPicture(req, path, (dir / "held.png").string().c_str());
                    });
    }
    {
      std::unique_lock<std::mutex> lock(holdMutex);
      // Stop is tested on calls in flight, so all three requests must have arrived at the service
      // first.
      ASSERT_TRUE(holdCv.wait_for(lock, std::chrono::duration<double>(kvtest::kWaitSeconds), [&] { return held == 3; }));
    }
    EXPECT_EQ(DEZUVNetCalls::Shared().OpenCount(), 3);
    DEZUVNetStop();  // returns while the service still holds the three
    EXPECT_EQ(DEZUVNetCalls::Shared().OpenCount(), 0);
    for (auto& rec : recs) EXPECT_EQ(rec->Calls(), 0);
  }  // the recorders are gone: a late completion would touch freed memory
  // Now the three replies are sent. Waiting for the client and then for its queue gives a late
  // completion or file write the time to happen before the check.
  Release();
  OBDAPIClient::SharedClient().WaitUntilAllOperationsAreFinished();
  OBDAPIClient::SharedClient().MyQueue()->WaitIdle();
  EXPECT_FALSE(fs::exists(dir / "held.png"));

  // While stopped, an entry still completes, at once and with -1, so a caller is not left waiting.
  PicRecorder during;
  Download(during, u"png", dir / "during.png");
  EXPECT_EQ(during.Calls(), 1);
  EXPECT_EQ(during.Code(), -1);

  DEZUVNetStart();
  PicRecorder after;
  // This picture has not been fetched in this test, so a code of 0 shows that real requests work
  // again after the restart.
  Download(after, u"png", dir / "after.png");
  ASSERT_TRUE(after.Wait());
  EXPECT_EQ(after.Code(), 0);
}

}  // namespace

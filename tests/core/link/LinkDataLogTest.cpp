// The link data log: files of at most 262,144 raw bytes, LZO1X-1 packed,
// named "<folder><log id>_<time>.txt".
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/link/CLinkDataLog.h"
#include "systemlib/system/systemapi.h"

using Obd2Core::CLinkDataLog;

namespace {

// The log under test is one object for the whole process, so its state would carry over from test
// to test. Each test therefore gets a fresh folder, and TearDown switches the log off.
class LinkDataLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into its argument, so this has to be a writable array and not
    // a pointer to a literal.
    char tmpl[] = "/tmp/linklog_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    SysTestClockInstall(1000, 1700000000);
  }
  void TearDown() override {
    // Switching off saves whatever is still buffered, so it has to come before the files are
    // listed. A file written later would keep rmdir from removing the folder.
    LinkDataLogEnable(0, nullptr);
    for (const auto& f : Files()) remove((dir + "/" + f).c_str());
    rmdir(dir.c_str());
    SysTestClockRemove();
  }
  // File names in the folder, sorted by their time number.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return out;
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] != '.') out.push_back(e->d_name);
    }
    closedir(d);
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
      // The time number starts at index 33, after the 32-character id and the underscore, and
      // atoll stops at the dot. Names too short to have one count as 0 and come first; equal times
      // fall back to the name.
      const long long ta = a.size() > 33 ? atoll(a.c_str() + 33) : 0;
      const long long tb = b.size() > 33 ? atoll(b.c_str() + 33) : 0;
      return ta != tb ? ta < tb : a < b;
    });
    return out;
  }
  // Checks the name form and unpacks the file.
  std::vector<uint8_t> Unpack(const std::string& name) const {
    EXPECT_GT(name.size(), 38u);
    for (size_t i = 0; i < 32 && i < name.size(); ++i) {
      EXPECT_TRUE(isdigit(name[i]) || (name[i] >= 'A' && name[i] <= 'F')) << name;
    }
    EXPECT_EQ(name[32], '_') << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".txt") << name;
    FILE* f = fopen((dir + "/" + name).c_str(), "rb");
    if (f == nullptr) return {};
    // Data that does not compress grows slightly under LZO1X. The worst case for 262,144 bytes is
    // n + n/16 + 67 = 278,595, so 400,000 holds any one file.
    std::vector<uint8_t> packed(400000);
    packed.resize(fread(packed.data(), 1, packed.size(), f));
    fclose(f);
    std::vector<uint8_t> plain(Obd2Core::LINK_DATA_LOG_CAPACITY);
    // Goes in as the room available and comes back as the unpacked length.
    uint32_t n = static_cast<uint32_t>(plain.size());
    EXPECT_EQ(SysDecompress(packed.data(), static_cast<uint32_t>(packed.size()), plain.data(), &n), 0) << name;
    plain.resize(n);
    return plain;
  }
  // A linear congruential generator that relies on 32-bit wraparound: the same seed gives the same
  // bytes. Bits 16 to 23 are taken because the lowest bits repeat after short periods.
  static std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    uint32_t x = seed;
    for (auto& b : v) {
      x = x * 1103515245u + 12345u;
      b = static_cast<uint8_t>(x >> 16);
    }
    return v;
  }
  std::string dir;
};

}  // namespace

TEST_F(LinkDataLogTest, OffByDefaultAndWritesNothingWhileOff) {
  EXPECT_EQ(LinkDataLogIsEnabled(), 0);
  const auto data = Pattern(1000, 1);
  // Bytes added while the log is off are dropped, not kept for later, so the flush finds nothing
  // to save.
  CLinkDataLog::Global().AddData(data.data(), 1000);
  LinkDataLogFlush();
  EXPECT_TRUE(Files().empty());
  LinkDataLogEnable(1, nullptr);  // on without a folder: nothing changes
  EXPECT_EQ(LinkDataLogIsEnabled(), 0);
  LinkDataLogEnable(1, "");  // an empty folder is no place for files
  EXPECT_EQ(LinkDataLogIsEnabled(), 0);
}

TEST_F(LinkDataLogTest, ThreeAppendsOf100000BytesDecompressToTheBytesWritten) {
  LinkDataLogEnable(1, dir.c_str());  // no trailing separator: '/' is added
  ASSERT_EQ(LinkDataLogIsEnabled(), 1);
  std::vector<uint8_t> all;
  for (uint32_t i = 0; i < 3; ++i) {
    const auto piece = Pattern(100000, i + 7);
    CLinkDataLog::Global().AddData(piece.data(), static_cast<int32_t>(piece.size()));
    all.insert(all.end(), piece.begin(), piece.end());
    // Two pieces make 200,000 bytes and fit. The third would make 300,000, more than 262,144, so
    // the first two are saved as one file and the third starts the buffer again.
    EXPECT_EQ(Files().size(), i < 2 ? 0u : 1u) << "after append " << i + 1;
  }
  auto files = Files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(Unpack(files[0]), std::vector<uint8_t>(all.begin(), all.begin() + 200000));
  EXPECT_EQ(files[0].substr(33), std::to_string(SysGetTime()) + ".txt");

  LinkDataLogFlush();  // the buffered 100,000 bytes, in the same second
  files = Files();
  // The clock has not moved and the id is the same, so the time number itself must differ. It also
  // has to sort after the first, or the joined bytes would be out of order.
  ASSERT_EQ(files.size(), 2u);  // the second save did not replace the first
  std::vector<uint8_t> joined = Unpack(files[0]);
  const auto second = Unpack(files[1]);
  joined.insert(joined.end(), second.begin(), second.end());
  EXPECT_EQ(joined, all);
  EXPECT_EQ(files[0].substr(0, 32), files[1].substr(0, 32));  // one log id

  LinkDataLogFlush();  // nothing buffered: no file
  EXPECT_EQ(Files().size(), 2u);
}

TEST_F(LinkDataLogTest, PiecesLargerThanTheBufferAreStoredInSlices) {
  LinkDataLogEnable(1, (dir + "/").c_str());
  const auto head = Pattern(1000, 3);
  const auto big = Pattern(600000, 4);
  CLinkDataLog::Global().AddData(head.data(), 1000);
  CLinkDataLog::Global().AddData(big.data(), static_cast<int32_t>(big.size()));
  LinkDataLogEnable(0, nullptr);  // switching off saves the rest
  const auto files = Files();
  // 1,000 bytes, then 262,144 twice, then 600,000 - 524,288 = 75,712. The buffered head is saved
  // on its own and not filled up from the large piece.
  ASSERT_EQ(files.size(), 4u);  // head, two full slices, the rest
  std::vector<uint8_t> joined;
  for (const auto& f : files) {
    const auto part = Unpack(f);
    EXPECT_LE(part.size(), static_cast<size_t>(Obd2Core::LINK_DATA_LOG_CAPACITY)) << f;
    joined.insert(joined.end(), part.begin(), part.end());
  }
  std::vector<uint8_t> all(head);
  all.insert(all.end(), big.begin(), big.end());
  EXPECT_EQ(joined, all);
}

TEST_F(LinkDataLogTest, SwitchingOffAndOnStartsANewLogId) {
  char first[34], second[34];
  LinkDataLogEnable(1, dir.c_str());
  CLinkDataLog::Global().GetLogId(first);
  // The three bytes added next still end up in the test's folder, which the file count at the end
  // confirms.
  LinkDataLogEnable(1, "/elsewhere");  // on while on: the folder stays
  const uint8_t b[3] = {1, 2, 3};
  CLinkDataLog::Global().AddData(b, 3);
  LinkDataLogEnable(0, nullptr);
  EXPECT_EQ(LinkDataLogIsEnabled(), 0);
  LinkDataLogEnable(1, dir.c_str());
  CLinkDataLog::Global().GetLogId(second);
  EXPECT_EQ(strlen(first), 32u);
  EXPECT_NE(std::string(first), std::string(second));
  CLinkDataLog::Global().AddData(b, 3);
  LinkDataLogFlush();
  const auto files = Files();
  ASSERT_EQ(files.size(), 2u);  // same second, different ids
  EXPECT_NE(files[0].substr(0, 32), files[1].substr(0, 32));
  // Both files hold the same three bytes, so it does not matter which of the random ids sorts
  // first.
  EXPECT_EQ(Unpack(files[0]), std::vector<uint8_t>(b, b + 3));
}

TEST_F(LinkDataLogTest, AFolderThatCannotTakeFilesLosesTheBytesButKeepsTheLogOn) {
  const std::string blocker = dir + "/blocker";
  // A regular file in the middle of the path makes the folder impossible to create, whatever
  // rights the test runs with.
  FILE* f = fopen(blocker.c_str(), "wb");  // a file where the folder should be
  ASSERT_NE(f, nullptr);
  fclose(f);
  LinkDataLogEnable(1, (blocker + "/sub").c_str());
  // More than the buffer holds, so AddData already has to attempt a save, and the flush then
  // attempts another for the rest.
  const auto piece = Pattern(300000, 9);
  CLinkDataLog::Global().AddData(piece.data(), static_cast<int32_t>(piece.size()));
  LinkDataLogFlush();
  EXPECT_EQ(LinkDataLogIsEnabled(), 1);
  EXPECT_EQ(Files().size(), 1u);  // only the blocker
  // The folder can only change while the log is off, so it takes an off and an on to move to a
  // usable one.
  LinkDataLogEnable(0, nullptr);
  LinkDataLogEnable(1, dir.c_str());
  CLinkDataLog::Global().AddData(piece.data(), 10);
  LinkDataLogFlush();
  // The blocker and one new file: the earlier failures do not stop later saves.
  EXPECT_EQ(Files().size(), 2u);
  remove(blocker.c_str());
}

TEST_F(LinkDataLogTest, AFolderTooLongForThePathIsRefused) {
  std::string longDir(511, 'a');
  // With the separator the path has 512 characters, which leaves no room for the terminator.
  LinkDataLogEnable(1, longDir.c_str());  // 511 + '/' would not fit 512 bytes
  EXPECT_EQ(LinkDataLogIsEnabled(), 0);
}

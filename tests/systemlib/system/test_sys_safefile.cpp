#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SysCmpFileMaker.h"
#include "SysTestDir.h"
#include "systemlib/system/SysSafeRead.h"
#include "systemlib/system/systemapi.h"

namespace {

class SysSafeFileTest : public testing::Test {
 protected:
  std::string F() const { return dir("rec.db"); }
  std::string Crc() const { return dir("rec.db.crc"); }
  std::string Sto() const { return dir("rec.db.sto"); }
  SysTestDir dir;
};

TEST_F(SysSafeFileTest, OddChecksumDependsOnFirstByteAndSize) {
  struct Case {
    const char* content;
    uint32_t crc;
  } cases[] = {{"abc", 0x0F0773D2u}, {"axy", 0x0F0773D2u}};
  for (const Case& c : cases) {
    SysTestDir::WriteFile(F(), c.content);
    EXPECT_EQ(SysFileCrc32(F().c_str()), c.crc) << c.content;
  }
  SysTestDir::WriteFile(F(), "abcd");
  EXPECT_NE(SysFileCrc32(F().c_str()), 0x0F0773D2u);
  SysTestDir::WriteFile(F(), "");
  EXPECT_EQ(SysFileCrc32(F().c_str()), 0u);
  EXPECT_EQ(SysFileCrc32(dir("missing").c_str()), 0u);
  EXPECT_EQ(SysFileCrc32(nullptr), 0u);
}

TEST_F(SysSafeFileTest, CommitWritesChecksumWordAndBackup) {
  SysTestDir::WriteFile(F(), "abc");
  EXPECT_EQ(SysSafeFileCommit(F().c_str()), 1);
  EXPECT_EQ(SysTestDir::ReadFile(Crc()), std::string("\xD2\x73\x07\x0F", 4));
  EXPECT_EQ(SysTestDir::ReadFile(Sto()), "abc");
  EXPECT_EQ(SysSafeFileCheck(F().c_str(), 0), 1);
}

TEST_F(SysSafeFileTest, DamageAndRestoreCycle) {
  SysTestDir::WriteFile(F(), "committed content");
  ASSERT_EQ(SysSafeFileCommit(F().c_str()), 1);
  SysTestDir::WriteFile(F(), "changed after the commit!");  // a crash before the commit
  EXPECT_EQ(SysSafeFileCheck(F().c_str(), 0), 0);
  EXPECT_EQ(SysTestDir::ReadFile(F()), "changed after the commit!");
  SysTestDir::WriteFile(Crc(), "junk");  // a fresh checksum must be written
  EXPECT_EQ(SysSafeFileCheck(F().c_str(), 1), 1);
  EXPECT_EQ(SysTestDir::ReadFile(F()), "committed content");
  EXPECT_EQ(SysSafeFileCheck(F().c_str(), 0), 1);
  EXPECT_EQ(SysTestDir::ReadFile(Sto()), "committed content");
}

TEST_F(SysSafeFileTest, MissingChecksumRestoresWithoutRewritingIt) {
  SysTestDir::WriteFile(F(), "good");
  ASSERT_EQ(SysSafeFileCommit(F().c_str()), 1);
  SysDeleteFile(Crc().c_str());
  SysTestDir::WriteFile(F(), "half-written");
  EXPECT_EQ(SysSafeFileCheck(F().c_str(), 0), 0);
  EXPECT_EQ(SysSafeFileCheck(F().c_str(), 1), 1);
  EXPECT_EQ(SysTestDir::ReadFile(F()), "good");
  EXPECT_FALSE(SysTestDir::Exists(Crc()));
}

// Without a readable backup the record file must survive: it is not deleted
// before the copy, and the check reports the failure.
TEST_F(SysSafeFileTest, RestoreWithoutBackupKeepsTheFile) {
  SysTestDir::WriteFile(F(), "only copy of the data");
  SysTestDir::WriteFile(Crc(), "\x01\x02\x03\x04");
  EXPECT_EQ(SysSafeFileRestore(F().c_str()), 0);
  EXPECT_EQ(SysSafeFileCheck(F().c_str(), 1), 0);
  EXPECT_EQ(SysTestDir::ReadFile(F()), "only copy of the data");
}

TEST_F(SysSafeFileTest, EmptyFileCommitAndCheck) {
  SysTestDir::WriteFile(F(), "x");
  ASSERT_EQ(SysSafeFileCommit(F().c_str()), 1);
  SysTestDir::WriteFile(F(), "");
  EXPECT_EQ(SysSafeFileCommit(F().c_str()), 1);
  EXPECT_FALSE(SysTestDir::Exists(Crc()));
  EXPECT_FALSE(SysTestDir::Exists(Sto()));
  EXPECT_EQ(SysSafeFileCheck(F().c_str(), 1), 0);  // the missing backup is tried
  EXPECT_TRUE(SysTestDir::Exists(F()));
}

TEST_F(SysSafeFileTest, ArgumentAndMissingFileCases) {
  EXPECT_EQ(SysSafeFileCheck(nullptr, 1), 0);
  EXPECT_EQ(SysSafeFileCheck("", 1), 0);
  EXPECT_EQ(SysSafeFileCommit(nullptr), 0);
  EXPECT_EQ(SysSafeFileCommit(""), 0);
  EXPECT_EQ(SysSafeFileRestore(""), 0);
  EXPECT_EQ(SysSafeFileCommit(F().c_str()), 0);  // no file at all
  SysSafeFileDelete(nullptr);
  SysSafeFileDelete("");
  // A missing file with a backup comes back from it.
  SysTestDir::WriteFile(Sto(), "from backup");
  EXPECT_EQ(SysSafeFileCheck(F().c_str(), 1), 1);
  EXPECT_EQ(SysTestDir::ReadFile(F()), "from backup");
}

TEST_F(SysSafeFileTest, DeleteRemovesAllThree) {
  SysTestDir::WriteFile(F(), "abc");
  ASSERT_EQ(SysSafeFileCommit(F().c_str()), 1);
  SysSafeFileDelete(F().c_str());
  EXPECT_FALSE(SysTestDir::Exists(F()));
  EXPECT_FALSE(SysTestDir::Exists(Crc()));
  EXPECT_FALSE(SysTestDir::Exists(Sto()));
}

TEST_F(SysSafeFileTest, ChecksumOfABlockCompressedFileCoversItsContent) {
  std::string content = "abc";
  SysTestDir::WriteFile(F(), MakeCmpFileBytes(content));
  EXPECT_EQ(SysFileCrc32(F().c_str()), 0x0F0773D2u);
}

}  // namespace

namespace {

// A parse that accepts a file starting with "ok" and takes its text.
int32_t ParseOk(FILE* f, void* ctx) {
  char buf[64] = {};
  const size_t n = fread(buf, 1, sizeof(buf) - 1, f);
  if (n < 2 || buf[0] != 'o' || buf[1] != 'k') return -20;
  *static_cast<std::string*>(ctx) = std::string(buf, n);
  return 0;
}

}  // namespace

// The reader's rule: content the parse refuses falls back to the backup,
// which is restored; when neither copy is accepted the answer is "damaged",
// and only a file with no backup at all is "missing".
TEST_F(SysSafeFileTest, ReadFallsBackToTheBackupWhenTheContentIsRefused) {
  struct Case {
    const char* name;
    const char* file;    // null: no file; "<dir>": a folder in its place
    const char* backup;  // null: no backup
    bool commitFirst;    // the checksum matches the file
    int32_t result;
    const char* got;     // what the parse took
    const char* fileAfter;
  } cases[] = {
      {"good file", "ok-new", "ok-old", true, SYS_SAFE_READ_OK, "ok-new", "ok-new"},
      {"refused content, same check value", "xk-new", "ok-old", true, SYS_SAFE_READ_OK, "ok-old", "ok-old"},
      {"both refused", "xk-new", "xk-old", true, -20, "", "xk-new"},
      {"missing file, backup", nullptr, "ok-old", false, SYS_SAFE_READ_OK, "ok-old", "ok-old"},
      {"nothing at all", nullptr, nullptr, false, SYS_SAFE_READ_MISSING, "", nullptr},
      {"a folder, backup", "<dir>", "ok-old", false, SYS_SAFE_READ_OK, "ok-old", nullptr},
      {"a folder, no backup", "<dir>", nullptr, false, SYS_SAFE_READ_DAMAGED, "", nullptr},
      {"saved, not committed, no backup", "ok-new", nullptr, false, SYS_SAFE_READ_OK, "ok-new", "ok-new"},
  };
  for (const Case& c : cases) {
    SysSafeFileDelete(F().c_str());
    std::error_code ec;
    std::filesystem::remove_all(F(), ec);
    if (c.file != nullptr && std::string(c.file) != "<dir>") {
      SysTestDir::WriteFile(F(), c.file);
      if (c.commitFirst) {
        ASSERT_EQ(SysSafeFileCommit(F().c_str()), 1);
      }
    } else if (c.file != nullptr) {
      std::filesystem::create_directories(F());
    }
    if (c.backup != nullptr) {
      SysTestDir::WriteFile(Sto(), c.backup);
    } else {
      std::filesystem::remove(Sto(), ec);
    }
    std::string got;
    EXPECT_EQ(SysSafeFileRead(F().c_str(), &ParseOk, &got), c.result) << c.name;
    EXPECT_EQ(got, c.got) << c.name;
    if (c.fileAfter != nullptr) {
      EXPECT_EQ(SysTestDir::ReadFile(F()), c.fileAfter) << c.name;
    }
    if (c.backup != nullptr) {
      // The backup is never lost to the read.
      EXPECT_TRUE(std::filesystem::exists(Sto())) << c.name;
    }
    std::filesystem::remove_all(F(), ec);
  }
}

namespace {

// A folder where a record file goes is kept under a free name beside it, so
// that the file can be written; a file, or nothing, stays where it is.
TEST_F(SysSafeFileTest, MoveAsideKeepsAFolderInTheFilesWayUnderAFreeName) {
  EXPECT_EQ(SysSafeMoveAside(nullptr), 0);
  EXPECT_EQ(SysSafeMoveAside(F().c_str()), 0) << "nothing there";
  SysTestDir::WriteFile(F(), "abc");
  EXPECT_EQ(SysSafeMoveAside(F().c_str()), 0) << "a file stays";
  EXPECT_EQ(SysTestDir::ReadFile(F()), "abc");
  std::filesystem::remove(F());
  for (const char* aside : {".damaged", ".damaged1", ".damaged2"}) {
    SCOPED_TRACE(aside);
    std::filesystem::create_directories(F() + "/sub");
    SysTestDir::WriteFile(F() + "/sub/x", aside);
    ASSERT_EQ(SysSafeMoveAside(F().c_str()), 1);
    EXPECT_FALSE(SysTestDir::Exists(F()));
    EXPECT_EQ(SysTestDir::ReadFile(F() + aside + "/sub/x"), aside) << "an earlier one is not replaced";
  }
  SysTestDir::WriteFile(F(), "written");
  EXPECT_EQ(SysSafeFileCommit(F().c_str()), 1);
}

}  // namespace

/*
 * Checks the mark that keeps a path out of backups, both set directly and set through the
 * file-opening layer. The fixture makes a temporary folder and tries an extended attribute on a
 * probe file, and the test that expects marks is skipped where the file system takes none.
 */
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <cstdlib>
#include <string>

#include "platform/foundation/nobackup.h"
#include "systemlib/system/systemapi.h"

namespace {

class NoBackupTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kv_nobackup_XXXXXX";
    char* d = mkdtemp(tmpl);
    ASSERT_NE(d, nullptr);
    dir_ = std::string(d) + "/";
    // The mark needs user extended attributes; some file systems have none.
    std::string probe = dir_ + "probe";
    FILE* f = fopen(probe.c_str(), "wb");
    fclose(f);
    const char v = 1;
    supported_ = setxattr(probe.c_str(), "user.kv_probe", &v, 1, 0) == 0;
  }
  void TearDown() override {
    SysDeleteDirTree(dir_.c_str());
    SysDeleteDir(dir_.c_str());
  }
  std::string dir_;
  bool supported_ = false;
};

TEST_F(NoBackupTest, NeverFailsTheCaller) {
  PlatformMarkNoBackup(nullptr);
  PlatformMarkNoBackup("");
  PlatformMarkNoBackup((dir_ + "missing/file").c_str());
  EXPECT_EQ(PlatformHasNoBackupMark((dir_ + "missing/file").c_str()), 0);
  EXPECT_EQ(PlatformHasNoBackupMark(nullptr), 0);
}

TEST_F(NoBackupTest, FilesAndCreatedFoldersAreMarked) {
  if (!supported_) GTEST_SKIP() << "no user extended attributes on this file system";
  // The folder "made" does not exist yet: SysFOpen has to create it, then mark both it and the
  // file.
  FILE* f = SysFOpen((dir_ + "made/rec.db").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  SysFClose(f);
  EXPECT_EQ(PlatformHasNoBackupMark((dir_ + "made/rec.db").c_str()), 1);
  EXPECT_EQ(PlatformHasNoBackupMark((dir_ + "made").c_str()), 1);
  // The probe was made with plain fopen and carries a different attribute, so neither lying in the
  // same folder nor having some attribute counts as the mark.
  EXPECT_EQ(PlatformHasNoBackupMark((dir_ + "probe").c_str()), 0);
}

}  // namespace

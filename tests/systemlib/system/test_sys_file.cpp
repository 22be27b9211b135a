/*
 * Exercises the file calls on real folders: opening, reading, seeking, deleting, copying,
 * comparing, listing and splitting paths. Tests that touch the disk work inside a SysTestDir, set
 * up files mostly through its stdio helpers or through SysFOpen, and then inspect what the call
 * under test left behind. In the cases here a refused argument gives -4 and a failed operation -1,
 * while most successes give 0. SysFileCompare differs: it answers 1 for equal and 0 for different.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "SysTestDir.h"
#include "systemlib/system/systemapi.h"

namespace {

bool IsDir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// SysFindFirst already delivers the first entry, hence the do-while. Names are sorted because a
// folder is read in no fixed order. An existing empty folder still yields "." and "..", whereas an
// empty result means the listing could not be started.
std::vector<std::string> List(const std::string& dir) {
  std::vector<std::string> names;
  _tagSysFindData_t fd;
  sysHandle h = SysFindFirst(dir.c_str(), &fd);
  if (h == nullptr) return names;
  do {
    names.emplace_back(fd.name);
  } while (SysFindNext(h, &fd) == 0);
  SysFindClose(h);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SysFile, OpenForWritingCreatesFolders) {
  SysTestDir dir;
  std::string p = dir.path() + "a\\b\\c.db";
  testing::internal::CaptureStdout();
  FILE* f = SysFOpen(p.c_str(), "wb");
  // The capture works on the file descriptor, so text still held in the stdio buffer is pushed out
  // first.
  fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(f, nullptr);
  SysFClose(f);
  EXPECT_TRUE(IsDir(dir("a")));
  EXPECT_TRUE(IsDir(dir("a/b")));
  EXPECT_TRUE(SysTestDir::Exists(dir("a/b/c.db")));
  // Two folders were made, but only one line is printed, naming the deepest.
  EXPECT_EQ(out, "create dir [" + dir("a/b") + "]\n");

  // A pair of backslashes is one separator.
  f = SysFOpen((dir.path() + "x\\\\y.db").c_str(), "w+b");
  ASSERT_NE(f, nullptr);
  SysFClose(f);
  EXPECT_TRUE(SysTestDir::Exists(dir("x/y.db")));
}

TEST(SysFile, AppendModeCreatesNoFolders) {
  SysTestDir dir;
  // Unlike the "wb" and "w+b" opens above, an append does not make the folder, so the open itself
  // fails.
  EXPECT_EQ(SysFOpen(dir("missing/f.txt").c_str(), "ab"), nullptr);
  EXPECT_FALSE(IsDir(dir("missing")));
  EXPECT_EQ(SysFOpen(nullptr, "rb"), nullptr);
}

TEST(SysFile, FolderThatCannotBeCreated) {
  SysTestDir dir;
  SysTestDir::WriteFile(dir("plain"), "x");  // a file where a folder is needed
  testing::internal::CaptureStdout();
  FILE* f = SysFOpen(dir("plain/sub/f.db").c_str(), "wb");
  fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(f, nullptr);
  // The message names the level that blocked the path, "plain", and not the deeper folder that was
  // wanted.
  EXPECT_EQ(out, "Create [" + dir("plain") + "] failed\n");
}

TEST(SysFile, ReadWriteSeekTell) {
  SysTestDir dir;
  std::string p = dir("rw.bin");
  FILE* f = SysFOpen(p.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(SysFWrite("0123456789", 10, f), 10);
  EXPECT_EQ(SysFWrite(nullptr, 3, f), -4);
  SysFClose(f);

  f = SysFOpen(p.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buf[16] = {};
  // The last argument picks the origin: 0 is the start, 1 the current position and 2 the end. Four
  // back from the end of 10 bytes is position 6.
  EXPECT_EQ(SysFSeek(f, -4, 2), 0);
  EXPECT_EQ(SysFTell(f), 6);
  EXPECT_EQ(SysFRead(buf, 10, f), 4);  // 10 bytes asked at 4 before the end
  EXPECT_EQ(std::string(buf), "6789");
  // An unknown origin is refused as an argument (-4), while a target before the start is a failed
  // seek (-1).
  EXPECT_EQ(SysFSeek(f, 0, 3), -4);
  EXPECT_EQ(SysFSeek(f, -100, 0), -1);
  // A null buffer is accepted as long as no bytes are asked for.
  EXPECT_EQ(SysFRead(nullptr, 0, f), 0);
  EXPECT_EQ(SysFRead(nullptr, 4, f), -4);
  EXPECT_EQ(SysFSeek(f, 2, 0), 0);
  EXPECT_EQ(SysFSeek(f, 3, 1), 0);
  EXPECT_EQ(SysFTell(f), 5);
  SysFClose(f);
  EXPECT_EQ(SysFClose(nullptr), 0);
}

TEST(SysFile, DeleteFileAndFolder) {
  SysTestDir dir;
  SysTestDir::WriteFile(dir("d.txt"), "x");
  EXPECT_EQ(SysDeleteFile(nullptr), -4);
  EXPECT_EQ(SysDeleteFile((dir.path() + "d.txt").c_str()), 0);
  EXPECT_EQ(SysDeleteFile(dir("d.txt").c_str()), -1);
  mkdir(dir("e").c_str(), 0755);
  SysTestDir::WriteFile(dir("e/f"), "x");
  EXPECT_EQ(SysDeleteDir(dir("e").c_str()), -1);  // not empty
  SysDeleteFile(dir("e/f").c_str());
  EXPECT_EQ(SysDeleteDir(dir("e").c_str()), 0);
}

TEST(SysFile, CopyAndCompare) {
  SysTestDir dir;
  std::string content(100000, 'q');
  // One odd byte in a uniform file makes a shifted or misordered block show up in the comparison.
  content[5000] = 'z';
  SysTestDir::WriteFile(dir("src"), content);
  // The folder "deep" does not exist yet; the copy has to make it.
  EXPECT_EQ(SysCopyFile(dir("src").c_str(), dir("deep/dst").c_str()), 0);
  EXPECT_EQ(SysTestDir::ReadFile(dir("deep/dst")), content);
  EXPECT_EQ(SysFileCompare(dir("src").c_str(), dir("deep/dst").c_str()), 1);
  EXPECT_EQ(SysCopyFile(dir("nope").c_str(), dir("dst2").c_str()), -1);
  // A missing source must not leave an empty destination behind.
  EXPECT_FALSE(SysTestDir::Exists(dir("dst2")));

  struct Case {
    std::string a, b;
    int expect;
  } cases[] = {
      {"abc", "abc", 1}, {"abc", "abd", 0}, {"abc", "abcd", 0}, {"", "", 1},
      {std::string(70000, 'a'), std::string(70000, 'a'), 1},
      {std::string(70000, 'a'), std::string(69999, 'a') + "b", 0},
  };
  // The pairs cover a prefix of a longer file, two empty files, and 70,000-byte files that differ
  // only in the last byte, so neither equal sizes nor an equal beginning may settle the answer.
  for (const Case& c : cases) {
    SysTestDir::WriteFile(dir("ca"), c.a);
    SysTestDir::WriteFile(dir("cb"), c.b);
    // On failure the size is printed instead of the content, which can be 70,000 characters long.
    EXPECT_EQ(SysFileCompare(dir("ca").c_str(), dir("cb").c_str()), c.expect) << c.a.size();
  }
  EXPECT_EQ(SysFileCompare(dir("missing").c_str(), dir("missing").c_str()), 1);  // same text
  // With different paths, a file that cannot be opened counts as different.
  EXPECT_EQ(SysFileCompare(dir("missing").c_str(), dir("ca").c_str()), 0);
}

// A copy that cannot be written completely must fail, leave the old
// destination as it was and leave no partial file behind.
TEST(SysFile, CopyReportsWriteFailure) {
  SysTestDir dir;
  SysTestDir::WriteFile(dir("big"), std::string(200000, 'b'));
  SysTestDir::WriteFile(dir("backup"), "previous good copy");
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process; once it is ignored, the write past the limit returns an
  // error that the copy can report.
  sighandler_t oldSig = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, so the old value can be set again without special rights.
  small.rlim_cur = 50000;  // writes past 50,000 bytes fail with EFBIG
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int r = SysCopyFile(dir("big").c_str(), dir("backup").c_str());
  // The limit covers the whole process, so it is lifted before the checks and any output they
  // cause.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSig);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(SysTestDir::ReadFile(dir("backup")), "previous good copy");
  // The exact listing would reveal a leftover temporary file under whatever name.
  EXPECT_EQ(List(dir.path()), (std::vector<std::string>{".", "..", "backup", "big"}));
}

TEST(SysFile, ListingAndTreeDelete) {
  SysTestDir dir;
  std::string top = dir("top/");
  FILE* f = SysFOpen((top + "f1").c_str(), "wb");
  SysFClose(f);
  f = SysFOpen((top + "f2").c_str(), "wb");
  SysFClose(f);
  f = SysFOpen((top + "sub/f3").c_str(), "wb");
  SysFClose(f);
  EXPECT_EQ(List(top), (std::vector<std::string>{".", "..", "f1", "f2", "sub"}));

  _tagSysFindData_t fd;
  sysHandle h = SysFindFirst(top.c_str(), &fd);
  ASSERT_NE(h, nullptr);
  int dirs = 0;
  do {
    if (strcmp(fd.name, "sub") == 0) {
      EXPECT_EQ(fd.dirFlag, 1u);
    }
    if (strcmp(fd.name, "f1") == 0) {
      EXPECT_EQ(fd.dirFlag, 0u);
    }
    dirs += fd.dirFlag == 1 ? 1 : 0;
  } while (SysFindNext(h, &fd) == 0);
  EXPECT_EQ(dirs, 3);  // ".", ".." and "sub"
  // After the last entry the answer is -5, distinct from the -4 given for a null handle.
  EXPECT_EQ(SysFindNext(h, &fd), -5);
  EXPECT_EQ(SysFindClose(h), 0);
  EXPECT_EQ(SysFindNext(nullptr, &fd), -4);
  EXPECT_EQ(SysFindFirst(dir("nope/").c_str(), &fd), nullptr);

  SysDeleteDirTree(top.c_str());
  // The tree delete removes what is inside, including "sub" and its file, but keeps the folder it
  // was given.
  EXPECT_TRUE(IsDir(dir("top")));
  EXPECT_EQ(List(top), (std::vector<std::string>{".", ".."}));
}

TEST(SysFile, TreeDeleteDoesNotFollowLinks) {
  SysTestDir dir;
  SysTestDir outside;
  SysTestDir::WriteFile(outside("keep"), "k");
  mkdir(dir("t").c_str(), 0755);
  // The link leads to a folder outside the tree. The delete must remove the link itself and not
  // descend through it, or "keep" would be lost.
  ASSERT_EQ(symlink(outside.path().c_str(), dir("t/link").c_str()), 0);
  SysDeleteDirTree(dir("t/").c_str());
  EXPECT_TRUE(SysTestDir::Exists(outside("keep")));
  EXPECT_EQ(List(dir("t/")), (std::vector<std::string>{".", ".."}));
}

TEST(SysPath, Parts) {
  char d[512];
  char n[256];
  struct Case {
    const char* path;
    // The folder part keeps its last separator, in the style it was written, so dir and name
    // joined give the path again.
    const char* dir;
    const char* name;
    // The title drops only what follows the last dot, so "y.tar.gz" gives "y.tar". A dot at the
    // very start of the name, or one in a folder name, cuts nothing.
    const char* title;
  } cases[] = {
      {"abc", "", "abc", "abc"},
      {"x/y.txt", "x/", "y.txt", "y"},
      {"x/y.tar.gz", "x/", "y.tar.gz", "y.tar"},
      {"a\\b\\c.db", "a\\b\\", "c.db", "c"},
      {".hidden", "", ".hidden", ".hidden"},
      {"dir.d/file", "dir.d/", "file", "file"},
      {"x/", "x/", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(SysPathGetDir(c.path, d), c.dir) << c.path;
    EXPECT_STREQ(SysPathGetFileName(c.path, n), c.name) << c.path;
    EXPECT_STREQ(SysPathGetTitle(c.path, n), c.title) << c.path;
  }
  // An over-long name does not fit its 256-byte buffer: empty.
  std::string longName = "d/" + std::string(300, 'n');
  EXPECT_STREQ(SysPathGetFileName(longName.c_str(), n), "");
  char p[] = "a\\b\\c";
  EXPECT_STREQ(SysPathToSlash(p), "a/b/c");
}

}  // namespace

// Files and folders: streams, folder creation, copy, compare, listing, paths.
#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/foundation/nobackup.h"
#include "systemlib/system/sys_console.h"
#include "systemlib/system/systemapi.h"

namespace {

// Copies a path into a zeroed 512-byte buffer with every backslash (and every
// pair of backslashes) turned into one '/'. False when it does not fit.
bool NormalisePath(const char* path, char out[SYS_MAX_PATH]) {
  // The zero fill also supplies the terminator, as the loop below copies characters only.
  memset(out, 0, SYS_MAX_PATH);
  int32_t n = 0;
  for (const char* p = path; *p != '\0'; ++p) {
    // Tests the length of the result, not of the input, so a collapsed pair of backslashes counts
    // once. One byte stays free for the terminator.
    if (n >= SYS_MAX_PATH - 1) return false;
    if (*p == '\\') {
      out[n++] = '/';
      // Skips the second of a pair; three backslashes in a row therefore give two slashes. Forward
      // slashes are copied one for one.
      if (p[1] == '\\') ++p;
    } else {
      out[n++] = *p;
    }
  }
  return true;
}

// stat follows symbolic links, so a link to a folder counts as a folder here.
bool IsFolder(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Only a mode containing 'w' creates missing folders; reading and appending need the folder to
// exist. Null arguments or a path too long give null, as a failed open does.
FILE* SysFOpen(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  char buf[SYS_MAX_PATH];
  if (!NormalisePath(path, buf)) return nullptr;
  if (strchr(mode, 'w') != nullptr) {
    int32_t lastCreated = -1;
    // Each '/' is turned into a terminator for a moment, so buf reads as the folder up to there:
    // "/a/b/f.txt" tests "/a" and then "/a/b". Starting at 1 keeps a leading '/' from leaving an
    // empty path.
    for (int32_t i = 1; buf[i] != '\0'; ++i) {
      if (buf[i] != '/') continue;
      buf[i] = '\0';
      if (!IsFolder(buf)) {
        // EEXIST is fine only when another thread made the folder meanwhile.
        if (mkdir(buf, 0755) != 0 && !(errno == EEXIST && IsFolder(buf))) {
          SysConsole(0, "Create [%s] failed\n", buf);
          return nullptr;
        }
        PlatformMarkNoBackup(buf);
        lastCreated = i;
      }
      // Must be put back before the next round, or the deeper folders and the final open would see
      // a cut path.
      buf[i] = '/';
    }
    // One line is logged for the deepest folder made, not one for every level; the path is then
    // made whole again for fopen.
    if (lastCreated >= 0) {
      buf[lastCreated] = '\0';
      SysConsole(0, "create dir [%s]\n", buf);
      buf[lastCreated] = '/';
    }
  }
  FILE* f = fopen(buf, mode);
  if (f != nullptr) PlatformMarkNoBackup(buf);
  return f;
}

// Returns n when filled, fewer bytes at the end of the file, 0 once nothing is left, -1 on a
// stream error even if some bytes arrived, and -4 for bad arguments.
int32_t SysFRead(void* buf, int32_t n, FILE* f) {
  if (n < 0) return -4;
  if (buf == nullptr) return n == 0 ? 0 : -4;
  if (f == nullptr) return -4;
  if (n == 0) return 0;
  size_t r = fread(buf, 1, static_cast<size_t>(n), f);
  if (r == static_cast<size_t>(n)) return n;
  if (ferror(f)) return -1;
  return static_cast<int32_t>(r);
}

// Unlike SysFRead, null data is refused even when n is 0. The stream buffers, so a full count does
// not yet mean the bytes reached the disk.
int32_t SysFWrite(const void* data, int32_t n, FILE* f) {
  if (data == nullptr || n < 0 || f == nullptr) return -4;
  if (n == 0) return 0;
  size_t w = fwrite(data, 1, static_cast<size_t>(n), f);
  if (w == static_cast<size_t>(n)) return n;
  if (ferror(f)) return -1;
  return static_cast<int32_t>(w);
}

int32_t SysFSeek(FILE* f, int32_t offset, int32_t whence) {
  int w;
  switch (whence) {
    case 0: w = SEEK_SET; break;
    case 1: w = SEEK_CUR; break;
    case 2: w = SEEK_END; break;
    default: return -4;
  }
  if (f == nullptr) return -4;
  return fseek(f, offset, w) == 0 ? 0 : -1;
}

int32_t SysFTell(FILE* f) {
  if (f == nullptr) return -1;
  return static_cast<int32_t>(ftell(f));
}

// fclose flushes what is still buffered, so -1 here can be the first sign of a lost write. The
// stream is gone after either result. Null counts as closed.
int32_t SysFClose(FILE* f) {
  if (f == nullptr) return 0;
  return fclose(f) == 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------

int32_t SysDeleteFile(const char* path) {
  if (path == nullptr) return -4;
  char buf[SYS_MAX_PATH];
  if (!NormalisePath(path, buf)) return -4;
  return remove(buf) == 0 ? 0 : -1;
}

int32_t SysDeleteDir(const char* path) {
  if (path == nullptr) return -4;
  char buf[SYS_MAX_PATH];
  if (!NormalisePath(path, buf)) return -4;
  // rmdir removes only an empty folder, so its contents must go first, as SysDeleteDirTree does.
  return rmdir(buf) == 0 ? 0 : -1;
}

int32_t SysCopyFile(const char* src, const char* dst) {
  if (src == nullptr || dst == nullptr) return -1;
  char srcBuf[SYS_MAX_PATH];
  char dstBuf[SYS_MAX_PATH];
  if (!NormalisePath(src, srcBuf) || !NormalisePath(dst, dstBuf)) return -1;
  // The copy is written under a temporary name and renamed over the
  // destination only when every byte was written and the file closed: a
  // failed copy (full disk, read error) leaves the old destination intact and
  // never passes a truncated file off as a good one.
  char tmpBuf[SYS_MAX_PATH];
  memset(tmpBuf, 0, sizeof(tmpBuf));
  // snprintf returns the length it needed, so a destination that leaves no room for the
  // four-character suffix is refused before a file is touched.
  if (snprintf(tmpBuf, sizeof(tmpBuf), "%s.cp~", dstBuf) >= SYS_MAX_PATH) return -1;

  FILE* in = SysFOpen(srcBuf, "rb");
  if (in == nullptr) return -1;
  // Opening for writing also creates the destination's missing folders. The source is opened
  // first, so a missing source leaves no trace.
  FILE* out = SysFOpen(tmpBuf, "wb");
  if (out == nullptr) {
    SysFClose(in);
    return -1;
  }
  bool ok = true;
  char chunk[8192];
  for (;;) {
    int32_t r = SysFRead(chunk, sizeof(chunk), in);
    if (r < 0) {
      ok = false;
      break;
    }
    if (r == 0) break;
    // A short write counts as a failure too, as the copy would be truncated.
    if (SysFWrite(chunk, r, out) != r) {
      ok = false;
      break;
    }
  }
  SysFClose(in);
  // A full disk may show up only when the buffer is flushed at close, so this result decides
  // whether the rename may happen.
  if (SysFClose(out) != 0) ok = false;
  if (ok && rename(tmpBuf, dstBuf) != 0) ok = false;
  if (!ok) {
    remove(tmpBuf);
    return -1;
  }
  PlatformMarkNoBackup(dstBuf);
  return 0;
}

// Answers 1 for equal contents and 0 for a difference or a failure to open or read. Identical path
// strings give 1 without opening a file.
int32_t SysFileCompare(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return 0;
  if (strcmp(a, b) == 0) return 1;
  FILE* fa = SysFOpen(a, "rb");
  if (fa == nullptr) return 0;
  FILE* fb = SysFOpen(b, "rb");
  if (fb == nullptr) {
    SysFClose(fa);
    return 0;
  }
  int32_t result = 0;
  SysFSeek(fa, 0, 2);
  SysFSeek(fb, 0, 2);
  int32_t sa = SysFTell(fa);
  int32_t sb = SysFTell(fb);
  // Different sizes settle the answer without reading. The test for a negative value keeps two
  // failed size queries, both -1, from passing as equal.
  if (sa == sb && sa >= 0) {
    SysFSeek(fa, 0, 0);
    SysFSeek(fb, 0, 0);
    std::vector<char> ba(32768), bb(32768);
    result = 1;
    for (;;) {
      int32_t ra = SysFRead(ba.data(), 32768, fa);
      int32_t rb = SysFRead(bb.data(), 32768, fb);
      if (ra != rb || ra < 0) {
        result = 0;
        break;
      }
      if (ra == 0) break;
      if (memcmp(ba.data(), bb.data(), static_cast<size_t>(ra)) != 0) {
        result = 0;
        break;
      }
    }
  }
  SysFClose(fa);
  SysFClose(fb);
  return result;
}

// Empties the folder but leaves the folder itself to the caller. dir must end in a separator,
// because names are appended directly: "/a/" and "b" give "/a/b". Returns 0 once the listing was
// read, even if single deletions failed.
int32_t SysDeleteDirTree(const char* dir) {
  if (dir == nullptr) return -4;
  _tagSysFindData_t fd;
  sysHandle h = SysFindFirst(dir, &fd);
  if (h == nullptr) return -1;
  std::vector<std::string> files;
  std::vector<std::string> folders;
  do {
    // An empty name stands for an empty listing or a name too long to store. In a do-while,
    // continue jumps to the condition, so the next entry is still fetched.
    if (fd.name[0] == '\0') continue;
    if (fd.dirFlag == 1) {
      // Following "." would recurse without end and ".." would leave the tree.
      if (strcmp(fd.name, ".") != 0 && strcmp(fd.name, "..") != 0) folders.emplace_back(fd.name);
    } else {
      files.emplace_back(fd.name);
    }
  } while (SysFindNext(h, &fd) == 0);
  // The names are gathered and the handle closed before anything is deleted, so the listing does
  // not change while it is read and recursion does not hold a folder open per level.
  SysFindClose(h);

  std::string base(dir);
  for (const std::string& sub : folders) {
    std::string p = base + sub;
    if (p.size() + 1 >= static_cast<size_t>(SYS_MAX_PATH)) continue;
    SysDeleteDirTree((p + "/").c_str());
    SysDeleteDir(p.c_str());
  }
  for (const std::string& name : files) {
    std::string p = base + name;
    if (p.size() >= static_cast<size_t>(SYS_MAX_PATH)) continue;
    SysDeleteFile(p.c_str());
  }
  return 0;
}

// Works in place and converts each backslash singly, so a pair becomes two slashes, unlike in
// NormalisePath.
char* SysPathToSlash(char* path) {
  if (path == nullptr) return nullptr;
  for (char* p = path; *p != '\0'; ++p) {
    if (*p == '\\') *p = '/';
  }
  return path;
}

// ---------------------------------------------------------------------------

namespace {

// The object behind a sysHandle. It owns the open folder stream, and SysFindClose frees both.
struct FindState {
  DIR* dir;
  std::string folder;  // with a trailing '/'
};

void FillFindData(FindState* st, const struct dirent* e, _tagSysFindData_t* data) {
  memset(data, 0, sizeof(*data));
  size_t len = strlen(e->d_name);
  // A name that does not fit leaves the field empty instead of cut, as a cut name could match
  // another file.
  if (len < sizeof(data->name)) memcpy(data->name, e->d_name, len + 1);
  bool isDir = false;
  if (e->d_type == DT_DIR) {
    isDir = true;
  } else if (e->d_type == DT_UNKNOWN) {
    // Some file systems do not give the type in the listing; a symbolic link
    // is never taken for a folder, so a tree delete never leaves the tree.
    struct stat sb;
    std::string p = st->folder + e->d_name;
    isDir = lstat(p.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
  }
  data->dirFlag = isDir ? 1 : 0;
}

}  // namespace

// Returns a handle with the first entry already in data, so callers handle data before calling
// SysFindNext. An empty listing still gives a handle, with data zeroed, that must be closed.
sysHandle SysFindFirst(const char* dir, _tagSysFindData_t* data) {
  if (dir == nullptr || data == nullptr) return nullptr;
  char buf[SYS_MAX_PATH];
  if (!NormalisePath(dir, buf)) return nullptr;
  DIR* d = opendir(buf);
  if (d == nullptr) return nullptr;
  FindState* st = new (std::nothrow) FindState{d, buf};
  if (st == nullptr) {
    closedir(d);
    return nullptr;
  }
  if (st->folder.empty() || st->folder.back() != '/') st->folder += '/';
  memset(data, 0, sizeof(*data));
  struct dirent* e = readdir(d);
  if (e != nullptr) FillFindData(st, e, data);
  return st;
}

int32_t SysFindNext(sysHandle h, _tagSysFindData_t* data) {
  if (h == nullptr || data == nullptr) return -4;
  FindState* st = static_cast<FindState*>(h);
  struct dirent* e = readdir(st->dir);
  // The end of the listing leaves data holding the previous entry.
  if (e == nullptr) return -5;
  FillFindData(st, e, data);
  return 0;
}

int32_t SysFindClose(sysHandle h) {
  if (h == nullptr) return -5;
  FindState* st = static_cast<FindState*>(h);
  int r = closedir(st->dir);
  // The handle is freed even when closedir fails, so it must not be used or closed again.
  delete st;
  return r == 0 ? 0 : -5;
}

// ---------------------------------------------------------------------------

namespace {

const char* LastSeparator(const char* path) {
  const char* last = nullptr;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') last = p;
  }
  return last;
}

}  // namespace

// Keeps the separator: "/a/b.txt" gives "/a/", while "b.txt" gives an empty string, as does a
// folder part too long. The buffer must hold SYS_MAX_PATH bytes, since all of it is cleared.
char* SysPathGetDir(const char* path, char* buf512) {
  if (buf512 == nullptr) return nullptr;
  memset(buf512, 0, SYS_MAX_PATH);
  if (path == nullptr) return buf512;
  const char* sep = LastSeparator(path);
  if (sep == nullptr) return buf512;
  size_t len = static_cast<size_t>(sep - path) + 1;
  if (len < static_cast<size_t>(SYS_MAX_PATH)) memcpy(buf512, path, len);
  return buf512;
}

char* SysPathGetFileName(const char* path, char* buf256) {
  if (buf256 == nullptr) return nullptr;
  memset(buf256, 0, SYS_MAX_FILENAME);
  if (path == nullptr) return buf256;
  const char* sep = LastSeparator(path);
  SysStrCpy(buf256, SYS_MAX_FILENAME, sep == nullptr ? path : sep + 1);
  return buf256;
}

char* SysPathGetTitle(const char* path, char* buf256) {
  if (buf256 == nullptr) return nullptr;
  memset(buf256, 0, SYS_MAX_FILENAME);
  if (path == nullptr) return buf256;
  const char* sep = LastSeparator(path);
  const char* name = sep == nullptr ? path : sep + 1;
  // Searching from the name on keeps a dot in a folder from counting: "/a.b/c" gives "c". The last
  // dot decides, so "b.tar.gz" gives "b.tar".
  const char* dot = strrchr(name, '.');
  // A dot that is the first character of the whole path starts a hidden
  // file's name, not an extension.
  if (dot == nullptr || dot == path) {
    SysStrCpy(buf256, SYS_MAX_FILENAME, name);
    return buf256;
  }
  size_t len = static_cast<size_t>(dot - name);
  if (len < static_cast<size_t>(SYS_MAX_FILENAME)) memcpy(buf256, name, len);
  return buf256;
}

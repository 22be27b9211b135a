// Safe files: a record file F with its checksum file F".crc" and its backup
// F".sto". A reader checks F against the checksum before loading it and
// restores the backup when the check fails; a writer commits both companions
// after each save.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "systemlib/system/SysSafeRead.h"
#include "systemlib/system/systemapi.h"

namespace {

// The standard reflected CRC-32 table (polynomial 0xEDB88320).
struct CrcTable {
  uint32_t t[256];
  constexpr CrcTable() : t() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
      t[i] = c;
    }
  }
};
constexpr CrcTable kCrc;

bool Companion(const char* path, const char* suffix, char out[SYS_MAX_PATH]) {
  memset(out, 0, SYS_MAX_PATH);
  return snprintf(out, SYS_MAX_PATH, "%s%s", path, suffix) < SYS_MAX_PATH;
}

bool Empty(const char* path) { return path == nullptr || path[0] == '\0'; }

}  // namespace

uint32_t SysFileCrc32(const char* path) {
  if (Empty(path)) return 0;
  _tagSysVFile_t* vf = SysVFileOpen(path, "rb");
  if (vf == nullptr) return 0;
  SysVFileSeek(vf, 0, 2);
  int32_t n = SysVFileTell(vf);
  SysVFileSeek(vf, 0, 0);
  if (n <= 0) {
    SysVFileClose(vf);
    return 0;
  }
  // The stored checksums were made this way and must be matched as they are:
  // every round feeds the FIRST byte again, with an arithmetic shift and no
  // final inversion, so the value depends only on the first byte and the
  // size. The whole file is still read, so an unreadable file gives 0.
  unsigned char chunk[65536];
  int32_t left = n;
  int32_t got = 0;
  unsigned char first = 0;
  while (left > 0) {
    int32_t want = left < static_cast<int32_t>(sizeof(chunk)) ? left : static_cast<int32_t>(sizeof(chunk));
    int32_t r = SysVFileRead(chunk, want, vf);
    if (r <= 0) break;
    if (got == 0) first = chunk[0];
    got += r;
    left -= r;
  }
  SysVFileClose(vf);
  if (got == 0) return 0;
  int32_t c = -1;
  for (int32_t i = 0; i < n; ++i) {
    c = static_cast<int32_t>(kCrc.t[static_cast<uint32_t>(c ^ first) & 0xFFu]) ^ (c >> 8);
  }
  return static_cast<uint32_t>(c);
}

int32_t SysSafeFileRestore(const char* path) {
  if (Empty(path)) return 0;
  char sto[SYS_MAX_PATH];
  if (!Companion(path, ".sto", sto)) return 0;
  // The backup is copied under a temporary name and renamed over the file
  // (SysCopyFile does both), so without a readable backup the file stays as
  // it was instead of being deleted first.
  return SysCopyFile(sto, path) == 0 ? 1 : 0;
}

int32_t SysSafeFileCommit(const char* path) {
  if (Empty(path)) return 0;
  char crc[SYS_MAX_PATH];
  char sto[SYS_MAX_PATH];
  if (!Companion(path, ".crc", crc) || !Companion(path, ".sto", sto)) return 0;
  uint32_t c = SysFileCrc32(path);
  if (c != 0) {
    _tagSysVFile_t* vf = SysVFileOpen(crc, "wb");
    if (vf == nullptr) return 0;
    uint32_t word = c;
    SysFixOrder32(&word);
    int32_t w = SysVFileWrite(&word, 4, vf);
    int32_t closed = SysVFileClose(vf);
    if (w != 4 || closed != 0) return 0;
    return SysCopyFile(path, sto) == 0 ? 1 : 0;
  }
  FILE* f = SysFOpen(path, "rb");
  if (f == nullptr) return 0;
  SysFSeek(f, 0, 2);
  int32_t size = SysFTell(f);
  SysFClose(f);
  if (size != 0) return 0;
  SysDeleteFile(sto);
  SysDeleteFile(crc);
  return 1;
}

int32_t SysSafeFileCheck(const char* path, int32_t restore) {
  if (Empty(path)) return 0;
  char crc[SYS_MAX_PATH];
  if (!Companion(path, ".crc", crc)) return 0;
  uint32_t c = SysFileCrc32(path);
  if (c != 0) {
    _tagSysVFile_t* vf = SysVFileOpen(crc, "rb");
    if (vf == nullptr) {
      // No checksum file: the backup is the last committed state. The
      // checksum file is not rewritten here, so until the next commit every
      // check restores again.
      return restore != 0 ? SysSafeFileRestore(path) : 0;
    }
    uint32_t word = 0;
    SysVFileRead(&word, 4, vf);
    SysVFileClose(vf);
    SysFixOrder32(&word);
    if (word == c) return 1;
  }
  if (restore == 0) return 0;
  if (SysSafeFileRestore(path) == 0) return 0;
  SysSafeFileCommit(path);
  return 1;
}

void SysSafeFileDelete(const char* path) {
  if (Empty(path)) return;
  char crc[SYS_MAX_PATH];
  char sto[SYS_MAX_PATH];
  SysDeleteFile(path);
  if (Companion(path, ".sto", sto)) SysDeleteFile(sto);
  if (Companion(path, ".crc", crc)) SysDeleteFile(crc);
}

int32_t SysPathExists(const char* path) {
  if (Empty(path)) return 0;
  struct stat st;
  return lstat(path, &st) == 0 ? 1 : 0;
}

int32_t SysSafeMoveAside(const char* path) {
  if (Empty(path)) return 0;
  struct stat st;
  if (lstat(path, &st) != 0 || S_ISREG(st.st_mode)) return 0;
  char aside[SYS_MAX_PATH];
  for (int n = 0; n < 10; ++n) {
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), n == 0 ? ".damaged" : ".damaged%d", n);
    if (!Companion(path, suffix, aside)) return 0;
    if (SysPathExists(aside) != 0) continue;
    if (std::rename(path, aside) != 0) break;
    SysLog("SysSafeMoveAside: %s was no file; moved to %s\n", path, aside);
    return 1;
  }
  SysLog("SysSafeMoveAside: %s is no file and cannot be moved aside\n", path);
  return 0;
}

namespace {

// Whether F matches its ".crc" word (never true for a missing or empty F).
bool ChecksumHolds(const char* path, const char* crc) {
  const uint32_t c = SysFileCrc32(path);
  if (c == 0) return false;
  _tagSysVFile_t* vf = SysVFileOpen(crc, "rb");
  if (vf == nullptr) return false;
  uint32_t word = 0;
  const int32_t got = SysVFileRead(&word, 4, vf);
  SysVFileClose(vf);
  SysFixOrder32(&word);
  return got == 4 && word == c;
}

// The parse over one copy; a folder or anything but a regular file is
// refused before it is opened.
int32_t ParseCopy(const char* path, SysSafeParseFn parse, void* ctx) {
  struct stat st;
  if (stat(path, &st) != 0) return SYS_SAFE_READ_MISSING;
  if (!S_ISREG(st.st_mode)) return SYS_SAFE_READ_DAMAGED;
  FILE* f = SysFOpen(path, "rb");
  if (f == nullptr) return SYS_SAFE_READ_DAMAGED;
  int32_t r = parse(f, ctx);
  SysFClose(f);
  if (r == 0) return 0;
  return r < 0 && r != SYS_SAFE_READ_MISSING ? r : SYS_SAFE_READ_DAMAGED;
}

}  // namespace

int32_t SysSafeFileRead(const char* path, SysSafeParseFn parse, void* ctx) {
  if (Empty(path) || parse == nullptr) return SYS_SAFE_READ_DAMAGED;
  char crc[SYS_MAX_PATH];
  char sto[SYS_MAX_PATH];
  if (!Companion(path, ".crc", crc) || !Companion(path, ".sto", sto)) return SYS_SAFE_READ_DAMAGED;
  const bool holds = ChecksumHolds(path, crc);
  int32_t refused = 0;
  if (holds) {
    refused = ParseCopy(path, parse, ctx);
    if (refused == 0) return SYS_SAFE_READ_OK;
  }
  // The checksum is too weak to see most damage, so a copy the parse refuses
  // is damaged too: the backup is the last committed state.
  const int32_t backup = ParseCopy(sto, parse, ctx);
  if (backup == 0) {
    if (SysCopyFile(sto, path) == 0) {
      SysSafeFileCommit(path);
      SysLog("SysSafeFileRead: %s restored from its backup\n", path);
    } else {
      SysLog("SysSafeFileRead: %s read from its backup, which cannot be restored over it\n", path);
    }
    return SYS_SAFE_READ_OK;
  }
  if (!holds) {
    // No usable backup: a file saved but not yet committed is still whole.
    refused = ParseCopy(path, parse, ctx);
    if (refused == 0) {
      SysSafeFileCommit(path);
      SysLog("SysSafeFileRead: %s taken without its checksum\n", path);
      return SYS_SAFE_READ_OK;
    }
  }
  if (SysPathExists(path) == 0 && SysPathExists(sto) == 0) return SYS_SAFE_READ_MISSING;
  SysLog("SysSafeFileRead: %s and its backup are damaged\n", path);
  return refused < 0 && refused != SYS_SAFE_READ_MISSING ? refused : SYS_SAFE_READ_DAMAGED;
}

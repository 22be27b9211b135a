// systemapi.h - the portable platform layer under all core code.
//
// Everything the core needs of the operating system goes through here: memory,
// narrow (GBK) and UTF-16 strings, code-page conversion, byte-order aware reads
// and writes, files and folders, virtual and block-compressed files, LZO
// packing, the INI reader, mutexes, events, threads, sleep and time,
// identifiers, logging, math and the WGS-84 to GCJ-02 transform, and the safe
// file scheme (".crc" checksum and ".sto" backup companions).
//
// Conventions:
//  - Nothing throws. Result codes are integers: 0 success, -1 failure,
//    -3 null argument of a code-page conversion, -4 bad argument, -5 end of a
//    folder listing, -10 out of memory in a block-compressed read, -14 a wait
//    timed out. Safe files, INI look-ups and file compare answer 1 / 0.
//  - UTF-16 text is char16_t in host order; sizes of UTF-16 buffers count
//    code units, sizes of narrow buffers count bytes.
//  - Paths are narrow texts in 512-byte buffers (SYS_MAX_PATH), file names in
//    256-byte buffers (SYS_MAX_FILENAME). A backslash is a folder separator.
//  - Byte-order flag of every typed read/write: 1 = the stored bytes are
//    big-endian, 0 = little-endian.
//
// Time and the test clock:
//  Every tick and wall-clock read of the system goes through SysGetTickCount,
//  SysGetTime and SysGetLocalTime. Ticks are milliseconds as uint32_t; they
//  wrap after about 49.7 days, so compare two ticks ONLY by their unsigned
//  difference:  SysTickDiff(now, then) == (uint32_t)(now - then).
//  Never write "now > then + 30000".
//
//  Tests replace the clock instead of sleeping:
//
//      SysTestClockInstall(1000, 1700000000);   // tick 1000, wall 1700000000 s
//      obj.Step();                               // reads tick 1000
//      SysTestClockAdvance(30001);               // tick 31001, wall +30.001 s
//      obj.Step();                               // sees 30,001 ms elapsed
//      SysTestClockSetTick(0xFFFFFF00u);         // test the wrap-around
//      SysTestClockRemove();                     // back to the real clock
//
//  While a fake clock is installed, SysGetTickCount returns the fake tick and
//  SysGetTime / SysGetLocalTime the fake wall clock (broken down with the
//  process's local time-zone rules; set TZ=UTC in a test for fixed results).
//  SysSleep and SysWaitEvent keep waiting in real time (they pace threads),
//  unless SysTestClockSetInstantSleep(1) is called: then SysSleep(ms) only
//  advances the fake clock by ms and returns, a timed SysWaitEvent on a set
//  event advances it by 20 ms and returns 0, and on an event that is not set
//  advances it by its timeout (at least 20 ms) and returns -14 at once (see
//  SysTestClockSetSettleHook for letting worker threads catch up first).
//  The hooks are process-wide; install the clock before starting threads
//  that read it, and remove it in TearDown (SysTestClockRemove also turns
//  instant sleep off and removes the settle hook).
//  A test whose clock is moved at a multiple of real time (a drive sped up
//  tenfold) sets that multiple with SysTestClockSetPace: SysSleep and a timed
//  SysWaitEvent then wait that many times shorter, so the threads keep their
//  pace measured on the test clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---------------------------------------------------------------------------
// Shared types and sizes
// ---------------------------------------------------------------------------

constexpr int32_t SYS_MAX_PATH = 512;      // bytes of a path buffer
constexpr int32_t SYS_MAX_FILENAME = 256;  // bytes of a file-name buffer

// Opaque handle of a mutex, an event, a thread or a folder listing; null = none.
typedef void* sysHandle;

// The 16-byte identifier of every entity; all zero means none.
// Text form: "%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X".
struct _taguuid_t {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
static_assert(sizeof(_taguuid_t) == 16, "_taguuid_t is 16 bytes");

// One entry of a folder listing.
struct _tagSysFindData_t {
  uint64_t dirFlag;   // 1 = the entry is a folder, 0 = anything else
  char name[256];     // zero-terminated; empty when the name needs 256 bytes or more
};
static_assert(sizeof(_tagSysFindData_t) == 264, "_tagSysFindData_t is 264 bytes");

// Local date and time, eight signed 32-bit fields in this order.
struct _tagSysDateTime_t {
  int32_t year;         // full year, e.g. 2014
  int32_t month;        // 1-12
  int32_t weekday;      // 0 = Sunday ... 6 = Saturday
  int32_t day;          // day of the month 1-31
  int32_t hour;         // 0-23
  int32_t minute;       // 0-59
  int32_t second;       // 0-59 (60 at a leap second)
  int32_t microsecond;  // 0-999,999
};
static_assert(sizeof(_tagSysDateTime_t) == 32, "_tagSysDateTime_t is 32 bytes");

// Thread id record: the low 32 bits of the thread's id and a zero word.
struct _tagSysThreadId_t {
  uint32_t id;
  uint32_t zero;
};
static_assert(sizeof(_tagSysThreadId_t) == 8, "_tagSysThreadId_t is 8 bytes");

// One entry of the INI reader.
struct _tagSysIniItem_t {
  char16_t section[32];
  char16_t key[64];
  char16_t value[128];
};
static_assert(sizeof(_tagSysIniItem_t) == 448, "_tagSysIniItem_t is 448 bytes");

// Block-compressed file state (inside the layer).
struct _tagSysCmpFile_t;

// Virtual file handle: exactly one of the two is set.
struct _tagSysVFile_t {
  FILE* pFile;                 // plain file, or null
  _tagSysCmpFile_t* pCmpFile;  // block-compressed file, or null
};

class CSysIniReader;  // "systemlib/system/CSysIniReader.h"

// ---------------------------------------------------------------------------
// Memory and narrow strings
// ---------------------------------------------------------------------------

void* SysMemCpy(void* dst, const void* src, size_t n);
void* SysMemSet(void* buf, int32_t value, size_t n);
int32_t SysMemCmp(const void* a, const void* b, size_t n);
// printf-style; the caller guarantees the room.
int32_t SysSprintf(char* buf, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
char* SysStrChr(const char* s, int32_t c);
char* SysStrStr(const char* text, const char* pattern);
// Copy-if-fits: copies only when src is not null and strlen(src) < size;
// otherwise dst is left as it was. Returns dst.
char* SysStrCpy(char* dst, int32_t size, const char* src);
int32_t SysStrLen(const char* s);  // null gives 0
// strncpy of exactly count bytes, only when count < size; else nothing.
char* SysStrNCpy(char* dst, int32_t size, const char* src, int32_t count);
// Appends only when the joined length stays below size (null src = empty).
char* SysStrCat(char* dst, int32_t size, const char* src);
int32_t SysStrCmp(const char* a, const char* b);

// ---------------------------------------------------------------------------
// UTF-16 strings (sizes in code units)
// ---------------------------------------------------------------------------

int32_t SysWcsLen(const char16_t* s);  // null gives 0
char16_t* SysWcsRChr(const char16_t* s, char16_t c);
char16_t* SysWcsStr(const char16_t* text, const char16_t* pattern);
// Copies and terminates, cutting to size-1 units; null/empty src gives "".
char16_t* SysWcsCpy(char16_t* dst, int32_t size, const char16_t* src);
// Only when 0 < count < size: at most count units, zero-padded, no terminator
// added after a source of count units or more.
char16_t* SysWcsNCpy(char16_t* dst, int32_t size, const char16_t* src, int32_t count);
// Appends with terminator only when the joined length stays below size.
char16_t* SysWcsCat(char16_t* dst, int32_t size, const char16_t* src);
int32_t SysWcsCmp(const char16_t* a, const char16_t* b);  // -1, 0 or 1, unsigned units

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

int64_t SysAtoi(const char* s);  // skips white space, optional sign, digits
float SysAtof(const char* s);    // no exponent, no white-space skipping
char* SysIntToStr(int32_t value, char* buf);            // "%d"; buf needs 12 bytes
char16_t* SysIntToWStr(int32_t value, char16_t* buf);   // "%d"; buf needs 12 units

// ---------------------------------------------------------------------------
// Code-page conversion (GBK <-> UTF-16)
// ---------------------------------------------------------------------------

// -3 null dst or src, -4 size <= 0, else 0. Writes at most size-1 units and a
// terminator; an invalid GBK byte gives U+FFFD.
int32_t SysMbToWc(char16_t* dst, const char* src, int32_t size);
// -3 null dst or src, -4 size <= 0, else 0. Writes at most size-1 bytes and a
// terminator, never a half character; units without a GBK form are dropped.
int32_t SysWcToMb(char* dst, const char16_t* src, int32_t size);
// The same conversion where nothing may be lost: 0 only when every unit has a
// GBK form that reads back as that unit and the whole text with its
// terminator fits in size bytes; -1 otherwise, with dst empty. -3 and -4 as
// above. Used wherever a text becomes a file or folder name.
int32_t SysWcToMbExact(char* dst, const char16_t* src, int32_t size);
// The calling thread's 1,024-unit scratch buffer holding the UTF-16 form of
// src (at most 1,022 characters); valid until the same thread's next call.
char16_t* SysTempWStr(const char* src);
void SysInitTempWStrMutex();  // runs before main
void SysReleaseGlobalMutex();  // runs at exit

// ---------------------------------------------------------------------------
// Byte order and typed reads and writes (flag: 1 big-endian, 0 little-endian)
// ---------------------------------------------------------------------------

int32_t SysIsBigEndian();
uint16_t* SysFixOrder16(uint16_t* v);
uint32_t* SysFixOrder32(uint32_t* v);
char16_t* SysFixOrderWStr(char16_t* s);
uint16_t* SysSwap16(uint16_t* v);
uint32_t* SysSwap32(uint32_t* v);
void* SysSwapBytes(void* buf, int32_t n);
void* SysSwapArray(void* buf, int32_t count, int32_t elemSize);

uint16_t SysBufReadU16(const void* src, int32_t flag);
int16_t SysBufReadI16(const void* src, int32_t flag);
uint32_t SysBufReadU32(const void* src, int32_t flag);
int32_t SysBufReadI32(const void* src, int32_t flag);
uint64_t SysBufReadU64(const void* src, int32_t flag);
void SysBufReadU16Array(const void* src, void* dst, int32_t count, int32_t flag);
float SysBufReadFloat(const void* src, int32_t flag);
double SysBufReadDouble(const void* src, int32_t flag);
_taguuid_t SysBufReadUuid(const void* src, int32_t flag);

void SysBufWriteU16(int32_t flag, uint16_t value, void* dst);
void SysBufWriteI16(int32_t flag, int16_t value, void* dst);
void SysBufWriteU32(int32_t flag, uint32_t value, void* dst);
void* SysBufWriteI32(int32_t flag, int32_t value, void* dst);  // returns dst
void SysBufWriteU64(int32_t flag, uint64_t value, void* dst);
void SysBufWriteU16Array(int32_t flag, const void* src, int32_t count, void* dst);
void SysBufWriteFloat(int32_t flag, float value, void* dst);
void SysBufWriteDouble(int32_t flag, double value, void* dst);
void SysBufWriteUuid(int32_t flag, const _taguuid_t* uuid, void* dst);

// File readers: a short read leaves the missing bytes zero.
uint16_t SysFReadU16(FILE* f, int32_t flag);
int16_t SysFReadI16(FILE* f, int32_t flag);
uint32_t SysFReadU32(FILE* f, int32_t flag);
int32_t SysFReadI32(FILE* f, int32_t flag);
uint64_t SysFReadU64(FILE* f, int32_t flag);
int32_t SysFReadU16Array(FILE* f, void* dst, int32_t count, int32_t flag);  // SysFRead's result
float SysFReadFloat(FILE* f, int32_t flag);
double SysFReadDouble(FILE* f, int32_t flag);
_taguuid_t SysFReadUuid(FILE* f, int32_t flag);

// File writers: SysFWrite's result (byte count, -1 stream error, short count).
int32_t SysFWriteU16(int32_t flag, uint16_t value, FILE* f);
int32_t SysFWriteU32(int32_t flag, uint32_t value, FILE* f);
int32_t SysFWriteI32(int32_t flag, int32_t value, FILE* f);
int32_t SysFWriteU64(int32_t flag, uint64_t value, FILE* f);
int32_t SysFWriteU16Array(int32_t flag, const void* array, int32_t count, FILE* f);
int32_t SysFWriteFloat(int32_t flag, float value, FILE* f);
int32_t SysFWriteDouble(int32_t flag, double value, FILE* f);
int32_t SysFWriteUuid(int32_t flag, const _taguuid_t* uuid, FILE* f);

// ---------------------------------------------------------------------------
// Files and folders
// ---------------------------------------------------------------------------

// Opens like fopen; a mode with 'w' first creates missing folders (0755).
// Files and created folders are marked do-not-back-up. Null on failure.
FILE* SysFOpen(const char* path, const char* mode);
int32_t SysFRead(void* buf, int32_t n, FILE* f);         // n, -1 error, short count, -4 null buf
int32_t SysFWrite(const void* data, int32_t n, FILE* f); // n, -1 error, short count, -4 null data
int32_t SysFSeek(FILE* f, int32_t offset, int32_t whence);  // 0, -1 failed, -4 bad whence
int32_t SysFTell(FILE* f);
int32_t SysFClose(FILE* f);  // null ignored; 0, or -1 when the close reports an error

int32_t SysDeleteFile(const char* path);  // -4 null, else 0 / -1
int32_t SysDeleteDir(const char* path);   // empty folder only; 0 / -1
// 0 when the whole copy was written and closed; -1 otherwise (no partial
// destination is left behind).
int32_t SysCopyFile(const char* src, const char* dst);
int32_t SysFileCompare(const char* a, const char* b);  // 1 same, 0 differ / unreadable
// Deletes everything below a folder path ending in '/'; keeps the folder.
int32_t SysDeleteDirTree(const char* dir);
char* SysPathToSlash(char* path);
sysHandle SysFindFirst(const char* dir, _tagSysFindData_t* data);
int32_t SysFindNext(sysHandle h, _tagSysFindData_t* data);  // 0, -5 end, -4 null
int32_t SysFindClose(sysHandle h);                          // 0, -5 close failed

char* SysPathGetDir(const char* path, char* buf512);
char* SysPathGetFileName(const char* path, char* buf256);
char* SysPathGetTitle(const char* path, char* buf256);

// ---------------------------------------------------------------------------
// Virtual files, block-compressed files, LZO
// ---------------------------------------------------------------------------

// "rb..." first tries a block-compressed file, else a plain file.
_tagSysVFile_t* SysVFileOpen(const char* path, const char* mode);
int32_t SysVFileRead(void* buf, int32_t n, _tagSysVFile_t* vf);
int32_t SysVFileWrite(const void* data, int32_t n, _tagSysVFile_t* vf);  // -1 on a compressed file
int32_t SysVFileSeek(_tagSysVFile_t* vf, int32_t offset, int32_t whence);
int32_t SysVFileTell(_tagSysVFile_t* vf);
int32_t SysVFileClose(_tagSysVFile_t* vf);

_tagSysCmpFile_t* SysCmpFileOpen(const char* path);
// whence 2: position = total size - offset. -1 bad handle or whence, else 0.
int32_t SysCmpFileSeek(_tagSysCmpFile_t* cf, int32_t offset, int32_t whence);
int32_t SysCmpFileTell(_tagSysCmpFile_t* cf);
// Bytes copied (clamped to the end of the content, 0 at or past it); -1 bad
// handle / damaged file; -10 out of memory.
int32_t SysCmpFileRead(void* buf, int32_t n, _tagSysCmpFile_t* cf);
int32_t SysCmpFileClose(_tagSysCmpFile_t* cf);  // 0, -1 bad handle

// Room the output of SysCompress needs for n input bytes (LZO1X worst case).
constexpr uint32_t SysCompressBound(uint32_t n) { return n + n / 16 + 64 + 3; }
// LZO1X-1. out needs SysCompressBound(inLen) bytes. *outLen = packed length. 0 / -1.
int32_t SysCompress(const void* in, uint32_t inLen, void* out, uint32_t* outLen);
// LZO1X, bounded: *outLen on entry is the room of out in bytes, on return the
// unpacked length. 0, or -1 for damaged input or input that would not fit.
int32_t SysDecompress(const void* in, uint32_t inLen, void* out, uint32_t* outLen);

// ---------------------------------------------------------------------------
// INI reader
// ---------------------------------------------------------------------------

int32_t SysIniCreate(CSysIniReader** out);
int32_t SysIniRelease(CSysIniReader* reader);
int32_t SysIniLoad(CSysIniReader* reader, const char* path);  // 1 loaded, 0 not
int32_t SysIniGetValue(CSysIniReader* reader, const char* section, const char* key,
                       char16_t* buf, int32_t size);            // 1 / 0
int32_t SysIniGetString(CSysIniReader* reader, const char* section, const char* key,
                        char* buf, int32_t size);               // 1 / 0
// 1 when the key exists (an unparsable value leaves *out unchanged), else 0.
int32_t SysIniGetInt(CSysIniReader* reader, const char* section, const char* key, long* out);

// ---------------------------------------------------------------------------
// Mutexes, events, threads, sleep and time
// ---------------------------------------------------------------------------

sysHandle SysCreateMutex();  // recursive
void SysCloseMutex(sysHandle h);
void SysLockMutex(sysHandle h);
void SysUnlockMutex(sysHandle h);
int32_t SysWaitMutex(sysHandle h, int32_t timeout);  // locks; timeout unused; 0
int32_t SysReleaseMutex(sysHandle h);                // unlocks; 0

sysHandle SysCreateEvent();  // auto-reset, clear
int32_t SysCloseEvent(sysHandle h);
int32_t SysSetEvent(sysHandle h);
// 0 set (and cleared), -14 timeout, -1 wait failed. ms = -1 waits for ever.
// Every wait lasts at least 20 ms.
int32_t SysWaitEvent(sysHandle h, int32_t ms);

void SysSleep(uint32_t ms);

typedef void (*SysThreadProc)(void* arg);
// Detached thread with a 1 MB stack; priority 0-4. Null for a bad priority,
// no memory, or a thread that could not be started. The name (if any) is
// given to the thread for debuggers.
sysHandle SysCreateThread(SysThreadProc proc, void* arg, int32_t priority, const char* name);
// Frees a thread handle token (the thread itself is not affected). Optional:
// tokens not freed are released at exit.
void SysCloseThread(sysHandle h);
void SysGetThreadId(_tagSysThreadId_t* out);

uint32_t SysGetTickCount();  // ms since the first call; wraps; see SysTickDiff
inline uint32_t SysTickDiff(uint32_t later, uint32_t earlier) { return later - earlier; }
inline uint32_t SysTickElapsed(uint32_t since) { return SysGetTickCount() - since; }
void SysGetLocalTime(_tagSysDateTime_t* out);
int32_t SysGetTime();  // local time as seconds since 1970
int32_t SysDateTimeToTime(const _tagSysDateTime_t* dt);
void SysTimeToDateTime(int32_t t, _tagSysDateTime_t* out);

// Test clock (see the top of this header).
void SysTestClockInstall(uint32_t tick, int64_t wallSeconds);
void SysTestClockRemove();
int32_t SysTestClockIsInstalled();
void SysTestClockAdvance(uint32_t ms);         // tick and wall clock
void SysTestClockSetTick(uint32_t tick);       // wall clock unchanged
void SysTestClockSetTime(int64_t wallSeconds); // tick unchanged
void SysTestClockSetInstantSleep(int32_t on);
void SysTestClockSetPace(int32_t multiple);   // 1 (or less): real-time waits
// Settle hook for instant sleep: called (with no lock of the layer held) so
// that worker threads can finish their pending work before the sleeper moves
// on. With instant sleep on and a hook set, SysSleep(ms) calls hook, advances
// the clock by ms, calls hook again; a timed SysWaitEvent on an event that is
// not set calls hook, re-checks the flag (0 when it got set), else advances
// the clock by its timeout, calls hook again and returns -14 (a set made by
// that last hook call stays for the next wait). Null removes the hook.
typedef void (*SysTestClockSettleProc)(void);
void SysTestClockSetSettleHook(SysTestClockSettleProc hook);

// ---------------------------------------------------------------------------
// Allocation, math, identifiers, logging, coordinate transform
// ---------------------------------------------------------------------------

void* SysMalloc(size_t n);  // zero-filled; null when out of memory
void SysFree(void* p);
float SysFAbs(float v);
int64_t SysAbs(int64_t v);
double SysSqrt(double v);
float SysCos(float v);
float SysSin(float v);
float SysASin(float v);

void SysUuidGenerate(_taguuid_t* out);
char* SysUuidToStr(const _taguuid_t* uuid, char* buf33);
int32_t SysStrToUuid(const char* text, _taguuid_t* out);  // 0, -4 null argument
int32_t SysIsUuidStr(const char* text);
char* SysFormatUuid(const char* fmt, const _taguuid_t* uuid, char* buf256);
char* SysFormatUuid2(const char* fmt, const _taguuid_t* a, const _taguuid_t* b, char* buf256);
char* SysMakeUuidPath(const char* base, const char* fmt, const _taguuid_t* uuid, char* buf512);
char* SysMakeUuidPath2(const char* base, const char* fmt, const _taguuid_t* a,
                       const _taguuid_t* b, char* buf512);

typedef int32_t (*SysLogHookProc)(const char* text);
void SysSetLogHook(SysLogHookProc hook);
int32_t SysLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Sets the base path the log folder is derived from (the work folder at
// start-up); the log folder is the base path without its last component.
void SysSetLogBasePath(const char* path);
char* SysGetLogDir(char* buf, int32_t size);

int32_t SysGpsTransform(int32_t* lon, int32_t* lat);  // 1e-5 degree; 1 done, 0 outside
// 1/3,686,400 degree; 0 done, -27137 refused (outputs 0).
int32_t SysWgsToGcj(uint32_t lon, uint32_t lat, int32_t height, uint32_t* outLon, uint32_t* outLat);
double SysGpsSin(double x);

// ---------------------------------------------------------------------------
// Safe files: F with F".crc" (checksum) and F".sto" (backup)
// ---------------------------------------------------------------------------

uint32_t SysFileCrc32(const char* path);  // 0 for missing / empty
int32_t SysSafeFileCheck(const char* path, int32_t restore);  // 1 / 0
int32_t SysSafeFileRestore(const char* path);                 // 1 / 0
int32_t SysSafeFileCommit(const char* path);                  // 1 / 0
void SysSafeFileDelete(const char* path);

#include "systemlib/system/CSysAutoLock.h"

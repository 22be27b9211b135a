// Temporary stubs: every operation fails until its real body lands.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "systemlib/system/systemapi.h"
#include <cstdarg>

// Gives each function here a body that links but does no work, so calling code can be built and
// sent down its failure paths. The return type settles the answer: pointers and handles are null,
// int32_t and int64_t give -1, and the other value types come back value-initialised, which is
// zero for the numbers. No argument is read and no output parameter or buffer is written, so
// callers must set their own defaults first. The bodies share no state, so call order has no
// effect. A program may link only one definition of each name, so a real body has to replace its
// line here, not join it.
void* SysMemCpy(void* dst, const void* src, size_t n) { return nullptr; }
void* SysMemSet(void* buf, int32_t value, size_t n) { return nullptr; }
// Read as an ordering, -1 says that a sorts first, even for equal blocks. SysStrCmp and SysWcsCmp
// below answer the same way.
int32_t SysMemCmp(const void* a, const void* b, size_t n) { return -1; }
// The variable arguments are not walked, so no va_start and va_end pair is needed.
int32_t SysSprintf(char* buf, const char* fmt, ...) { return -1; }
// Null is also the normal answer for a character that is not found, so callers cannot tell the two
// apart.
char* SysStrChr(const char* s, int32_t c) { return nullptr; }
char* SysStrStr(const char* text, const char* pattern) { return nullptr; }
char* SysStrCpy(char* dst, int32_t size, const char* src) { return nullptr; }
// No real length is negative. A caller that adds one for the terminator gets 0, so test the result
// before sizing a buffer with it.
int32_t SysStrLen(const char* s) { return -1; }
char* SysStrNCpy(char* dst, int32_t size, const char* src, int32_t count) { return nullptr; }
char* SysStrCat(char* dst, int32_t size, const char* src) { return nullptr; }
int32_t SysStrCmp(const char* a, const char* b) { return -1; }
int32_t SysWcsLen(const char16_t* s) { return -1; }
char16_t* SysWcsRChr(const char16_t* s, char16_t c) { return nullptr; }
char16_t* SysWcsStr(const char16_t* text, const char16_t* pattern) { return nullptr; }
char16_t* SysWcsCpy(char16_t* dst, int32_t size, const char16_t* src) { return nullptr; }
char16_t* SysWcsNCpy(char16_t* dst, int32_t size, const char16_t* src, int32_t count) { return nullptr; }
char16_t* SysWcsCat(char16_t* dst, int32_t size, const char16_t* src) { return nullptr; }
int32_t SysWcsCmp(const char16_t* a, const char16_t* b) { return -1; }
// The text "-1" parses to this same value, so the result alone does not show a failure.
int64_t SysAtoi(const char* s) { return -1; }
float SysAtof(const char* s) { return {}; }
char* SysIntToStr(int32_t value, char* buf) { return nullptr; }
char16_t* SysIntToWStr(int32_t value, char16_t* buf) { return nullptr; }
int32_t SysMbToWc(char16_t* dst, const char* src, int32_t size) { return -1; }
int32_t SysWcToMb(char* dst, const char16_t* src, int32_t size) { return -1; }
char16_t* SysTempWStr(const char* src) { return nullptr; }
void SysInitTempWStrMutex() {  }
void SysReleaseGlobalMutex() {  }
// -1 is nonzero, so a plain truth test takes it as yes, while a comparison with 1 does not.
int32_t SysIsBigEndian() { return -1; }
// The value behind v keeps its byte order, and the null result must not be dereferenced in a
// chained call.
uint16_t* SysFixOrder16(uint16_t* v) { return nullptr; }
uint32_t* SysFixOrder32(uint32_t* v) { return nullptr; }
char16_t* SysFixOrderWStr(char16_t* s) { return nullptr; }
uint16_t* SysSwap16(uint16_t* v) { return nullptr; }
uint32_t* SysSwap32(uint32_t* v) { return nullptr; }
void* SysSwapBytes(void* buf, int32_t n) { return nullptr; }
void* SysSwapArray(void* buf, int32_t count, int32_t elemSize) { return nullptr; }
// Zero is also a valid stored value, so a reader of this kind cannot report failure through its
// result.
uint16_t SysBufReadU16(const void* src, int32_t flag) { return {}; }
int16_t SysBufReadI16(const void* src, int32_t flag) { return {}; }
uint32_t SysBufReadU32(const void* src, int32_t flag) { return {}; }
// Signed 32-bit reads give -1 while SysBufReadU32 gives 0, so the two disagree about the same
// bytes.
int32_t SysBufReadI32(const void* src, int32_t flag) { return -1; }
uint64_t SysBufReadU64(const void* src, int32_t flag) { return {}; }
void SysBufReadU16Array(const void* src, void* dst, int32_t count, int32_t flag) {  }
float SysBufReadFloat(const void* src, int32_t flag) { return {}; }
double SysBufReadDouble(const void* src, int32_t flag) { return {}; }
_taguuid_t SysBufReadUuid(const void* src, int32_t flag) { return {}; }
// The writers take the flag first and the destination last, the reverse of the readers above.
void SysBufWriteU16(int32_t flag, uint16_t value, void* dst) {  }
void SysBufWriteI16(int32_t flag, int16_t value, void* dst) {  }
void SysBufWriteU32(int32_t flag, uint32_t value, void* dst) {  }
// The one SysBufWrite function that returns something; the others are void and leave the caller no
// sign of the outcome.
void* SysBufWriteI32(int32_t flag, int32_t value, void* dst) { return nullptr; }
void SysBufWriteU64(int32_t flag, uint64_t value, void* dst) {  }
void SysBufWriteU16Array(int32_t flag, const void* src, int32_t count, void* dst) {  }
void SysBufWriteFloat(int32_t flag, float value, void* dst) {  }
void SysBufWriteDouble(int32_t flag, double value, void* dst) {  }
void SysBufWriteUuid(int32_t flag, const _taguuid_t* uuid, void* dst) {  }
uint16_t SysFReadU16(FILE* f, int32_t flag) { return {}; }
int16_t SysFReadI16(FILE* f, int32_t flag) { return {}; }
uint32_t SysFReadU32(FILE* f, int32_t flag) { return {}; }
int32_t SysFReadI32(FILE* f, int32_t flag) { return -1; }
uint64_t SysFReadU64(FILE* f, int32_t flag) { return {}; }
// dst keeps its old contents, so check the result before using the array.
int32_t SysFReadU16Array(FILE* f, void* dst, int32_t count, int32_t flag) { return -1; }
float SysFReadFloat(FILE* f, int32_t flag) { return {}; }
double SysFReadDouble(FILE* f, int32_t flag) { return {}; }
_taguuid_t SysFReadUuid(FILE* f, int32_t flag) { return {}; }
int32_t SysFWriteU16(int32_t flag, uint16_t value, FILE* f) { return -1; }
int32_t SysFWriteU32(int32_t flag, uint32_t value, FILE* f) { return -1; }
int32_t SysFWriteI32(int32_t flag, int32_t value, FILE* f) { return -1; }
int32_t SysFWriteU64(int32_t flag, uint64_t value, FILE* f) { return -1; }
int32_t SysFWriteU16Array(int32_t flag, const void* array, int32_t count, FILE* f) { return -1; }
int32_t SysFWriteFloat(int32_t flag, float value, FILE* f) { return -1; }
int32_t SysFWriteDouble(int32_t flag, double value, FILE* f) { return -1; }
int32_t SysFWriteUuid(int32_t flag, const _taguuid_t* uuid, FILE* f) { return -1; }
FILE* SysFOpen(const char* path, const char* mode) { return nullptr; }
// -1 is not a byte count. A loop that sums the bytes read must test for it before adding.
int32_t SysFRead(void* buf, int32_t n, FILE* f) { return -1; }
int32_t SysFWrite(const void* data, int32_t n, FILE* f) { return -1; }
int32_t SysFSeek(FILE* f, int32_t offset, int32_t whence) { return -1; }
// The same value that the C library's ftell uses for failure.
int32_t SysFTell(FILE* f) { return -1; }
int32_t SysFClose(FILE* f) { return -1; }
int32_t SysDeleteFile(const char* path) { return -1; }
int32_t SysDeleteDir(const char* path) { return -1; }
int32_t SysCopyFile(const char* src, const char* dst) { return -1; }
int32_t SysFileCompare(const char* a, const char* b) { return -1; }
int32_t SysDeleteDirTree(const char* dir) { return -1; }
char* SysPathToSlash(char* path) { return nullptr; }
// data is not filled in, so a directory loop must test the handle before it looks at the first
// entry.
sysHandle SysFindFirst(const char* dir, _tagSysFindData_t* data) { return nullptr; }
int32_t SysFindNext(sysHandle h, _tagSysFindData_t* data) { return -1; }
int32_t SysFindClose(sysHandle h) { return -1; }
// buf512 is left as it was, so callers should use the returned pointer and not assume the buffer
// holds a path.
char* SysPathGetDir(const char* path, char* buf512) { return nullptr; }
char* SysPathGetFileName(const char* path, char* buf256) { return nullptr; }
char* SysPathGetTitle(const char* path, char* buf256) { return nullptr; }
_tagSysVFile_t* SysVFileOpen(const char* path, const char* mode) { return nullptr; }
int32_t SysVFileRead(void* buf, int32_t n, _tagSysVFile_t* vf) { return -1; }
int32_t SysVFileWrite(const void* data, int32_t n, _tagSysVFile_t* vf) { return -1; }
int32_t SysVFileSeek(_tagSysVFile_t* vf, int32_t offset, int32_t whence) { return -1; }
int32_t SysVFileTell(_tagSysVFile_t* vf) { return -1; }
int32_t SysVFileClose(_tagSysVFile_t* vf) { return -1; }
_tagSysCmpFile_t* SysCmpFileOpen(const char* path) { return nullptr; }
int32_t SysCmpFileSeek(_tagSysCmpFile_t* cf, int32_t offset, int32_t whence) { return -1; }
int32_t SysCmpFileTell(_tagSysCmpFile_t* cf) { return -1; }
int32_t SysCmpFileRead(void* buf, int32_t n, _tagSysCmpFile_t* cf) { return -1; }
int32_t SysCmpFileClose(_tagSysCmpFile_t* cf) { return -1; }
// *outLen keeps the value the caller put there, often the capacity, so it is a valid length only
// after the result has been checked.
int32_t SysCompress(const void* in, uint32_t inLen, void* out, uint32_t* outLen) { return -1; }
int32_t SysDecompress(const void* in, uint32_t inLen, void* out, uint32_t* outLen) { return -1; }
// *out is not assigned. The caller's pointer must start as null, or a later test of it reads an
// indeterminate value.
int32_t SysIniCreate(CSysIniReader** out) { return -1; }
int32_t SysIniRelease(CSysIniReader* reader) { return -1; }
int32_t SysIniLoad(CSysIniReader* reader, const char* path) { return -1; }
int32_t SysIniGetValue(CSysIniReader* reader, const char* section, const char* key, char16_t* buf, int32_t size) { return -1; }
int32_t SysIniGetString(CSysIniReader* reader, const char* section, const char* key, char* buf, int32_t size) { return -1; }
// *out is untouched, so a default stored there before the call survives.
int32_t SysIniGetInt(CSysIniReader* reader, const char* section, const char* key, long* out) { return -1; }
sysHandle SysCreateMutex() { return nullptr; }
void SysCloseMutex(sysHandle h) {  }
// Returns at once without excluding other threads, so code between lock and unlock runs unguarded.
void SysLockMutex(sysHandle h) {  }
void SysUnlockMutex(sysHandle h) {  }
int32_t SysWaitMutex(sysHandle h, int32_t timeout) { return -1; }
int32_t SysReleaseMutex(sysHandle h) { return -1; }
sysHandle SysCreateEvent() { return nullptr; }
int32_t SysCloseEvent(sysHandle h) { return -1; }
int32_t SysSetEvent(sysHandle h) { return -1; }
// Returns immediately whatever ms is. A loop paced only by this call or by SysSleep spins without
// a pause.
int32_t SysWaitEvent(sysHandle h, int32_t ms) { return -1; }
void SysSleep(uint32_t ms) {  }
// proc is not called, so whatever arg points to stays with the caller to release.
sysHandle SysCreateThread(SysThreadProc proc, void* arg, int32_t priority, const char* name) { return nullptr; }
void SysCloseThread(sysHandle h) {  }
void SysGetThreadId(_tagSysThreadId_t* out) {  }
// The tick stands still: the difference between two readings is 0, and a loop waiting for time to
// pass does not end.
uint32_t SysGetTickCount() { return {}; }
void SysGetLocalTime(_tagSysDateTime_t* out) {  }
// As seconds since 1970, -1 is one second before the epoch, so it can pass for a time.
int32_t SysGetTime() { return -1; }
int32_t SysDateTimeToTime(const _tagSysDateTime_t* dt) { return -1; }
void SysTimeToDateTime(int32_t t, _tagSysDateTime_t* out) {  }
void SysTestClockInstall(uint32_t tick, int64_t wallSeconds) {  }
void SysTestClockRemove() {  }
// Nonzero, so a plain truth test sees a test clock as installed.
int32_t SysTestClockIsInstalled() { return -1; }
void SysTestClockAdvance(uint32_t ms) {  }
void SysTestClockSetTick(uint32_t tick) {  }
void SysTestClockSetTime(int64_t wallSeconds) {  }
void SysTestClockSetInstantSleep(int32_t on) {  }
// Null looks like exhausted memory to callers. SysFree can be empty because nothing is handed out
// here.
void* SysMalloc(size_t n) { return nullptr; }
void SysFree(void* p) {  }
float SysFAbs(float v) { return {}; }
// A negative result, which callers of an absolute value do not expect.
int64_t SysAbs(int64_t v) { return -1; }
double SysSqrt(double v) { return {}; }
float SysCos(float v) { return {}; }
float SysSin(float v) { return {}; }
float SysASin(float v) { return {}; }
void SysUuidGenerate(_taguuid_t* out) {  }
char* SysUuidToStr(const _taguuid_t* uuid, char* buf33) { return nullptr; }
int32_t SysStrToUuid(const char* text, _taguuid_t* out) { return -1; }
// Nonzero again: a truth test accepts any text, so compare with the exact success value.
int32_t SysIsUuidStr(const char* text) { return -1; }
char* SysFormatUuid(const char* fmt, const _taguuid_t* uuid, char* buf256) { return nullptr; }
char* SysFormatUuid2(const char* fmt, const _taguuid_t* a, const _taguuid_t* b, char* buf256) { return nullptr; }
char* SysMakeUuidPath(const char* base, const char* fmt, const _taguuid_t* uuid, char* buf512) { return nullptr; }
char* SysMakeUuidPath2(const char* base, const char* fmt, const _taguuid_t* a, const _taguuid_t* b, char* buf512) { return nullptr; }
void SysSetLogHook(SysLogHookProc hook) {  }
int32_t SysLog(const char* fmt, ...) { return -1; }
void SysSetLogBasePath(const char* path) {  }
char* SysGetLogDir(char* buf, int32_t size) { return nullptr; }
// Both coordinates keep their input values, so after a failure they are still untransformed.
int32_t SysGpsTransform(int32_t* lon, int32_t* lat) { return -1; }
int32_t SysWgsToGcj(uint32_t lon, uint32_t lat, int32_t height, uint32_t* outLon, uint32_t* outLat) { return -1; }
double SysGpsSin(double x) { return {}; }
// Zero is also a possible checksum, so it does not identify a failure.
uint32_t SysFileCrc32(const char* path) { return {}; }
int32_t SysSafeFileCheck(const char* path, int32_t restore) { return -1; }
int32_t SysSafeFileRestore(const char* path) { return -1; }
int32_t SysSafeFileCommit(const char* path) { return -1; }
// With no return value, the caller gets no sign that the file is still there.
void SysSafeFileDelete(const char* path) {  }

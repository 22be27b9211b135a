// Byte order: the host flag, swap primitives and the typed readers/writers on
// buffers and open files. flag 1 = stored big-endian, 0 = little-endian.
#include <atomic>
#include <cstring>

#include "systemlib/system/systemapi.h"

namespace {

// 0 unknown, 1 big-endian host, 2 little-endian host. Only ever set to 2: the
// system runs on little-endian processors.
std::atomic<int32_t> g_hostOrder{0};

// True when stored bytes must be reversed for this host. With the host order settled at 2, flag 1
// compares true with false and asks for a swap, while flag 0, or a value other than 1, means
// little-endian and leaves the bytes alone. Threads racing on the first call store the same 2.
bool NeedSwap(int32_t flag) {
  if (g_hostOrder == 0) g_hostOrder = 2;
  return (flag == 1) != (g_hostOrder == 1);
}

// Copies with memcpy because src may sit at an odd address inside a packed buffer. Bytes 12 34
// with flag 1 load as 0x3412 and are swapped to 0x1234. A null src yields zero.
template <typename T>
T ReadScalar(const void* src, int32_t flag) {
  T v{};
  if (src == nullptr) return v;
  memcpy(&v, src, sizeof(T));
  if (NeedSwap(flag)) SysSwapBytes(&v, sizeof(T));
  return v;
}

// Lays the host's bytes in dst, then reverses them there, so dst needs sizeof(T) writable bytes
// but no alignment. 0x1234 with flag 1 is stored as 12 34.
template <typename T>
void WriteScalar(int32_t flag, T value, void* dst) {
  if (dst == nullptr) return;
  memcpy(dst, &value, sizeof(T));
  if (NeedSwap(flag)) SysSwapBytes(dst, sizeof(T));
}

// raw starts zeroed so that a null file or the end of the file yields 0 instead of stack contents.
template <typename T>
T FReadScalar(FILE* f, int32_t flag) {
  unsigned char raw[sizeof(T)] = {};
  SysFRead(raw, sizeof(T), f);
  if (NeedSwap(flag)) SysSwapBytes(raw, sizeof(T));
  T v;
  memcpy(&v, raw, sizeof(T));
  return v;
}

// Swaps a local copy and passes on SysFWrite's result: sizeof(T) when complete, -4 for a null
// file, -1 for a stream error.
template <typename T>
int32_t FWriteScalar(int32_t flag, T value, FILE* f) {
  unsigned char raw[sizeof(T)];
  memcpy(raw, &value, sizeof(T));
  if (NeedSwap(flag)) SysSwapBytes(raw, sizeof(T));
  return SysFWrite(raw, sizeof(T), f);
}

// Only the leading 4, 2 and 2 bytes form integers; the other eight are single bytes without an
// order and stay put. 00 11 22 33 44 55 66 77 becomes 33 22 11 00 55 44 77 66, and a second call
// undoes the first.
void SwapUuidFields(unsigned char* b) {
  SysSwapBytes(b, 4);
  SysSwapBytes(b + 4, 2);
  SysSwapBytes(b + 6, 2);
}

}  // namespace

// Settles the host order just as NeedSwap does, so either may be called first.
int32_t SysIsBigEndian() {
  if (g_hostOrder == 0) g_hostOrder = 2;
  return g_hostOrder == 1 ? 1 : 0;
}

// These three leave the data as it is, since the host's order is already the little-endian stored
// one. The safe-file code passes its checksum word through SysFixOrder32 both before writing and
// after reading.
uint16_t* SysFixOrder16(uint16_t* v) { return v; }
uint32_t* SysFixOrder32(uint32_t* v) { return v; }
char16_t* SysFixOrderWStr(char16_t* s) { return s; }

// Swaps unconditionally, without a flag, and returns the pointer it was given so calls can be
// nested.
uint16_t* SysSwap16(uint16_t* v) {
  if (v != nullptr) SysSwapBytes(v, 2);
  return v;
}

uint32_t* SysSwap32(uint32_t* v) {
  if (v != nullptr) SysSwapBytes(v, 4);
  return v;
}

// Two indexes walk inwards from both ends until they meet, so the middle byte of an odd length
// stays. The flagged readers and writers end up here when they swap.
void* SysSwapBytes(void* buf, int32_t n) {
  if (buf == nullptr || n < 2) return buf;
  unsigned char* b = static_cast<unsigned char*>(buf);
  for (int32_t i = 0, j = n - 1; i < j; ++i, --j) {
    unsigned char t = b[i];
    b[i] = b[j];
    b[j] = t;
  }
  return buf;
}

// Reverses the bytes within each element but keeps the elements' order: 01 02 03 04 as two 2-byte
// elements becomes 02 01 04 03.
void* SysSwapArray(void* buf, int32_t count, int32_t elemSize) {
  if (buf == nullptr || count <= 0 || elemSize < 2) return buf;
  unsigned char* b = static_cast<unsigned char*>(buf);
  // The index is widened before the multiplication, so the offset into a large array does not
  // overflow 32 bits.
  for (int32_t i = 0; i < count; ++i) SysSwapBytes(b + static_cast<size_t>(i) * elemSize, elemSize);
  return buf;
}

// ---------------------------------------------------------------------------

uint16_t SysBufReadU16(const void* src, int32_t flag) { return ReadScalar<uint16_t>(src, flag); }
int16_t SysBufReadI16(const void* src, int32_t flag) { return ReadScalar<int16_t>(src, flag); }
uint32_t SysBufReadU32(const void* src, int32_t flag) { return ReadScalar<uint32_t>(src, flag); }
int32_t SysBufReadI32(const void* src, int32_t flag) { return ReadScalar<int32_t>(src, flag); }
uint64_t SysBufReadU64(const void* src, int32_t flag) { return ReadScalar<uint64_t>(src, flag); }
float SysBufReadFloat(const void* src, int32_t flag) { return ReadScalar<float>(src, flag); }
double SysBufReadDouble(const void* src, int32_t flag) { return ReadScalar<double>(src, flag); }

// memmove lets src and dst overlap, so an array can be converted in place. The swap works on dst
// after the copy.
void SysBufReadU16Array(const void* src, void* dst, int32_t count, int32_t flag) {
  if (src == nullptr || dst == nullptr || count <= 0) return;
  memmove(dst, src, static_cast<size_t>(count) * 2);
  if (NeedSwap(flag)) SysSwapArray(dst, count, 2);
}

// Goes through a byte array, so src needs no alignment but must hold 16 bytes. A null src gives
// the all-zero identifier.
_taguuid_t SysBufReadUuid(const void* src, int32_t flag) {
  _taguuid_t u;
  memset(&u, 0, sizeof(u));
  if (src == nullptr) return u;
  unsigned char b[16];
  memcpy(b, src, 16);
  if (NeedSwap(flag)) SwapUuidFields(b);
  memcpy(&u, b, 16);
  return u;
}

void SysBufWriteU16(int32_t flag, uint16_t value, void* dst) { WriteScalar(flag, value, dst); }
void SysBufWriteI16(int32_t flag, int16_t value, void* dst) { WriteScalar(flag, value, dst); }
void SysBufWriteU32(int32_t flag, uint32_t value, void* dst) { WriteScalar(flag, value, dst); }
// Returns the start of dst, not the position after the value.
void* SysBufWriteI32(int32_t flag, int32_t value, void* dst) {
  WriteScalar(flag, value, dst);
  return dst;
}
void SysBufWriteU64(int32_t flag, uint64_t value, void* dst) { WriteScalar(flag, value, dst); }
void SysBufWriteFloat(int32_t flag, float value, void* dst) { WriteScalar(flag, value, dst); }
void SysBufWriteDouble(int32_t flag, double value, void* dst) { WriteScalar(flag, value, dst); }

void SysBufWriteU16Array(int32_t flag, const void* src, int32_t count, void* dst) {
  if (src == nullptr || dst == nullptr || count <= 0) return;
  memmove(dst, src, static_cast<size_t>(count) * 2);
  if (NeedSwap(flag)) SysSwapArray(dst, count, 2);
}

// The fields are swapped in a local copy, which keeps the caller's identifier unchanged even
// though dst is written in another order.
void SysBufWriteUuid(int32_t flag, const _taguuid_t* uuid, void* dst) {
  if (uuid == nullptr || dst == nullptr) return;
  unsigned char b[16];
  memcpy(b, uuid, 16);
  if (NeedSwap(flag)) SwapUuidFields(b);
  memcpy(dst, b, 16);
}

// ---------------------------------------------------------------------------

uint16_t SysFReadU16(FILE* f, int32_t flag) { return FReadScalar<uint16_t>(f, flag); }
int16_t SysFReadI16(FILE* f, int32_t flag) { return FReadScalar<int16_t>(f, flag); }
uint32_t SysFReadU32(FILE* f, int32_t flag) { return FReadScalar<uint32_t>(f, flag); }
int32_t SysFReadI32(FILE* f, int32_t flag) { return FReadScalar<int32_t>(f, flag); }
uint64_t SysFReadU64(FILE* f, int32_t flag) { return FReadScalar<uint64_t>(f, flag); }
float SysFReadFloat(FILE* f, int32_t flag) { return FReadScalar<float>(f, flag); }
double SysFReadDouble(FILE* f, int32_t flag) { return FReadScalar<double>(f, flag); }

// The result counts bytes, not elements: three elements read in full give 6. Only whole elements
// are swapped, so a short read of 5 bytes swaps two and leaves the last byte as read.
int32_t SysFReadU16Array(FILE* f, void* dst, int32_t count, int32_t flag) {
  if (count < 0) return -4;
  int32_t r = SysFRead(dst, count * 2, f);
  if (r > 0 && NeedSwap(flag)) SysSwapArray(dst, r / 2, 2);
  return r;
}

_taguuid_t SysFReadUuid(FILE* f, int32_t flag) {
  unsigned char b[16] = {};
  SysFRead(b, 16, f);
  if (NeedSwap(flag)) SwapUuidFields(b);
  _taguuid_t u;
  memcpy(&u, b, 16);
  return u;
}

int32_t SysFWriteU16(int32_t flag, uint16_t value, FILE* f) { return FWriteScalar(flag, value, f); }
int32_t SysFWriteU32(int32_t flag, uint32_t value, FILE* f) { return FWriteScalar(flag, value, f); }
int32_t SysFWriteI32(int32_t flag, int32_t value, FILE* f) { return FWriteScalar(flag, value, f); }
int32_t SysFWriteU64(int32_t flag, uint64_t value, FILE* f) { return FWriteScalar(flag, value, f); }
int32_t SysFWriteFloat(int32_t flag, float value, FILE* f) { return FWriteScalar(flag, value, f); }
int32_t SysFWriteDouble(int32_t flag, double value, FILE* f) { return FWriteScalar(flag, value, f); }

// Returns bytes written, so a caller compares the result with count * 2.
int32_t SysFWriteU16Array(int32_t flag, const void* array, int32_t count, FILE* f) {
  if (array == nullptr) return -4;
  if (count < 0) return -4;
  if (!NeedSwap(flag)) return SysFWrite(array, count * 2, f);
  // Swapped through a small staging buffer, so the caller's array (which may
  // be const) is never touched.
  const unsigned char* src = static_cast<const unsigned char*>(array);
  unsigned char chunk[1024];
  int32_t total = 0;
  int32_t left = count * 2;
  while (left > 0) {
    // The chunk size is even, so no 2-byte element is split between rounds. 650 elements are 1,300
    // bytes and go out as 1,024 and then 276.
    int32_t n = left < static_cast<int32_t>(sizeof(chunk)) ? left : static_cast<int32_t>(sizeof(chunk));
    memcpy(chunk, src + total, static_cast<size_t>(n));
    SysSwapArray(chunk, n / 2, 2);
    int32_t w = SysFWrite(chunk, n, f);
    // A stream error gives -1 even when earlier chunks were written; a short write without an
    // error gives the bytes written so far.
    if (w < 0) return -1;
    total += w;
    if (w != n) return total;
    left -= n;
  }
  return total;
}

int32_t SysFWriteUuid(int32_t flag, const _taguuid_t* uuid, FILE* f) {
  if (uuid == nullptr) return -4;
  unsigned char b[16];
  memcpy(b, uuid, 16);
  if (NeedSwap(flag)) SwapUuidFields(b);
  return SysFWrite(b, 16, f);
}

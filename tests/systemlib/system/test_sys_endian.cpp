/*
 * Pins down the byte order of the typed reads and writes, in memory and in files. Flag 1 means
 * high byte first and flag 0 low byte first, for scalars, arrays and UUIDs alike. Readers take the
 * flag last and writers take it first, which is easy to mix up when adding a case. Buffer tests
 * compare with literal bytes as well as doing round trips, and the file test sends a run of mixed
 * types through one stream and back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SysTestDir.h"
#include "systemlib/system/systemapi.h"

namespace {

TEST(SysEndian, HostIsLittleEndian) { EXPECT_EQ(SysIsBigEndian(), 0); }

TEST(SysEndian, BufferReadsInBothOrders) {
  const unsigned char b16[] = {0x12, 0x34};
  // With flag 0 the second byte, 0x34, is the high one, giving 0x3412.
  EXPECT_EQ(SysBufReadU16(b16, 0), 0x3412);
  EXPECT_EQ(SysBufReadU16(b16, 1), 0x1234);
  const unsigned char neg[] = {0xFF, 0xFE};
  // FF FE read high byte first is 0xFFFE, which is -2 once taken as a signed 16-bit value.
  EXPECT_EQ(SysBufReadI16(neg, 1), -2);
  const unsigned char b32[] = {0x01, 0x02, 0x03, 0x04};
  EXPECT_EQ(SysBufReadU32(b32, 1), 0x01020304u);
  EXPECT_EQ(SysBufReadU32(b32, 0), 0x04030201u);
  EXPECT_EQ(SysBufReadI32(b32, 1), 0x01020304);
  const unsigned char b64[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(SysBufReadU64(b64, 1), 0x0102030405060708ull);
  EXPECT_EQ(SysBufReadU64(b64 , 0), 0x0807060504030201ull);
  // Unaligned source.
  const unsigned char odd[] = {0, 0xAA, 0xBB, 0xCC, 0xDD};
  EXPECT_EQ(SysBufReadU32(odd + 1, 1), 0xAABBCCDDu);
}

TEST(SysEndian, BufferWritesRoundTrip) {
  unsigned char buf[8];
  for (int flag = 0; flag <= 1; ++flag) {
    SysBufWriteU16(flag, 0xBEEF, buf);
    EXPECT_EQ(SysBufReadU16(buf, flag), 0xBEEF);
    SysBufWriteI16(flag, -3, buf);
    EXPECT_EQ(SysBufReadI16(buf, flag), -3);
    SysBufWriteU32(flag, 0xDEADBEEF, buf);
    EXPECT_EQ(SysBufReadU32(buf, flag), 0xDEADBEEFu);
    // The writer returns the buffer it was given.
    EXPECT_EQ(SysBufWriteI32(flag, -100, buf), buf);
    EXPECT_EQ(SysBufReadI32(buf, flag), -100);
    SysBufWriteU64(flag, 0x0123456789ABCDEFull, buf);
    EXPECT_EQ(SysBufReadU64(buf, flag), 0x0123456789ABCDEFull);
    SysBufWriteDouble(flag, -1.5e300, buf);
    EXPECT_EQ(SysBufReadDouble(buf, flag), -1.5e300);
  }
  // A round trip would still pass if reader and writer shared the same mistake, so one write is
  // also held against literal bytes.
  SysBufWriteU32(1, 0x01020304, buf);
  EXPECT_EQ(0, memcmp(buf, "\x01\x02\x03\x04", 4));
}

TEST(SysEndian, FloatReadInTheOtherOrderGivesReversedPattern) {
  unsigned char buf[4];
  SysBufWriteFloat(1, 3.5f, buf);
  EXPECT_EQ(SysBufReadFloat(buf, 1), 3.5f);
  float v = 3.5f;
  uint32_t bits;
  memcpy(&bits, &v, 4);
  float other = SysBufReadFloat(buf, 0);
  uint32_t otherBits;
  // Compared as integers because the reversed pattern is no meaningful number: 3.5f is 0x40600000
  // and comes back as 0x00006040.
  memcpy(&otherBits, &other, 4);
  EXPECT_EQ(otherBits, __builtin_bswap32(bits));
}

TEST(SysEndian, UuidStoredForm) {
  _taguuid_t u = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
  unsigned char big[16];
  SysBufWriteUuid(1, &u, big);
  const unsigned char expectBig[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(0, memcmp(big, expectBig, 16));
  unsigned char little[16];
  SysBufWriteUuid(0, &u, little);
  // Only the three integer fields change with the flag; the eight trailing bytes keep their order
  // in both forms.
  const unsigned char expectLittle[16] = {0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(0, memcmp(little, expectLittle, 16));
  _taguuid_t back = SysBufReadUuid(big, 1);
  EXPECT_EQ(0, memcmp(&back, &u, 16));
}

TEST(SysEndian, SwapPrimitives) {
  uint16_t a = 0x1234;
  EXPECT_EQ(*SysSwap16(&a), 0x3412);
  uint32_t b = 0x11223344;
  EXPECT_EQ(*SysSwap32(&b), 0x44332211u);
  unsigned char c[5] = {1, 2, 3, 4, 5};
  // An odd length leaves the middle byte where it is.
  SysSwapBytes(c, 5);
  EXPECT_EQ(0, memcmp(c, "\x05\x04\x03\x02\x01", 5));
  unsigned char arr[6] = {1, 2, 3, 4, 5, 6};
  // Two elements of three bytes: each is reversed within itself, while the elements keep their
  // places.
  SysSwapArray(arr, 2, 3);
  EXPECT_EQ(0, memcmp(arr, "\x03\x02\x01\x06\x05\x04", 6));
  uint16_t units[2] = {0x0102, 0x0304};
  unsigned char out[4];
  SysBufWriteU16Array(1, units, 2, out);
  EXPECT_EQ(0, memcmp(out, "\x01\x02\x03\x04", 4));
  uint16_t in[2];
  SysBufReadU16Array(out, in, 2, 1);
  EXPECT_EQ(in[0], 0x0102);
  EXPECT_EQ(in[1], 0x0304);
}

TEST(SysEndian, FileReadersAndWriters) {
  SysTestDir dir;
  std::string p = dir("typed.bin");
  const char16_t text[] = u"AB";
  _taguuid_t u = {0xA1B2C3D4, 0x1122, 0x3344, {9, 8, 7, 6, 5, 4, 3, 2}};
  {
    FILE* f = SysFOpen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The writers return bytes, not items, so the two text units further down count as 4.
    EXPECT_EQ(SysFWriteU16(1, 0xABCD, f), 2);
    EXPECT_EQ(SysFWriteU32(1, 0x01020304, f), 4);
    EXPECT_EQ(SysFWriteI32(0, -7, f), 4);
    EXPECT_EQ(SysFWriteU64(1, 42, f), 8);
    EXPECT_EQ(SysFWriteFloat(1, 2.25f, f), 4);
    EXPECT_EQ(SysFWriteDouble(0, 0.125, f), 8);
    EXPECT_EQ(SysFWriteUuid(1, &u, f), 16);
    EXPECT_EQ(SysFWriteU16Array(1, text, 2, f), 4);
    SysFClose(f);
  }
  // The caller's array is left as it was.
  EXPECT_EQ(std::u16string(text), u"AB");
  std::string raw = SysTestDir::ReadFile(p);
  // 2 + 4 + 4 + 8 + 4 + 8 + 16 + 4 = 50 bytes, so nothing is padded and the text starts at offset
  // 46.
  ASSERT_EQ(raw.size(), 50u);
  EXPECT_EQ(raw.substr(0, 6), std::string("\xAB\xCD\x01\x02\x03\x04", 6));
  EXPECT_EQ(raw.substr(46, 4), std::string("\x00" "A" "\x00" "B", 4));  // high byte first

  FILE* f = SysFOpen(p.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The file carries no type marks, so the reads must repeat the order, widths and flags of the
  // writes.
  EXPECT_EQ(SysFReadU16(f, 1), 0xABCD);
  EXPECT_EQ(SysFReadU32(f, 1), 0x01020304u);
  EXPECT_EQ(SysFReadI32(f, 0), -7);
  EXPECT_EQ(SysFReadU64(f, 1), 42u);
  EXPECT_EQ(SysFReadFloat(f, 1), 2.25f);
  EXPECT_EQ(SysFReadDouble(f, 0), 0.125);
  _taguuid_t back = SysFReadUuid(f, 1);
  EXPECT_EQ(0, memcmp(&back, &u, 16));
  // The third unit stays zero and ends the string compared below, as only two units are read.
  char16_t units[3] = {};
  EXPECT_EQ(SysFReadU16Array(f, units, 2, 1), 4);
  EXPECT_EQ(std::u16string(units), u"AB");
  // At the end of the file a scalar read gives 0.
  EXPECT_EQ(SysFReadU32(f, 0), 0u);
  EXPECT_EQ(SysFReadI16(f, 1), 0);
  SysFClose(f);
}

}  // namespace

/*
 * Checks that a UUID built from 2, 4 or 16 big-endian bytes is compared and printed by its value,
 * whatever length it came from. The other lengths tried here give an invalid UUID.
 */
#include <gtest/gtest.h>

#include "platform/bluetooth/CBTUUID.h"

TEST(BTUUID, ShortFormsEqualTheirBaseUuidForm) {
  const uint8_t s16[2] = {0x18, 0x0A};
  const uint8_t s32[4] = {0x00, 0x00, 0x18, 0x0A};
  const uint8_t full[16] = {0x00, 0x00, 0x18, 0x0A, 0x00, 0x00, 0x10, 0x00,
                            0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};
  const CBTUUID a(s16, 2), b(s32, 4), c(full, 16);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_EQ(a, CBTUUID::From16(0x180A));
  EXPECT_NE(a, CBTUUID::From16(0x18F0));
  EXPECT_EQ(a.ToString(), "180A");
  EXPECT_EQ(c.ToString(), "180A");
}

TEST(BTUUID, OtherLengthsAreInvalidAndEqualOnlyEachOther) {
  const uint8_t b[3] = {1, 2, 3};
  for (int32_t n : {0, 1, 3, 5, 15, 17}) {
    // The array holds only 3 bytes, so for 5, 15 and 17 the constructor must judge the length
    // before it reads.
    const CBTUUID u(b, n);
    EXPECT_FALSE(u.IsValid()) << n;
    EXPECT_NE(u, CBTUUID::From16(0x0102)) << n;
  }
  EXPECT_EQ(CBTUUID(), CBTUUID(b, 3));
  EXPECT_FALSE(CBTUUID(nullptr, 2).IsValid());
}

TEST(BTUUID, Custom128BitUuidPrintsDashed) {
  uint8_t f[16];
  for (int i = 0; i < 16; ++i) f[i] = static_cast<uint8_t>(0xA0 + i);
  EXPECT_EQ(CBTUUID(f, 16).ToString(), "A0A1A2A3-A4A5-A6A7-A8A9-AAABACADAEAF");
}

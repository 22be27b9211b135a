/*
 * Stores a UUID in its full 16-byte form plus the length it was given in, so that short and long
 * spellings compare alike. Length 0 marks an invalid value.
 */
#include "platform/bluetooth/CBTUUID.h"

#include <cstdio>
#include <cstring>

namespace {
// The Bluetooth base UUID 00000000-0000-1000-8000-00805F9B34FB.
const uint8_t kBase[16] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                           0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};
}  // namespace

CBTUUID::CBTUUID() : m_len(0) { memset(m_full, 0, sizeof(m_full)); }

CBTUUID::CBTUUID(const uint8_t* bytes, int32_t n) : m_len(0) {
  memset(m_full, 0, sizeof(m_full));
  if (bytes == nullptr) return;
  if (n == 2 || n == 4) {
    memcpy(m_full, kBase, sizeof(m_full));
    // Right-aligns the short form in the first four bytes: for n = 2 it lands at offset 2, so 18
    // 0A gives 00 00 18 0A.
    memcpy(m_full + 4 - n, bytes, static_cast<size_t>(n));
    m_len = n;
  } else if (n == 16) {
    memcpy(m_full, bytes, 16);
    m_len = 16;
  }
}

CBTUUID CBTUUID::From16(uint16_t v) {
  const uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v & 0xFF)};
  return CBTUUID(b, 2);
}

bool CBTUUID::operator==(const CBTUUID& o) const {
  // Invalid values equal each other but no valid one, not even a valid UUID of sixteen zero bytes.
  if (m_len == 0 || o.m_len == 0) return m_len == o.m_len;
  return memcmp(m_full, o.m_full, sizeof(m_full)) == 0;
}

std::string CBTUUID::ToString() const {
  if (m_len == 0) return std::string();
  char buf[40];
  // The bytes decide, not m_len: a 16-byte UUID on the base also prints short.
  if (memcmp(m_full + 4, kBase + 4, 12) == 0) {
    if (m_full[0] == 0 && m_full[1] == 0) {
      snprintf(buf, sizeof(buf), "%02X%02X", m_full[2], m_full[3]);
    } else {
      snprintf(buf, sizeof(buf), "%02X%02X%02X%02X", m_full[0], m_full[1], m_full[2], m_full[3]);
    }
    return buf;
  }
  const uint8_t* f = m_full;
  snprintf(buf, sizeof(buf),
           "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", f[0], f[1],
           f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15]);
  return buf;
}

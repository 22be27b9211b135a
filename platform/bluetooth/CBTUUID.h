// CBTUUID.h - a Bluetooth UUID (16-, 32- or 128-bit), compared in its
// 128-bit form so that 0x180A equals 0000180A-0000-1000-8000-00805F9B34FB.
#pragma once

#include <cstdint>
#include <string>

class CBTUUID {
 public:
  CBTUUID();  // invalid (no bytes)
  // Raw bytes, most significant first; n must be 2, 4 or 16, else invalid.
  CBTUUID(const uint8_t* bytes, int32_t n);
  static CBTUUID From16(uint16_t v);

  bool IsValid() const { return m_len != 0; }
  int32_t Length() const { return m_len; }  // 2, 4, 16 or 0
  const uint8_t* Full() const { return m_full; }  // 16 bytes
  // "180A" for the short forms of the base UUID, else the dashed 128-bit text.
  std::string ToString() const;

  bool operator==(const CBTUUID& o) const;
  bool operator!=(const CBTUUID& o) const { return !(*this == o); }

 private:
  uint8_t m_full[16];
  int32_t m_len;
};

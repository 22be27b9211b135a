// FacadeFuzzTexts.h - the checks of the facade's fuzz targets on texts read
// from records: a read text is UTF-8, and a field that ends inside itself and
// holds no unpaired surrogate is written back unit for unit.
#pragma once

#include <cstddef>

#include "client/facade/DEZUVConvert.h"
#include "fuzz/FuzzKit.h"

namespace facadefuzz {

inline void CheckText(const DEZUVText& text) {
  if (text) KV_FUZZ_CHECK(DEZUVIsUTF8(text->data(), text->size()));
}

template <size_t N>
bool WellFormed(const char16_t (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  if (n == N) return false;
  for (size_t i = 0; i < n; ++i) {
    const char16_t u = field[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 >= n || field[i + 1] < 0xDC00 || field[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace facadefuzz

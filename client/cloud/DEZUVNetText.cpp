/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Towards UTF-16, NextCodePoint
 * decodes and checks a sequence and the caller splits large values into surrogate pairs; the other
 * way, pairs are joined and AppendUtf8 encodes them. Bad input is replaced, so neither direction
 * reports an error.
 */
#include "client/cloud/DEZUVNetText.h"

#include <cstdint>
#include <cstring>

namespace {
// The next code point of UTF-8 text at *pos; U+FFFD for a bad sequence
// (one byte consumed).
char32_t NextCodePoint(const std::string& s, size_t* pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t b0 = byte(*pos);
  size_t need = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    *pos += 1;
    return b0;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    // C0 and C1 are left to the last branch, since they could only begin overlong forms of values
    // below 0x80.
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
  } else {
    *pos += 1;
    return 0xFFFD;
  }
  // The remaining bytes include the lead byte: with two left and need 2, the sequence is cut
  // short.
  if (s.size() - *pos <= need) {
    *pos += 1;
    return 0xFFFD;
  }
  for (size_t i = 1; i <= need; ++i) {
    const uint8_t b = byte(*pos + i);
    if ((b & 0xC0) != 0x80) {
      *pos += 1;
      // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh: E4
      // 41 gives U+FFFD and then "A".
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // The smallest value that needs this length; E0 80 80 decodes to 0, below 0x800, and is refused
  // as overlong.
  const char32_t minimum = need == 1 ? 0x80 : need == 2 ? 0x800 : 0x10000;
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    *pos += 1;
    return 0xFFFD;
  }
  *pos += need + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}
}  // namespace

void DEZUVNetTextToUtf16(const std::string& text, char16_t* dst, size_t units) {
  if (dst == nullptr || units == 0) return;
  // The loop fills at most units - 1 places, so the last unit stays zero and ends the text.
  memset(dst, 0, units * sizeof(char16_t));
  size_t pos = 0, out = 0;
  while (pos < text.size()) {
    const char32_t cp = NextCodePoint(text, &pos);
    if (cp < 0x10000) {
      if (out + 1 > units - 1) break;
      dst[out++] = static_cast<char16_t>(cp);
    } else {
      if (out + 2 > units - 1) break;  // never half a pair
      // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give D83D, its lower ten bits 0x200
      // give DE00.
      dst[out++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      dst[out++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
}

std::string DEZUVNetTextFromUtf16(const char16_t* text, size_t units) {
  std::string out;
  if (text == nullptr) return out;
  for (size_t i = 0; i < units && text[i] != 0; ++i) {
    const char16_t u = text[i];
    // The test of i + 1 comes before the read, so a high surrogate in the last unit counts as
    // lone.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

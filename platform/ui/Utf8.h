#pragma once

#include <string>

namespace ui {

// Code points of UTF-8 text, counted and cut without splitting a sequence.
class Utf8 {
public:
    static size_t length(const std::string& s);
    // Drops the last code point.
    static void popBack(std::string& s);
    // The first n code points.
    static std::string prefix(const std::string& s, size_t n);
    // UTF-16 units of the text: the stores keep texts as UTF-16 in fixed
    // arrays, where a character beyond U+FFFF takes two units.
    static size_t utf16Length(const std::string& s);
    // The longest start of whole code points that fits in n UTF-16 units.
    static std::string prefixUtf16(const std::string& s, size_t n);
    // The byte index of the code point after (before) the one at byte i,
    // within 0 and the text's size.
    static size_t next(const std::string& s, size_t i);
    static size_t previous(const std::string& s, size_t i);
};

}  // namespace ui

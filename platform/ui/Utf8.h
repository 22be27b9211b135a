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
};

}  // namespace ui

/*
 * Counts and cuts UTF-8 text by the top bits of its bytes: a byte that is not a continuation byte
 * starts a code point. The text is not checked for being well formed. Cuts and steps stop at such
 * a start or at an end of the string, which keeps sequences whole.
 */
#include "platform/ui/Utf8.h"

namespace ui {

namespace {
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

size_t Utf8::length(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if (!continuation(c)) ++n;
    return n;
}

// Takes bytes off the end up to and including a starting byte: for C3 A9, first A9, then C3.
void Utf8::popBack(std::string& s) {
    while (!s.empty()) {
        const char c = s.back();
        s.pop_back();
        if (!continuation(c)) break;
    }
}

std::string Utf8::prefix(const std::string& s, size_t n) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!continuation(s[i])) {
            // Tested before counting, so the cut falls at the start of code point n + 1 and the
            // nth keeps its continuation bytes.
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

namespace {
// Units of the code point whose sequence starts with byte c: the four-byte
// sequences (U+10000 and up) take a surrogate pair.
size_t unitsOf(char c) { return (static_cast<unsigned char>(c) & 0xF8) == 0xF0 ? 2 : 1; }
}  // namespace

size_t Utf8::utf16Length(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if (!continuation(c)) n += unitsOf(c);
    return n;
}

std::string Utf8::prefixUtf16(const std::string& s, size_t n) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (continuation(s[i])) continue;
        count += unitsOf(s[i]);
        // A pair is not split: "a" followed by U+1F600 with n = 2 counts 1, then 3, and returns
        // "a".
        if (count > n) return s.substr(0, i);
    }
    return s;
}

size_t Utf8::next(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && continuation(s[i])) ++i;
    return i;
}

size_t Utf8::previous(const std::string& s, size_t i) {
    if (i > s.size()) i = s.size();
    if (i == 0) return 0;
    --i;
    while (i > 0 && continuation(s[i])) --i;
    return i;
}

}  // namespace ui

/*
 * Turns typed text into range-checked numbers, answering nullopt for whatever it refuses, and
 * formats limits for display. positive() and whole() both build on decimal(), which does the
 * trimming and parsing.
 */
#include "ui/shell/KSFigureInput.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ui/shell/StaticTools.h"

namespace {

// Spaces typed or pasted around a figure are no part of it (" 8.5 " is 8.5);
// spaces inside one ("8 5") still make it no number.
std::string trimmed(const std::string& text) {
    const char* const kSpace = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::optional<double> KSFigureInput::decimal(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string t = trimmed(*text);
    const size_t comma = t.find(',');
    // A lone comma is a decimal mark: "8,5" becomes "8.5". Text with a point or a second comma is
    // passed on unchanged.
    if (comma != std::string::npos && t.find('.') == std::string::npos && t.find(',', comma + 1) == std::string::npos)
        t[comma] = '.';
    if (!StaticTools::isNumber(t)) return std::nullopt;
    // Not StaticTools::doubleValue: it reads a text beyond the double range as 0.
    const double v = std::strtod(t.c_str(), nullptr);
    // A figure with 400 digits overflows to infinity and is refused here.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> KSFigureInput::positive(const std::optional<std::string>& text, double max) {
    const auto v = decimal(text);
    // Zero is refused; max itself is accepted.
    if (!v || !(*v > 0) || *v > max) return std::nullopt;
    return v;
}

std::optional<long long> KSFigureInput::whole(const std::optional<std::string>& text, long long lo, long long hi) {
    // Refused before decimal() sees it, which would turn "1,000" into 1.000 and let it pass as 1.
    if (!text || text->find(',') != std::string::npos) return std::nullopt;
    const auto d = decimal(text);
    if (!d) return std::nullopt;
    const double v = *d;
    if (v != std::trunc(v)) return std::nullopt;
    if (v < static_cast<double>(lo) || v > static_cast<double>(hi)) return std::nullopt;
    return static_cast<long long>(v);
}

std::string KSFigureInput::limitText(double v) {
    char text[64];
    // Fixed notation of very large values would not fit the buffer.
    if (std::fabs(v) >= 1e15) {
        std::snprintf(text, sizeof(text), "%g", v);
        return text;
    }
    std::snprintf(text, sizeof(text), "%.6f", v);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // 2.500000 ends as "2.5" and 100.000000 as "100", since the stripping of zeros stops at the
    // point. A tiny negative value leaves "-0", shown as "0".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

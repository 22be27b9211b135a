#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace ui {

// One argument of format(): a whole number, a real number or a text.
struct FormatArg {
    enum class Kind { Int, Real, Text };
    Kind kind = Kind::Int;
    long long i = 0;
    double d = 0;
    std::string s;

    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    FormatArg(T v) : kind(Kind::Int), i(static_cast<long long>(v)) {}
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    FormatArg(T v) : kind(Kind::Real), d(static_cast<double>(v)) {}
    FormatArg(const char* v) : kind(Kind::Text), s(v ? v : "") {}
    FormatArg(std::string v) : kind(Kind::Text), s(std::move(v)) {}
};

// printf-style rendering with "%@" (and "%s") for texts. Every conversion is
// checked against its argument before anything is rendered: whole-number
// conversions (d i u x X o c) take whole numbers, real ones (f F e E g G)
// real numbers, "%@" and "%s" texts; a "*" width, a missing, extra or wrong
// argument, or an unknown conversion answers `fallback` and logs a line.
class StringFormat {
public:
    static std::string render(const std::string& fmt, const std::vector<FormatArg>& args, const std::string& fallback,
                              bool* ok = nullptr);
};

// The text of `key` in the string table (the key itself when missing) used
// as the format; the key when the arguments do not fit.
std::string formatKey(const std::string& key, const std::vector<FormatArg>& args);

template <class... A>
std::string format(const std::string& key, A&&... args) {
    return formatKey(key, std::vector<FormatArg>{FormatArg(std::forward<A>(args))...});
}

}  // namespace ui

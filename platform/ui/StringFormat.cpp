/*
 * Renders a format in three passes: it splits the text into literals and conversions, checks the
 * conversions against the arguments, and only then prints them one by one. Since snprintf is not
 * reached before the checks have passed, a wrong entry in the string table cannot make it read an
 * argument of another type. formatKey chooses the format from the string table and passes the key
 * as the fallback.
 */
#include "platform/ui/StringFormat.h"

#include <cstdio>
#include <cstring>

#include "platform/ui/Strings.h"
#include "systemlib/system/systemapi.h"

namespace ui {

namespace {

// One parsed conversion. Flags, width and precision stay as the text found in the format, so that
// printOne can put them back into a spec unchanged.
struct Conversion {
    std::string flags;
    std::string width;
    std::string precision;  // with its '.', or empty
    char conv = 0;
    // Counted from zero; -1 until a position in the format or the running counter sets it.
    int argIndex = -1;
};

// Rebuilds a printf spec from the parsed parts and lets snprintf do the formatting. It reads the
// field of the argument that the conversion calls for without looking at its kind, so render has
// to have matched the two before.
std::string printOne(const Conversion& c, const FormatArg& a) {
    std::string spec = "%" + c.flags + c.width + c.precision;
    char buf[512];
    int n = 0;
    switch (c.conv) {
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
            // Whole numbers are held as long long, so "ll" is added whatever the format said:
            // "%5d" and "%5hd" both become "%5lld".
            spec += "ll";
            spec += c.conv;
            n = std::snprintf(buf, sizeof(buf), spec.c_str(), a.i);
            break;
        case 'c':
            spec += 'c';
            // Only the low byte is printed: 321 is 256 + 65 and comes out as 'A'.
            n = std::snprintf(buf, sizeof(buf), spec.c_str(), static_cast<int>(static_cast<unsigned char>(a.i)));
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            spec += c.conv;
            n = std::snprintf(buf, sizeof(buf), spec.c_str(), a.d);
            break;
        default:  // '@', 's'
            spec += 's';
            // Plain text skips snprintf, so its length does not matter and a zero byte inside it
            // does not end it.
            if (c.width.empty() && c.precision.empty()) return a.s;
            n = std::snprintf(buf, sizeof(buf), spec.c_str(), a.s.c_str());
            break;
    }
    if (n < 0) return {};
    // snprintf answers the length the whole text needs, not what it wrote. A length of 512 already
    // means a cut text, because the terminator takes one byte of buf.
    if (static_cast<size_t>(n) < sizeof(buf)) return std::string(buf, static_cast<size_t>(n));
    // Rare: a very wide field; print again into a buffer of the right size.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    switch (c.conv) {
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
            std::snprintf(big.data(), big.size(), spec.c_str(), a.i);
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            std::snprintf(big.data(), big.size(), spec.c_str(), a.d);
            break;
        default:
            std::snprintf(big.data(), big.size(), spec.c_str(), a.s.c_str());
    }
    // Drops the extra byte that was there for snprintf's terminator.
    big.resize(static_cast<size_t>(n));
    return big;
}

// Moves i past a run of digits and copies the run to out. An empty run counts as success, so a
// caller that needs digits has to test out; a run that is too long fails with i already moved.
bool digitsAt(const std::string& f, size_t& i, std::string& out, size_t maxDigits) {
    size_t start = i;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i;
    out = f.substr(start, i - start);
    return out.size() <= maxDigits;
}

}  // namespace

std::string StringFormat::render(const std::string& fmt, const std::vector<FormatArg>& args,
                                 const std::string& fallback, bool* ok) {
    // There is one literal more than there are conversions: literals[k] stands before conversion
    // k, and the last one closes the text. "a %d b %@" gives "a ", " b " and "" around two
    // conversions.
    std::vector<std::string> literals{""};
    std::vector<Conversion> convs;
    auto fail = [&](const char* why) {
        SysLog("format: \"%s\" does not fit its arguments (%s)\n", fallback.c_str(), why);
        if (ok) *ok = false;
        return fallback;
    };
    // Moves on only for conversions without a position, so "%2$@ %d" takes argument 1 and then
    // argument 0.
    int nextArg = 0;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            literals.back() += fmt[i];
            continue;
        }
        if (++i >= fmt.size()) return fail("lone %");
        if (fmt[i] == '%') {
            literals.back() += '%';
            continue;
        }
        Conversion c;
        // Positional "%n$".
        size_t save = i;
        std::string pos;
        // The digits may be a position or a width, and only a following '$' tells. "%2$d" gives
        // index 1, while "%12d" finds no '$' and goes back to read 12 as the width.
        if (digitsAt(fmt, i, pos, 3) && !pos.empty() && i < fmt.size() && fmt[i] == '$') {
            c.argIndex = std::atoi(pos.c_str()) - 1;
            ++i;
        } else {
            i = save;
        }
        while (i < fmt.size() && std::strchr("-+ #0", fmt[i])) c.flags += fmt[i++];
        if (i < fmt.size() && fmt[i] == '*') return fail("* width");
        if (!digitsAt(fmt, i, c.width, 3)) return fail("width");
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            std::string p;
            if (i < fmt.size() && fmt[i] == '*') return fail("* precision");
            if (!digitsAt(fmt, i, p, 3)) return fail("precision");
            // A '.' without digits is kept as it is; printf takes it as a precision of zero.
            c.precision = "." + p;
        }
        // Length modifiers say nothing here: every whole number is long long.
        while (i < fmt.size() && std::strchr("hlqLzjt", fmt[i])) ++i;
        if (i >= fmt.size()) return fail("unfinished conversion");
        c.conv = fmt[i];
        if (!std::strchr("diuxXocfFeEgG@s", c.conv)) return fail("unknown conversion");
        if (c.argIndex < 0) c.argIndex = nextArg++;
        convs.push_back(c);
        literals.emplace_back();
    }
    // Positions may name an argument twice or skip one, so counting conversions would not show an
    // argument that was left over.
    std::vector<bool> used(args.size(), false);
    for (const auto& c : convs) {
        if (c.argIndex < 0 || static_cast<size_t>(c.argIndex) >= args.size()) return fail("missing argument");
        const FormatArg& a = args[static_cast<size_t>(c.argIndex)];
        used[static_cast<size_t>(c.argIndex)] = true;
        const bool whole = std::strchr("diuxXoc", c.conv) != nullptr;
        const bool real = std::strchr("fFeEgG", c.conv) != nullptr;
        if (whole && a.kind != FormatArg::Kind::Int) return fail("whole number expected");
        if (real && a.kind != FormatArg::Kind::Real) return fail("real number expected");
        if (!whole && !real && a.kind != FormatArg::Kind::Text) return fail("text expected");
    }
    for (bool u : used)
        if (!u) return fail("argument left over");
    std::string out = literals[0];
    for (size_t k = 0; k < convs.size(); ++k) {
        out += printOne(convs[k], args[static_cast<size_t>(convs[k].argIndex)]);
        out += literals[k + 1];
    }
    if (ok) *ok = true;
    return out;
}

// Only a single whole number equal to 1 asks for the singular; a real 1.0 or a second argument
// keeps the plain key. A missing key serves as its own format, so "%d items" still renders without
// an entry.
std::string formatKey(const std::string& key, const std::vector<FormatArg>& args) {
    // A count of one reads in the singular where the table has a "_one" form
    // of the key ("Used by 1 vehicle", not "Used by 1 vehicles").
    const Strings& table = Strings::shared();
    if (args.size() == 1 && args[0].kind == FormatArg::Kind::Int && args[0].i == 1 && table.has(key + "_one"))
        return StringFormat::render(table.text(key + "_one"), args, key);
    return StringFormat::render(table.text(key), args, key);
}

}  // namespace ui

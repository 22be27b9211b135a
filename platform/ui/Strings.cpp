/*
 * Keeps a map from key to text and converts it to and from a file of one entry per line. load
 * reads the bytes and hands them to parse, which fills a separate map and swaps it in once the
 * last line has been accepted. serialize writes with escape what parse reads back with unescape,
 * so the two have to know the same set of escapes.
 */
#include "platform/ui/Strings.h"

#include <cstdio>

#include "systemlib/system/systemapi.h"

namespace ui {

namespace {

// Splits at the first unescaped '=' and unescapes both sides; false on a bad escape.
bool unescape(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end has nothing to escape, which makes the entry bad, as an
        // unknown escape does.
        if (++i >= in.size()) return false;
        switch (in[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            case '=': out += '='; break;
            default: return false;
        }
    }
    return true;
}

// The reverse of unescape. Without the escaped '=' a key that holds one would be split in the
// wrong place when read back.
std::string escape(const std::string& in) {
    std::string out;
    for (char c : in) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            case '=': out += "\\="; break;
            default: out += c;
        }
    }
    return out;
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

}  // namespace

Strings& Strings::shared() {
    static Strings s;
    return s;
}

bool Strings::parse(const std::string& data, int* badLine) {
    // Filled apart from m_table, so that a bad line leaves the loaded table as it was.
    std::map<std::string, std::string> table;
    size_t pos = 0;
    int line = 0;
    while (pos <= data.size()) {
        size_t end = data.find('\n', pos);
        if (end == std::string::npos) end = data.size();
        std::string raw = data.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        // Lines that end in CR LF would otherwise keep the CR as part of their text.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // The trimmed copy only tells blank lines and comments, so an indented '#' starts a
        // comment too; the entry itself is cut from raw, which keeps the spaces of the text.
        const std::string t = trim(raw);
        if (t.empty() || t[0] == '#') {
            if (end == data.size()) break;
            continue;
        }
        size_t eq = std::string::npos;
        // Finds the '=' that splits the entry by stepping over the character after a backslash. In
        // a\=b=c the first '=' is passed over, giving the key "a=b" and the text "c".
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\') {
                ++i;
                continue;
            }
            if (raw[i] == '=') {
                eq = i;
                break;
            }
        }
        std::string key, text;
        // The key is trimmed before it is unescaped, so a tab written as an escape at its edge
        // survives. An empty key is refused, an empty text is not.
        if (eq == std::string::npos || !unescape(trim(raw.substr(0, eq)), key) || key.empty() ||
            !unescape(raw.substr(eq + 1), text)) {
            if (badLine) *badLine = line;
            return false;
        }
        // Of two entries with the same key the later one wins.
        table[key] = text;
        if (end == data.size()) break;
    }
    m_table.swap(table);
    return true;
}

bool Strings::load(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) {
        data.append(buf, n);
        // Checked after each block, so a huge file is given up soon after the limit and not read
        // to its end.
        if (data.size() > kMaxFileBytes) {
            std::fclose(f);
            SysLog("strings: %s is larger than the table may be\n", path.c_str());
            return false;
        }
    }
    std::fclose(f);
    int bad = 0;
    if (!parse(data, &bad)) {
        SysLog("strings: %s line %d is not an entry\n", path.c_str(), bad);
        return false;
    }
    return true;
}

std::string Strings::text(const std::string& key) const {
    auto it = m_table.find(key);
    return it == m_table.end() ? key : it->second;
}

std::string Strings::serialize(const std::map<std::string, std::string>& table) {
    std::string out = "# key=text, one per line; \\n \\r \\t \\\\ \\= are escapes\n";
    for (const auto& [k, v] : table) out += escape(k) + "=" + escape(v) + "\n";
    return out;
}

}  // namespace ui

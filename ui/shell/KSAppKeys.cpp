/*
 * Turns name=value text into a table of checked keys that lookups share under one lock. The first
 * lookup loads the default resource file, load() reads a file within a size cap, and parse()
 * filters the lines and swaps the finished table in. A parse that completes before the first
 * lookup marks the keys as loaded, so the default file is then left unread.
 */
#include "ui/shell/KSAppKeys.h"

#include <fstream>
#include <sstream>

#include "platform/ui/Resources.h"
#include "systemlib/system/systemapi.h"

namespace {

// An empty range passes, so wellFormed tests the length before the characters.
bool allOf(const std::string& v, size_t from, bool (*ok)(char)) {
    for (size_t i = from; i < v.size(); ++i)
        if (!ok(v[i])) return false;
    return true;
}
bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

KSAppKeys& KSAppKeys::shared() {
    static KSAppKeys keys;
    return keys;
}

bool KSAppKeys::wellFormed(const std::string& name, const std::string& v) {
    if (name == "share_app_key") return v.size() == 24 && allOf(v, 0, isHex);
    // Two lower-case letters, then 16 hex digits; testing the length first keeps v[0] and v[1] in
    // range.
    if (name == "wechat_app_id")
        return v.size() == 18 && v[0] >= 'a' && v[0] <= 'z' && v[1] >= 'a' && v[1] <= 'z' && allOf(v, 2, isHex);
    if (name == "wechat_app_secret" || name == "qq_app_key") return v.size() == 32 && allOf(v, 0, isHex);
    if (name == "qq_app_id") return v.size() == 9 && allOf(v, 0, isDigit);
    if (name == "map_key") return v.size() == 24 && allOf(v, 0, isAlnum);
    return false;
}

bool KSAppKeys::parse(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        // An empty value fails here too. When a name is repeated the last well-formed value wins,
        // and a malformed repeat leaves the earlier one standing.
        if (!wellFormed(name, value)) {
            SysLog("app keys: %s is missing or malformed\n", name.c_str());
            continue;
        }
        keys[name] = value;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_keys = std::move(keys);
    m_loaded = true;
    return true;
}

bool KSAppKeys::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SysLog("app keys: cannot read the settings file\n");
        return false;
    }
    // One byte past the limit is asked for, so a file of 65536 bytes passes and a longer one is
    // refused with the present keys left in place.
    std::string data(kMaxFileBytes + 1, '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<size_t>(in.gcount()));
    if (data.size() > kMaxFileBytes) {
        SysLog("app keys: the settings file is too large\n");
        return false;
    }
    return parse(data);
}

void KSAppKeys::loadDefaultOnce() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_loaded) return;
        // Set before the read, so a missing file is tried once and not at every lookup. The lock
        // is released before load() because parse() takes the same non-recursive mutex.
        m_loaded = true;
    }
    load(ui::Resources::path("app_keys.conf"));
}

std::string KSAppKeys::value(const std::string& name) {
    loadDefaultOnce();
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_keys.find(name);
    return it == m_keys.end() ? std::string() : it->second;
}

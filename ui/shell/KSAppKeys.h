#pragma once

#include <map>
#include <mutex>
#include <string>

// The keys and ids of the outside components (analytics, feedback and share
// service, WeChat, QQ, the map), read from a settings file rather than built
// into the program: "app_keys.conf" of the resources unless another file is
// loaded. Lines are name=value; '#' starts a comment line. A value of the
// wrong form is dropped (its name, never its value, is logged), so a
// component gets either a well-formed key or none.
class KSAppKeys {
public:
    static KSAppKeys& shared();
    // Replaces the keys with the file's; false when the file cannot be read.
    bool load(const std::string& path);
    bool parse(const std::string& text);
    // "" for an unknown or missing key.
    std::string value(const std::string& name);
    // The form each known key must have.
    static bool wellFormed(const std::string& name, const std::string& value);

    static constexpr size_t kMaxFileBytes = 64 * 1024;

private:
    void loadDefaultOnce();
    std::mutex m_lock;
    bool m_loaded = false;
    std::map<std::string, std::string> m_keys;
};

#pragma once

#include <string>
#include <vector>

namespace ui {

// The usage-analytics component. Nothing leaves the machine: it keeps what
// the application told it (for the tests and the log), never the key itself.
class UsageAnalytics {
public:
    static UsageAnalytics& shared();

    // The key only has to be present.
    void start(const std::string& appKey, int reportPolicy, const std::string& channelId);
    void setLogEnabled(bool on) { m_log = on; }
    void setAppVersion(const std::string& version) { m_version = version; }
    // The desktop build is updated by its package manager: only noted.
    void checkUpdate() { ++m_updateChecks; }

    bool started() const { return m_started; }
    int reportPolicy() const { return m_policy; }
    bool logEnabled() const { return m_log; }
    const std::string& appVersion() const { return m_version; }
    int updateChecks() const { return m_updateChecks; }
    void reset() { *this = UsageAnalytics(); }

private:
    bool m_started = false;
    int m_policy = 0;
    bool m_log = false;
    std::string m_version;
    int m_updateChecks = 0;
};

}  // namespace ui

/*
 * Holds one process-wide record of the analytics settings; starting again replaces the earlier
 * policy, and an empty key turns the started state off.
 */
#include "platform/share/UsageAnalytics.h"

#include "systemlib/system/systemapi.h"

namespace ui {

UsageAnalytics& UsageAnalytics::shared() {
    static UsageAnalytics analytics;
    return analytics;
}

void UsageAnalytics::start(const std::string& appKey, int reportPolicy, const std::string& channelId) {
    m_started = !appKey.empty();
    m_policy = reportPolicy;
    SysLog("analytics: %s (policy %d, channel \"%s\")\n", m_started ? "started" : "no key, not started",
           reportPolicy, channelId.c_str());
}

}  // namespace ui

#pragma once
// The shell screens' debug lines: to standard error when KV_DEBUG_LOG is set
// in the environment, and to a sink a test may install. Main thread only.
#include <functional>
#include <string>

class KSDebugLog {
public:
    static void line(const std::string& text);
    // Replaces the sink (an empty one restores the default); returns the old one.
    static std::function<void(const std::string&)> setSink(std::function<void(const std::string&)> sink);
};

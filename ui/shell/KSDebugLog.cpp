/*
 * Passes each line to the installed sink, or failing that to standard error if enabled.
 */
#include "ui/shell/KSDebugLog.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::function<void(const std::string&)>& sink()
{
    static std::function<void(const std::string&)> s;
    return s;
}
}  // namespace

void KSDebugLog::line(const std::string& text)
{
    if (sink()) return sink()(text);
    // The environment is read once, at the first line without a sink; later changes have no
    // effect.
    static const bool on = std::getenv("KV_DEBUG_LOG") != nullptr;
    if (on) std::fprintf(stderr, "%s\n", text.c_str());
}

std::function<void(const std::string&)> KSDebugLog::setSink(std::function<void(const std::string&)> s)
{
    auto old = std::move(sink());
    sink() = std::move(s);
    return old;
}

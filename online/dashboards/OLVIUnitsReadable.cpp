/*
 * Passes the news that the units are ready again to one registered listener, and lets a
 * replacement wait out a call already under way.
 */
#include "online/dashboards/OLVIUnitsReadable.h"

#include <mutex>

#include "online/core/COLListenerCalls.h"

namespace {

// The listener and the calls into it; never held while it runs.
std::mutex g_lock;
tagOLIFDataUpdateSink_t g_sink{nullptr, nullptr};
COLListenerCalls g_calls;

}  // namespace

int OLVIUnitSetReadableSink(const tagOLIFDataUpdateSink_t* sink)
{
    std::unique_lock<std::mutex> lock(g_lock);
    g_sink = sink != nullptr && sink->OnUpdated != nullptr ? *sink : tagOLIFDataUpdateSink_t{nullptr, nullptr};
    g_calls.WaitEnded(lock, nullptr);
    return 0;
}

void OLVIUnitsReadableRaise()
{
    tagOLIFDataUpdateSink_t sink{nullptr, nullptr};
    {
        std::lock_guard<std::mutex> lock(g_lock);
        if (g_sink.OnUpdated == nullptr) {
            return;
        }
        sink = g_sink;
        // Marked under the same lock as the copy, so a replacement that comes in before the call
        // below still waits for it.
        g_calls.Begin(nullptr);
    }
    sink.OnUpdated(sink.context);
    std::lock_guard<std::mutex> lock(g_lock);
    g_calls.End(nullptr);
}

#include "online/dashboards/OLVIUnitsReadable.h"

#include <mutex>

namespace {

std::mutex g_lock;
tagOLIFDataUpdateSink_t g_sink{nullptr, nullptr};

}  // namespace

int OLVIUnitSetReadableSink(const tagOLIFDataUpdateSink_t* sink)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_sink = sink != nullptr ? *sink : tagOLIFDataUpdateSink_t{nullptr, nullptr};
    return 0;
}

void OLVIUnitsReadableRaise()
{
    // Held through the call, so that a listener removed is never reached; the
    // listener only hands the news on.
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_sink.OnUpdated != nullptr) {
        g_sink.OnUpdated(g_sink.context);
    }
}

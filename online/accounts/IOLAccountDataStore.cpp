/*
 * Keeps one replaceable source function in an atomic, so setting and asking may happen on
 * different threads.
 */
#include "online/accounts/IOLAccountDataStore.h"

#include <atomic>

namespace {
std::atomic<OLAccountDataStoreSource_t> g_source{nullptr};
}

void OLSetAccountDataStoreSource(OLAccountDataStoreSource_t source) { g_source.store(source); }

IOLAccountDataStore* OLGetAccountDataStore()
{
    // Loaded once, so the test and the call use the same pointer.
    OLAccountDataStoreSource_t source = g_source.load();
    return source != nullptr ? source() : nullptr;
}

#include "online/core/api/COLSinkWrapperBase.h"

#include <atomic>

namespace {
// Atomic only so that a stray construction elsewhere cannot tear it; the
// order of ids is the user interface thread's order.
std::atomic<unsigned> g_nextWrapperId{1};
} // namespace

COLSinkWrapperBase::COLSinkWrapperBase() : m_nWrapperId(g_nextWrapperId.fetch_add(1)) {}

void COLSinkWrapperBase::ResetWrapperIDs() { g_nextWrapperId.store(1); }

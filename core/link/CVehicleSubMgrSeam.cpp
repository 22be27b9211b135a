/*
 * Keeps the factory pointer in one process-wide atomic, so threads may set and read it without a
 * data race.
 */
#include "core/link/CVehicleSubMgrSeam.h"

#include <atomic>

namespace Obd2Core {

namespace {
std::atomic<IVehicleSubMgrFactory*> g_factory{nullptr};
} // namespace

void CVehicleSubMgrSeam::SetFactory(IVehicleSubMgrFactory* factory) { g_factory.store(factory); }

IVehicleSubMgrFactory* CVehicleSubMgrSeam::GetFactory() { return g_factory.load(); }

} // namespace Obd2Core

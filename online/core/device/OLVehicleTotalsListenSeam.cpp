/*
 * Keeps the registered binder in an atomic pointer, so threads can set and fetch it without a
 * lock.
 */
#include "online/core/device/OLVehicleTotalsListenSeam.h"

#include <atomic>

namespace {
std::atomic<IOLVehicleTotalsMgrBinder*> g_binder{nullptr};
}

void OLSetVehicleTotalsMgrBinder(IOLVehicleTotalsMgrBinder* binder) { g_binder.store(binder); }

IOLVehicleTotalsMgrBinder* OLGetVehicleTotalsMgrBinder() { return g_binder.load(); }

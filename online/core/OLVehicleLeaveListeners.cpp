#include <algorithm>
#include <mutex>
#include <vector>

#include "online/core/COLListenerCalls.h"
#include "online/core/IOLVehicleLeaveListen.h"

namespace {

// The list and the calls into it; never held while a listener runs, so a
// listener may take its own locks, and unregister itself or another one.
std::mutex g_mutex;
std::vector<IOLVehicleLeaveListen*> g_listeners;
COLListenerCalls g_calls;

bool Registered(IOLVehicleLeaveListen* listener)
{
    return std::find(g_listeners.begin(), g_listeners.end(), listener) != g_listeners.end();
}

}  // namespace

void OLAddVehicleLeaveListen(IOLVehicleLeaveListen* listener)
{
    if (listener == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Registered(listener)) {
        g_listeners.push_back(listener);
    }
}

void OLRemoveVehicleLeaveListen(IOLVehicleLeaveListen* listener)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    g_listeners.erase(std::remove(g_listeners.begin(), g_listeners.end(), listener), g_listeners.end());
    // Its owner is being deleted: a call into it on another thread ends first.
    g_calls.WaitEnded(lock, listener);
}

void OLNotifyVehicleLeaving(const _taguuid_t* vehicle)
{
    if (vehicle == nullptr) {
        return;
    }
    std::vector<IOLVehicleLeaveListen*> listeners;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        listeners = g_listeners;
    }
    for (IOLVehicleLeaveListen* l : listeners) {
        {
            // One removed meanwhile (by an earlier listener, or its owner
            // going on another thread) is passed by.
            std::lock_guard<std::mutex> lock(g_mutex);
            if (!Registered(l)) {
                continue;
            }
            g_calls.Begin(l);
        }
        l->OnVehicleLeaving(vehicle);
        std::lock_guard<std::mutex> lock(g_mutex);
        g_calls.End(l);
    }
}

#include <algorithm>
#include <mutex>
#include <vector>

#include "online/core/IOLVehicleLeaveListen.h"

namespace {

// Recursive: a listener may unregister another one from inside the call.
std::recursive_mutex g_mutex;
std::vector<IOLVehicleLeaveListen*> g_listeners;

}  // namespace

void OLAddVehicleLeaveListen(IOLVehicleLeaveListen* listener)
{
    if (listener == nullptr) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (std::find(g_listeners.begin(), g_listeners.end(), listener) == g_listeners.end()) {
        g_listeners.push_back(listener);
    }
}

void OLRemoveVehicleLeaveListen(IOLVehicleLeaveListen* listener)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_listeners.erase(std::remove(g_listeners.begin(), g_listeners.end(), listener), g_listeners.end());
}

void OLNotifyVehicleLeaving(const _taguuid_t* vehicle)
{
    if (vehicle == nullptr) {
        return;
    }
    // Held during the calls, so a listener that unregisters (its owner being
    // deleted on another thread) waits until the call into it is over.
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    const std::vector<IOLVehicleLeaveListen*> listeners = g_listeners;
    for (IOLVehicleLeaveListen* l : listeners) {
        if (std::find(g_listeners.begin(), g_listeners.end(), l) != g_listeners.end()) {
            l->OnVehicleLeaving(vehicle);
        }
    }
}

#pragma once
// A worker's note of the vehicle announced as leaving (IOLVehicleLeaveListen).
// The announcement comes on the deleting thread while the vehicle's managers
// still exist; right after it the vehicle goes on that thread, whatever the
// worker's thread is doing. So the worker lets go of what it held of that
// vehicle at the announcement, and from then until the core's list no longer
// holds the vehicle it walks no vehicle at all (a walk could take the one that
// is going). Guarded by the worker's own lock.
#include <cstring>
#include <functional>

#include "systemlib/system/systemapi.h"

class COLLeavingVehicle {
public:
    void Note(const _taguuid_t& vehicle)
    {
        m_bSet = 1;
        m_id = vehicle;
    }

    // True while a noted vehicle is still listed (`listed` answers for an id
    // without touching the vehicle); the note is dropped once it is gone.
    bool Holds(const std::function<bool(const _taguuid_t&)>& listed)
    {
        if (m_bSet == 0) {
            return false;
        }
        if (listed(m_id)) {
            return true;
        }
        m_bSet = 0;
        return false;
    }

    static bool Same(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

private:
    int m_bSet = 0;
    _taguuid_t m_id{};
};

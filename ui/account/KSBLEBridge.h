#pragma once

#include <cstdint>
#include <functional>

#include "client/facade/DEZUVBLELink.h"

// The bridge's calls as the search worker makes them, all blocking, all on
// the worker thread. The exit flag is the caller's: once non-zero every wait
// inside ends with failure. By default they are the vehicle link's search
// and connection, through the facade; a test may answer in their stead.
struct KSBLEBridge {
    std::function<void*(int32_t* exitFlag)> create;
    std::function<int32_t(void*, const tagBLEUuidParam_t*)> search;
    std::function<int32_t(void*)> getSearchedDevCount;
    std::function<int32_t(void*, int32_t, const tagBLEUuidParam_t*)> connectByIdx;
    std::function<int32_t(void*, tagBLEDevInfo_t*)> getConnectDev;
    std::function<int32_t(void*)> disconnect;
    std::function<int32_t(void*)> release;

    bool wired() const {
        return create && search && getSearchedDevCount && connectByIdx && getConnectDev && disconnect && release;
    }
    static KSBLEBridge& shared();
    // The calls on the vehicle link's bridge (DEZUVBLELink): the default.
    static KSBLEBridge vehicleLink();
    // The six UUIDs of the adapter: address service 0x180A, data service
    // 0x18F0 (read and write), address 0x2A23, read 0x2AF0, write 0x2AF1.
    static tagBLEUuidParam_t adapterParam();
};

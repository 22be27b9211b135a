#pragma once

#include <cstdint>
#include <functional>

// The adapter search's records for the vehicle link's Bluetooth LE bridge.
// Each UUID field is a NUL-terminated byte string: a 16-bit UUID is its two
// bytes, high byte first.
struct tagBLEUuidParam_t {
    char serviceGetBtAddr[34];
    char serviceRead[34];
    char serviceWrite[34];
    char characteristicGetBtAddr[34];
    char characteristicRead[34];
    char characteristicWrite[34];
};
static_assert(sizeof(tagBLEUuidParam_t) == 204, "six fields of 34 bytes");

// An adapter: its address text ("%02X-..."), then its name, both UTF-8.
struct tagBLEDevInfo_t {
    char btAddr[32];
    char name[32];
};
static_assert(sizeof(tagBLEDevInfo_t) == 64, "two fields of 32 bytes");

// The bridge's calls as the search worker makes them, all blocking, all on
// the worker thread. The exit flag is the caller's: once non-zero every wait
// inside ends with failure. By default they run on the platform's Bluetooth
// LE central (KSBLESearchCentral); a test may answer in their stead.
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
    // The six UUIDs of the adapter: address service 0x180A, data service
    // 0x18F0 (read and write), address 0x2A23, read 0x2AF0, write 0x2AF1.
    static tagBLEUuidParam_t adapterParam();
};

/*
 * Binds the bridge's calls to the vehicle link's functions, keeps one table of them for the whole
 * process, and builds the UUID record that search and connect take.
 */
#include "ui/account/KSBLEBridge.h"

#include <cstring>

KSBLEBridge& KSBLEBridge::shared() {
    // Built once, on first use, and handed out by reference, so a call replaced in it holds for
    // later callers too.
    static KSBLEBridge bridge = vehicleLink();
    return bridge;
}

KSBLEBridge KSBLEBridge::vehicleLink() {
    KSBLEBridge b;
    b.create = &DEZUVBLELink::create;
    b.search = &DEZUVBLELink::search;
    b.getSearchedDevCount = &DEZUVBLELink::searchedDevCount;
    b.connectByIdx = &DEZUVBLELink::connectByIdx;
    b.getConnectDev = &DEZUVBLELink::getConnectDev;
    b.disconnect = &DEZUVBLELink::disconnect;
    b.release = &DEZUVBLELink::release;
    return b;
}

tagBLEUuidParam_t KSBLEBridge::adapterParam() {
    tagBLEUuidParam_t p;
    std::memset(&p, 0, sizeof(p));
    auto put = [](char (&field)[34], unsigned uuid) {
        // High byte first: 0x18F0 is stored as 0x18, 0xF0, 0. Neither byte may be zero, as readers
        // that stop at the first zero would cut the UUID short.
        const char bytes[3] = {static_cast<char>(uuid >> 8), static_cast<char>(uuid & 0xFF), 0};
        std::memcpy(field, bytes, sizeof(bytes));
    };
    put(p.serviceGetBtAddr, 0x180A);
    put(p.serviceRead, 0x18F0);
    put(p.serviceWrite, 0x18F0);
    put(p.characteristicGetBtAddr, 0x2A23);
    put(p.characteristicRead, 0x2AF0);
    put(p.characteristicWrite, 0x2AF1);
    return p;
}

#include "ui/account/KSBLEBridge.h"

#include <cstring>

#include "ui/account/KSBLESearchCentral.h"

KSBLEBridge& KSBLEBridge::shared() {
    static KSBLEBridge bridge = KSBLESearchCentral::bridge();
    return bridge;
}

tagBLEUuidParam_t KSBLEBridge::adapterParam() {
    tagBLEUuidParam_t p;
    std::memset(&p, 0, sizeof(p));
    auto put = [](char (&field)[34], unsigned uuid) {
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

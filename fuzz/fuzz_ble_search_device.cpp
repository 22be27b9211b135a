// The adapter search's reading of what an adapter tells about itself: the
// value of its address characteristic and its advertised name, through the
// binding screen's bridge (the vehicle link's) over the Bluetooth LE stand-in.
// An address of fewer than six bytes fails the connection; otherwise the
// record holds the address text of the first six bytes and the name when it
// fits its field with the terminator (else the field stays empty).
//   input: one byte with the address length (0 to 16), that many bytes of
//   address value, the rest the name (at most 63 bytes).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzKit.h"
#include "platform/bluetooth/BTSimPeripheralConfig.h"
#include "platform/bluetooth/CBTDispatchQueue.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"
#include "ui/account/KSBLEBridge.h"

namespace {

class SilentStream : public IBTSimByteStream {
public:
    void Write(const uint8_t*, int32_t) override {}
    int32_t Read(uint8_t*, int32_t) override { return 0; }
};

bool Terminated(const char (&field)[32]) { return memchr(field, 0, sizeof(field)) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvfuzz::Platform();
    SysTestClockSetSettleHook(&CBTDispatchQueue::WaitAllIdle);
    if (size < 1) return 0;
    tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
    const size_t addrLen = std::min<size_t>(data[0] % 17, size - 1);
    cfg.addrValueLen = static_cast<int32_t>(addrLen);
    std::memset(cfg.addrValue, 0, sizeof(cfg.addrValue));
    std::memcpy(cfg.addrValue, data + 1, addrLen);
    const size_t nameLen = std::min<size_t>(size - 1 - addrLen, sizeof(cfg.name) - 1);
    std::memset(cfg.name, 0, sizeof(cfg.name));
    std::memcpy(cfg.name, data + 1 + addrLen, nameLen);
    CBTSimWorld::Instance().Clear();
    CBTSimWorld::Instance().Add(std::make_shared<CBTSimPeripheral>(cfg, std::make_shared<SilentStream>()));

    int32_t exitFlag = 0;
    const tagBLEUuidParam_t param = KSBLEBridge::adapterParam();
    {
        const KSBLEBridge bridge = KSBLEBridge::vehicleLink();
        void* central = bridge.create(&exitFlag);
        KV_FUZZ_CHECK(bridge.search(central, &param) == 0);
        KV_FUZZ_CHECK(bridge.getSearchedDevCount(central) == 1);
        const int32_t r = bridge.connectByIdx(central, 0, &param);
        tagBLEDevInfo_t dev;
        std::memset(&dev, 0x5A, sizeof(dev));
        KV_FUZZ_CHECK(bridge.getConnectDev(central, &dev) == 0);
        KV_FUZZ_CHECK(Terminated(dev.btAddr) && Terminated(dev.name));
        if (addrLen < 6) {
            KV_FUZZ_CHECK(r != 0);
            KV_FUZZ_CHECK(dev.btAddr[0] == 0 && dev.name[0] == 0);
        } else {
            KV_FUZZ_CHECK(r == 0);
            char want[32];
            std::snprintf(want, sizeof(want), "%02X-%02X-%02X-%02X-%02X-%02X", cfg.addrValue[0], cfg.addrValue[1],
                          cfg.addrValue[2], cfg.addrValue[3], cfg.addrValue[4], cfg.addrValue[5]);
            KV_FUZZ_CHECK(std::strcmp(dev.btAddr, want) == 0);
            // The name as advertised; one too long for its field is not cut
            // (a cut could split a character) but left out.
            const std::string advertised(cfg.name, strnlen(cfg.name, sizeof(cfg.name)));
            KV_FUZZ_CHECK(dev.name == (advertised.size() < sizeof(dev.name) ? advertised : std::string()));
            bridge.disconnect(central);
        }
        KV_FUZZ_CHECK(bridge.release(central) == 0);
    }
    CBTSimWorld::Instance().Clear();
    CBTDispatchQueue::WaitAllIdle();
    return 0;
}

// Seeds: the stand-in's own adapter as it comes, one with a short address
// and one with a name longer than the record's field.
extern "C" int KvFuzzWriteSeeds(const char* folder) {
    const tagBTSimPeripheralConfig_t def = BTSimDefaultConfig();
    auto write = [folder](const char* name, const std::string& bytes) {
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << bytes;
    };
    const std::string addr(reinterpret_cast<const char*>(def.addrValue), static_cast<size_t>(def.addrValueLen));
    write("default_adapter", std::string(1, static_cast<char>(def.addrValueLen)) + addr + def.name);
    write("short_address", std::string(1, 4) + addr.substr(0, 4) + def.name);
    write("long_name", std::string(1, 6) + addr.substr(0, 6) + std::string(50, 'N'));
    return 0;
}

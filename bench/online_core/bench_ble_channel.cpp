// CPU per polled live value through the Bluetooth LE data channel (the
// channel, the bridge, the central stand-in and a simulated peripheral in
// front of the simulated adapter), against the in-process transport of the
// dashboard benchmark over the same simulated adapter. Both read the same six
// PIDs with the vehicle's request execution; the process's CPU time counts,
// so the work of the Bluetooth LE queue threads is included.
//
//   build-full/bin/bench_ble_channel
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "core/foundation/CommonTools.h"
#include "core/link/CVDAMgr.h"
#include "core/link/VSDAContentRequest.h"
#include "online/core/device/COLChunnelVSBT40.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimChunnel.h"

using namespace Obd2Core;

namespace {

class CSimAdapterBridge : public IBTSimByteStream {
public:
    explicit CSimAdapterBridge(adapter_sim::CSimAdapterStream* s) : m_s(s) {}
    void Write(const uint8_t* d, int32_t n) override { m_s->Write(d, n); }
    int32_t Read(uint8_t* buf, int32_t cap) override { return m_s->Pull(buf, cap); }

private:
    adapter_sim::CSimAdapterStream* m_s;
};

std::unique_ptr<adapter_sim::CSimAdapterStream> MakeStream()
{
    adapter_sim::tagSimSettings_t st;
    adapter_sim::SimSettingsDefault(&st);
    st.latencyMs = 0;
    st.jitterMs = 0;
    st.chunkSize = 20;
    return std::make_unique<adapter_sim::CSimAdapterStream>(st);
}

// Pumps the connection until the adapter is initialised (real time).
bool Connect(CVDAMgr* vda)
{
    int connected = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (connected == 0 && std::chrono::steady_clock::now() < until) {
        vda->Pump(&connected);
        if (connected == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return connected != 0;
}

void Poll(benchmark::State& state, CVDAMgr* vda)
{
    uint8_t pids[kVSDAPidBitmapSize] = {};
    for (int pid : {0x04, 0x05, 0x0C, 0x0D, 0x0F, 0x11}) SetPidSupportBit(pids, pid);
    const int values = CountPidSupportBits(pids, kVSDAPidBitmapSize * 8);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vda->Execute(VSDA_REQ_PIDS, pids));
    }
    state.SetItemsProcessed(state.iterations() * values);
    state.counters["pids"] = values;
}

// Baseline: the in-process transport straight onto the simulated adapter.
void BM_InProcessTransport(benchmark::State& state)
{
    auto stream = MakeStream();
    adapter_sim::CSimChunnel chunnel(stream.get());
    CVDAMgr vda(nullptr, &chunnel, nullptr);
    if (!Connect(&vda)) {
        state.SkipWithError("no connection");
        return;
    }
    Poll(state, &vda);
}
BENCHMARK(BM_InProcessTransport)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The Bluetooth LE data channel over the bridge and the simulated radio.
void BM_BluetoothLEChannel(benchmark::State& state)
{
    auto stream = MakeStream();
    tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
    cfg.advertiseDelayMs = 1;
    cfg.connectDelayMs = 1;
    cfg.gattDelayMs = 0;
    cfg.notifyChunk = 20;
    stream->SystemId(cfg.addrValue);
    CBTSimWorld::Instance().Add(
        std::make_shared<CBTSimPeripheral>(cfg, std::make_shared<CSimAdapterBridge>(stream.get())));
    tagOLDeviceBT_t device;
    std::memset(&device, 0, sizeof(device));
    SysWcsCpy(device.name, 32, u"YARX");
    const _taguuid_t vehicle{};
    {
        COLChunnelVSBT40 chunnel(&device, &vehicle);
        CVDAMgr vda(nullptr, &chunnel, nullptr);
        if (!Connect(&vda)) {
            state.SkipWithError("no connection");
        } else {
            Poll(state, &vda);
        }
    }
    CBTSimWorld::Instance().Clear();
}
BENCHMARK(BM_BluetoothLEChannel)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

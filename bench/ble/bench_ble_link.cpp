// The Bluetooth LE link's data paths:
//  - link data log: AddData of 20-byte notification-sized pieces (copy, and an
//    LZO1X-1 pack and file per 256 KB) against the bare LZO1X-1 packing of the
//    same bytes in 256 KB blocks (the baseline);
//  - a command round trip through the bridge, the central stand-in and a
//    simulated echo adapter on the real clock.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/link/BLEMgr.h"
#include "core/link/CLinkDataLog.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"
#include "systemlib/system/systemapi.h"

namespace {

// Exactly four blocks of 262,144 bytes, so the baseline packs whole blocks and has no short tail
// to handle.
constexpr size_t kTotal = 4 * 262144;  // 1 MB of link traffic per iteration

std::vector<uint8_t> Traffic() {
  // Text-like adapter traffic: commands and hex answers.
  std::vector<uint8_t> v;
  const char* lines[] = {"010C\r", "41 0C 1A F8 \r\r>", "010D\r", "41 0D 5A \r\r>", "0105\r", "41 05 7B \r\r>"};
  // One round of the six lines is 54 bytes, so the loop ends after 19,419 rounds with 1,048,626
  // bytes; the resize below cuts the last 50.
  while (v.size() < kTotal) {
    for (const char* l : lines) v.insert(v.end(), l, l + strlen(l));
  }
  v.resize(kTotal);
  return v;
}

void BM_LzoBaseline(benchmark::State& state) {
  const auto data = Traffic();
  // Sized for the worst case of one block and reused, so the timed loop allocates no output
  // buffer.
  std::vector<uint8_t> out(SysCompressBound(262144));
  for (auto _ : state) {
    for (size_t off = 0; off < data.size(); off += 262144) {
      // Set again for every block, because SysCompress gets it by pointer and may change it.
      uint32_t n = static_cast<uint32_t>(out.size());
      SysCompress(data.data() + off, 262144, out.data(), &n);
      benchmark::DoNotOptimize(n);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kTotal));
}
BENCHMARK(BM_LzoBaseline)->Unit(benchmark::kMillisecond);

void BM_LinkDataLogAddData(benchmark::State& state) {
  const auto data = Traffic();
  // mkdtemp fills in the X's in place, so this must be a writable array and not a pointer to a
  // literal.
  char dir[] = "/tmp/bench_linklog_XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    state.SkipWithError("no temp folder");
    return;
  }
  LinkDataLogEnable(1, dir);
  auto& log = Obd2Core::CLinkDataLog::Global();
  for (auto _ : state) {
    for (size_t off = 0; off < data.size(); off += 20) log.AddData(data.data() + off, 20);
  }
  // Logging is switched off before its folder is removed below.
  LinkDataLogEnable(0, nullptr);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kTotal));
  std::string cmd = std::string("rm -rf ") + dir;
  if (system(cmd.c_str()) != 0) state.SkipWithError("cleanup failed");
}
BENCHMARK(BM_LinkDataLogAddData)->Unit(benchmark::kMillisecond);

class Echo : public IBTSimByteStream {
 public:
  void Write(const uint8_t* d, int32_t n) override {
    // The answer is the written bytes plus one '>', so "010C\r" (5 bytes) comes back as 6.
    out.insert(out.end(), d, d + n);
    out.push_back('>');
  }
  int32_t Read(uint8_t* buf, int32_t cap) override {
    const int32_t k = cap < static_cast<int32_t>(out.size()) ? cap : static_cast<int32_t>(out.size());
    // Covers both an empty queue and a cap of zero or less, so memcpy never gets a negative size.
    if (k <= 0) return 0;
    memcpy(buf, out.data(), static_cast<size_t>(k));
    out.erase(out.begin(), out.begin() + k);
    return k;
  }
  std::vector<uint8_t> out;
};

void BM_BridgeRoundTrip(benchmark::State& state) {
  tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
  cfg.advertiseDelayMs = 1;
  cfg.connectDelayMs = 1;
  cfg.gattDelayMs = 0;
  auto sim = std::make_shared<CBTSimPeripheral>(cfg, std::make_shared<Echo>());
  // The peripheral has to be in the world before the search, which is expected to find it at index
  // 0.
  CBTSimWorld::Instance().Add(sim);
  int32_t exitFlag = 0;
  BLEMgrHandle h = BLEMgrCreate(&exitFlag);
  tagBTL4ConnectParam_t p;
  memset(&p, 0, sizeof(p));
  // UUIDs are written high byte first: 0x18, 0x0A is 180A. Bytes from 0x80 up are cast because
  // they don't fit a signed char.
  p.serviceGetBtAddr[0] = 0x18, p.serviceGetBtAddr[1] = 0x0A;
  p.serviceRead[0] = 0x18, p.serviceRead[1] = static_cast<char>(0xF0);
  p.serviceWrite[0] = 0x18, p.serviceWrite[1] = static_cast<char>(0xF0);
  p.characteristicGetBtAddr[0] = 0x2A, p.characteristicGetBtAddr[1] = 0x23;
  p.characteristicRead[0] = 0x2A, p.characteristicRead[1] = static_cast<char>(0xF0);
  p.characteristicWrite[0] = 0x2A, p.characteristicWrite[1] = static_cast<char>(0xF1);
  // The connect runs only if the search returned 0. Both happen before the timed loop, so set-up
  // is not measured.
  if (BLEMgrSearch(h, &p) != 0 || BLEMgrConnectByIdx(h, 0, &p) != 0) {
    state.SkipWithError("no connection");
  } else {
    char buf[64];
    for (auto _ : state) {
      BLEMgrWriteData(h, "010C\r", 5);
      int32_t got = 0;
      // Waits for the five echoed bytes and the '>'. The answer may come in pieces, so each read
      // appends after what is already there.
      while (got < 6) {
        const int32_t n = BLEMgrReadData(h, buf + got, static_cast<int32_t>(sizeof(buf)) - got);
        if (n <= 0) break;
        got += n;
      }
      benchmark::DoNotOptimize(got);
    }
  }
  // The failure path uses else and not return, so it also reaches this release and the clearing of
  // the shared world.
  BLEMgrRelease(h);
  CBTSimWorld::Instance().Clear();
}
// Wall-clock time counts the wait for the answer, which this thread's CPU time would miss.
BENCHMARK(BM_BridgeRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

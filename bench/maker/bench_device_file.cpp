// Decoding a downloaded tour file (unstuffing, checksums, the live PID
// decoders) against copying the same bytes: the ratio of the two shows what
// the decoder costs per byte beyond touching the memory.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/link/driver/CObd2Ctrl.h"
#include "core/link/driver/Obd2DeviceDefine.h"
#include "core/link/driver/Obd2Lib.h"

namespace {

// Builds a stream of framed PID answers and times its decoding against a plain memcpy. Frame wraps
// and escapes one answer, and Stream joins a pair of them per step and adds a short closing frame.
// Both benchmarks copy the stream into a work buffer on each pass, so the baseline equals the
// copying share of the decode time.
std::string Frame(uint32_t time, uint8_t pid, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> c = {0x02, uint8_t(time >> 24), uint8_t(time >> 16), uint8_t(time >> 8), uint8_t(time), 1,
                              pid, uint8_t(data.size())};
    c.insert(c.end(), data.begin(), data.end());
    // The sum is taken modulo 256 over the bytes before escaping. It joins c ahead of the loop
    // below, so it is escaped as well when it equals a reserved value.
    uint8_t sum = 0;
    for (uint8_t b : c) sum = uint8_t(sum + b);
    c.push_back(sum);
    std::string out(1, char(0xBB));
    for (uint8_t b : c) {
        // 0xBB opens a frame, 0xEE closes it and 0xAA starts an escape, so none may appear as
        // plain content. Each becomes 0xAA plus its low four bits: 0xBB is sent as AA 0B.
        if (b == 0xAA || b == 0xBB || b == 0xEE) {
            out.push_back(char(0xAA));
            out.push_back(char(b == 0xAA ? 0x0A : b == 0xBB ? 0x0B : 0x0E));
        } else {
            out.push_back(char(b));
        }
    }
    out.push_back(char(0xEE));
    return out;
}

std::string Stream(int frames)
{
    std::string s;
    for (int i = 0; i < frames; ++i) {
        // The fixed 0xBB data byte gives each of these frames at least one escape.
        s += Frame(uint32_t(0x10000 + i), 0x0C, {0x41, 0x0C, uint8_t(i), 0xBB});
        s += Frame(uint32_t(0x10000 + i), 0x0D, {0x41, 0x0D, uint8_t(i)});
    }
    s += std::string("\xBB\x03\x03\xEE", 4);
    return s;
}

void BM_DecodeTourFile(benchmark::State& state)
{
    const std::string stream = Stream(int(state.range(0)));
    std::vector<uint8_t> raw(stream.size());
    auto* ctrl = new obd2lib_qv305::CObd2Ctrl();
    for (auto _ : state) {
        // The decoder takes a writable buffer, so each pass starts from a fresh copy of the
        // stream.
        std::memcpy(raw.data(), stream.data(), stream.size());
        int32_t count = 0;
        tagObd2DeviceValue_t* values = nullptr;
        ctrl->DecodeDeviceTourFile(raw.data(), int32_t(raw.size()), &count, &values);
        benchmark::DoNotOptimize(values);
        // Each decode hands out its own values, so they are freed inside the loop and freeing
        // counts in the time.
        Obd2LibFreeValues(count, values);
    }
    ctrl->Release();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}

void BM_CopyBaseline(benchmark::State& state)
{
    const std::string stream = Stream(int(state.range(0)));
    std::vector<uint8_t> raw(stream.size());
    for (auto _ : state) {
        std::memcpy(raw.data(), stream.data(), stream.size());
        benchmark::DoNotOptimize(raw.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}

BENCHMARK(BM_DecodeTourFile)->Arg(1000);
BENCHMARK(BM_CopyBaseline)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();

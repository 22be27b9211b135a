// Record store: reading one record of n u16 values from a memory buffer, and
// from a safe file buffered and unbuffered. The baseline is a plain copy of
// the same bytes (memory) and a plain fread of the same file (files).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/foundation/CommonTools.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"

using namespace Obd2Core;

namespace {

// Times reading a list of n u16 values through the record tool, next to a memcpy and an fread of a
// record of the same size. CBenchItem is what a caller holds, CBenchBaseInfo turns the values into
// bytes and back, and Tool combines both with a head type. Each benchmark writes its record with
// the tool before its loop, so writing is not timed. The two file benchmarks use the same path,
// and each rewrites the record there before reading it.
struct CBenchItem {
    std::vector<uint16_t> values;
};

class CBenchBaseInfo {
public:
    void Clear() { m_values.clear(); }
    // Serialized size: a 4-byte count, then 2 bytes per value, so 32 values take 68 bytes.
    int Size() const { return 4 + 2 * static_cast<int>(m_values.size()); }
    // No buffer length is passed, so the caller must provide at least Size() bytes.
    int Write(const char*, uint8_t* buf)
    {
        SysBufWriteU32(0, static_cast<uint32_t>(m_values.size()), buf);
        SysBufWriteU16Array(0, m_values.data(), static_cast<int32_t>(m_values.size()), buf + 4);
        return Size();
    }
    int Read(const char*, const uint8_t* buf, int len)
    {
        Clear();
        if (len < 4) {
            return -1;
        }
        uint32_t n = SysBufReadU32(buf, 0);
        // Dividing the space left instead of doubling n avoids overflow with a huge count. For len
        // 68 the limit is (68 - 4) / 2 = 32 values. The test comes before resize, so a bad count
        // never sets the allocation size.
        if (n > static_cast<uint32_t>(len - 4) / 2) {
            return -1;
        }
        m_values.resize(n);
        SysBufReadU16Array(buf + 4, m_values.data(), static_cast<int32_t>(n), 0);
        return Size();
    }
    // Loads len bytes and passes them to the buffer overload, so both sources get the same count
    // check. A short read returns -1 before m_values is changed.
    int Read(const char* base, FILE* file, int len)
    {
        std::vector<uint8_t> buf(static_cast<size_t>(len));
        if (SysFRead(buf.data(), len, file) != len) {
            return -1;
        }
        return Read(base, buf.data(), len);
    }
    // Swapping hands the values over without a copy; this object is left with the item's former
    // contents.
    void ToItem(const char*, CBenchItem& item) { item.values.swap(m_values); }
    void FromItem(const char*, const CBenchItem& item) { m_values = item.values; }

private:
    std::vector<uint16_t> m_values;
};

using Tool = TBDSComDataTool<TBDSComHead<CBenchItem, 1u, 1u, 0u>, CBenchBaseInfo, CBenchItem, 1>;

CBenchItem MakeItem(int n)
{
    CBenchItem item;
    item.values.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The cast keeps the low 16 bits: i = 9363 gives 65541, stored as 5.
        item.values[static_cast<size_t>(i)] = static_cast<uint16_t>(i * 7);
    }
    return item;
}

std::string BenchPath()
{
    // The initializer runs on the first call only, so later calls get the same directory. mkdtemp
    // fills in the X characters in place and therefore needs a writable array.
    static std::string path = [] {
        char templ[] = "/tmp/kv_found_bench_XXXXXX";
        char* dir = mkdtemp(templ);
        return std::string(dir != nullptr ? dir : "/tmp") + "/rec.db";
    }();
    return path;
}

void BM_CopyBaseline(benchmark::State& state)
{
    CBenchItem item = MakeItem(static_cast<int>(state.range(0)));
    std::vector<uint8_t> buf(static_cast<size_t>(Tool::GetSize(item)));
    Tool::Write("", buf.data(), item);
    std::vector<uint8_t> copy(buf.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), buf.data(), buf.size());
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_ReadBuffer(benchmark::State& state)
{
    CBenchItem item = MakeItem(static_cast<int>(state.range(0)));
    std::vector<uint8_t> buf(static_cast<size_t>(Tool::GetSize(item)));
    Tool::Write("", buf.data(), item);
    for (auto _ : state) {
        CBenchItem back;
        benchmark::DoNotOptimize(Tool::Read("", buf.data(), static_cast<int>(buf.size()), back));
    }
}

void BM_FreadBaseline(benchmark::State& state)
{
    CBenchItem item = MakeItem(static_cast<int>(state.range(0)));
    std::string path = BenchPath();
    Tool::Write("", path.c_str(), item, 1);
    std::vector<uint8_t> buf(static_cast<size_t>(Tool::GetSize(item)));
    for (auto _ : state) {
        // Opening and closing are timed too, since Tool::Read in the compared benchmark is also
        // given a path, not an open file.
        FILE* f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buf.data(), 1, buf.size(), f));
        std::fclose(f);
    }
}

void BM_ReadSafeFile(benchmark::State& state)
{
    CBenchItem item = MakeItem(static_cast<int>(state.range(0)));
    std::string path = BenchPath();
    Tool::Write("", path.c_str(), item, 1);
    const int buffered = static_cast<int>(state.range(1));
    for (auto _ : state) {
        CBenchItem back;
        benchmark::DoNotOptimize(Tool::Read("", path.c_str(), back, buffered));
    }
}

} // namespace

BENCHMARK(BM_CopyBaseline)->Arg(32)->Arg(32768);
BENCHMARK(BM_ReadBuffer)->Arg(32)->Arg(32768);
BENCHMARK(BM_FreadBaseline)->Arg(32)->Arg(32768);
// The first number is the value count, the second the buffered flag passed to Tool::Read.
BENCHMARK(BM_ReadSafeFile)->Args({32, 1})->Args({32, 0})->Args({32768, 1})->Args({32768, 0});

BENCHMARK_MAIN();

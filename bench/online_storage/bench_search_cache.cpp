// Loading a meter-board search cache of n results from its file, as every read
// after a drop does: the safe-file check (checksum of the whole file), one
// read and the parse into the container. Baseline: reading the same bytes
// with one plain read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "online/storage/CStoCtrlVI.h"
#include "systemlib/system/systemapi.h"

namespace {

std::string MakeCache(int n)
{
    char tmpl[] = "/tmp/kv_bench_sto_XXXXXX";
    std::string dir = std::string(mkdtemp(tmpl)) + "/";
    std::vector<tagOLCBNUnitIdxWithPic_t> units(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::memset(&units[static_cast<size_t>(i)], 0, sizeof(tagOLCBNUnitIdxWithPic_t));
        units[static_cast<size_t>(i)].unitId.Data1 = static_cast<uint32_t>(i + 1);
    }
    CStoCtrlVI vi(dir.c_str());
    vi.SetSearchUnitRet(1, 1700000000, n, units.data(), nullptr, nullptr);
    return dir;
}

void BM_PlainRead(benchmark::State& state)
{
    std::string dir = MakeCache(static_cast<int>(state.range(0)));
    std::string file = dir + "vi/unit_search/search.db";
    std::vector<uint8_t> buf(1 << 20);
    for (auto _ : state) {
        FILE* f = SysFOpen(file.c_str(), "rb");
        int got = SysFRead(buf.data(), static_cast<int32_t>(buf.size()), f);
        SysFClose(f);
        benchmark::DoNotOptimize(got);
    }
    SysDeleteDirTree(dir.c_str());
    SysDeleteDir(dir.c_str());
}

void BM_CacheLoad(benchmark::State& state)
{
    using Cache = TStoSearchCache<tagStoSearchUnitParam_t, tagStoSearchUnitItem_t>;
    std::string dir = MakeCache(static_cast<int>(state.range(0)));
    std::string file = dir + "vi/unit_search/search.db";
    for (auto _ : state) {
        Cache::Info info;
        int r = Cache::LoadFile(file.c_str(), info);
        benchmark::DoNotOptimize(r);
    }
    SysDeleteDirTree(dir.c_str());
    SysDeleteDir(dir.c_str());
}

} // namespace

BENCHMARK(BM_PlainRead)->Arg(1)->Arg(16)->Arg(128);
BENCHMARK(BM_CacheLoad)->Arg(1)->Arg(16)->Arg(128);

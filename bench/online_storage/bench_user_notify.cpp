// Storing one notification while the newest section already holds k: the
// store writes that section and the index at once (safe files: checksum and
// backup copy), so the cost grows with the section. Each round deletes the
// added notification again, which keeps the section at k. Baseline: a forced
// save of the account's own data file with two vehicles (3.2 kB).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "online/storage/CStoCtrlUser.h"
#include "systemlib/system/systemapi.h"

namespace {

std::string TempDir()
{
    char tmpl[] = "/tmp/kv_bench_user_XXXXXX";
    return std::string(mkdtemp(tmpl)) + "/";
}

void Remove(const std::string& dir)
{
    SysDeleteDirTree(dir.c_str());
    SysDeleteDir(dir.c_str());
}

void BM_UserDataForcedSave(benchmark::State& state)
{
    std::string dir = TempDir();
    {
        CStoCtrlUser user(dir.c_str(), nullptr);
        tagOLCBNVehicleInfo_t v[2];
        std::memset(v, 0, sizeof(v));
        v[0].base.vehicleId.Data1 = 1;
        v[1].base.vehicleId.Data1 = 2;
        user.SetVehicles(2, v);
        int version = 0;
        for (auto _ : state) {
            user.SetUserDataVersion(++version);
        }
    }
    Remove(dir);
}

void BM_AddNotify(benchmark::State& state)
{
    std::string dir = TempDir();
    {
        CStoCtrlUser user(dir.c_str(), nullptr);
        int k = static_cast<int>(state.range(0));
        std::vector<tagOLNotify_t> n(static_cast<size_t>(k) + 1);
        std::memset(n.data(), 0, n.size() * sizeof(tagOLNotify_t));
        for (int i = 0; i <= k; ++i) {
            n[static_cast<size_t>(i)].id = static_cast<uint32_t>(i + 1);
        }
        user.AddNotifies(k, n.data());
        uint32_t next = static_cast<uint32_t>(k) + 1;
        for (auto _ : state) {
            n[static_cast<size_t>(k)].id = next;
            user.AddNotifies(1, &n[static_cast<size_t>(k)]);
            state.PauseTiming();
            user.DelNotify(next++);
            state.ResumeTiming();
        }
    }
    Remove(dir);
}

} // namespace

BENCHMARK(BM_UserDataForcedSave);
BENCHMARK(BM_AddNotify)->Arg(0)->Arg(63)->Arg(126);

// Installing a 20 MB data pack at a first start (extract every file, read the
// catalogue, copy the pack and commit its checksum and backup) against a plain
// copy of the same bytes, and a second start with the same pack installed.
//
//   build-full/bin/bench_pack_install --benchmark_min_time=1
// Report: FirstStartInstall / PlainCopy as the ratio.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "online/core/OLWorkPaths.h"
#include "online/core/device/COLWorkerInitPackData.h"
#include "online/core/device/OLVehicleTypeInfo.h"
#include "systemlib/system/systemapi.h"
#include "tools/pack_writer/CLogicPackWriter.h"
#include "tools/pack_writer/CVTCatalogueWriter.h"

namespace {

namespace fs = std::filesystem;

// Builds one data pack of about 20 MB in a temporary directory, then times installing it, starting
// again with it installed, and copying its file. The three benchmarks share a single PackSetup,
// created by the first call of Setup before a timed loop begins. FirstStartInstall removes the
// installed pack before each pass, while SecondStartSamePack installs it once and leaves it there.
// All three count the size of the source pack as bytes processed, so their rates compare directly.
struct PackSetup {
    PackSetup()
    {
        char tmpl[] = "/tmp/bench_pack_XXXXXX";
        if (mkdtemp(tmpl) == nullptr) {
            std::abort();
        }
        // The closing slash matters, as later paths are made by appending names directly.
        root = std::string(tmpl) + "/";
        work = root + "work/";
        src = root + "logic_pack.db";
        kv_pack::CVTCatalogueWriter vt;
        const uint32_t key = vt.AddPicture("brand.png", std::vector<uint8_t>(2000, 7));
        const int l = vt.AddLanguage(0);
        // 20 brands with 5 groups of 5 types each give 500 types. Unused levels of an id are 0:
        // brand 3 is (3, 0, 0), its group 2 is (3, 2, 0), and type 4 in that is (3, 2, 4).
        for (uint32_t b = 1; b <= 20; ++b) {
            const int brand = vt.AddBrand(l, {OLVTMakeId(b, 0, 0), u"Brand", key});
            for (uint32_t g = 1; g <= 5; ++g) {
                const int group = vt.AddGroup(l, brand, {OLVTMakeId(b, g, 0), u"Group", 0});
                for (uint32_t t = 1; t <= 5; ++t) {
                    vt.AddType(l, brand, group, {OLVTMakeId(b, g, t), u"Type", 0});
                }
            }
        }
        kv_pack::CLogicPackWriter w;
        w.SetVersion(1);
        w.SetConfig({"config/core.ini", std::vector<uint8_t>(200, 'c')});
        w.SetDefUser({"def_user.db", std::vector<uint8_t>(40000, 'd')});
        w.SetCatalogue({"vehicle_type.db", vt.Build()});
        // 20 MB of unit packs: 20 of 1 MB, each with its own bytes.
        for (int i = 0; i < 20; ++i) {
            std::vector<uint8_t> data(1 << 20);
            for (size_t k = 0; k < data.size(); ++k) {
                // Adding i shifts the pattern, so the packs differ from their first byte on: pack
                // 0 starts with 0, pack 5 with 5.
                data[k] = static_cast<uint8_t>(k * 31 + i);
            }
            w.AddListEntry(kv_pack::CLogicPackWriter::LIST_VIUNIT, {"units/board" + std::to_string(i) + ".pack", data});
        }
        kv_pack::WriteWholeFile(src, w.Build());
        fs::create_directories(work);
        // Set before a benchmark creates a worker, because the worker's constructor is given the
        // source path but not the work path.
        OLSetWorkPath(work.c_str());
    }
    ~PackSetup()
    {
        OLSetWorkPath("");
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        fs::remove_all(root, ec);
    }
    std::string root;
    std::string work;
    std::string src;
};

PackSetup& Setup()
{
    // Built once on first use and destroyed at program exit, which removes the directory.
    static PackSetup setup;
    return setup;
}

void FirstStartInstall(benchmark::State& state)
{
    PackSetup& s = Setup();
    for (auto _ : state) {
        state.PauseTiming();
        // Without this removal, passes after the first would find the pack installed and measure
        // the second start instead. On the first pass a missing directory is not an error for
        // remove_all.
        fs::remove_all(s.work + "pack");
        state.ResumeTiming();
        COLWorkerInitPackData worker(s.src.c_str(), 0);
        if (worker.Run() != 0) {
            state.SkipWithError("install failed");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(s.src)));
}
BENCHMARK(FirstStartInstall)->Unit(benchmark::kMillisecond);

void SecondStartSamePack(benchmark::State& state)
{
    PackSetup& s = Setup();
    {
        // An untimed install first, so this case does not depend on another benchmark having run
        // or on what it left behind.
        COLWorkerInitPackData worker(s.src.c_str(), 0);
        worker.Run();
    }
    for (auto _ : state) {
        COLWorkerInitPackData worker(s.src.c_str(), 0);
        if (worker.Run() != 0) {
            state.SkipWithError("start failed");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(s.src)));
}
BENCHMARK(SecondStartSamePack)->Unit(benchmark::kMillisecond);

void PlainCopy(benchmark::State& state)
{
    PackSetup& s = Setup();
    // The copy goes beside the work directory, not into it, and each pass reuses the same name.
    const std::string dst = s.root + "copy.db";
    for (auto _ : state) {
        if (SysCopyFile(s.src.c_str(), dst.c_str()) != 0) {
            state.SkipWithError("copy failed");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(s.src)));
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

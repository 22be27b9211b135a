// Meter-board and skin record blocks: building and parsing the stored block
// of a 20-meter board and of a skin with three 64 KB pictures, each against a
// plain copy of the same number of bytes (the baseline).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/dashboard/TVIBDUnitBaseInfo.h"
#include "core/dashboard/TVISkinInfoBDBaseInfo.h"
#include "core/dashboard/VIMeterRules.h"

using namespace Obd2Core;

namespace {

void FillBoard(CVIUnitInfo& info)
{
    std::vector<tagVIUnitMeterInfo_t> meters(20);
    for (int i = 0; i < 20; ++i) {
        _taguuid_t uuid = {};
        uuid.Data1 = static_cast<uint32_t>(i);
        InitMeterInfo(MonitorItemIdxToId(i * 7), uuid, &meters[i], 0.0f);
        SysWcsCpy(meters[i].baseInfo.title, 64, u"A meter title");
    }
    info.SetMeters(meters.data(), 20);
}

std::vector<uint8_t> WriteBoard(const CVIUnitInfo& info)
{
    TVIBDUnitBaseInfo<1> block;
    block.FromItem("", info);
    std::vector<uint8_t> bytes(static_cast<size_t>(block.Size()));
    block.Write("", bytes.data());
    return bytes;
}

void BM_BoardWrite(benchmark::State& state)
{
    CVIUnitInfo info;
    FillBoard(info);
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteBoard(info).data());
    }
}
BENCHMARK(BM_BoardWrite);

void BM_BoardRead(benchmark::State& state)
{
    CVIUnitInfo info;
    FillBoard(info);
    const std::vector<uint8_t> bytes = WriteBoard(info);
    for (auto _ : state) {
        TVIBDUnitBaseInfo<1> block;
        block.Read("", bytes.data(), static_cast<int>(bytes.size()));
        CVIUnitInfo out;
        block.ToItem("", out);
        benchmark::DoNotOptimize(out.GetMeters());
    }
}
BENCHMARK(BM_BoardRead);

void BM_BoardCopyBaseline(benchmark::State& state)
{
    CVIUnitInfo info;
    FillBoard(info);
    const std::vector<uint8_t> bytes = WriteBoard(info);
    for (auto _ : state) {
        std::vector<uint8_t> copy(bytes);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_BoardCopyBaseline);

class CPictures {
public:
    CPictures()
    {
        char tmpl[] = "/tmp/kv_dash_bench_XXXXXX";
        m_dir = std::string(mkdtemp(tmpl)) + "/";
        for (int i = 0; i < 3; ++i) {
            std::vector<uint8_t> bytes(65536, static_cast<uint8_t>(i));
            const std::string path = m_dir + "pic" + std::to_string(i) + ".png";
            FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
            m_paths.push_back(path);
        }
        SysStrCpy(m_info.m_szBkFilePath, 512, m_paths[0].c_str());
        SysStrCpy(m_info.m_stCir.bkFilePath, 512, m_paths[1].c_str());
        SysStrCpy(m_info.m_stText.bkFilePath, 512, m_paths[2].c_str());
        SysStrCpy(m_info.m_stDyna.bkFilePath, 512, m_paths[0].c_str());
    }
    ~CPictures()
    {
        std::string cmd = "rm -rf '" + m_dir + "'";
        (void)!std::system(cmd.c_str());
    }
    std::vector<uint8_t> Write() const
    {
        TVISkinInfoBDBaseInfo<1> block;
        block.FromItem("", m_info);
        block.BuildCompileInfo();
        std::vector<uint8_t> bytes(static_cast<size_t>(block.Size()));
        block.Write("", bytes.data());
        return bytes;
    }
    std::string m_dir;
    std::vector<std::string> m_paths;
    CVISkinInfo m_info;
};

void BM_SkinWrite(benchmark::State& state)
{
    CPictures pics;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pics.Write().data());
    }
}
BENCHMARK(BM_SkinWrite);

// Reading restores pictures whose files already have the right length: the
// steady state of loading a skin again.
void BM_SkinRead(benchmark::State& state)
{
    CPictures pics;
    const std::vector<uint8_t> bytes = pics.Write();
    const std::string folder = pics.m_dir + "restore/";
    for (auto _ : state) {
        TVISkinInfoBDBaseInfo<1> block;
        block.Read(folder.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        CVISkinInfo out;
        block.ToItem("", out);
        benchmark::DoNotOptimize(out.m_szBkFilePath);
    }
}
BENCHMARK(BM_SkinRead);

void BM_SkinCopyBaseline(benchmark::State& state)
{
    CPictures pics;
    const std::vector<uint8_t> bytes = pics.Write();
    for (auto _ : state) {
        std::vector<uint8_t> copy(bytes);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SkinCopyBaseline);

} // namespace

BENCHMARK_MAIN();

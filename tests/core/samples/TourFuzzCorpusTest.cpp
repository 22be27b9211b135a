// Writes the seeds of the tour-sample fuzz target with the tour's own
// writers when KV_WRITE_FUZZ_CORPUS names the source tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/samples/CTourSampleInfo.h"
#include "core/samples/TourSampleFile.h"
#include "tests/core/samples/SampleStoreTestKit.h"
#include "tests/core/samples/VSSampleKit.h"

using namespace Obd2Core;

namespace {

// A seed is one mode byte followed by the packed body. Missing folders are created, and an
// existing seed of the same name is replaced.
void WriteSeed(const std::string& dir, const std::string& name, uint8_t mode, const std::vector<uint8_t>& body)
{
    std::filesystem::create_directories(dir);
    std::ofstream f(dir + "/" + name, std::ios::binary | std::ios::trunc);
    f.put(static_cast<char>(mode));
    f.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
}

// Simulates one sample per second: 30 seconds give 30 vehicle samples, 15 GPS samples (even k) and
// 6 from ES (every fifth k).
void Fill(CTourSampleInfo& info, int seconds)
{
    for (int k = 0; k < seconds; ++k) {
        const uint64_t ms = 1700000000000ull + 1000ull * k;
        tagVSSample_t vs = vskit::Sample(ms, 1);
        // The speed climbs by 5 and wraps below 120: k = 23 gives 115, k = 24 gives 0.
        vs.stValues.ucPid0D = static_cast<uint8_t>(k * 5 % 120);
        info.m_vs.PushSample(vs);
        if (k % 2 == 0) info.m_ps.PushSample(samplekit::GPS(ms, 11600000 + 20 * k, 3990000 + 3 * k));
        if (k % 5 == 0) info.m_es.PushSample(samplekit::ES(ms, k, -k, 3 * k));
        // Keeps the test clock in step with the sample times, which also advance 1000 ms per turn.
        SysTestClockAdvance(1000);
    }
    info.m_vs.CurTourFinish();
}

TEST(TourFuzzCorpus, WriteSeeds)
{
    const char* root = std::getenv("KV_WRITE_FUZZ_CORPUS");
    // An unset or empty variable skips the test, so an ordinary run writes no files.
    if (root == nullptr || root[0] == 0) {
        GTEST_SKIP() << "KV_WRITE_FUZZ_CORPUS names the source tree to write the seeds into";
    }
    const std::string dir = std::string(root) + "/fuzz/corpus/fuzz_tour_sample";
    // 1700000000 seconds is the same instant as the first sample time in Fill.
    SysTestClockInstall(1000, 1700000000);
    // Zero seconds yields seeds of a tour with no samples pushed.
    for (int seconds : {0, 3, 30}) {
        CTourSampleInfo info(nullptr);
        Fill(info, seconds);
        for (int form : {0, 1}) {
            std::vector<uint8_t> tour(static_cast<size_t>(TourFormSize(info, form)));
            ASSERT_EQ(TourFormWrite(info, form, tour.data(), static_cast<int>(tour.size())), 0);
            WriteSeed(dir, "tour_form" + std::to_string(form) + "_s" + std::to_string(seconds),
                      static_cast<uint8_t>(form), tour);
            int n = info.m_vs.CalcPackDataSize(form);
            std::vector<uint8_t> vs(static_cast<size_t>(n));
            ASSERT_EQ(info.m_vs.Pack(vs.data(), n, form), 0);
            WriteSeed(dir, "vs_form" + std::to_string(form) + "_s" + std::to_string(seconds),
                      static_cast<uint8_t>(2 + form), vs);
        }
    }
    SysTestClockRemove();
}

} // namespace

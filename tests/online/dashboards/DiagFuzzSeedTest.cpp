// The seeds of the related-report fuzz target, written by the core's own
// report packer: a kept trace report and a finished mode report, each opened
// once as the related report from a file. With KV_WRITE_FUZZ_SEEDS set to the
// corpus root (fuzz/corpus) they are also written there (first byte: online).
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "DiagReportTestKit.h"

using namespace DiagOnline;

namespace {

class DiagRelReportSeeds : public DiagReportFixture {};

TEST_F(DiagRelReportSeeds, WrittenByTheReportPacker)
{
    WithCar([](adapter_sim::CSimCar& car) { car.SetCodes(3, {0x0301}); });
    Connect();
    const _taguuid_t trace = AddTraceUnit({1051, 1052});
    const _taguuid_t mode = AddUnit(Obd2Core::Manual, {1, 3, 7}, {1025});
    StartVehicle();
    const _taguuid_t traceReport = KeepTrace(trace);
    m_sink.events.clear();
    ASSERT_EQ(m_vu->BeginCheckUnit(&mode, &m_sink), 0);
    ASSERT_TRUE(TurnUntilSink("finished"));
    const _taguuid_t modeReport = m_sink.Last().report;
    _taguuid_t none{};
    ASSERT_EQ(m_vu->EndCheckUnit(0, &none), 0);

    OpenReports(0);
    CStorelessDiagMgr elsewhere(m_mgr.get());
    _taguuid_t other = *m_vtb.GetUuid();
    other.Data1 ^= 0x42;
    m_env.Add(other, &elsewhere, false);
    const char* root = std::getenv("KV_WRITE_FUZZ_SEEDS");
    int n = 0;
    for (const _taguuid_t* report : {&traceReport, &modeReport}) {
        const std::string file = m_dir + "seed.report";
        PackStored(*report, file);
        // The file opens as a report of the cache (the fuzz target's way in).
        tagOLCBNDiagReport_t rec = Record(1, 1, *report);
        rec.reportId = *report;
        const char* paths[] = {file.c_str()};
        m_cache->SetSearchReportRet(&other, report, 0, 0, 0, 1, &rec, paths);
        ASSERT_EQ(m_reports->BeginRelReport(&other, report, report), 0);
        ASSERT_EQ(m_reports->EndRelReport(), 0);
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        for (uint8_t online : {0, 1}) {
            if (root != nullptr && root[0] != 0) {
                const std::string folder = std::string(root) + "/fuzz_diag_rel_report/";
                std::filesystem::create_directories(folder);
                std::ofstream out(folder + "seed_" + std::to_string(n), std::ios::binary | std::ios::trunc);
                out.put(static_cast<char>(online));
                out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            }
            ++n;
        }
    }
}

} // namespace

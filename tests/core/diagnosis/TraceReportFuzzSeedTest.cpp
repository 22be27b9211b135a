// The seed records of the trace report fuzz target, made by the report's own
// writer: an empty report and one with a series of every value type, each in
// both forms. Every seed must be accepted; with KV_WRITE_FUZZ_SEEDS set to the
// corpus root (fuzz/corpus) the seeds are also written there.
#include <cstdlib>

#include "TraceReportTestKit.h"

using namespace Obd2Core;
using namespace TraceTest;

namespace {

class TraceReportSeeds : public TraceReportFixture {
};

TEST_F(TraceReportSeeds, WrittenByTheReport)
{
    SetItems({});
    auto* empty = Begun();
    SetItems({kPoint, kAirFlow, kRpm, kO2B1S1});
    auto* full = Begun(1);
    for (int i = 0; i < 4; ++i) {
        SysTestClockAdvance(333);
        full->AddValue(kPoint, Point(11600000 + i, 3990000 - i));
        full->AddValue(kAirFlow, Real(2.5 * i));
        full->AddValue(kRpm, Int(800 + 10 * i));
    }
    full->SetTitle(u"Seed");
    int n = 0;
    const char* root = std::getenv("KV_WRITE_FUZZ_SEEDS");
    for (CVehicleDiagnoseTraceReport* r : {empty, full}) {
        for (int form : {CVDTReportInfo::kForm_Buffer, CVDTReportInfo::kForm_File}) {
            std::vector<uint8_t> seed = Packed(r);   // both forms are little-endian here
            CVDTReportInfo check;
            EXPECT_EQ(check.Read(seed.data(), static_cast<int64_t>(seed.size()), form), 0);
            seed.insert(seed.begin(), static_cast<uint8_t>(form == CVDTReportInfo::kForm_File ? 1 : 0));
            if (root != nullptr && root[0] != 0) {
                const std::string folder = std::string(root) + "/fuzz_diag_trace_report/";
                std::filesystem::create_directories(folder);
                DiagTest::WriteBytes(folder + "seed_" + std::to_string(n), seed);
            }
            ++n;
        }
        r->Release();
    }
}

} // namespace

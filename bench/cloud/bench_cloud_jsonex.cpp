// Decoding a page of 1,000 report models with their binary parts from one
// jsonex body, against nlohmann parsing the same JSON document alone: the
// ratio is what the model layer and the frame cost on top of the parser.
//   ./scripts/build --full --target bench_cloud_jsonex && build-full/bin/bench_cloud_jsonex
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "client/cloud/ARJSONHelper.h"
#include "tests/client/cloud/CloudTestModels.h"

namespace {
// Builds the input for both benchmarks once: 1,000 reports are encoded into a jsonex frame, and
// the JSON document is then cut out of that same frame, so both sides parse identical text.
struct Page {
  std::vector<uint8_t> frame;
  std::string json;
  Page() {
    std::vector<OBDTestReportModel> reports(1000);
    for (size_t i = 0; i < reports.size(); ++i) {
      OBDTestReportModel& r = reports[i];
      // 28 fixed characters and a number from 1000 to 1999 keep every ID distinct and 32
      // characters long.
      r.reportID = "0123456789ABCDEF0123456789AB" + std::to_string(1000 + i);
      r.title = "Report " + std::to_string(i);
      r.date = ARDate{1425197109120 + static_cast<int64_t>(i) * 1000};
      r.score = 0.5 + static_cast<double>(i);
      r.location.emplace();
      r.location->longitude = 113.25;
      r.location->latitude = 22.5;
      // The fill byte wraps at 256: report 300 is filled with 44.
      r.data = std::vector<uint8_t>(256, static_cast<uint8_t>(i));
    }
    std::string mime;
    ARError error;
    frame = *ARJSONHelper::DataWithJSONObject(ARJSONBody::Array(reports), &OBDTestReportModel::ClassInfo(), 0, &mime,
                                              &error);
    // The frame opens with the JSON's length, low byte first: 10 27 00 00 (hex) is 10,000. The
    // cast keeps a top byte of 128 or more from shifting into the sign of an int.
    const uint32_t n = frame[0] | (frame[1] << 8) | (frame[2] << 16) | (static_cast<uint32_t>(frame[3]) << 24);
    // The text starts after the 4 length bytes; what follows it in the frame is left out.
    json.assign(reinterpret_cast<const char*>(frame.data()) + 4, n);
  }
};

const Page& ThePage() {
  // Built on the first call, which both benchmarks make before their timed loops.
  static const Page page;
  return page;
}

void BM_DecodeJsonexList(benchmark::State& state) {
  const Page& page = ThePage();
  for (auto _ : state) {
    ARError error;
    ARJSONResult result = ARJSONHelper::JSONObjectWithData(page.frame.data(), page.frame.size(),
                                                           &OBDTestReportModel::ClassInfo(), 4,
                                                           "application/jsonex", &error);
    // Keeps a failed or partial decode from passing as a fast one.
    if (result.ModelArray() == nullptr || result.ModelArray()->size() != 1000) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.frame.size()));
}
BENCHMARK(BM_DecodeJsonexList);

void BM_NlohmannParseJSONOnly(benchmark::State& state) {
  const Page& page = ThePage();
  for (auto _ : state) {
    nlohmann::json value = nlohmann::json::parse(page.json);
    benchmark::DoNotOptimize(value);
  }
  // Counts the JSON alone, while the decode counts the whole frame with its 256,000 bytes of
  // report data. Compare times per iteration, not bytes per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.json.size()));
}
BENCHMARK(BM_NlohmannParseJSONOnly);
}  // namespace

BENCHMARK_MAIN();

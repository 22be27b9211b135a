// The user's list of units as the list download gets it: 20,000 units with
// their files in one jsonex body, naming 2,000 vehicles (each unit one to
// three of them). Decoding the body into models alone, against converting
// the decoded models into the online logic's record - which writes the
// 20,000 unit files into a work folder (each through a temporary file and a
// rename) and inverts the vehicle lists. The ratio is what the list
// download costs on top of decoding its answer.
//   ./scripts/build --full --target bench_cloud_units && build-full/bin/bench_cloud_units
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/cloud/ARJSONHelper.h"
#include "client/cloud/DEZUVNetUnitConvert.h"
#include "online/core/OLRecordConverters.h"

namespace {
constexpr int kUnits = 20000;
constexpr int kVehicles = 2000;

std::string Id(unsigned prefix, int n) {
  char text[40];
  snprintf(text, sizeof(text), "%08X%024X", prefix, n);
  return text;
}

struct List {
  std::vector<uint8_t> body;
  std::string work;
  List() {
    std::vector<OBDMyUnitModel> units(kUnits);
    for (int i = 0; i < kUnits; ++i) {
      OBDMyUnitModel& u = units[static_cast<size_t>(i)];
      u.unitID = Id(0xB0A4D000, i);
      u.title = "Board " + std::to_string(i);
      u.desc = "A meter board with six meters";
      u.vehicleModel = ARNumber(1000 + i % 50);
      u.versionNo = ARNumber(i % 9);
      u.status = ARNumber(static_cast<uint32_t>(1 + i % 5));
      std::string vs;
      for (int k = 0; k <= i % 3; ++k) vs += (k ? "," : "") + Id(0xCA000000, (i * 7 + k * 131) % kVehicles);
      u.vehicles = vs;
      u.data = std::vector<uint8_t>(96, static_cast<uint8_t>(i));
    }
    std::string mime;
    ARError error;
    body = *ARJSONHelper::DataWithJSONObject(ARJSONBody::Array(units), &OBDMyUnitModel::ClassInfo(), 0, &mime, &error);
    work = std::filesystem::temp_directory_path().string() + "/bench_units_XXXXXX";
    if (mkdtemp(work.data()) == nullptr) abort();
  }
  ~List() { std::filesystem::remove_all(work); }
};

List& TheList() {
  static List list;
  return list;
}

ARJSONResult Decode(const List& list) {
  ARError error;
  return ARJSONHelper::JSONObjectWithData(list.body.data(), list.body.size(), &OBDMyUnitModel::ClassInfo(), 0,
                                          kARMIMETypeJSONEx, &error);
}

void BM_DecodeMyUnits(benchmark::State& state) {
  const List& list = TheList();
  for (auto _ : state) {
    ARJSONResult result = Decode(list);
    benchmark::DoNotOptimize(result.ModelArray());
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_DecodeMyUnits)->Unit(benchmark::kMillisecond);

void BM_ConvertMyUnits(benchmark::State& state) {
  const List& list = TheList();
  const ARJSONResult result = Decode(list);
  const std::vector<OBDMyUnitModel*> models = result.ArrayOf<OBDMyUnitModel>();
  for (auto _ : state) {
    tagOLCBNMyUnits_t record;
    if (DEZUVNetMyUnitsFromModels(models, list.work, &record) != 0 || record.vehicleCount != kVehicles) {
      state.SkipWithError("conversion failed");
      break;
    }
    OLFreeCBNMyUnits(&record);
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_ConvertMyUnits)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();

// The worst answer of each shape at the 16 MiB body cap, fed to the client's
// reader (ARJSONHelper::JSONObjectWithData with the class and expectation
// the entry reading it uses; the unit list also through its conversion),
// and the worst answers the budget still accepts. Each runs in a child
// process of its own: the counters are its peak memory growth over what it
// had once the body was made (MB) and the CPU time of the read (s), which is
// also the benchmark's time. Aim: at most 256 MB and 2 s for any answer.
//   ./scripts/build --full --target bench_cloud_answers && build-full/bin/bench_cloud_answers
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/cloud/ARJSONHelper.h"
#include "client/cloud/DEZUVNetUnitConvert.h"
#include "client/cloud/OBDLogonResultModel.h"
#include "client/cloud/OBDMyUnitModel.h"
#include "client/cloud/OBDSPModel.h"
#include "client/cloud/OBDSPProclamationModel.h"
#include "client/cloud/OBDSampleModel.h"
#include "online/core/OLRecordConverters.h"
#include "tools/cloud_sim/HostileAnswers.h"

namespace {

struct Case {
  const char* name;
  std::string (*make)();
  const ARJSONClass* (*cls)();
  ARJSONExpect expect;
  const char* type = "application/json";
  bool units = false;  // the unit list's conversion too
};

long StatusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(in, line)) {
    if (line.compare(0, n, field) == 0) return std::stol(line.substr(n + 1));
  }
  return 0;
}

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

struct Measure {
  double growthMB = 0;
  double cpu = 0;
  int refused = 0;
};

// In the child: makes the body, resets the peak, reads it.
Measure RunChild(const Case& c) {
  const std::string body = c.make();
  { std::ofstream("/proc/self/clear_refs") << "5"; }  // the peak starts again from here
  const long before = StatusKiB("VmRSS:");
  const double start = CpuSeconds();
  Measure m;
  {
    ARError error;
    ARJSONResult result = ARJSONHelper::JSONObjectWithData(reinterpret_cast<const uint8_t*>(body.data()), body.size(),
                                                           c.cls ? c.cls() : nullptr, kARJSONReadingAllowFragments,
                                                           c.type, c.expect, &error);
    m.refused = !error.Domain().empty();
    if (!m.refused && c.units) {
      const std::string work = std::filesystem::temp_directory_path() / ("kv_bench_answers_" + std::to_string(getpid()));
      std::filesystem::create_directories(work);
      tagOLCBNMyUnits_t record;
      m.refused = DEZUVNetMyUnitsFromModels(result.ArrayOf<OBDMyUnitModel>(), work, &record) != 0;
      if (!m.refused) OLFreeCBNMyUnits(&record);
      std::filesystem::remove_all(work);
    }
  }
  m.cpu = CpuSeconds() - start;
  m.growthMB = static_cast<double>(StatusKiB("VmHWM:") - before) / 1024.0;
  return m;
}

void BM_Answer(benchmark::State& state, Case c) {
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const Measure m = RunChild(c);
      if (write(fds[1], &m, sizeof(m)) != static_cast<ssize_t>(sizeof(m))) _exit(2);
      _exit(0);
    }
    close(fds[1]);
    Measure m;
    const bool got = read(fds[0], &m, sizeof(m)) == static_cast<ssize_t>(sizeof(m));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!got) {
      state.SkipWithError("the child did not report");
      return;
    }
    state.SetIterationTime(m.cpu);
    state.counters["peak_growth_MB"] = m.growthMB;
    state.counters["cpu_s"] = m.cpu;
    state.counters["refused"] = m.refused;
  }
}

// Answers the budget still accepts, at its edges.
std::string BudgetValues() {
  // 16 arrays of 65,535 empty objects: just under kARJSONMaxValues.
  return HostileAnswer::Repeat("[", "[" + HostileAnswer::Empties(65535) + "]", "]", HostileAnswer::kCap, 15);
}
std::string BudgetKeys() {
  // 15 objects of 65,536 distinct keys each (an object's bound), kept as JSON.
  std::string one = "{";
  for (size_t i = 0; i < kARJSONMaxArrayItems; ++i) one += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
  one += "}";
  return HostileAnswer::Repeat("[", one, "]", HostileAnswer::kCap, 15);
}
std::string BudgetUnits() {
  // 50,000 units (the most a list may hold) with long texts, up to the cap.
  std::string item = "{\"id\":\"00000000000000000000000000000001\",\"t\":\"" + std::string(200, 'T') +
                     "\",\"d\":\"" + std::string(60, 'D') + "\",\"vs\":\"a,b,c\"}";
  return HostileAnswer::Repeat("[", item, "]", HostileAnswer::kCap, kDEZUVNetMaxMyUnits);
}

template <class M>
const ARJSONClass* Class() {
  return &M::ClassInfo();
}

const bool registered = [] {
  using H = HostileAnswer;
  const Case cases[] = {
      {"logon_array", [] { return H::LogonArray(); }, Class<OBDLogonResultModel>, ARJSONExpect::Object()},
      {"logon_array/no_expectation", [] { return H::LogonArray(); }, Class<OBDLogonResultModel>, ARJSONExpect::Any()},
      {"providers", [] { return H::Providers(); }, Class<OBDSPModel>, ARJSONExpect::Array(1)},
      {"sample_pages", [] { return H::SamplePages(); }, Class<OBDQueryResultOfSampleModel>, ARJSONExpect::Page(10)},
      {"sample_pages/no_expectation", [] { return H::SamplePages(); }, Class<OBDQueryResultOfSampleModel>,
       ARJSONExpect::Any()},
      {"bulletin_nested", [] { return H::BulletinNested(); }, Class<OBDQueryResultOfSPProclamationModel>,
       ARJSONExpect::Page(10)},
      {"nested_chains", [] { return H::NestedChains(); }, Class<OBDLogonResultModel>, ARJSONExpect::Object()},
      {"unit_vehicles", [] { return H::UnitVehicles(); }, Class<OBDMyUnitModel>, ARJSONExpect::Array(), "application/json",
       true},
      {"jsonex_parts", [] { return H::JsonexParts(); }, Class<OBDMyUnitModel>, ARJSONExpect::Array(), "application/jsonex",
       true},
      {"object_keys", [] { return H::ObjectKeys(); }, Class<OBDLogonResultModel>, ARJSONExpect::Object()},
      {"object_keys/raw_json", [] { return H::ObjectKeys(); }, nullptr, ARJSONExpect::Any()},
      // Within the value budget (3 MB: ~3,900 results of 256 vehicles), read
      // with no expectation: the model budget refuses it after 65,536 models.
      {"logon_array_within_values/no_expectation", [] { return H::LogonArray(3000000); },
       Class<OBDLogonResultModel>, ARJSONExpect::Any()},
      {"accepted/budget_values_raw_json", BudgetValues, nullptr, ARJSONExpect::Any()},
      {"accepted/budget_keys_raw_json", BudgetKeys, nullptr, ARJSONExpect::Any()},
      {"accepted/unit_list_50000", BudgetUnits, Class<OBDMyUnitModel>, ARJSONExpect::Array()},
  };
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark((std::string("BM_Answer/") + c.name).c_str(), BM_Answer, c)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();

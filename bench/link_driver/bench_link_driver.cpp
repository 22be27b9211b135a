// Benchmarks of the adapter driver over the in-memory fake transport:
//  - CPU time per exchange through the command engine, against the bare
//    write-and-read of the same answer through the fake (the baseline);
//  - decoded values per second for a mixed PID set, by the decoders alone and
//    by full reads (exchange and decode).
// The engine's pauses run on the platform's test clock with instant sleeps.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/link/driver/CObd2Mode1Access.h"
#include "core/link/driver/COBD2ModeAccess.h"
#include "systemlib/system/systemapi.h"
#include "tests/core/link/driver/FakeChunnel.h"

using obd2lib_qv305::CObd2Mode1Access;
using obd2lib_qv305::COBD2ModeAccess;
using obd2lib_qv305::OBD2_ANSWER_SIZE;
using obd2test::FakeChunnel;

namespace {

struct InstantClock {
  InstantClock() {
    SysTestClockInstall(1000, 1700000000);
    SysTestClockSetInstantSleep(1);
  }
  ~InstantClock() {
    SysTestClockSetInstantSleep(0);
    SysTestClockRemove();
  }
};

const char* const kVinBody =
    "014\r0: 49 02 01 31 44 34 \r1: 47 50 30 30 52 35 35 \r2: 42 31 32 33 34 35 36 ";

// The command engine over the fake transport that answers one command, on the
// instant test clock.
struct EngineOverFake {
  EngineOverFake(const char* command, const char* reply) {
    fake.On(command, reply);
    engine.SetChunnelPtr(&fake);
  }
  InstantClock clock;
  FakeChunnel fake;
  COBD2ModeAccess engine;
};

// Baseline: the same answer written and read through the fake, no engine.
void BM_FakeTransportOnly(benchmark::State& state) {
  InstantClock clock;
  FakeChunnel fake;
  fake.On("010C", "41 0C 1A F8 ");
  char buffer[OBD2_ANSWER_SIZE];
  for (auto _ : state) {
    fake.Write("010C\r", 5);
    int32_t got = fake.Read(buffer, OBD2_ANSWER_SIZE - 1, 1);
    benchmark::DoNotOptimize(got);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_FakeTransportOnly);

void BM_SendRecvData_010C(benchmark::State& state) {
  EngineOverFake x("010C", "41 0C 1A F8 ");
  char answer[OBD2_ANSWER_SIZE];
  for (auto _ : state) {
    int32_t count = 0;
    if (x.engine.SendRecvData("010C\r", answer, &count) == nullptr || count != 4) state.SkipWithError("exchange failed");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_SendRecvData_010C);

void BM_SendRecvData_0902_MultiFrame(benchmark::State& state) {
  EngineOverFake x("0902", kVinBody);
  char answer[OBD2_ANSWER_SIZE];
  for (auto _ : state) {
    int32_t count = 0;
    if (x.engine.SendRecvData("0902\r", answer, &count) == nullptr || count != 20) state.SkipWithError("exchange failed");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_SendRecvData_0902_MultiFrame);

void BM_SendRecvText_0902_MultiFrame(benchmark::State& state) {
  EngineOverFake x("0902", kVinBody);
  char answer[OBD2_ANSWER_SIZE];
  for (auto _ : state) {
    if (x.engine.SendRecvText("0902\r", answer) == nullptr) state.SkipWithError("exchange failed");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_SendRecvText_0902_MultiFrame);

void BM_SendRecvAT_AtSp0(benchmark::State& state) {
  EngineOverFake x("ATSP 0", "OK");
  char answer[OBD2_ANSWER_SIZE];
  for (auto _ : state) {
    if (x.engine.SendRecvAT("ATSP 0\r", answer) == nullptr) state.SkipWithError("exchange failed");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_SendRecvAT_AtSp0);

// The mixed PID set: what a dashboard typically polls.
struct PidAnswer {
  int pid;
  const char* data;
};
const PidAnswer kMixed[] = {
    {0x0C, "1A F8"}, {0x0D, "37"},       {0x05, "7B"},       {0x04, "80"},       {0x0B, "65"},
    {0x0F, "28"},    {0x10, "01 F4"},    {0x11, "FF"},       {0x06, "80 90"},    {0x0E, "90"},
    {0x14, "90 A0"}, {0x1F, "01 00"},    {0x2F, "80"},       {0x33, "65"},       {0x3C, "12 34"},
    {0x24, "80 00 40 00"}, {0x34, "80 00 FF 80"}, {0x44, "80 00"}, {0x01, "83 13 81 80"}, {0x41, "00 07 FF 0F"},
};
constexpr int kMixedCount = sizeof(kMixed) / sizeof(kMixed[0]);

std::vector<uint8_t> AnswerBytes(const PidAnswer& a) {
  std::vector<uint8_t> bytes = {0x41, static_cast<uint8_t>(a.pid)};
  for (const char* p = a.data; *p != '\0'; p += (p[2] == ' ') ? 3 : 2) {
    unsigned value = 0;
    std::sscanf(p, "%2x", &value);
    bytes.push_back(static_cast<uint8_t>(value));
    if (p[2] == '\0') break;
  }
  return bytes;
}

void BM_DecodeMixedPids(benchmark::State& state) {
  CObd2Mode1Access mode1;
  std::vector<std::vector<uint8_t>> answers;
  for (const PidAnswer& a : kMixed) answers.push_back(AnswerBytes(a));
  uint8_t element[128];
  for (auto _ : state) {
    for (int i = 0; i < kMixedCount; ++i) {
      tagObd2PidResult_t list = {1, element};
      mode1.DecodePidAnswer(kMixed[i].pid, answers[i].data(), static_cast<int32_t>(answers[i].size()), &list);
      benchmark::DoNotOptimize(element);
    }
  }
  state.SetItemsProcessed(state.iterations() * kMixedCount);
}
BENCHMARK(BM_DecodeMixedPids);

void BM_ReadMixedPids(benchmark::State& state) {
  InstantClock clock;
  FakeChunnel fake;
  for (const PidAnswer& a : kMixed) {
    char request[8];
    std::snprintf(request, sizeof(request), "01%02X", a.pid);
    fake.On(request, std::string("41 ") + (request + 2) + " " + a.data);
  }
  CObd2Mode1Access mode1;
  mode1.SetChunnelPtr(&fake);
  uint8_t element[128];
  for (auto _ : state) {
    for (const PidAnswer& a : kMixed) {
      tagObd2PidResult_t list = {1, element};
      if (mode1.ReadPid(a.pid, &list) != 0 || list.nCount != 1) state.SkipWithError("read failed");
      benchmark::DoNotOptimize(element);
    }
  }
  state.SetItemsProcessed(state.iterations() * kMixedCount);
}
BENCHMARK(BM_ReadMixedPids);

}  // namespace

BENCHMARK_MAIN();

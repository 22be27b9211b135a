// The driver's transport over the simulator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "systemlib/system/systemapi.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimChunnel.h"

using namespace adapter_sim;

namespace {
// Both tests run on a simulated clock that starts at tick 1000 with instant sleeps, so a wait
// shows up as an exact tick difference and costs no real time.
class SimChunnel : public ::testing::Test {
 protected:
  void SetUp() override {
    SysTestClockInstall(1000, 1700000000);
    SysTestClockSetInstantSleep(1);
  }
  void TearDown() override {
    SysTestClockSetInstantSleep(0);
    SysTestClockRemove();
  }
};
}  // namespace

TEST_F(SimChunnel, ReadWaitsForALateAnswerButNotForANoneAtAll) {
  tagSimSettings_t st;
  SimSettingsTextbook(&st);
  // 150 ms is under the 200 ms a waiting read allows, so a single read covers it.
  st.latencyMs = 150;
  CSimAdapterStream s(st);
  CSimChunnel c(&s);
  ASSERT_EQ(c.Open(), 0);
  // Echo is still on while this command is sent, so its own 5 characters come back before the
  // answer.
  ASSERT_EQ(c.Write("ATE0\r", 5), 5);
  char buf[128];
  EXPECT_EQ(c.Read(buf, sizeof(buf), 1), 5);  // the echo at once
  uint32_t t0 = SysGetTickCount();
  int32_t n = c.Read(buf, sizeof(buf), 1);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "OK\r\r>");
  EXPECT_EQ(SysTickDiff(SysGetTickCount(), t0), 150u);
  // A dropped answer: nothing is queued, the read returns 0 without waiting.
  s.InjectFault(SIM_FAULT_DROP_ANSWER, 1);
  c.Write("0100\r", 5);
  c.Read(buf, sizeof(buf), 1);  // (echo is off: nothing)
  t0 = SysGetTickCount();
  EXPECT_EQ(c.Read(buf, sizeof(buf), 1), 0);
  EXPECT_EQ(SysGetTickCount(), t0);
  // An answer later than the read wait: 0 after 200 ms, then the answer.
  tagSimSettings_t slow = st;
  slow.latencyMs = 450;
  CSimAdapterStream s2(slow);
  CSimChunnel c2(&s2);
  c2.Open();
  c2.Write("ATI\r", 4);
  c2.Read(buf, sizeof(buf), 1);
  t0 = SysGetTickCount();
  EXPECT_EQ(c2.Read(buf, sizeof(buf), 1), 0);
  EXPECT_EQ(SysTickDiff(SysGetTickCount(), t0), 200u);
  // The answer is due at 450 ms: two empty reads use up 400 ms, and the third meets it after
  // another 50.
  EXPECT_EQ(c2.Read(buf, sizeof(buf), 1), 0);
  EXPECT_GT(c2.Read(buf, sizeof(buf), 1), 0);
}

TEST_F(SimChunnel, DropNulReopenSpacingAndNames) {
  tagSimSettings_t st;
  SimSettingsTextbook(&st);
  CSimAdapterStream s(st);
  CSimChunnel c(&s);
  EXPECT_EQ(c.Write("ATI\r", 4), 0);  // not open yet
  ASSERT_EQ(c.Open(), 0);
  EXPECT_EQ(c.IsConnected(), 1);
  // Tour streams carry NUL bytes; dropNul 0 keeps them.
  std::string vid = "Nn00Mm11";
  std::string name = s.Adapter().AddRecordedTour(vid, 40);
  std::string cmd = "ATX26 YARX/" + vid + "/" + name + "\r";
  c.Write("ATE0\r", 5);
  char buf[512];
  // Drains the echo and the OK until a read comes back empty, so that the next read starts at the
  // tour command's own echo.
  while (c.Read(buf, sizeof(buf), 1) > 0) {
  }
  c.Write(cmd.c_str(), static_cast<int32_t>(cmd.size()));
  int32_t echo = c.Read(buf, sizeof(buf), 0);
  EXPECT_EQ(echo, static_cast<int32_t>(cmd.size()));
  int32_t k = c.Read(buf, sizeof(buf), 0);
  ASSERT_GT(k, 8);
  // A length-bound search is needed, because string functions would stop at the very NUL being
  // looked for.
  EXPECT_NE(std::memchr(buf, 0, static_cast<size_t>(k)), nullptr);

  s.SetLinkUp(0);
  EXPECT_EQ(c.IsConnected(), 0);
  EXPECT_EQ(c.Reopen(), 10);  // too soon after Open
  SysTestClockAdvance(6000);
  // The failed attempt counts for the spacing too: with the link back up, the next call still gets
  // 10 until another 6000 ms have passed.
  EXPECT_EQ(c.Reopen(), -1);
  s.SetLinkUp(1);
  EXPECT_EQ(c.Reopen(), 10);
  SysTestClockAdvance(6000);
  EXPECT_EQ(c.Reopen(), 0);
  EXPECT_EQ(c.IsConnected(), 1);
  c.SetReqFailed(3);
  EXPECT_EQ(c.GetReqFailed(), 3);

  // YARX2 expects 0 for both, so matching the start of the name is not enough.
  struct Case {
    const char* name;
    int yarx, maker;
  } cases[] = {{"YARX", 1, 1}, {"YARX2", 0, 0}, {"BT 9H-03 A", 0, 1}, {"Q-02", 0, 1}, {"OBDII", 0, 0}};
  for (const Case& cs : cases) {
    tagSimSettings_t n = st;
    std::snprintf(n.name, sizeof(n.name), "%s", cs.name);
    CSimAdapterStream sn(n);
    CSimChunnel cn(&sn);
    EXPECT_EQ(cn.IsYarxDevice(), cs.yarx) << cs.name;
    EXPECT_EQ(cn.IsMakerDevice(), cs.maker) << cs.name;
  }
}

// Tests of the adapter controller: initialisation, reset, protocol detection
// and dispatch, oxygen sensors, version and voltage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/link/driver/CObd2Ctrl.h"
#include "core/link/driver/FakeChunnel.h"

using obd2lib_qv305::CObd2Ctrl;
using obd2test::FakeChunnel;
using obd2test::FakeClockScope;
using Commands = std::vector<std::string>;

namespace {

// Runs the controller against a scripted adapter and checks both its results and the exact
// commands it sends, in order. SetUp hands it the fake channel and the abort flag; tests that
// depend on the protocol first call Detect(), because the controller keeps the detected protocol
// and picks the answer layout from it on later calls. The controller is made with new and given
// back through Release(). That happens in TearDown, while the fake and the flag it points to still
// exist.
class CtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctrl = new CObd2Ctrl();
    ctrl->SetChunnel(&fake);
    ctrl->SetAbortFlag(&abortFlag);
  }
  void TearDown() override { ctrl->Release(); }

  void ScriptWorkingAdapter() {
    fake.On("AT Z", "ELM327 v1.5");
    fake.On("AT L0", "OK");
    fake.On("AT E1", "OK");
    fake.On("AT H0", "OK");
    fake.On("ATSP 0", "OK");
  }
  // Detection with a car that answers PID 00 and the given "ATDPN" answer.
  int32_t Detect(const char* dpn) {
    fake.Reset("0100");
    fake.On("0100", "41 00 BE 3E B8 11");
    fake.Reset("ATDPN");
    // A null answer leaves "ATDPN" unscripted, so the adapter stays silent on it while PID 00
    // still works.
    if (dpn != nullptr) fake.On("ATDPN", dpn);
    return ctrl->DetectProtocol();
  }

  FakeClockScope clock;
  FakeChunnel fake;
  CObd2Ctrl* ctrl = nullptr;
  int32_t abortFlag = 0;
};

}  // namespace

TEST_F(CtrlTest, InitAdapterSendsTheSequence) {
  ScriptWorkingAdapter();
  EXPECT_EQ(ctrl->InitAdapter(), 0);
  EXPECT_EQ(fake.Commands(), (Commands{"AT Z", "AT L0", "AT E1", "AT H0", "ATSP 0"}));
}

TEST_F(CtrlTest, InitAdapterStopsWhereItMust) {
  struct Case {
    const char* refused;
    int32_t result;
    Commands sent;
  } cases[] = {
      {"AT L0", 0, {"AT Z", "AT L0", "AT E1", "AT H0", "ATSP 0"}},  // ignored
      {"AT E1", -1, {"AT Z", "AT L0", "AT E1"}},
      {"AT H0", -1, {"AT Z", "AT L0", "AT E1", "AT H0"}},
      {"ATSP 0", -1, {"AT Z", "AT L0", "AT E1", "AT H0", "ATSP 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    // Assigning a fresh fake clears scripts and log between cases but keeps the object's address,
    // so the pointer given to the controller in SetUp stays valid.
    fake = FakeChunnel();
    ScriptWorkingAdapter();
    fake.Reset(c.refused);
    fake.On(c.refused, "?");
    EXPECT_EQ(ctrl->InitAdapter(), c.result);
    EXPECT_EQ(fake.Commands(), c.sent);
  }
  // No answer to "AT Z" at all: -1 and nothing else is sent.
  fake = FakeChunnel();
  EXPECT_EQ(ctrl->InitAdapter(), -1);
  EXPECT_EQ(fake.Commands(), Commands{"AT Z"});
}

TEST_F(CtrlTest, ResetAdapterAnswersOneOrZero) {
  ScriptWorkingAdapter();
  // The result is the other way round from InitAdapter: 1 is success and 0 is failure. The
  // sequence also leaves out "AT L0".
  EXPECT_EQ(ctrl->ResetAdapter(), 1);
  EXPECT_EQ(fake.Commands(), (Commands{"AT Z", "AT E1", "AT H0", "ATSP 0"}));
  fake.Reset("ATSP 0");
  fake.On("ATSP 0", "BUSY");
  EXPECT_EQ(ctrl->ResetAdapter(), 0);
}

TEST_F(CtrlTest, DetectProtocolMapsTheDpnAnswer) {
  struct Case {
    const char* dpn;
    int32_t protocol;
    int32_t can;
  } cases[] = {
      {"A6", 6, 1}, {"3", 3, 0}, {"A3", 3, 0}, {"AA", 0, 0}, {"9", 9, 1}, {"A7", 7, 1},
      {"ATDPNA8OK", 8, 1}, {"A5\rOK", 5, 0}, {"XYZ", -1, 0}, {nullptr, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpn ? c.dpn : "(no answer)");
    // Detection succeeds even when the protocol cannot be read, since PID 00 was answered. All
    // cases use one controller, so the -1 rows also show that an unreadable answer replaces the
    // protocol found before.
    EXPECT_EQ(Detect(c.dpn), 0);
    EXPECT_EQ(ctrl->GetProtocol(), c.protocol);
    EXPECT_EQ(ctrl->IsCanProtocol(), c.can);
    // Everything that is not CAN counts as legacy, including 0 and the unknown protocol -1.
    EXPECT_EQ(ctrl->IsLegacyProtocol(), 1 - c.can);
    EXPECT_EQ(ctrl->IsLegacyProtocol2(), 1 - c.can);
  }
}

TEST_F(CtrlTest, FailedPid00CheckKeepsTheProtocol) {
  EXPECT_EQ(Detect("A6"), 0);
  EXPECT_EQ(ctrl->GetProtocol(), 6);
  fake.Reset("0100");
  // Only the header comes back, with no support bytes, so the check fails before "ATDPN" is sent
  // and the stored protocol 6 is left as it was.
  fake.On("0100", "41 00");
  fake.ClearLog();
  EXPECT_EQ(ctrl->DetectProtocol(), -1);
  EXPECT_EQ(ctrl->GetProtocol(), 6);
  EXPECT_EQ(fake.Commands(), Commands{"0100"});
  fake.Reset("0100");
  EXPECT_EQ(ctrl->DetectProtocol(), -1);  // no answer at all
  EXPECT_EQ(ctrl->GetProtocol(), 6);
}

TEST_F(CtrlTest, DispatchFollowsTheProtocolOnEveryCall) {
  fake.On("03", "43 02 01 33 C1 23");
  int32_t count = 0;
  uint16_t* codes = nullptr;
  // Legacy layout before detection: one 7-byte frame needs 7 bytes, and
  // six are a cut answer, a failed read.
  ASSERT_EQ(ctrl->ReadTroubleCodes(&count, &codes), -1);
  EXPECT_EQ(count, 0);
  // The caller owns the code array and frees it after each read, before the pointer is used again.
  delete[] codes;

  ASSERT_EQ(Detect("A6"), 0);
  ASSERT_EQ(ctrl->ReadTroubleCodes(&count, &codes), 0);
  ASSERT_EQ(count, 2);
  // In the CAN layout the byte after 43 is the number of codes, 02, and the pairs 01 33 and C1 23
  // follow it.
  EXPECT_EQ(codes[0], 0x0133);
  EXPECT_EQ(codes[1], 0xC123);
  delete[] codes;

  ASSERT_EQ(Detect("A3"), 0);
  // The legacy frame has no count byte: three pairs follow 47 directly, and pairs of 00 00 are
  // filler and not codes, so one code is left.
  fake.On("07", "47 01 34 00 00 00 00");
  ASSERT_EQ(ctrl->ReadPendingTroubleCodes(&count, &codes), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(codes[0], 0x0134);
  delete[] codes;
}

TEST_F(CtrlTest, PidReadersReachTheirService) {
  fake.On("010C", "41 0C 1A F8");
  tagObd2ValueInt_t rpm = {};
  tagObd2PidResult_t list = {1, &rpm};
  ASSERT_EQ(ctrl->ReadMode1Pid0C(&list), 0);
  // The two bytes 1A F8 make 6904, and a quarter of that is 1726 rpm.
  EXPECT_EQ(rpm.nValue, 1726);

  ASSERT_EQ(Detect("A6"), 0);
  fake.On("020D00", "42 0D 00 37");
  // nCount goes in as the room in the list and comes out as the number of elements filled, so the
  // list is set up again before each read.
  list = {1, &rpm};
  ASSERT_EQ(ctrl->ReadMode2Pid0D(&list), 0);
  EXPECT_EQ(rpm.nValue, 55);

  fake.ClearLog();
  fake.On("AT RV", "12.6V");
  tagObd2ValueFloat_t volts = {};
  list = {0, &volts};
  ASSERT_EQ(ctrl->ReadMode1Voltage(&list), 0);
  list = {0, &volts};
  ASSERT_EQ(ctrl->ReadMode2Voltage(&list), 0);
  EXPECT_EQ(list.nCount, 1);
  EXPECT_FLOAT_EQ(volts.fValue, 12.6f);
  EXPECT_EQ(fake.Commands(), (Commands{"AT RV", "AT RV"}));
}

TEST_F(CtrlTest, OxygenSensorsFromPid13) {
  fake.On("0100", "41 00 00 00 20 00");  // PID 13 supported
  // 33 is 0011 0011, and positions are counted from the lowest bit. The PID support bits above
  // count from the highest: 20 in the third byte is PID 0x13.
  fake.On("0113", "41 13 33");           // sensors at positions 1, 2, 5, 6
  EXPECT_EQ(ctrl->CountO2Sensors(), 4);
  EXPECT_EQ(ctrl->GetO2SensorNo(0), 1);
  EXPECT_EQ(ctrl->GetO2SensorNo(2), 5);
  EXPECT_EQ(ctrl->GetO2SensorNo(3), 6);
  // The index is zero-based over the sensors present; one past the last gives 0, which is no
  // sensor position.
  EXPECT_EQ(ctrl->GetO2SensorNo(4), 0);
}

TEST_F(CtrlTest, OxygenSensorsFromPid1DOrNone) {
  fake.On("0100", "41 00 00 00 00 08");  // PID 1D supported
  fake.On("011D", "41 1D 81");
  EXPECT_EQ(ctrl->CountO2Sensors(), 2);
  EXPECT_EQ(ctrl->GetO2SensorNo(1), 8);

  fake.Reset("0100");
  fake.On("0100", "41 00 BE 1F 80 00");  // neither 13 nor 1D
  fake.ClearLog();
  EXPECT_EQ(ctrl->CountO2Sensors(), 0);
  // With neither PID supported, no sensor request goes out; the support read alone settles the
  // answer.
  EXPECT_EQ(fake.Commands(), Commands{"0100"});
}

TEST_F(CtrlTest, AdapterVersion) {
  char version[32];
  fake.On("ATI", "OBDII");
  EXPECT_EQ(ctrl->GetAdapterVersion(version), 0);
  EXPECT_STREQ(version, "OBDI");

  fake.Reset("ATI");
  // 32 characters and a terminator do not fit in the caller's 32 bytes. The result is an empty
  // text and still 0; only a missing answer gives -1.
  fake.On("ATI", std::string(32, 'V'));
  EXPECT_EQ(ctrl->GetAdapterVersion(version), 0);
  EXPECT_STREQ(version, "");

  fake.Reset("ATI");
  EXPECT_EQ(ctrl->GetAdapterVersion(version), -1);
}

TEST_F(CtrlTest, BatteryVoltage) {
  fake.On("AT RV", "12.6V");
  EXPECT_FLOAT_EQ(ctrl->AtRv(), 12.6f);
  fake.Reset("AT RV");
  fake.On("AT RV", "ABC");
  // Text without a number and no answer at all both read as 0.0, so a caller cannot tell them
  // apart by the value.
  EXPECT_FLOAT_EQ(ctrl->AtRv(), 0.0f);
  fake.Reset("AT RV");
  EXPECT_FLOAT_EQ(ctrl->AtRv(), 0.0f);
}

TEST_F(CtrlTest, AbortFlagReachesEveryReader) {
  fake.On("010C", "41 0C 1A F8");
  fake.On("0902", "49 02 01 00 00 00 31");
  // Both requests have valid answers scripted, so the -1 results can only come from the flag.
  abortFlag = 1;
  tagObd2ValueInt_t rpm = {};
  tagObd2PidResult_t list = {1, &rpm};
  EXPECT_EQ(ctrl->ReadMode1Pid0C(&list), -1);
  char vin[20];
  EXPECT_EQ(ctrl->ReadVin(vin), -1);
  EXPECT_TRUE(fake.Written().empty());
}

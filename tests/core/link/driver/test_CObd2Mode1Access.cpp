// Tests of the service 01 / 02 readers: the PID formula table, answers of
// several ECUs, the fuel-trim layouts, the support read and the voltage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/link/driver/CObd2IOS15765Mode2Access.h"
#include "core/link/driver/CObd2Mode1Access.h"
#include "core/link/driver/CObd2Mode2Access.h"
#include "core/link/driver/FakeChunnel.h"

using obd2lib_qv305::CObd2Mode1Access;
using obd2lib_qv305::CObd2Mode2Access;
using obd2test::FakeChunnel;
using obd2test::FakeClockScope;

namespace {

std::string Request(int service, int pid) {
  char text[8];
  std::snprintf(text, sizeof(text), "%02X%02X", service, pid);
  return text;
}

// Element kinds as the table below names them.
enum Kind { kInt, kFloat, kDouble, kCode, kTwoCodes, kTwoFloats, kFloatDouble };

struct PidCase {
  int pid;
  const char* data;
  Kind kind;
  double first;
  double second;
};

// One row per formula of the PID table (A, B, C, D the data bytes).
const PidCase kPidCases[] = {
    {0x02, "01 33", kCode, 0x0133, 0},
    {0x03, "02 00", kTwoCodes, 2, 0},
    {0x03, "10 03", kTwoCodes, 5, -1},  // 03: two states at once name none
    {0x03, "08 00", kTwoCodes, 4, 0},   // 00: no second fuel system
    {0x04, "80", kFloat, 128 * 100.0 / 255, 0},
    {0x05, "7B", kInt, 83, 0},
    {0x06, "80 90", kTwoFloats, 0, 12.5},
    {0x07, "00 FF", kTwoFloats, -100, 99.21875},
    {0x08, "A0 60", kTwoFloats, 25, -25},
    {0x09, "80 80", kTwoFloats, 0, 0},
    {0x0A, "64", kInt, 300, 0},
    {0x0B, "65", kInt, 101, 0},
    {0x0C, "1A F8", kInt, 1726, 0},
    {0x0D, "37", kInt, 55, 0},
    {0x0E, "90", kFloat, 8, 0},
    {0x0E, "81", kFloat, 0.5, 0},
    {0x0E, "7F", kFloat, -0.5, 0},
    {0x0F, "28", kInt, 0, 0},
    {0x10, "01 F4", kFloat, 5.0, 0},
    {0x11, "FF", kFloat, 100, 0},
    {0x12, "01", kInt, 0, 0},
    {0x12, "04", kInt, 2, 0},
    {0x12, "08", kInt, 3, 0},   // pump on for diagnostics
    {0x12, "00", kInt, -1, 0},  // no state: unknown
    {0x12, "03", kInt, -1, 0},
    {0x14, "90 A0", kTwoFloats, 0.72, 25},
    {0x1B, "FF 00", kTwoFloats, 1.275, -100},
    {0x1C, "01", kInt, 0, 0},
    {0x1C, "11", kInt, 16, 0},
    {0x1C, "15", kInt, 20, 0},  // WWH OBD: the code goes through whole
    {0x1C, "21", kInt, 32, 0},
    {0x1C, "00", kInt, -1, 0},
    {0x1C, "FF", kInt, 254, 0},
    {0x1E, "03", kInt, 1, 0},
    {0x1F, "01 00", kInt, 256, 0},
    {0x21, "00 0A", kInt, 10, 0},
    {0x22, "03 E8", kDouble, 79.0, 0},
    {0x23, "00 64", kInt, 1000, 0},
    {0x24, "80 00 40 00", kTwoFloats, 32768 * 0.0000305, 16384 * 0.000122},
    {0x2B, "00 01 00 01", kTwoFloats, 0.0000305, 0.000122},
    {0x2C, "33", kFloat, 20, 0},
    {0x2D, "C0", kFloat, 50, 0},
    {0x2E, "00", kFloat, 0, 0},
    {0x2F, "FF", kFloat, 100, 0},
    {0x30, "05", kInt, 5, 0},
    {0x31, "12 34", kInt, 4660, 0},
    {0x32, "FF FE", kDouble, -0.5, 0},
    {0x32, "00 08", kDouble, 2, 0},
    {0x33, "65", kInt, 101, 0},
    // Current: (C * 256 + D) / 256 - 128 mA.
    {0x34, "80 00 FF 80", kFloatDouble, 32768 * 0.0000305, 127.5},
    {0x34, "80 00 80 00", kFloatDouble, 32768 * 0.0000305, 0.0},
    {0x35, "74 0C FF D0", kFloatDouble, 0x740C * 0.0000305, 127.8125},
    {0x3A, "80 00 7F D0", kFloatDouble, 32768 * 0.0000305, -0.1875},
    {0x3B, "40 00 01 00", kFloatDouble, 16384 * 0.0000305, -127.0},
    {0x3B, "40 00 00 00", kFloatDouble, 16384 * 0.0000305, -128.0},
    {0x3C, "12 34", kFloat, 426.0, 0},
    {0x3F, "00 00", kFloat, -40.0, 0},
    {0x43, "00 FF", kDouble, 100, 0},
    {0x44, "80 00", kFloat, 32768 * 0.0000305, 0},
    {0x45, "33", kFloat, 20, 0},
    {0x46, "3C", kInt, 20, 0},
    {0x47, "33", kFloat, 20, 0},
    {0x4C, "33", kFloat, 20, 0},
    {0x4D, "00 3C", kInt, 60, 0},
    {0x4E, "00 78", kInt, 120, 0},
};

class Mode1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    mode1.SetChunnelPtr(&fake);
    mode2.SetChunnelPtr(&fake);
  }
  FakeClockScope clock;
  FakeChunnel fake;
  CObd2Mode1Access mode1;
  CObd2Mode2Access mode2;
};

}  // namespace

TEST_F(Mode1Test, PidFormulaTable) {
  for (const PidCase& c : kPidCases) {
    SCOPED_TRACE(Request(1, c.pid) + " " + c.data);
    const std::string request = Request(1, c.pid);
    fake.Reset(request);
    fake.On(request, "41 " + request.substr(2) + " " + c.data);
    ASSERT_GT(CObd2Mode1Access::PidElementSize(c.pid), 0);
    std::vector<uint8_t> element(CObd2Mode1Access::PidElementSize(c.pid), 0);
    tagObd2PidResult_t list = {1, element.data()};
    ASSERT_EQ(mode1.ReadPid(c.pid, &list), 0);
    ASSERT_EQ(list.nCount, 1);
    EXPECT_EQ(fake.Commands().back(), request);
    switch (c.kind) {
      case kInt: {
        auto* v = reinterpret_cast<tagObd2ValueInt_t*>(element.data());
        EXPECT_EQ(v->nValue, static_cast<int32_t>(c.first));
        break;
      }
      case kFloat: {
        auto* v = reinterpret_cast<tagObd2ValueFloat_t*>(element.data());
        EXPECT_FLOAT_EQ(v->fValue, static_cast<float>(c.first));
        break;
      }
      case kDouble: {
        auto* v = reinterpret_cast<tagObd2ValueDouble_t*>(element.data());
        EXPECT_NEAR(v->dValue, c.first, 1e-9);
        break;
      }
      case kCode: {
        auto* v = reinterpret_cast<tagObd2ValueCode_t*>(element.data());
        EXPECT_EQ(v->usCode, static_cast<uint16_t>(c.first));
        break;
      }
      case kTwoCodes: {
        auto* v = reinterpret_cast<tagObd2ValueTwoCodes_t*>(element.data());
        EXPECT_EQ(v->nFirst, static_cast<int32_t>(c.first));
        EXPECT_EQ(v->nSecond, static_cast<int32_t>(c.second));
        break;
      }
      case kTwoFloats: {
        auto* v = reinterpret_cast<tagObd2ValueTwoFloats_t*>(element.data());
        EXPECT_FLOAT_EQ(v->fFirst, static_cast<float>(c.first));
        EXPECT_FLOAT_EQ(v->fSecond, static_cast<float>(c.second));
        break;
      }
      case kFloatDouble: {
        auto* v = reinterpret_cast<tagObd2ValueFloatDouble_t*>(element.data());
        EXPECT_FLOAT_EQ(v->fFirst, static_cast<float>(c.first));
        EXPECT_DOUBLE_EQ(v->dSecond, c.second);
        break;
      }
    }
  }
}

TEST_F(Mode1Test, EveryReaderPidHasALayoutAndNoOtherDoes) {
  for (int pid = 0; pid <= 0x60; ++pid) {
    const bool hasReader = pid >= 1 && pid <= 0x4E && pid != 0x20 && pid != 0x40;
    EXPECT_EQ(CObd2Mode1Access::PidElementSize(pid) > 0, hasReader) << pid;
  }
  tagObd2PidResult_t list = {1, nullptr};
  EXPECT_EQ(mode1.ReadPid(0x20, &list), -4);
  EXPECT_EQ(mode1.ReadPid(0x4F, &list), -4);
}

TEST_F(Mode1Test, FlagElements) {
  // PID 01: 3 codes, lamp on; B: misfire and fuel supported, misfire not
  // complete; C: catalyst and EGR supported; D: EGR not complete.
  fake.On("0101", "41 01 83 13 81 80");
  tagObd2ValueMonitorStatus_t status = {};
  tagObd2PidResult_t list = {1, &status};
  ASSERT_EQ(mode1.ReadPid(0x01, &list), 0);
  const int32_t expected01[24] = {3, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(status.nFlags[i], expected01[i]) << "flag " << i;
  EXPECT_EQ(status.ucCompression, 0) << "B bit 3 clear: spark ignition";
  // B bit 3 set: a compression-ignition engine, whose C and D bits name
  // other monitors; the flags read as before.
  fake.Reset("0101");
  fake.On("0101", "41 01 83 1B 81 80");
  ASSERT_EQ(mode1.ReadPid(0x01, &list), 0);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(status.nFlags[i], expected01[i]) << "flag " << i;
  EXPECT_EQ(status.ucCompression, 1);

  fake.On("0141", "41 41 00 07 FF 0F");
  tagObd2ValueDriveCycle_t cycle = {};
  list = {1, &cycle};
  ASSERT_EQ(mode1.ReadPid(0x41, &list), 0);
  const int32_t expected41[22] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1};
  for (int i = 0; i < 22; ++i) EXPECT_EQ(cycle.nFlags[i], expected41[i]) << "flag " << i;
  EXPECT_EQ(cycle.ucCompression, 0);
  fake.Reset("0141");
  fake.On("0141", "41 41 00 0F FF 0F");
  ASSERT_EQ(mode1.ReadPid(0x41, &list), 0);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(cycle.nFlags[i], expected41[i]) << "flag " << i;
  EXPECT_EQ(cycle.ucCompression, 1);

  fake.On("0113", "41 13 33");
  tagObd2ValueFlags8_t flags = {};
  list = {1, &flags};
  ASSERT_EQ(mode1.ReadPid(0x13, &list), 0);
  const int32_t expected13[8] = {1, 1, 0, 0, 1, 1, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(flags.nFlags[i], expected13[i]) << "bit " << i;
}

TEST_F(Mode1Test, OneElementPerEcuUpToTheCallersCount) {
  fake.On("0105", "41 05 7B\r41 05 5A");
  tagObd2ValueInt_t values[3] = {};
  tagObd2PidResult_t list = {3, values};
  ASSERT_EQ(mode1.ReadPid(0x05, &list), 0);
  EXPECT_EQ(list.nCount, 2);
  EXPECT_EQ(values[0].nValue, 83);
  EXPECT_EQ(values[1].nValue, 50);

  tagObd2ValueInt_t one[1] = {};
  list = {1, one};
  ASSERT_EQ(mode1.ReadPid(0x05, &list), 0);
  EXPECT_EQ(list.nCount, 1);
  EXPECT_EQ(one[0].nValue, 83);
}

// The status of each ECU stays its own element, in answer order, so that
// the reader can merge what the whole car says: here a transmission (no
// codes, lamp off, no monitor) before the engine (one code, lamp on).
TEST_F(Mode1Test, MonitorStatusOfEveryEcuIsAnElementOfItsOwn) {
  fake.On("0101", "41 01 00 00 00 00\r41 01 81 07 65 00");
  tagObd2ValueMonitorStatus_t status[2] = {};
  tagObd2PidResult_t list = {2, status};
  ASSERT_EQ(mode1.ReadPid(0x01, &list), 0);
  ASSERT_EQ(list.nCount, 2);
  // Nothing supported; a flag of "complete" reads 1 where its bit is clear.
  const int32_t transmission[24] = {0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
  // C 65: catalyst, evap, O2 sensor and its heater.
  const int32_t engine[24] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(status[0].nFlags[i], transmission[i]) << "flag " << i;
    EXPECT_EQ(status[1].nFlags[i], engine[i]) << "flag " << i;
  }
}

TEST_F(Mode1Test, OutOfTableValuesAndMissingAnswers) {
  // A code the standard does not name is unknown, whatever the caller held.
  fake.On("0112", "41 12 03");
  tagObd2ValueInt_t value = {77, 9};
  tagObd2PidResult_t list = {1, &value};
  EXPECT_EQ(mode1.ReadPid(0x12, &list), 0);
  EXPECT_EQ(value.nValue, OBD2_CODE_UNKNOWN);
  EXPECT_EQ(value.ucStatus, 0);

  // No answer: -1 and the list as it was.
  tagObd2ValueInt_t untouched = {5, 9};
  list = {1, &untouched};
  EXPECT_EQ(mode1.ReadPid(0x0D, &list), -1);
  EXPECT_EQ(list.nCount, 1);
  EXPECT_EQ(untouched.nValue, 5);

  // A short answer is no answer unit: count 0.
  fake.On("010C", "41 0C 1A");
  list = {1, &untouched};
  EXPECT_EQ(mode1.ReadPid(0x0C, &list), 0);
  EXPECT_EQ(list.nCount, 0);
}

// Each line is one ECU's answer: a line too short for the PID is none, and
// the next ECU's bytes never fill its gap (read as one run, 41 0C 1A 41 would
// give 1680 rpm from bytes of two ECUs).
TEST_F(Mode1Test, AShortAnswerLineIsNoneAndBorrowsNoBytes) {
  struct Case {
    const char* answer;
    std::vector<int32_t> rpm;
  } cases[] = {
      {"41 0C 1A\r41 0C 1A F8", {1726}},
      {"41 0C 1A F8\r41 0C 1A", {1726}},
      {"41 0C 1A F8\r41 0C 0F A0", {1726, 1000}},
      {"41 0C\r41 0C 1A", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    fake.Reset("010C");
    fake.On("010C", c.answer);
    tagObd2ValueInt_t values[3] = {};
    tagObd2PidResult_t list = {3, values};
    ASSERT_EQ(mode1.ReadPid(0x0C, &list), 0);
    ASSERT_EQ(list.nCount, static_cast<int32_t>(c.rpm.size()));
    for (size_t i = 0; i < c.rpm.size(); ++i) EXPECT_EQ(values[i].nValue, c.rpm[i]);
  }
}

// The second fuel trim (bank 3 or 4) of a one-byte answer was not sent: it is
// no value, never -100 %. Each ECU's answer is its own line, whatever the
// other lines hold.
TEST_F(Mode1Test, FuelTrimAnswersAreToldApartByTheirLines) {
  struct Case {
    const char* name;
    const char* answer;
    std::vector<std::pair<float, float>> trims;  // NaN: bank not sent
  };
  const float none = std::nanf("");
  const std::vector<Case> cases = {
      {"one byte", "41 06 80", {{0, none}}},
      {"two bytes", "41 06 80 90", {{0, 12.5f}}},
      // 12 bytes: no multiple of the two-byte answer's 4, nor three of them.
      {"four ECUs of one byte", "41 06 80\r41 06 90\r41 06 70\r41 06 A0",
       {{0, none}, {12.5f, none}, {-12.5f, none}, {25, none}}},
      {"a long one after a short one", "41 06 80\r41 06 90 A0", {{0, none}, {12.5f, 25}}},
      {"a short one after a long one", "41 06 90 A0\r41 06 80", {{12.5f, 25}, {0, none}}},
      // 8 bytes, a multiple of 4, yet two short answers and a header alone.
      {"lines of 3, 2 and 3 bytes", "41 06 80\r41 06\r41 06 A0", {{0, none}, {25, none}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.Reset("0106");
    fake.On("0106", c.answer);
    tagObd2ValueTwoFloats_t trims[6] = {};
    tagObd2PidResult_t list = {6, trims};
    ASSERT_EQ(mode1.ReadPid(0x06, &list), 0);
    ASSERT_EQ(list.nCount, static_cast<int32_t>(c.trims.size()));
    for (size_t i = 0; i < c.trims.size(); ++i) {
      EXPECT_FLOAT_EQ(trims[i].fFirst, c.trims[i].first) << i;
      if (std::isnan(c.trims[i].second)) {
        EXPECT_TRUE(Obd2IsNoValue(trims[i].fSecond)) << i << ": " << trims[i].fSecond;
      } else {
        EXPECT_FLOAT_EQ(trims[i].fSecond, c.trims[i].second) << i;
      }
    }
  }

  // The caller's count still bounds the list.
  fake.Reset("0106");
  fake.On("0106", "41 06 80\r41 06 90\r41 06 70");
  tagObd2ValueTwoFloats_t one[1] = {};
  tagObd2PidResult_t list = {1, one};
  ASSERT_EQ(mode1.ReadPid(0x06, &list), 0);
  EXPECT_EQ(list.nCount, 1);

  // Service 02 answers carry the frame number: 42 07 00 and A.
  fake.On("020700", "42 07 00 83");
  tagObd2ValueTwoFloats_t frame = {};
  list = {1, &frame};
  ASSERT_EQ(mode2.ReadPid(0x07, &list), 0);
  EXPECT_EQ(list.nCount, 1);
  EXPECT_FLOAT_EQ(frame.fFirst, 3 * 100.0f / 128);
  EXPECT_TRUE(Obd2IsNoValue(frame.fSecond));
}

// An oxygen sensor whose trim byte is FF takes no part in the trim: no value.
TEST_F(Mode1Test, OxygenSensorTrimFFIsNoValue) {
  fake.On("0115", "41 15 5A FF");
  tagObd2ValueTwoFloats_t sensor = {};
  tagObd2PidResult_t list = {1, &sensor};
  ASSERT_EQ(mode1.ReadPid(0x15, &list), 0);
  EXPECT_FLOAT_EQ(sensor.fFirst, 0.45f);
  EXPECT_TRUE(Obd2IsNoValue(sensor.fSecond));
  fake.Reset("0115");
  fake.On("0115", "41 15 5A FE");
  ASSERT_EQ(mode1.ReadPid(0x15, &list), 0);
  EXPECT_FLOAT_EQ(sensor.fSecond, 126 * 100.0f / 128);
}

TEST_F(Mode1Test, FreezeFrameService) {
  fake.On("020D00", "42 0D 00 37");
  tagObd2ValueInt_t value = {};
  tagObd2PidResult_t list = {1, &value};
  ASSERT_EQ(mode2.ReadPid(0x0D, &list), 0);
  EXPECT_EQ(fake.Commands().back(), "020D00");
  EXPECT_EQ(value.nValue, 55);

  // Service 02 fuel trim with both values.
  fake.On("020600", "42 06 00 80 90");
  tagObd2ValueTwoFloats_t trim = {};
  list = {1, &trim};
  ASSERT_EQ(mode2.ReadPid(0x06, &list), 0);
  EXPECT_FLOAT_EQ(trim.fSecond, 12.5f);

  obd2lib_qv305::CObd2IOS15765Mode2Access can2;
  EXPECT_EQ(can2.GetServiceNo(), 2);
}

TEST_F(Mode1Test, SupportReadAsksOnlyForSupportedSupportPids) {
  fake.On("0100", "41 00 BE 1F A8 13");
  fake.On("0120", "41 20 90 15 B0 14");
  tagObd2PidResult_t list = {0, nullptr};
  ASSERT_EQ(mode1.ReadSupportedPids(&list), 0);
  ASSERT_EQ(list.nCount, 1);
  const auto* record = static_cast<const tagObd2SupportRecord_t*>(list.pData);
  const uint8_t expected[12] = {0xBE, 0x1F, 0xA8, 0x13, 0x90, 0x15, 0xB0, 0x14, 0x40, 0, 0, 0};
  EXPECT_EQ(std::memcmp(record->ucBits, expected, 12), 0);
  EXPECT_EQ(fake.Commands(), (std::vector<std::string>{"0100", "0120"}));
  EXPECT_EQ(mode1.IsSupported(record->ucBits, 0x42), 1);
  Obd2FreeSupportList(&list);

  // Service 02: no voltage bit; PIDs above 4E are cleared.
  fake.On("020000", "42 00 00 BE 1F A8 13");
  fake.On("022000", "42 20 00 90 15 B0 15");
  fake.On("024000", "42 40 00 FF FF FF FF");
  ASSERT_EQ(mode2.ReadSupportedPids(&list), 0);
  ASSERT_EQ(list.nCount, 1);
  record = static_cast<const tagObd2SupportRecord_t*>(list.pData);
  EXPECT_EQ(record->ucBits[8], 0xFF);
  EXPECT_EQ(record->ucBits[9], 0xFC);  // 4F and 50 cleared, 49-4E kept
  EXPECT_EQ(record->ucBits[10], 0);
  EXPECT_EQ(record->ucBits[11], 0);
  Obd2FreeSupportList(&list);

  // Nothing answered: 0 with an empty list.
  CObd2Mode1Access silent;
  FakeChunnel quiet;
  silent.SetChunnelPtr(&quiet);
  EXPECT_EQ(silent.ReadSupportedPids(&list), 0);
  EXPECT_EQ(list.nCount, 0);
  EXPECT_EQ(list.pData, nullptr);
}

TEST_F(Mode1Test, VoltageStandsInForPid42) {
  fake.On("AT RV", "12.6V");
  tagObd2ValueFloat_t volts = {};
  tagObd2PidResult_t list = {0, &volts};
  EXPECT_EQ(mode1.ReadPid(0x42, &list), 0);
  EXPECT_EQ(list.nCount, 1);
  EXPECT_FLOAT_EQ(volts.fValue, 12.6f);
  EXPECT_EQ(fake.Commands(), std::vector<std::string>{"AT RV"});

  fake.Reset("AT RV");
  fake.On("AT RV", "VOLT");
  EXPECT_EQ(mode1.ReadVoltage(&list), 0);
  EXPECT_FLOAT_EQ(volts.fValue, 0.0f);
}

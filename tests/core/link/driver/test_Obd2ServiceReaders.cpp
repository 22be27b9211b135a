// Tests of the readers of services 03 to 09 in their legacy and ISO 15765
// (CAN) layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/link/driver/CObd2IOS15765Mode3Access.h"
#include "core/link/driver/CObd2IOS15765Mode4Access.h"
#include "core/link/driver/CObd2IOS15765Mode6Access.h"
#include "core/link/driver/CObd2IOS15765Mode7Access.h"
#include "core/link/driver/CObd2IOS15765Mode9Access.h"
#include "core/link/driver/CObd2Mode3Access.h"
#include "core/link/driver/CObd2Mode4Access.h"
#include "core/link/driver/CObd2Mode5Access.h"
#include "core/link/driver/CObd2Mode6Access.h"
#include "core/link/driver/CObd2Mode7Access.h"
#include "core/link/driver/CObd2Mode9Access.h"
#include "core/link/driver/FakeChunnel.h"

using namespace obd2lib_qv305;
using obd2test::FakeChunnel;
using obd2test::FakeClockScope;
using Commands = std::vector<std::string>;

namespace {

// Scripts an adapter's answers into a fake channel, lets a reader send its request over it, and
// compares the decoded records, the return code and in places the exact commands sent. A reader
// has to be attached to the fixture's channel before it reads; decoders called directly on byte
// arrays need no channel. An answer stays scripted for its command until it is reset, so a test
// resets a command before giving it a different answer. Code arrays, test lists and support lists
// come back on the heap and are freed by the test that asked for them.
class ReaderTest : public ::testing::Test {
 protected:
  template <typename T>
  T& Attach(T& reader) {
    // The reader keeps the address of the fixture's own channel, so answers scripted after this
    // call still reach it.
    reader.SetChunnelPtr(&fake);
    return reader;
  }
  // Turns the reader's raw array into a vector and frees it, so callers can compare codes
  // directly. The return code goes out through result when the caller passes one.
  template <typename Reader>
  std::vector<uint16_t> Codes(Reader& reader, int32_t* result = nullptr) {
    int32_t count = -1;
    uint16_t* codes = nullptr;
    const int32_t r = reader.ReadTroubleCodes(&count, &codes);
    if (result != nullptr) *result = r;
    // With a count of -1 or 0 and a null pointer both ends of the range are equal, which gives an
    // empty vector after a failed read.
    std::vector<uint16_t> out(codes, codes + (count > 0 ? count : 0));
    delete[] codes;
    return out;
  }
  // Declared before the channel, so it is constructed first and destroyed last.
  FakeClockScope clock;
  FakeChunnel fake;
};

}  // namespace

// A legacy frame is seven bytes: the service byte and three two-byte codes, with zero pairs as
// filler that yields no code. In the third case the first frame gives three codes and the second
// only 0x0200, four in total.
TEST_F(ReaderTest, LegacyTroubleCodes) {
  CObd2Mode3Access mode3;
  Attach(mode3);
  struct Case {
    const char* answer;
    int32_t result;
    std::vector<uint16_t> codes;
  } cases[] = {
      {"43 01 33 00 00 00 00", 0, {0x0133}},
      {"43 00 00 00 00 00 00", 0, {}},
      {"43 01 33 01 34 01 35\r43 02 00 00 00 00 00", 0, {0x0133, 0x0134, 0x0135, 0x0200}},
      // Cut short of one frame: a failed read, not a car without codes.
      {"43 01 33", -1, {}},
      {"43", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    fake.Reset("03");
    fake.On("03", c.answer);
    int32_t result = 9;
    // Codes fills result as it runs, so this comparison has to come before the one on result.
    EXPECT_EQ(Codes(mode3, &result), c.codes);
    EXPECT_EQ(result, c.result);
  }
  fake.Reset("03");  // no answer: count 0, a failed read (not "no codes")
  int32_t result = -9;
  EXPECT_TRUE(Codes(mode3, &result).empty());
  EXPECT_EQ(result, -1);

  CObd2Mode7Access mode7;
  Attach(mode7);
  fake.On("07", "47 01 33 00 00 00 00");
  EXPECT_EQ(Codes(mode7), std::vector<uint16_t>{0x0133});
}

// In the CAN layout a count byte follows the service byte, so 43 02 01 33 C1 23 is two codes. The
// count is checked against the bytes present: 43 05 01 33 announces five, holds one and fails as a
// whole instead of returning the one.
TEST_F(ReaderTest, CanTroubleCodesWalkIsBoundedByTheBytes) {
  CObd2IOS15765Mode3Access mode3;
  Attach(mode3);
  struct Case {
    const char* answer;
    int32_t result;
    std::vector<uint16_t> codes;
  } cases[] = {
      {"43 02 01 33 C1 23", 0, {0x0133, 0xC123}},
      {"43 01 01 33\r43 01 02 34", 0, {0x0133, 0x0234}},       // two ECUs
      {"43 00", 0, {}},
      {"43", -1, {}},                                          // no count byte: cut
      {"43 05 01 33", -1, {}},                                 // short answer
      {"43 01 01 33 55 55 55", 0, {0x0133}},                    // padding ends the walk
      {"43 01 01 33 00 00 00", 0, {0x0133}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    fake.Reset("03");
    fake.On("03", c.answer);
    int32_t result = 9;
    EXPECT_EQ(Codes(mode3, &result), c.codes);
    EXPECT_EQ(result, c.result);
  }
  CObd2IOS15765Mode7Access mode7;
  Attach(mode7);
  fake.On("07", "47 01 C1 23");
  EXPECT_EQ(Codes(mode7), std::vector<uint16_t>{0xC123});
}

TEST_F(ReaderTest, TroubleCodeDecodersStopAt128) {
  std::vector<uint8_t> legacy;
  // 60 frames of three codes make 180, well over the limit. 42 frames give 126, so the cut at 128
  // falls inside the 43rd frame. Only three different values occur, so the count also shows that
  // repeated codes are kept.
  for (int f = 0; f < 60; ++f) legacy.insert(legacy.end(), {0x43, 0x01, 0x01, 0x01, 0x02, 0x01, 0x03});
  CObd2Mode3Access mode3;
  int32_t count = 0;
  uint16_t* codes = nullptr;
  ASSERT_EQ(mode3.DecodeTroubleCodes(legacy.data(), static_cast<int32_t>(legacy.size()), &count, &codes), 0);
  EXPECT_EQ(count, 128);
  // The same pointer receives the next decoder's array, so this one must be freed first.
  delete[] codes;

  std::vector<uint8_t> can = {0x43, 200};
  // Adds 200 codes, 0x0101 to 0x01C8, matching the count byte of 200. The decoder still returns
  // success and simply stops at 128.
  for (int i = 0; i < 200; ++i) can.insert(can.end(), {0x01, static_cast<uint8_t>(i + 1)});
  CObd2IOS15765Mode3Access can3;
  ASSERT_EQ(can3.DecodeTroubleCodes(can.data(), static_cast<int32_t>(can.size()), &count, &codes), 0);
  EXPECT_EQ(count, 128);
  delete[] codes;
}

TEST_F(ReaderTest, ClearTroubleCodes) {
  CObd2Mode4Access mode4;
  CObd2IOS15765Mode4Access can4;
  Attach(mode4);
  Attach(can4);
  fake.On("04", "44");
  EXPECT_EQ(mode4.ClearTroubleCodes(), 0);
  EXPECT_EQ(can4.ClearTroubleCodes(), 0);
  fake.Reset("04");
  // A negative response: 7F, the refused service, then a reason byte. It must not pass for the
  // positive 44.
  fake.On("04", "7F 04 22");
  EXPECT_EQ(mode4.ClearTroubleCodes(), -1);
  fake.Reset("04");
  // With the answer reset the car is silent, and that counts as a failed clear too.
  EXPECT_EQ(can4.ClearTroubleCodes(), -1);
}

TEST_F(ReaderTest, OxygenSensorTests) {
  CObd2Mode5Access mode5;
  Attach(mode5);
  fake.On("050101", "45 01 01 90");
  tagObd2O2TestValue_t value = {};
  tagObd2PidResult_t list = {1, &value};
  // The raw byte 0x90 is 144, and 144 x 0.005 gives 0.72. The answer carries no limits, so they
  // become the ends of the byte's range: 0 and 255 x 0.005 = 1.275.
  ASSERT_EQ(mode5.ReadTest(1, 1, &list), 0);
  EXPECT_FLOAT_EQ(value.fValue, 0.72f);
  EXPECT_FLOAT_EQ(value.fMin, 0.0f);
  EXPECT_FLOAT_EQ(value.fMax, 1.275f);

  fake.On("050502", "45 05 02 19 0A 32");
  list = {1, &value};
  // The arguments are sensor, then test id, while the command has them the other way round: 05 05
  // 02 is test 05 of sensor 2. The bytes 19 0A 32 are value, minimum and maximum: 25, 10 and 50,
  // each times 0.004.
  ASSERT_EQ(mode5.ReadTest(2, 5, &list), 0);
  EXPECT_FLOAT_EQ(value.fValue, 0.1f);
  EXPECT_FLOAT_EQ(value.fMin, 0.04f);
  EXPECT_FLOAT_EQ(value.fMax, 0.2f);

  struct Scale {
    int id;
    double factor;
  } scales[] = {{0x07, 0.005}, {0x0A, 0.04}, {0x35, 0.04}, {0x55, 0.05}, {0x61, 0.1}, {0x70, 1.0}, {0x60, 1.0}};
  // The factor depends on the test id alone. Ids 0x60 and 0x61 are neighbours yet scale by 1.0 and
  // 0.1, so they pin that boundary; for 0x35 the raw 10 and 30 become 0.4 and 1.2.
  for (const Scale& s : scales) {
    const uint8_t unit[6] = {0x45, static_cast<uint8_t>(s.id), 0x01, 10, 20, 30};
    list = {1, &value};
    ASSERT_EQ(CObd2Mode5Access::DecodeTestAnswer(s.id, unit, 6, &list), 0);
    EXPECT_FLOAT_EQ(value.fValue, static_cast<float>(10 * s.factor)) << s.id;
    EXPECT_FLOAT_EQ(value.fMax, static_cast<float>(30 * s.factor)) << s.id;
  }

  // Support read of a sensor: requests carry the sensor number.
  fake.On("050002", "45 00 02 C0 00 00 01");
  // C0 in the first answer lists tests 01 and 02, and its last bit, for 20, makes the reader ask
  // for the next block. There 80 is test 21. Bit 20 only announces the block and is not counted,
  // hence three tests, with 0x21 at index 2.
  fake.On("052002", "45 20 02 80 00 00 00");
  tagObd2PidResult_t support = {0, nullptr};
  // Drops the commands of the single-test reads above, so the log holds only the support requests.
  fake.ClearLog();
  ASSERT_EQ(mode5.ReadTests(2, &support), 0);
  EXPECT_EQ(fake.Commands(), (Commands{"050002", "052002"}));
  EXPECT_EQ(mode5.CountSupported(&support), 3);
  EXPECT_EQ(mode5.GetSupported(&support, 2), 0x21);
  Obd2FreeSupportList(&support);
  // Assigning in place discards the scripted answers while the reader's pointer to the channel
  // stays valid.
  fake = FakeChunnel();
  EXPECT_EQ(mode5.ReadTests(2, &support), -1);
}

TEST_F(ReaderTest, LegacyMode6) {
  CObd2Mode6Access mode6;
  Attach(mode6);
  // After service and test id comes the component byte, whose top bit tells the kind of limit: 81
  // is component 1 with a minimum, 02 is component 2 with a maximum. Value and limit follow as
  // big-endian words, 0x0064 = 100 and 0x0032 = 50 in the first message.
  fake.On("0601", "46 01 81 00 64 00 32\r46 01 02 01 00 02 00");
  tagObd2Mode6TestList_t tests = {};
  tagObd2PidResult_t list = {1, &tests};
  ASSERT_EQ(mode6.ReadTest(1, &list), 0);
  ASSERT_EQ(list.nCount, 1);
  ASSERT_EQ(tests.nCount, 2);
  EXPECT_EQ(tests.pTests[0].ucCompId, 1);
  EXPECT_EQ(tests.pTests[0].ucTestId, 1);
  EXPECT_EQ(tests.pTests[0].nValue, 100);
  EXPECT_EQ(tests.pTests[0].nLimit, 50);
  EXPECT_EQ(tests.pTests[0].nLimitIsMax, 0);
  EXPECT_EQ(tests.pTests[1].nLimitIsMax, 1);
  EXPECT_EQ(tests.pTests[1].nValue, 256);
  // The list record is on the stack, but its array of tests belongs to the caller.
  delete[] tests.pTests;

  // Support read refuses answers that are no whole unit sequence.
  tagObd2PidResult_t support = {0, nullptr};
  fake.On("0600", "46 00 00 C0 00 00");
  EXPECT_EQ(mode6.ReadSupported(&support), -1);
  fake.Reset("0600");
  // The first unit is whole, but the second starts with another service byte, and that refuses the
  // entire answer.
  fake.On("0600", "46 00 00 C0 00 00 00\r41 00 00 C0 00 00 00");
  EXPECT_EQ(mode6.ReadSupported(&support), -1);
  fake.Reset("0600");
  fake.On("0600", "46 00 00 C0 00 00 00\r46 00 00 80 00 00 00");
  ASSERT_EQ(mode6.ReadSupported(&support), 0);
  EXPECT_EQ(support.nCount, 2);
  // Both units list test 01 (C0 and 80), only the first lists 02.
  EXPECT_EQ(mode6.CountEcus(&support, 1), 2);
  EXPECT_EQ(mode6.CountEcus(&support, 2), 1);
  Obd2FreeSupportList(&support);
}

TEST_F(ReaderTest, CanMode6) {
  CObd2IOS15765Mode6Access can6;
  Attach(can6);
  // After 46 come nine bytes per test: monitor, test id, unit and scaling, then value, minimum and
  // maximum as words.
  fake.On("0601", "46 01 0B 24 00 64 00 00 00 C8");
  tagObd2CanMode6TestList_t tests = {};
  tagObd2PidResult_t list = {1, &tests};
  ASSERT_EQ(can6.ReadTest(1, &list), 0);
  ASSERT_EQ(tests.nCount, 1);
  EXPECT_EQ(tests.pTests[0].ucMonitorId, 0x01);
  EXPECT_EQ(tests.pTests[0].ucTestId, 0x0B);
  EXPECT_EQ(tests.pTests[0].ucUnitScaling, 0x24);
  EXPECT_EQ(tests.pTests[0].usValue, 100);
  EXPECT_EQ(tests.pTests[0].usMin, 0);
  EXPECT_EQ(tests.pTests[0].usMax, 200);
  delete[] tests.pTests;

  // Multi-frame answer with a count line, and one whose prompt never comes.
  fake.Reset("0602");
  fake.On("0602", "013\r0: 46 02 0B 24 00 64\r1: 00 00 00 C8 02 0C 24\r2: 00 01 00 00 00 02 00", true, false);
  list = {1, &tests};
  ASSERT_EQ(can6.ReadTest(2, &list), 0);
  ASSERT_EQ(tests.nCount, 2);
  EXPECT_EQ(tests.pTests[1].ucTestId, 0x0C);
  EXPECT_EQ(tests.pTests[1].usMax, 2);
  delete[] tests.pTests;

  fake.Reset("0603");
  fake.On("0603", "41 00");
  list = {1, &tests};
  EXPECT_EQ(can6.ReadTest(3, &list), -1);

  tagObd2PidResult_t support = {0, nullptr};
  // The CAN support answer is six bytes, without the extra byte the legacy layout has before the
  // bitmap.
  fake.On("0600", "46 00 C0 00 00 00");
  ASSERT_EQ(can6.ReadSupported(&support), 0);
  EXPECT_EQ(support.nCount, 1);
  Obd2FreeSupportList(&support);
  fake.Reset("0600");
  fake.On("0600", "46 00 C0 00");
  EXPECT_EQ(can6.ReadSupported(&support), -1);
}

TEST_F(ReaderTest, CanVinFromNumberedAndSingleLines) {
  CObd2IOS15765Mode9Access can9;
  Attach(can9);
  const std::string frames = "0: 49 02 01 31 44 34 \r1: 47 50 30 30 52 35 35 \r2: 42 31 32 33 34 35 36 ";
  for (const std::string& body : {"014\r" + frames, "014 \r" + frames,
                                  std::string("49 02 01 31 44 34 47 50 30 30 52 35 35 42 31 32 33 34 35 36")}) {
    SCOPED_TRACE(body);
    fake.Reset("0902");
    fake.On("0902", body);
    char vin[20];
    // The filler makes bytes the reader leaves untouched visible: the VIN and its terminator take
    // 18 of the 20 bytes, and the last one is checked as well.
    std::memset(vin, 'x', sizeof(vin));
    ASSERT_EQ(can9.ReadVin(vin), 0);
    EXPECT_STREQ(vin, "1D4GP00R55B123456");
    EXPECT_EQ(vin[19], 0);
  }
  // A short VIN answer is no VIN.
  fake.Reset("0902");
  // Announces 0x14 = 20 bytes but brings only 13.
  fake.On("0902", "014\r0: 49 02 01 31 44 34 \r1: 47 50 30 30 52 35 35 ");
  char vin[20];
  EXPECT_EQ(can9.ReadVin(vin), -1);
  fake.Reset("0902");
  EXPECT_EQ(can9.ReadVin(vin), -1);
}

TEST_F(ReaderTest, CanCalibrationAndTrackingRecords) {
  CObd2IOS15765Mode9Access can9;
  Attach(can9);
  fake.On("0906", "49 06 02 12 34 56 78 9A BC DE F0");
  tagObd2CvnValue_t cvn = {};
  tagObd2PidResult_t list = {1, &cvn};
  ASSERT_EQ(can9.ReadCvn(&list), 0);
  ASSERT_EQ(cvn.nCount, 2);
  EXPECT_STREQ(cvn.szCvns[0], "12345678");
  EXPECT_STREQ(cvn.szCvns[1], "9ABCDEF0");

  fake.On("0904", "013\r0: 49 04 01 41 42 43\r1: 44 45 46 47 48 49 4A\r2: 4B 4C 4D 4E 4F 50 00");
  tagObd2CalIdValue_t cal = {};
  list = {1, &cal};
  ASSERT_EQ(can9.ReadCalId(&list), 0);
  ASSERT_EQ(cal.nCount, 1);
  EXPECT_STREQ(cal.szIds[0], "ABCDEFGHIJKLMNOP");

  // Announced two ids, one present: a short answer.
  fake.Reset("0904");
  // Two ids would need 3 + 2 x 16 = 35 bytes; the answer has 19.
  fake.On("0904", "013\r0: 49 04 02 41 42 43\r1: 44 45 46 47 48 49 4A\r2: 4B 4C 4D 4E 4F 50 00");
  list = {1, &cal};
  EXPECT_EQ(can9.ReadCalId(&list), -1);

  std::string ipt16 = "49 08 10";
  // The decimal digits of i are sent as a hex byte, so counter 15 arrives as 0x15, not 15.
  for (int i = 0; i < 16; ++i) ipt16 += " 00 " + std::string(i < 10 ? "0" : "") + std::to_string(i);
  fake.On("0908", ipt16);
  tagObd2IptValue_t ipt = {};
  list = {1, &ipt};
  ASSERT_EQ(can9.ReadIpt(&list), 0);
  EXPECT_EQ(ipt.nCounters[9], 9);
  EXPECT_EQ(ipt.nCounters[15], 0x15);

  // 0x14 announces 20 counters, and the reader refuses that although the bytes are there.
  std::string ipt20 = "49 08 14";
  for (int i = 0; i < 20; ++i) ipt20 += " 00 01";
  fake.Reset("0908");
  fake.On("0908", ipt20);
  list = {1, &ipt};
  EXPECT_EQ(can9.ReadIpt(&list), -1);
  EXPECT_EQ(list.nCount, 1);
}

TEST_F(ReaderTest, LegacyVehicleInformationUsesHeaders) {
  CObd2Mode9Access mode9;
  Attach(mode9);
  fake.On("AT H1", "OK");
  fake.On("AT H0", "OK");
  // Each line is three header bytes, 49 02, the message number, four data bytes and a checksum.
  // Message 1 pads with three zeros, so the VIN is 1 + 4 x 4 = 17 characters.
  fake.On("0902",
          "48 6B 10 49 02 01 00 00 00 31 FF\r48 6B 10 49 02 02 44 34 47 50 FF\r"
          "48 6B 10 49 02 03 30 30 52 35 FF\r48 6B 10 49 02 04 35 42 31 32 FF\r"
          "48 6B 10 49 02 05 33 34 35 36 FF");
  char vin[20];
  ASSERT_EQ(mode9.ReadVin(vin), 0);
  EXPECT_STREQ(vin, "1D4GP00R55B123456");
  EXPECT_EQ(fake.Commands(), (Commands{"AT H1", "0902", "AT H0"}));

  // Three messages are not a VIN; headers still go off.
  fake.Reset("0902");
  fake.On("0902", "48 6B 10 49 02 01 00 00 00 31 FF\r48 6B 10 49 02 02 44 34 47 50 FF\r");
  fake.ClearLog();
  EXPECT_EQ(mode9.ReadVin(vin), -1);
  EXPECT_EQ(fake.Commands(), (Commands{"AT H1", "0902", "AT H0"}));

  // Verification numbers of two ECUs.
  fake.On("0906", "48 6B 10 49 06 01 12 34 56 78 FF\r48 6B 18 49 06 01 9A BC DE F0 FF\r"
                  "41 6B 10 49 06 01 11 22 33 44 FF");
  tagObd2CvnValue_t cvn[2] = {};
  tagObd2PidResult_t list = {2, cvn};
  ASSERT_EQ(mode9.ReadCvn(&list), 0);
  ASSERT_EQ(list.nCount, 2);
  // The first two lines differ only in their third header byte and share one record; the line
  // starting with 41 opens the second.
  EXPECT_EQ(cvn[0].nCount, 2);
  EXPECT_STREQ(cvn[0].szCvns[1], "9ABCDEF0");
  EXPECT_EQ(cvn[1].nCount, 1);
  EXPECT_STREQ(cvn[1].szCvns[0], "11223344");

  // Calibration ids need headers: a refusal fails the read.
  fake.Reset("AT H1");
  fake.On("AT H1", "?");
  fake.ClearLog();
  tagObd2CalIdValue_t cal = {};
  list = {1, &cal};
  EXPECT_EQ(mode9.ReadCalId(&list), -1);
  // The 0904 request is not sent after the refusal, but headers are still switched off.
  EXPECT_EQ(fake.Commands(), (Commands{"AT H1", "AT H0"}));
}

TEST_F(ReaderTest, LegacyCalibrationIdsAndTracking) {
  CObd2Mode9Access mode9;
  Attach(mode9);
  fake.On("AT H1", "OK");
  fake.On("AT H0", "OK");
  fake.On("0904", "48 6B 10 49 04 01 41 42 43 44 FF\r48 6B 10 49 04 02 45 46 47 48 FF\r"
                  "48 6B 10 49 04 03 49 4A 4B 4C FF\r48 6B 10 49 04 04 4D 4E 4F 50 FF");
  tagObd2CalIdValue_t cal = {};
  tagObd2PidResult_t list = {1, &cal};
  ASSERT_EQ(mode9.ReadCalId(&list), 0);
  ASSERT_EQ(cal.nCount, 1);
  EXPECT_STREQ(cal.szIds[0], "ABCDEFGHIJKLMNOP");

  std::string answer;
  // Message m carries the counters m and 0x0100 = 256, two per message and 16 in total. Index 14
  // is therefore the first counter of message 8.
  for (int m = 1; m <= 8; ++m) answer += "48 6B 10 49 08 0" + std::to_string(m) + " 00 0" + std::to_string(m) + " 01 00 FF\r";
  fake.On("0908", answer);
  tagObd2IptValue_t ipt = {};
  list = {1, &ipt};
  ASSERT_EQ(mode9.ReadIpt(&list), 0);
  EXPECT_EQ(ipt.nCounters[0], 1);
  EXPECT_EQ(ipt.nCounters[1], 256);
  EXPECT_EQ(ipt.nCounters[14], 8);

  // A group of fewer than eight messages is not taken.
  fake.Reset("0908");
  fake.On("0908", "48 6B 10 49 08 01 00 01 01 00 FF");
  list = {1, &ipt};
  EXPECT_EQ(mode9.ReadIpt(&list), -1);
}

TEST_F(ReaderTest, Mode9SupportReadNeverFails) {
  CObd2Mode9Access mode9;
  CObd2IOS15765Mode9Access can9;
  Attach(mode9);
  Attach(can9);
  tagObd2PidResult_t support = {0, nullptr};
  // Silence gives success with an empty list here, unlike the support reads of services 05 and 06,
  // which return -1.
  EXPECT_EQ(mode9.ReadSupported(&support), 0);
  EXPECT_EQ(support.nCount, 0);
  // 54 is binary 0101 0100, that is items 02, 04 and 06. The legacy answer has a byte 01 before
  // the bitmap; the CAN answer below does not.
  fake.On("0900", "49 00 01 54 00 00 00");
  ASSERT_EQ(mode9.ReadSupported(&support), 0);
  EXPECT_EQ(mode9.CountEcus(&support, 2), 1);
  EXPECT_EQ(mode9.CountEcus(&support, 4), 1);
  Obd2FreeSupportList(&support);
  fake.Reset("0900");
  fake.On("0900", "49 00 54 00 00 00");
  ASSERT_EQ(can9.ReadSupported(&support), 0);
  EXPECT_EQ(can9.CountEcus(&support, 6), 1);
  Obd2FreeSupportList(&support);
}

// Tests of the command engine: exchanges, answer clean-up, pacing, support
// records and the two splitters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/link/driver/COBD2ModeAccess.h"
#include "core/link/driver/Obd2HexText.h"
#include "core/link/driver/FakeChunnel.h"

using obd2lib_qv305::COBD2ModeAccess;
using obd2lib_qv305::OBD2_ANSWER_SIZE;
using obd2test::FakeChunk;
using obd2test::FakeChunnel;
using obd2test::FakeClockScope;

namespace {

// Drives the command engine through a scripted fake channel and a fake clock, so that what is
// sent, how often it reads and how long it waits can be checked exactly. A test scripts an answer
// under the command text without its CR, runs one exchange through Data() or Text(), then looks at
// the result, the failed flag and the fake's log. Both helpers overwrite failed, so it speaks only
// for the latest exchange. The splitter and support-record tests further down need no channel and
// use a bare engine.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetChunnelPtr(&fake);
    engine.SetAbortFlagPtr(&abortFlag);
  }
  // An empty vector stands both for a failed exchange and for a successful one without bytes; only
  // the failed flag tells them apart. The bytes are taken by count and not up to a terminator,
  // because an answer may hold 00 bytes.
  std::vector<uint8_t> Data(const char* command) {
    char answer[OBD2_ANSWER_SIZE];
    int32_t count = -1;
    if (engine.SendRecvData(command, answer, &count) == nullptr) {
      failed = true;
      return {};
    }
    failed = false;
    return std::vector<uint8_t>(answer, answer + count);
  }
  // The kind picks the exchange: 0 for SendRecvText, 1 for SendRecvAT, 2 for SendRecvNoData. With
  // another number nothing is sent and the result reads as failed.
  std::string Text(const char* command, int kind) {
    char answer[OBD2_ANSWER_SIZE];
    char* result = nullptr;
    if (kind == 0) result = engine.SendRecvText(command, answer);
    if (kind == 1) result = engine.SendRecvAT(command, answer);
    if (kind == 2) result = engine.SendRecvNoData(command, answer);
    failed = (result == nullptr);
    return failed ? std::string() : std::string(answer);
  }

  // Members are destroyed in reverse order, so the engine goes before the fake it points to, and
  // the clock scope, declared first, outlasts both.
  FakeClockScope clock;
  FakeChunnel fake;
  COBD2ModeAccess engine;
  int32_t abortFlag = 0;
  bool failed = false;
};

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

}  // namespace

TEST(Obd2HexText, ConvertsPairsAndRefusesNonHex) {
  struct Case {
    const char* text;
    int32_t ok;
    uint8_t value;
  } cases[] = {{"a5", 1, 0xA5}, {"A5", 1, 0xA5}, {"0F", 1, 0x0F}, {"G0", 0, 0x77}, {"5 ", 0, 0x77}, {"\0\0", 0, 0x77}};
  for (const Case& c : cases) {
    uint8_t out = 0x77;
    EXPECT_EQ(Obd2HexTextToByte(c.text, &out), c.ok) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
  char text[2];
  EXPECT_EQ(Obd2HexByteToText(0xA5, text), 0xA5);
  // The converter is given just two characters of room and no terminator, so the string has to be
  // built with an explicit length.
  EXPECT_EQ(std::string(text, 2), "A5");
  Obd2HexByteToText(0x0C, text);
  EXPECT_EQ(std::string(text, 2), "0C");
}

TEST_F(EngineTest, DataExchangeReturnsTheAnswerBytes) {
  fake.On("010C", "41 0C 1A F8 \r");
  EXPECT_EQ(Data("010C\r"), Bytes({0x41, 0x0C, 0x1A, 0xF8}));
  ASSERT_EQ(fake.Written().size(), 1u);
  // The command goes out in one write with its CR, although the script is keyed without it.
  EXPECT_EQ(fake.Written()[0], "010C\r");

  fake.On("0100", "41 00 BE 3E B8 11\r41 00 98 18 80 01");
  // Without the line ends, the bytes of both answer lines run together: 6 + 6 = 12.
  EXPECT_EQ(Data("0100\r"), Bytes({0x41, 0x00, 0xBE, 0x3E, 0xB8, 0x11, 0x41, 0x00, 0x98, 0x18, 0x80, 0x01}));
}

// The line read gives the same bytes and where each answer line ends; empty
// lines, the status markers and a CAN header token end no line of bytes.
TEST_F(EngineTest, DataLinesSayWhereEachAnswerLineEnds) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<uint8_t> bytes;
    // Each end is the running byte total after that line, not the line's own length: lines of 3, 4
    // and 3 bytes give 3, 7 and 10.
    std::vector<int32_t> ends;
  };
  const std::vector<Case> cases = {
      {"one line", "41 06 80", Bytes({0x41, 0x06, 0x80}), {3}},
      {"three of two lengths", "41 06 80\r41 06 90 A0\r41 06 70",
       Bytes({0x41, 0x06, 0x80, 0x41, 0x06, 0x90, 0xA0, 0x41, 0x06, 0x70}), {3, 7, 10}},
      {"searching first", "SEARCHING...\r41 06 80\r41 06 81", Bytes({0x41, 0x06, 0x80, 0x41, 0x06, 0x81}), {3, 6}},
      {"bus init and a blank line", "BUS INIT...OK\r41 06 80\r\r41 06 81 82",
       Bytes({0x41, 0x06, 0x80, 0x41, 0x06, 0x81, 0x82}), {3, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.Reset("0106");
    fake.On("0106", c.body);
    char answer[OBD2_ANSWER_SIZE];
    int32_t count = -1;
    int32_t ends[8] = {};
    int32_t lines = -1;
    ASSERT_NE(engine.SendRecvDataLines("0106\r", answer, &count, ends, 8, &lines), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(answer, answer + count), c.bytes);
    EXPECT_EQ(std::vector<int32_t>(ends, ends + lines), c.ends);
    // The plain data read gives the same bytes.
    EXPECT_EQ(Data("0106\r"), c.bytes);
  }

  // Room for two lines: the third is counted in the bytes only.
  fake.Reset("0106");
  fake.On("0106", "41 06 80\r41 06 81\r41 06 82");
  char answer[OBD2_ANSWER_SIZE];
  int32_t count = 0;
  int32_t ends[2] = {};
  int32_t lines = 0;
  ASSERT_NE(engine.SendRecvDataLines("0106\r", answer, &count, ends, 2, &lines), nullptr);
  // All 3 x 3 = 9 bytes are returned although only two ends fit, so bytes past the last end belong
  // to lines that were not recorded.
  EXPECT_EQ(count, 9);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(ends[1], 6);

  // No answer: null, no lines.
  fake.Reset("0106");
  fake.On("0106", "NO DATA");
  // A value other than 0 beforehand proves that the failed exchange clears the line count itself.
  lines = 5;
  EXPECT_EQ(engine.SendRecvDataLines("0106\r", answer, &count, ends, 2, &lines), nullptr);
  EXPECT_EQ(lines, 0);
}

TEST_F(EngineTest, AnswerSplitOverManyReadsIsJoined) {
  // The number in each chunk is how many empty reads come before it. The cuts fall inside the echo
  // ("01" and "0C") and inside a byte ("0" and "C"), so parsing is only right on the joined text,
  // "010C", CR, "41 0C 1A F8", CR, CR and the prompt.
  fake.OnRaw("010C", {{"01", 0}, {"0C\r41 0", 2}, {"C 1A F8\r", 0}, {"\r>", 1}});
  EXPECT_EQ(Data("010C\r"), Bytes({0x41, 0x0C, 0x1A, 0xF8}));
  EXPECT_FALSE(failed);
}

TEST_F(EngineTest, SearchingLineIsDroppedAndWaitsTwoSeconds) {
  fake.On("0100", "SEARCHING...\r41 00 BE 3E B8 11");
  EXPECT_EQ(Data("0100\r"), Bytes({0x41, 0x00, 0xBE, 0x3E, 0xB8, 0x11}));

  // While "SEARCHING..." stands without the prompt, the next read waits 2 s.
  fake.Reset("0100");
  fake.OnRaw("0100", {{"0100\rSEARCHING...\r", 0}, {"41 00 BE 3E B8 11\r\r>", 0}});
  clock.Mark();
  EXPECT_EQ(Data("0100\r").size(), 6u);
  // 10 ms is the pause before the first read; the 2000 ms come from the one wait between the two
  // chunks.
  EXPECT_EQ(clock.Elapsed(), 10u + 2000u);
}

TEST_F(EngineTest, BusInitLineIsDropped) {
  fake.On("0100", "BUS INIT...OK\r41 00 BE 3E B8 11");
  EXPECT_EQ(Data("0100\r"), Bytes({0x41, 0x00, 0xBE, 0x3E, 0xB8, 0x11}));
}

TEST_F(EngineTest, StatusTextsFailEveryExchange) {
  struct Case {
    const char* body;
    bool dataFails;
    bool atFails;
  } cases[] = {
      {"NO DATA", true, true},
      {"?", true, true},
      {"UNABLE TO CONNECT", true, true},
      {"ERROR", true, false},  // the AT exchange does not test "ERROR"
      {"CAN ERROR", true, false},
  };
  for (const Case& c : cases) {
    fake.Reset("0100");
    fake.On("0100", c.body);
    Data("0100\r");
    EXPECT_EQ(failed, c.dataFails) << c.body;
    Text("0100\r", 0);
    EXPECT_EQ(failed, c.dataFails) << c.body;
    Text("0100\r", 2);
    EXPECT_EQ(failed, c.dataFails) << c.body;
    fake.Reset("ATSP 0");
    fake.On("ATSP 0", c.body);
    Text("ATSP 0\r", 1);
    EXPECT_EQ(failed, c.atFails) << c.body;
  }
  // "AT Z" answered with a banner holding '?' succeeds.
  fake.On("AT Z", "ELM327 v1.5 ?");
  EXPECT_EQ(Text("AT Z\r", 1), "ELM327 v1.5 ?");
}

TEST_F(EngineTest, RefusalEndsAtThePromptWithoutPacing) {
  fake.On("0100", "SEARCHING...\rUNABLE TO CONNECT");
  clock.Mark();
  Data("0100\r");
  EXPECT_TRUE(failed);
  EXPECT_EQ(fake.Reads(), 1);
  // The refusal and its prompt arrive in the same read, so the 2 s wait for "SEARCHING..." must
  // not start: only the 10 ms pause has passed.
  EXPECT_EQ(clock.Elapsed(), 10u);
}

TEST_F(EngineTest, MultiFrameVinWithTheCountLineWrittenBothWays) {
  const std::vector<uint8_t> expected = Bytes({0x49, 0x02, 0x01, 0x31, 0x44, 0x34, 0x47, 0x50, 0x30, 0x30, 0x52,
                                               0x35, 0x35, 0x42, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36});
  for (const char* countLine : {"014\r", "014 \r"}) {
    SCOPED_TRACE(countLine);
    fake.Reset("0902");
    fake.On("0902", std::string(countLine) +
                        "0: 49 02 01 31 44 34 \r1: 47 50 30 30 52 35 35 \r2: 42 31 32 33 34 35 36 ");
    EXPECT_EQ(Data("0902\r"), expected);
    std::string text = Text("0902\r", 0);
    // The text exchange has to drop the count line and the "0:" as well, so the text starts at the
    // service byte.
    EXPECT_EQ(text.substr(0, 9), "49 02 01 ");
  }
}

TEST_F(EngineTest, CleanAnswerLeadingTokens) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"014\r49 02 01", "49 02 01"},      // count line alone
      {"014 \r49 02 01", "49 02 01"},     // count line with a blank
      {"7E8 06 41 00", "06 41 00"},       // CAN header
      {"41 0C 1A F8", "41 0C 1A F8"},     // nothing to drop
      {"410C1AF8", "410C1AF8"},           // no blanks at all
      {"0: 49 02", "0: 49 02"},           // a ':' on the first line has no rule
      {"", ""},
  };
  for (const Case& c : cases) {
    // CleanAnswer edits the text in place, so each literal is first copied into a writable buffer.
    char text[64] = {};
    std::strcpy(text, c.in);
    COBD2ModeAccess::CleanAnswer(text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

TEST_F(EngineTest, AtExchangeDropsTheEcho) {
  fake.On("ATSP 0", "OK");
  EXPECT_EQ(Text("ATSP 0\r", 1), "OK");
  // A prompt that does not follow a CR: success with an empty text.
  fake.OnRaw("AT H0", {{"AT H0\rOK>", 0}});
  // The same "OK" behind a CR and before a properly placed prompt gives "OK" above; here the text
  // is lost but the exchange still counts as a success, so a caller must not take success to mean
  // that there is text.
  EXPECT_EQ(Text("AT H0\r", 1), "");
  EXPECT_FALSE(failed);
}

TEST_F(EngineTest, EchoWithNothingBehindGivesNoBytes) {
  fake.On("0100", "");
  EXPECT_TRUE(Data("0100\r").empty());
  EXPECT_FALSE(failed);
}

TEST_F(EngineTest, AbortFlagStopsTheExchange) {
  fake.On("010C", "41 0C 1A F8");
  abortFlag = 1;
  Data("010C\r");
  EXPECT_TRUE(failed);
  // A flag that is already set is seen before the write, so the adapter never gets a command whose
  // answer nobody would read.
  EXPECT_TRUE(fake.Written().empty());

  // Set during the reads: the exchange fails after the current read.
  abortFlag = 0;
  fake.SetDefault({});
  fake.AbortAtRead(&abortFlag, 2);
  Data("0101\r");
  EXPECT_TRUE(failed);
  EXPECT_EQ(fake.Reads(), 2);
}

TEST_F(EngineTest, ShortWriteFailsWithoutReading) {
  fake.On("010C", "41 0C 1A F8");
  fake.SetShortWrite(1);
  Data("010C\r");
  EXPECT_TRUE(failed);
  // The command was not written whole, so there is no answer to wait for and the engine must not
  // start reading.
  EXPECT_EQ(fake.Reads(), 0);
}

TEST_F(EngineTest, SilentAdapterPacing) {
  // Data: 12 reads, sleeps 3 x 30, 3 x 50, 5 x 100 behind the 10 ms pause.
  clock.Mark();
  // Twelve reads have eleven waits between them: 90 + 150 + 500 = 740 ms.
  Data("0100\r");
  EXPECT_TRUE(failed);
  EXPECT_EQ(fake.Reads(), 12);
  EXPECT_EQ(clock.Elapsed(), 10u + 740u);

  fake.ClearLog();
  clock.Mark();
  Text("ATI\r", 1);
  EXPECT_TRUE(failed);
  EXPECT_EQ(fake.Reads(), 6);
  // The AT exchange gives up after fewer reads but waits longer: 1000 ms fits five gaps of 200 ms.
  EXPECT_EQ(clock.Elapsed(), 10u + 1000u);

  fake.ClearLog();
  clock.Mark();
  Text("0100\r", 0);
  EXPECT_TRUE(failed);
  EXPECT_EQ(fake.Reads(), 128);
  // 128 reads have 127 gaps of 210 ms, 26670 ms in all, so a silent adapter holds a text exchange
  // for more than 26 seconds.
  EXPECT_EQ(clock.Elapsed(), 10u + 127u * 210u);
}

TEST_F(EngineTest, DataPacingGrowsWithTheRunOfEmptyReads) {
  fake.OnRaw("010C", {{"010C\r41 0C 1A F8\r\r>", 4}});
  clock.Mark();
  EXPECT_EQ(Data("010C\r").size(), 4u);
  // Four empty reads come before the answer: the first three cost 30 ms each and the fourth 50 ms,
  // so 10 + 90 + 50 = 150 ms.
  EXPECT_EQ(clock.Elapsed(), 10u + 30u * 3 + 50u);
}

TEST_F(EngineTest, AtExchangeGivesUpAfter33Reads) {
  std::vector<FakeChunk> trickle;
  // Each read brings one character and none is a prompt. The script has 40 chunks, more than the
  // 33 reads allowed, so it is the limit on reads and not a silent adapter that ends the exchange.
  for (int i = 0; i < 40; ++i) trickle.push_back({"x", 0});
  fake.OnRaw("AT RV", trickle);
  Text("AT RV\r", 1);
  EXPECT_TRUE(failed);
  EXPECT_EQ(fake.Reads(), 33);
}

TEST_F(EngineTest, FullBufferWithoutPromptFailsAndKeepsItsTerminator) {
  // 600 bytes and never a prompt: every read asks for at most 511 minus what is held.
  fake.OnRaw("0100", {{"0100\r" + std::string(595, '4'), 0}});
  Data("0100\r");
  EXPECT_TRUE(failed);
  // The first read already takes all 511 bytes, which leaves no room to ask for more, so no second
  // read follows.
  EXPECT_EQ(fake.Reads(), 1);
  EXPECT_EQ(fake.LastReadRoom(), 511);

  // Exactly 511 bytes in two reads, no prompt: the exchange fails at once.
  fake.ClearLog();
  // The first chunk holds 5 + 300 = 305 bytes, so the second read may ask for 511 - 305 = 206,
  // just what the second chunk brings.
  fake.OnRaw("0101", {{"0101\r" + std::string(300, '4'), 0}, {std::string(206, '5'), 0}});
  Text("0101\r", 2);
  EXPECT_TRUE(failed);
  EXPECT_EQ(fake.Reads(), 2);
  EXPECT_EQ(fake.LastReadRoom(), 511 - 305);
}

TEST_F(EngineTest, NoDataExchangeForcedCompletion) {
  fake.On("0601", "46 01 0B 24 00 64 00 00 00 C8", true, false);
  EXPECT_EQ(Text("0601\r", 2), "46 01 0B 24 00 64 00 00 00 C8");
  EXPECT_FALSE(failed);
  // The same script fails the plain text exchange: only SendRecvNoData accepts an answer in this
  // state.
  Text("0601\r", 0);
  EXPECT_TRUE(failed);
}

TEST_F(EngineTest, NoDataExchangeCompletesWhatAnAbortCutShort) {
  fake.OnRaw("0601", {{"0601\r46 01 0B 24 00 64", 0}});
  fake.AbortAtRead(&abortFlag, 2);
  // The answer came whole in the first read and the abort falls in the second. The other exchanges
  // fail on an abort; this one hands back what it already holds.
  EXPECT_EQ(Text("0601\r", 2), "46 01 0B 24 00 64");
  EXPECT_EQ(fake.Reads(), 2);

  // Without the echo the text is no answer to this command.
  abortFlag = 0;
  fake.Reset("0602");
  fake.OnRaw("0602", {{"46 02 0B 24 00 64", 0}});
  Text("0602\r", 2);
  EXPECT_TRUE(failed);
}

TEST_F(EngineTest, TextExchangeGivesUpOnTheSyncPattern) {
  fake.OnRaw("0100", {{"\x55\xAA\x01\x02", 0}});
  Text("0100\r", 0);
  EXPECT_TRUE(failed);
  // A silent adapter is read 128 times by this exchange; these bytes end it after the first read.
  EXPECT_EQ(fake.Reads(), 1);
}

TEST(EngineSupport, RecordOperations) {
  COBD2ModeAccess engine;
  tagObd2SupportRecord_t record;
  std::memset(record.ucBits, 0xFF, sizeof(record.ucBits));
  tagObd2PidResult_t list = {1, &record};
  // With all bits set the count runs over PIDs 1 to 254 without the seven support PIDs 32, 64 and
  // so on up to 224: 254 - 7 = 247.
  EXPECT_EQ(engine.CountSupported(&list), 247);
  // The index is zero-based and passes over support PIDs: index 30 is PID 31 and index 31 is PID
  // 33. Index 246 is the last, PID 254, and an index outside the list gives 0, which is no PID in
  // it.
  EXPECT_EQ(engine.GetSupported(&list, 31), 33);
  EXPECT_EQ(engine.GetSupported(&list, 0), 1);
  EXPECT_EQ(engine.GetSupported(&list, 246), 254);
  EXPECT_EQ(engine.GetSupported(&list, 247), 0);
  EXPECT_EQ(engine.GetSupported(&list, -1), 0);
  EXPECT_EQ(engine.CountEcus(&list, 32), 1);
  // IsSupported reaches further than the list above: it takes PIDs 1 to 264, which is 33 bytes of
  // 8 bits, and answers 0 outside that range.
  EXPECT_EQ(engine.IsSupported(record.ucBits, 264), 1);
  EXPECT_EQ(engine.IsSupported(record.ucBits, 265), 0);
  EXPECT_EQ(engine.IsSupported(record.ucBits, 0), 0);

  tagObd2SupportRecord_t two[2] = {};
  two[0].ucBits[0] = 0x80;  // PID 1
  two[1].ucBits[0] = 0x81;  // PIDs 1 and 8
  two[1].ucBits[3] = 0x01;  // PID 32 (a support PID, not counted)
  tagObd2PidResult_t both = {2, two};
  // A PID counts once however many ECUs report it: PID 1 is in both records and PID 8 in one,
  // which makes 2. CountEcus is the call that tells how many records hold a given PID.
  EXPECT_EQ(engine.CountSupported(&both), 2);
  EXPECT_EQ(engine.CountEcus(&both, 1), 2);
  EXPECT_EQ(engine.CountEcus(&both, 8), 1);
  EXPECT_EQ(engine.GetSupported(&both, 1), 8);
  tagObd2PidResult_t empty = {0, nullptr};
  EXPECT_EQ(engine.CountSupported(&empty), 0);
  EXPECT_EQ(engine.CountSupported(nullptr), 0);
}

TEST(EngineSplitters, HeaderAnswerGroupsByFirstHeaderByte) {
  COBD2ModeAccess engine;
  uint8_t out[OBD2_ANSWER_SIZE];
  int32_t length = 0;
  // The output is the number of groups, then for each group its header byte, its data length and
  // its data. Three header bytes and the closing byte are cut from each line, so 11 bytes leave 7,
  // and two lines with the same first byte share one group of 14 (0x0E).
  engine.ParseHeaderAnswer("48 6B 10 49 02 01 00 00 00 31 FF\r48 6B 10 49 02 02 44 34 47 50 FF", out, &length);
  const std::vector<uint8_t> expected = Bytes({0x01, 0x48, 0x0E, 0x49, 0x02, 0x01, 0x00, 0x00, 0x00, 0x31, 0x49,
                                               0x02, 0x02, 0x44, 0x34, 0x47, 0x50});
  EXPECT_EQ(std::vector<uint8_t>(out, out + length), expected);

  // Two ECUs, and a line too short to hold data (its length is not negative).
  engine.ParseHeaderAnswer("48 6B 10 49 02 01 00 00 00 31 FF\r48 6B\r41 6B 10 49 02 01 11 22 33 44 FF\r", out,
                           &length);
  // The group count takes 1 byte and each ECU 2 + 7. The two-byte line adds nothing; cutting 3 + 1
  // bytes from it would otherwise give a length of -2.
  ASSERT_EQ(length, 1 + 2 + 7 + 2 + 7);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 0x48);
  EXPECT_EQ(out[2], 7);
  EXPECT_EQ(out[10], 0x41);
  EXPECT_EQ(out[11], 7);
  EXPECT_EQ(out[18], 0x44);
}

TEST(EngineSplitters, SegmentAnswerWithAndWithoutFrameNumbers) {
  COBD2ModeAccess engine;
  uint8_t out[OBD2_ANSWER_SIZE];
  int32_t count = 0;
  engine.ParseSegmentAnswer("0: 49 02 01 31 44 34\r1: 47 50 30 30 52 35 35", out, &count);
  // 6 + 7 bytes: the "0:" and "1:" tokens add none, so the count matches the unnumbered form
  // below.
  EXPECT_EQ(count, 13);
  EXPECT_EQ(out[12], 0x35);
  engine.ParseSegmentAnswer("49 02 01 31 44 34\r47 50 30 30 52 35 35", out, &count);
  EXPECT_EQ(count, 13);
  EXPECT_EQ(out[6], 0x47);
  engine.ParseSegmentAnswer("49 02 01 31 44 34", out, &count);
  EXPECT_EQ(count, 6);
  // The output bound holds for any text.
  engine.ParseSegmentAnswer("00 11 22 33 44 55 66", out, &count, 3);
  // The text holds seven bytes; the optional last argument stops the output after three.
  EXPECT_EQ(count, 3);
}

// Fuzz-style tests: random and truncated adapter answers fed to every
// exchange, every reader of the controller and every decoder. They check that
// nothing crashes, reads or writes outside its buffers (run them under ASan),
// and that results stay inside their documented ranges. Seeds are fixed, so a
// failure repeats.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/link/driver/CObd2Ctrl.h"
#include "core/link/driver/CObd2IOS15765Mode3Access.h"
#include "core/link/driver/CObd2IOS15765Mode6Access.h"
#include "core/link/driver/CObd2IOS15765Mode9Access.h"
#include "core/link/driver/CObd2Mode1Access.h"
#include "core/link/driver/CObd2Mode2Access.h"
#include "core/link/driver/CObd2Mode3Access.h"
#include "core/link/driver/CObd2Mode5Access.h"
#include "core/link/driver/CObd2Mode6Access.h"
#include "core/link/driver/CObd2Mode9Access.h"
#include "core/link/driver/FakeChunnel.h"

using namespace obd2lib_qv305;
using obd2test::FakeChunk;
using obd2test::FakeChunnel;
using obd2test::FakeClockScope;

namespace {

// Pieces that real answers are made of, so random answers reach deep paths.
const char* const kTokens[] = {
    "41 ", "42 ", "43 ", "44 ", "45 ", "46 ", "47 ", "49 ", "00 ", "01 ", "02 ", "0C ", "0D ", "10 ", "14 ",
    "1A ", "F8 ", "FF ", "55 ", "7F ", "BE ", "3E ", "4", "A", "\r", "\r", "\r", "\r\n", "\n", ">", ">", ": ",
    "0: ", "1: ", "2: ", "014", "014 ", "00A\r", "7E8 ", "48 6B 10 ", "SEARCHING...", "BUS INIT...OK",
    "NO DATA", "?", "ERROR", "UNABLE TO CONNECT", "OK", "A6", "ATDPNA", " ", "  ", "\x55\xAA", "12.6V",
    "49 02 01 ", "49 04 ", "49 06 ", "49 08 10 ", "43 02 ", "46 00 ",
};

// One seeded generator feeds a whole test, so each draw shifts all later ones: adding or removing
// a call to Next changes every following round. Reduction by remainder avoids the standard
// distributions, whose output differs between libraries.
class AnswerMaker {
 public:
  explicit AnswerMaker(uint32_t seed) : m_rng(seed) {}
  // Gives 0 to below - 1. The argument must be positive, since zero would divide by zero; callers
  // guard sizes that can be empty.
  int Next(int below) { return static_cast<int>(m_rng() % static_cast<uint32_t>(below)); }

  std::string Text() {
    std::string text;
    const int pieces = Next(60);
    for (int i = 0; i < pieces; ++i) {
      if (Next(8) == 0) {
        text += static_cast<char>(Next(256));  // any byte, NUL included
      } else {
        text += kTokens[Next(static_cast<int>(sizeof(kTokens) / sizeof(kTokens[0])))];
      }
    }
    // One answer in ten gets up to 699 copies of a single character, which strains length limits
    // that short tokens seldom reach. The 18 is the length of the literal and has to follow it.
    if (Next(10) == 0) text += std::string(Next(700), "0123456789ABCDEF \r"[Next(18)]);
    // The new size is drawn from 0 to size - 1, so this step really shortens the text and may
    // empty it.
    if (Next(4) == 0 && !text.empty()) text.resize(Next(static_cast<int>(text.size())));  // truncated
    // A third of the answers get no closing prompt here, so the exchanges also meet input that
    // just stops.
    if (Next(3) != 0) text += "\r\r>";
    return text;
  }

  // The text cut into random chunks, some behind empty reads.
  std::vector<FakeChunk> Chunks(const std::string& text) {
    std::vector<FakeChunk> chunks;
    size_t pos = 0;
    while (pos < text.size()) {
      // At least one character is taken, so the loop ends. With 10 characters left the chunk has 1
      // to 10.
      const size_t take = 1 + Next(static_cast<int>(text.size() - pos));
      chunks.push_back({text.substr(pos, take), Next(4) == 0 ? Next(3) : 0});
      pos += take;
    }
    return chunks;
  }

  std::vector<uint8_t> Bytes(int maxLength) {
    std::vector<uint8_t> out(Next(maxLength + 1));
    // Three bytes in four come from a short list of seven values, so the decoders get past their
    // first checks more often than with pure noise. The zero inside the literal is one of the
    // seven, as the literal is indexed and not read as a string.
    for (uint8_t& b : out) b = static_cast<uint8_t>(Next(4) == 0 ? Next(256) : "\x41\x43\x49\x02\x01\x00\x10"[Next(7)]);
    return out;
  }

 private:
  std::mt19937 m_rng;
};

// The numbers stand without 0x because each is pasted both into a hex constant and into method
// names. 0x42 is absent since its readers have other names; it is added by hand at the end of
// kReaders.
#define FUZZ_READER_PIDS(X)                                                                                  \
  X(01) X(02) X(03) X(04) X(05) X(06) X(08) X(07) X(09) X(0A) X(0B) X(0C) X(0D) X(0E) X(0F) X(10) X(11)    \
  X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(1A) X(1B) X(1C) X(1D) X(1E) X(1F) X(21) X(22) X(23)    \
  X(24) X(25) X(26) X(27) X(28) X(29) X(2A) X(2B) X(2C) X(2D) X(2E) X(2F) X(30) X(31) X(32) X(33) X(34)    \
  X(35) X(36) X(37) X(38) X(39) X(3A) X(3B) X(3C) X(3D) X(3E) X(3F) X(41) X(43) X(44) X(45) X(46) X(47)    \
  X(48) X(49) X(4A) X(4B) X(4C) X(4D) X(4E)

using PidReader = int32_t (IObd2CtrlIF::*)(tagObd2PidResult_t*);
struct ReaderEntry {
  int pid;
  PidReader reader;
};

// Each listed number yields two rows: 0C gives ReadMode1Pid0C and ReadMode2Pid0C, both with pid
// 0x0C. The pid is kept beside the reader because it decides the element size the caller must
// provide.
const ReaderEntry kReaders[] = {
#define FUZZ_ENTRY(pp) {0x##pp, &IObd2CtrlIF::ReadMode1Pid##pp}, {0x##pp, &IObd2CtrlIF::ReadMode2Pid##pp},
    FUZZ_READER_PIDS(FUZZ_ENTRY)
#undef FUZZ_ENTRY
        {0x42, &IObd2CtrlIF::ReadMode1Voltage},
    {0x42, &IObd2CtrlIF::ReadMode2Voltage},
};

// The fake clock of a test that runs on its one thread: its sleeps only
// advance the clock, without yielding the processor.
class OneThreadClock : public FakeClockScope {
 public:
  OneThreadClock() { SysTestClockSetInstantSleep(2); }
};

void ExpectTerminated(const char* answer) {
  // The search is bounded by the buffer size; strlen would itself run past the end of an
  // unterminated answer.
  EXPECT_NE(std::memchr(answer, '\0', OBD2_ANSWER_SIZE), nullptr);
}

}  // namespace

TEST(Obd2DriverFuzz, ExchangesSurviveRandomAnswers) {
  OneThreadClock clock;
  AnswerMaker maker(20261213);
  static const char* const kCommands[] = {"010C\r", "0100\r", "0902\r", "ATDPN\r", "AT Z\r", "03\r", "0601\r"};
  for (int i = 0; i < 3000; ++i) {
    // A fresh channel and engine per round keep one answer from affecting the next. The channel is
    // declared first so that it is destroyed last, after the engine that points to it.
    FakeChunnel fake;
    COBD2ModeAccess engine;
    engine.SetChunnelPtr(&fake);
    const std::string text = maker.Text();
    fake.SetDefault(maker.Chunks(text), maker.Next(2) == 0);
    // The 7 is the number of commands above and must change with them.
    const char* command = kCommands[maker.Next(7)];
    char answer[OBD2_ANSWER_SIZE];
    int32_t count = -1;
    switch (i % 4) {
      case 0:
        // The count starts at -1, so a success that never sets it fails the lower check. The
        // answer is judged by its count here, as this exchange returns data that is not checked
        // for a terminator.
        if (engine.SendRecvData(command, answer, &count) != nullptr) {
          EXPECT_GE(count, 0);
          EXPECT_LE(count, OBD2_ANSWER_SIZE - 1);
        }
        break;
      case 1:
        if (engine.SendRecvText(command, answer) != nullptr) ExpectTerminated(answer);
        break;
      case 2:
        if (engine.SendRecvAT(command, answer) != nullptr) ExpectTerminated(answer);
        break;
      default:
        if (engine.SendRecvNoData(command, answer) != nullptr) ExpectTerminated(answer);
        break;
    }
    // The room offered to the channel must leave one byte of the buffer for the terminator.
    EXPECT_LE(fake.LastReadRoom(), OBD2_ANSWER_SIZE - 1);
  }
}

TEST(Obd2DriverFuzz, EveryControllerReadSurvivesRandomAnswers) {
  OneThreadClock clock;
  AnswerMaker maker(777);
  for (int i = 0; i < 120; ++i) {
    FakeChunnel fake;
    CObd2Ctrl* ctrl = new CObd2Ctrl();
    int32_t abortFlag = 0;
    ctrl->SetChunnel(&fake);
    ctrl->SetAbortFlag(&abortFlag);
    // Half of the rounds run on the CAN readers.
    fake.On("0100", "41 00 BE 3E B8 11");
    fake.On("ATDPN", (i % 2 == 0) ? "A6" : "A3");
    ASSERT_EQ(ctrl->DetectProtocol(), 0);
    fake.Reset("0100");
    fake.SetDefault(maker.Chunks(maker.Text()), maker.Next(3) != 0);

    IObd2CtrlIF* api = ctrl;
    for (const ReaderEntry& entry : kReaders) {
      // A count of zero still comes with room for one element, and the reader may then report one.
      // With count 3 there is room for three and at most three may be reported.
      const int32_t count = maker.Next(4);
      const int32_t size = CObd2Mode1Access::PidElementSize(entry.pid);
      // Exactly the room the caller gives, so an overrun shows under ASan.
      std::vector<uint8_t> elements(static_cast<size_t>(size) * (count > 0 ? count : 1));
      tagObd2PidResult_t list = {count, elements.data()};
      const int32_t result = (api->*entry.reader)(&list);
      EXPECT_TRUE(result == 0 || result == -1) << entry.pid;
      EXPECT_LE(list.nCount, count > 0 ? count : 1);
    }

    // The support readers fill this list and the caller frees it. The struct is passed on after
    // each free without being reset here, so Obd2FreeSupportList has to leave it ready for the
    // next reader.
    tagObd2PidResult_t support = {0, nullptr};
    api->ReadMode1SupportedPids(&support);
    api->CountMode1SupportedPids(&support);
    Obd2FreeSupportList(&support);
    api->ReadMode2SupportedPids(&support);
    Obd2FreeSupportList(&support);
    api->ReadMode5Tests(1, &support);
    api->GetMode5Supported(&support, 0);
    Obd2FreeSupportList(&support);
    api->ReadMode6Supported(&support);
    Obd2FreeSupportList(&support);
    api->ReadCanMode6Supported(&support);
    Obd2FreeSupportList(&support);
    api->ReadMode9Supported(&support);
    Obd2FreeSupportList(&support);

    int32_t codeCount = 0;
    uint16_t* codes = nullptr;
    api->ReadTroubleCodes(&codeCount, &codes);
    EXPECT_LE(codeCount, 128);
    delete[] codes;
    // The pointer is cleared because the next read may fail without setting it, and the second
    // delete[] would then free the same array again.
    codes = nullptr;
    api->ReadPendingTroubleCodes(&codeCount, &codes);
    delete[] codes;
    api->ClearTroubleCodes();
    api->CountO2Sensors();
    api->GetO2SensorNo(1);

    std::vector<tagObd2O2TestValue_t> o2(2);
    // nCount is the capacity on entry and the number of results on return, so the list is set up
    // anew before each of the following calls.
    tagObd2PidResult_t list = {2, o2.data()};
    api->ReadMode5Test(1, 0x05, &list);
    // Zero-initialised so that pTests is null if the read fails, where delete[] does nothing. The
    // outer list has one element; the array inside it belongs to the caller afterwards.
    tagObd2Mode6TestList_t legacyTests = {};
    list = {1, &legacyTests};
    api->ReadMode6Test(1, &list);
    delete[] legacyTests.pTests;
    tagObd2CanMode6TestList_t canTests = {};
    list = {1, &canTests};
    api->ReadCanMode6Test(1, &list);
    delete[] canTests.pTests;

    std::vector<char> vin(OBD2_VIN_BUFFER);
    api->ReadVin(vin.data());
    std::vector<tagObd2CalIdValue_t> cal(2);
    list = {2, cal.data()};
    api->ReadCalId(&list);
    for (const auto& c : cal) EXPECT_LE(c.nCount, OBD2_MAX_CALID);
    std::vector<tagObd2CvnValue_t> cvn(2);
    list = {2, cvn.data()};
    api->ReadCvn(&list);
    for (const auto& c : cvn) EXPECT_LE(c.nCount, OBD2_MAX_CVN);
    std::vector<tagObd2IptValue_t> ipt(2);
    list = {2, ipt.data()};
    api->ReadIpt(&list);

    // The call takes no size, so these 32 bytes are all the room the version text may use.
    std::vector<char> version(32);
    api->GetAdapterVersion(version.data());
    // The adapter steps come last because detection could change the protocol and with it the
    // readers used above. The controller was made with new and is given up through Release, so
    // nothing may use it after that.
    api->InitAdapter();
    api->ResetAdapter();
    api->DetectProtocol();
    api->Release();
  }
}

TEST(Obd2DriverFuzz, DecodersStayInsideTheirBytes) {
  AnswerMaker maker(4242);
  CObd2Mode1Access mode1;
  CObd2Mode2Access mode2;
  CObd2Mode3Access mode3;
  CObd2IOS15765Mode3Access can3;
  CObd2IOS15765Mode6Access can6;
  for (int i = 0; i < 4000; ++i) {
    // Exactly sized heap copies, so every over-read is caught.
    const std::vector<uint8_t> bytes = maker.Bytes(64);
    std::vector<uint8_t> exact(bytes);
    // An empty answer is passed as null with length 0, which every decoder below has to accept.
    const uint8_t* data = exact.empty() ? nullptr : exact.data();
    const int32_t length = static_cast<int32_t>(exact.size());

    // Draws 0 to 0x5F, more than the decoders know; a pid without a positive element size is
    // skipped.
    const int pid = maker.Next(0x60);
    const int32_t size = CObd2Mode1Access::PidElementSize(pid);
    if (size > 0) {
      const int32_t count = maker.Next(4);
      std::vector<uint8_t> elements(static_cast<size_t>(size) * (count > 0 ? count : 1));
      tagObd2PidResult_t list = {count, elements.data()};
      // Odd rounds use the mode 1 decoder and even rounds the mode 2 one, through the shared base
      // type. Damaged bytes still give 0, while 0x42 gives -4 whatever the bytes are.
      EXPECT_EQ((i % 2 ? mode1 : static_cast<CObd2Mode1Access&>(mode2)).DecodePidAnswer(pid, data, length, &list),
                pid == 0x42 ? -4 : 0);
      // Stricter than for the controller's readers: a count of zero must stay zero.
      EXPECT_LE(list.nCount, count);
      // Line ends as a damaged answer may give them: out of order, past the
      // bytes, negative.
      std::vector<int32_t> ends(static_cast<size_t>(maker.Next(6)));
      // The values run from -4 to length + 3, so for 10 bytes from -4 to 13, unsorted and possibly
      // repeated.
      for (int32_t& end : ends) end = maker.Next(length + 8) - 4;
      // The first decode may have lowered nCount, so the capacity is restored.
      list = {count, elements.data()};
      EXPECT_EQ((i % 2 ? mode1 : static_cast<CObd2Mode1Access&>(mode2))
                    .DecodePidAnswer(pid, data, length, &list, ends.data(), static_cast<int32_t>(ends.size())),
                pid == 0x42 ? -4 : 0);
      EXPECT_LE(list.nCount, count);
    }

    int32_t count = 0;
    uint16_t* codes = nullptr;
    mode3.DecodeTroubleCodes(data, length, &count, &codes);
    EXPECT_LE(count, 128);
    delete[] codes;
    codes = nullptr;
    can3.DecodeTroubleCodes(data, length, &count, &codes);
    EXPECT_LE(count, 128);
    delete[] codes;

    std::vector<tagObd2O2TestValue_t> o2(3);
    tagObd2PidResult_t list = {3, o2.data()};
    CObd2Mode5Access::DecodeTestAnswer(maker.Next(0x80), data, length, &list);
    tagObd2Mode6TestList_t tests = {};
    list = {1, &tests};
    CObd2Mode6Access::DecodeTestAnswer(1, data, length, &list);
    delete[] tests.pTests;

    std::vector<char> vin(OBD2_VIN_BUFFER);
    CObd2IOS15765Mode9Access::DecodeVin(data, length, vin.data());
    CObd2Mode9Access::DecodeVin(data, length, vin.data());
    tagObd2CalIdValue_t cal[2] = {};
    list = {2, cal};
    CObd2IOS15765Mode9Access::DecodeCalId(data, length, &list);
    // Set again because the decode before it may have changed nCount. The values are not cleared,
    // so the second decoder writes over what the first left.
    list = {2, cal};
    CObd2Mode9Access::DecodeCalId(data, length, &list);
    tagObd2CvnValue_t cvn[2] = {};
    list = {2, cvn};
    CObd2IOS15765Mode9Access::DecodeCvn(data, length, &list);
    list = {2, cvn};
    CObd2Mode9Access::DecodeCvn(data, length, &list);
    tagObd2IptValue_t ipt[2] = {};
    list = {2, ipt};
    CObd2IOS15765Mode9Access::DecodeIpt(data, length, &list);
    list = {2, ipt};
    CObd2Mode9Access::DecodeIpt(data, length, &list);
  }
}

TEST(Obd2DriverFuzz, TextStepsStayInsideTheirText) {
  AnswerMaker maker(99);
  COBD2ModeAccess engine;
  CObd2IOS15765Mode6Access can6;
  for (int i = 0; i < 4000; ++i) {
    std::string text = maker.Text();
    // With its terminator a text then takes at most 512 bytes.
    if (text.size() > 511) text.resize(511);
    // Exactly sized, terminated heap copies.
    auto copy = [&text]() {
      // The text may hold zero characters, so a step that stops at the first one can see less than
      // the buffer holds. The steps edit in place, which is why each gets its own copy.
      std::vector<char> buffer(text.begin(), text.end());
      buffer.push_back('\0');
      return buffer;
    };
    std::vector<char> a = copy();
    COBD2ModeAccess::CleanAnswer(a.data());
    std::vector<char> b = copy();
    int32_t length = 0;
    // The result points into b, so b has to outlive it. The length is compared before CleanAnswer,
    // which works on the same characters.
    if (char* last = COBD2ModeAccess::TakeLastAnswer(b.data(), &length)) {
      EXPECT_EQ(static_cast<size_t>(length), std::strlen(last));
      COBD2ModeAccess::CleanAnswer(last);
      std::vector<char> out(OBD2_ANSWER_SIZE);
      int32_t count = 0;
      engine.ParseAnswer(last, length, out.data(), &count, maker.Next(2));
      EXPECT_LE(count, OBD2_ANSWER_SIZE - 1);
    }
    std::vector<char> c = copy();
    COBD2ModeAccess::TrimATAnswer(c.data());
    std::vector<char> d = copy();
    char* position = d.data();
    std::vector<uint8_t> bytes(OBD2_ANSWER_SIZE);
    uint8_t* out = bytes.data();
    int32_t count = 0;
    // Each call handles one line and moves the text position, the output position and the count
    // forward; a nonzero result ends the loop. Every byte uses up at least one character, which
    // bounds the count by the text size.
    while (COBD2ModeAccess::HexLineToBytes(&position, &out, &count) == 0) {
    }
    EXPECT_LE(count, static_cast<int32_t>(text.size()));

    std::vector<uint8_t> grouped(OBD2_ANSWER_SIZE);
    int32_t groupedLength = 0;
    // The temporary copy lives until the end of this statement, long enough for the call but not
    // for a pointer kept beyond it.
    engine.ParseHeaderAnswer(copy().data(), grouped.data(), &groupedLength);
    // These are bytes with a separate length, so the buffer may be filled to the end. The two
    // decoders below then get them as the parser grouped them, not as made-up bytes.
    EXPECT_LE(groupedLength, OBD2_ANSWER_SIZE);
    std::vector<char> vin(OBD2_VIN_BUFFER);
    CObd2Mode9Access::DecodeVin(grouped.data(), groupedLength, vin.data());
    tagObd2IptValue_t ipt = {};
    tagObd2PidResult_t list = {1, &ipt};
    CObd2Mode9Access::DecodeIpt(grouped.data(), groupedLength, &list);

    std::vector<uint8_t> segments(40);
    int32_t segmentCount = 0;
    // The 40 must equal the size of the vector, as it is the only limit the parser is given.
    engine.ParseSegmentAnswer(copy().data(), segments.data(), &segmentCount, 40);
    EXPECT_LE(segmentCount, 40);

    tagObd2CanMode6TestList_t tests = {};
    list = {1, &tests};
    can6.DecodeTestText(copy().data(), &list);
    delete[] tests.pTests;
  }
}

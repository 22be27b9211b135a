// The real adapter driver against the simulated adapter: initialisation,
// support reads, live reads of every PID reader, trouble codes, vehicle
// information and the maker's device files, on the test clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/link/driver/Obd2Lib.h"
#include "systemlib/system/systemapi.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimChunnel.h"

using namespace adapter_sim;

namespace {

// Holds one simulator, the transport on top of it and the driver session that uses them. A test
// calls Start, then usually Connect, then reads. Tests that need several sessions call TearDown
// themselves before the next Start; where a loop ends that way, the framework's own call makes it
// run twice in a row, so it has to cope with pointers that are already empty.
class SimDriver : public ::testing::Test {
 protected:
  // The clock must be installed before the stream is built and the driver opened, since both work
  // on its ticks. An ASSERT that fails in here leaves only this helper, not the calling test.
  void Start(const tagSimSettings_t& s, uint32_t driveMs = 0) {
    SysTestClockInstall(5000, 1700000000);
    SysTestClockSetInstantSleep(1);
    stream_ = std::make_unique<CSimAdapterStream>(s);
    // Time moves on only after the stream exists, so the simulated car has really driven for
    // driveMs: with 100000 the clock goes from 5000 to 105000.
    if (driveMs) SysTestClockAdvance(driveMs);
    chunnel_ = std::make_unique<CSimChunnel>(stream_.get());
    ASSERT_EQ(chunnel_->Open(), 0);
    abort_ = 0;
    ASSERT_EQ(Obd2LibInit(&abort_), 0);
    ASSERT_EQ(Obd2LibOpen(chunnel_.get()), 0);
  }
  // The adapter is set up first, because detecting the protocol already talks through it.
  void Connect() {
    ASSERT_EQ(Obd2LibInitAdapter(), 0);
    ASSERT_EQ(Obd2LibDetectProtocol(), 0);
  }
  // Takes things down in reverse order: the driver was opened with a raw pointer to the transport,
  // and the transport holds one to the stream, so each user goes before what it points to. The
  // clock goes last.
  void TearDown() override {
    Obd2LibRelease();
    chunnel_.reset();
    stream_.reset();
    SysTestClockSetInstantSleep(0);
    SysTestClockRemove();
  }
  // Brings the car up to the present tick before its state is returned. An exchange with the
  // adapter takes simulated time, so the car may have moved on between a reading and this call;
  // the tolerances in the tests allow for that.
  const tagSimCarState_t& Car() {
    stream_->Adapter().Advance(SysGetTickCount());
    return stream_->Car().State();
  }
  // Runs a reader with room for two elements, as two ECUs may answer the same PID. nCount goes in
  // as the capacity and comes back as the number filled. The result is the first element, which
  // stays all zero if the reader writes nothing; T must therefore be a plain type that memset may
  // clear.
  template <typename T>
  T ReadOne(int (*reader)(tagObd2PidResult_t*), int* rc = nullptr) {
    T v[2];
    std::memset(v, 0, sizeof(v));
    tagObd2PidResult_t r{2, v};
    int got = reader(&r);
    if (rc) *rc = got;
    EXPECT_EQ(got, 0);
    EXPECT_GE(r.nCount, 1);
    return v[0];
  }

  int32_t abort_ = 0;
  std::unique_ptr<CSimAdapterStream> stream_;
  std::unique_ptr<CSimChunnel> chunnel_;
};

// Picks the realistic or the textbook behaviour. The protocol is set after the preset has been
// filled in, so the argument wins over whatever the preset chose.
tagSimSettings_t Settings(int realistic, int protocol = SIM_PROTO_CAN_11_500) {
  tagSimSettings_t s;
  if (realistic)
    SimSettingsDefault(&s);
  else
    SimSettingsTextbook(&s);
  s.protocol = protocol;
  return s;
}

}  // namespace

TEST_F(SimDriver, InitialisesAndDetectsEachProtocol) {
  // Protocols 6 and 7 are expected to be CAN, while 1, 3 and 4 are the older buses.
  struct Case {
    int realistic, protocol, can;
  } cases[] = {{1, 6, 1}, {0, 6, 1}, {1, 7, 1}, {1, 3, 0}, {0, 4, 0}, {1, 1, 0}};
  for (const Case& c : cases) {
    Start(Settings(c.realistic, c.protocol));
    Connect();
    EXPECT_EQ(Obd2LibIsCanProtocol(), c.can) << c.protocol;
    // Exactly one of the two flags must be set, so the legacy flag is the complement of the CAN
    // one.
    EXPECT_EQ(Obd2LibIsLegacyProtocol(), 1 - c.can);
    // The driver leaves the adapter with echo on, line feeds and headers off.
    EXPECT_EQ(stream_->Adapter().Echo(), 1);
    EXPECT_EQ(stream_->Adapter().Linefeeds(), 0);
    EXPECT_EQ(stream_->Adapter().Headers(), 0);
    TearDown();
  }
}

// Every combination of the layout quirks of real adapters: the driver must
// read the same values from all of them.
TEST_F(SimDriver, CopesWithEveryLayoutQuirk) {
  // Six bits give 64 combinations. Bits 0 to 3 switch one quirk each, bit 4 switches two together
  // and bit 5 selects the bus. Mask 37, for example, is 32 + 4 + 1: ISO 9141, a trailing blank on
  // the count line and a blank line before the prompt.
  for (int mask = 0; mask < 64; ++mask) {
    tagSimSettings_t s = Settings(1, (mask & 32) ? SIM_PROTO_ISO9141 : SIM_PROTO_CAN_11_500);
    s.blankLineBeforePrompt = mask & 1;
    s.trailingBlankOnData = (mask >> 1) & 1;
    s.countLineTrailingBlank = (mask >> 2) & 1;
    s.secondEcuFirst = (mask >> 3) & 1;
    s.searchingOnFirst = (mask >> 4) & 1;
    s.linefeedsAfterReset = (mask >> 4) & 1;
    Start(s, 100000);
    ASSERT_EQ(Obd2LibInitAdapter(), 0) << mask;
    ASSERT_EQ(Obd2LibDetectProtocol(), 0) << mask;
    auto speed = ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid0D);
    EXPECT_NEAR(speed.nValue, Car().speedKmh, 1.0) << mask;
    char vin[OBD2_VIN_BUFFER] = {0};
    EXPECT_EQ(Obd2LibReadVin(vin), 0) << mask;
    EXPECT_EQ(std::string(vin), stream_->Car().Vin()) << mask;
    int32_t n = 0;
    uint16_t* codes = nullptr;
    EXPECT_EQ(Obd2LibReadTroubleCodes(&n, &codes), 0);
    EXPECT_EQ(n, 2) << mask;
    // The driver hands over an array that the caller must free; the pointer starts as null, so a
    // failed read does no harm here.
    delete[] codes;
    TearDown();
  }
}

TEST_F(SimDriver, SupportReadsGiveTheCarsBitmaps) {
  Start(Settings(1));
  Connect();
  // Starts empty, without a buffer: unlike the value readers, the support reads allocate their
  // records, and Obd2FreeSupportList releases them.
  tagObd2PidResult_t sup{0, nullptr};
  ASSERT_EQ(Obd2LibReadMode1SupportedPids(&sup), 0);
  ASSERT_EQ(sup.nCount, 2);  // engine and transmission
  auto* rec = static_cast<tagObd2SupportRecord_t*>(sup.pData);
  for (int ecu = 0; ecu < 2; ++ecu) {
    for (int pid = 1; pid <= 0x4E; ++pid) {
      // PID 1 is the top bit of the first byte. PID 0x0D is 13, so it sits in byte 12 / 8 = 1 at
      // shift 7 - 4 = 3.
      int bit = (rec[ecu].ucBits[(pid - 1) / 8] >> (7 - (pid - 1) % 8)) & 1;
      int expect = stream_->Car().IsPidSupported(ecu, pid);
      if (ecu == 0 && pid == 0x42) expect = 1;  // the voltage is always there
      EXPECT_EQ(bit, expect) << "ecu " << ecu << " pid " << pid;
    }
  }
  // Both ECUs support vehicle speed, but only one supports the coolant temperature, so the count
  // must really look at the separate records.
  EXPECT_EQ(Obd2LibCountMode1PidEcus(&sup, 0x0D), 2);
  EXPECT_EQ(Obd2LibCountMode1PidEcus(&sup, 0x05), 1);
  Obd2FreeSupportList(&sup);

  tagObd2PidResult_t s9{0, nullptr};
  ASSERT_EQ(Obd2LibReadMode9Supported(&s9), 0);
  EXPECT_EQ(s9.nCount, 1);
  EXPECT_EQ(Obd2LibCountMode9Ecus(&s9, 2), 1);
  Obd2FreeSupportList(&s9);
}

TEST_F(SimDriver, LiveValuesMatchTheCar) {
  // 100 s into the drive: cruising at 90 km/h, warm engine.
  Start(Settings(1), 100000);
  Connect();
  const double tolRpm = 60;
  auto rpm = ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid0C);
  EXPECT_NEAR(rpm.nValue, Car().rpm, tolRpm);
  auto speed = ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid0D);
  EXPECT_NEAR(speed.nValue, Car().speedKmh, 1.0);
  EXPECT_GT(speed.nValue, 80);
  EXPECT_NEAR(ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid05).nValue, Car().coolantC, 1.0);
  EXPECT_NEAR(ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid0F).nValue, Car().intakeC, 1.0);
  EXPECT_NEAR(ReadOne<tagObd2ValueFloat_t>(Obd2LibReadMode1Pid04).fValue, Car().loadPct, 2.0);
  EXPECT_NEAR(ReadOne<tagObd2ValueFloat_t>(Obd2LibReadMode1Pid11).fValue, Car().throttlePct, 1.0);
  EXPECT_NEAR(ReadOne<tagObd2ValueFloat_t>(Obd2LibReadMode1Pid10).fValue, Car().mafGs, 1.0);
  EXPECT_NEAR(ReadOne<tagObd2ValueFloat_t>(Obd2LibReadMode1Pid2F).fValue, Car().fuelLevelPct, 0.5);
  // Short-term trim gets a wider tolerance than the long-term trims below, 3.5 against 0.8.
  auto stft = ReadOne<tagObd2ValueTwoFloats_t>(Obd2LibReadMode1Pid06);
  EXPECT_NEAR(stft.fFirst, Car().stftPct[0], 3.5);
  EXPECT_TRUE(Obd2IsNoValue(stft.fSecond)) << stft.fSecond;  // one-byte trims: bank 3 not sent
  EXPECT_NEAR(ReadOne<tagObd2ValueTwoFloats_t>(Obd2LibReadMode1Pid07).fFirst, Car().ltftPct[0], 0.8);
  EXPECT_NEAR(ReadOne<tagObd2ValueTwoFloats_t>(Obd2LibReadMode1Pid09).fFirst, Car().ltftPct[1], 0.8);
  auto o2 = ReadOne<tagObd2ValueTwoFloats_t>(Obd2LibReadMode1Pid15);
  EXPECT_NEAR(o2.fFirst, Car().o2Volt[1], 0.05);
  auto o2s = ReadOne<tagObd2ValueFlags8_t>(Obd2LibReadMode1Pid13);
  // The sensors present are at flags 0, 1, 4 and 5, two in each bank, so the sum is 4 when all of
  // them are set. The driver's own sensor count must agree.
  EXPECT_EQ(o2s.nFlags[0] + o2s.nFlags[1] + o2s.nFlags[4] + o2s.nFlags[5], 4);
  EXPECT_EQ(Obd2LibCountO2Sensors(), 4);
  EXPECT_NEAR(ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid1F).nValue, Car().runTimeS, 1.5);
  EXPECT_NEAR(ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid31).nValue, Car().distanceSinceClearKm, 1.0);
  EXPECT_NEAR(ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid21).nValue, Car().distanceMilKm, 1.0);
  auto mon = ReadOne<tagObd2ValueMonitorStatus_t>(Obd2LibReadMode1Pid01);
  EXPECT_EQ(mon.nFlags[0], 2);  // two stored codes
  EXPECT_EQ(mon.nFlags[1], 1);  // lamp on
  EXPECT_NEAR(ReadOne<tagObd2ValueFloat_t>(Obd2LibReadMode1Voltage).fValue, Car().batteryV, 0.06);

  // Two ECUs answer the vehicle speed: two elements, the same speed.
  tagObd2ValueInt_t two[2];
  std::memset(two, 0, sizeof(two));
  tagObd2PidResult_t r{2, two};
  ASSERT_EQ(Obd2LibReadMode1Pid0D(&r), 0);
  EXPECT_EQ(r.nCount, 2);
  EXPECT_EQ(two[0].nValue, two[1].nValue);

  // Freeze frame of the stored code.
  auto ff = ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode2Pid0D);
  // The live speed was above 80 just before, so 72 can only come from the stored frame; a driver
  // that read the current value by mistake would fail here.
  EXPECT_EQ(ff.nValue, 72);
  EXPECT_EQ(ReadOne<tagObd2ValueCode_t>(Obd2LibReadMode2Pid02).usCode, 0x0133);
}

TEST_F(SimDriver, EveryPidReaderGetsAnAnswer) {
  tagSimSettings_t s = Settings(1);
  Start(s, 100000);
  // Done between Start and Connect, so that the car already reports all PIDs when the driver first
  // talks to it.
  stream_->Car().SupportAllPids();
  Connect();
  // The macro builds the name and the function from the same token, so they cannot drift apart: 0C
  // becomes the text "0C" and Obd2LibReadMode1Pid0C.
  struct Reader {
    const char* name;
    int (*fn)(tagObd2PidResult_t*);
  } readers[] = {
#define SIM_READER(p) {#p, Obd2LibReadMode1Pid##p},
      OBD2_FOR_EACH_READER_PID(SIM_READER)
#undef SIM_READER
  };
  for (const Reader& rd : readers) {
    // The readers write different element types, so they share a raw buffer aligned for doubles.
    // Its 256 bytes must hold two elements of the largest type; a new type above 128 bytes needs a
    // larger buffer.
    alignas(8) uint8_t elems[2][128];
    std::memset(elems, 0, sizeof(elems));
    tagObd2PidResult_t r{2, elems};
    EXPECT_EQ(rd.fn(&r), 0) << "PID " << rd.name;
    EXPECT_GE(r.nCount, 1) << "PID " << rd.name;
  }
  // A few with exact expectations from the car's bytes.
  uint8_t d[8];
  stream_->Car().PidData(0, 0x0E, d);
  // The byte is offset by 128 and counts half degrees: 128 means 0 and 148 means 10 degrees.
  EXPECT_FLOAT_EQ(ReadOne<tagObd2ValueFloat_t>(Obd2LibReadMode1Pid0E).fValue, (d[0] - 128) * 0.5f);
  stream_->Car().PidData(0, 0x33, d);
  EXPECT_EQ(ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid33).nValue, d[0]);
  EXPECT_EQ(ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid1C).nValue, 5);  // EOBD
  EXPECT_NEAR(ReadOne<tagObd2ValueFloat_t>(Obd2LibReadMode1Pid3C).fValue, Car().catalystC[0], 1.0);
  EXPECT_NEAR(ReadOne<tagObd2ValueFloat_t>(Obd2LibReadMode1Pid44).fValue, Car().commandedLambda, 0.01);

  // The wide-range sensor's current, from the car's own bytes by the
  // standard's formula ((C * 256 + D) / 256 - 128 mA), and as the car means
  // it: a lean mixture pumps a small positive current, never 100 mA or more.
  for (int pid : {0x34, 0x35}) {
    SCOPED_TRACE(pid);
    const double lambda = Car().lambda;  // brings the car up to now
    ASSERT_EQ(stream_->Car().PidData(0, pid, d), 4);
    const double standard = (d[2] * 256 + d[3]) / 256.0 - 128.0;
    // At lambda 1.0 the first term is 0 and PID 0x35 adds 8 / 256 = 0.03125 mA. In bytes that is C
    // = 128 and D = 8: (32768 + 8) / 256 - 128 gives the same 0.03125. The comparison allows one
    // step of D, which is 1 / 256.
    const double meant = (lambda - 1.0) * 2.0 + (pid & 1) * 8.0 / 256.0;
    EXPECT_NEAR(standard, meant, 1.0 / 256);
    EXPECT_LT(std::fabs(standard), 10.0);
    // The read itself takes a moment of the car's time: its mixture moves a little.
    auto wide = ReadOne<tagObd2ValueFloatDouble_t>(pid == 0x34 ? Obd2LibReadMode1Pid34 : Obd2LibReadMode1Pid35);
    EXPECT_NEAR(wide.dSecond, standard, 0.05);
    EXPECT_NEAR(wide.fFirst, lambda, 0.03);
  }
}

TEST_F(SimDriver, TroubleCodesReadAndClear) {
  for (int proto : {SIM_PROTO_CAN_11_500, SIM_PROTO_ISO9141}) {
    Start(Settings(1, proto), 30000);
    Connect();
    int32_t n = 0;
    uint16_t* codes = nullptr;
    ASSERT_EQ(Obd2LibReadTroubleCodes(&n, &codes), 0);
    ASSERT_EQ(n, 2) << proto;
    // Codes stay in their two-byte form, so 0x0133 is P0133. The order is checked as well.
    EXPECT_EQ(codes[0], 0x0133);
    EXPECT_EQ(codes[1], 0x0420);
    delete[] codes;
    // Set back to null after each delete, so that a read which finds no codes and leaves the
    // pointer alone cannot lead to a second delete of the same array.
    codes = nullptr;
    ASSERT_EQ(Obd2LibReadPendingTroubleCodes(&n, &codes), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(codes[0], 0x0171);
    delete[] codes;
    codes = nullptr;
    EXPECT_EQ(Obd2LibClearTroubleCodes(), 0);
    ASSERT_EQ(Obd2LibReadTroubleCodes(&n, &codes), 0);
    EXPECT_EQ(n, 0);
    delete[] codes;
    codes = nullptr;
    // The clear is checked twice: in the car itself, and through the driver, whose monitor status
    // must now show no codes and the lamp off.
    EXPECT_EQ(stream_->Car().MilOn(), 0);
    auto mon = ReadOne<tagObd2ValueMonitorStatus_t>(Obd2LibReadMode1Pid01);
    EXPECT_EQ(mon.nFlags[0], 0);
    EXPECT_EQ(mon.nFlags[1], 0);
    TearDown();
  }
}

TEST_F(SimDriver, VehicleInformation) {
  for (int proto : {SIM_PROTO_CAN_11_500, SIM_PROTO_ISO9141}) {
    for (int realistic : {0, 1}) {
      Start(Settings(realistic, proto), 30000);
      Connect();
      char vin[OBD2_VIN_BUFFER];
      // Filled with a non-zero pattern so that the terminator has to come from the driver. If it
      // were missing, strnlen would stop at the end of the buffer and the comparison would fail.
      std::memset(vin, 0x55, sizeof(vin));
      EXPECT_EQ(Obd2LibReadVin(vin), 0) << proto << "/" << realistic;
      EXPECT_EQ(std::string(vin, strnlen(vin, sizeof(vin))), stream_->Car().Vin()) << proto << "/" << realistic;
      tagObd2CalIdValue_t cal;
      std::memset(&cal, 0, sizeof(cal));
      // The capacity of 1 counts ECU records, not identifiers: the single record holds two of
      // them, counted by its own nCount.
      tagObd2PidResult_t r{1, &cal};
      EXPECT_EQ(Obd2LibReadCalId(&r), 0);
      ASSERT_EQ(cal.nCount, 2) << proto << "/" << realistic;
      // Takes exactly 16 characters, so the check does not depend on a terminator after the
      // identifier.
      EXPECT_EQ(std::string(cal.szIds[0], 16), stream_->Car().CalIds()[0]);
      tagObd2CvnValue_t cvn;
      std::memset(&cvn, 0, sizeof(cvn));
      tagObd2PidResult_t rc{1, &cvn};
      EXPECT_EQ(Obd2LibReadCvn(&rc), 0);
      ASSERT_EQ(cvn.nCount, 2);
      char want[16];
      // The driver gives the number as eight upper-case hex digits with leading zeros, so 0x1A2B
      // would read 00001A2B.
      std::snprintf(want, sizeof(want), "%08X", stream_->Car().Cvns()[1]);
      EXPECT_STREQ(cvn.szCvns[1], want);
      // The legacy reads switch headers on and back off.
      EXPECT_EQ(stream_->Adapter().Headers(), 0);
      TearDown();
    }
  }
}

TEST_F(SimDriver, OxygenSensorAndOnBoardTests) {
  // Legacy bus: service 05 and the legacy service 06.
  Start(Settings(1, SIM_PROTO_ISO9141), 30000);
  Connect();
  tagObd2PidResult_t sup{0, nullptr};
  ASSERT_EQ(Obd2LibReadMode5Tests(1, &sup), 0);
  ASSERT_EQ(sup.nCount, 1);
  EXPECT_EQ(Obd2LibCountMode5Supported(&sup), 10);
  Obd2FreeSupportList(&sup);
  tagObd2O2TestValue_t o2[1];
  std::memset(o2, 0, sizeof(o2));
  tagObd2PidResult_t r5{1, o2};
  ASSERT_EQ(Obd2LibReadMode5Test(1, 0x01, &r5), 0);
  EXPECT_NEAR(o2[0].fValue, 0.72f, 1e-5);
  // This is 255 steps of 0.005, the top of a one-byte range; the value 0.72 is 144 of the same
  // steps.
  EXPECT_FLOAT_EQ(o2[0].fMax, 1.275f);
  // nCount is both input and output, so the capacity is set again before the structure is reused.
  r5.nCount = 1;
  ASSERT_EQ(Obd2LibReadMode5Test(1, 0x05, &r5), 0);
  EXPECT_NEAR(o2[0].fValue, 0.1f, 1e-5);
  EXPECT_NEAR(o2[0].fMin, 0.04f, 1e-5);
  EXPECT_NEAR(o2[0].fMax, 0.2f, 1e-5);
  ASSERT_EQ(Obd2LibReadMode6Supported(&sup), 0);
  EXPECT_EQ(Obd2LibCountMode6Supported(&sup), 3);
  Obd2FreeSupportList(&sup);
  tagObd2Mode6TestList_t tl;
  std::memset(&tl, 0, sizeof(tl));
  tagObd2PidResult_t r6{1, &tl};
  ASSERT_EQ(Obd2LibReadMode6Test(0x01, &r6), 0);
  ASSERT_EQ(tl.nCount, 2);
  EXPECT_EQ(tl.pTests[1].ucCompId, 1);
  EXPECT_EQ(tl.pTests[1].nValue, 100);
  EXPECT_EQ(tl.pTests[1].nLimit, 50);
  // With 0 the limit is a minimum, so the value 100 against the limit 50 is a passed test.
  EXPECT_EQ(tl.pTests[1].nLimitIsMax, 0);
  // The test array inside the list belongs to the caller and is freed directly;
  // Obd2FreeSupportList is only used here for the support reads.
  delete[] tl.pTests;
  TearDown();

  // CAN: the ISO 15765 form of service 06, a multi-frame answer.
  Start(Settings(1), 30000);
  Connect();
  ASSERT_EQ(Obd2LibReadCanMode6Supported(&sup), 0);
  EXPECT_EQ(Obd2LibCountCanMode6Supported(&sup), 3);
  Obd2FreeSupportList(&sup);
  tagObd2CanMode6TestList_t ct;
  std::memset(&ct, 0, sizeof(ct));
  tagObd2PidResult_t rc{1, &ct};
  ASSERT_EQ(Obd2LibReadCanMode6Test(0x01, &rc), 0);
  ASSERT_EQ(ct.nCount, 2);
  EXPECT_EQ(ct.pTests[0].ucMonitorId, 0x01);
  EXPECT_EQ(ct.pTests[0].ucUnitScaling, 0x0A);
  // Values and limits are the raw 16-bit numbers, here 2860, with the scaling identifier kept
  // beside them and not applied.
  EXPECT_EQ(ct.pTests[0].usValue, 0x0B2C);
  EXPECT_EQ(ct.pTests[1].usMax, 0x012C);
  delete[] ct.pTests;
}

TEST_F(SimDriver, FaultsMakeSingleExchangesFailAndTheNextOneWorks) {
  Start(Settings(1));
  Connect();
  // Both faults leave the driver without a complete answer: one sends nothing, the other omits the
  // prompt that ends it.
  for (int kind : {SIM_FAULT_DROP_ANSWER, SIM_FAULT_MISSING_PROMPT}) {
    stream_->InjectFault(kind, 1);
    tagObd2ValueInt_t v[1];
    std::memset(v, 0, sizeof(v));
    tagObd2PidResult_t r{1, v};
    EXPECT_EQ(Obd2LibReadMode1Pid0D(&r), -1) << kind;
    // A late answer must not be taken for the next one: the next read works.
    r.nCount = 1;
    // Asks for a different PID than the failed read, so that a leftover speed answer could not
    // pass as the engine speed.
    EXPECT_EQ(Obd2LibReadMode1Pid0C(&r), 0) << kind;
    EXPECT_NEAR(v[0].nValue, Car().rpm, 60);
  }
  // A split answer is still understood.
  stream_->InjectFault(SIM_FAULT_SPLIT, 1);
  auto speed = ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid0D);
  EXPECT_NEAR(speed.nValue, Car().speedKmh, 1.0);
  // A lost link fails the exchange without waiting for ever.
  stream_->InjectFault(SIM_FAULT_LINK_LOSS, 1);
  tagObd2ValueInt_t v[1];
  tagObd2PidResult_t r{1, v};
  EXPECT_EQ(Obd2LibReadMode1Pid0D(&r), -1);
  // The link stays down after the fault; nothing in the failed read brings it back.
  EXPECT_EQ(chunnel_->IsConnected(), 0);
}

// Random faults of every kind on a long session: the driver fails single
// exchanges but never crashes, and reads well again once the faults stop.
TEST_F(SimDriver, SurvivesRandomFaults) {
  tagSimSettings_t s = Settings(1);
  // A fixed seed together with the test clock keeps the run repeatable, which the pass and fail
  // counts at the end rely on.
  s.seed = 99;
  // 40 in a thousand is a chance of 4 % for each kind of fault.
  for (int k = 0; k < SIM_FAULT_COUNT; ++k) s.faultPermille[k] = 40;
  s.jitterMs = 80;
  Start(s, 50000);
  // The results are ignored, unlike in Connect, because a random fault may hit these exchanges
  // too.
  Obd2LibInitAdapter();
  Obd2LibDetectProtocol();
  int ok = 0, failed = 0;
  for (int i = 0; i < 400; ++i) {
    // A lost link stays lost until the test restores it. Without this step, one such fault would
    // make the rest of the session fail.
    if (!stream_->IsLinkUp()) {
      stream_->SetLinkUp(1);
      Obd2LibInitAdapter();
    }
    tagObd2ValueInt_t v[2];
    std::memset(v, 0, sizeof(v));
    tagObd2PidResult_t r{2, v};
    // Mixes two PIDs, 134 engine speed reads and 266 speed reads, so an answer left over from one
    // request can meet a request for another.
    int rc = (i % 3 == 0) ? Obd2LibReadMode1Pid0C(&r) : Obd2LibReadMode1Pid0D(&r);
    (rc == 0 ? ok : failed) += 1;
    // Eight times in the run the longer answers are read as well. They may fail; what counts is
    // that the number of codes stays within bounds and the array can be freed.
    if (i % 50 == 0) {
      char vin[OBD2_VIN_BUFFER] = {0};
      Obd2LibReadVin(vin);
      int32_t n = 0;
      uint16_t* codes = nullptr;
      Obd2LibReadTroubleCodes(&n, &codes);
      EXPECT_LE(n, 128);
      delete[] codes;
    }
  }
  // The two counts add up to 400. The first bound shows that the driver recovers, the second that
  // faults really happened, so the test cannot pass on an undisturbed run.
  EXPECT_GT(ok, 250);
  EXPECT_GT(failed, 10);
  // Faults off: every read works again.
  TearDown();
  // Uses a new simulator and a new driver session, not the old one with its faults switched off.
  tagSimSettings_t clean = Settings(1);
  Start(clean, 50000);
  Connect();
  for (int i = 0; i < 20; ++i) {
    auto speed = ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid0D);
    EXPECT_NEAR(speed.nValue, Car().speedKmh, 1.0);
  }
}

TEST_F(SimDriver, LatencyAndSearchingAreWaitedFor) {
  tagSimSettings_t s = Settings(1);
  s.latencyMs = 120;
  s.jitterMs = 60;
  // The search lasts as long as nine of the transport's 200 ms read waits, so detection succeeds
  // only if the driver keeps reading after empty reads.
  s.searchDelayMs = 1800;
  Start(s);
  Connect();
  auto rpm = ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid0C);
  EXPECT_NEAR(rpm.nValue, Car().rpm, 60);
}

namespace {
// Keeps the reported percentages in order, so the test can check that a download starts at 0 and
// ends at 100.
struct Progress : IObd2DeviceTourFileTransferListener {
  std::vector<int32_t> seen;
  void OnProgress(int32_t percent, const tagOBD2DeviceTourRecordIdx_t*) override { seen.push_back(percent); }
};
}  // namespace

TEST_F(SimDriver, DeviceFilesListDownloadDelete) {
  Start(Settings(1), 1000);
  Connect();
  const char* vid = "k3Xz90Ab";
  EXPECT_EQ(Obd2LibDeviceSetTime(86400), 0);
  EXPECT_EQ(Obd2LibDeviceSetVehicleID(vid), 0);
  EXPECT_EQ(stream_->Adapter().Files().VehicleId(), vid);
  tagObd2DevicePidList_t* list = new tagObd2DevicePidList_t;
  std::memset(list, 0, sizeof(*list));
  // nCount must match the number of items filled in below; the rest of the list stays zero.
  list->nCount = 12;
  const int pids[12] = {0x0D, 0x04, 0x05, 0x06, 0x07, 0x0B, 0x0E, 0x0F, 0x10, 0x11, 0x2F, 0x33};
  for (int i = 0; i < 12; ++i) list->items[i] = {1, pids[i], i == 0 ? 1 : 2};
  EXPECT_EQ(Obd2LibDeviceSetPidList(list), 0);
  delete list;
  EXPECT_EQ(stream_->Adapter().Files().List().size(), 12u);
  char id[32];
  EXPECT_EQ(Obd2LibDeviceGetID(id), 0);
  // A search from the back that may start only at position 0 is a test for the prefix.
  EXPECT_EQ(std::string(id).rfind("YX", 0), 0u);

  std::string name1 = stream_->Adapter().AddRecordedTour(vid, 300);
  std::string name2 = stream_->Adapter().AddRecordedTour(vid, 90);
  // A tour of another vehicle, which the listing for vid must leave out: three files are stored
  // and two are expected.
  stream_->Adapter().AddRecordedTour("other000", 60);
  // (Find after the last addition: adding may move the stored files.)
  const SimTourFile* f1 = stream_->Adapter().Files().Find(vid, name1);
  ASSERT_NE(f1, nullptr);

  int32_t count = 0;
  tagOBD2DeviceTourRecordIdx_t* recs = nullptr;
  ASSERT_EQ(Obd2LibDeviceGetFileStatByVehicleID(vid, &count, &recs), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::string(recs[0].szName), name1);
  EXPECT_EQ(recs[0].uiSize, f1->bytes.size());
  // The first eight characters of the file name are the start time in hex: 6553F100 would be
  // 1700000000.
  EXPECT_EQ(recs[0].uiStamp, std::strtoul(name1.substr(0, 8).c_str(), nullptr, 16));
  EXPECT_EQ(stream_->Adapter().Echo(), 1);  // restored after the list

  Progress prog;
  int32_t nv = 0;
  tagObd2DeviceValue_t* values = nullptr;
  ASSERT_EQ(Obd2LibDeviceGetFileByVehicleIDAndFileIdx(vid, &recs[0], &prog, &nv, &values), 0);
  // 300 s: 300 speed samples and 150 of each other PID, plus the two code frames.
  int speedSamples = 0, codeFrames = 0, maxSpeed = 0;
  // Guarded because the array may be null if nothing was decoded.
  uint32_t firstTime = values ? values[0].uiTime : 0;
  for (int32_t i = 0; i < nv; ++i) {
    if (values[i].uiKind == 1 && values[i].uiPid == 0x0D && values[i].values.nCount == 1) {
      ++speedSamples;
      maxSpeed = std::max(maxSpeed, static_cast<tagObd2ValueInt_t*>(values[i].values.pData)->nValue);
    }
    // One element of kind 3 carries both stored codes, hence one frame counted and an nCount of 2
    // inside it.
    if (values[i].uiKind == 3) {
      ++codeFrames;
      ASSERT_EQ(values[i].values.nCount, 2);
      EXPECT_EQ(static_cast<uint16_t*>(values[i].values.pData)[0], 0x0133);
    }
  }
  EXPECT_EQ(speedSamples, 300);
  EXPECT_EQ(codeFrames, 1);
  EXPECT_EQ(maxSpeed, 60);
  EXPECT_EQ(firstTime, recs[0].uiStamp);
  ASSERT_FALSE(prog.seen.empty());
  EXPECT_EQ(prog.seen.front(), 0);
  EXPECT_EQ(prog.seen.back(), 100);
  // Needs the count as well, because the values carry data arrays of their own.
  Obd2LibFreeValues(nv, values);
  EXPECT_EQ(stream_->Adapter().Echo(), 1);

  // The name is read from the listing, so recs must not be freed before both delete calls are
  // done.
  EXPECT_EQ(Obd2LibDeviceDelFileByVehicleID(vid, recs[0].szName), 0);
  EXPECT_EQ(Obd2LibDeviceDelFileByVehicleID(vid, recs[0].szName), -1);  // gone
  delete[] recs;
  recs = nullptr;
  count = 0;
  ASSERT_EQ(Obd2LibDeviceGetFileStatByVehicleID(vid, &count, &recs), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(std::string(recs[0].szName), name2);
  delete[] recs;

  // After the transfers ordinary requests still work.
  auto rpm = ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid0C);
  EXPECT_NEAR(rpm.nValue, Car().rpm, 60);
}

// With another adapter name the maker's commands must fail with -1, while the ordinary connection
// in Connect still works.
TEST_F(SimDriver, MakerCommandsRefusedByOtherAdapters) {
  tagSimSettings_t s = Settings(1);
  std::snprintf(s.name, sizeof(s.name), "%s", "OBDII");
  Start(s);
  Connect();
  EXPECT_EQ(chunnel_->IsYarxDevice(), 0);
  EXPECT_EQ(Obd2LibDeviceSetTime(100), -1);
  int32_t count = 0;
  tagOBD2DeviceTourRecordIdx_t* recs = nullptr;
  EXPECT_EQ(Obd2LibDeviceGetFileStatByVehicleID("abcdefgh", &count, &recs), -1);
  // The pointer starts as null, so this is harmless when the refused call has not touched it.
  delete[] recs;
}

// Protocol-level tests of the simulated adapter: bytes in, bytes out, on a
// clock the test passes in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/adapter_sim/CSimAdapter.h"

using namespace adapter_sim;

namespace {

// Couples an adapter with a hand-driven clock. Time stands still between calls to At, so a test
// can read a value from the car model and then expect the same value in the adapter's answer.
struct Sim {
  explicit Sim(const tagSimSettings_t& s, uint32_t start = 1000) : now(start), a(s, start) {}
  // Sends one command line and returns everything that is due by now.
  std::string Cmd(const std::string& c) {
    // The carriage return ends a command; the adapter acts on the line once it arrives.
    std::string l = c + "\r";
    a.Write(reinterpret_cast<const uint8_t*>(l.data()), static_cast<int32_t>(l.size()), now);
    return Drain();
  }
  // Reads until nothing more is due at the current time. Output scheduled for later stays in the
  // adapter and comes with a Drain after At has moved the clock.
  std::string Drain() {
    std::string out;
    uint8_t buf[4096];
    for (;;) {
      int32_t k = a.Read(buf, sizeof(buf), now);
      if (k <= 0) break;
      out.append(reinterpret_cast<char*>(buf), static_cast<size_t>(k));
    }
    return out;
  }
  // Takes an absolute time; steps are written as At(now + n).
  void At(uint32_t ms) { now = ms; a.Advance(now); }
  uint32_t now;
  CSimAdapter a;
};

// The plain dialogue: as the tests below show, no line feeds after a reset, no SEARCHING line and
// a single ECU answering 0100.
tagSimSettings_t Textbook() {
  tagSimSettings_t s;
  SimSettingsTextbook(&s);
  return s;
}

// The settings with the habits of real devices: line feeds after a reset, a SEARCHING line on the
// first request and two ECUs answering 0100.
tagSimSettings_t Realistic() {
  tagSimSettings_t s;
  SimSettingsDefault(&s);
  return s;
}

// Puts blanks between the bytes but none at the end, so the callers add the trailing one of an
// answer line themselves. The longest piece, a blank and two digits, fills t with its terminator.
std::string HexOf(const uint8_t* b, int n) {
  std::string s;
  char t[4];
  for (int i = 0; i < n; ++i) {
    std::snprintf(t, sizeof(t), i ? " %02X" : "%02X", b[i]);
    s += t;
  }
  return s;
}

// Decodes the frames of a tour stream: (kind, pid, data) per frame whose
// checksum holds.
struct Frame {
  uint32_t time;
  uint8_t kind, pid;
  std::vector<uint8_t> data;
};
// A frame runs from 0xBB to 0xEE. Inside it these two values and 0xAA are escaped as 0xAA plus a
// code byte, so a bare 0xEE is the end of the frame.
std::vector<Frame> DecodeStream(const std::vector<uint8_t>& s) {
  std::vector<Frame> out;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != 0xBB) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    std::vector<uint8_t> c;
    while (j < s.size() && s[j] != 0xEE) {
      if (s[j] == 0xAA && j + 1 < s.size()) {
        // AA 0A stands for AA and AA 0B for BB; any other second byte is taken as EE.
        c.push_back(static_cast<uint8_t>(s[j + 1] == 0x0A ? 0xAA : s[j + 1] == 0x0B ? 0xBB : 0xEE));
        j += 2;
      } else {
        c.push_back(s[j++]);
      }
    }
    // Moves past the frame before it is checked, so a rejected one is skipped whole.
    i = j + 1;
    // Nine is the smallest frame: a leading 02, four time bytes, kind, pid, data length and the
    // checksum, with no data.
    if (c.size() < 9 || c[0] != 0x02) continue;
    uint32_t sum = 0;
    for (size_t k = 0; k + 1 < c.size(); ++k) sum += c[k];
    // The last byte is the low byte of the sum of the bytes before it. For 02 00 00 00 05 01 0D 03
    // 41 0D 3A the sum is A0, and the size with the checksum is 12, the data length 3 plus 9.
    if (static_cast<uint8_t>(sum) != c.back() || c.size() != static_cast<size_t>(c[7]) + 9u) continue;
    Frame f;
    // The time is stored with its highest byte first.
    f.time = (uint32_t(c[1]) << 24) | (uint32_t(c[2]) << 16) | (uint32_t(c[3]) << 8) | c[4];
    f.kind = c[5];
    f.pid = c[6];
    f.data.assign(c.begin() + 8, c.end() - 1);
    out.push_back(f);
  }
  return out;
}

}  // namespace

// The order of the commands matters: ATDPN can name protocol 6 because 0100 has connected before,
// with the A marking automatic selection, and ATE0 is still echoed itself because it takes effect
// for the next line.
TEST(SimAdapterElm, TextbookSessionExactBytes) {
  Sim s(Textbook());
  EXPECT_EQ(s.Cmd("ATZ"), "ATZ\r\rELM327 v1.5\r\r>");
  EXPECT_EQ(s.Cmd("AT L0"), "AT L0\rOK\r\r>");
  EXPECT_EQ(s.Cmd("AT E1"), "AT E1\rOK\r\r>");
  EXPECT_EQ(s.Cmd("AT H0"), "AT H0\rOK\r\r>");
  EXPECT_EQ(s.Cmd("ATSP 0"), "ATSP 0\rOK\r\r>");
  uint8_t d[4];
  // The expected data is taken from the car model, as the bytes depend on its state. PidData takes
  // the ECU and the PID and returns the number of bytes.
  ASSERT_EQ(s.a.Car().PidData(0, 0x00, d), 4);
  EXPECT_EQ(s.Cmd("0100"), "0100\r41 00 " + HexOf(d, 4) + " \r\r>");
  EXPECT_EQ(s.Cmd("ATDPN"), "ATDPN\rA6\r\r>");
  EXPECT_EQ(s.Cmd("ATE0"), "ATE0\rOK\r\r>");
  ASSERT_EQ(s.a.Car().PidData(0, 0x0C, d), 2);
  EXPECT_EQ(s.Cmd("010C"), "41 0C " + HexOf(d, 2) + " \r\r>");
  EXPECT_EQ(s.Cmd("01FF"), "NO DATA\r\r>");
  EXPECT_EQ(s.Cmd("hello"), "?\r\r>");
  EXPECT_EQ(s.Cmd("AT BOGUS"), "?\r\r>");
}

TEST(SimAdapterElm, RealAdapterQuirks) {
  Sim s(Realistic());
  // Echo and line feeds are on after reset; the first request searches; two
  // ECUs answer the support request.
  EXPECT_EQ(s.Cmd("ATZ"), "ATZ\r\n\r\nELM327 v1.5\r\n\r\n>");
  uint8_t e[4], t[4];
  s.a.Car().PidData(0, 0, e);
  s.a.Car().PidData(1, 0, t);
  EXPECT_EQ(s.Cmd("0100"), "0100\r\nSEARCHING...\r\n41 00 " + HexOf(e, 4) + " \r\n41 00 " + HexOf(t, 4) +
                               " \r\n\r\n>");
  // No search the second time; line feeds off.
  EXPECT_EQ(s.Cmd("ATL0"), "ATL0\r\nOK\r\r>");
  std::string again = s.Cmd("0100");
  EXPECT_EQ(again.find("SEARCHING"), std::string::npos);
  // The engine ECU first unless configured otherwise.
  tagSimSettings_t r = Realistic();
  // With this switch the second ECU's line has to come before the engine ECU's in the same answer.
  r.secondEcuFirst = 1;
  Sim s2(r);
  std::string a2 = s2.Cmd("0100");
  EXPECT_LT(a2.find("41 00 " + HexOf(t, 4)), a2.find("41 00 " + HexOf(e, 4)));
}

// The headers differ by bus. On CAN, 7E8 is followed by the length 06, which counts 41 00 and four
// data bytes; with headers off this length disappears too. On protocol 5 the length sits in the
// first header byte, 80 + 6 = 86.
TEST(SimAdapterElm, HeadersSpacesAndProtocolsTable) {
  struct Case {
    int proto;
    int headers, spaces;
    const char* expectStart;  // of the 0100 answer line of the engine ECU
  } cases[] = {
      {6, 1, 1, "7E8 06 41 00 "}, {6, 1, 0, "7E80641"},      {7, 1, 1, "18 DA F1 10 06 41 00 "},
      {3, 1, 1, "48 6B 10 41 00 "}, {1, 1, 1, "41 6B 10 41 00 "}, {5, 1, 1, "86 F1 10 41 00 "},
      {6, 0, 0, "4100"},          {3, 0, 1, "41 00 "},
  };
  for (const Case& c : cases) {
    tagSimSettings_t st = Textbook();
    st.protocol = c.proto;
    Sim s(st);
    s.Cmd("ATE0");
    s.Cmd(c.headers ? "ATH1" : "ATH0");
    s.Cmd(c.spaces ? "ATS1" : "ATS0");
    std::string a = s.Cmd("0100");
    // A search from the back limited to position 0 is a test for the start of the string.
    EXPECT_EQ(a.rfind(c.expectStart, 0), 0u) << "protocol " << c.proto << ": " << a;
  }
}

// A VIN of 17 characters does not fit one message on the older buses, so it comes in five messages
// of four data bytes, 20 in total, each with its own number and checksum.
TEST(SimAdapterElm, LegacyChecksumsAreRight) {
  tagSimSettings_t st = Textbook();
  st.protocol = SIM_PROTO_ISO9141;
  Sim s(st);
  s.Cmd("ATE0");
  s.Cmd("ATH1");
  std::string a = s.Cmd("0902");
  // Five messages, each "48 6B 10 49 02 0n d d d d cs".
  int lines = 0;
  size_t p = 0;
  while ((p = a.find("48 6B 10 49 02", p)) != std::string::npos) {
    unsigned b[11];
    ASSERT_EQ(std::sscanf(a.c_str() + p, "%x %x %x %x %x %x %x %x %x %x %x", &b[0], &b[1], &b[2], &b[3], &b[4],
                          &b[5], &b[6], &b[7], &b[8], &b[9], &b[10]),
              11);
    unsigned sum = 0;
    for (int i = 0; i < 10; ++i) sum += b[i];
    // The checksum is the low byte of the sum of the ten bytes before it. In the first message 48
    // + 6B + 10 + 49 + 02 + 01 already gives 10F, so 0F goes into the result together with the
    // data bytes.
    EXPECT_EQ(sum & 0xFF, b[10]);
    EXPECT_EQ(b[5], unsigned(lines + 1));
    ++lines;
    // Steps off the start of this match, otherwise the next search would find it again.
    ++p;
  }
  EXPECT_EQ(lines, 5);
}

TEST(SimAdapterElm, MultiFrameVinLayouts) {
  const std::string vin = "1D4GP00R55B123456";
  {
    Sim s(Textbook());
    s.a.Car().SetVin(vin);
    EXPECT_EQ(s.Cmd("0902"),
              "0902\r014 \r0: 49 02 01 31 44 34 \r1: 47 50 30 30 52 35 35 \r2: 42 31 32 33 34 35 36 \r\r>");
  }
  {
    // A real adapter: no blank behind the count line.
    tagSimSettings_t st = Realistic();
    // Line feeds and the search message are switched off so that the missing blank after the count
    // is the one difference from the textbook answer.
    st.linefeedsAfterReset = 0;
    st.searchingOnFirst = 0;
    Sim s(st);
    s.a.Car().SetVin(vin);
    EXPECT_EQ(s.Cmd("0902"),
              "0902\r014\r0: 49 02 01 31 44 34 \r1: 47 50 30 30 52 35 35 \r2: 42 31 32 33 34 35 36 \r\r>");
    s.Cmd("ATS0");
    EXPECT_EQ(s.Cmd("0902"), "0902\r014\r0:490201314434\r1:47503030523535\r2:42313233343536\r\r>");
    s.Cmd("ATS1");
    s.Cmd("ATH1");
    EXPECT_EQ(s.Cmd("0902"),
              "0902\r7E8 10 14 49 02 01 31 44 34 \r7E8 21 47 50 30 30 52 35 35 \r7E8 22 42 31 32 33 34 35 36 \r\r>");
  }
}

// On CAN the answer has a count byte before the codes: 43 02, then 0133 and 0420. In the 0101
// answer, 82 combines the lamp bit 80 with the count 2. The order of the commands matters, since
// 04 empties the stored and pending lists and drops the freeze frame that 020C00 reads.
TEST(SimAdapterElm, TroubleCodesReadAndClear) {
  Sim s(Textbook());
  s.Cmd("ATE0");
  EXPECT_EQ(s.Cmd("03"), "43 02 01 33 04 20 \r\r>");
  EXPECT_EQ(s.Cmd("07"), "47 01 01 71 \r\r>");
  EXPECT_EQ(s.Cmd("0A"), "4A 01 01 33 \r\r>");
  EXPECT_EQ(s.Cmd("0101").substr(0, 9), "41 01 82 ");  // lamp on, two codes
  EXPECT_EQ(s.Cmd("020C00").substr(0, 8), "42 0C 00");
  EXPECT_EQ(s.Cmd("04"), "44 \r\r>");
  EXPECT_EQ(s.Cmd("03"), "43 00 \r\r>");
  EXPECT_EQ(s.Cmd("07"), "47 00 \r\r>");
  EXPECT_EQ(s.Cmd("0A"), "4A 01 01 33 \r\r>");  // permanent codes stay
  EXPECT_EQ(s.Cmd("0101").substr(0, 9), "41 01 00 ");
  EXPECT_EQ(s.Cmd("020C00"), "NO DATA\r\r>");
  EXPECT_EQ(s.Cmd("0131"), "41 31 00 00 \r\r>");  // distance since clear restarts

  // Legacy layout: frames of three codes, padded with zeros.
  tagSimSettings_t st = Textbook();
  st.protocol = SIM_PROTO_ISO9141;
  Sim l(st);
  l.Cmd("ATE0");
  // Four codes need two messages here. There is no count byte; the second message carries 02 00
  // and two empty pairs.
  l.a.Car().SetCodes(3, {0x0133, 0x0134, 0x0135, 0x0200});
  EXPECT_EQ(l.Cmd("03"), "43 01 33 01 34 01 35 \r43 02 00 00 00 00 00 \r\r>");
  // Some cars refuse to clear while the engine runs.
  tagSimSettings_t r = Textbook();
  r.clearRefusedWhileRunning = 1;
  Sim rr(r);
  rr.Cmd("ATE0");
  // A negative answer: 7F, the refused service, then the reason 22, conditions not correct.
  EXPECT_EQ(rr.Cmd("04"), "7F 04 22 \r\r>");
}

// Until a protocol has been found, a silent car gives UNABLE TO CONNECT and ATDPN reports A0.
// After the request with the ignition on has connected, the same silence gives NO DATA.
TEST(SimAdapterElm, EngineOffAnswers) {
  const tagSimDriveSegment_t off[] = {{SIM_PHASE_ENGINE_OFF, 60000, 0}};
  Sim s(Realistic());
  s.a.Car().SetProfile(off, 1);
  s.Cmd("ATE0");
  s.Cmd("ATL0");
  EXPECT_EQ(s.Cmd("0100"), "SEARCHING...\rUNABLE TO CONNECT\r\r>");
  EXPECT_EQ(s.Cmd("ATDPN"), "A0\r\r>");
  s.a.Car().SetIgnitionOnWhenOff(1);
  std::string a = s.Cmd("010C");
  EXPECT_NE(a.find("41 0C 00 00"), std::string::npos) << a;
  s.a.Car().SetIgnitionOnWhenOff(0);
  EXPECT_EQ(s.Cmd("010C"), "NO DATA\r\r>");
}

// The same services are laid out differently on CAN and on the older buses. On CAN, 0601 has 013 =
// 19 bytes: 46 and two results of nine bytes each.
TEST(SimAdapterElm, OtherServices) {
  Sim can(Textbook());
  can.Cmd("ATE0");
  EXPECT_EQ(can.Cmd("0600"), "46 00 C0 00 00 01 \r\r>");
  std::string m = can.Cmd("0601");
  EXPECT_EQ(m.rfind("013 \r0: 46 01 01 0A 0B 2C \r1: 00 00 0D 48 01 05 10 \r", 0), 0u) << m;
  EXPECT_EQ(can.Cmd("0900"), "49 00 55 00 00 00 \r\r>");
  EXPECT_EQ(can.Cmd("050101"), "NO DATA\r\r>");  // not on CAN
  EXPECT_EQ(can.Cmd("0908").substr(0, 5), "023 \r");
  tagSimSettings_t st = Textbook();
  st.protocol = SIM_PROTO_ISO9141;
  Sim leg(st);
  leg.Cmd("ATE0");
  EXPECT_EQ(leg.Cmd("050001"), "45 00 01 FF C0 00 00 \r\r>");
  EXPECT_EQ(leg.Cmd("050101"), "45 01 01 90 \r\r>");
  EXPECT_EQ(leg.Cmd("050501"), "45 05 01 19 0A 32 \r\r>");
  EXPECT_EQ(leg.Cmd("0600"), "46 00 00 C8 00 00 00 \r\r>");
  // The two lines give the same value, 0064 = 100, against its two limits: 0096 = 150 as the upper
  // one and, marked by the high bit in 81, 0032 = 50 as the lower one.
  EXPECT_EQ(leg.Cmd("0601"), "46 01 01 00 64 00 96 \r46 01 81 00 64 00 32 \r\r>");
  EXPECT_EQ(leg.Cmd("0904").substr(0, 24), "49 04 01 4B 56 45 43 \r49");
}

// Walks through one 240 s loop in steps of half a second and checks what must hold at each step:
// the distance does not fall, the fuel level does not rise, and a stopped engine means no speed.
TEST(SimAdapterCar, DriveIsConsistent) {
  CSimCar car(7);
  double lastKm = car.State().distanceKm;
  double lastFuel = car.State().fuelLevelPct;
  for (uint64_t t = 0; t <= 240000; t += 500) {
    car.AdvanceTo(t);
    const tagSimCarState_t& s = car.State();
    if (s.engineOn) {
      EXPECT_GE(s.rpm, 700.0) << t;
      // Standing or barely rolling, the car may be in neutral, so a gear is demanded from 1 km/h
      // on.
      if (s.speedKmh > 1.0) {
        EXPECT_GT(s.gear, 0) << t;
      }
      EXPECT_GT(s.mafGs, 0.0);
    } else {
      EXPECT_EQ(s.rpm, 0.0);
      EXPECT_EQ(s.speedKmh, 0.0);
    }
    EXPECT_GE(s.distanceKm, lastKm);
    EXPECT_LE(s.fuelLevelPct, lastFuel);
    lastKm = s.distanceKm;
    lastFuel = s.fuelLevelPct;
  }
  // The default loop: cruising at 90 around 100 s, engine off from 210 s.
  car.AdvanceTo(100000);
  // The time asked for lies before the 240 s already reached, so this check relies on speed and
  // phase following the requested time backwards as well.
  EXPECT_NEAR(car.State().speedKmh, 90.0, 2.0);
  EXPECT_EQ(car.State().phase, SIM_PHASE_CRUISE);
  car.AdvanceTo(225000);
  EXPECT_EQ(car.State().engineOn, 0);
  // Distance agrees with the speed profile: one loop drives 2.78 km.
  CSimCar c2(7);
  // A fresh car is used because the first one has already moved beyond a single loop; the starting
  // distance is subtracted.
  double start = c2.State().distanceKm;
  c2.AdvanceTo(240000);
  EXPECT_NEAR(c2.State().distanceKm - start, 2.78, 0.1);
  // Coolant warms up while driving.
  EXPECT_GT(c2.State().coolantC, c2.State().ambientC + 20.0);
}

// Faults at 200 per thousand and a jitter of up to 50 ms bring chance into the session. Equal
// seeds must still give equal text, so every random choice has to come from the seed and the
// passed-in clock.
TEST(SimAdapterCar, DeterministicBySeed) {
  auto run = [](uint32_t seed) {
    tagSimSettings_t st;
    SimSettingsDefault(&st);
    st.seed = seed;
    st.faultPermille[SIM_FAULT_GARBLE] = 200;
    st.jitterMs = 50;
    Sim s(st);
    std::string all;
    for (int i = 0; i < 40; ++i) {
      s.At(1000 + static_cast<uint32_t>(i) * 1700);
      all += s.Cmd(i % 2 ? "010C" : "0902");
      // Gives delayed answers time to fall due before the next command is sent.
      s.At(s.now + 100);
      all += s.Drain();
    }
    return all;
  };
  EXPECT_EQ(run(42), run(42));
  EXPECT_NE(run(42), run(43));
  CSimCar a(1), b(2);
  EXPECT_NE(a.Vin(), b.Vin());
  EXPECT_EQ(a.Vin().size(), 17u);
}

// Ties two sources together for both ECUs: a PID has data, signalled by a result of 0 or more,
// exactly when it is reported as supported. Otherwise a host would ask for listed PIDs in vain.
TEST(SimAdapterCar, SupportBitmapsMatchAnswers) {
  CSimCar car(3);
  car.AdvanceTo(90000);
  for (int ecu = 0; ecu < 2; ++ecu) {
    for (int pid = 1; pid <= 0x4E; ++pid) {
      uint8_t d[8];
      int n = car.PidData(ecu, pid, d);
      EXPECT_EQ(n >= 0, car.IsPidSupported(ecu, pid) != 0) << ecu << " " << pid;
    }
  }
  car.SupportAllPids();
  for (int pid = 1; pid <= 0x4E; ++pid) {
    uint8_t d[8];
    EXPECT_GT(car.PidData(0, pid, d), 0) << pid;
  }
}

TEST(SimAdapterTiming, LatencySearchDelayAndWrap) {
  tagSimSettings_t st = Realistic();
  st.latencyMs = 40;
  st.searchDelayMs = 1500;
  st.linefeedsAfterReset = 0;
  // Starting 256 ms before the tick overflows puts the wrap inside the 1000 ms step below, so due
  // times have to be compared by difference and not by size.
  Sim s(st, 0xFFFFFF00u);  // the tick wraps during the session
  EXPECT_EQ(s.Cmd("0100"), "0100\r");  // only the echo so far
  s.At(s.now + 40);
  EXPECT_EQ(s.Drain(), "SEARCHING...\r");
  s.At(s.now + 1000);
  EXPECT_EQ(s.Drain(), "");
  // The answer is due after 40 + 1500 = 1540 ms. The step before ended at 1040 ms, still too
  // early; this one ends at 1580 ms.
  s.At(s.now + 540);
  std::string a = s.Drain();
  EXPECT_EQ(a.rfind("41 00 ", 0), 0u) << a;
  EXPECT_EQ(a.back(), '>');
}

TEST(SimAdapterFaults, EachFaultKind) {
  tagSimSettings_t st = Textbook();
  st.linefeedsAfterReset = 0;
  Sim s(st);
  s.Cmd("ATE0");
  // The second argument is the number of answers affected, so the command after the faulty one is
  // answered normally.
  s.a.InjectFault(SIM_FAULT_DROP_ANSWER, 1);
  EXPECT_EQ(s.Cmd("010D"), "");
  EXPECT_EQ(s.Cmd("010D").back(), '>');  // the next answer is whole again

  s.a.InjectFault(SIM_FAULT_MISSING_PROMPT, 1);
  std::string np = s.Cmd("010D");
  EXPECT_EQ(np.find('>'), std::string::npos);
  EXPECT_EQ(np.rfind("41 0D", 0), 0u);

  s.a.InjectFault(SIM_FAULT_GARBLE, 1);
  std::string clean = s.Cmd("0902");
  // Both compared answers are garbled ones. Garbling keeps the length, and two faults in a row
  // change the text differently.
  s.a.InjectFault(SIM_FAULT_GARBLE, 1);
  std::string garbled = s.Cmd("0902");
  EXPECT_EQ(clean.size(), garbled.size());
  EXPECT_NE(clean, garbled);

  s.a.InjectFault(SIM_FAULT_SPLIT, 1);
  std::string l = "0100\r";
  // Written and read by hand, because Drain would join the pieces and hide the split.
  s.a.Write(reinterpret_cast<const uint8_t*>(l.data()), 5, s.now);
  uint8_t buf[512];
  int32_t k1 = s.a.Read(buf, sizeof(buf), s.now);
  EXPECT_GT(k1, 0);
  EXPECT_EQ(s.a.Read(buf, sizeof(buf), s.now), 0);  // the rest comes later
  s.At(s.now + st.splitGapMs);
  int32_t k2 = s.a.Read(buf + k1, sizeof(buf) - static_cast<size_t>(k1), s.now);
  EXPECT_GT(k2, 0);
  EXPECT_EQ(buf[k1 + k2 - 1], '>');

  s.a.InjectFault(SIM_FAULT_LINK_LOSS, 1);
  EXPECT_EQ(s.Cmd("010D"), "");
  EXPECT_EQ(s.a.IsLinkUp(), 0);
  // While the link is down, the adapter accepts 0 bytes, and it stays down until SetLinkUp.
  EXPECT_EQ(s.a.Write(reinterpret_cast<const uint8_t*>("0100\r"), 5, s.now), 0);
  s.a.SetLinkUp(1);
  EXPECT_EQ(s.Cmd("010D").back(), '>');

  // Random faults at a rate: about the rate, and repeatable.
  tagSimSettings_t r = Textbook();
  r.faultPermille[SIM_FAULT_DROP_ANSWER] = 250;
  Sim rs(r);
  int dropped = 0;
  for (int i = 0; i < 400; ++i)
    if (rs.Cmd("010D").find('>') == std::string::npos) ++dropped;
  // 250 per thousand of 400 requests makes about 100 losses; the limits leave 40 to either side.
  EXPECT_GT(dropped, 60);
  EXPECT_LT(dropped, 140);
}

// The rows build on each other. ATX04 sets four list entries and ATX07 appends a fifth; the
// refused ATX04 and ATX01 further down must leave the list and the clock as they were. Bad
// arguments give a question mark, a well-formed path to a file that does not exist gives ERROR.
TEST(SimAdapterMaker, CommandsAndRefusals) {
  Sim s(Textbook());
  s.Cmd("ATE0");
  struct Case {
    const char* cmd;
    const char* answer;
  } cases[] = {
      {"ATX01 86400", "OK"},        {"ATX11 30", "OK"},          {"ATX12 aZ09bY18", "OK"},
      {"ATX05 110", "OK"},          {"ATX05 000", "OK"},         {"ATX05 12", "?"},
      {"ATX08", "OK"},              {"ATX09", "OK"},             {"ATX28 2000,50", "OK"},
      {"ATX31 256", "OK"},          {"ATX04 010C0001, 010D0001, 010F0001, 011A0001", "OK"},
      {"ATX07 01050010", "OK"},     {"ATX04 010C01", "?"},       {"ATX01 soon", "?"},
      {"ATX29 YARX/aZ09bY18/NOPE.txt", "ERROR"},                 {"ATX77", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(s.Cmd(c.cmd), std::string(c.answer) + "\r\r>") << c.cmd;
  EXPECT_EQ(s.a.Files().VehicleId(), "aZ09bY18");
  ASSERT_EQ(s.a.Files().List().size(), 5u);
  EXPECT_EQ(s.a.Files().List()[4].pid, 0x05);
  // The last four digits of 01050010 are read as decimal, so 0010 is 10.
  EXPECT_EQ(s.a.Files().List()[4].value, 10);
  EXPECT_EQ(s.a.Clock(), 86400u);
  std::string id = s.Cmd("ATX03");
  EXPECT_EQ(id.rfind("YX", 0), 0u);

  tagSimSettings_t other = Textbook();
  // The name decides whether the maker's commands exist: under this one ATX03 is unknown.
  std::snprintf(other.name, sizeof(other.name), "%s", "9H-03");
  Sim o(other);
  o.Cmd("ATE0");
  EXPECT_EQ(o.Cmd("ATX03"), "?\r\r>");
}

TEST(SimAdapterMaker, ListDownloadDeleteWithFlowControl) {
  Sim s(Textbook());
  const std::string vid = "Ab12Cd34";
  std::string name = s.a.AddRecordedTour(vid, 120);
  const SimTourFile* f = s.a.Files().Find(vid, name);
  ASSERT_NE(f, nullptr);
  // More than four blocks of 256 bytes, so the flow control below is really used.
  ASSERT_GT(f->bytes.size(), 1024u);
  s.Cmd("ATX31 256");
  s.Cmd("AT E0");
  std::string list = s.Cmd("ATX25 " + vid);
  EXPECT_EQ(list, name + "," + std::to_string(f->bytes.size()) + "\r\r>");
  EXPECT_EQ(s.Cmd("ATX25 nobody"), "\r>");

  // Download: the echo alone, then 256-byte blocks, each after an "OK".
  std::string cmd = "ATX26 YARX/" + vid + "/" + name;
  std::string l = cmd + "\r";
  s.a.Write(reinterpret_cast<const uint8_t*>(l.data()), static_cast<int32_t>(l.size()), s.now);
  uint8_t buf[1024];
  int32_t k = s.a.Read(buf, sizeof(buf), s.now);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), static_cast<size_t>(k)), cmd + "\r");
  std::vector<uint8_t> stream;
  int acks = 0;
  // The guard ends the loop if the end marker does not arrive. An empty read means the adapter is
  // waiting, and that is the moment to send the next OK.
  for (int guard = 0; guard < 10000; ++guard) {
    k = s.a.Read(buf, sizeof(buf), s.now);
    if (k > 0) {
      EXPECT_LE(k, 256);
      stream.insert(stream.end(), buf, buf + k);
      if (stream.size() >= 4 && std::memcmp(stream.data() + stream.size() - 4, CSimDeviceFiles::kEndMarker, 4) == 0)
        break;
      continue;
    }
    s.a.Write(reinterpret_cast<const uint8_t*>("OK\r"), 3, s.now);
    ++acks;
  }
  ASSERT_EQ(stream.size(), f->bytes.size() + 4);
  // The first block comes without being asked for, so there is one acknowledgement fewer than
  // blocks. A stream of 1024 bytes has four blocks and needs 1023 / 256 = 3.
  EXPECT_EQ(acks, static_cast<int>((stream.size() - 1) / 256));
  // A late acknowledgement is swallowed, and the adapter answers again.
  s.a.Write(reinterpret_cast<const uint8_t*>("OK\r"), 3, s.now);
  EXPECT_EQ(s.Drain(), "");
  EXPECT_EQ(s.Cmd("AT E1"), "OK\r\r>");  // echo was off
  EXPECT_EQ(s.Cmd("0100").rfind("0100\r41 00", 0), 0u);

  std::vector<Frame> frames = DecodeStream(stream);
  ASSERT_GT(frames.size(), 100u);
  EXPECT_EQ(frames[0].kind, 3);
  EXPECT_EQ(frames[1].kind, 7);
  int speedFrames = 0, maxSpeed = 0;
  for (const Frame& fr : frames) {
    if (fr.kind == 1 && fr.pid == 0x0D) {
      ++speedFrames;
      // The data of a speed frame is a complete answer: 41, 0D and the speed in km/h.
      ASSERT_EQ(fr.data.size(), 3u);
      EXPECT_EQ(fr.data[0], 0x41);
      maxSpeed = std::max(maxSpeed, int(fr.data[2]));
    }
    EXPECT_GE(fr.time, frames[0].time);
  }
  EXPECT_EQ(speedFrames, 120);
  EXPECT_GE(maxSpeed, 58);

  // The pointer f is not used from here on, as the file it refers to is deleted.
  EXPECT_EQ(s.Cmd("ATX29 YARX/" + vid + "/" + name), "ATX29 YARX/" + vid + "/" + name + "\rOK\r\r>");
  EXPECT_EQ(s.a.Files().Find(vid, name), nullptr);
  EXPECT_EQ(s.Cmd("ATX26 YARX/" + vid + "/" + name), "ATX26 YARX/" + vid + "/" + name + "\rERROR\r\r>");
}

TEST(SimAdapterMaker, RecordsToursWhileDriving) {
  Sim s(Textbook(), 0);
  s.Cmd("ATE0");
  s.Cmd("ATX12 Zz99Yy88");
  // The last four digits are the interval in seconds: speed every second, coolant every five.
  s.Cmd("ATX04 010D0001, 01050005");
  // One loop of the default drive: the engine stops at 210 s.
  s.At(230000);
  auto files = s.a.Files().Files("Zz99Yy88");
  ASSERT_EQ(files.size(), 1u);
  std::vector<uint8_t> st = files[0]->bytes;
  std::vector<Frame> frames = DecodeStream(st);
  int speed = 0, coolant = 0;
  for (const Frame& fr : frames) {
    speed += fr.kind == 1 && fr.pid == 0x0D;
    coolant += fr.kind == 1 && fr.pid == 0x05;
  }
  EXPECT_EQ(speed, 209);  // seconds 1 to 209
  // Counting from second 1 in steps of five, the samples fall on 1, 6 and so on up to 206, which
  // makes 42.
  EXPECT_EQ(coolant, 42);
  EXPECT_EQ(s.a.IsMakerAdapter(), 1);
}

// Each bad line needs a complete answer with its prompt, or a host would wait for one. The last
// row is a valid request, and it is what the bare carriage return after the table repeats.
TEST(SimAdapterElm, BadInputGetsRefusedNeverACrash) {
  tagSimSettings_t st = Textbook();
  Sim s(st);
  s.Cmd("ATE0");
  struct Case {
    std::string in, out;
  } cases[] = {
      {std::string(400, 'A'), "?\r\r>"},   // far too long
      {"01 0", "NO DATA\r\r>"},            // service 01 without a PID: no ECU answers
      {"0G00", "?\r\r>"},
      {"ATSP Z", "?\r\r>"},
      {"ATX12 " + std::string(40, 'x'), "?\r\r>"},
      {"ATX26 nothing", "ERROR\r\r>"},
      {"ATX04 ,,,", "?\r\r>"},
      {"ATX04 010C0001,010C0001,010C0001,010C0001,010C0001,010C0001,010C0001,010C0001,010C0001,010C0001,"
       "010C0001", "?\r\r>"},  // eleven entries
      {std::string("\x01\x7f\xff", 3), "?\r\r>"},
      {"0100 1", s.Cmd("0100")},   // a trailing answer-count digit is ignored
  };
  for (const Case& c : cases) EXPECT_EQ(s.Cmd(c.in), c.out) << c.in;
  // A bare carriage return repeats the last request.
  EXPECT_EQ(s.Cmd(""), s.Cmd("0100"));
  // A host that never reads: the queue stays bounded and the adapter answers
  // again once read.
  std::string flood;
  // 100000 bytes of requests go in with one Write and without a Read in between.
  for (int i = 0; i < 20000; ++i) flood += "0902\r";
  s.a.Write(reinterpret_cast<const uint8_t*>(flood.data()), static_cast<int32_t>(flood.size()), s.now);
  EXPECT_LE(s.a.QueuedBytes(), 1 << 20);
  s.Drain();
  EXPECT_EQ(s.Cmd("ATI"), "ELM327 v1.5\r\r>");
}

// A PID the car lists but leaves unanswered: it still stands in the support
// answer, asked alone it answers NO DATA, asked with others it is left out of
// the answer; the other PIDs answer as before, and 0 answers it again.
TEST(SimAdapterElm, UnansweredPidAnswersNoDataThoughListed) {
  // The setting has two ways in, the settings at construction and a call on the running adapter;
  // both must behave alike.
  for (const bool bySettings : {false, true}) {
    SCOPED_TRACE(bySettings ? "set in the settings" : "set on the adapter");
    tagSimSettings_t st = Textbook();
    if (bySettings) st.unansweredPid = 0x0D;
    Sim s(st);
    if (!bySettings) s.a.SetUnansweredPid(0x0D);
    ASSERT_EQ(s.Cmd("ATE0"), "ATE0\rOK\r\r>");
    ASSERT_NE(s.a.Car().IsPidSupported(0, 0x0D), 0);
    uint8_t support[4];
    ASSERT_EQ(s.a.Car().PidData(0, 0x00, support), 4);
    EXPECT_EQ(s.Cmd("0100"), "41 00 " + HexOf(support, 4) + " \r\r>");
    // The second byte covers PIDs 09 to 10 from its highest bit down: 09 is 80, 0A is 40, 0B is
    // 20, 0C is 10 and 0D is 08.
    EXPECT_NE(support[1] & 0x08, 0);  // PID 0D listed
    EXPECT_EQ(s.Cmd("010D"), "NO DATA\r\r>");
    uint8_t rpm[2];
    ASSERT_EQ(s.a.Car().PidData(0, 0x0C, rpm), 2);
    EXPECT_EQ(s.Cmd("010C"), "41 0C " + HexOf(rpm, 2) + " \r\r>");
    // CAN takes several PIDs in one request: the unanswered one is left out.
    EXPECT_EQ(s.Cmd("010C0D"), "41 0C " + HexOf(rpm, 2) + " \r\r>");
    s.a.SetUnansweredPid(0);
    uint8_t speed[1];
    ASSERT_EQ(s.a.Car().PidData(0, 0x0D, speed), 1);
    EXPECT_EQ(s.Cmd("010D"), "41 0D " + HexOf(speed, 1) + " \r\r>");
  }
}

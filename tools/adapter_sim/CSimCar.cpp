/*
 * Simulates a car in fixed 100 ms steps and encodes its state as diagnostic data bytes. AdvanceTo
 * runs Step until the requested time is reached, and Step derives the next state from the drive
 * profile, the seed and the previous state. PidData checks the support bitmaps and then lets
 * EncodePid turn that state into bytes; FreezeData does the same with a saved state. Trouble
 * codes, the MIL and the VIN are kept beside the state, so replaying the drive from the start
 * leaves them alone. The on-board test services answer from fixed values.
 */
#include "tools/adapter_sim/CSimCar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/adapter_sim/CSimRandom.h"

namespace adapter_sim {

namespace {

// The same step in seconds and in milliseconds: AdvanceTo counts with kStepMs and Step integrates
// with kStepS, so the two must change together.
constexpr double kStepS = 0.1;
constexpr uint64_t kStepMs = 100;
constexpr double kTankL = 50.0;
constexpr double kIdleRpm = 780.0;

// Default drive: a four-minute loop that starts idling, drives through town
// and on a faster road, stops and rests with the engine off.
const tagSimDriveSegment_t kDefaultProfile[] = {
    {SIM_PHASE_IDLE, 20000, 0},        {SIM_PHASE_ACCELERATE, 12000, 50},
    {SIM_PHASE_CRUISE, 40000, 50},     {SIM_PHASE_ACCELERATE, 10000, 90},
    {SIM_PHASE_CRUISE, 60000, 90},     {SIM_PHASE_BRAKE, 15000, 30},
    {SIM_PHASE_CRUISE, 20000, 30},     {SIM_PHASE_BRAKE, 8000, 0},
    {SIM_PHASE_STOP, 25000, 0},        {SIM_PHASE_ENGINE_OFF, 30000, 0},
};

// The realistic set of service-01 PIDs of the engine ECU.
const int kEnginePids[] = {0x01, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0B, 0x0C, 0x0D, 0x0E,
                           0x0F, 0x10, 0x11, 0x13, 0x14, 0x15, 0x18, 0x19, 0x1C, 0x1F, 0x20, 0x21,
                           0x24, 0x2E, 0x2F, 0x30, 0x31, 0x33, 0x34, 0x3C, 0x3D, 0x40, 0x41, 0x42,
                           0x43, 0x44, 0x45, 0x46, 0x47, 0x49, 0x4A, 0x4C, 0x4D, 0x4E};
// The second ECU lists no PID above 20, so its support chain ends with the first bitmap.
const int kTransPids[] = {0x01, 0x0D};

// Bits run from the highest down, starting at PID 01: PID 0D is index 12, thus byte 1, mask 08.
// PID 00 has no bit, and a bitmap needs 32 bytes to cover PID 256.
void SetBit(uint8_t* bm, int pid, int on) {
  if (pid < 1 || pid > 256) return;
  uint8_t mask = static_cast<uint8_t>(0x80 >> ((pid - 1) % 8));
  if (on)
    bm[(pid - 1) / 8] |= mask;
  else
    bm[(pid - 1) / 8] &= static_cast<uint8_t>(~mask);
}

int GetBit(const uint8_t* bm, int pid) {
  if (pid < 1 || pid > 256) return 0;
  return (bm[(pid - 1) / 8] >> (7 - (pid - 1) % 8)) & 1;
}

// Keep the support PIDs 20, 40 ... set exactly when a higher PID is set.
void FixSupportChain(uint8_t* bm) {
  // Goes from the top down because each support PID is itself in the range below it. With 4C as
  // the highest PID, 40 is set first and then makes 20 set; going upwards, 20 could miss it.
  for (int base = 0xE0; base >= 0x20; base -= 0x20) {
    int any = 0;
    for (int p = base + 1; p <= 256 && p <= base + 0x20; ++p) any |= GetBit(bm, p);
    SetBit(bm, base, any);
  }
}

// Rounds to the nearest integer and saturates, so 300 becomes 255 instead of wrapping to 44.
uint8_t Clamp8(double v) {
  long r = std::lround(v);
  if (r < 0) r = 0;
  if (r > 255) r = 255;
  return static_cast<uint8_t>(r);
}

uint16_t Clamp16(double v) {
  long r = std::lround(v);
  if (r < 0) r = 0;
  if (r > 65535) r = 65535;
  return static_cast<uint16_t>(r);
}

// High byte first. The returned length lets a case in EncodePid return the call directly.
int Put16(uint8_t* out, double v) {
  uint16_t w = Clamp16(v);
  out[0] = static_cast<uint8_t>(w >> 8);
  out[1] = static_cast<uint8_t>(w & 0xFF);
  return 2;
}

// Two's complement, high byte first: -180 Pa at four counts per Pa is -720, sent as FD 30.
int PutS16(uint8_t* out, double v) {
  long r = std::lround(v);
  r = std::clamp(r, -32768L, 32767L);
  uint16_t w = static_cast<uint16_t>(static_cast<int16_t>(r));
  out[0] = static_cast<uint8_t>(w >> 8);
  out[1] = static_cast<uint8_t>(w & 0xFF);
  return 2;
}

// Covers the fraction rate of the remaining gap. With rate = kStepS / T, repeated calls settle
// exponentially with a time constant of about T seconds.
double Approach(double v, double target, double rate) { return v + (target - v) * rate; }

// The service-01 data bytes of one PID from a state; -1 for a PID without data.
int EncodePid(const tagSimCarState_t& s, int pid, int storedCount, int mil, uint16_t freezeCode,
              uint8_t* out) {
  const double pctToA = 255.0 / 100.0;
  // Zero trim is 128: 3.1 % gives 131.97, rounded to 132, and -100 % gives 0.
  auto trim = [](double pct) { return Clamp8(pct * 128.0 / 100.0 + 128.0); };
  switch (pid) {
    case 0x01: {
      // The count is capped at seven bits so that it can't spill into the MIL bit; two stored
      // codes with the MIL on give 82.
      out[0] = static_cast<uint8_t>((mil ? 0x80 : 0) | (std::min(storedCount, 0x7F)));
      // Spark ignition; misfire, fuel system and components supported and complete.
      out[1] = 0x07;
      // The fourth byte uses the same bit positions for monitors that aren't complete yet. Right
      // after ClearCodes it is 25; the 05 part goes after 2 km and the 20 part after 3 minutes.
      out[2] = 0x65;  // catalyst, evaporative system, oxygen sensor, its heater
      // Catalyst and evaporative monitors complete once warmed up and driven.
      out[3] = static_cast<uint8_t>((s.distanceSinceClearKm > 2.0 ? 0x00 : 0x05) |
                                    (s.minutesSinceClear > 3.0 ? 0x00 : 0x20));
      return 4;
    }
    case 0x02:
      out[0] = static_cast<uint8_t>(freezeCode >> 8);
      out[1] = static_cast<uint8_t>(freezeCode & 0xFF);
      return 2;
    case 0x03:
      out[0] = static_cast<uint8_t>(s.fuelSystem);
      out[1] = 0;
      return 2;
    case 0x04: out[0] = Clamp8(s.loadPct * pctToA); return 1;
    case 0x05: out[0] = Clamp8(s.coolantC + 40.0); return 1;
    case 0x06: out[0] = trim(s.stftPct[0]); return 1;
    case 0x07: out[0] = trim(s.ltftPct[0]); return 1;
    case 0x08: out[0] = trim(s.stftPct[1]); return 1;
    case 0x09: out[0] = trim(s.ltftPct[1]); return 1;
    case 0x0A: out[0] = Clamp8(s.engineOn ? 300.0 / 3.0 : 0.0); return 1;
    case 0x0B: out[0] = Clamp8(s.mapKpa); return 1;
    // Quarter revolutions per bit: 2150 rpm is 8600, sent as 21 98.
    case 0x0C: return Put16(out, s.rpm * 4.0);
    case 0x0D: out[0] = Clamp8(s.speedKmh); return 1;
    case 0x0E: out[0] = Clamp8(s.timingDeg * 2.0 + 128.0); return 1;
    case 0x0F: out[0] = Clamp8(s.intakeC + 40.0); return 1;
    case 0x10: return Put16(out, s.mafGs * 100.0);
    case 0x11: out[0] = Clamp8(s.throttlePct * pctToA); return 1;
    case 0x12: out[0] = (s.engineOn && s.runTimeS < 60.0) ? 1 : 4; return 1;
    case 0x13: out[0] = 0x33; return 1;  // bank 1 and 2, sensors 1 and 2
    case 0x14: case 0x15: case 0x16: case 0x17:
    case 0x18: case 0x19: case 0x1A: case 0x1B: {
      int idx = pid - 0x14;  // bank 1 sensors 1-4 then bank 2 sensors 1-4
      // 5 mV per bit, so 0.45 V is 90.
      out[0] = Clamp8(s.o2Volt[idx] / 0.005);
      // Only the upstream sensors trim the mixture.
      int bank = idx / 4;
      // Index 0 and 4 (PIDs 14 and 18) are the upstream sensors; FF marks a sensor that isn't used
      // for trim.
      out[1] = (idx % 4 == 0) ? trim(s.stftPct[bank]) : 0xFF;
      return 2;
    }
    case 0x1C: out[0] = 6; return 1;  // EOBD
    case 0x1D: out[0] = 0x33; return 1;
    case 0x1E: out[0] = 0; return 1;
    case 0x1F: return Put16(out, s.runTimeS);
    case 0x21: return Put16(out, s.distanceMilKm);
    case 0x22: return Put16(out, (s.engineOn ? 420.0 : 0.0) / 0.079);
    case 0x23: return Put16(out, (s.engineOn ? 35000.0 : 0.0) / 10.0);
    case 0x24: case 0x25: case 0x26: case 0x27:
    case 0x28: case 0x29: case 0x2A: case 0x2B: {
      int idx = pid - 0x24;
      // Lambda 1.0 is 80 00; the voltage follows in the second pair of bytes, which is why the
      // length is 4.
      Put16(out, s.lambda * 32768.0);
      Put16(out + 2, s.o2Volt[idx] * 8192.0);
      return 4;
    }
    case 0x2C: out[0] = Clamp8(s.egrPct * pctToA); return 1;
    case 0x2D: out[0] = Clamp8(s.egrErrorPct * 128.0 / 100.0 + 128.0); return 1;
    case 0x2E: out[0] = Clamp8(s.purgePct * pctToA); return 1;
    case 0x2F: out[0] = Clamp8(s.fuelLevelPct * pctToA); return 1;
    case 0x30: out[0] = static_cast<uint8_t>(std::min(s.warmupsSinceClear, 255)); return 1;
    case 0x31: return Put16(out, s.distanceSinceClearKm);
    case 0x32: return PutS16(out, s.evapPa * 4.0);
    case 0x33: out[0] = Clamp8(s.baroKpa); return 1;
    case 0x34: case 0x35: case 0x36: case 0x37:
    case 0x38: case 0x39: case 0x3A: case 0x3B: {
      int idx = pid - 0x34;
      Put16(out, s.lambda * 32768.0);
      // Pump current in mA, 1/256 mA per bit from -128 mA (80 00 is none);
      // lean mixture pumps positive.
      const double milliamps = (s.lambda - 1.0) * 2.0 + (idx & 1) * 8.0 / 256.0;
      // At lambda 1.0 an even index gives 80 00 and an odd one 80 08, from its offset of 8/256 mA.
      Put16(out + 2, (milliamps + 128.0) * 256.0);
      return 4;
    }
    case 0x3C: case 0x3D: case 0x3E: case 0x3F:
      // Tenths of a degree with an offset of 40: 400 C is 4400.
      return Put16(out, (s.catalystC[pid - 0x3C] + 40.0) * 10.0);
    case 0x41: {
      out[0] = 0;
      out[1] = 0x07 | (s.runTimeS > 120.0 ? 0x00 : 0x10);
      out[2] = 0x65;
      out[3] = static_cast<uint8_t>(s.runTimeS > 300.0 ? 0x00 : 0x25);
      return 4;
    }
    case 0x42: return Put16(out, s.batteryV * 1000.0);
    case 0x43: return Put16(out, s.absLoadPct * 255.0 / 100.0);
    case 0x44: return Put16(out, s.commandedLambda * 32768.0);
    // Relative to a closed position of 11 %; the max keeps the value at zero below that.
    case 0x45: out[0] = Clamp8(std::max(0.0, s.throttlePct - 11.0) * pctToA); return 1;
    case 0x46: out[0] = Clamp8(s.ambientC + 40.0); return 1;
    case 0x47: out[0] = Clamp8(s.throttlePct * 0.92 * pctToA); return 1;
    case 0x48: out[0] = Clamp8(s.throttlePct * 0.96 * pctToA); return 1;
    case 0x49: out[0] = Clamp8((14.0 + s.pedalPct * 0.7) * pctToA); return 1;
    case 0x4A: out[0] = Clamp8((7.0 + s.pedalPct * 0.35) * pctToA); return 1;
    case 0x4B: out[0] = Clamp8((7.0 + s.pedalPct * 0.35) * pctToA); return 1;
    case 0x4C: out[0] = Clamp8(s.throttlePct * pctToA); return 1;
    case 0x4D: return Put16(out, s.minutesMilOn);
    case 0x4E: return Put16(out, s.minutesSinceClear);
    default: return -1;
  }
}

}  // namespace

CSimCar::CSimCar(uint32_t seed) : seed_(seed) {
  profile_.assign(std::begin(kDefaultProfile), std::end(kDefaultProfile));
  profileLenMs_ = 0;
  for (const auto& s : profile_) profileLenMs_ += static_cast<uint64_t>(s.durationMs);
  std::memset(supported_, 0, sizeof(supported_));
  for (int p : kEnginePids) SetBit(supported_[0], p, 1);
  for (int p : kTransPids) SetBit(supported_[1], p, 1);
  FixSupportChain(supported_[0]);
  FixSupportChain(supported_[1]);

  // Vehicle information: a VIN whose serial part comes from the seed.
  char vin[32];
  // Nine fixed characters and eight digits make the 17 of a VIN; the modulo keeps a large seed
  // from adding digits.
  std::snprintf(vin, sizeof(vin), "WKV5SM1C0%08u", seed % 100000000u);
  vin_ = vin;
  calIds_ = {"KVECM0412A01SIM1", "KVEVAP01B02SIM00"};
  cvns_ = {0x1A2B3C4Du ^ (seed & 0xFFFFu), 0x5E6F7081u};
  ipt_.clear();
  for (int i = 0; i < 16; ++i)
    ipt_.push_back(static_cast<uint16_t>(i % 2 == 0 ? 120 + i * 3 : 410 + i * 2));
  // Must run before the freeze frame is copied from st_, which gets its starting values here.
  Reset();
  stored_ = {0x0133, 0x0420};
  pending_ = {0x0171};
  permanent_ = {0x0133};
  milOn_ = 1;
  // The freeze frame of P0133, taken on an earlier drive.
  freeze_ = st_;
  freezeCode_ = 0x0133;
  hasFreeze_ = 1;
  freeze_.engineOn = 1;
  freeze_.coolantC = 88.0;
  freeze_.intakeC = 31.0;
  freeze_.rpm = 2150.0;
  freeze_.speedKmh = 72.0;
  freeze_.loadPct = 46.3;
  freeze_.throttlePct = 21.2;
  freeze_.stftPct[0] = 3.1;
  freeze_.ltftPct[0] = 7.8;
  freeze_.mapKpa = 52.0;
  freeze_.fuelSystem = 2;
  // Runs step 0, so the car is already idling with valid readings before the first outside call to
  // AdvanceTo.
  AdvanceTo(0);
}

// Returns the number of segments; segs may be null. The array is static, so the caller must not
// free it.
int32_t CSimCar::DefaultProfile(const tagSimDriveSegment_t** segs) {
  if (segs) *segs = kDefaultProfile;
  return static_cast<int32_t>(sizeof(kDefaultProfile) / sizeof(kDefaultProfile[0]));
}

// The segments are copied, and those without a positive duration are dropped. If none is left, or
// segs is null, the default drive is used, so the profile is never empty and its length never
// zero, as Step needs.
void CSimCar::SetProfile(const tagSimDriveSegment_t* segs, int32_t n) {
  profile_.clear();
  profileLenMs_ = 0;
  if (segs && n > 0) {
    for (int32_t i = 0; i < n; ++i)
      if (segs[i].durationMs > 0) profile_.push_back(segs[i]);
  }
  if (profile_.empty()) profile_.assign(std::begin(kDefaultProfile), std::end(kDefaultProfile));
  for (const auto& s : profile_) profileLenMs_ += static_cast<uint64_t>(s.durationMs);
  // The new drive starts at time 0, but no step has run yet: the engine reads as off until the
  // next AdvanceTo.
  Reset();
}

// Goes back to before step 0 without touching codes, MIL, VIN or support bitmaps. The memset
// requires st_ to remain a plain struct, with no members that own memory.
void CSimCar::Reset() {
  std::memset(&st_, 0, sizeof(st_));
  step_ = 0;
  // No real segment has this index, so the first Step always records its starting speed.
  segIdx_ = -1;
  segStartKmh_ = 0;
  // The seed varies the start: 18 to 24 C outside here, and 55 to 84 % fuel below.
  st_.ambientC = 18.0 + (seed_ % 7);
  st_.coolantC = st_.ambientC;
  st_.intakeC = st_.ambientC;
  for (double& c : st_.catalystC) c = st_.ambientC;
  st_.baroKpa = 101.0;
  st_.fuelLevelPct = 55.0 + (seed_ % 30);
  st_.distanceKm = 20000.0 + (seed_ % 50000);
  st_.distanceSinceClearKm = 312.0;
  st_.minutesSinceClear = 480.0;
  st_.warmupsSinceClear = 14;
  st_.lambda = 1.0;
  st_.commandedLambda = 1.0;
  st_.ltftPct[0] = 2.3;
  st_.ltftPct[1] = -1.6;
  st_.batteryV = 12.5;
  st_.fuelSystem = 1;
  st_.distanceMilKm = 87.0;
  st_.minutesMilOn = 95.0;
  warmCounted_ = 0;

}

// Computes the state at step_ * 100 ms from the one before it. The order matters, since later
// values build on speed, load and coolant temperature set earlier in the same step.
void CSimCar::Step() {
  const uint64_t tMs = step_ * kStepMs;
  st_.timeMs = tMs;
  // Where in the profile are we?
  uint64_t inLoop = profileLenMs_ ? tMs % profileLenMs_ : 0;
  // Finds the segment by adding up durations. In the default drive, 75 s lies past 20 + 12 + 40 =
  // 72 s, so it is 3 s into the second acceleration.
  int32_t idx = 0;
  uint64_t segStart = 0;
  for (; idx < static_cast<int32_t>(profile_.size()); ++idx) {
    uint64_t d = static_cast<uint64_t>(profile_[idx].durationMs);
    if (inLoop < segStart + d) break;
    segStart += d;
  }
  if (idx >= static_cast<int32_t>(profile_.size())) idx = static_cast<int32_t>(profile_.size()) - 1;
  const tagSimDriveSegment_t& seg = profile_[idx];
  if (idx != segIdx_) {
    segIdx_ = idx;
    // Ramps start from the speed actually reached, which may differ from the previous segment's
    // target.
    segStartKmh_ = st_.speedKmh;
  }
  const double segT = static_cast<double>(inLoop - segStart) / 1000.0;
  const double segD = seg.durationMs / 1000.0;
  // The value depends on seed, channel and step number, so a replay repeats it. Each signal has
  // its own channel number; a new signal needs an unused one to vary independently.
  auto noise = [&](uint32_t ch) { return CSimRandom::Noise(seed_, ch, step_); };

  // Read before engineOn is overwritten, as the start of the engine is detected from the
  // difference.
  const int wasOn = st_.engineOn;
  st_.phase = seg.phase;
  st_.engineOn = seg.phase != SIM_PHASE_ENGINE_OFF;
  double v = st_.speedKmh;
  switch (seg.phase) {
    case SIM_PHASE_ACCELERATE:
    case SIM_PHASE_BRAKE: {
      // Counting the end of the step makes the last one land on the target: in 12 s, segT ends at
      // 11.9 and f at 1. From 0 to 50 km/h each step adds about 0.42 km/h.
      double f = segD > 0 ? std::min(1.0, (segT + kStepS) / segD) : 1.0;
      v = segStartKmh_ + (seg.targetKmh - segStartKmh_) * f;
      break;
    }
    // Closes a fifth of the gap to the target per step, so a cruise eases into its speed instead
    // of jumping.
    case SIM_PHASE_CRUISE: v = Approach(v, seg.targetKmh, 0.2); break;
    default: v = 0.0; break;
  }
  // An easing speed never quite reaches zero by itself; snapping it lets the tests on v > 0 below
  // see a standing car.
  if (v < 0.05) v = 0.0;
  // Needs the old speed, so it comes before the assignment. A gain of 0.42 km/h in one step is
  // about 1.16 m/s2.
  st_.accelMs2 = (v - st_.speedKmh) / 3.6 / kStepS;
  st_.speedKmh = v;

  if (st_.engineOn && !wasOn) {
    st_.runTimeS = 0;
    // A restart with a warm engine counts as already warmed up, so it adds no warm-up cycle.
    warmCounted_ = st_.coolantC >= 70.0;
  }
  // With the engine off, loads and flows drop to zero, the manifold is at outside pressure and the
  // temperatures drift towards ambient. Leaving early also keeps the fuel, distance and time
  // counters still.
  if (!st_.engineOn) {
    st_.gear = 0;
    st_.rpm = 0;
    st_.loadPct = st_.absLoadPct = st_.throttlePct = st_.pedalPct = 0;
    st_.mafGs = 0;
    st_.mapKpa = st_.baroKpa;
    st_.timingDeg = 0;
    st_.egrPct = st_.egrErrorPct = st_.purgePct = 0;
    st_.batteryV = 12.5 + 0.03 * noise(1);
    st_.runTimeS = 0;
    st_.fuelSystem = 0;
    st_.coolantC = Approach(st_.coolantC, st_.ambientC, kStepS / 1800.0);
    st_.intakeC = Approach(st_.intakeC, st_.ambientC, kStepS / 600.0);
    for (double& c : st_.catalystC) c = Approach(c, st_.ambientC, kStepS / 900.0);
    for (double& o : st_.o2Volt) o = 0.0;
    st_.stftPct[0] = st_.stftPct[1] = 0;
    st_.lambda = st_.commandedLambda = 1.0;
    st_.evapPa = 0;
    // This exit needs its own increment; without it the loop in AdvanceTo would never end.
    step_ += 1;
    return;
  }

  // Gear and engine speed from the road speed.
  static const double kLimit[] = {0.0, 18.0, 35.0, 52.0, 70.0, 90.0};
  // Indexed by gear, in rpm per km/h, while kLimit holds the top speed of each lower gear. At 50
  // km/h the limits 18 and 35 are passed but not 52, so it is third gear at 50 * 44 = 2200 rpm.
  static const double kRatio[] = {0.0, 105.0, 62.0, 44.0, 34.0, 28.5, 24.0};
  int gear = 0;
  if (v > 0) {
    gear = 1;
    for (int g = 1; g < 6; ++g)
      if (v > kLimit[g]) gear = g + 1;
  }
  st_.gear = gear;
  // Runs from 1 at 20 C or colder to 0 from 60 C on, which raises a cold idle from 780 to 1080
  // rpm.
  const double warmUp = std::clamp((60.0 - st_.coolantC) / 40.0, 0.0, 1.0);
  double rpm = kIdleRpm + 300.0 * warmUp;
  // Keeps idle speed as the floor when crawling: 5 km/h in first gear would give just 525 rpm.
  if (gear > 0) rpm = std::max(rpm, v * kRatio[gear]);
  st_.rpm = rpm + 12.0 * noise(2);

  const double a = st_.accelMs2;
  double throttle, load;
  // Slowing down closes the throttle. The load of 9 lies below the limit of 10 that selects fuel
  // cut-off further down, so the two numbers belong together.
  if (seg.phase == SIM_PHASE_BRAKE || (seg.phase == SIM_PHASE_CRUISE && a < -0.3)) {
    throttle = 12.0;
    load = 9.0;
  } else if (a > 0.2) {
    // Load rises with acceleration: 1.16 m/s2 gives about 36 % throttle and 64 % load.
    throttle = 20.0 + a * 14.0;
    load = 50.0 + a * 12.0;
  } else if (v > 0) {
    throttle = 16.0 + v * 0.11;
    load = 26.0 + v * 0.22;
  } else {
    throttle = 14.0;
    load = 21.0 + 4.0 * warmUp;
  }
  st_.throttlePct = std::clamp(throttle + 0.3 * noise(3), 0.0, 100.0);
  // The pedal is derived from the throttle; 14 %, the throttle at idle, is a released pedal.
  st_.pedalPct = std::clamp((st_.throttlePct - 14.0) * 1.25, 0.0, 100.0);
  st_.loadPct = std::clamp(load + 0.8 * noise(4), 0.0, 100.0);
  st_.absLoadPct = st_.loadPct * 0.92;
  // Air flow follows speed times load: 2200 rpm at 37 % gives about 13.7 g/s, from which the fuel
  // use is computed below.
  st_.mafGs = std::max(0.0, st_.rpm * st_.loadPct / 100.0 * 0.0168);
  st_.mapKpa = std::min(st_.baroKpa, 22.0 + st_.loadPct * 0.78);
  st_.timingDeg = std::clamp(8.0 + st_.rpm / 300.0 - st_.loadPct / 10.0, -10.0, 45.0);
  st_.batteryV = 14.2 + 0.05 * noise(5);

  // Temperatures.
  st_.coolantC = Approach(st_.coolantC, 90.0, kStepS / (st_.coolantC < 80.0 ? 240.0 : 60.0));
  // Intake air settles 16 degrees above ambient below 10 km/h, and 6 above once the car moves
  // faster.
  st_.intakeC = Approach(st_.intakeC, st_.ambientC + 4.0 + (v < 10.0 ? 12.0 : 2.0), kStepS / 120.0);
  // The target follows load, about 468 C at 37 %. The last two sensors settle 60 degrees below the
  // first two, and more slowly.
  double catTarget = 320.0 + st_.loadPct * 4.0;
  st_.catalystC[0] = Approach(st_.catalystC[0], catTarget, kStepS / 90.0);
  st_.catalystC[1] = Approach(st_.catalystC[1], catTarget - 15.0, kStepS / 90.0);
  st_.catalystC[2] = Approach(st_.catalystC[2], catTarget - 60.0, kStepS / 150.0);
  st_.catalystC[3] = Approach(st_.catalystC[3], catTarget - 75.0, kStepS / 150.0);
  // Counts one warm-up per engine run, when the coolant passes 70 C; warmCounted_ stops the
  // following steps from counting again.
  if (!warmCounted_ && st_.coolantC >= 70.0) {
    warmCounted_ = 1;
    st_.warmupsSinceClear += 1;
  }

  // Mixture control.
  if (st_.coolantC < 45.0)
    st_.fuelSystem = 1;
  else if (st_.loadPct < 10.0 && v > 0)
    st_.fuelSystem = 4;
  else
    st_.fuelSystem = 2;
  // Taken from the simulated time, not from a running phase, so the sensor waves come out the same
  // after a replay.
  const double tSec = static_cast<double>(tMs) / 1000.0;
  // In closed loop the trims move and the upstream sensors swing between 0.07 and 0.83 V about
  // every 1.2 s. Otherwise trims are zero and the sensors hold steady: high for the rich cold
  // mixture, low during fuel cut-off.
  if (st_.fuelSystem == 2) {
    st_.stftPct[0] = 2.5 * noise(6);
    st_.stftPct[1] = 2.5 * noise(7);
    st_.commandedLambda = 1.0;
    st_.o2Volt[0] = 0.45 + 0.38 * std::sin(tSec * 5.2);
    st_.o2Volt[4] = 0.45 + 0.38 * std::sin(tSec * 5.2 + 1.3);
  } else {
    st_.stftPct[0] = st_.stftPct[1] = 0;
    st_.commandedLambda = st_.fuelSystem == 1 ? 0.9 : 1.2;
    st_.o2Volt[0] = st_.o2Volt[4] = st_.fuelSystem == 1 ? 0.82 : 0.08;
  }
  st_.o2Volt[1] = 0.66 + 0.02 * noise(8);
  st_.o2Volt[5] = 0.64 + 0.02 * noise(9);
  st_.o2Volt[2] = st_.o2Volt[3] = st_.o2Volt[6] = st_.o2Volt[7] = 0.0;
  st_.lambda = st_.commandedLambda + 0.01 * noise(10);
  st_.egrPct = v > 20.0 && a < 0.5 ? 8.0 + st_.loadPct * 0.1 : 0.0;
  st_.egrErrorPct = st_.egrPct > 0 ? 1.5 * noise(11) : 0.0;
  st_.purgePct = st_.fuelSystem == 2 ? 12.0 + 6.0 * (noise(12) + 1.0) : 0.0;
  st_.evapPa = -180.0 + 20.0 * noise(13);

  // Fuel and the counters.
  double fuelLph = st_.mafGs / 14.7 / 745.0 * 3600.0;
  // Must come before the use is added up, so that coasting burns nothing. Otherwise 13.7 g/s of
  // air is about 4.5 litres per hour.
  if (st_.fuelSystem == 4) fuelLph = 0.0;
  double used = fuelLph * kStepS / 3600.0;
  st_.fuelUsedL += used;
  // Half a litre is one percent of the tank. The level stops at zero, and an empty tank doesn't
  // stop the engine.
  st_.fuelLevelPct = std::max(0.0, st_.fuelLevelPct - used / kTankL * 100.0);
  double km = v * kStepS / 3600.0;
  st_.distanceKm += km;
  st_.distanceSinceClearKm += km;
  st_.runTimeS += kStepS;
  st_.minutesSinceClear += kStepS / 60.0;
  // Distance and time with the MIL on grow just while it is lit and the engine runs.
  if (milOn_) {
    st_.distanceMilKm += km;
    st_.minutesMilOn += kStepS / 60.0;
  }
  step_ += 1;
}

// Brings the state to the last full step at or before timeMs. A jump back replays the drive from
// step 0, so its cost grows with the time asked for.
void CSimCar::AdvanceTo(uint64_t timeMs) {
  // For 250 ms the target is 2: steps 0, 1 and 2 run and step_ ends at 3. Asking for 250 ms again
  // does nothing, while 100 ms starts over.
  uint64_t target = timeMs / kStepMs;
  // st_ holds the state of step (step_ - 1); going back starts over, as
  // the state is a function of time (the codes are kept).
  if (target + 1 < step_) Reset();
  while (step_ <= target) Step();
}

int32_t CSimCar::IsAwake() const { return st_.engineOn || ignitionWhenOff_; }

// Changes the engine ECU only. The chain is rebuilt afterwards, so setting 20, 40 and so on by
// hand has no lasting effect. Listing a PID that EncodePid doesn't know still yields no data.
void CSimCar::SetPidSupported(int32_t pid, int32_t on) {
  SetBit(supported_[0], pid, on);
  FixSupportChain(supported_[0]);
}

void CSimCar::SupportAllPids() {
  // 4E is the highest PID that EncodePid can encode; raise both together.
  for (int p = 1; p <= 0x4E; ++p) SetBit(supported_[0], p, 1);
  FixSupportChain(supported_[0]);
}

int32_t CSimCar::IsPidSupported(int32_t ecu, int32_t pid) const {
  if (ecu < 0 || ecu > 1) return 0;
  if (pid == 0) return 1;
  return GetBit(supported_[ecu], pid);
}

// Writes at most four bytes to out and returns their count, or -1 when this ECU doesn't answer the
// PID.
int32_t CSimCar::PidData(int32_t ecu, int32_t pid, uint8_t* out) const {
  if (ecu < 0 || ecu > 1 || pid < 0 || pid > 0xFF) return -1;
  if (pid % 0x20 == 0) {
    // Support PIDs answer only while the chain reaches them.
    if (pid != 0 && !GetBit(supported_[ecu], pid)) return -1;
    // Each support PID covers the 32 PIDs after it: 20 starts at byte 4, which holds 21 to 40.
    std::memcpy(out, supported_[ecu] + pid / 8, 4);
    return 4;
  }
  if (!GetBit(supported_[ecu], pid)) return -1;
  // The second ECU reports no codes and no MIL, but takes its speed from the same state, so both
  // ECUs agree on it.
  if (ecu == 1) {
    if (pid == 0x01) {
      std::memset(out, 0, 4);
      return 4;
    }
    return EncodePid(st_, pid, 0, 0, 0, out);
  }
  return EncodePid(st_, pid, static_cast<int>(stored_.size()), milOn_, freezeCode_, out);
}

// Just the engine ECU has a frame, and only until the codes are cleared. The values come from
// freeze_, so they don't move with the drive.
int32_t CSimCar::FreezeData(int32_t ecu, int32_t pid, uint8_t* out) const {
  if (ecu != 0 || !hasFreeze_) return -1;
  static const int kFreezePids[] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x11};
  if (pid == 0) {
    uint8_t bm[32] = {0};
    // The list is the single source for both the bitmap and the lookup below. It gives 7E 3E 80
    // 00; a PID above 20 wouldn't fit in these four bytes.
    for (int p : kFreezePids) SetBit(bm, p, 1);
    std::memcpy(out, bm, 4);
    return 4;
  }
  for (int p : kFreezePids)
    if (p == pid) return EncodePid(freeze_, pid, 0, 0, freezeCode_, out);
  return -1;
}

// The kind is the number of the service that reads the codes: 3 stored, 7 pending, 0A permanent.
// The second ECU and other kinds give an empty list.
std::vector<uint16_t> CSimCar::Codes(int32_t ecu, int32_t kind) const {
  if (ecu != 0) return {};
  if (kind == 3) return stored_;
  if (kind == 7) return pending_;
  if (kind == 0x0A) return permanent_;
  return {};
}

void CSimCar::SetCodes(int32_t kind, const std::vector<uint16_t>& codes) {
  if (kind == 3) {
    stored_ = codes;
    // Stored codes alone decide the MIL; pending and permanent ones don't touch it. Emptying them
    // also drops the freeze frame, and setting new codes doesn't bring it back.
    milOn_ = !codes.empty();
    if (codes.empty()) hasFreeze_ = 0;
  } else if (kind == 7) {
    pending_ = codes;
  } else if (kind == 0x0A) {
    permanent_ = codes;
  }
}

int32_t CSimCar::MilOn() const { return milOn_; }

// Permanent codes stay. The counters restart from zero, so PID 01 reports its monitors as
// incomplete again until the car has run and driven enough.
void CSimCar::ClearCodes() {
  stored_.clear();
  pending_.clear();
  hasFreeze_ = 0;
  freezeCode_ = 0;
  milOn_ = 0;
  st_.distanceSinceClearKm = 0;
  st_.minutesSinceClear = 0;
  st_.warmupsSinceClear = 0;
  st_.distanceMilKm = 0;
  st_.minutesMilOn = 0;
}

void CSimCar::SetVin(const std::string& vin) {
  // The VIN always has 17 characters: longer text is cut and shorter text is filled with zeros at
  // the end.
  vin_ = vin.substr(0, 17);
  while (vin_.size() < 17) vin_.push_back('0');
}

int32_t CSimCar::Mode5Support(int32_t sensor, int32_t base, uint8_t out[4]) const {
  if (sensor != 0x01 && sensor != 0x02 && sensor != 0x11 && sensor != 0x12) return -1;
  if (base != 0) return -1;
  // Tests 01-0A.
  out[0] = 0xFF;
  // FF covers tests 01 to 08, and the two top bits here add 09 and 0A, the same upper limit that
  // Mode5Test checks.
  out[1] = 0xC0;
  out[2] = 0;
  out[3] = 0;
  return 4;
}

int32_t CSimCar::Mode5Test(int32_t tid, int32_t sensor, uint8_t out[3]) const {
  uint8_t bm[4];
  // Mode5Support is called just to check the sensor; its bitmap is not used.
  if (Mode5Support(sensor, 0, bm) < 0 || tid < 1 || tid > 0x0A) return -1;
  const uint8_t tbl[10][3] = {{0x90, 0, 0},       {0x5A, 0, 0},       {0x8C, 0, 0},
                              {0x64, 0, 0},       {0x19, 0x0A, 0x32}, {0x1C, 0x0A, 0x32},
                              {0xB4, 0x96, 0xE1}, {0x14, 0x05, 0x28}, {0x2D, 0x10, 0x64},
                              {0x30, 0x10, 0x64}};
  std::memcpy(out, tbl[tid - 1], 3);
  // Shifts the first byte for sensors 11 and 12, so their answers differ from those of 01 and 02.
  if (sensor >= 0x11) out[0] = static_cast<uint8_t>(out[0] + 3);
  return 3;
}

// Empties the support list for base 0 only; the tests themselves still answer when asked for
// directly. Services other than 6 and 9 are ignored.
void CSimCar::SetListsNone(int32_t service, int32_t on) {
  if (service == 6) listsNone6_ = on != 0 ? 1 : 0;
  if (service == 9) listsNone9_ = on != 0 ? 1 : 0;
}

int32_t CSimCar::Mode6LegacySupport(int32_t base, uint8_t out[4]) const {
  if (base != 0) return -1;
  // These bits must match the cases in Mode6LegacyTest, or a listed test would go unanswered.
  out[0] = listsNone6_ ? 0x00 : 0xC8;  // tests 01, 02, 05
  out[1] = 0;
  out[2] = 0;
  out[3] = 0;
  return 4;
}

// Returns 0 on success, not a length; the size is in units, which is emptied first and so stays
// empty for an unknown test.
int32_t CSimCar::Mode6LegacyTest(int32_t tid, std::vector<uint8_t>* units) const {
  units->clear();
  // Each unit is five bytes, high bytes first. Test 01 has two: 01 00 64 00 96 and 81 00 64 00 32.
  auto add = [&](uint8_t cid, uint16_t val, uint16_t lim) {
    units->insert(units->end(), {cid, static_cast<uint8_t>(val >> 8), static_cast<uint8_t>(val),
                                 static_cast<uint8_t>(lim >> 8), static_cast<uint8_t>(lim)});
  };
  switch (tid) {
    case 0x01: add(0x01, 0x0064, 0x0096); add(0x81, 0x0064, 0x0032); return 0;
    case 0x02: add(0x11, 0x0120, 0x0200); return 0;
    case 0x05: add(0x81, 0x0A00, 0x0800); return 0;
    default: return -1;
  }
}

int32_t CSimCar::Mode6CanSupport(int32_t base, uint8_t out[4]) const {
  std::memset(out, 0, 4);
  // An empty list also lacks the bit for MID 20, so a tester that follows the chain stops here.
  if (base == 0x00 && listsNone6_) return 4;
  if (base == 0x00) {
    out[0] = 0xC0;  // MID 01, 02
    out[3] = 0x01;  // MID 20 (next range)
    return 4;
  }
  if (base == 0x20) {
    out[0] = 0x80;  // MID 21 catalyst bank 1
    return 4;
  }
  return -1;
}

// Appends eight bytes per test, so MID 01 returns 16. The MIDs handled here must stay in step with
// the bits in Mode6CanSupport.
int32_t CSimCar::Mode6CanMonitor(int32_t mid, std::vector<uint8_t>* tests) const {
  tests->clear();
  auto add = [&](uint8_t tid, uint8_t uas, uint16_t v, uint16_t mn, uint16_t mx) {
    tests->insert(tests->end(), {tid, uas, static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
                                 static_cast<uint8_t>(mn >> 8), static_cast<uint8_t>(mn),
                                 static_cast<uint8_t>(mx >> 8), static_cast<uint8_t>(mx)});
  };
  switch (mid) {
    case 0x01:
      add(0x01, 0x0A, 0x0B2C, 0x0000, 0x0D48);
      add(0x05, 0x10, 0x0064, 0x0000, 0x012C);
      return 0;
    case 0x02: add(0x01, 0x0A, 0x0A00, 0x0000, 0x0D48); return 0;
    case 0x21: add(0x80, 0x24, 0x0032, 0x0000, 0x0064); return 0;
    default: return -1;
  }
}

// An emptied list takes precedence over the bus type; a base other than 0 has no answer.
int32_t CSimCar::Mode9Support(int32_t base, int32_t legacy, uint8_t out[4]) const {
  if (base != 0) return -1;
  // Legacy buses: types 01-08 (counts and data); CAN: 02, 04, 06, 08.
  out[0] = listsNone9_ ? 0x00 : (legacy ? 0xFF : 0x55);
  out[1] = 0;
  out[2] = 0;
  out[3] = 0;
  return 4;
}

}  // namespace adapter_sim

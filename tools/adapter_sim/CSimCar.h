// CSimCar.h - the simulated car behind the adapter.
//
// A drive profile over time (idle, accelerate, cruise, brake, stop, engine
// off) is integrated in 100 ms steps into one consistent state: speed, gear
// and engine speed, load, throttle, air flow, temperatures, fuel, trims,
// oxygen sensors, run time and distances. The ECUs answer from that state:
// the engine ECU every service-01 PID it supports, the transmission ECU (when
// present) a few. The car also keeps stored, pending and permanent trouble
// codes, a freeze frame, oxygen-sensor and on-board test results and its
// vehicle information. Everything derives from the seed and the time, so the
// same seed and the same times give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace adapter_sim {

enum SimPhase : int32_t {
  SIM_PHASE_IDLE = 0,
  SIM_PHASE_ACCELERATE = 1,
  SIM_PHASE_CRUISE = 2,
  SIM_PHASE_BRAKE = 3,
  SIM_PHASE_STOP = 4,
  SIM_PHASE_ENGINE_OFF = 5
};

// One piece of a drive profile: the phase, how long it lasts and the speed
// it drives towards (accelerate, brake) or holds (cruise).
struct tagSimDriveSegment_t {
  int32_t phase;
  int32_t durationMs;
  int32_t targetKmh;
};

// The car's physical state at one time step.
struct tagSimCarState_t {
  uint64_t timeMs;        // since the car was made
  int32_t phase;          // SimPhase of the profile at this time
  int32_t engineOn;       // ignition on, engine running
  int32_t gear;           // 0 standing, 1-6
  double speedKmh;
  double accelMs2;
  double rpm;
  double loadPct;
  double absLoadPct;
  double throttlePct;
  double pedalPct;
  double mafGs;
  double mapKpa;
  double baroKpa;
  double coolantC;
  double intakeC;
  double ambientC;
  double catalystC[4];    // bank 1 sensor 1, bank 2 sensor 1, bank 1 sensor 2, bank 2 sensor 2
  double timingDeg;
  double fuelLevelPct;
  double fuelUsedL;
  double stftPct[2];      // bank 1, bank 2
  double ltftPct[2];
  double o2Volt[8];       // bank 1 sensors 1-4, bank 2 sensors 1-4
  double lambda;
  double commandedLambda;
  double egrPct;
  double egrErrorPct;
  double purgePct;
  double evapPa;
  double batteryV;
  double runTimeS;        // since the engine started
  double distanceKm;      // total
  double distanceSinceClearKm;
  double distanceMilKm;
  double minutesMilOn;
  double minutesSinceClear;
  int32_t warmupsSinceClear;
  int32_t fuelSystem;     // 1 open loop cold, 2 closed loop, 4 open loop (fuel cut)
};

class CSimCar {
 public:
  explicit CSimCar(uint32_t seed);

  // The profile repeats once its end is reached. n <= 0 restores the default.
  void SetProfile(const tagSimDriveSegment_t* segs, int32_t n);
  static int32_t DefaultProfile(const tagSimDriveSegment_t** segs);
  // Answers even while the engine is off (ignition on, engine stopped).
  void SetIgnitionOnWhenOff(int32_t on) { ignitionWhenOff_ = on; }

  // Integrates the state up to the given time (ms since the car was made).
  // Going back in time restarts the integration from zero.
  void AdvanceTo(uint64_t timeMs);
  const tagSimCarState_t& State() const { return st_; }
  // 1 when the ECUs answer requests (ignition on).
  int32_t IsAwake() const;

  // Service-01 support, per ECU (0 engine, 1 transmission).
  void SetPidSupported(int32_t pid, int32_t on);
  void SupportAllPids();
  int32_t IsPidSupported(int32_t ecu, int32_t pid) const;
  // Data bytes of a service-01 answer (behind 41 and the PID): their number,
  // or -1 when the ECU does not support the PID.
  int32_t PidData(int32_t ecu, int32_t pid, uint8_t* out) const;
  // Data bytes of a service-02 answer (behind 42, PID and frame): -1 when the
  // ECU has no freeze frame or the PID is not in it.
  int32_t FreezeData(int32_t ecu, int32_t pid, uint8_t* out) const;

  // Trouble codes (A*256+B form). kind 3 stored, 7 pending, 0x0A permanent.
  std::vector<uint16_t> Codes(int32_t ecu, int32_t kind) const;
  void SetCodes(int32_t kind, const std::vector<uint16_t>& codes);
  int32_t MilOn() const;
  // Service 04: clears stored and pending codes, the freeze frame, the lamp
  // and the since-clear counters; permanent codes stay until their monitor
  // passes, as on a real car.
  void ClearCodes();

  // Service 05 (oxygen-sensor tests, legacy buses): bitmap of test ids for a
  // sensor, and one test (value, minimum, maximum bytes). -1 when absent.
  int32_t Mode5Support(int32_t sensor, int32_t base, uint8_t out[4]) const;
  int32_t Mode5Test(int32_t tid, int32_t sensor, uint8_t out[3]) const;

  // Service 06, legacy form: bitmap of test ids (behind 46, base, CID) and
  // the units of one test id (CID, value, limit). -1 when absent.
  int32_t Mode6LegacySupport(int32_t base, uint8_t out[4]) const;
  int32_t Mode6LegacyTest(int32_t tid, std::vector<uint8_t>* units) const;
  // Service 06, CAN form: bitmap of monitor ids; tests of one monitor, each
  // 8 bytes (TID, UASID, value, minimum, maximum). -1 when absent.
  int32_t Mode6CanSupport(int32_t base, uint8_t out[4]) const;
  int32_t Mode6CanMonitor(int32_t mid, std::vector<uint8_t>* tests) const;

  // The support request of service 06 or 09 answered with a list of none
  // (a car without on-board tests, or without vehicle information); 0 lists
  // them again.
  void SetListsNone(int32_t service, int32_t on);

  // Vehicle information.
  const std::string& Vin() const { return vin_; }
  void SetVin(const std::string& vin);
  const std::vector<std::string>& CalIds() const { return calIds_; }
  const std::vector<uint32_t>& Cvns() const { return cvns_; }
  const std::vector<uint16_t>& Ipt() const { return ipt_; }
  int32_t Mode9Support(int32_t base, int32_t legacy, uint8_t out[4]) const;

  uint32_t Seed() const { return seed_; }

 private:
  void Reset();
  void Step();

  uint32_t seed_;
  int32_t ignitionWhenOff_ = 0;
  int32_t listsNone6_ = 0;
  int32_t listsNone9_ = 0;
  std::vector<tagSimDriveSegment_t> profile_;
  uint64_t profileLenMs_ = 0;
  uint64_t step_ = 0;
  int32_t segIdx_ = -1;
  double segStartKmh_ = 0;
  tagSimCarState_t st_;
  uint8_t supported_[2][32];

  std::vector<uint16_t> stored_, pending_, permanent_;
  int32_t hasFreeze_ = 0;
  uint16_t freezeCode_ = 0;
  tagSimCarState_t freeze_;
  int32_t milOn_ = 0;
  int32_t warmCounted_ = 0;

  std::string vin_;
  std::vector<std::string> calIds_;
  std::vector<uint32_t> cvns_;
  std::vector<uint16_t> ipt_;
};

}  // namespace adapter_sim

// CDemoCar.h - the runs' car: a simulated adapter of the maker's family on
// the Bluetooth LE stand-in's radio, its car idling, accelerating to 70 km/h,
// cruising, braking and standing, with one stored trouble code; the account's
// current vehicle bound to it; and the warning rule the drive meets (the
// speed above a bound), made through the warning manager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVTypes.h"
#include "tools/adapter_sim/CSimAdapterStream.h"

class DEZUVUserMgr;
class DEZUVWarnMgr;

class CDemoCar {
 public:
  static constexpr uint32_t kSpeedItem = 1052;  // km/h
  static constexpr uint32_t kRpmItem = 1051;
  // The drive's profile around its cruise: the route follows the same steps.
  static constexpr int kIdleMs = 2000;
  static constexpr int kAccelerateMs = 8000;
  static constexpr int kBrakeMs = 6000;
  static constexpr int kCruiseKmh = 70;

  // The car drives its profile with `cruiseMs` of cruising at 70 km/h.
  explicit CDemoCar(int cruiseMs);
  // The radio forgets the adapter.
  ~CDemoCar();
  CDemoCar(const CDemoCar&) = delete;
  CDemoCar& operator=(const CDemoCar&) = delete;

  const std::string& Address() const { return m_address; }
  double SpeedKmh();
  // The engine goes off, and the adapter with it: the link drops.
  void DropLink();
  // The car's stored trouble codes (A*256+B form) in place of its one.
  void SetStoredCodes(const std::vector<uint16_t>& codes);
  // The car has an engine and a transmission ECU; the engine answers first
  // unless this puts the transmission's answer (no codes, no monitors, the
  // lamp off) before it, as some cars do.
  void SetTransmissionFirst(bool first);
  // A service-01 PID the car lists but leaves unanswered (NO DATA); 0 none.
  void SetUnansweredPid(int32_t pid);

  // The account's current vehicle (a new one when the account has none,
  // the first when none is current) bound to this adapter; the zero id when
  // that was refused.
  _DEZUVUuid_t BindCurrentVehicle(DEZUVUserMgr& user);

  // A warning unit "Run speed watch": the speed above `kmh`, reminded with
  // the second reminder sound, attached first in the vehicle's list; the
  // zero id when refused. `title` gets the speed item's title.
  static _DEZUVUuid_t MakeSpeedWarning(DEZUVWarnMgr& warn, const _DEZUVUuid_t& vehicle, int kmh, std::string* title);

 private:
  std::unique_ptr<adapter_sim::CSimAdapterStream> m_stream;
  std::string m_address;
};

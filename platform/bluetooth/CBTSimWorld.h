// CBTSimWorld.h - the simulated radio surroundings of the process: the
// peripherals in range and the state of the phone's Bluetooth, shared by
// every central that uses the simulated backend.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CBTSimPeripheral;
class CBTSimBackend;

class CBTSimWorld {
 public:
  static CBTSimWorld& Instance();

  void Add(const std::shared_ptr<CBTSimPeripheral>& peripheral);
  void Remove(const std::shared_ptr<CBTSimPeripheral>& peripheral);
  void Clear();  // removes every peripheral and powers the radio on again
  std::vector<std::shared_ptr<CBTSimPeripheral>> Peripherals() const;
  std::shared_ptr<CBTSimPeripheral> Find(const std::string& id) const;

  // The phone's Bluetooth: BT_STATE_POWERED_ON (default), BT_STATE_POWERED_OFF,
  // BT_STATE_RESETTING ... Every central is told of a change.
  void SetRadioState(int32_t state);
  int32_t RadioState() const;

  // --- used by the simulated backends ---
  void Register(CBTSimBackend* backend);
  void Unregister(CBTSimBackend* backend);

 private:
  CBTSimWorld() = default;
  mutable std::mutex m_mutex;
  std::vector<std::shared_ptr<CBTSimPeripheral>> m_peripherals;
  std::set<CBTSimBackend*> m_backends;
  int32_t m_radioState = 5;
};

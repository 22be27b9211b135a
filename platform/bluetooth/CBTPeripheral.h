// CBTPeripheral.h - a remote peripheral as the central sees it. Objects are
// made by their central when the radio first reports them and stay the same
// object for the life of the central, so they can be compared by pointer.
// Operations are asynchronous; their results reach the delegate on the
// central's queue.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bluetooth/CBTService.h"
#include "platform/bluetooth/CBTUUID.h"

class CBTCentralManager;
class IBTPeripheralDelegate;

class CBTPeripheral : public std::enable_shared_from_this<CBTPeripheral> {
 public:
  CBTPeripheral(CBTCentralManager* central, const std::string& id);

  const std::string& Identifier() const { return m_id; }
  std::string Name() const;  // advertised name, empty when unknown
  int32_t State() const;     // BT_PERIPHERAL_*

  // Replaces the delegate. When a callback to the old delegate is running on
  // another thread, this waits for it to end, so the old delegate may be
  // destroyed once this returns.
  void SetDelegate(IBTPeripheralDelegate* delegate);
  IBTPeripheralDelegate* Delegate() const;

  void DiscoverServices(const std::vector<CBTUUID>& uuids);  // empty: all services
  std::vector<std::shared_ptr<CBTService>> Services() const;
  void DiscoverCharacteristics(const std::vector<CBTUUID>& uuids,
                               const std::shared_ptr<CBTService>& service);
  void SetNotifyValue(bool on, const std::shared_ptr<CBTCharacteristic>& characteristic);
  void ReadValueForCharacteristic(const std::shared_ptr<CBTCharacteristic>& characteristic);
  void WriteValue(const uint8_t* data, int32_t n,
                  const std::shared_ptr<CBTCharacteristic>& characteristic, int32_t writeType);

  // --- used by the central on its queue ---
  void SetName(const std::string& name);
  void SetState(int32_t state);
  // Keeps the services of the given UUIDs (same objects for UUIDs seen before).
  void SetDiscoveredServices(const std::vector<CBTUUID>& uuids);
  void ClearServices();
  std::shared_ptr<CBTService> FindService(const CBTUUID& uuid) const;
  void DetachCentral();  // the central is going away
  // Runs fn with the delegate (if any) while holding the delivery lock.
  template <class F>
  void Deliver(F&& fn) {
    std::lock_guard<std::recursive_mutex> lock(m_deliveryMutex);
    if (m_delegate != nullptr) fn(m_delegate);
  }

 private:
  std::string m_id;
  mutable std::mutex m_mutex;  // name, state, services, central
  std::string m_name;
  int32_t m_state = 0;
  std::vector<std::shared_ptr<CBTService>> m_services;
  CBTCentralManager* m_central;
  mutable std::recursive_mutex m_deliveryMutex;
  IBTPeripheralDelegate* m_delegate = nullptr;
};

// CBTCentralManager.h - the Bluetooth LE central of the stand-in platform:
// state reports, scanning by service UUID, connection and cancellation, with
// every event delivered on the central's own serial queue. The radio is an
// IBTBackend: the simulated one by default, another through
// SetBackendFactory (for example one over BlueZ).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bluetooth/CBTDispatchQueue.h"
#include "platform/bluetooth/CBTPeripheral.h"
#include "platform/bluetooth/IBTBackend.h"
#include "platform/bluetooth/IBTBackendSink.h"
#include "platform/bluetooth/IBTCentralManagerDelegate.h"

class CBTCentralManager : private IBTBackendSink {
 public:
  using BackendFactory = IBTBackend* (*)();
  // Chooses the backend of centrals made from now on; null restores the
  // simulated backend.
  static void SetBackendFactory(BackendFactory factory);

  // The delegate may be null; queueName names the queue's thread ("bt40").
  CBTCentralManager(IBTCentralManagerDelegate* delegate, const char* queueName);
  // With an explicit backend (owned from now on).
  CBTCentralManager(IBTCentralManagerDelegate* delegate, const char* queueName,
                    std::unique_ptr<IBTBackend> backend);
  ~CBTCentralManager() override;
  CBTCentralManager(const CBTCentralManager&) = delete;
  CBTCentralManager& operator=(const CBTCentralManager&) = delete;

  int32_t State() const { return m_state.load(); }  // BT_STATE_*

  // Replaces the delegate; waits for a callback running on the queue to end
  // (unless called from the queue itself).
  void SetDelegate(IBTCentralManagerDelegate* delegate);
  IBTCentralManagerDelegate* Delegate() const;

  // Reports peripherals advertising any of the services (all when empty).
  // Without duplicates a peripheral is reported once per scan.
  void ScanForPeripheralsWithServices(const std::vector<CBTUUID>& services, bool allowDuplicates);
  void StopScan();
  bool IsScanning() const { return m_scanning.load(); }
  void ConnectPeripheral(const std::shared_ptr<CBTPeripheral>& peripheral);
  void CancelPeripheralConnection(const std::shared_ptr<CBTPeripheral>& peripheral);

  CBTDispatchQueue* Queue() { return &m_queue; }
  IBTBackend* Backend() { return m_backend.get(); }

 private:
  std::shared_ptr<CBTPeripheral> PeripheralFor(const std::string& id, bool create);
  template <class F>
  void Deliver(F&& fn);

  void OnBackendState(int32_t state) override;
  void OnBackendDiscovered(const std::string& id, const std::string& name, int32_t rssi) override;
  void OnBackendConnected(const std::string& id) override;
  void OnBackendConnectFailed(const std::string& id, int32_t err, const char* text) override;
  void OnBackendDisconnected(const std::string& id, int32_t err, const char* text) override;
  void OnBackendServices(const std::string& id, const std::vector<CBTUUID>& services, int32_t err,
                         const char* text) override;
  void OnBackendCharacteristics(const std::string& id, const CBTUUID& service,
                                const std::vector<CBTUUID>& characteristics, int32_t err,
                                const char* text) override;
  void OnBackendValue(const std::string& id, const CBTUUID& service, const CBTUUID& characteristic,
                      const std::vector<uint8_t>& value, int32_t err, const char* text) override;
  void OnBackendWrote(const std::string& id, const CBTUUID& service, const CBTUUID& characteristic,
                      int32_t err, const char* text) override;
  void OnBackendNotifyState(const std::string& id, const CBTUUID& service,
                            const CBTUUID& characteristic, bool on, int32_t err,
                            const char* text) override;

  CBTDispatchQueue m_queue;
  std::unique_ptr<IBTBackend> m_backend;
  std::atomic<int32_t> m_state{0};
  std::atomic<bool> m_scanning{false};
  mutable std::recursive_mutex m_deliveryMutex;
  IBTCentralManagerDelegate* m_delegate;
  std::mutex m_peripheralsMutex;
  std::map<std::string, std::shared_ptr<CBTPeripheral>> m_peripherals;
};

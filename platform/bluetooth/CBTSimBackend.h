// CBTSimBackend.h - the simulated radio behind a central: it finds the
// peripherals of CBTSimWorld, connects to them and serves their GATT
// layout, with each peripheral's delays and faults. Reports are queued on
// the central's queue (delays count platform ticks, so a test clock drives
// them); the queue's idle poll carries the adapters' answers to the central
// as notifications.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bluetooth/IBTBackend.h"

class CBTSimPeripheral;

class CBTSimBackend : public IBTBackend {
 public:
  CBTSimBackend() = default;
  ~CBTSimBackend() override;

  void Attach(IBTBackendSink* sink, CBTDispatchQueue* queue) override;
  void Detach() override;
  void StartScan(const std::vector<CBTUUID>& services, bool allowDuplicates) override;
  void StopScan() override;
  void Connect(const std::string& id) override;
  void CancelConnection(const std::string& id) override;
  void DiscoverServices(const std::string& id, const std::vector<CBTUUID>& uuids) override;
  void DiscoverCharacteristics(const std::string& id, const CBTUUID& service,
                               const std::vector<CBTUUID>& uuids) override;
  void SetNotify(const std::string& id, const CBTUUID& service, const CBTUUID& characteristic,
                 bool on) override;
  void ReadValue(const std::string& id, const CBTUUID& service,
                 const CBTUUID& characteristic) override;
  void WriteValue(const std::string& id, const CBTUUID& service, const CBTUUID& characteristic,
                  const std::vector<uint8_t>& data, int32_t writeType) override;

  // --- called by the world and the peripherals (any thread) ---
  void RadioStateChanged(int32_t state);
  void PeripheralDropped(const std::string& id);
  // A linked peripheral has a value to notify that the central's sleep
  // would not otherwise see.
  void PeripheralHasNews();

 private:
  bool Live() const { return m_sink != nullptr && !m_detached.load(); }
  std::shared_ptr<CBTSimPeripheral> Linked(const std::string& id);  // connected to this central
  std::vector<std::shared_ptr<CBTSimPeripheral>> AllLinked();       // a copy, taken under the lock
  void ReportAdvertisement(uint64_t scanGen, std::shared_ptr<CBTSimPeripheral> p);
  bool Pump();  // queue idle poll
  int32_t NextPumpMs();  // when Pump may find something next (-1: not before a write)
  void EndLink(const std::shared_ptr<CBTSimPeripheral>& p, int32_t err, const char* text);

  IBTBackendSink* m_sink = nullptr;
  CBTDispatchQueue* m_queue = nullptr;
  std::atomic<bool> m_detached{false};
  std::mutex m_mutex;
  uint64_t m_scanGen = 0;
  bool m_scanning = false;
  std::vector<CBTUUID> m_scanServices;
  bool m_allowDuplicates = false;
  std::map<std::string, uint64_t> m_pending;  // connection requests by id, with their generation
  uint64_t m_connectGen = 0;
  std::map<std::string, std::shared_ptr<CBTSimPeripheral>> m_linked;
};

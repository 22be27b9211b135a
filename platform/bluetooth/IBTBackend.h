// IBTBackend.h - the radio behind a central manager. The simulated backend
// (CBTSimBackend) serves tests and the offline run; a backend over BlueZ
// (D-Bus org.bluez Adapter1 / Device1 / GattService1 / GattCharacteristic1)
// can implement the same operations, so the central's objects, its
// delegates and the code above them stay as they are.
//
// Every operation is asynchronous: results come back through the sink, on
// the central's queue. Operations may be called from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bluetooth/CBTUUID.h"

class IBTBackendSink;
class CBTDispatchQueue;

class IBTBackend {
 public:
  virtual ~IBTBackend() = default;
  // Starts reporting to the sink (first of all the radio's state).
  virtual void Attach(IBTBackendSink* sink, CBTDispatchQueue* queue) = 0;
  // Stops reporting; pending reports are dropped. Called before the queue ends.
  virtual void Detach() = 0;
  virtual void StartScan(const std::vector<CBTUUID>& services, bool allowDuplicates) = 0;
  virtual void StopScan() = 0;
  virtual void Connect(const std::string& id) = 0;
  virtual void CancelConnection(const std::string& id) = 0;
  virtual void DiscoverServices(const std::string& id, const std::vector<CBTUUID>& uuids) = 0;
  virtual void DiscoverCharacteristics(const std::string& id, const CBTUUID& service,
                                       const std::vector<CBTUUID>& uuids) = 0;
  virtual void SetNotify(const std::string& id, const CBTUUID& service, const CBTUUID& characteristic,
                         bool on) = 0;
  virtual void ReadValue(const std::string& id, const CBTUUID& service,
                         const CBTUUID& characteristic) = 0;
  virtual void WriteValue(const std::string& id, const CBTUUID& service,
                          const CBTUUID& characteristic, const std::vector<uint8_t>& data,
                          int32_t writeType) = 0;
};

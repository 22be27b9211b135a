// IBTBackendSink.h - what a radio backend reports to its central. Backends
// call these only on the central's queue (the one given to Attach), so the
// central updates its objects and calls its delegates in the same task.
// Peripherals are named by the backend's identifier (for example a BlueZ
// device path or the simulated peripheral's id). err is 0 or an error code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bluetooth/CBTUUID.h"

class IBTBackendSink {
 public:
  virtual ~IBTBackendSink() = default;
  virtual void OnBackendState(int32_t state) = 0;
  virtual void OnBackendDiscovered(const std::string& id, const std::string& name, int32_t rssi) = 0;
  virtual void OnBackendConnected(const std::string& id) = 0;
  virtual void OnBackendConnectFailed(const std::string& id, int32_t err, const char* text) = 0;
  virtual void OnBackendDisconnected(const std::string& id, int32_t err, const char* text) = 0;
  virtual void OnBackendServices(const std::string& id, const std::vector<CBTUUID>& services,
                                 int32_t err, const char* text) = 0;
  virtual void OnBackendCharacteristics(const std::string& id, const CBTUUID& service,
                                        const std::vector<CBTUUID>& characteristics, int32_t err,
                                        const char* text) = 0;
  virtual void OnBackendValue(const std::string& id, const CBTUUID& service,
                              const CBTUUID& characteristic, const std::vector<uint8_t>& value,
                              int32_t err, const char* text) = 0;
  virtual void OnBackendWrote(const std::string& id, const CBTUUID& service,
                              const CBTUUID& characteristic, int32_t err, const char* text) = 0;
  virtual void OnBackendNotifyState(const std::string& id, const CBTUUID& service,
                                    const CBTUUID& characteristic, bool on, int32_t err,
                                    const char* text) = 0;
};

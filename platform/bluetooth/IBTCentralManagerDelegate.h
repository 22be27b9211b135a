// IBTCentralManagerDelegate.h - events of a central manager. Every callback
// runs on the central's serial queue, one at a time.
#pragma once

#include <cstdint>
#include <memory>

class CBTCentralManager;
class CBTPeripheral;
class CBTError;

class IBTCentralManagerDelegate {
 public:
  virtual ~IBTCentralManagerDelegate() = default;
  virtual void CentralManagerDidUpdateState(CBTCentralManager* central) = 0;
  virtual void CentralManagerDidDiscoverPeripheral(CBTCentralManager* /*central*/,
                                                   const std::shared_ptr<CBTPeripheral>& /*p*/,
                                                   int32_t /*rssi*/) {}
  virtual void CentralManagerDidConnectPeripheral(CBTCentralManager* /*central*/,
                                                  const std::shared_ptr<CBTPeripheral>& /*p*/) {}
  virtual void CentralManagerDidFailToConnectPeripheral(CBTCentralManager* /*central*/,
                                                        const std::shared_ptr<CBTPeripheral>& /*p*/,
                                                        const CBTError* /*error*/) {}
  virtual void CentralManagerDidDisconnectPeripheral(CBTCentralManager* /*central*/,
                                                     const std::shared_ptr<CBTPeripheral>& /*p*/,
                                                     const CBTError* /*error*/) {}
};

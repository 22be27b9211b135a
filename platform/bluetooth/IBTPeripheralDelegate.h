// IBTPeripheralDelegate.h - events of one peripheral. Every callback runs on
// the serial queue of the central that the peripheral belongs to.
#pragma once

#include <memory>

class CBTPeripheral;
class CBTService;
class CBTCharacteristic;
class CBTError;

class IBTPeripheralDelegate {
 public:
  virtual ~IBTPeripheralDelegate() = default;
  virtual void PeripheralDidDiscoverServices(const std::shared_ptr<CBTPeripheral>& p,
                                             const CBTError* error) = 0;
  virtual void PeripheralDidDiscoverCharacteristicsForService(
      const std::shared_ptr<CBTPeripheral>& p, const std::shared_ptr<CBTService>& service,
      const CBTError* error) = 0;
  virtual void PeripheralDidUpdateValueForCharacteristic(
      const std::shared_ptr<CBTPeripheral>& p, const std::shared_ptr<CBTCharacteristic>& c,
      const CBTError* error) = 0;
  virtual void PeripheralDidWriteValueForCharacteristic(
      const std::shared_ptr<CBTPeripheral>& /*p*/, const std::shared_ptr<CBTCharacteristic>& /*c*/,
      const CBTError* /*error*/) {}
  virtual void PeripheralDidUpdateNotificationStateForCharacteristic(
      const std::shared_ptr<CBTPeripheral>& /*p*/, const std::shared_ptr<CBTCharacteristic>& /*c*/,
      const CBTError* /*error*/) {}
};

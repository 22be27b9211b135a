// CBTService.h - a GATT service as the central sees it, with the
// characteristics discovered so far.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/bluetooth/CBTCharacteristic.h"
#include "platform/bluetooth/CBTUUID.h"

class CBTPeripheral;

class CBTService {
 public:
  CBTService(const CBTUUID& uuid, const std::shared_ptr<CBTPeripheral>& peripheral);

  const CBTUUID& UUID() const { return m_uuid; }
  std::shared_ptr<CBTPeripheral> Peripheral() const { return m_peripheral.lock(); }
  std::vector<std::shared_ptr<CBTCharacteristic>> Characteristics() const;
  std::shared_ptr<CBTCharacteristic> FindCharacteristic(const CBTUUID& uuid) const;

  // Used by the central on its queue: the characteristic object of a UUID,
  // made on first sight so that later reports reach the same object.
  std::shared_ptr<CBTCharacteristic> AddCharacteristic(const std::shared_ptr<CBTService>& self,
                                                       const CBTUUID& uuid);

 private:
  CBTUUID m_uuid;
  std::weak_ptr<CBTPeripheral> m_peripheral;
  mutable std::mutex m_mutex;
  std::vector<std::shared_ptr<CBTCharacteristic>> m_characteristics;
};

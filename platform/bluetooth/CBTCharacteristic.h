// CBTCharacteristic.h - a GATT characteristic as the central sees it.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/bluetooth/CBTUUID.h"

class CBTService;

class CBTCharacteristic {
 public:
  CBTCharacteristic(const CBTUUID& uuid, const std::shared_ptr<CBTService>& service);

  const CBTUUID& UUID() const { return m_uuid; }
  std::shared_ptr<CBTService> Service() const { return m_service.lock(); }
  // The latest value read or notified (empty before the first).
  std::vector<uint8_t> Value() const;
  bool IsNotifying() const;

  // Set by the central on its queue.
  void SetValue(const std::vector<uint8_t>& v);
  void SetNotifying(bool on);

 private:
  CBTUUID m_uuid;
  std::weak_ptr<CBTService> m_service;
  mutable std::mutex m_mutex;
  std::vector<uint8_t> m_value;
  bool m_notifying = false;
};

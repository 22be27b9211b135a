/*
 * Holds the last value and notify flag of one characteristic behind a mutex, so the queue can
 * update them while other threads read. Value() hands out a copy, which later updates leave
 * unchanged.
 */
#include "platform/bluetooth/CBTCharacteristic.h"

CBTCharacteristic::CBTCharacteristic(const CBTUUID& uuid, const std::shared_ptr<CBTService>& service)
    : m_uuid(uuid), m_service(service) {}

std::vector<uint8_t> CBTCharacteristic::Value() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_value;
}

bool CBTCharacteristic::IsNotifying() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_notifying;
}

void CBTCharacteristic::SetValue(const std::vector<uint8_t>& v) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_value = v;
}

void CBTCharacteristic::SetNotifying(bool on) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_notifying = on;
}

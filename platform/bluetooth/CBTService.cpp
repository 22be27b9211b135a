/*
 * Keeps the characteristic objects of one service in a mutex-guarded list, one object per UUID.
 */
#include "platform/bluetooth/CBTService.h"

CBTService::CBTService(const CBTUUID& uuid, const std::shared_ptr<CBTPeripheral>& peripheral)
    : m_uuid(uuid), m_peripheral(peripheral) {}

std::vector<std::shared_ptr<CBTCharacteristic>> CBTService::Characteristics() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_characteristics;
}

std::shared_ptr<CBTCharacteristic> CBTService::FindCharacteristic(const CBTUUID& uuid) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& c : m_characteristics) {
    if (c->UUID() == uuid) return c;
  }
  return nullptr;
}

// Lookup and insertion share one lock, so concurrent calls for a UUID get the same object. The
// caller passes self because the new characteristic needs a shared_ptr to its service.
std::shared_ptr<CBTCharacteristic> CBTService::AddCharacteristic(
    const std::shared_ptr<CBTService>& self, const CBTUUID& uuid) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& c : m_characteristics) {
    if (c->UUID() == uuid) return c;
  }
  auto c = std::make_shared<CBTCharacteristic>(uuid, self);
  m_characteristics.push_back(c);
  return c;
}

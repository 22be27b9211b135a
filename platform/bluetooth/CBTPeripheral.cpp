/*
 * Forwards GATT requests for one remote device to the backend of its central, and keeps the name,
 * state and service list that the central fills in. Two locks split the work: m_mutex covers the
 * stored data and the central pointer, while m_deliveryMutex covers the delegate. Requests quietly
 * do nothing once DetachCentral() has cleared the pointer.
 */
#include "platform/bluetooth/CBTPeripheral.h"

#include "platform/bluetooth/BTDefs.h"
#include "platform/bluetooth/CBTCentralManager.h"
#include "platform/bluetooth/IBTBackend.h"

CBTPeripheral::CBTPeripheral(CBTCentralManager* central, const std::string& id)
    : m_id(id), m_central(central) {}

std::string CBTPeripheral::Name() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_name;
}

int32_t CBTPeripheral::State() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_state;
}

void CBTPeripheral::SetDelegate(IBTPeripheralDelegate* delegate) {
  // The lock is the one Deliver() holds during a callback; being recursive, it lets a delegate
  // replace itself from inside its own callback.
  std::lock_guard<std::recursive_mutex> lock(m_deliveryMutex);
  m_delegate = delegate;
}

IBTPeripheralDelegate* CBTPeripheral::Delegate() const {
  std::lock_guard<std::recursive_mutex> lock(m_deliveryMutex);
  return m_delegate;
}

void CBTPeripheral::DiscoverServices(const std::vector<CBTUUID>& uuids) {
  // Held across the backend call so that the central cannot be detached midway. The backend must
  // therefore not report back synchronously, since SetState() and the like take this non-recursive
  // mutex too.
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_central != nullptr) m_central->Backend()->DiscoverServices(m_id, uuids);
}

std::vector<std::shared_ptr<CBTService>> CBTPeripheral::Services() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_services;
}

void CBTPeripheral::DiscoverCharacteristics(const std::vector<CBTUUID>& uuids,
                                            const std::shared_ptr<CBTService>& service) {
  if (!service) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_central != nullptr) m_central->Backend()->DiscoverCharacteristics(m_id, service->UUID(), uuids);
}

void CBTPeripheral::SetNotifyValue(bool on, const std::shared_ptr<CBTCharacteristic>& characteristic) {
  if (!characteristic) return;
  // The characteristic has only a weak link to its service, so this is null once the service
  // object is gone, and the request is dropped.
  auto service = characteristic->Service();
  if (!service) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_central != nullptr) {
    m_central->Backend()->SetNotify(m_id, service->UUID(), characteristic->UUID(), on);
  }
}

void CBTPeripheral::ReadValueForCharacteristic(const std::shared_ptr<CBTCharacteristic>& characteristic) {
  if (!characteristic) return;
  auto service = characteristic->Service();
  if (!service) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_central != nullptr) m_central->Backend()->ReadValue(m_id, service->UUID(), characteristic->UUID());
}

void CBTPeripheral::WriteValue(const uint8_t* data, int32_t n,
                               const std::shared_ptr<CBTCharacteristic>& characteristic,
                               int32_t writeType) {
  // A null pointer is accepted with n == 0, which gives an empty write.
  if (!characteristic || (data == nullptr && n > 0) || n < 0) return;
  auto service = characteristic->Service();
  if (!service) return;
  // Copied here, so the caller may reuse its buffer on return.
  std::vector<uint8_t> bytes(data, data + n);
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_central != nullptr) {
    m_central->Backend()->WriteValue(m_id, service->UUID(), characteristic->UUID(), bytes, writeType);
  }
}

void CBTPeripheral::SetName(const std::string& name) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_name = name;
}

void CBTPeripheral::SetState(int32_t state) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_state = state;
}

void CBTPeripheral::SetDiscoveredServices(const std::vector<CBTUUID>& uuids) {
  // Needs the object to be owned by a shared_ptr already.
  auto self = shared_from_this();
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::shared_ptr<CBTService>> next;
  // Rebuilds the list in the order of uuids. With A and B stored, a report of B and C keeps the
  // same B object, creates C and drops A.
  for (const CBTUUID& u : uuids) {
    std::shared_ptr<CBTService> found;
    for (const auto& s : m_services) {
      if (s->UUID() == u) found = s;
    }
    next.push_back(found ? found : std::make_shared<CBTService>(u, self));
  }
  m_services = std::move(next);
}

void CBTPeripheral::ClearServices() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_services.clear();
}

std::shared_ptr<CBTService> CBTPeripheral::FindService(const CBTUUID& uuid) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& s : m_services) {
    if (s->UUID() == uuid) return s;
  }
  return nullptr;
}

// Taking m_mutex waits for a request that is using the central on another thread; later ones see
// null.
void CBTPeripheral::DetachCentral() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_central = nullptr;
  m_state = BT_PERIPHERAL_DISCONNECTED;
}

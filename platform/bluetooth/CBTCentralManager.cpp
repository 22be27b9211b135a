/*
 * Sits between callers and a Bluetooth backend: requests such as scan, connect and cancel go down
 * to the backend, and its reports come back on the queue through the OnBackend methods. A report
 * first updates the cached peripheral, service or characteristic and only then calls a delegate,
 * so the callback already sees the new state. Connection and radio reports go to the manager's
 * delegate, while GATT reports go to the delegate of the peripheral concerned. The peripheral map
 * and the delegate pointer have separate mutexes.
 */
#include "platform/bluetooth/CBTCentralManager.h"

#include "platform/bluetooth/BTDefs.h"
#include "platform/bluetooth/CBTError.h"
#include "platform/bluetooth/CBTSimBackend.h"
#include "platform/bluetooth/IBTPeripheralDelegate.h"

namespace {
// Shared by the whole process and read when a manager needs a backend, so a change affects only
// managers built afterwards.
std::atomic<CBTCentralManager::BackendFactory> g_factory{nullptr};

// Falls back to the simulated backend both when no factory is set and when the factory returns
// null, so the result is never null. The caller owns it.
IBTBackend* MakeBackend() {
  CBTCentralManager::BackendFactory f = g_factory.load();
  IBTBackend* b = f != nullptr ? f() : nullptr;
  return b != nullptr ? b : new CBTSimBackend();
}
}  // namespace

void CBTCentralManager::SetBackendFactory(BackendFactory factory) { g_factory.store(factory); }

CBTCentralManager::CBTCentralManager(IBTCentralManagerDelegate* delegate, const char* queueName)
    : CBTCentralManager(delegate, queueName, std::unique_ptr<IBTBackend>(MakeBackend())) {}

CBTCentralManager::CBTCentralManager(IBTCentralManagerDelegate* delegate, const char* queueName,
                                     std::unique_ptr<IBTBackend> backend)
    : m_queue(queueName), m_backend(std::move(backend)), m_delegate(delegate) {
  // A null backend is accepted and replaced by one from the factory or the simulator.
  if (!m_backend) m_backend.reset(MakeBackend());
  // Done last, because it hands out this and the queue, and both must be ready to take reports.
  m_backend->Attach(this, &m_queue);
}

CBTCentralManager::~CBTCentralManager() {
  // The order matters: the backend is detached before the queue it was given is stopped, and the
  // peripherals are cut off last. They are shared objects, so callers may still hold them after
  // the manager is gone.
  m_backend->Detach();
  m_queue.Stop();
  std::lock_guard<std::mutex> lock(m_peripheralsMutex);
  for (auto& kv : m_peripherals) kv.second->DetachCentral();
}

void CBTCentralManager::SetDelegate(IBTCentralManagerDelegate* delegate) {
  // Deliver holds this same mutex during a callback, so a change from another thread waits until
  // the running callback returns. The mutex is recursive so that a delegate can replace itself
  // from inside its own callback.
  std::lock_guard<std::recursive_mutex> lock(m_deliveryMutex);
  m_delegate = delegate;
}

IBTCentralManagerDelegate* CBTCentralManager::Delegate() const {
  std::lock_guard<std::recursive_mutex> lock(m_deliveryMutex);
  return m_delegate;
}

// Runs fn under the delivery lock, which keeps the delegate from being swapped during the call.
// Without a delegate the report is dropped, not kept for later.
template <class F>
void CBTCentralManager::Deliver(F&& fn) {
  std::lock_guard<std::recursive_mutex> lock(m_deliveryMutex);
  if (m_delegate != nullptr) fn(m_delegate);
}

void CBTCentralManager::ScanForPeripheralsWithServices(const std::vector<CBTUUID>& services,
                                                       bool allowDuplicates) {
  // Set before the backend starts, since OnBackendDiscovered discards reports while the flag is
  // false.
  m_scanning.store(true);
  m_backend->StartScan(services, allowDuplicates);
}

void CBTCentralManager::StopScan() {
  m_scanning.store(false);
  m_backend->StopScan();
}

void CBTCentralManager::ConnectPeripheral(const std::shared_ptr<CBTPeripheral>& peripheral) {
  if (!peripheral) return;
  // Only a disconnected peripheral moves to connecting; one already connecting or connected keeps
  // its state, yet the request is still passed on.
  if (peripheral->State() == BT_PERIPHERAL_DISCONNECTED) peripheral->SetState(BT_PERIPHERAL_CONNECTING);
  m_backend->Connect(peripheral->Identifier());
}

void CBTCentralManager::CancelPeripheralConnection(const std::shared_ptr<CBTPeripheral>& peripheral) {
  if (!peripheral) return;
  // The state is left alone here; it changes when the backend reports the disconnection.
  m_backend->CancelConnection(peripheral->Identifier());
}

// Keeps one object per id, so a rediscovered device yields the same pointer. Only discovery passes
// create as true; other reports for an unknown id get null and are ignored.
std::shared_ptr<CBTPeripheral> CBTCentralManager::PeripheralFor(const std::string& id, bool create) {
  std::lock_guard<std::mutex> lock(m_peripheralsMutex);
  auto it = m_peripherals.find(id);
  if (it != m_peripherals.end()) return it->second;
  if (!create) return nullptr;
  auto p = std::make_shared<CBTPeripheral>(this, id);
  m_peripherals[id] = p;
  return p;
}

// --- backend reports, on the queue ---

void CBTCentralManager::OnBackendState(int32_t state) {
  m_state.store(state);
  if (state != BT_STATE_POWERED_ON) {
    // The radio went away: every link is gone and scanning stopped.
    m_scanning.store(false);
    // Released at the end of this block, before Deliver: the mutex is not recursive, and a
    // callback that led back to PeripheralFor would otherwise deadlock.
    std::lock_guard<std::mutex> lock(m_peripheralsMutex);
    for (auto& kv : m_peripherals) {
      kv.second->SetState(BT_PERIPHERAL_DISCONNECTED);
      kv.second->ClearServices();
    }
  }
  Deliver([this](IBTCentralManagerDelegate* d) { d->CentralManagerDidUpdateState(this); });
}

void CBTCentralManager::OnBackendDiscovered(const std::string& id, const std::string& name,
                                           int32_t rssi) {
  // Drops reports that were still under way when StopScan cleared the flag.
  if (!m_scanning.load()) return;
  auto p = PeripheralFor(id, true);
  // A report without a name keeps the name learned earlier.
  if (!name.empty()) p->SetName(name);
  Deliver([&](IBTCentralManagerDelegate* d) { d->CentralManagerDidDiscoverPeripheral(this, p, rssi); });
}

void CBTCentralManager::OnBackendConnected(const std::string& id) {
  auto p = PeripheralFor(id, false);
  if (!p) return;
  p->SetState(BT_PERIPHERAL_CONNECTED);
  Deliver([&](IBTCentralManagerDelegate* d) { d->CentralManagerDidConnectPeripheral(this, p); });
}

void CBTCentralManager::OnBackendConnectFailed(const std::string& id, int32_t err, const char* text) {
  auto p = PeripheralFor(id, false);
  if (!p) return;
  p->SetState(BT_PERIPHERAL_DISCONNECTED);
  // A failure always carries a nonzero code: err 0 becomes BT_ERR_CONNECTION_FAILED (10), while 6
  // stays 6.
  const CBTError e(err != 0 ? err : BT_ERR_CONNECTION_FAILED, text);
  Deliver([&](IBTCentralManagerDelegate* d) { d->CentralManagerDidFailToConnectPeripheral(this, p, &e); });
}

void CBTCentralManager::OnBackendDisconnected(const std::string& id, int32_t err, const char* text) {
  auto p = PeripheralFor(id, false);
  if (!p) return;
  p->SetState(BT_PERIPHERAL_DISCONNECTED);
  p->ClearServices();
  const CBTError e(err, text);
  // Err 0 gives the delegate a null error, and err 7 a pointer to e. That object lives on this
  // stack frame, so the pointer is valid only during the callback.
  const CBTError* pe = err != 0 ? &e : nullptr;
  Deliver([&](IBTCentralManagerDelegate* d) { d->CentralManagerDidDisconnectPeripheral(this, p, pe); });
}

void CBTCentralManager::OnBackendServices(const std::string& id, const std::vector<CBTUUID>& services,
                                         int32_t err, const char* text) {
  auto p = PeripheralFor(id, false);
  if (!p) return;
  // On an error the services known so far stay as they are, and the delegate is still told.
  if (err == 0) p->SetDiscoveredServices(services);
  const CBTError e(err, text);
  const CBTError* pe = err != 0 ? &e : nullptr;
  p->Deliver([&](IBTPeripheralDelegate* d) { d->PeripheralDidDiscoverServices(p, pe); });
}

void CBTCentralManager::OnBackendCharacteristics(const std::string& id, const CBTUUID& service,
                                                const std::vector<CBTUUID>& characteristics,
                                                int32_t err, const char* text) {
  auto p = PeripheralFor(id, false);
  if (!p) return;
  auto s = p->FindService(service);
  if (!s) return;  // the service is no longer known (disconnected meanwhile)
  if (err == 0) {
    for (const CBTUUID& u : characteristics) s->AddCharacteristic(s, u);
  }
  const CBTError e(err, text);
  const CBTError* pe = err != 0 ? &e : nullptr;
  p->Deliver([&](IBTPeripheralDelegate* d) { d->PeripheralDidDiscoverCharacteristicsForService(p, s, pe); });
}

void CBTCentralManager::OnBackendValue(const std::string& id, const CBTUUID& service,
                                      const CBTUUID& characteristic, const std::vector<uint8_t>& value,
                                      int32_t err, const char* text) {
  auto p = PeripheralFor(id, false);
  if (!p) return;
  auto s = p->FindService(service);
  auto c = s ? s->FindCharacteristic(characteristic) : nullptr;
  if (!c) return;
  // Stored before the callback so the delegate can read it from c; after an error the previous
  // value remains.
  if (err == 0) c->SetValue(value);
  const CBTError e(err, text);
  const CBTError* pe = err != 0 ? &e : nullptr;
  p->Deliver([&](IBTPeripheralDelegate* d) { d->PeripheralDidUpdateValueForCharacteristic(p, c, pe); });
}

void CBTCentralManager::OnBackendWrote(const std::string& id, const CBTUUID& service,
                                      const CBTUUID& characteristic, int32_t err, const char* text) {
  auto p = PeripheralFor(id, false);
  if (!p) return;
  auto s = p->FindService(service);
  auto c = s ? s->FindCharacteristic(characteristic) : nullptr;
  if (!c) return;
  const CBTError e(err, text);
  const CBTError* pe = err != 0 ? &e : nullptr;
  p->Deliver([&](IBTPeripheralDelegate* d) { d->PeripheralDidWriteValueForCharacteristic(p, c, pe); });
}

void CBTCentralManager::OnBackendNotifyState(const std::string& id, const CBTUUID& service,
                                            const CBTUUID& characteristic, bool on, int32_t err,
                                            const char* text) {
  auto p = PeripheralFor(id, false);
  if (!p) return;
  auto s = p->FindService(service);
  auto c = s ? s->FindCharacteristic(characteristic) : nullptr;
  if (!c) return;
  // Follows the reported state, which may be on or off; a failed switch leaves the old flag.
  if (err == 0) c->SetNotifying(on);
  const CBTError e(err, text);
  const CBTError* pe = err != 0 ? &e : nullptr;
  p->Deliver([&](IBTPeripheralDelegate* d) {
    d->PeripheralDidUpdateNotificationStateForCharacteristic(p, c, pe);
  });
}

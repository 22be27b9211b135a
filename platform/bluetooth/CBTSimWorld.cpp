/*
 * Holds the process-wide list of peripherals in range, the radio state and the set of backends to
 * inform when that state changes. Peripherals are shared with their creators, while backends are
 * raw pointers that must be unregistered before they are destroyed. Links are dropped outside the
 * world's mutex, but radio changes are announced under it, so RadioStateChanged must not call back
 * into the world on the same thread.
 */
#include "platform/bluetooth/CBTSimWorld.h"

#include <algorithm>

#include "platform/bluetooth/BTDefs.h"
#include "platform/bluetooth/CBTSimBackend.h"
#include "platform/bluetooth/CBTSimPeripheral.h"

CBTSimWorld& CBTSimWorld::Instance() {
  static CBTSimWorld* world = new CBTSimWorld();  // lives until exit, never torn down
  return *world;
}

void CBTSimWorld::Add(const std::shared_ptr<CBTSimPeripheral>& peripheral) {
  if (!peripheral) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  // Adding the same object twice keeps one entry, so a scan over the list does not meet it twice.
  if (std::find(m_peripherals.begin(), m_peripherals.end(), peripheral) == m_peripherals.end()) {
    m_peripherals.push_back(peripheral);
  }
}

void CBTSimWorld::Remove(const std::shared_ptr<CBTSimPeripheral>& peripheral) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_peripherals.erase(std::remove(m_peripherals.begin(), m_peripherals.end(), peripheral),
                        m_peripherals.end());
  }
  // Out of range: a live link ends.
  if (peripheral) peripheral->DropLink();
}

void CBTSimWorld::Clear() {
  std::vector<std::shared_ptr<CBTSimPeripheral>> old;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    old.swap(m_peripherals);
  }
  // The lock is released by now: SetRadioState below takes the same mutex and would deadlock
  // otherwise.
  for (auto& p : old) p->DropLink();
  SetRadioState(BT_STATE_POWERED_ON);
}

std::vector<std::shared_ptr<CBTSimPeripheral>> CBTSimWorld::Peripherals() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The copy holds shared_ptrs, so its peripherals stay alive even if they are removed while the
  // caller walks it.
  return m_peripherals;
}

std::shared_ptr<CBTSimPeripheral> CBTSimWorld::Find(const std::string& id) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& p : m_peripherals) {
    if (p->Identifier() == id) return p;
  }
  return nullptr;
}

void CBTSimWorld::SetRadioState(int32_t state) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Setting the current state again informs nobody.
  if (m_radioState == state) return;
  m_radioState = state;
  // Told under the lock so that a backend cannot unregister meanwhile; the
  // backend only queues the report.
  for (CBTSimBackend* b : m_backends) b->RadioStateChanged(state);
}

int32_t CBTSimWorld::RadioState() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_radioState;
}

void CBTSimWorld::Register(CBTSimBackend* backend) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_backends.insert(backend);
}

void CBTSimWorld::Unregister(CBTSimBackend* backend) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_backends.erase(backend);
}

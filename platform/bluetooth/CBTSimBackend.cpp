/*
 * Plays the radio for a central by turning its requests into timed tasks on the central's queue,
 * which act on simulated peripherals and report to the sink. Scans and connection attempts carry
 * generation numbers, so a task left over from a cancelled or replaced request recognises itself
 * and stops. Notifications take another path: the queue's idle hook calls Pump() to collect them
 * from the linked peripherals. m_mutex guards the link, pending and scan state, and is released
 * before the sink is called, because the sink may call straight back in.
 */
#include "platform/bluetooth/CBTSimBackend.h"

#include "platform/bluetooth/BTDefs.h"
#include "platform/bluetooth/CBTDispatchQueue.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"
#include "platform/bluetooth/IBTBackendSink.h"

CBTSimBackend::~CBTSimBackend() { Detach(); }

void CBTSimBackend::Attach(IBTBackendSink* sink, CBTDispatchQueue* queue) {
  m_sink = sink;
  m_queue = queue;
  // Sink and queue are set first because RadioStateChanged() and the other entry points use them.
  CBTSimWorld::Instance().Register(this);
  m_queue->SetIdleHook([this] { return Pump(); }, [this] { return NextPumpMs(); });
  const int32_t state = CBTSimWorld::Instance().RadioState();
  // Like the platform, the first state report comes shortly after creation.
  m_queue->AsyncAfter(5, [this, state] {
    if (Live()) m_sink->OnBackendState(state);
  });
}

void CBTSimBackend::Detach() {
  // The exchange lets only the first call through, so the destructor may follow an explicit
  // Detach(). A backend that was never attached has no queue and nothing to undo.
  if (m_detached.exchange(true) || m_queue == nullptr) return;
  CBTSimWorld::Instance().Unregister(this);
  m_queue->SetIdleHook(nullptr);
  std::map<std::string, std::shared_ptr<CBTSimPeripheral>> linked;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Swapped out so that the peripherals are unlinked without m_mutex held.
    linked.swap(m_linked);
    m_pending.clear();
    m_scanning = false;
  }
  for (auto& kv : linked) kv.second->Unlink(this);
}

std::shared_ptr<CBTSimPeripheral> CBTSimBackend::Linked(const std::string& id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_linked.find(id);
  return it != m_linked.end() ? it->second : nullptr;
}

void CBTSimBackend::RadioStateChanged(int32_t state) {
  if (m_detached.load() || m_queue == nullptr) return;
  m_queue->Async([this, state] {
    if (!Live()) return;
    // Losing power ends links, pending connects and the scan together. The sink gets just the new
    // state, with no disconnect report per peripheral, and a scan has to be started again
    // afterwards.
    if (state != BT_STATE_POWERED_ON) {
      std::map<std::string, std::shared_ptr<CBTSimPeripheral>> linked;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        linked.swap(m_linked);
        m_pending.clear();
        m_scanning = false;
        ++m_scanGen;
      }
      for (auto& kv : linked) kv.second->Unlink(this);
    }
    m_sink->OnBackendState(state);
  });
}

void CBTSimBackend::StartScan(const std::vector<CBTUUID>& services, bool allowDuplicates) {
  if (m_detached.load()) return;
  uint64_t gen;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (CBTSimWorld::Instance().RadioState() != BT_STATE_POWERED_ON) return;
    // A new number retires the reports still queued for an earlier scan.
    gen = ++m_scanGen;
    m_scanning = true;
    m_scanServices = services;
    m_allowDuplicates = allowDuplicates;
  }
  // Schedules the peripherals the world lists at this moment, each after its own advertising
  // delay.
  for (const auto& p : CBTSimWorld::Instance().Peripherals()) {
    const uint32_t delay = p->Config().advertiseDelayMs;
    m_queue->AsyncAfter(delay, [this, gen, p] { ReportAdvertisement(gen, p); });
  }
}

void CBTSimBackend::ReportAdvertisement(uint64_t scanGen, std::shared_ptr<CBTSimPeripheral> p) {
  if (!Live()) return;
  bool dup;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // After a scan numbered 1, StopScan() makes the number 2 and the next scan 3, so a leftover
    // report carrying 1 ends here although a scan is running.
    if (!m_scanning || scanGen != m_scanGen) return;
    dup = m_allowDuplicates;
    if (!p->Advertises(m_scanServices)) {
      // Not (or no longer) to be seen; it may come into range later.
      if (dup) {
        // The extra 1 keeps the delay above zero. With an interval of 0, AsyncAfter() would
        // otherwise queue the task as ready at once, and the queue would never get to its idle
        // hook.
        m_queue->AsyncAfter(p->Config().advertiseIntervalMs + 1,
                            [this, scanGen, p] { ReportAdvertisement(scanGen, p); });
      }
      return;
    }
  }
  // Returning here also ends the repeats for this peripheral in the current scan.
  if (!CBTSimWorld::Instance().Find(p->Identifier())) return;  // taken out of range
  const tagBTSimPeripheralConfig_t c = p->Config();
  m_sink->OnBackendDiscovered(p->Identifier(), c.name, c.rssi);
  if (dup) {
    m_queue->AsyncAfter(c.advertiseIntervalMs + 1, [this, scanGen, p] { ReportAdvertisement(scanGen, p); });
  }
}

void CBTSimBackend::StopScan() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_scanning = false;
  ++m_scanGen;
}

void CBTSimBackend::Connect(const std::string& id) {
  if (m_detached.load()) return;
  auto p = CBTSimWorld::Instance().Find(id);
  uint64_t gen;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_linked.count(id) != 0) return;  // already connected
    gen = ++m_connectGen;
    // Overwrites the number of an earlier request. If two calls get 1 and 2, the task holding 1
    // finds 2 stored and returns, so one attempt is completed.
    m_pending[id] = gen;
  }
  // A peripheral out of range leaves the request pending, as on the air.
  if (!p) return;
  const tagBTSimPeripheralConfig_t c = p->Config();
  // The pending entry stays although no task is queued, so CancelConnection() can still answer
  // with a disconnect report.
  if (!c.advertising || (c.faults & BTSIM_FAULT_STALL_CONNECT) != 0) return;
  m_queue->AsyncAfter(c.connectDelayMs, [this, id, gen, p] {
    if (!Live()) return;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      auto it = m_pending.find(id);
      if (it == m_pending.end() || it->second != gen) return;  // cancelled
      m_pending.erase(it);
    }
    // Faults are read again here, so a change made during the connect delay takes effect.
    // TryLink() can also turn the central down.
    if ((p->Config().faults & BTSIM_FAULT_REFUSE_CONNECT) != 0 || !p->TryLink(this)) {
      m_sink->OnBackendConnectFailed(id, BT_ERR_CONNECTION_FAILED, "Peer refused the connection.");
      return;
    }
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_linked[id] = p;
    }
    m_sink->OnBackendConnected(id);
  });
}

// The link is removed before the sink hears of it, so a sink that calls Connect() from the report
// is not taken for already connected.
void CBTSimBackend::EndLink(const std::shared_ptr<CBTSimPeripheral>& p, int32_t err, const char* text) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_linked.erase(p->Identifier());
  }
  p->Unlink(this);
  m_sink->OnBackendDisconnected(p->Identifier(), err, text);
}

void CBTSimBackend::CancelConnection(const std::string& id) {
  if (m_detached.load()) return;
  m_queue->AsyncAfter(5, [this, id] {
    if (!Live()) return;
    bool pending;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // Erasing the entry also stops a connect task that has yet to run. A connect that finished
      // within the 5 ms is caught by the link lookup below; with neither, nothing is reported.
      pending = m_pending.erase(id) != 0;
    }
    auto p = Linked(id);
    if (p) {
      EndLink(p, 0, "");
    } else if (pending) {
      m_sink->OnBackendDisconnected(id, 0, "");
    }
  });
}

void CBTSimBackend::PeripheralHasNews() {
  if (m_detached.load() || m_queue == nullptr) return;
  // Wakes the queue to run Pump() rather than leaving it to sleep for up to 50 ms.
  m_queue->Wake();
}

void CBTSimBackend::PeripheralDropped(const std::string& id) {
  if (m_detached.load() || m_queue == nullptr) return;
  m_queue->Async([this, id] {
    if (!Live()) return;
    // Looked up inside the task, so a link that was cancelled meanwhile is not reported as ended
    // twice.
    auto p = Linked(id);
    if (p) EndLink(p, BT_ERR_CONNECTION_TIMEOUT, "The connection has timed out unexpectedly.");
  });
}

void CBTSimBackend::DiscoverServices(const std::string& id, const std::vector<CBTUUID>& uuids) {
  auto p = Linked(id);
  if (!p) return;
  const tagBTSimPeripheralConfig_t c = p->Config();
  // The stall fault is judged when the request is made and leaves it unanswered; the error fault
  // below is judged when the delay is over.
  if ((c.faults & BTSIM_FAULT_STALL_SERVICES) != 0) return;
  m_queue->AsyncAfter(c.gattDelayMs, [this, id, uuids, p] {
    // The link may have ended during the delay, in which case no result is sent.
    if (!Live() || !Linked(id)) return;
    if ((p->Config().faults & BTSIM_FAULT_SERVICES_ERROR) != 0) {
      m_sink->OnBackendServices(id, {}, BT_ERR_UNKNOWN, "Service discovery failed.");
      return;
    }
    std::vector<CBTUUID> found;
    for (const CBTUUID& s : p->Services()) {
      // An empty request matches every service. Requested UUIDs the peripheral lacks are left out
      // without an error.
      bool wanted = uuids.empty();
      for (const CBTUUID& u : uuids) wanted = wanted || u == s;
      if (wanted) found.push_back(s);
    }
    m_sink->OnBackendServices(id, found, 0, "");
  });
}

void CBTSimBackend::DiscoverCharacteristics(const std::string& id, const CBTUUID& service,
                                            const std::vector<CBTUUID>& uuids) {
  auto p = Linked(id);
  if (!p) return;
  const tagBTSimPeripheralConfig_t c = p->Config();
  if ((c.faults & BTSIM_FAULT_STALL_CHARACTERISTICS) != 0) return;
  m_queue->AsyncAfter(c.gattDelayMs, [this, id, service, uuids, p] {
    if (!Live() || !Linked(id)) return;
    bool known = false;
    const std::vector<CBTUUID> all = p->CharacteristicsOf(service, &known);
    // The flag tells a service that does not exist from one that has no characteristics.
    if (!known) {
      m_sink->OnBackendCharacteristics(id, service, {}, BT_ERR_INVALID_PARAMETERS, "Unknown service.");
      return;
    }
    std::vector<CBTUUID> found;
    for (const CBTUUID& ch : all) {
      bool wanted = uuids.empty();
      for (const CBTUUID& u : uuids) wanted = wanted || u == ch;
      if (wanted) found.push_back(ch);
    }
    m_sink->OnBackendCharacteristics(id, service, found, 0, "");
  });
}

void CBTSimBackend::SetNotify(const std::string& id, const CBTUUID& service,
                              const CBTUUID& characteristic, bool on) {
  auto p = Linked(id);
  if (!p) return;
  m_queue->AsyncAfter(p->Config().gattDelayMs, [this, id, service, characteristic, on, p] {
    if (!Live() || !Linked(id)) return;
    // Both UUIDs must match: the notify characteristic named under another service falls through
    // to the error.
    if (characteristic == CBTSimPeripheral::CharNotify() && service == CBTSimPeripheral::ServiceData()) {
      p->SetNotifying(on);
      m_sink->OnBackendNotifyState(id, service, characteristic, on, 0, "");
    } else if (characteristic == CBTSimPeripheral::CharAddress()) {
      // Readable only; switching notifications off is accepted, on is not.
      m_sink->OnBackendNotifyState(id, service, characteristic, false,
                                   on ? BT_ERR_INVALID_PARAMETERS : 0,
                                   on ? "The characteristic does not notify." : "");
    } else {
      // Here switching off fails as well as switching on.
      m_sink->OnBackendNotifyState(id, service, characteristic, false, BT_ERR_INVALID_PARAMETERS,
                                   "The characteristic does not notify.");
    }
  });
}

void CBTSimBackend::ReadValue(const std::string& id, const CBTUUID& service,
                              const CBTUUID& characteristic) {
  auto p = Linked(id);
  if (!p) return;
  const tagBTSimPeripheralConfig_t c = p->Config();
  if (characteristic == CBTSimPeripheral::CharAddress() && (c.faults & BTSIM_FAULT_STALL_ADDR_READ) != 0) {
    return;
  }
  m_queue->AsyncAfter(c.gattDelayMs, [this, id, service, characteristic, p] {
    if (!Live() || !Linked(id)) return;
    const tagBTSimPeripheralConfig_t cfg = p->Config();
    if (characteristic == CBTSimPeripheral::CharAddress()) {
      if ((cfg.faults & BTSIM_FAULT_ADDR_READ_ERROR) != 0) {
        m_sink->OnBackendValue(id, service, characteristic, {}, BT_ERR_READ_NOT_PERMITTED,
                               "Reading is not permitted.");
        return;
      }
      // Keeps the length inside the array: -1 becomes 0 and sends an empty value without an error,
      // while a length beyond the array is cut to its size.
      int32_t n = cfg.addrValueLen;
      if (n < 0) n = 0;
      if (n > static_cast<int32_t>(sizeof(cfg.addrValue))) n = static_cast<int32_t>(sizeof(cfg.addrValue));
      m_sink->OnBackendValue(id, service, characteristic,
                             std::vector<uint8_t>(cfg.addrValue, cfg.addrValue + n), 0, "");
    } else if (characteristic == CBTSimPeripheral::CharModel()) {
      const char* model = "OBDII-BLE";
      // The 9 counts the characters without the terminating null and has to follow the text, as
      // does the 10 below.
      m_sink->OnBackendValue(id, service, characteristic, std::vector<uint8_t>(model, model + 9), 0, "");
    } else if (characteristic == CBTSimPeripheral::CharMaker()) {
      const char* maker = "Kestrovane";
      m_sink->OnBackendValue(id, service, characteristic, std::vector<uint8_t>(maker, maker + 10), 0, "");
    } else {
      m_sink->OnBackendValue(id, service, characteristic, {}, BT_ERR_READ_NOT_PERMITTED,
                             "Reading is not permitted.");
    }
  });
}

void CBTSimBackend::WriteValue(const std::string& id, const CBTUUID& service,
                               const CBTUUID& characteristic, const std::vector<uint8_t>& data,
                               int32_t writeType) {
  if (m_detached.load()) return;
  // Queued without a delay, so writes reach the peripheral in call order. The link is checked
  // inside the task so that a write with response gets an error when there is none.
  m_queue->Async([this, id, service, characteristic, data, writeType] {
    if (!Live()) return;
    auto p = Linked(id);
    if (!p) {
      if (writeType == BT_WRITE_WITH_RESPONSE) {
        m_sink->OnBackendWrote(id, service, characteristic, BT_ERR_NOT_CONNECTED, "The device is not connected.");
      }
      return;
    }
    if (!(characteristic == CBTSimPeripheral::CharWrite() && service == CBTSimPeripheral::ServiceData())) {
      // Reported for either write type, unlike the missing connection above.
      m_sink->OnBackendWrote(id, service, characteristic, BT_ERR_WRITE_NOT_PERMITTED, "Writing is not permitted.");
      return;
    }
    if ((p->Config().faults & BTSIM_FAULT_WRITE_ERROR) != 0) {
      m_sink->OnBackendWrote(id, service, characteristic, BT_ERR_UNKNOWN, "The write failed.");
      return;
    }
    p->CentralWrote(data.data(), static_cast<int32_t>(data.size()));
    // The confirmation goes out before Pump() delivers notifications the write may have caused.
    if (writeType == BT_WRITE_WITH_RESPONSE) m_sink->OnBackendWrote(id, service, characteristic, 0, "");
    Pump();
  });
}

// Returns shared pointers so that Pump() can call the sink without the lock, and a peripheral
// unlinked midway stays alive.
std::vector<std::shared_ptr<CBTSimPeripheral>> CBTSimBackend::AllLinked() {
  std::vector<std::shared_ptr<CBTSimPeripheral>> linked;
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto& kv : m_linked) linked.push_back(kv.second);
  return linked;
}

// Runs as the idle hook and directly after a write. Returning true makes the queue go round again
// instead of sleeping.
bool CBTSimBackend::Pump() {
  if (!Live()) return false;
  bool any = false;
  for (auto& p : AllLinked()) {
    for (auto& value : p->TakeNotifications()) {
      any = true;
      m_sink->OnBackendValue(p->Identifier(), CBTSimPeripheral::ServiceData(),
                             CBTSimPeripheral::CharNotify(), value, 0, "");
    }
  }
  return any;
}

int32_t CBTSimBackend::NextPumpMs() {
  if (!Live()) return -1;
  int32_t next = -1;
  for (auto& p : AllLinked()) {
    const int32_t ms = p->MsUntilNotification();
    // Keeps the smallest non-negative wait: 30, -1 and 12 give 12. If no peripheral has one, -1
    // lets the queue sleep until woken or its idle limit ends.
    if (ms >= 0 && (next < 0 || ms < next)) next = ms;
  }
  return next;
}

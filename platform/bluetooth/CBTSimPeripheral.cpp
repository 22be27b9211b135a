/*
 * Plays the adapter end of a simulated link: it answers what it advertises and which services it
 * has, records what the central writes and hands out the values to notify. A link starts with
 * TryLink and ends with Unlink; in between, CentralWrote passes bytes to the stream and
 * TakeNotifications collects the stream's answer along with injected values. One mutex guards the
 * state that both the backend and outside callers touch. Stream calls are made after that mutex is
 * released, on a shared_ptr copied under it, so SetStream can swap the stream meanwhile without
 * destroying the one in use.
 */
#include "platform/bluetooth/CBTSimPeripheral.h"

#include <atomic>
#include <cstdio>

#include "platform/bluetooth/CBTSimBackend.h"

namespace {
// Shared by all peripherals of the process, so ids differ: the first is "sim-1", the next "sim-2".
std::atomic<int32_t> g_nextId{1};

bool Contains(const std::vector<CBTUUID>& list, const CBTUUID& u) {
  for (const CBTUUID& x : list) {
    if (x == u) return true;
  }
  return false;
}
}  // namespace

CBTSimPeripheral::CBTSimPeripheral(const tagBTSimPeripheralConfig_t& config,
                                   std::shared_ptr<IBTSimByteStream> stream)
    : m_config(config), m_stream(std::move(stream)) {
  char id[32];
  snprintf(id, sizeof(id), "sim-%d", g_nextId.fetch_add(1));
  m_id = id;
  // The name comes from a caller's struct and may fill the array without a terminator; the last
  // byte is given up for one.
  m_config.name[sizeof(m_config.name) - 1] = 0;
}

tagBTSimPeripheralConfig_t CBTSimPeripheral::Config() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_config;
}

void CBTSimPeripheral::SetConfig(const tagBTSimPeripheralConfig_t& config) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_config = config;
  m_config.name[sizeof(m_config.name) - 1] = 0;
}

void CBTSimPeripheral::SetFaults(int32_t faults) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_config.faults = faults;
}

void CBTSimPeripheral::SetStream(std::shared_ptr<IBTSimByteStream> stream) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_stream = std::move(stream);
}

bool CBTSimPeripheral::IsConnected() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_link != nullptr;
}

bool CBTSimPeripheral::IsNotifying() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_notifying;
}

// The backend is told while m_mutex is held, which keeps m_link from changing during the call. The
// mutex is not recursive, so PeripheralDropped must not call back into this object on the same
// thread. m_link itself is cleared later, by Unlink.
void CBTSimPeripheral::DropLink() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_link != nullptr) m_link->PeripheralDropped(m_id);
}

void CBTSimPeripheral::InjectNotification(const uint8_t* data, int32_t n) {
  if (data == nullptr || n <= 0) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_injected.emplace_back(data, data + n);
  // The central may be asleep until its next write: the value goes now.
  if (m_link != nullptr) m_link->PeripheralHasNews();
}

// A queued injected value makes the answer 0 even when notifications are off, since
// TakeNotifications empties that queue either way. Without a stream the answer is -1.
int32_t CBTSimPeripheral::MsUntilNotification() {
  std::shared_ptr<IBTSimByteStream> stream;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_injected.empty()) return 0;
    stream = m_stream;
  }
  return stream ? stream->MsUntilNext() : -1;
}

std::vector<uint8_t> CBTSimPeripheral::Written() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_written;
}

int32_t CBTSimPeripheral::WriteCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_writeCount;
}

std::vector<CBTUUID> CBTSimPeripheral::Services() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<CBTUUID> out;
  if (m_config.hasDeviceInfoService) out.push_back(ServiceDeviceInfo());
  if (m_config.hasDataService) out.push_back(ServiceData());
  return out;
}

std::vector<CBTUUID> CBTSimPeripheral::CharacteristicsOf(const CBTUUID& service, bool* known) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<CBTUUID> out;
  *known = false;
  if (service == ServiceDeviceInfo() && m_config.hasDeviceInfoService) {
    *known = true;
    out.push_back(CharModel());
    if (m_config.hasAddrChar) out.push_back(CharAddress());
    out.push_back(CharMaker());
  } else if (service == ServiceData() && m_config.hasDataService) {
    *known = true;
    if (m_config.hasNotifyChar) out.push_back(CharNotify());
    if (m_config.hasWriteChar) out.push_back(CharWrite());
  }
  return out;
}

bool CBTSimPeripheral::Advertises(const std::vector<CBTUUID>& filter) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A linked peripheral stops advertising, so other scans miss it until Unlink.
  if (!m_config.advertising || m_link != nullptr) return false;
  if (filter.empty()) return true;
  std::vector<CBTUUID> adv;
  if (m_config.hasDataService) adv.push_back(ServiceData());
  if (m_config.hasDeviceInfoService) adv.push_back(ServiceDeviceInfo());
  // One shared service is enough to match. An empty filter has matched already, even for a
  // peripheral with no services.
  for (const CBTUUID& u : adv) {
    if (Contains(filter, u)) return true;
  }
  return false;
}

bool CBTSimPeripheral::TryLink(CBTSimBackend* backend) {
  std::shared_ptr<IBTSimByteStream> stream;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_link != nullptr && m_link != backend) return false;
    // A repeated request from the same backend succeeds without resetting the notify state or
    // calling OnLinkUp a second time.
    if (m_link == backend) return true;
    m_link = backend;
    m_notifying = false;
    // Values injected before the link existed are dropped here, so a test must inject after
    // connecting. m_written and m_writeCount are kept and add up across links.
    m_injected.clear();
    stream = m_stream;
  }
  if (stream) stream->OnLinkUp();
  return true;
}

void CBTSimPeripheral::Unlink(CBTSimBackend* backend) {
  std::shared_ptr<IBTSimByteStream> stream;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A late call from a backend that no longer holds the link must not end another central's
    // connection.
    if (m_link != backend) return;
    m_link = nullptr;
    m_notifying = false;
    stream = m_stream;
  }
  if (stream) stream->OnLinkDown();
}

CBTSimBackend* CBTSimPeripheral::Link() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_link;
}

void CBTSimPeripheral::SetNotifying(bool on) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_notifying = on;
}

// Bytes are recorded before the stream sees them, and are recorded even when there is no stream.
// An empty write still raises the count.
void CBTSimPeripheral::CentralWrote(const uint8_t* data, int32_t n) {
  std::shared_ptr<IBTSimByteStream> stream;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_written.insert(m_written.end(), data, data + n);
    ++m_writeCount;
    stream = m_stream;
  }
  if (stream) stream->Write(data, n);
}

std::vector<std::vector<uint8_t>> CBTSimPeripheral::TakeNotifications() {
  std::vector<std::vector<uint8_t>> out;
  std::shared_ptr<IBTSimByteStream> stream;
  int32_t chunk;
  bool eom;
  bool notifying;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    notifying = m_notifying;
    // Injected values are taken out even with notifications off, so they are lost rather than
    // delivered after a later SetNotifying(true).
    while (!m_injected.empty()) {
      if (notifying) out.push_back(std::move(m_injected.front()));
      m_injected.pop_front();
    }
    stream = m_stream;
    // A chunk size of zero or less falls back to 20, which keeps the read buffer from being empty.
    chunk = m_config.notifyChunk > 0 ? m_config.notifyChunk : 20;
    eom = (m_config.faults & BTSIM_FAULT_EOM) != 0;
  }
  if (!stream) return out;
  bool any = false;
  std::vector<uint8_t> buf(static_cast<size_t>(chunk));
  // Reads until the stream has nothing more. With chunk 20 and reads returning 20, 20 and 5, three
  // values of those sizes go out. A count above the chunk is cut to the buffer's size.
  for (;;) {
    const int32_t got = stream->Read(buf.data(), chunk);
    if (got <= 0) break;
    any = true;
    // Without notifications switched on the adapter's bytes are lost, as on
    // the air.
    if (notifying) out.emplace_back(buf.begin(), buf.begin() + (got < chunk ? got : chunk));
  }
  // The marker follows once per call, and just when the stream gave bytes; injected values alone
  // do not bring it.
  if (any && eom && notifying) out.push_back(std::vector<uint8_t>{'E', 'O', 'M'});
  return out;
}

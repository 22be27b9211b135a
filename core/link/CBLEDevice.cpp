/*
 * Runs one connection as an exchange between two threads. The caller blocks in DeviceActive while
 * callbacks on "bt40" carry the sequence forward: each step starts the next platform request and
 * adds its bits to m_activeFlag, and the callback that completes 0xFF signals m_syncEvent.
 * Afterwards notified values pass through Receive into a buffer that ReadDataToBuf empties, with
 * m_cs guarding the buffer between the threads. SetPeripheral must come before DeviceActive, and
 * DeviceUnactive undoes a connection that DeviceActive made.
 */
#include "core/link/CBLEDevice.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/link/BLEConsoleLog.h"
#include "core/link/CLinkDataLog.h"
#include "platform/bluetooth/BTDefs.h"
#include "platform/bluetooth/CBTError.h"

namespace Obd2Core {

namespace {
constexpr int32_t kRecvBufStart = 1024;
// The driver takes an answer into 512 bytes and a tour-file transfer waits for
// "OK" after every 256 bytes, so a reader that keeps up never leaves more than
// a few hundred bytes here. 16 KiB is 32 answers: what lies beyond that
// unread is a peripheral talking without being asked, and its oldest bytes are
// what no answer can need any more (the prompt that ends an answer is at the
// newest end).
constexpr int32_t kRecvBufMax = 16384;
constexpr uint32_t kStepTimeoutMs = 2999;  // no progress for more than this fails the sequence
// The wait loops look at the exit flag between slices, so this bounds how late they notice it.
constexpr int32_t kWaitSliceMs = 200;
constexpr uint32_t kReadWaitMs = 200;
constexpr uint32_t kReadPollMs = 2;  // how often a waiting read looks again
// After this long DeviceUnactive stops waiting for the disconnect and releases its objects anyway.
constexpr uint32_t kTeardownMs = 1000;

std::string ErrorText(const CBTError* e) { return e != nullptr ? e->LocalizedDescription() : ""; }
}  // namespace

CBLEDevice::CBLEDevice()
    : m_syncEvent(SysCreateEvent()),
      m_cs(SysCreateMutex()),
      m_recvBufCap(kRecvBufStart),
      m_recvBufSize(0),
      m_recvBuf(static_cast<uint8_t*>(calloc(kRecvBufStart, 1))) {
  memset(m_btAddr, 0, sizeof(m_btAddr));
  // A failed allocation is not reported here; DeviceActive refuses to start while m_recvBuf is
  // null.
  if (m_recvBuf == nullptr) m_recvBufCap = 0;
}

CBLEDevice::~CBLEDevice() {
  // Make sure no callback can reach this object any more.
  if (m_servicePeripheral && m_servicePeripheral->Delegate() == this) {
    // Both delegates are compared with this object first, so one that has since been set to
    // something else is left alone.
    m_servicePeripheral->SetDelegate(nullptr);
  }
  if (m_centralManager != nullptr && m_centralManager->Delegate() == this) {
    m_centralManager->SetDelegate(m_prevCentralDelegate);
  }
  // Freed after the delegates are detached, because Receive writes into this buffer and takes
  // m_cs.
  free(m_recvBuf);
  if (m_syncEvent != nullptr) SysCloseEvent(m_syncEvent);
  if (m_cs != nullptr) SysCloseMutex(m_cs);
}

void CBLEDevice::SetPeripheral(const std::shared_ptr<CBTPeripheral>& peripheral,
                               CBTCentralManager* central) {
  m_servicePeripheral = peripheral;
  m_centralManager = central;
}

bool CBLEDevice::Exited() const {
  // The flag is a plain integer owned by the caller and may change on another thread, hence the
  // atomic load. Without a flag the answer is false.
  return m_isExited != nullptr && __atomic_load_n(m_isExited, __ATOMIC_RELAXED) != 0;
}

bool CBLEDevice::PeripheralConnected() const {
  return m_servicePeripheral && m_servicePeripheral->State() == BT_PERIPHERAL_CONNECTED;
}

bool CBLEDevice::CentralPoweredOn() const {
  return m_centralManager != nullptr && m_centralManager->State() == BT_STATE_POWERED_ON;
}

// Bits accumulate in any order: 0x01 after the connect, 0x0F once the services are found (0x0E
// stands for all three), and 0xFF at the end. The new tick gives the next step its full time-out.
void CBLEDevice::Progress(int32_t bits) {
  m_activeFlag.fetch_or(bits);
  m_activingTickCount.store(SysGetTickCount());
}

// The result is stored before the event is set, so the thread that wakes reads the value belonging
// to this signal. Fail keeps the same order.
void CBLEDevice::Succeed() {
  m_syncRet.store(0);
  SysSetEvent(m_syncEvent);
}

void CBLEDevice::Fail() {
  m_syncRet.store(-1);
  SysSetEvent(m_syncEvent);
}

// Blocks until a callback signals, a step times out or the exit flag is set. A device that is
// already active returns 0 without touching the link. Must not run on "bt40", since the callbacks
// it waits for arrive there.
int32_t CBLEDevice::DeviceActive(const CActiveParam& param) {
  if (m_isSel.load()) return 0;
  if (!m_servicePeripheral || m_centralManager == nullptr || m_syncEvent == nullptr ||
      m_cs == nullptr || m_recvBuf == nullptr) {
    return -1;
  }
  m_syncRet.store(-1);
  m_activeFlag.store(0);
  m_sendCmdFailed.store(false);
  // Parameters and delegates are in place before ConnectPeripheral, because the connect callback
  // reads m_activeParam to ask for the services.
  m_activeParam = param;
  m_servicePeripheral->SetDelegate(this);
  m_prevCentralDelegate = m_centralManager->Delegate();
  m_centralManager->SetDelegate(this);
  m_activingTickCount.store(SysGetTickCount());
  m_centralManager->ConnectPeripheral(m_servicePeripheral);

  // Every progress moves the time-out base, so the sequence fails after
  // 3,000 ms without progress, not after 3,000 ms in all.
  bool signalled = false;
  // An elapsed time of 2,999 ms still passes and 3,000 fails. The test runs between waits of up to
  // 200 ms, so a stalled step may be noticed about that much later.
  while (SysTickDiff(SysGetTickCount(), m_activingTickCount.load()) <= kStepTimeoutMs && !Exited()) {
    if (SysWaitEvent(m_syncEvent, kWaitSliceMs) == 0) {
      signalled = true;
      break;
    }
  }
  // Fail sets the event too, so a signal alone does not mean success; m_syncRet tells the two
  // apart.
  if (signalled && m_syncRet.load() == 0) {
    m_isSel.store(true);
    return 0;
  }

  if ((m_activeFlag.load() & BLE_ACTIVE_CONNECTED) != 0) {
    // DeviceUnactive returns at once unless m_isSel is set, so it is set here just to get the full
    // teardown of a half-finished connection.
    m_isSel.store(true);
    DeviceUnactive();
  } else {
    // Never connected: withdraw the pending request as well, or the platform
    // would connect later and report to a device that no longer exists.
    m_centralManager->CancelPeripheralConnection(m_servicePeripheral);
    m_servicePeripheral->SetDelegate(nullptr);
  }
  // DeviceUnactive leaves the central without a delegate, so the previous one is put back here for
  // either branch.
  m_centralManager->SetDelegate(m_prevCentralDelegate);
  SysWaitEvent(m_syncEvent, 100);  // swallow a late signal
  return -1;
}

// Cancels the connection, waits for it to end, then detaches the delegates and releases the
// services and characteristics. A second call finds m_isSel false and does nothing. The central is
// left without a delegate, so the caller has to install its own again.
int32_t CBLEDevice::DeviceUnactive() {
  if (!m_isSel.load()) return 0;
  m_activingTickCount.store(SysGetTickCount());
  const uint32_t start = SysGetTickCount();
  m_centralManager->CancelPeripheralConnection(m_servicePeripheral);
  m_syncRet.store(-1);
  // Waiting makes sense only while the radio is on, as a disconnect report cannot be counted on
  // otherwise. m_isSel is still true here, which makes the disconnect callback store 0 and set the
  // event.
  while (!Exited() && CentralPoweredOn()) {
    if (!PeripheralConnected()) break;
    if (SysTickDiff(SysGetTickCount(), start) >= kTeardownMs) break;
    if (SysWaitEvent(m_syncEvent, kWaitSliceMs) == 0) break;
  }
  m_servicePeripheral->SetDelegate(nullptr);
  m_centralManager->SetDelegate(nullptr);
  {
    // WriteDataFromBuf copies m_characteristicWrite under the same lock, so it gets either a
    // usable pointer or null.
    CSysAutoLock lock(m_cs);
    m_isSel.store(false);
    m_serviceGetBtAddr.reset();
    m_serviceRead.reset();
    m_serviceWrite.reset();
    m_characteristicRead.reset();
    m_characteristicWrite.reset();
    m_characteristicGetBtAddr.reset();
    m_activeParam = CActiveParam();
  }
  // No disconnect report has been recorded yet, so a signal still on its way gets 100 ms to arrive
  // and be consumed, rather than ending a later wait.
  if (m_syncRet.load() != 0) SysWaitEvent(m_syncEvent, 100);
  m_syncRet.store(0);
  return 0;
}

// Polls the buffer and releases m_cs between looks so that Receive can fill it. A return of 0
// covers bad arguments, a time-out, a lost link, a reset and the exit flag alike.
int32_t CBLEDevice::ReadDataToBuf(uint8_t* buf, int32_t size) {
  if (buf == nullptr || size <= 0) return 0;
  const uint32_t start = SysGetTickCount();
  for (;;) {
    // m_isReset is not cleared again in this class, so after a Bluetooth reset or power-off this
    // object delivers no more data, buffered bytes included.
    if (m_isReset.load() || Exited()) return 0;
    {
      CSysAutoLock lock(m_cs);
      if (m_recvBufSize > 0) {
        // With 20 bytes buffered and size 8, k is 8: the first 8 go out, the other 12 move to the
        // front, positions 12 to 19 are zeroed and 12 remain.
        const int32_t k = size < m_recvBufSize ? size : m_recvBufSize;
        memcpy(buf, m_recvBuf, static_cast<size_t>(k));
        memmove(m_recvBuf, m_recvBuf + k, static_cast<size_t>(m_recvBufSize - k));
        memset(m_recvBuf + (m_recvBufSize - k), 0, static_cast<size_t>(k));
        m_recvBufSize -= k;
        m_recvDropping = false;
        return k;
      }
    }
    // Tested after the buffer, so bytes that arrived before the link dropped can still be read.
    if (!CentralPoweredOn() || !PeripheralConnected()) return 0;
    if (SysTickDiff(SysGetTickCount(), start) >= kReadWaitMs) return 0;
    SysSleep(kReadPollMs);
  }
}

int32_t CBLEDevice::WriteDataFromBuf(const uint8_t* buf, int32_t size) {
  if (buf == nullptr || size <= 0) return 0;
  std::shared_ptr<CBTCharacteristic> c;
  {
    CSysAutoLock lock(m_cs);
    // The local copy keeps the characteristic alive if a teardown resets the member during the
    // write, and the lock need not be held across the platform call.
    c = m_characteristicWrite;
  }
  if (!c || !m_servicePeripheral) return 0;
  CLinkDataLog::Global().AddData(buf, size);
  // Cleared before the write, not after it, or an error reported on "bt40" in between would be
  // wiped out.
  m_sendCmdFailed.store(false);
  m_servicePeripheral->WriteValue(buf, size, c, BT_WRITE_WITHOUT_RESPONSE);
  // This is the count handed over, not a confirmation that the adapter received it.
  return size;
}

void CBLEDevice::GetBtAddr(char* out, int32_t size) {
  if (out == nullptr || size <= 0) return;
  CSysAutoLock lock(m_cs);
  const size_t n = strnlen(m_btAddr, sizeof(m_btAddr));
  // The text is given whole or not at all: the 17 characters of an address need a size of at least
  // 18, and a smaller buffer gets an empty string.
  if (n < static_cast<size_t>(size)) {
    memcpy(out, m_btAddr, n);
    out[n] = 0;
  } else {
    out[0] = 0;
  }
}

// --- callbacks on "bt40" ---

void CBLEDevice::CentralManagerDidUpdateState(CBTCentralManager* central) {
  const int32_t s = central->State();
  // Recorded in a flag instead of failing at once; ReadDataToBuf and IsDeviceNeedReset pick it up.
  if (s == BT_STATE_RESETTING || s == BT_STATE_POWERED_OFF) m_isReset.store(true);
}

void CBLEDevice::CentralManagerDidConnectPeripheral(CBTCentralManager* /*central*/,
                                                    const std::shared_ptr<CBTPeripheral>& p) {
  if (p != m_servicePeripheral) return;
  Progress(BLE_ACTIVE_CONNECTED);
  p->DiscoverServices({m_activeParam.uuidServiceGetBtAddr, m_activeParam.uuidServiceRead,
                       m_activeParam.uuidServiceWrite});
}

void CBLEDevice::CentralManagerDidFailToConnectPeripheral(CBTCentralManager* /*central*/,
                                                          const std::shared_ptr<CBTPeripheral>& p,
                                                          const CBTError* error) {
  BLEConsoleLog("Attempted connection to peripheral %s failed: %s\n", p ? p->Name().c_str() : "",
                ErrorText(error).c_str());
  if (p == m_servicePeripheral) Fail();
}

void CBLEDevice::CentralManagerDidDisconnectPeripheral(CBTCentralManager* /*central*/,
                                                       const std::shared_ptr<CBTPeripheral>& p,
                                                       const CBTError* /*error*/) {
  if (p != m_servicePeripheral) return;
  CSysAutoLock lock(m_cs);
  // With m_isSel set the link was up, so the event serves DeviceUnactive, which may be waiting for
  // it. Otherwise DeviceActive is still waiting and has to be told of the failure.
  if (m_isSel.load()) {
    m_syncRet.store(0);
    SysSetEvent(m_syncEvent);
  } else if ((m_activeFlag.load() & BLE_ACTIVE_CONNECTED) != 0) {
    // Lost while the sequence was still running: it cannot complete any more.
    Fail();
  }
}

void CBLEDevice::PeripheralDidDiscoverServices(const std::shared_ptr<CBTPeripheral>& p,
                                               const CBTError* error) {
  if (p != m_servicePeripheral) {
    BLEConsoleLog("Wrong Peripheral.\n");
    return;
  }
  if (error != nullptr) {
    BLEConsoleLog("Error %s\n", error->LocalizedDescription());
    Fail();
    return;
  }
  m_serviceGetBtAddr.reset();
  m_serviceRead.reset();
  m_serviceWrite.reset();
  for (const auto& s : p->Services()) {
    // Separate tests rather than else-if, because one service can fill several roles: with 0x18F0
    // given for both reading and writing, m_serviceRead and m_serviceWrite become the same object.
    if (s->UUID() == m_activeParam.uuidServiceGetBtAddr) m_serviceGetBtAddr = s;
    if (s->UUID() == m_activeParam.uuidServiceRead) m_serviceRead = s;
    if (s->UUID() == m_activeParam.uuidServiceWrite) m_serviceWrite = s;
  }
  if (!m_serviceGetBtAddr || !m_serviceRead || !m_serviceWrite) {
    Fail();
    return;
  }
  Progress(BLE_ACTIVE_SERVICES);
  p->DiscoverCharacteristics({m_activeParam.uuidCharacteristicGetBtAddr}, m_serviceGetBtAddr);
  // A shared service is asked once for both characteristics, so that its single callback finds
  // both. Two separate requests could report while one of them was still undiscovered, which would
  // fail the sequence.
  if (m_serviceRead == m_serviceWrite) {
    p->DiscoverCharacteristics({m_activeParam.uuidCharacteristicRead, m_activeParam.uuidCharacteristicWrite},
                               m_serviceRead);
  } else {
    p->DiscoverCharacteristics({m_activeParam.uuidCharacteristicRead}, m_serviceRead);
    p->DiscoverCharacteristics({m_activeParam.uuidCharacteristicWrite}, m_serviceWrite);
  }
}

void CBLEDevice::PeripheralDidDiscoverCharacteristicsForService(
    const std::shared_ptr<CBTPeripheral>& p, const std::shared_ptr<CBTService>& service,
    const CBTError* error) {
  if (p != m_servicePeripheral) {
    BLEConsoleLog("Wrong Peripheral.\n");
    Fail();
    return;
  }
  if (service != m_serviceGetBtAddr && service != m_serviceRead && service != m_serviceWrite) {
    BLEConsoleLog("Wrong Service.\n");
    Fail();
    return;
  }
  if (error != nullptr) {
    BLEConsoleLog("Error %s\n", error->LocalizedDescription());
    Fail();
    return;
  }
  for (const auto& c : service->Characteristics()) {
    BLEConsoleLog("discovered characteristic %s\n", c->UUID().ToString().c_str());
  }
  if (service == m_serviceRead) {
    auto c = service->FindCharacteristic(m_activeParam.uuidCharacteristicRead);
    if (!c) {
      Fail();
      return;
    }
    m_characteristicRead = c;
    BLEConsoleLog("Discovered Read Cmd Characteristic\n");
    Progress(BLE_ACTIVE_READ_CHAR);
    // From here on the adapter's data arrives in PeripheralDidUpdateValueForCharacteristic, which
    // may be before the sequence is complete.
    p->SetNotifyValue(true, c);
  }
  if (service == m_serviceWrite) {
    auto c = service->FindCharacteristic(m_activeParam.uuidCharacteristicWrite);
    if (!c) {
      Fail();
      return;
    }
    {
      CSysAutoLock lock(m_cs);
      m_characteristicWrite = c;
    }
    BLEConsoleLog("Discovered Send Cmd Characteristic\n");
    Progress(BLE_ACTIVE_WRITE_CHAR);
  }
  if (service != m_serviceGetBtAddr) {
    // The address may be read before this service is reported. The flag then stands at 0x9F, and
    // the read and write bits (0x60) complete it here, so each path that can add the last bit
    // tests for 0xFF.
    if (m_activeFlag.load() == BLE_ACTIVE_COMPLETE) Succeed();
    return;
  }
  auto c = service->FindCharacteristic(m_activeParam.uuidCharacteristicGetBtAddr);
  if (!c) {
    Fail();
    return;
  }
  m_characteristicGetBtAddr = c;
  BLEConsoleLog("Discovered BTAddr Get Characteristic\n");
  Progress(BLE_ACTIVE_ADDR_CHAR);
  p->ReadValueForCharacteristic(c);
  if (m_activeFlag.load() == BLE_ACTIVE_COMPLETE) Succeed();
}

void CBLEDevice::PeripheralDidUpdateValueForCharacteristic(const std::shared_ptr<CBTPeripheral>& p,
                                                           const std::shared_ptr<CBTCharacteristic>& c,
                                                           const CBTError* error) {
  if (p != m_servicePeripheral) {
    BLEConsoleLog("Wrong peripheral\n");
    return;
  }
  if (error != nullptr && error->Code() != 0) {
    BLEConsoleLog("Error %s\n", error->LocalizedDescription());
    // Only a failed address read ends the sequence; an error on the notify characteristic is
    // logged and the link stays up.
    if (c && c == m_characteristicGetBtAddr) Fail();
    return;
  }
  if (c && c == m_characteristicRead) {
    Receive(c->Value());
    return;
  }
  if (!c || c != m_characteristicGetBtAddr) return;
  const std::vector<uint8_t> v = c->Value();
  // The address is the first six bytes; a shorter value cannot give one.
  if (v.size() < 6) {
    BLEConsoleLog("Error %s\n", "address value shorter than 6 bytes");
    Fail();
    return;
  }
  {
    CSysAutoLock lock(m_cs);
    // The bytes 01 02 0A 0B C0 FF give "01-02-0A-0B-C0-FF". The text is stored before the progress
    // bit is set, so a completed sequence has its address ready.
    snprintf(m_btAddr, sizeof(m_btAddr), "%02X-%02X-%02X-%02X-%02X-%02X", v[0], v[1], v[2], v[3], v[4],
             v[5]);
  }
  Progress(BLE_ACTIVE_ADDR_READ);
  if (m_activeFlag.load() == BLE_ACTIVE_COMPLETE) Succeed();
  p->SetNotifyValue(false, c);
}

void CBLEDevice::PeripheralDidWriteValueForCharacteristic(const std::shared_ptr<CBTPeripheral>& p,
                                                          const std::shared_ptr<CBTCharacteristic>& c,
                                                          const CBTError* error) {
  if (p != m_servicePeripheral) {
    BLEConsoleLog("Wrong peripheral\n");
    return;
  }
  if (error != nullptr && c && c == m_characteristicWrite) {
    m_sendCmdFailed.store(true);
    BLEConsoleLog("Wrong Send Cmd\n");
  }
}

void CBLEDevice::Receive(const std::vector<uint8_t>& value) {
  // The adapter's end-of-message marker is not data.
  if (value.size() == 3 && value[0] == 'E' && value[1] == 'O' && value[2] == 'M') return;
  if (value.empty()) return;
  CSysAutoLock lock(m_cs);
  CLinkDataLog::Global().AddData(value.data(), static_cast<int32_t>(value.size()));
  // Only the newest kRecvBufMax bytes are kept.
  const uint8_t* data = value.data();
  int32_t len = value.size() > static_cast<size_t>(kRecvBufMax) ? kRecvBufMax : static_cast<int32_t>(value.size());
  data += value.size() - static_cast<size_t>(len);
  if (m_recvBufSize + len > kRecvBufMax) {
    // With 16,000 bytes unread and 500 arriving, drop is 116: 15,884 old bytes stay and the total
    // is exactly 16,384. As len is at most kRecvBufMax, drop cannot exceed m_recvBufSize.
    const int32_t drop = m_recvBufSize + len - kRecvBufMax;
    if (!m_recvDropping) BLEConsoleLog("Receive buffer full: the oldest unread bytes are dropped\n");
    m_recvDropping = true;
    memmove(m_recvBuf, m_recvBuf + drop, static_cast<size_t>(m_recvBufSize - drop));
    m_recvBufSize -= drop;
  }
  if (m_recvBufCap < m_recvBufSize + len) {
    // A full 1,024-byte buffer receiving 100 bytes grows to 2,148, leaving room for later values.
    // Capping is harmless, because the step above has already brought the needed size down to
    // kRecvBufMax or less.
    int32_t cap = m_recvBufCap + len + 1024;
    if (cap > kRecvBufMax) cap = kRecvBufMax;
    uint8_t* grown = static_cast<uint8_t*>(realloc(m_recvBuf, static_cast<size_t>(cap)));
    if (grown == nullptr) return;  // out of memory: the value is lost, the buffer kept
    m_recvBuf = grown;
    m_recvBufCap = cap;
  }
  memcpy(m_recvBuf + m_recvBufSize, data, static_cast<size_t>(len));
  m_recvBufSize += len;
}

}  // namespace Obd2Core

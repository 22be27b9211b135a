/*
 * Owns the Bluetooth central, the list of found peripherals and at most one connected device.
 * Search fills the list through callbacks on "bt40", ConnectByIdx picks an entry by its position
 * there, and reads and writes are passed on to the CBLEDevice. While a device is active it
 * replaces the manager as the central's delegate, and Disconnect takes that role back. The list
 * and the device pointer have a lock each, held briefly and not across the blocking work.
 */
#include "core/link/CBLEDeviceMgr.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/link/CActiveParam.h"
#include "platform/bluetooth/BTDefs.h"

namespace Obd2Core {

namespace {
constexpr uint32_t kScanQuietMs = 4000;     // nothing found: the scan ends this long after its start
constexpr uint32_t kScanSettleMs = 1000;    // the scan ends this long after the last new adapter
constexpr uint32_t kScanPassMs = 400;

// Copies text into a 32-byte field only when it fits with its terminator.
void CopyField(char (&field)[32], const std::string& text) {
  // A 31-byte text just fits with its terminator. A longer one leaves the field as it was, so
  // callers zero the record first.
  if (text.size() < sizeof(field)) memcpy(field, text.c_str(), text.size() + 1);
}
}  // namespace

CBLEDeviceMgr::CBLEDeviceMgr(int32_t* exitFlag)
    : m_foundLock(SysCreateMutex()), m_deviceLock(SysCreateMutex()), m_isExited(exitFlag) {
  // Created in the body, after the locks and the list exist, because its callbacks use them.
  m_centralManager = std::make_unique<CBTCentralManager>(this, "bt40");
}

CBLEDeviceMgr::~CBLEDeviceMgr() {
  // The device goes first, as its teardown still needs the central. The locks are closed last,
  // after the queue whose callbacks take m_foundLock has ended.
  Disconnect();
  m_centralManager->SetDelegate(nullptr);
  m_centralManager.reset();  // ends "bt40"
  {
    CSysAutoLock lock(m_foundLock);
    m_foundPeripherals.clear();
  }
  SysCloseMutex(m_foundLock);
  SysCloseMutex(m_deviceLock);
}

bool CBLEDeviceMgr::Exited() const {
  return m_isExited != nullptr && __atomic_load_n(m_isExited, __ATOMIC_RELAXED) != 0;
}

// Waits for the first state report, before which the central's state says nothing reliable.
// Without an exit flag the wait has no time limit.
bool CBLEDeviceMgr::WaitReady(uint32_t pauseMs) {
  while (m_bStatusUpdated.load() == 0) {
    if (Exited()) return false;
    SysSleep(pauseMs);
  }
  return true;
}

bool CBLEDeviceMgr::PoweredOn() const { return m_centralManager->State() == BT_STATE_POWERED_ON; }

// Returns a shared copy, so the device stays alive for its user even if another thread disconnects
// meanwhile.
std::shared_ptr<CBLEDevice> CBLEDeviceMgr::Device() {
  CSysAutoLock lock(m_deviceLock);
  return m_connectedDevice;
}

int32_t CBLEDeviceMgr::Search(const tagBTL4ConnectParam_t* param) {
  if (param == nullptr) return -1;
  if (!WaitReady(500)) return -1;
  if (!PoweredOn() || Device()) return -1;
  const std::vector<CBTUUID> services = {CActiveParam::UUIDFromField(param->serviceGetBtAddr),
                                         CActiveParam::UUIDFromField(param->serviceRead),
                                         CActiveParam::UUIDFromField(param->serviceWrite)};
  // Checked before the list is emptied, so a refused search leaves the earlier results in place.
  for (const CBTUUID& u : services) {
    if (!u.IsValid()) return -1;
  }
  {
    CSysAutoLock lock(m_foundLock);
    m_foundPeripherals.clear();
  }
  m_centralManager->ScanForPeripheralsWithServices(services, true);

  int32_t ret = 0;
  m_searchLastDeviceTC.store(SysGetTickCount());
  int32_t seen = 0;
  // Looks at the list every 400 ms. An adapter found after 500 ms is noticed at 800; the passes at
  // 1,200 and 1,600 are too early, and the one at 2,000 ends the scan. With nothing found it ends
  // at about 4,000 ms.
  for (;;) {
    if (SysTickDiff(SysGetTickCount(), m_searchLastDeviceTC.load()) >= kScanQuietMs || Exited()) {
      ret = 0;
      break;
    }
    SysSleep(kScanPassMs);
    const int32_t n = GetSearchedDevCount();
    const uint32_t now = SysGetTickCount();
    if (n != seen) {
      m_searchLastDeviceTC.store(now);
      seen = n;
    } else if (seen >= 1 && SysTickDiff(now, m_searchLastDeviceTC.load()) >= kScanSettleMs) {
      ret = 0;
      break;
    }
    if (Exited()) {
      ret = -1;
      break;
    }
  }
  m_centralManager->StopScan();
  return ret;
}

int32_t CBLEDeviceMgr::IsBTOpen() { return PoweredOn() ? 1 : 0; }

int32_t CBLEDeviceMgr::GetSearchedDevCount() {
  CSysAutoLock lock(m_foundLock);
  return static_cast<int32_t>(m_foundPeripherals.size());
}

int32_t CBLEDeviceMgr::GetSearchedDev(int32_t idx, tagBTL_DeviceInfo_t* out) {
  if (out == nullptr) return -4;
  // Zeroed before the index is checked, so a bad index also yields an empty record. btAddr stays
  // empty here, since the address is read during a connection.
  memset(out, 0, sizeof(*out));
  std::shared_ptr<CBTPeripheral> p;
  {
    CSysAutoLock lock(m_foundLock);
    if (idx < 0 || idx >= static_cast<int32_t>(m_foundPeripherals.size())) return -4;
    p = m_foundPeripherals[static_cast<size_t>(idx)];
  }
  CopyField(out->name, p->Name());
  return 0;
}

int32_t CBLEDeviceMgr::ClearSearchRetExceptConnectDev() {
  // Fetched before m_foundLock is taken, so the two locks are not held together. Indexes handed
  // out earlier are no longer valid after this call.
  std::shared_ptr<CBLEDevice> dev = Device();
  CSysAutoLock lock(m_foundLock);
  m_foundPeripherals.clear();
  if (dev && dev->Peripheral()) m_foundPeripherals.push_back(dev->Peripheral());
  return 0;
}

int32_t CBLEDeviceMgr::ConnectByIdx(int32_t idx, const tagBTL4ConnectParam_t* param) {
  if (!WaitReady(100)) return -1;
  if (!PoweredOn() || Device()) return -1;
  std::shared_ptr<CBTPeripheral> p;
  {
    CSysAutoLock lock(m_foundLock);
    if (idx < 0 || idx >= static_cast<int32_t>(m_foundPeripherals.size())) return -1;
    p = m_foundPeripherals[static_cast<size_t>(idx)];
  }
  CActiveParam active;
  if (active.InitWithConnectParam(param) != 0) return -1;

  auto dev = std::make_shared<CBLEDevice>();
  dev->SetExitFlag(m_isExited);
  {
    CSysAutoLock lock(m_deviceLock);
    // Tested again under the lock, because another thread may have passed the first test at the
    // same time.
    if (m_connectedDevice) return -1;
    // Stored before the sequence runs, so GetConnectActiveFlag can follow its progress and a
    // second connect or search is refused.
    m_connectedDevice = dev;
  }
  dev->SetPeripheral(p, m_centralManager.get());
  const int32_t r = dev->DeviceActive(active);
  if (r != 0) {
    CSysAutoLock lock(m_deviceLock);
    // A Disconnect during the sequence may have removed this device and another may have taken its
    // place; that one must stay.
    if (m_connectedDevice == dev) m_connectedDevice.reset();
    return -1;
  }
  return 0;
}

int32_t CBLEDeviceMgr::Disconnect() {
  std::shared_ptr<CBLEDevice> dev;
  {
    CSysAutoLock lock(m_deviceLock);
    // The swap hands the device to a single caller, and others see none from here on. The teardown
    // runs outside the lock because it can block for about a second.
    dev.swap(m_connectedDevice);
  }
  if (!dev) return 0;
  dev->DeviceUnactive();
  // The teardown leaves the central without a delegate; without this line a later Search would
  // receive no discoveries.
  m_centralManager->SetDelegate(this);
  return 0;
}

int32_t CBLEDeviceMgr::GetConnectDev(tagBTL_DeviceInfo_t* out) {
  if (out == nullptr) return -4;
  memset(out, 0, sizeof(*out));
  std::shared_ptr<CBLEDevice> dev = Device();
  if (!dev) return 0;
  if (dev->Peripheral()) CopyField(out->name, dev->Peripheral()->Name());
  char addr[32];
  dev->GetBtAddr(addr, sizeof(addr));
  CopyField(out->btAddr, addr);
  return 0;
}

int32_t CBLEDeviceMgr::IsConnectOK() {
  if (!PoweredOn()) return 0;
  std::shared_ptr<CBLEDevice> dev = Device();
  if (!dev || !dev->Peripheral()) return 0;
  if (dev->Peripheral()->State() != BT_PERIPHERAL_CONNECTED) return 0;
  // A reported write error makes the link count as unusable until the next write clears the flag.
  return dev->IsSendCmdFailed() ? 0 : 1;
}

int32_t CBLEDeviceMgr::ReadDataToBuf(uint8_t* buf, int32_t size) {
  if (!PoweredOn()) return 0;
  std::shared_ptr<CBLEDevice> dev = Device();
  return dev ? dev->ReadDataToBuf(buf, size) : 0;
}

int32_t CBLEDeviceMgr::WriteDataFromBuf(const uint8_t* buf, int32_t size) {
  if (!PoweredOn()) return 0;
  std::shared_ptr<CBLEDevice> dev = Device();
  return dev ? dev->WriteDataFromBuf(buf, size) : 0;
}

int32_t CBLEDeviceMgr::GetConnectActiveFlag() {
  std::shared_ptr<CBLEDevice> dev = Device();
  return dev ? dev->ActiveFlag() : 0;
}

// --- callbacks on "bt40" ---

void CBLEDeviceMgr::CentralManagerDidUpdateState(CBTCentralManager* /*central*/) {
  // Set for whatever state is reported, even powered off; it just ends WaitReady, and PoweredOn
  // then decides.
  m_bStatusUpdated.store(1);
}

void CBLEDeviceMgr::CentralManagerDidDiscoverPeripheral(CBTCentralManager* /*central*/,
                                                        const std::shared_ptr<CBTPeripheral>& p,
                                                        int32_t /*rssi*/) {
  if (!p) return;
  CSysAutoLock lock(m_foundLock);
  // A scan can report the same peripheral repeatedly. Keeping one entry holds the count steady,
  // which Search needs to see that the results have settled.
  if (std::find(m_foundPeripherals.begin(), m_foundPeripherals.end(), p) != m_foundPeripherals.end()) {
    return;
  }
  m_foundPeripherals.push_back(p);
  m_searchLastDeviceTC.store(SysGetTickCount());
}

}  // namespace Obd2Core

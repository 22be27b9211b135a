// CBLEDeviceMgr.h - the Bluetooth LE central of the adapter link: finds
// adapters, connects to one (through CBLEDevice) and passes bytes. Every
// operation blocks its caller's thread until it is done; the platform's
// events arrive on the serial queue "bt40". Callable from any thread except
// "bt40".
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/link/BTL4Defs.h"
#include "core/link/CBLEDevice.h"
#include "platform/bluetooth/CBTCentralManager.h"
#include "platform/bluetooth/IBTCentralManagerDelegate.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CBLEDeviceMgr : public IBTCentralManagerDelegate {
 public:
  // exitFlag: the caller's flag; non-zero makes every wait give up. May be null.
  explicit CBLEDeviceMgr(int32_t* exitFlag);
  ~CBLEDeviceMgr() override;
  CBLEDeviceMgr(const CBLEDeviceMgr&) = delete;
  CBLEDeviceMgr& operator=(const CBLEDeviceMgr&) = delete;

  // Scans for adapters advertising one of the three services of the block:
  // 0 when the scan ran, -1 when refused (not ready, Bluetooth off, a device
  // connected, bad UUIDs) or aborted by the exit flag.
  int32_t Search(const tagBTL4ConnectParam_t* param);
  int32_t IsBTOpen();  // 1 powered on, else 0
  int32_t GetSearchedDevCount();
  // Only the name of found peripheral idx; 0, or -4 for a bad index.
  int32_t GetSearchedDev(int32_t idx, tagBTL_DeviceInfo_t* out);
  // Empties the found list, keeping the connected peripheral (if any) at 0.
  int32_t ClearSearchRetExceptConnectDev();
  // 0 connected, -1 failed.
  int32_t ConnectByIdx(int32_t idx, const tagBTL4ConnectParam_t* param);
  int32_t Disconnect();  // 0
  int32_t GetConnectDev(tagBTL_DeviceInfo_t* out);  // 0; all zero when none
  int32_t IsConnectOK();  // 1 usable, else 0
  int32_t ReadDataToBuf(uint8_t* buf, int32_t size);
  int32_t WriteDataFromBuf(const uint8_t* buf, int32_t size);
  // Progress bits of the current connection (0xFF when complete), 0 when none.
  int32_t GetConnectActiveFlag();

  // IBTCentralManagerDelegate (on "bt40")
  void CentralManagerDidUpdateState(CBTCentralManager* central) override;
  void CentralManagerDidDiscoverPeripheral(CBTCentralManager* central,
                                           const std::shared_ptr<CBTPeripheral>& p,
                                           int32_t rssi) override;

 private:
  bool Exited() const;
  bool WaitReady(uint32_t pauseMs);  // false when the exit flag ended the wait
  bool PoweredOn() const;
  std::shared_ptr<CBLEDevice> Device();

  std::atomic<int32_t> m_bStatusUpdated{0};
  std::unique_ptr<CBTCentralManager> m_centralManager;
  sysHandle m_foundLock;  // the found list is appended on "bt40" and read elsewhere
  std::vector<std::shared_ptr<CBTPeripheral>> m_foundPeripherals;
  sysHandle m_deviceLock;  // swaps of the connected device
  std::shared_ptr<CBLEDevice> m_connectedDevice;
  int32_t* m_isExited;
  std::atomic<uint32_t> m_searchLastDeviceTC{0};
};

}  // namespace Obd2Core

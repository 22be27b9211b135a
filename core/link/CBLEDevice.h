// CBLEDevice.h - one connection to an adapter: the connection sequence
// (connect, discover the three services and their characteristics, switch
// notifications on, read the address), the receive buffer filled from the
// notify characteristic on the "bt40" queue, writes to the write
// characteristic, and the teardown.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/link/CActiveParam.h"
#include "platform/bluetooth/CBTCentralManager.h"
#include "platform/bluetooth/IBTCentralManagerDelegate.h"
#include "platform/bluetooth/IBTPeripheralDelegate.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

// Progress bits of the connection sequence; complete at 0xFF.
constexpr int32_t BLE_ACTIVE_CONNECTED = 0x01;
constexpr int32_t BLE_ACTIVE_SERVICES = 0x0E;
constexpr int32_t BLE_ACTIVE_ADDR_CHAR = 0x10;
constexpr int32_t BLE_ACTIVE_READ_CHAR = 0x20;
constexpr int32_t BLE_ACTIVE_WRITE_CHAR = 0x40;
constexpr int32_t BLE_ACTIVE_ADDR_READ = 0x80;
constexpr int32_t BLE_ACTIVE_COMPLETE = 0xFF;

class CBLEDevice : public IBTCentralManagerDelegate, public IBTPeripheralDelegate {
 public:
  CBLEDevice();
  ~CBLEDevice() override;
  CBLEDevice(const CBLEDevice&) = delete;
  CBLEDevice& operator=(const CBLEDevice&) = delete;

  void SetExitFlag(int32_t* isExited) { m_isExited = isExited; }
  void SetPeripheral(const std::shared_ptr<CBTPeripheral>& peripheral, CBTCentralManager* central);
  // The connection sequence: 0 connected, -1 failed (nothing left open).
  int32_t DeviceActive(const CActiveParam& param);
  // Teardown; 0.
  int32_t DeviceUnactive();
  bool IsDeviceActived() const { return m_isSel.load(); }
  bool IsDeviceNeedReset() const { return m_isReset.load(); }
  bool IsSendCmdFailed() const { return m_sendCmdFailed.load(); }
  int32_t ActiveFlag() const { return m_activeFlag.load(); }
  // Takes up to size buffered bytes, waiting at most 200 ms for the first.
  int32_t ReadDataToBuf(uint8_t* buf, int32_t size);
  // Hands the bytes to the platform as one write without response; size, or
  // 0 when the link has no write characteristic.
  int32_t WriteDataFromBuf(const uint8_t* buf, int32_t size);
  std::shared_ptr<CBTPeripheral> Peripheral() const { return m_servicePeripheral; }
  // The address text ("01-02-0A-0B-C0-FF"), empty before it was read.
  void GetBtAddr(char* out, int32_t size);

  // IBTCentralManagerDelegate (on "bt40")
  void CentralManagerDidUpdateState(CBTCentralManager* central) override;
  void CentralManagerDidConnectPeripheral(CBTCentralManager* central,
                                          const std::shared_ptr<CBTPeripheral>& p) override;
  void CentralManagerDidFailToConnectPeripheral(CBTCentralManager* central,
                                                const std::shared_ptr<CBTPeripheral>& p,
                                                const CBTError* error) override;
  void CentralManagerDidDisconnectPeripheral(CBTCentralManager* central,
                                             const std::shared_ptr<CBTPeripheral>& p,
                                             const CBTError* error) override;
  // IBTPeripheralDelegate (on "bt40")
  void PeripheralDidDiscoverServices(const std::shared_ptr<CBTPeripheral>& p,
                                     const CBTError* error) override;
  void PeripheralDidDiscoverCharacteristicsForService(const std::shared_ptr<CBTPeripheral>& p,
                                                      const std::shared_ptr<CBTService>& service,
                                                      const CBTError* error) override;
  void PeripheralDidUpdateValueForCharacteristic(const std::shared_ptr<CBTPeripheral>& p,
                                                 const std::shared_ptr<CBTCharacteristic>& c,
                                                 const CBTError* error) override;
  void PeripheralDidWriteValueForCharacteristic(const std::shared_ptr<CBTPeripheral>& p,
                                                const std::shared_ptr<CBTCharacteristic>& c,
                                                const CBTError* error) override;

 private:
  bool Exited() const;
  void Progress(int32_t bits);  // sets bits and refreshes the time-out base
  void Succeed();
  void Fail();
  void Receive(const std::vector<uint8_t>& value);
  bool PeripheralConnected() const;
  bool CentralPoweredOn() const;

  std::atomic<int32_t> m_syncRet{-1};
  sysHandle m_syncEvent;
  sysHandle m_cs;  // receive buffer, connection objects
  std::atomic<int32_t> m_activeFlag{0};
  std::atomic<bool> m_isSel{false};
  std::atomic<bool> m_isReset{false};
  std::atomic<uint32_t> m_activingTickCount{0};
  int32_t m_recvBufCap;
  int32_t m_recvBufSize;
  uint8_t* m_recvBuf;
  bool m_recvDropping = false;  // unread bytes given way since the last read (logged once)
  char m_btAddr[32];
  CActiveParam m_activeParam;
  CBTCentralManager* m_centralManager = nullptr;
  IBTCentralManagerDelegate* m_prevCentralDelegate = nullptr;
  std::shared_ptr<CBTPeripheral> m_servicePeripheral;
  std::shared_ptr<CBTService> m_serviceGetBtAddr;
  std::shared_ptr<CBTService> m_serviceRead;
  std::shared_ptr<CBTService> m_serviceWrite;
  std::shared_ptr<CBTCharacteristic> m_characteristicRead;
  std::shared_ptr<CBTCharacteristic> m_characteristicWrite;
  std::shared_ptr<CBTCharacteristic> m_characteristicGetBtAddr;
  std::atomic<bool> m_sendCmdFailed{false};
  int32_t* m_isExited = nullptr;
};

}  // namespace Obd2Core

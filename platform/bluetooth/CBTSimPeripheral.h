// CBTSimPeripheral.h - a simulated adapter peripheral with the adapter's
// GATT layout:
//   service 0x180A (device information): 0x2A23 system id (read; its first six
//     bytes are the adapter's address), 0x2A24 model number, 0x2A29 maker name;
//   service 0x18F0 (data): 0x2AF0 notifies the adapter's bytes, 0x2AF1 takes
//     bytes to it (write without response).
// Writes to 0x2AF1 go to the byte stream (the simulated adapter); what the
// stream answers is notified on 0x2AF0 in chunks of notifyChunk bytes. Name,
// address value, reachability, delays and faults are set by its config and
// may change while it runs. It is put in range with CBTSimWorld::Add.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bluetooth/BTSimPeripheralConfig.h"
#include "platform/bluetooth/CBTUUID.h"
#include "platform/bluetooth/IBTSimByteStream.h"

class CBTSimBackend;

class CBTSimPeripheral {
 public:
  explicit CBTSimPeripheral(const tagBTSimPeripheralConfig_t& config,
                            std::shared_ptr<IBTSimByteStream> stream = nullptr);
  CBTSimPeripheral(const CBTSimPeripheral&) = delete;
  CBTSimPeripheral& operator=(const CBTSimPeripheral&) = delete;

  const std::string& Identifier() const { return m_id; }
  tagBTSimPeripheralConfig_t Config() const;
  void SetConfig(const tagBTSimPeripheralConfig_t& config);
  void SetFaults(int32_t faults);
  void SetStream(std::shared_ptr<IBTSimByteStream> stream);

  // Link state as the peripheral sees it.
  bool IsConnected() const;
  bool IsNotifying() const;
  // The adapter ends the link (power lost, out of range): the central is
  // told that the peripheral disconnected.
  void DropLink();
  // Queues one notification value exactly as given (not cut into chunks),
  // sent on 0x2AF0 when notifications are on.
  void InjectNotification(const uint8_t* data, int32_t n);
  // Every byte the central wrote to 0x2AF1, and the number of writes.
  std::vector<uint8_t> Written() const;
  int32_t WriteCount() const;

  // GATT layout.
  static CBTUUID ServiceDeviceInfo() { return CBTUUID::From16(0x180A); }
  static CBTUUID ServiceData() { return CBTUUID::From16(0x18F0); }
  static CBTUUID CharAddress() { return CBTUUID::From16(0x2A23); }
  static CBTUUID CharModel() { return CBTUUID::From16(0x2A24); }
  static CBTUUID CharMaker() { return CBTUUID::From16(0x2A29); }
  static CBTUUID CharNotify() { return CBTUUID::From16(0x2AF0); }
  static CBTUUID CharWrite() { return CBTUUID::From16(0x2AF1); }
  std::vector<CBTUUID> Services() const;
  // The characteristics of a service; *known false when it has no such service.
  std::vector<CBTUUID> CharacteristicsOf(const CBTUUID& service, bool* known) const;
  bool Advertises(const std::vector<CBTUUID>& filter) const;

  // --- used by the simulated backend, on its central's queue ---
  bool TryLink(CBTSimBackend* backend);  // false when linked elsewhere
  void Unlink(CBTSimBackend* backend);
  CBTSimBackend* Link() const;
  void SetNotifying(bool on);
  void CentralWrote(const uint8_t* data, int32_t n);
  // The values to notify now: injected ones, then the stream's answer in
  // chunks (followed by "EOM" under that fault).
  std::vector<std::vector<uint8_t>> TakeNotifications();
  // When TakeNotifications will next have something, in platform ms: 0 now
  // or not known, -1 not before the central writes again.
  int32_t MsUntilNotification();

 private:
  std::string m_id;
  mutable std::mutex m_mutex;
  tagBTSimPeripheralConfig_t m_config;
  std::shared_ptr<IBTSimByteStream> m_stream;
  CBTSimBackend* m_link = nullptr;
  bool m_notifying = false;
  std::deque<std::vector<uint8_t>> m_injected;
  std::vector<uint8_t> m_written;
  int32_t m_writeCount = 0;
};

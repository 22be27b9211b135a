#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bluetooth/CBTCentralManager.h"
#include "platform/bluetooth/IBTCentralManagerDelegate.h"
#include "platform/bluetooth/IBTPeripheralDelegate.h"
#include "ui/account/KSBLEBridge.h"

// The adapter search's bridge over the platform's Bluetooth LE central: a
// blocking scan for adapters that advertise one of the record's services,
// and a connection to one found adapter that discovers its services and
// characteristics, subscribes to its read characteristic and reads its
// address. Every call blocks the worker; the central's events arrive on its
// own serial queue "bt40". Every wait polls the caller's exit flag.
class KSBLESearchCentral : public IBTCentralManagerDelegate, public IBTPeripheralDelegate {
public:
    static constexpr uint32_t kScanQuietMs = 4000;   // nothing (new) found for this long: the scan ends
    static constexpr uint32_t kScanSettleMs = 1000;  // once one was found, this long after the last new one
    static constexpr uint32_t kConnectMs = 3000;     // a connection's whole set-up

    explicit KSBLESearchCentral(int32_t* exitFlag);
    ~KSBLESearchCentral() override;
    KSBLESearchCentral(const KSBLESearchCentral&) = delete;
    KSBLESearchCentral& operator=(const KSBLESearchCentral&) = delete;

    int32_t search(const tagBLEUuidParam_t* param);
    int32_t searchedDevCount();
    int32_t connectByIdx(int32_t idx, const tagBLEUuidParam_t* param);
    int32_t getConnectDev(tagBLEDevInfo_t* out);
    int32_t disconnect();

    // The bridge's calls on objects of this class.
    static KSBLEBridge bridge();
    // "%02X-%02X-%02X-%02X-%02X-%02X" of the first six bytes; empty when
    // fewer arrived.
    static std::string addressText(const std::vector<uint8_t>& value);

    void CentralManagerDidUpdateState(CBTCentralManager* central) override;
    void CentralManagerDidDiscoverPeripheral(CBTCentralManager* central, const std::shared_ptr<CBTPeripheral>& p,
                                             int32_t rssi) override;
    void CentralManagerDidConnectPeripheral(CBTCentralManager* central,
                                            const std::shared_ptr<CBTPeripheral>& p) override;
    void CentralManagerDidFailToConnectPeripheral(CBTCentralManager* central, const std::shared_ptr<CBTPeripheral>& p,
                                                  const CBTError* error) override;
    void CentralManagerDidDisconnectPeripheral(CBTCentralManager* central, const std::shared_ptr<CBTPeripheral>& p,
                                               const CBTError* error) override;
    void PeripheralDidDiscoverServices(const std::shared_ptr<CBTPeripheral>& p, const CBTError* error) override;
    void PeripheralDidDiscoverCharacteristicsForService(const std::shared_ptr<CBTPeripheral>& p,
                                                        const std::shared_ptr<CBTService>& service,
                                                        const CBTError* error) override;
    void PeripheralDidUpdateValueForCharacteristic(const std::shared_ptr<CBTPeripheral>& p,
                                                   const std::shared_ptr<CBTCharacteristic>& c,
                                                   const CBTError* error) override;
    void PeripheralDidUpdateNotificationStateForCharacteristic(const std::shared_ptr<CBTPeripheral>& p,
                                                               const std::shared_ptr<CBTCharacteristic>& c,
                                                               const CBTError* error) override;

private:
    // One connection's set-up, advanced by the queue's events.
    struct Setup {
        std::shared_ptr<CBTPeripheral> peripheral;
        CBTUUID services[3], chars[3];  // address, read, write
        int pendingServices = 0;
        bool subscribed = false;
        std::string address;
        bool failed = false;
        bool connected = false;
    };
    bool exited() const;
    bool poweredOn() const;
    void fail(const std::shared_ptr<CBTPeripheral>& p);
    void maybeDone();

    int32_t* m_exitFlag;
    std::unique_ptr<CBTCentralManager> m_central;
    mutable std::mutex m_mutex;
    bool m_stateKnown = false;
    std::vector<std::shared_ptr<CBTPeripheral>> m_found;
    uint32_t m_lastNewTick = 0;
    std::shared_ptr<Setup> m_setup;  // the connection being made or held
    bool m_done = false;
};

#pragma once
// The byte pipe between the adapter driver and one adapter over the
// Bluetooth LE bridge (BLEMgr*). Built with the adapter the user bound to the
// vehicle: with an address only that adapter is taken; without one the
// first adapter that connects is, and later reconnections walk on through
// the adapters found by the last scan. The core's connection state machine
// opens, reopens and closes it; the driver writes and reads. Every operation
// takes the channel's recursive mutex; Open and Reopen block for a scan and a
// connect, which the abort flag ends early.
#include <cstdint>

#include "core/link/BLEMgr.h"
#include "core/link/driver/IOBD2DataChunnel.h"
#include "online/core/OLDeviceBT.h"
#include "systemlib/system/systemapi.h"

class COLChunnelVSBT40 : public IOBD2DataChunnel {
public:
    // device: the wanted adapter, null for none (all zeros); both are copied.
    COLChunnelVSBT40(const tagOLDeviceBT_t* device, const _taguuid_t* vehicle);
    ~COLChunnelVSBT40() override;
    COLChunnelVSBT40(const COLChunnelVSBT40&) = delete;
    COLChunnelVSBT40& operator=(const COLChunnelVSBT40&) = delete;

    // IOBD2DataChunnel
    // 0 connected; -1 (or the bridge's last connect result) on failure; -1
    // when a Bluetooth manager already exists.
    int32_t Open() override;
    // 10 within 6,000 ms of the last attempt or complete write; else 0 / -1.
    int32_t Reopen() override;
    int32_t Close() override;
    int32_t IsOpened() override;
    int32_t IsConnected() override;
    int32_t Write(const char* data, int32_t n) override;
    int32_t Read(char* buffer, int32_t n, int32_t strip) override;
    int32_t Reserved9() override { return 0; }
    int32_t GetReqFailed() override;
    int32_t SetReqFailed(int32_t flag) override;
    int32_t IsBTOpen() override;
    int32_t IsYarxDevice() override;
    int32_t IsMakerDevice() override;

    // Set while the application is paused or the connection closes: the
    // bridge's blocking waits end early. Takes no lock (a scan holds it).
    void SetAbort(int32_t on);
    int32_t GetAbort() const;

    // The vehicle the channel was built for.
    const _taguuid_t& GetVehicleId() const { return m_vehicle; }

    // The six UUID fields of every scan and connect.
    static void BuildConnectParam(tagBTL4ConnectParam_t* out);

private:
    int32_t HasWantedAddress() const;
    // Scans with the manager; the number found, or -1 when the scan failed.
    int32_t Scan();
    // Tries the found adapters from index first on, as Open does: 0 with the
    // adapter in use, else the last failure.
    int32_t ConnectFrom(int32_t first);
    // 1 when the connected adapter's address is the wanted one.
    int32_t ConnectedIsWanted();
    void DropLink();

    tagOLDeviceBT_t m_device;
    _taguuid_t m_vehicle;
    sysHandle m_hMutex;
    BLEMgrHandle m_hMgr;
    int32_t m_nOpened;
    int32_t m_nIndex;
    uint32_t m_nAttemptTick;
    int32_t m_nReqFailed;
    int32_t m_nAbort;  // read by the bridge's waits on other threads (atomic access)
};

// CBleTestChunnel.h - a test-side driver transport over the Bluetooth LE
// bridge: finds the adapter by name, connects, and passes bytes, keeping the
// contract the driver relies on (one write per command, reads that wait at
// most 200 ms, NUL bytes dropped on request, attempts to reconnect spaced
// by more than 5,999 ms).
#pragma once

#include <cstring>
#include <mutex>
#include <string>

#include "core/link/BLEMgr.h"
#include "core/link/driver/IOBD2DataChunnel.h"
#include "systemlib/system/systemapi.h"

namespace bletest {

class CBleTestChunnel : public IOBD2DataChunnel {
 public:
  CBleTestChunnel(const char* wantedName, const tagBTL4ConnectParam_t& param)
      : m_name(wantedName), m_param(param), m_h(BLEMgrCreate(&m_exit)) {}
  ~CBleTestChunnel() override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    BLEMgrRelease(m_h);
  }

  int32_t Open() override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return Attempt();
  }
  int32_t Reopen() override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (SysTickDiff(SysGetTickCount(), m_lastAttempt) <= 5999) return 10;
    BLEMgrDisconnect(m_h);
    return Attempt();
  }
  int32_t Close() override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    BLEMgrDisconnect(m_h);
    m_opened = 0;
    m_lastAttempt = SysGetTickCount();
    return 0;
  }
  int32_t IsOpened() override { return m_opened; }
  int32_t IsConnected() override { return BLEMgrIsConnectOK(m_h) == 0 ? 1 : 0; }
  int32_t Write(const char* data, int32_t n) override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return BLEMgrWriteData(m_h, data, n);
  }
  int32_t Read(char* buffer, int32_t n, int32_t dropNul) override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int32_t got = BLEMgrReadData(m_h, buffer, n);
    if (got > 0 && dropNul != 0) {
      int32_t k = 0;
      for (int32_t i = 0; i < got; ++i) {
        if (buffer[i] != 0) buffer[k++] = buffer[i];
      }
      got = k;
    }
    return got;
  }
  int32_t Reserved9() override { return 0; }
  int32_t GetReqFailed() override { return m_reqFailed; }
  int32_t SetReqFailed(int32_t value) override {
    m_reqFailed = value;
    return 0;
  }
  int32_t IsBTOpen() override {
    uint32_t open = 0;
    BLEMgrIsBTOpen(m_h, &open);
    return open != 0 ? 1 : 0;
  }
  int32_t IsYarxDevice() override { return m_name == "YARX" ? 1 : 0; }
  int32_t IsMakerDevice() override {
    return (m_name == "YARX" || m_name.find("9H-03") != std::string::npos ||
            m_name.find("Q-02") != std::string::npos)
               ? 1
               : 0;
  }
  BLEMgrHandle Handle() const { return m_h; }

 private:
  // Scan, then try each found adapter until one carries the wanted name.
  int32_t Attempt() {
    m_lastAttempt = SysGetTickCount();
    m_opened = 0;
    if (BLEMgrSearch(m_h, &m_param) != 0) return -1;
    const int32_t n = BLEMgrGetSearchedDevCount(m_h);
    for (int32_t i = 0; i < n; ++i) {
      if (BLEMgrConnectByIdx(m_h, i, &m_param) != 0) continue;
      tagBTL_DeviceInfo_t info;
      BLEMgrGetConnectDev(m_h, &info);
      if (m_name == info.name) {
        m_opened = 1;
        return 0;
      }
      BLEMgrDisconnect(m_h);
    }
    return -1;
  }

  std::recursive_mutex m_mutex;
  std::string m_name;
  tagBTL4ConnectParam_t m_param;
  int32_t m_exit = 0;
  BLEMgrHandle m_h;
  int32_t m_opened = 0;
  int32_t m_reqFailed = 0;
  uint32_t m_lastAttempt = 0;
};

}  // namespace bletest

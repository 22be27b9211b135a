// BleTestSupport.h - shared set-up of the Bluetooth LE link tests: the
// adapter's connection parameters, a test clock whose instant sleeps first
// let the "bt40" queues finish their due work, and simulated adapters.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/link/BLEMgr.h"
#include "platform/bluetooth/CBTDispatchQueue.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"
#include "systemlib/system/systemapi.h"

namespace bletest {

// The six UUIDs both callers of the bridge pass.
inline tagBTL4ConnectParam_t AdapterParam() {
  tagBTL4ConnectParam_t p;
  memset(&p, 0, sizeof(p));
  const char sAddr[] = {0x18, 0x0A}, sData[] = {0x18, static_cast<char>(0xF0)};
  const char cAddr[] = {0x2A, 0x23}, cRead[] = {0x2A, static_cast<char>(0xF0)},
             cWrite[] = {0x2A, static_cast<char>(0xF1)};
  memcpy(p.serviceGetBtAddr, sAddr, 2);
  memcpy(p.serviceRead, sData, 2);
  memcpy(p.serviceWrite, sData, 2);
  memcpy(p.characteristicGetBtAddr, cAddr, 2);
  memcpy(p.characteristicRead, cRead, 2);
  memcpy(p.characteristicWrite, cWrite, 2);
  return p;
}

// Echoes what is written, followed by "\r>" (an adapter that only echoes).
class EchoStream : public IBTSimByteStream {
 public:
  void Write(const uint8_t* d, int32_t n) override {
    out.insert(out.end(), d, d + n);
    out.push_back('\r');
    out.push_back('>');
  }
  int32_t Read(uint8_t* buf, int32_t cap) override {
    const int32_t k = cap < static_cast<int32_t>(out.size()) ? cap : static_cast<int32_t>(out.size());
    if (k <= 0) return 0;
    memcpy(buf, out.data(), static_cast<size_t>(k));
    out.erase(out.begin(), out.begin() + k);
    return k;
  }
  std::vector<uint8_t> out;
};

class BleLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CBTSimWorld::Instance().Clear();
    SysTestClockInstall(50000, 1700000000);
    SysTestClockSetInstantSleep(1);
    SysTestClockSetSettleHook(&CBTDispatchQueue::WaitAllIdle);
    param = AdapterParam();
  }
  void TearDown() override {
    if (h != nullptr) BLEMgrRelease(h);
    h = nullptr;
    CBTSimWorld::Instance().Clear();
    SysTestClockSetSettleHook(nullptr);
    SysTestClockRemove();
  }
  // Lets the queues finish what is due, then moves the clock.
  static void Settle(uint32_t ms) {
    CBTDispatchQueue::WaitAllIdle();
    SysTestClockAdvance(ms);
    CBTDispatchQueue::WaitAllIdle();
  }
  std::shared_ptr<CBTSimPeripheral> AddAdapter(const tagBTSimPeripheralConfig_t& c,
                                               std::shared_ptr<IBTSimByteStream> s = nullptr) {
    auto p = std::make_shared<CBTSimPeripheral>(c, s ? s : std::make_shared<EchoStream>());
    CBTSimWorld::Instance().Add(p);
    return p;
  }
  // A manager whose central has reported its state.
  void Create() {
    h = BLEMgrCreate(&exitFlag);
    Settle(10);
  }
  // Scan, then connect to index 0.
  int32_t SearchAndConnect() {
    if (BLEMgrSearch(h, &param) != 0) return -100;
    if (BLEMgrGetSearchedDevCount(h) < 1) return -101;
    return BLEMgrConnectByIdx(h, 0, &param);
  }
  static uint32_t Now() { return SysGetTickCount(); }

  int32_t exitFlag = 0;
  BLEMgrHandle h = nullptr;
  tagBTL4ConnectParam_t param;
};

}  // namespace bletest

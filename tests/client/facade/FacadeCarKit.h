// FacadeCarKit.h - the facade's tests with a car: the account's current
// vehicle bound to a simulated adapter on the Bluetooth LE stand-in and
// connected, the simulated car driving a given profile, and the phone's
// position reported to the logic.
//
//   class MyTest : public facadetest::FacadeCarTest {};
//   TEST_F(MyTest, X) {
//     ASSERT_TRUE(Start());
//     const _DEZUVUuid_t vehicle = ConnectCar(kDrive, 2);
//   }
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVConvert.h"
#include "online/accounts/OLUserInfoApi.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "tests/client/facade/FacadeTestKit.h"
#include "tests/online/accounts/VehicleSelTestKit.h"

namespace facadetest {

class FacadeCarTest : public FacadeTest {
 protected:
  void TearDown() override {
    FacadeTest::TearDown();
    CBTSimWorld::Instance().Clear();
    CBTDispatchQueue::WaitAllIdle();
    m_streams.clear();
  }

  _DEZUVUuid_t CurVehicle() {
    _taguuid_t v{};
    EXPECT_EQ(OLUserVehicleSelGetCurSelVehicle(&v), 0);
    return DEZUVUuidFromRecord(v);
  }

  // The current vehicle bound to a simulated adapter whose car drives the
  // profile, connected (state 3). The adapter answers without the slow
  // adapter's delay: the link's pace is not what these tests are about.
  _DEZUVUuid_t ConnectCar(const adapter_sim::tagSimDriveSegment_t* profile, int segments) {
    adapter_sim::tagSimSettings_t s;
    adapter_sim::SimSettingsDefault(&s);
    s.chunkSize = 20;
    s.latencyMs = 2;
    auto stream = std::make_unique<adapter_sim::CSimAdapterStream>(s);
    tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
    std::memset(cfg.name, 0, sizeof(cfg.name));
    std::strncpy(cfg.name, "YARX", sizeof(cfg.name) - 1);
    stream->SystemId(cfg.addrValue);
    cfg.addrValue[5] = static_cast<uint8_t>(m_streams.size() + 1);
    cfg.addrValueLen = 8;
    cfg.notifyChunk = 20;
    cfg.advertiseDelayMs = 150;
    CBTSimWorld::Instance().Add(
        std::make_shared<CBTSimPeripheral>(cfg, std::make_shared<vseltest::CSimAdapterLink>(stream.get())));
    {
      std::lock_guard<std::recursive_mutex> lock(stream->Lock());
      stream->Car().SetProfile(profile, segments);
    }
    m_streams.push_back(std::move(stream));
    char text[32];
    std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", cfg.addrValue[0], cfg.addrValue[1],
                  cfg.addrValue[2], cfg.addrValue[3], cfg.addrValue[4], cfg.addrValue[5]);
    const std::u16string address(text, text + std::strlen(text));
    const _DEZUVUuid_t vehicle = CurVehicle();
    const _taguuid_t v = DEZUVUuidToRecord(vehicle);
    tagOLVehicleDeviceInfo_t device{};
    device.kind = 1;
    SysWcsCpy(device.bt.name, 32, u"YARX");
    SysWcsCpy(device.bt.address, 20, address.c_str());
    EXPECT_EQ(OLUserInfoModifyVehicleDeviceInfo(&v, &device), 0);
    EXPECT_EQ(OLUserVehicleSelConnectVehicle(), 0);
    EXPECT_TRUE(vseltest::WaitUntil([&] {
      int status = -1;
      return OLUserVehicleSelGetVehicleConnectStatus(&v, &status, nullptr) == 0 && status == 3;
    }));
    return vehicle;
  }

  // The phone's position with a three-dimensional fix (1e-5 degrees); the
  // logic must have been told the capability (OLUserVehicleSelSetPosCapability)
  // before the connection.
  static int ReportPosition(int32_t x, int32_t y) {
    uint8_t record[64] = {};
    for (int bit = 1; bit <= 7; ++bit) OLSetPosValidBit(record, bit);
    record[32] = 2;
    const int32_t coords[2] = {x, y};
    std::memcpy(record + 56, coords, sizeof(coords));
    return OLUserVehicleSelSetPos(record);
  }

  std::vector<std::unique_ptr<adapter_sim::CSimAdapterStream>> m_streams;
};

}  // namespace facadetest

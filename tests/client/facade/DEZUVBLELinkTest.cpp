// The vehicle link's Bluetooth LE search as the facade hands it to the
// screens: the core's search and connection on the stand-in, answered in the
// screens' records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "client/facade/DEZUVBLELink.h"
#include "platform/bluetooth/CBTDispatchQueue.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"
#include "systemlib/system/systemapi.h"

namespace {

// A byte stream that drops what is written and returns 0 bytes on each read. These tests need only
// a peripheral that can be found and connected, not one that talks.
class Silent : public IBTSimByteStream {
 public:
  void Write(const uint8_t*, int32_t) override {}
  int32_t Read(uint8_t*, int32_t) override { return 0; }
};

// Zeroes the whole struct first, since each id below fills only two bytes and the rest must not
// hold stack leftovers. Reading and writing share one service and differ in their characteristic.
tagBLEUuidParam_t AdapterParam() {
  tagBLEUuidParam_t p;
  std::memset(&p, 0, sizeof(p));
  // The length of 2 copies just the id bytes and leaves out the literal's terminator.
  std::memcpy(p.serviceGetBtAddr, "\x18\x0A", 2);
  std::memcpy(p.serviceRead, "\x18\xF0", 2);
  std::memcpy(p.serviceWrite, "\x18\xF0", 2);
  std::memcpy(p.characteristicGetBtAddr, "\x2A\x23", 2);
  std::memcpy(p.characteristicRead, "\x2A\xF0", 2);
  std::memcpy(p.characteristicWrite, "\x2A\xF1", 2);
  return p;
}

struct FacadeBLELink : ::testing::Test {
  void SetUp() override {
    // The world is one shared instance, so peripherals left by an earlier test would be found here
    // too. It is emptied before and after each test.
    CBTSimWorld::Instance().Clear();
    SysTestClockInstall(50000, 1700000000);
    SysTestClockSetInstantSleep(1);
    SysTestClockSetSettleHook(&CBTDispatchQueue::WaitAllIdle);
  }
  void TearDown() override {
    CBTSimWorld::Instance().Clear();
    // Queued work is drained while the settle hook and the test clock are still installed;
    // removing them first would let that work run without them.
    CBTDispatchQueue::WaitAllIdle();
    SysTestClockSetSettleHook(nullptr);
    SysTestClockRemove();
  }
};

}  // namespace

TEST_F(FacadeBLELink, AFoundAdapterGivesItsAddressAndNameInTheScreensRecord) {
  tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
  // The peripheral has to be in the world before the search, or there is nothing at index 0 to
  // connect to.
  CBTSimWorld::Instance().Add(std::make_shared<CBTSimPeripheral>(cfg, std::make_shared<Silent>()));
  int32_t exitFlag = 0;
  const tagBLEUuidParam_t param = AdapterParam();
  void* h = DEZUVBLELink::create(&exitFlag);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(DEZUVBLELink::search(h, &param), 0);
  ASSERT_EQ(DEZUVBLELink::searchedDevCount(h), 1);
  ASSERT_EQ(DEZUVBLELink::connectByIdx(h, 0, &param), 0);
  tagBLEDevInfo_t dev;
  // The fill shows bytes the call leaves unwritten: a text without its terminator would run on
  // into 0x5A.
  std::memset(&dev, 0x5A, sizeof(dev));
  EXPECT_EQ(DEZUVBLELink::getConnectDev(h, &dev), 0);
  EXPECT_STREQ(dev.btAddr, "01-02-0A-0B-C0-FF");
  EXPECT_STREQ(dev.name, "YARX");
  EXPECT_EQ(DEZUVBLELink::disconnect(h), 0);
  EXPECT_EQ(DEZUVBLELink::getConnectDev(h, &dev), 0);
  // Asking after a disconnect still succeeds, but the record, which held the address and name a
  // moment ago, must come back zero in its full length.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&dev), sizeof(dev)), std::string(sizeof(dev), '\0'));
  EXPECT_EQ(DEZUVBLELink::release(h), 0);
}

TEST_F(FacadeBLELink, MissingHandlesAndRecordsAreRefused) {
  int32_t exitFlag = 0;
  const tagBLEUuidParam_t param = AdapterParam();
  tagBLEDevInfo_t dev;
  void* h = DEZUVBLELink::create(&exitFlag);
  // The refusal codes differ by call: search and connect give -1, the device query and disconnect
  // give -4, and the count gives 0, which reads the same as an empty search.
  EXPECT_EQ(DEZUVBLELink::search(h, nullptr), -1);
  EXPECT_EQ(DEZUVBLELink::connectByIdx(h, 0, nullptr), -1);
  EXPECT_EQ(DEZUVBLELink::connectByIdx(h, 0, &param), -1);  // nothing found yet
  EXPECT_EQ(DEZUVBLELink::getConnectDev(h, nullptr), -4);
  EXPECT_EQ(DEZUVBLELink::release(h), 0);
  EXPECT_EQ(DEZUVBLELink::search(nullptr, &param), -1);
  EXPECT_EQ(DEZUVBLELink::searchedDevCount(nullptr), 0);
  EXPECT_EQ(DEZUVBLELink::connectByIdx(nullptr, 0, &param), -1);
  EXPECT_EQ(DEZUVBLELink::getConnectDev(nullptr, &dev), -4);
  EXPECT_EQ(DEZUVBLELink::disconnect(nullptr), -4);
}

// End to end: the adapter driver initialises the simulated adapter and reads
// live values over the Bluetooth LE link (bridge, central stand-in,
// simulated peripheral), on the test clock.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ble/BleTestSupport.h"
#include "ble/CBleTestChunnel.h"
#include "core/link/CLinkDataLog.h"
#include "core/link/driver/Obd2Lib.h"
#include "tools/adapter_sim/CSimAdapterStream.h"

using bletest::BleLinkTest;
using bletest::CBleTestChunnel;

namespace {

// The simulated adapter behind the peripheral: writes go in, one
// notification-sized chunk comes out per pull once it is due.
class SimAdapterBridge : public IBTSimByteStream {
 public:
  explicit SimAdapterBridge(adapter_sim::CSimAdapterStream* s) : m_s(s) {}
  void Write(const uint8_t* d, int32_t n) override { m_s->Write(d, n); }
  int32_t Read(uint8_t* buf, int32_t cap) override { return m_s->Pull(buf, cap); }

 private:
  // Borrowed, not owned: the fixture's stream has to stay alive as long as the peripheral can call
  // through here.
  adapter_sim::CSimAdapterStream* m_s;
};

// Fixture joining both ends of the path: the driver talks to chunnel, which goes over the link to
// sim, whose bytes the bridge passes to stream. A test calls StartAdapter before it opens the
// chunnel, so that there is something to find.
class BleEndToEnd : public BleLinkTest {
 protected:
  void StartAdapter(int32_t eom, int32_t latencyMs) {
    adapter_sim::tagSimSettings_t s;
    adapter_sim::SimSettingsDefault(&s);
    s.chunkSize = 20;
    s.latencyMs = latencyMs;
    stream = std::make_unique<adapter_sim::CSimAdapterStream>(s);
    stream->SetEomNotifications(eom);
    SysTestClockAdvance(100000);  // 100 s into the drive: cruising
    tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
    // Zeroing first and copying one byte less than the field keeps the name terminated, since
    // strncpy adds no terminator to a name that fills its limit.
    memset(cfg.name, 0, sizeof(cfg.name));
    strncpy(cfg.name, stream->Name(), sizeof(cfg.name) - 1);
    stream->SystemId(cfg.addrValue);
    cfg.addrValueLen = 8;
    cfg.notifyChunk = 20;
    sim = AddAdapter(cfg, std::make_shared<SimAdapterBridge>(stream.get()));
  }
  // The order matters: the driver was given a raw pointer to chunnel, so it is released first, and
  // stream goes last because the peripheral's bridge points to it.
  void TearDown() override {
    Obd2LibRelease();
    chunnel.reset();
    LinkDataLogEnable(0, nullptr);
    BleLinkTest::TearDown();
    stream.reset();
  }
  // Brings the simulated car up to the current tick before copying its state, so that a test
  // compares with the present and not with the last exchange. The copy is made while the lock is
  // held.
  adapter_sim::tagSimCarState_t Car() {
    std::lock_guard<std::recursive_mutex> lock(stream->Lock());
    stream->Adapter().Advance(SysGetTickCount());
    return stream->Car().State();
  }
  template <typename T>
  T ReadOne(int (*reader)(tagObd2PidResult_t*)) {
    // Room for two values, passed in as the count 2. Zeroed because a failed EXPECT does not stop
    // the function, and v[0] is returned even then.
    T v[2];
    memset(v, 0, sizeof(v));
    tagObd2PidResult_t r{2, v};
    EXPECT_EQ(reader(&r), 0);
    EXPECT_GE(r.nCount, 1);
    return v[0];
  }

  std::unique_ptr<adapter_sim::CSimAdapterStream> stream;
  std::shared_ptr<CBTSimPeripheral> sim;
  std::unique_ptr<CBleTestChunnel> chunnel;
  int32_t abortFlag = 0;
};

}  // namespace

TEST_F(BleEndToEnd, DriverInitialisesAndReadsLiveValuesOverTheLink) {
  // A decoy in range that is not the adapter: the transport skips it by name.
  tagBTSimPeripheralConfig_t decoy = BTSimDefaultConfig();
  strcpy(decoy.name, "OBDII");
  decoy.advertiseDelayMs = 100;
  AddAdapter(decoy);
  // EOM notifications are on here, which gives the check at the end of the test something to
  // catch.
  StartAdapter(1, 30);

  char dir[] = "/tmp/ble_e2e_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  LinkDataLogEnable(1, dir);

  chunnel = std::make_unique<CBleTestChunnel>("YARX", param);
  ASSERT_EQ(chunnel->Open(), 0);
  EXPECT_EQ(chunnel->IsConnected(), 1);
  EXPECT_EQ(chunnel->IsYarxDevice(), 1);
  tagBTL_DeviceInfo_t info;
  BLEMgrGetConnectDev(chunnel->Handle(), &info);
  uint8_t id[8];
  stream->SystemId(id);
  char expectAddr[32];
  // The first six of the eight id bytes, in order: 17 characters and the terminator.
  snprintf(expectAddr, sizeof(expectAddr), "%02X-%02X-%02X-%02X-%02X-%02X", id[0], id[1], id[2], id[3], id[4],
           id[5]);
  EXPECT_STREQ(info.btAddr, expectAddr);

  ASSERT_EQ(Obd2LibInit(&abortFlag), 0);
  ASSERT_EQ(Obd2LibOpen(chunnel.get()), 0);
  ASSERT_EQ(Obd2LibInitAdapter(), 0);
  ASSERT_EQ(Obd2LibDetectProtocol(), 0);

  for (int round = 0; round < 3; ++round) {
    // The driver's value is read before the car's state is taken, and the car may change in
    // between, hence a tolerance and not equality.
    const auto rpm = ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid0C);
    EXPECT_NEAR(rpm.nValue, Car().rpm, 60) << round;
    const auto speed = ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid0D);
    EXPECT_NEAR(speed.nValue, Car().speedKmh, 1.0) << round;
    EXPECT_GT(speed.nValue, 0) << round;
    EXPECT_NEAR(ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid05).nValue, Car().coolantC, 1.0) << round;
    EXPECT_NEAR(ReadOne<tagObd2ValueFloat_t>(Obd2LibReadMode1Pid04).fValue, Car().loadPct, 2.0) << round;
    Settle(1000);
  }
  char vin[64] = {0};
  EXPECT_EQ(Obd2LibReadVin(vin), 0);
  EXPECT_EQ(strlen(vin), 17u);

  // Every byte of the exchange went through the link log, "EOM" values not.
  char logId[34];
  Obd2Core::CLinkDataLog::Global().GetLogId(logId);
  LinkDataLogEnable(0, nullptr);
  std::string traffic;
  // The file names end in a time the test does not know, so it tries every value from 1,000 back
  // up to now. Going upwards joins the pieces in the order of their times.
  for (int64_t t = SysGetTime() - 1000; t <= SysGetTime(); ++t) {
    const std::string path = std::string(dir) + "/" + logId + "_" + std::to_string(t) + ".txt";
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) continue;
    std::vector<uint8_t> packed(300000);
    packed.resize(fread(packed.data(), 1, packed.size(), f));
    fclose(f);
    // Removed as soon as it is read, because rmdir only succeeds on an empty directory.
    remove(path.c_str());
    std::vector<uint8_t> plain(262144);
    // Goes in as the capacity of plain and comes back as the unpacked length.
    uint32_t n = static_cast<uint32_t>(plain.size());
    ASSERT_EQ(SysDecompress(packed.data(), static_cast<uint32_t>(packed.size()), plain.data(), &n), 0);
    traffic.append(plain.begin(), plain.begin() + n);
  }
  rmdir(dir);
  // One string from each direction: the request for PID 0C, and the start of its answer, where
  // mode 01 comes back as 41.
  EXPECT_NE(traffic.find("010C\r"), std::string::npos);
  EXPECT_NE(traffic.find("41 0C"), std::string::npos);
  EXPECT_EQ(traffic.find("EOM"), std::string::npos);
}

TEST_F(BleEndToEnd, LostLinkFailsTheExchangeAndReopenRecovers) {
  StartAdapter(0, 0);
  chunnel = std::make_unique<CBleTestChunnel>("YARX", param);
  ASSERT_EQ(chunnel->Open(), 0);
  ASSERT_EQ(Obd2LibInit(&abortFlag), 0);
  ASSERT_EQ(Obd2LibOpen(chunnel.get()), 0);
  ASSERT_EQ(Obd2LibInitAdapter(), 0);
  ASSERT_EQ(Obd2LibDetectProtocol(), 0);

  sim->DropLink();
  Settle(1);
  EXPECT_EQ(chunnel->IsConnected(), 0);
  tagObd2ValueInt_t v[2];
  memset(v, 0, sizeof(v));
  tagObd2PidResult_t r{2, v};
  EXPECT_EQ(Obd2LibReadMode1Pid0C(&r), -1);

  EXPECT_EQ(chunnel->Reopen(), 10);  // too soon after the last attempt
  Settle(6000);
  EXPECT_EQ(chunnel->Reopen(), 0);
  EXPECT_EQ(chunnel->IsConnected(), 1);
  // The adapter is initialised again after the reconnection, but Obd2LibOpen and the protocol
  // detection are not repeated: the driver goes on with the same chunnel object.
  ASSERT_EQ(Obd2LibInitAdapter(), 0);
  const auto rpm = ReadOne<tagObd2ValueInt_t>(Obd2LibReadMode1Pid0C);
  EXPECT_NEAR(rpm.nValue, Car().rpm, 60);
}

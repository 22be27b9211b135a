// The Bluetooth LE link through its bridge, against simulated adapters on a
// test clock: scan timing, the connection sequence and its failures, the
// receive path and writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ble/BleTestSupport.h"
#include "core/link/CBLEDeviceMgr.h"
#include "core/link/CLinkDataLog.h"
#include "platform/bluetooth/BTDefs.h"

using bletest::BleLinkTest;

namespace {

bool AllZero(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

}  // namespace

// ---- scan ----

TEST_F(BleLinkTest, ScanWithNothingInRangeEndsAfter4000ms) {
  tagBTSimPeripheralConfig_t other = BTSimDefaultConfig();
  other.hasDataService = 0;  // advertises none of the wanted services
  other.hasDeviceInfoService = 0;
  AddAdapter(other);
  Create();
  const uint32_t t0 = Now();
  EXPECT_EQ(BLEMgrSearch(h, &param), 0);
  const uint32_t elapsed = SysTickDiff(Now(), t0);
  EXPECT_GE(elapsed, 4000u);
  EXPECT_LT(elapsed, 4400u);
  EXPECT_EQ(BLEMgrGetSearchedDevCount(h), 0);
}

TEST_F(BleLinkTest, ScanEnds1000msAfterTheLastNewAdapter) {
  struct Case {
    std::vector<uint32_t> delays;  // first advertisement of each adapter
    uint32_t endsAt;               // the pass at which the scan ends
    int32_t found;
  };
  // Passes come every 400 ms; the scan ends at the first pass that sees the
  // list unchanged for 1,000 ms or more.
  const Case cases[] = {
      {{150}, 1600, 1},             // found at the 400 pass: 400 + 1,200
      {{150, 1300}, 2800, 2},       // second at the 1,600 pass: 1,600 + 1,200
      {{150, 1700}, 1600, 1},       // the second comes after the scan ended
      {{150, 250, 390}, 1600, 3},   // all at the first pass
      {{3900}, 5200, 1},            // late but before 4,000: the scan goes on
  };
  for (const Case& c : cases) {
    CBTSimWorld::Instance().Clear();
    for (uint32_t d : c.delays) {
      tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
      cfg.advertiseDelayMs = d;
      AddAdapter(cfg);
    }
    Create();
    const uint32_t t0 = Now();
    EXPECT_EQ(BLEMgrSearch(h, &param), 0);
    EXPECT_EQ(SysTickDiff(Now(), t0), c.endsAt) << c.delays.size() << " adapters, last at " << c.delays.back();
    // Repeated advertisements of a listed adapter add nothing.
    EXPECT_EQ(BLEMgrGetSearchedDevCount(h), c.found) << c.delays.size() << " adapters, last at " << c.delays.back();
    BLEMgrRelease(h);
    h = nullptr;
  }
}

TEST_F(BleLinkTest, ScanIsRefusedWhileConnectedAndKeepsTheList) {
  AddAdapter(BTSimDefaultConfig());
  tagBTSimPeripheralConfig_t second = BTSimDefaultConfig();
  strcpy(second.name, "Q-02");
  AddAdapter(second);
  Create();
  ASSERT_EQ(BLEMgrSearch(h, &param), 0);
  ASSERT_EQ(BLEMgrGetSearchedDevCount(h), 2);
  ASSERT_EQ(BLEMgrConnectByIdx(h, 1, &param), 0);
  tagBTL_DeviceInfo_t connected;
  BLEMgrGetConnectDev(h, &connected);
  EXPECT_EQ(BLEMgrSearch(h, &param), -1);
  EXPECT_EQ(BLEMgrGetSearchedDevCount(h), 2);
  EXPECT_EQ(BLEMgrConnectByIdx(h, 0, &param), -1);  // one connection at a time

  // Clearing keeps exactly the connected adapter, at index 0.
  EXPECT_EQ(BLEMgrClearSearchRetExceptConnectDev(h), 0);
  ASSERT_EQ(BLEMgrGetSearchedDevCount(h), 1);
  EXPECT_EQ(BLEMgrDisconnect(h), 0);
  ASSERT_EQ(BLEMgrConnectByIdx(h, 0, &param), 0);
  tagBTL_DeviceInfo_t again;
  BLEMgrGetConnectDev(h, &again);
  EXPECT_STREQ(again.name, connected.name);

  BLEMgrDisconnect(h);
  EXPECT_EQ(BLEMgrClearSearchRetExceptConnectDev(h), 0);
  EXPECT_EQ(BLEMgrGetSearchedDevCount(h), 0);
  EXPECT_EQ(BLEMgrConnectByIdx(h, 0, &param), -1);  // index beyond the list
}

// ---- connection ----

TEST_F(BleLinkTest, ConnectionCompletesWithTheAddressOfTheAdapter) {
  auto sim = AddAdapter(BTSimDefaultConfig());
  Create();
  ASSERT_EQ(SearchAndConnect(), 0);
  auto* mgr = static_cast<Obd2Core::CBLEDeviceMgr*>(h);
  EXPECT_EQ(mgr->GetConnectActiveFlag(), 0xFF);
  tagBTL_DeviceInfo_t info;
  memset(&info, 0x55, sizeof(info));
  EXPECT_EQ(BLEMgrGetConnectDev(h, &info), 0);
  EXPECT_STREQ(info.btAddr, "01-02-0A-0B-C0-FF");
  EXPECT_STREQ(info.name, "YARX");
  EXPECT_EQ(BLEMgrIsConnectOK(h), 0);
  EXPECT_TRUE(sim->IsConnected());
  EXPECT_TRUE(sim->IsNotifying());

  EXPECT_EQ(BLEMgrDisconnect(h), 0);
  EXPECT_FALSE(sim->IsConnected());
  EXPECT_EQ(BLEMgrIsConnectOK(h), -1);
  EXPECT_EQ(BLEMgrGetConnectDev(h, &info), 0);
  EXPECT_TRUE(AllZero(reinterpret_cast<const char*>(&info), sizeof(info)));
  EXPECT_EQ(BLEMgrDisconnect(h), 0);  // nothing to do
  // The manager has its events back: it can scan again.
  EXPECT_EQ(BLEMgrSearch(h, &param), 0);
  EXPECT_EQ(BLEMgrGetSearchedDevCount(h), 1);
}

TEST_F(BleLinkTest, NamesOf32BytesOrMoreAreNotReported) {
  const struct {
    const char* name;
    bool kept;
  } cases[] = {{"0123456789012345678901234567890", true},   // 31 bytes
               {"01234567890123456789012345678901", false},  // 32 bytes
               {"a name far longer than the thirty-two bytes of the record", false}};
  for (const auto& c : cases) {
    CBTSimWorld::Instance().Clear();
    tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
    strcpy(cfg.name, c.name);
    AddAdapter(cfg);
    Create();
    ASSERT_EQ(SearchAndConnect(), 0);
    tagBTL_DeviceInfo_t info;
    BLEMgrGetConnectDev(h, &info);
    if (c.kept) {
      EXPECT_STREQ(info.name, c.name);
    } else {
      EXPECT_TRUE(AllZero(info.name, sizeof(info.name))) << c.name;
    }
    EXPECT_STREQ(info.btAddr, "01-02-0A-0B-C0-FF");
    BLEMgrRelease(h);
    h = nullptr;
  }
}

TEST_F(BleLinkTest, BrokenAdaptersFailTheConnectionAndAreDisconnected) {
  struct Case {
    const char* what;
    void (*set)(tagBTSimPeripheralConfig_t*);
  };
  const Case cases[] = {
      {"no 0x18F0 service", [](tagBTSimPeripheralConfig_t* c) { c->hasDataService = 0; }},
      {"no 0x180A service", [](tagBTSimPeripheralConfig_t* c) { c->hasDeviceInfoService = 0; }},
      {"no address characteristic", [](tagBTSimPeripheralConfig_t* c) { c->hasAddrChar = 0; }},
      {"no notify characteristic", [](tagBTSimPeripheralConfig_t* c) { c->hasNotifyChar = 0; }},
      {"no write characteristic", [](tagBTSimPeripheralConfig_t* c) { c->hasWriteChar = 0; }},
      {"connection refused", [](tagBTSimPeripheralConfig_t* c) { c->faults = BTSIM_FAULT_REFUSE_CONNECT; }},
      {"service discovery error", [](tagBTSimPeripheralConfig_t* c) { c->faults = BTSIM_FAULT_SERVICES_ERROR; }},
      {"address read error", [](tagBTSimPeripheralConfig_t* c) { c->faults = BTSIM_FAULT_ADDR_READ_ERROR; }},
      {"address of 5 bytes", [](tagBTSimPeripheralConfig_t* c) { c->addrValueLen = 5; }},
      {"empty address value", [](tagBTSimPeripheralConfig_t* c) { c->addrValueLen = 0; }},
  };
  for (const Case& c : cases) {
    CBTSimWorld::Instance().Clear();
    tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
    c.set(&cfg);
    auto sim = AddAdapter(cfg);
    Create();
    ASSERT_EQ(BLEMgrSearch(h, &param), 0) << c.what;
    ASSERT_EQ(BLEMgrGetSearchedDevCount(h), 1) << c.what;
    const uint32_t t0 = Now();
    EXPECT_EQ(BLEMgrConnectByIdx(h, 0, &param), -1) << c.what;
    EXPECT_LT(SysTickDiff(Now(), t0), 3000u) << c.what << ": failed at once, not by the time-out";
    EXPECT_FALSE(sim->IsConnected()) << c.what;
    EXPECT_EQ(BLEMgrIsConnectOK(h), -1) << c.what;
    tagBTL_DeviceInfo_t info;
    BLEMgrGetConnectDev(h, &info);
    EXPECT_TRUE(AllZero(reinterpret_cast<const char*>(&info), sizeof(info))) << c.what;
    // Nothing is left half open: the manager scans again.
    EXPECT_EQ(BLEMgrSearch(h, &param), 0) << c.what;
    BLEMgrRelease(h);
    h = nullptr;
  }
}

TEST_F(BleLinkTest, ThreeSecondsWithoutProgressFailTheConnection) {
  const struct {
    const char* what;
    int32_t fault;
  } cases[] = {{"connect", BTSIM_FAULT_STALL_CONNECT},
               {"services", BTSIM_FAULT_STALL_SERVICES},
               {"characteristics", BTSIM_FAULT_STALL_CHARACTERISTICS},
               {"address read", BTSIM_FAULT_STALL_ADDR_READ}};
  for (const auto& c : cases) {
    CBTSimWorld::Instance().Clear();
    tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
    cfg.faults = c.fault;
    auto sim = AddAdapter(cfg);
    Create();
    ASSERT_EQ(BLEMgrSearch(h, &param), 0);
    const uint32_t t0 = Now();
    EXPECT_EQ(BLEMgrConnectByIdx(h, 0, &param), -1) << c.what;
    const uint32_t elapsed = SysTickDiff(Now(), t0);
    EXPECT_GE(elapsed, 3000u) << c.what;
    EXPECT_LT(elapsed, 4500u) << c.what;
    EXPECT_FALSE(sim->IsConnected()) << c.what;
    // The same adapter, healthy again, connects at the next attempt.
    sim->SetFaults(0);
    Settle(5000);  // a pending request that was withdrawn must not connect meanwhile
    EXPECT_FALSE(sim->IsConnected()) << c.what;
    EXPECT_EQ(BLEMgrConnectByIdx(h, 0, &param), 0) << c.what;
    BLEMgrRelease(h);
    h = nullptr;
    EXPECT_FALSE(sim->IsConnected()) << c.what;
  }
}

TEST_F(BleLinkTest, TheTimeOutCountsFromTheLastProgressNotFromTheStart) {
  tagBTSimPeripheralConfig_t slow = BTSimDefaultConfig();
  slow.connectDelayMs = 2500;
  slow.gattDelayMs = 2500;
  AddAdapter(slow);
  Create();
  ASSERT_EQ(BLEMgrSearch(h, &param), 0);
  const uint32_t t0 = Now();
  EXPECT_EQ(BLEMgrConnectByIdx(h, 0, &param), 0);
  EXPECT_GT(SysTickDiff(Now(), t0), 6000u);  // far more than 3,000 ms in all

  BLEMgrRelease(h);
  h = nullptr;
  CBTSimWorld::Instance().Clear();
  tagBTSimPeripheralConfig_t tooSlow = BTSimDefaultConfig();
  tooSlow.gattDelayMs = 3300;
  AddAdapter(tooSlow);
  Create();
  ASSERT_EQ(BLEMgrSearch(h, &param), 0);
  EXPECT_EQ(BLEMgrConnectByIdx(h, 0, &param), -1);
}

TEST_F(BleLinkTest, ExitFlagEndsTheWaits) {
  AddAdapter(BTSimDefaultConfig());
  Create();
  exitFlag = 1;
  uint32_t t0 = Now();
  EXPECT_EQ(BLEMgrSearch(h, &param), 0);  // seen at the start of a pass
  EXPECT_LT(SysTickDiff(Now(), t0), 400u);
  exitFlag = 0;
  ASSERT_EQ(BLEMgrSearch(h, &param), 0);
  exitFlag = 1;
  t0 = Now();
  EXPECT_EQ(BLEMgrConnectByIdx(h, 0, &param), -1);
  EXPECT_LT(SysTickDiff(Now(), t0), 400u);
  exitFlag = 0;
  ASSERT_EQ(BLEMgrConnectByIdx(h, 0, &param), 0);
  exitFlag = 1;
  char buf[8];
  EXPECT_EQ(BLEMgrReadData(h, buf, sizeof(buf)), 0);
}

TEST_F(BleLinkTest, BadConnectParametersAreRefused) {
  AddAdapter(BTSimDefaultConfig());
  Create();
  tagBTL4ConnectParam_t bad = param;
  bad.serviceRead[2] = 0x33;  // three bytes: no UUID has that length
  EXPECT_EQ(BLEMgrSearch(h, &bad), -1);
  ASSERT_EQ(BLEMgrSearch(h, &param), 0);
  bad = param;
  memset(bad.characteristicWrite, 0x41, sizeof(bad.characteristicWrite));  // no terminator at all
  EXPECT_EQ(BLEMgrConnectByIdx(h, 0, &bad), -1);
  EXPECT_EQ(BLEMgrConnectByIdx(h, -1, &param), -1);
  EXPECT_EQ(BLEMgrConnectByIdx(h, 1, &param), -1);
  EXPECT_EQ(BLEMgrConnectByIdx(h, 0, nullptr), -1);
  EXPECT_EQ(BLEMgrConnectByIdx(h, 0, &param), 0);
}

// ---- data ----

TEST_F(BleLinkTest, EomValuesAreDroppedAndNotLogged) {
  char dir[] = "/tmp/ble_eom_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  auto sim = AddAdapter(BTSimDefaultConfig());
  Create();
  ASSERT_EQ(SearchAndConnect(), 0);
  LinkDataLogEnable(1, dir);
  const std::vector<std::string> values = {"EOM", "EOM\r", "41 0C", "EOM", ">"};
  for (const auto& v : values) sim->InjectNotification(reinterpret_cast<const uint8_t*>(v.data()), static_cast<int32_t>(v.size()));
  Settle(1);
  char buf[64] = {0};
  const int32_t n = BLEMgrReadData(h, buf, sizeof(buf));
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n > 0 ? n : 0)), "EOM\r41 0C>");

  // The log holds the same bytes, and nothing of the dropped values.
  char id[34];
  Obd2Core::CLinkDataLog::Global().GetLogId(id);
  LinkDataLogFlush();
  LinkDataLogEnable(0, nullptr);
  std::string path = std::string(dir) + "/" + id + "_" + std::to_string(SysGetTime()) + ".txt";
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr) << path;
  std::vector<uint8_t> packed(4096);
  packed.resize(fread(packed.data(), 1, packed.size(), f));
  fclose(f);
  std::vector<uint8_t> plain(4096);
  uint32_t plainLen = static_cast<uint32_t>(plain.size());
  ASSERT_EQ(SysDecompress(packed.data(), static_cast<uint32_t>(packed.size()), plain.data(), &plainLen), 0);
  EXPECT_EQ(std::string(plain.begin(), plain.begin() + plainLen), "EOM\r41 0C>");
  remove(path.c_str());
  rmdir(dir);
}

TEST_F(BleLinkTest, PartialReadsKeepTheRestInOrder) {
  auto sim = AddAdapter(BTSimDefaultConfig());
  Create();
  ASSERT_EQ(SearchAndConnect(), 0);
  // Three values, 1,800 bytes in all, before anybody reads: past the first
  // 1,024 bytes of the receive buffer.
  std::vector<uint8_t> all;
  for (int v = 0; v < 3; ++v) {
    std::vector<uint8_t> value(600);
    for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<uint8_t>(v * 600 + i);
    sim->InjectNotification(value.data(), static_cast<int32_t>(value.size()));
    all.insert(all.end(), value.begin(), value.end());
  }
  Settle(1);
  std::vector<uint8_t> got(10);
  ASSERT_EQ(BLEMgrReadData(h, reinterpret_cast<char*>(got.data()), 10), 10);
  std::vector<uint8_t> rest(4096);
  const int32_t n = BLEMgrReadData(h, reinterpret_cast<char*>(rest.data()), static_cast<int32_t>(rest.size()));
  ASSERT_EQ(n, 1790);
  got.insert(got.end(), rest.begin(), rest.begin() + n);
  EXPECT_EQ(got, all);
  EXPECT_EQ(BLEMgrReadData(h, reinterpret_cast<char*>(rest.data()), 0), 0);

  // Nothing buffered: the read waits 200 ms, then answers 0.
  const uint32_t t0 = Now();
  EXPECT_EQ(BLEMgrReadData(h, reinterpret_cast<char*>(rest.data()), 16), 0);
  const uint32_t waited = SysTickDiff(Now(), t0);
  EXPECT_GE(waited, 200u);
  EXPECT_LT(waited, 260u);
}

// A peripheral that keeps sending while nobody reads fills the receive buffer
// only up to 16 KiB: the oldest bytes give way, the newest (with the prompt
// that ends an answer) are read in order, and a value larger than the whole
// buffer keeps only its tail.
TEST_F(BleLinkTest, UnreadBytesAreCappedAt16KiBKeepingTheNewest) {
  auto sim = AddAdapter(BTSimDefaultConfig());
  Create();
  ASSERT_EQ(SearchAndConnect(), 0);
  constexpr size_t kCap = 16384;
  std::vector<uint8_t> all;
  for (int v = 0; v < 60; ++v) {
    std::vector<uint8_t> value(500);
    for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<uint8_t>('0' + (v * 7 + i) % 64);
    if (v == 59) value.back() = '>';
    sim->InjectNotification(value.data(), static_cast<int32_t>(value.size()));
    all.insert(all.end(), value.begin(), value.end());
  }
  Settle(1);
  auto drain = [&]() {
    std::vector<uint8_t> got;
    std::vector<uint8_t> buf(4096);
    for (;;) {
      const int32_t n = BLEMgrReadData(h, reinterpret_cast<char*>(buf.data()), static_cast<int32_t>(buf.size()));
      if (n <= 0) break;
      got.insert(got.end(), buf.begin(), buf.begin() + n);
    }
    return got;
  };
  const std::vector<uint8_t> got = drain();
  ASSERT_EQ(got.size(), kCap);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), all.end() - static_cast<std::ptrdiff_t>(kCap)));

  // One value of 20,000 bytes: its last 16 KiB.
  std::vector<uint8_t> big(20000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i % 251);
  sim->InjectNotification(big.data(), static_cast<int32_t>(big.size()));
  Settle(1);
  const std::vector<uint8_t> tail = drain();
  ASSERT_EQ(tail.size(), kCap);
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), big.end() - static_cast<std::ptrdiff_t>(kCap)));
}

TEST_F(BleLinkTest, WritesGoOutWholeAndTheirErrorsAreSeen) {
  auto sim = AddAdapter(BTSimDefaultConfig());
  Create();
  char before[4] = {'A', 'T', 'Z', '\r'};
  EXPECT_EQ(BLEMgrWriteData(h, before, 4), 0);  // not connected
  ASSERT_EQ(SearchAndConnect(), 0);

  std::string cmd(100, 'x');
  cmd.back() = '\r';
  EXPECT_EQ(BLEMgrWriteData(h, cmd.data(), static_cast<int32_t>(cmd.size())), 100);
  Settle(1);
  EXPECT_EQ(sim->WriteCount(), 1);  // one value, not split
  const std::vector<uint8_t> written = sim->Written();
  EXPECT_EQ(std::string(written.begin(), written.end()), cmd);
  char answer[256];
  const int32_t n = BLEMgrReadData(h, answer, sizeof(answer));
  EXPECT_EQ(std::string(answer, static_cast<size_t>(n > 0 ? n : 0)), cmd + "\r>");

  sim->SetFaults(BTSIM_FAULT_WRITE_ERROR);
  EXPECT_EQ(BLEMgrWriteData(h, "010C\r", 5), 5);  // handed to the platform
  Settle(1);
  EXPECT_EQ(BLEMgrIsConnectOK(h), -1);  // the platform reported the failure
  sim->SetFaults(0);
  EXPECT_EQ(BLEMgrWriteData(h, "010C\r", 5), 5);
  EXPECT_EQ(BLEMgrIsConnectOK(h), 0);  // the next write clears it
  Settle(1);
  EXPECT_EQ(BLEMgrIsConnectOK(h), 0);
}

TEST_F(BleLinkTest, LostLinkAndBluetoothOff) {
  auto sim = AddAdapter(BTSimDefaultConfig());
  Create();
  uint32_t open = 7;
  EXPECT_EQ(BLEMgrIsBTOpen(h, &open), 0);
  EXPECT_EQ(open, 1u);
  ASSERT_EQ(SearchAndConnect(), 0);

  sim->DropLink();
  Settle(1);
  EXPECT_EQ(BLEMgrIsConnectOK(h), -1);
  char buf[16];
  uint32_t t0 = Now();
  EXPECT_EQ(BLEMgrReadData(h, buf, sizeof(buf)), 0);
  EXPECT_LT(SysTickDiff(Now(), t0), 200u);  // a dead link is not waited for
  EXPECT_EQ(BLEMgrDisconnect(h), 0);
  ASSERT_EQ(SearchAndConnect(), 0);  // the adapter advertises again

  CBTSimWorld::Instance().SetRadioState(BT_STATE_POWERED_OFF);
  Settle(1);
  EXPECT_EQ(BLEMgrIsBTOpen(h, &open), 0);
  EXPECT_EQ(open, 0u);
  EXPECT_EQ(BLEMgrIsConnectOK(h), -1);
  EXPECT_EQ(BLEMgrReadData(h, buf, sizeof(buf)), 0);
  EXPECT_EQ(BLEMgrWriteData(h, "AT\r", 3), 0);
  EXPECT_EQ(BLEMgrDisconnect(h), 0);
  EXPECT_EQ(BLEMgrSearch(h, &param), -1);
  EXPECT_EQ(BLEMgrConnectByIdx(h, 0, &param), -1);

  // Powered on again: a new connection works, the old reset mark is gone with its device.
  CBTSimWorld::Instance().SetRadioState(BT_STATE_POWERED_ON);
  Settle(1);
  ASSERT_EQ(SearchAndConnect(), 0);
  EXPECT_EQ(BLEMgrWriteData(h, "AT\r", 3), 3);
  Settle(1);
  EXPECT_EQ(BLEMgrReadData(h, buf, sizeof(buf)), 5);
}

TEST_F(BleLinkTest, NullHandlesAndArgumentsAreRefused) {
  uint32_t open = 0;
  tagBTL_DeviceInfo_t info;
  char buf[4];
  EXPECT_EQ(BLEMgrIsBTOpen(nullptr, &open), -4);
  EXPECT_EQ(BLEMgrSearch(nullptr, &param), -1);
  EXPECT_EQ(BLEMgrGetSearchedDevCount(nullptr), 0);
  EXPECT_EQ(BLEMgrConnectByIdx(nullptr, 0, &param), -1);
  EXPECT_EQ(BLEMgrGetConnectDev(nullptr, &info), -4);
  EXPECT_EQ(BLEMgrIsConnectOK(nullptr), -1);
  EXPECT_EQ(BLEMgrReadData(nullptr, buf, 4), 0);
  EXPECT_EQ(BLEMgrWriteData(nullptr, buf, 4), 0);
  EXPECT_EQ(BLEMgrRelease(nullptr), 0);
  Create();
  EXPECT_EQ(BLEMgrSearch(h, nullptr), -1);
  EXPECT_EQ(BLEMgrIsBTOpen(h, nullptr), -4);
  EXPECT_EQ(BLEMgrGetConnectDev(h, nullptr), -4);
}

// The found list grows on "bt40" while other threads count and clear it.
TEST_F(BleLinkTest, FoundListIsSafeAcrossThreads) {
  for (int i = 0; i < 24; ++i) {
    tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
    cfg.advertiseDelayMs = 100 + 50 * static_cast<uint32_t>(i);
    AddAdapter(cfg);
  }
  Create();
  std::atomic<bool> done{false};
  std::thread scanner([&] {
    EXPECT_EQ(BLEMgrSearch(h, &param), 0);
    done = true;
  });
  // Clearing makes the list change under the scan, which keeps it going; stop
  // clearing after a while so that it can end.
  for (int i = 0; !done.load(); ++i) {
    const int32_t n = BLEMgrGetSearchedDevCount(h);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 24);
    if (i < 2000) {
      EXPECT_EQ(BLEMgrClearSearchRetExceptConnectDev(h), 0);
    }
    std::this_thread::yield();
  }
  scanner.join();
  EXPECT_LE(BLEMgrGetSearchedDevCount(h), 24);
}

// The central stand-in against simulated adapter peripherals, on a test
// clock: every step settles the queues, then moves the clock.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bluetooth/BTDefs.h"
#include "platform/bluetooth/CBTCentralManager.h"
#include "platform/bluetooth/CBTError.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"
#include "platform/bluetooth/IBTPeripheralDelegate.h"
#include "systemlib/system/systemapi.h"

namespace {

// Answers every write with the same bytes in upper case plus "\r>".
class UpperEcho : public IBTSimByteStream {
 public:
  void Write(const uint8_t* d, int32_t n) override {
    // Answers pile up in out until they are read: "atz" adds the five bytes "ATZ\r>".
    for (int32_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(toupper(d[i])));
    out.push_back('\r');
    out.push_back('>');
  }
  int32_t Read(uint8_t* buf, int32_t cap) override {
    int32_t k = 0;
    // Whatever exceeds cap stays queued for the next call. With five bytes waiting and a cap of 4,
    // the calls return 4, then 1, then 0.
    while (k < cap && !out.empty()) {
      buf[k++] = out.front();
      out.erase(out.begin());
    }
    return k;
  }
  void OnLinkUp() override { ++ups; }
  void OnLinkDown() override { ++downs; }
  std::vector<uint8_t> out;
  int ups = 0, downs = 0;
};

struct Recorder : IBTCentralManagerDelegate, IBTPeripheralDelegate {
  // Guards the vectors while callbacks fill them. The tests read them without the lock, which
  // relies on Settle having left the queues idle.
  std::mutex m;
  std::vector<std::string> events;
  std::vector<std::shared_ptr<CBTPeripheral>> found;
  std::vector<std::vector<uint8_t>> values;
  std::vector<int32_t> writeErrors;
  std::shared_ptr<CBTService> lastService;
  void Add(const std::string& e) {
    std::lock_guard<std::mutex> lock(m);
    events.push_back(e);
  }
  // Searches the whole history, which is not cleared between steps, so an event from an earlier
  // step still counts. The match is exact: "connected" does not match "disconnected 0".
  bool Has(const std::string& e) {
    std::lock_guard<std::mutex> lock(m);
    for (auto& x : events) {
      if (x == e) return true;
    }
    return false;
  }
  void CentralManagerDidUpdateState(CBTCentralManager* c) override { Add("state " + std::to_string(c->State())); }
  void CentralManagerDidDiscoverPeripheral(CBTCentralManager*, const std::shared_ptr<CBTPeripheral>& p,
                                           int32_t) override {
    std::lock_guard<std::mutex> lock(m);
    found.push_back(p);
  }
  void CentralManagerDidConnectPeripheral(CBTCentralManager*, const std::shared_ptr<CBTPeripheral>&) override {
    Add("connected");
  }
  void CentralManagerDidFailToConnectPeripheral(CBTCentralManager*, const std::shared_ptr<CBTPeripheral>&,
                                                const CBTError* e) override {
    Add(std::string("failed ") + (e ? std::to_string(e->Code()) : "0"));
  }
  void CentralManagerDidDisconnectPeripheral(CBTCentralManager*, const std::shared_ptr<CBTPeripheral>&,
                                             const CBTError* e) override {
    // A null error is written as 0, so "disconnected 0" stands for a link that ended without an
    // error.
    Add(std::string("disconnected ") + (e ? std::to_string(e->Code()) : "0"));
  }
  void PeripheralDidDiscoverServices(const std::shared_ptr<CBTPeripheral>&, const CBTError* e) override {
    Add(e ? "services error" : "services");
  }
  void PeripheralDidDiscoverCharacteristicsForService(const std::shared_ptr<CBTPeripheral>&,
                                                      const std::shared_ptr<CBTService>& s,
                                                      const CBTError* e) override {
    {
      // The inner scope releases the mutex before Add locks it again; holding it across that call
      // would deadlock.
      std::lock_guard<std::mutex> lock(m);
      lastService = s;
    }
    Add((e ? "chars error " : "chars ") + s->UUID().ToString());
  }
  void PeripheralDidUpdateValueForCharacteristic(const std::shared_ptr<CBTPeripheral>&,
                                                 const std::shared_ptr<CBTCharacteristic>& c,
                                                 const CBTError* e) override {
    if (e) {
      // Add takes the lock itself, so the guard below must come after this early return.
      Add("value error " + c->UUID().ToString());
      return;
    }
    std::lock_guard<std::mutex> lock(m);
    values.push_back(c->Value());
    events.push_back("value " + c->UUID().ToString());
  }
  void PeripheralDidWriteValueForCharacteristic(const std::shared_ptr<CBTPeripheral>&,
                                                const std::shared_ptr<CBTCharacteristic>&,
                                                const CBTError* e) override {
    std::lock_guard<std::mutex> lock(m);
    // Success is recorded as 0, so an empty list means that no write was answered, not merely that
    // none failed.
    writeErrors.push_back(e ? e->Code() : 0);
  }
};

class BTSimCentralTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The world is a single shared instance, so peripherals left by an earlier test would
    // otherwise be found by this one's scan.
    CBTSimWorld::Instance().Clear();
    SysTestClockInstall(10000, 1700000000);
  }
  void TearDown() override {
    // The central goes first, while the recorder it reports to, the world and the test clock are
    // all still there.
    central.reset();
    CBTSimWorld::Instance().Clear();
    SysTestClockRemove();
  }
  // Lets the queues finish what is due, moves the clock, and again.
  static void Settle(uint32_t ms) {
    // The first wait lets queued calls run and set their delays before the clock moves; the second
    // runs what has become due. A delay started during the second wait counts from the new time
    // and needs another Settle.
    CBTDispatchQueue::WaitAllIdle();
    SysTestClockAdvance(ms);
    CBTDispatchQueue::WaitAllIdle();
  }
  std::shared_ptr<CBTSimPeripheral> AddAdapter(tagBTSimPeripheralConfig_t c,
                                               std::shared_ptr<IBTSimByteStream> s = nullptr) {
    auto p = std::make_shared<CBTSimPeripheral>(c, s);
    // The world and the caller share the object, so a test can change faults or drop the link
    // while the central is using it.
    CBTSimWorld::Instance().Add(p);
    return p;
  }
  void Start() {
    central = std::make_unique<CBTCentralManager>(&rec, "bt40");
    Settle(10);
  }
  // Scans, connects to the first found peripheral and discovers everything.
  std::shared_ptr<CBTPeripheral> ConnectFirst() {
    central->ScanForPeripheralsWithServices({CBTUUID::From16(0x18F0)}, false);
    Settle(500);
    central->StopScan();
    // ASSERT_EQ cannot be used in a function that returns a value, hence the check with an
    // explicit return. The helper suits tests in which exactly one peripheral advertises 0x18F0.
    EXPECT_EQ(rec.found.size(), 1u);
    if (rec.found.empty()) return nullptr;
    auto p = rec.found[0];
    // Discovery results go to the delegate, so it is set before anything is asked of the
    // peripheral.
    p->SetDelegate(&rec);
    central->ConnectPeripheral(p);
    Settle(200);
    p->DiscoverServices({});
    Settle(50);
    // Services() is filled by the discovery that the previous Settle completed.
    for (auto& s : p->Services()) p->DiscoverCharacteristics({}, s);
    Settle(50);
    return p;
  }
  // Declared before central and therefore destroyed after it, so the pointer handed to the central
  // stays valid for its whole life.
  Recorder rec;
  std::unique_ptr<CBTCentralManager> central;
};

}  // namespace

TEST_F(BTSimCentralTest, ReportsStateAndFollowsTheRadio) {
  Start();
  EXPECT_EQ(central->State(), BT_STATE_POWERED_ON);
  // The event text carries the number of the state: 5 for on, 4 for off.
  EXPECT_TRUE(rec.Has("state 5"));
  CBTSimWorld::Instance().SetRadioState(BT_STATE_POWERED_OFF);
  Settle(1);
  EXPECT_EQ(central->State(), BT_STATE_POWERED_OFF);
  EXPECT_TRUE(rec.Has("state 4"));
}

TEST_F(BTSimCentralTest, ScanFindsAdvertisersOfTheServicesOnly) {
  tagBTSimPeripheralConfig_t other = BTSimDefaultConfig();
  // Of the three peripherals, this one lacks the service being scanned for and the next one does
  // not advertise, which leaves a single match.
  other.hasDataService = 0;
  other.hasDeviceInfoService = 0;
  tagBTSimPeripheralConfig_t far = BTSimDefaultConfig();
  far.advertising = 0;
  AddAdapter(BTSimDefaultConfig());
  AddAdapter(other);
  AddAdapter(far);
  Start();
  central->ScanForPeripheralsWithServices({CBTUUID::From16(0x18F0)}, false);
  // Together with the next step this pins the delay to 150 ms: nothing at 149, one result at 150.
  Settle(149);
  EXPECT_TRUE(rec.found.empty());  // the first advertisement comes after its delay
  Settle(1);
  ASSERT_EQ(rec.found.size(), 1u);
  EXPECT_EQ(rec.found[0]->Name(), "YARX");
  Settle(2000);
  EXPECT_EQ(rec.found.size(), 1u);  // no duplicates asked for
}

TEST_F(BTSimCentralTest, ScanWithDuplicatesRepeatsTheSameObjectUntilStopped) {
  AddAdapter(BTSimDefaultConfig());
  Start();
  central->ScanForPeripheralsWithServices({}, true);
  for (int i = 0; i < 10; ++i) Settle(100);
  ASSERT_GE(rec.found.size(), 3u);
  // Compares the pointers, so a repeated advertisement must deliver the same peripheral object and
  // not an equal copy.
  for (auto& p : rec.found) EXPECT_EQ(p, rec.found[0]);
  central->StopScan();
  // Taken right after StopScan; two more seconds on the clock must not add to it.
  const size_t n = rec.found.size();
  Settle(2000);
  EXPECT_EQ(rec.found.size(), n);
}

TEST_F(BTSimCentralTest, GattLayoutAddressAndDataPath) {
  auto echo = std::make_shared<UpperEcho>();
  tagBTSimPeripheralConfig_t c = BTSimDefaultConfig();
  c.notifyChunk = 4;
  auto sim = AddAdapter(c, echo);
  Start();
  auto p = ConnectFirst();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->State(), BT_PERIPHERAL_CONNECTED);
  EXPECT_EQ(echo->ups, 1);
  auto info = p->FindService(CBTUUID::From16(0x180A));
  auto data = p->FindService(CBTUUID::From16(0x18F0));
  ASSERT_TRUE(info && data);
  auto addr = info->FindCharacteristic(CBTUUID::From16(0x2A23));
  auto notify = data->FindCharacteristic(CBTUUID::From16(0x2AF0));
  auto write = data->FindCharacteristic(CBTUUID::From16(0x2AF1));
  ASSERT_TRUE(addr && notify && write);

  p->ReadValueForCharacteristic(addr);
  Settle(20);
  // The address read takes index 0, so adapter data starts at index 1 below.
  ASSERT_EQ(rec.values.size(), 1u);
  EXPECT_EQ(rec.values[0], (std::vector<uint8_t>{0x01, 0x02, 0x0A, 0x0B, 0xC0, 0xFF, 0xFE, 0x00}));

  // Before notifications are on the adapter's answer is lost.
  const uint8_t cmd[] = {'a', 't', 'z'};
  p->WriteValue(cmd, 3, write, BT_WRITE_WITHOUT_RESPONSE);
  Settle(1);
  EXPECT_EQ(rec.values.size(), 1u);

  p->SetNotifyValue(true, notify);
  Settle(20);
  EXPECT_TRUE(notify->IsNotifying());
  p->WriteValue(cmd, 3, write, BT_WRITE_WITHOUT_RESPONSE);
  Settle(1);
  // One value from the address read plus two chunks of 4 and 1 bytes. Had the lost answer been
  // kept, ten bytes would have come in three chunks and made four values.
  ASSERT_EQ(rec.values.size(), 3u);  // "ATZ\r>" in chunks of 4
  EXPECT_EQ(rec.values[1], (std::vector<uint8_t>{'A', 'T', 'Z', '\r'}));
  EXPECT_EQ(rec.values[2], (std::vector<uint8_t>{'>'}));
  // The write whose answer was lost still reached the adapter and counts.
  EXPECT_EQ(sim->WriteCount(), 2);
  EXPECT_TRUE(rec.writeErrors.empty());  // no answer to writes without response
}

TEST_F(BTSimCentralTest, FaultsShowAsThePlatformWouldReportThem) {
  tagBTSimPeripheralConfig_t c = BTSimDefaultConfig();
  c.faults = BTSIM_FAULT_EOM;
  auto sim = AddAdapter(c, std::make_shared<UpperEcho>());
  Start();
  auto p = ConnectFirst();
  ASSERT_TRUE(p);
  auto data = p->FindService(CBTUUID::From16(0x18F0));
  auto notify = data->FindCharacteristic(CBTUUID::From16(0x2AF0));
  auto write = data->FindCharacteristic(CBTUUID::From16(0x2AF1));
  p->SetNotifyValue(true, notify);
  Settle(20);
  const uint8_t cmd[] = {'x'};
  p->WriteValue(cmd, 1, write, BT_WRITE_WITHOUT_RESPONSE);
  Settle(1);
  // Nothing was read in this test, so both values stem from the single write, with the fault's
  // bytes as the last.
  ASSERT_EQ(rec.values.size(), 2u);
  EXPECT_EQ(rec.values[1], (std::vector<uint8_t>{'E', 'O', 'M'}));

  sim->SetFaults(BTSIM_FAULT_WRITE_ERROR);
  p->WriteValue(cmd, 1, write, BT_WRITE_WITHOUT_RESPONSE);
  Settle(1);
  // A failed write is reported even though it was sent without response; a successful one of that
  // kind gets no callback.
  ASSERT_EQ(rec.writeErrors.size(), 1u);
  EXPECT_NE(rec.writeErrors[0], 0);
  EXPECT_EQ(sim->WriteCount(), 1);  // the failed write never reached the adapter

  sim->DropLink();
  Settle(1);
  // A link lost from the peripheral's side carries an error code, unlike one cancelled by the
  // central, which is recorded as 0.
  EXPECT_TRUE(rec.Has("disconnected " + std::to_string(BT_ERR_CONNECTION_TIMEOUT)));
  EXPECT_EQ(p->State(), BT_PERIPHERAL_DISCONNECTED);
  EXPECT_FALSE(sim->IsConnected());
}

TEST_F(BTSimCentralTest, ConnectionFaultsAndCancel) {
  tagBTSimPeripheralConfig_t c = BTSimDefaultConfig();
  c.faults = BTSIM_FAULT_REFUSE_CONNECT;
  auto sim = AddAdapter(c);
  Start();
  central->ScanForPeripheralsWithServices({}, false);
  Settle(500);
  ASSERT_EQ(rec.found.size(), 1u);
  auto p = rec.found[0];
  central->ConnectPeripheral(p);
  Settle(200);
  EXPECT_TRUE(rec.Has("failed " + std::to_string(BT_ERR_CONNECTION_FAILED)));

  sim->SetFaults(BTSIM_FAULT_STALL_CONNECT);
  central->ConnectPeripheral(p);
  // Ten seconds pass without any result, so a stalled connection stays pending until the caller
  // cancels it.
  Settle(10000);
  // This has to be checked before the successful connection below, because the recorded events are
  // kept.
  EXPECT_FALSE(rec.Has("connected"));
  central->CancelPeripheralConnection(p);
  Settle(10);
  // Cancelling a pending connection is reported as a disconnect without an error, not as a failed
  // connection.
  EXPECT_TRUE(rec.Has("disconnected 0"));

  sim->SetFaults(0);
  central->ConnectPeripheral(p);
  Settle(100);
  EXPECT_TRUE(rec.Has("connected"));
  EXPECT_TRUE(sim->IsConnected());
  central->CancelPeripheralConnection(p);
  Settle(10);
  // "disconnected 0" is already in the history from the first cancel, so the second one is checked
  // through the states.
  EXPECT_FALSE(sim->IsConnected());
  EXPECT_EQ(p->State(), BT_PERIPHERAL_DISCONNECTED);
}

TEST_F(BTSimCentralTest, MissingDataServiceAndDiscoveryErrors) {
  tagBTSimPeripheralConfig_t c = BTSimDefaultConfig();
  c.hasDataService = 0;
  auto sim = AddAdapter(c);
  Start();
  // Without the data service the scan in ConnectFirst would find nothing, so the steps are done by
  // hand with 0x180A.
  central->ScanForPeripheralsWithServices({CBTUUID::From16(0x180A)}, false);
  Settle(500);
  ASSERT_EQ(rec.found.size(), 1u);
  auto p = rec.found[0];
  p->SetDelegate(&rec);
  central->ConnectPeripheral(p);
  Settle(100);
  p->DiscoverServices({CBTUUID::From16(0x180A), CBTUUID::From16(0x18F0)});
  Settle(20);
  // Two services were asked for and one exists: the absent one is simply left out of the list.
  ASSERT_EQ(p->Services().size(), 1u);
  EXPECT_EQ(p->Services()[0]->UUID(), CBTUUID::From16(0x180A));

  sim->SetFaults(BTSIM_FAULT_SERVICES_ERROR | BTSIM_FAULT_ADDR_READ_ERROR);
  p->DiscoverServices({});
  Settle(20);
  EXPECT_TRUE(rec.Has("services error"));
  // The failed discovery leaves the earlier service list in place, so its first entry can still be
  // used here.
  p->DiscoverCharacteristics({}, p->Services()[0]);
  Settle(20);
  auto addr = p->Services()[0]->FindCharacteristic(CBTUUID::From16(0x2A23));
  ASSERT_TRUE(addr);
  p->ReadValueForCharacteristic(addr);
  Settle(20);
  EXPECT_TRUE(rec.Has("value error 2A23"));
}

TEST_F(BTSimCentralTest, DestroyingTheCentralUnlinksItsPeripherals) {
  auto echo = std::make_shared<UpperEcho>();
  auto sim = AddAdapter(BTSimDefaultConfig(), echo);
  Start();
  auto p = ConnectFirst();
  ASSERT_TRUE(sim->IsConnected());
  central.reset();
  // There is no Settle in between, so the link must be down by the time the destructor returns.
  EXPECT_FALSE(sim->IsConnected());
  EXPECT_EQ(echo->downs, 1);
  // The peripheral object outlives its central without harm.
  const uint8_t b = 'x';
  // With the central gone, these calls must return quietly, even with a null characteristic.
  p->WriteValue(&b, 1, nullptr, BT_WRITE_WITHOUT_RESPONSE);
  p->DiscoverServices({});
  EXPECT_EQ(p->State(), BT_PERIPHERAL_DISCONNECTED);
}

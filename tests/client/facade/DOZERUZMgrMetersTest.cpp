// The VI manager's meters, live monitoring and meter statistics on the
// running online logic (demo back end, the application's pack), the main loop
// pumped by the test. Monitoring and the statistics run with the account's
// vehicle connected to the simulated adapter while the simulated car drives a
// profile; the real clock is the point there (the values come from the car
// over its link), the rest does not wait.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <numeric>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVMonitorValueSamples.h"
#include "client/facade/DEZUVShapePoints.h"
#include "client/facade/DEZUVTourSample.h"
#include "client/facade/DOZERUZDashBoard.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "client/facade/DOZERUZMeterBaseInfo.h"
#include "client/facade/DOZERUZMeterPosInfo.h"
#include "client/facade/DEZUVGeoImportantPoi.h"
#include "client/facade/DEZUVGeoWeightSection.h"
#include "client/facade/DEZUVMonitorItemPartitionParam.h"
#include "client/facade/DOZERUZMgr.h"
#include "online/accounts/OLDRApi.h"
#include "online/accounts/OLUserInfoApi.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "online/dashboards/OLVIVehicleUnitApi.h"
#include "tests/client/facade/FacadeTestKit.h"
#include "tests/online/accounts/VehicleSelTestKit.h"

namespace {

using facadetest::FacadeTest;

// The car reaches 70 km/h within 2 s and cruises.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 70},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 70},
};

struct CUpdates : DEZUVDataUpdateDelegate {
  explicit CUpdates(ui::MainLoop& loop) : loop(loop) {}
  void onUpdated() override {
    ++calls;
    if (!loop.isMainThread()) ++offMain;
  }
  ui::MainLoop& loop;
  int calls = 0;
  int offMain = 0;
};

struct CProportion : DEZUVProportionStatDelegate {
  void onFinished(int result, std::shared_ptr<std::vector<int>> got) override {
    results.push_back(result);
    ratios = got;
  }
  std::vector<int> results;
  std::shared_ptr<std::vector<int>> ratios;
};

struct CContinuous : DEZUVContinuousStatDelegate {
  void onFinished(int result, int span, std::shared_ptr<DEZUVMonitorValueSamples> got) override {
    results.push_back(result);
    timeSpan = span;
    samples = got;
  }
  std::vector<int> results;
  int timeSpan = -1;
  std::shared_ptr<DEZUVMonitorValueSamples> samples;
};

class DOZERUZMgrMetersTest : public FacadeTest {
 protected:
  void TearDown() override {
    FacadeTest::TearDown();
    CBTSimWorld::Instance().Clear();
    CBTDispatchQueue::WaitAllIdle();
    m_streams.clear();
    m_wall.Stop();
    SysTestClockRemove();
  }

  // The settable clock, driven from the real one by a test that records a
  // tour (it runs faster while the car drives).
  vseltest::CClockDriver m_wall;

  std::shared_ptr<DOZERUZMgr> Mgr() { return DEZUVGlobalMgr::getInstance()->viMgr(); }

  // A new board of the account with no meters (the logic puts it first).
  _DEZUVUuid_t NewBoard() {
    DOZERUZDashBoard dash;
    return Mgr()->createUnitWithDashBoard(&dash, std::string("Mine"), std::string(), 0);
  }

  // The vehicle's first board (the pack's "Engine", first meter the speed).
  _DEZUVUuid_t VehicleBoard(const _DEZUVUuid_t& vehicle) {
    DOZERUZUnitIdxInfo info;
    EXPECT_TRUE(Mgr()->getUnitIdxInfo(&info, 0, vehicle));
    return info.uuid;
  }

  _DEZUVUuid_t CurVehicle() {
    _taguuid_t v{};
    EXPECT_EQ(OLUserVehicleSelGetCurSelVehicle(&v), 0);
    return DEZUVUuidFromRecord(v);
  }

  // The current vehicle bound to a simulated adapter and car, connected.
  _DEZUVUuid_t ConnectCar() {
    adapter_sim::tagSimSettings_t s;
    adapter_sim::SimSettingsDefault(&s);
    s.chunkSize = 20;
    s.latencyMs = 2;  // the link's pace is not the point here
    auto stream = std::make_unique<adapter_sim::CSimAdapterStream>(s);
    tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
    std::memset(cfg.name, 0, sizeof(cfg.name));
    std::strncpy(cfg.name, "YARX", sizeof(cfg.name) - 1);
    stream->SystemId(cfg.addrValue);
    cfg.addrValue[5] = 1;
    cfg.addrValueLen = 8;
    cfg.notifyChunk = 20;
    cfg.advertiseDelayMs = 150;
    CBTSimWorld::Instance().Add(
        std::make_shared<CBTSimPeripheral>(cfg, std::make_shared<vseltest::CSimAdapterLink>(stream.get())));
    {
      std::lock_guard<std::recursive_mutex> lock(stream->Lock());
      stream->Car().SetProfile(kDrive, 2);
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

  std::vector<std::unique_ptr<adapter_sim::CSimAdapterStream>> m_streams;
};

std::shared_ptr<DEZUVMonitorItemPartitionParam> Range(bool hasMin, int min, bool hasMax, int max) {
  auto p = std::make_shared<DEZUVMonitorItemPartitionParam>();
  p->isLimitlessMin = hasMin;
  p->isLimitlessMax = hasMax;
  p->minValue = std::make_shared<DEZUVMonitorValue>();
  p->minValue->nValue = min;
  p->maxValue = std::make_shared<DEZUVMonitorValue>();
  p->maxValue->nValue = max;
  p->isMinOpenSection = false;
  p->isMaxOpenSection = true;
  return p;
}

TEST_F(DOZERUZMgrMetersTest, CatalogueItemsAndTheirDisplayTexts) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const int count = mgr->getRawMonitorItemCnt();
  ASSERT_GT(count, 0);
  DEZUVMonitorItem first;
  ASSERT_TRUE(mgr->getRawMonitorItemByItemIdx(&first, 0));
  DEZUVMonitorItem byId;
  ASSERT_TRUE(mgr->getRawMonitorItemByItemId(&byId, first.itemId));
  EXPECT_EQ(byId.itemId, first.itemId);
  EXPECT_EQ(byId.title, first.title);
  DEZUVMonitorItem untouched;
  untouched.itemId = 77;
  EXPECT_FALSE(mgr->getRawMonitorItemByItemIdx(&untouched, count));
  EXPECT_EQ(untouched.itemId, 77u) << "filled only on success";

  // Every enumerated item of the catalogue lists max - min + 1 entries.
  int enums = 0;
  for (int i = 0; i < count; ++i) {
    DEZUVMonitorItem item;
    ASSERT_TRUE(mgr->getRawMonitorItemByItemIdx(&item, i));
    if (item.valueMVK != 1) continue;
    DEZUVMonitorValue min, max;
    ASSERT_TRUE(mgr->getNumberMonitorItemMinValue(&min, item.itemId));
    ASSERT_TRUE(mgr->getNumberMonitorItemMaxValue(&max, item.itemId));
    DEZUVArray<DEZUVMonitorItemValue> entries = mgr->getMonitorItemsInEnumByItemId(item.itemId);
    ASSERT_TRUE(entries) << item.itemId;
    EXPECT_EQ(static_cast<int64_t>(entries->size()), int64_t{max.nValue} - min.nValue + 1) << item.itemId;
    if (!entries->empty()) {
      EXPECT_EQ(entries->front()->dataValue->nValue, min.nValue);
      EXPECT_TRUE(entries->front()->stringValue.has_value());
    }
    ++enums;
  }
  EXPECT_GT(enums, 0) << "the pack has enumerated items";
  EXPECT_FALSE(mgr->getMonitorItemsInEnumByItemId(0xFFFFFFF0u)) << "an unknown item gives nil";

  // The speed (item 1052, integer) as text, by the item's rule and with a
  // meter's settings.
  DEZUVMonitorValue speed;
  speed.mvk = 0;
  speed.nValue = 70;
  DEZUVMonitorItemValue text;
  ASSERT_TRUE(mgr->monitorValueToMonitorItemValue(&speed, &text, 1052));
  EXPECT_EQ(text.stringValue, "70");
  ASSERT_TRUE(text.dataValue);
  EXPECT_EQ(text.dataValue->nValue, 70);
  DOZERUZMeterBaseInfo settings;
  settings.holdDecimalBitCnt = 2;
  ASSERT_TRUE(mgr->monitorValueToMonitorItemValue(&speed, &text, 1052, &settings));
  EXPECT_EQ(text.stringValue, "70.00");
  EXPECT_TRUE(mgr->isSupportGraphicType(1, 1052));
  EXPECT_TRUE(mgr->isSupportGraphicType(5, 1052));
}

// The pack's ready-made board lays its four meters out one a quarter, so a
// new account's first board shows them side by side, not on top of each other.
TEST_F(DOZERUZMgrMetersTest, ThePacksBoardPlacesOneMeterAQuarter) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const _DEZUVUuid_t board = VehicleBoard(CurVehicle());
  ASSERT_EQ(mgr->getMeterCntInUnit(board), 4);
  const float edges[4][4] = {{0, 0.5f, 0, 0.5f}, {0.5f, 1, 0, 0.5f}, {0, 0.5f, 0.5f, 1}, {0.5f, 1, 0.5f, 1}};
  for (int i = 0; i < 4; ++i) {
    DOZERUZMeter meter;
    ASSERT_TRUE(mgr->getMeterInfoAtMeterIdx(&meter, i, board));
    DOZERUZMeterPosInfo pos;
    ASSERT_TRUE(mgr->getMeterPosInfo(meter.uuid, &pos, board));
    EXPECT_FLOAT_EQ(pos.leftVertexRatio, edges[i][0]) << i;
    EXPECT_FLOAT_EQ(pos.rightVertexRatio, edges[i][1]) << i;
    EXPECT_FLOAT_EQ(pos.topVertexRatio, edges[i][2]) << i;
    EXPECT_FLOAT_EQ(pos.bottomVertexRatio, edges[i][3]) << i;
  }
}

TEST_F(DOZERUZMgrMetersTest, MetersOfAUnitAndTheirSettings) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const _DEZUVUuid_t board = NewBoard();
  ASSERT_FALSE(DEZUVUuidIsZero(board));

  DEZUVMonitorItem first;
  ASSERT_TRUE(mgr->getRawMonitorItemByItemId(&first, 1052));

  // A new meter answers the id read at its position.
  DOZERUZMeterPosInfo pos;
  pos.leftVertexRatio = 0.25f;
  const _DEZUVUuid_t speed = mgr->createMeterWithPosInfo(&pos, 1052, 1, true, 0, board);
  ASSERT_FALSE(DEZUVUuidIsZero(speed));
  const _DEZUVUuid_t rpm = mgr->createMeterWithPosInfo(&pos, 1051, 2, false, 0, board);
  ASSERT_FALSE(DEZUVUuidIsZero(rpm));
  EXPECT_EQ(mgr->getMeterCntInUnit(board), 2);
  DOZERUZMeter at0;
  ASSERT_TRUE(mgr->getMeterInfoAtMeterIdx(&at0, 0, board));
  EXPECT_EQ(at0.uuid, rpm);
  EXPECT_EQ(at0.unitId, 1051u);
  DOZERUZMeter byId;
  ASSERT_TRUE(mgr->getMeterInfo(speed, &byId, board));
  EXPECT_EQ(byId.unitId, 1052u);
  EXPECT_TRUE(DEZUVUuidIsZero(mgr->createMeterWithPosInfo(&pos, 1052, 1, true, 0, _DEZUVUuid_t{})));
  // A position past the end: the logic appends the meter, but nothing can be
  // read at the position asked for, so the id is the zero one.
  EXPECT_TRUE(DEZUVUuidIsZero(mgr->createMeterWithPosInfo(&pos, 1052, 1, true, 9, board)));
  ASSERT_EQ(mgr->getMeterCntInUnit(board), 3);
  DOZERUZMeter appended;
  ASSERT_TRUE(mgr->getMeterInfoAtMeterIdx(&appended, 2, board));
  ASSERT_TRUE(mgr->removeMeter(appended.uuid, board));

  // Shown flags; the statistic kinds are 1, 2, 4, 16 and nothing else.
  EXPECT_TRUE(mgr->isMeterShowed(speed, board));
  EXPECT_FALSE(mgr->isMeterShowed(rpm, board));
  ASSERT_TRUE(mgr->setMeterShowded(rpm, true, board));
  EXPECT_TRUE(mgr->isMeterShowed(rpm, board));
  for (int kind : {1, 2, 4, 16}) {
    ASSERT_TRUE(mgr->setMeterStatValueShowed(speed, kind, kind != 4, board)) << kind;
  }
  EXPECT_TRUE(mgr->isMeterStatValueShowed(speed, 1, board));
  EXPECT_TRUE(mgr->isMeterStatValueShowed(speed, 2, board));
  EXPECT_FALSE(mgr->isMeterStatValueShowed(speed, 4, board));
  EXPECT_TRUE(mgr->isMeterStatValueShowed(speed, 16, board));
  EXPECT_FALSE(mgr->isMeterStatValueShowed(speed, 3, board));
  EXPECT_FALSE(mgr->setMeterStatValueShowed(speed, 3, false, board));
  EXPECT_FALSE(mgr->setMeterStatValueShowed(speed, 8, true, board));
  EXPECT_TRUE(mgr->isMeterStatValueShowed(speed, 1, board)) << "an odd kind changes nothing";
  EXPECT_FALSE(mgr->isMeterStatValueShowed(speed, 4, board));
  ASSERT_TRUE(mgr->setMeterTitleShowed(speed, false, board));
  EXPECT_FALSE(mgr->isMeterTitleShowed(speed, board));
  ASSERT_TRUE(mgr->setMeterUnitShowed(speed, false, board));
  EXPECT_FALSE(mgr->isMeterUnitShowed(speed, board));

  // Position and graphic type.
  DOZERUZMeterPosInfo got;
  ASSERT_TRUE(mgr->getMeterPosInfo(speed, &got, board));
  EXPECT_FLOAT_EQ(got.leftVertexRatio, 0.25f);
  pos.bottomVertexRatio = 0.75f;
  ASSERT_TRUE(mgr->setMeterPosInfo(speed, &pos, board));
  ASSERT_TRUE(mgr->getMeterPosInfo(speed, &got, board));
  EXPECT_FLOAT_EQ(got.bottomVertexRatio, 0.75f);
  EXPECT_EQ(mgr->getMeterGraphicType(speed, board), 1);
  ASSERT_TRUE(mgr->setMeterGraphicType(speed, 3, board));
  EXPECT_EQ(mgr->getMeterGraphicType(speed, board), 3);
  const int types = mgr->getMeterSupportGraphicTypeCntInUnit(speed, board);
  ASSERT_GT(types, 0);
  for (int i = 0; i < types; ++i) {
    const int type = mgr->getMeterSupportGraphicTypeByIdx(speed, i, board);
    EXPECT_TRUE(mgr->isMeterSupportGraphicType(speed, type, board)) << type;
  }
  EXPECT_EQ(mgr->getMeterSupportGraphicTypeByIdx(speed, types, board), 0);
  EXPECT_TRUE(mgr->isMeterSupportStatValue(speed, 16, board));

  // Titles: nil for a meter the unit does not hold; the meter's own settings.
  _DEZUVUuid_t stranger{};
  stranger.data1 = 5;
  EXPECT_FALSE(mgr->getMeterShowTitle(stranger, board).has_value());
  EXPECT_FALSE(mgr->getMeterShowUnit(stranger, board).has_value());
  EXPECT_EQ(mgr->getMeterGraphicType(stranger, board), 0);
  DOZERUZMeterBaseInfo settings;
  settings.title = std::string(40, 'T');
  settings.unit = "km/h";
  settings.holdDecimalBitCnt = 1;
  ASSERT_TRUE(mgr->setMeterBaseInfo(speed, &settings, board));
  EXPECT_EQ(mgr->getMeterShowTitle(speed, board), std::string(31, 'T'));
  EXPECT_EQ(mgr->getMeterShowUnit(speed, board), "km/h");
  // Without a title of its own the meter shows its item's name.
  settings.title = "";
  ASSERT_TRUE(mgr->setMeterBaseInfo(speed, &settings, board));
  EXPECT_EQ(mgr->getMeterShowTitle(speed, board), first.title);
  DEZUVMonitorValue v;
  v.nValue = 70;
  DEZUVMonitorItemValue text;
  ASSERT_TRUE(mgr->meterMonitorValueToMonitorItemValue(&v, &text, board, speed));
  EXPECT_EQ(text.stringValue, "70.0");
  DEZUVMonitorItemValue kept;
  kept.stringValue = "before";
  EXPECT_FALSE(mgr->meterMonitorValueToMonitorItemValue(&v, &kept, board, stranger));
  EXPECT_EQ(kept.stringValue, "before") << "left unchanged on failure";
  EXPECT_FALSE(kept.dataValue);

  // Order: remove, exchange, move.
  const _DEZUVUuid_t third = mgr->createMeterWithPosInfo(&pos, 1039, 5, true, 2, board);
  ASSERT_FALSE(DEZUVUuidIsZero(third));
  EXPECT_EQ(mgr->getMeterCntInUnit(board), 3);
  ASSERT_TRUE(mgr->removeMeter(third, board));
  EXPECT_EQ(mgr->getMeterCntInUnit(board), 2);
  EXPECT_FALSE(mgr->getMeterInfo(third, &byId, board));
  ASSERT_TRUE(mgr->exchangeMeter(speed, rpm, board));
  ASSERT_TRUE(mgr->getMeterInfoAtMeterIdx(&at0, 0, board));
  EXPECT_EQ(at0.uuid, speed);
  ASSERT_TRUE(mgr->replaceMeter(speed, 1, board));
  ASSERT_TRUE(mgr->getMeterInfoAtMeterIdx(&at0, 0, board));
  EXPECT_EQ(at0.uuid, rpm);
  EXPECT_EQ(mgr->getMeterCntInUnit(stranger), 0);

  // A null object to fill, or a null delegate, answers NO.
  EXPECT_FALSE(mgr->getMeterInfo(speed, nullptr, board));
  EXPECT_FALSE(mgr->getMeterPosInfo(speed, nullptr, board));
  EXPECT_FALSE(mgr->meterMonitorValueToMonitorItemValue(&v, nullptr, board, speed));
  EXPECT_FALSE(mgr->beginMonitorUnit(board, nullptr));
  EXPECT_FALSE(mgr->beginUnitMeterContinuousStat(board, speed, 0.0, 100.0, 1, _DEZUVUuid_t{}, nullptr));
  EXPECT_TRUE(mgr->endMonitorUnit());
  EXPECT_TRUE(mgr->endUnitMeterContinuousStat());
}

TEST_F(DOZERUZMgrMetersTest, MonitoringDeliversOnTheMainLoopUntilASuccessfulEnd) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const _DEZUVUuid_t vehicle = ConnectCar();
  const _DEZUVUuid_t board = VehicleBoard(vehicle);

  CUpdates first(m_loop), second(m_loop);
  EXPECT_TRUE(mgr->endMonitorUnit()) << "nothing open";
  ASSERT_TRUE(mgr->beginMonitorUnit(board, &first));
  EXPECT_FALSE(mgr->beginMonitorUnit(board, &second));
  // Updates wait for the main loop; at most one per logic turn (100 ms).
  const auto began = std::chrono::steady_clock::now();
  ASSERT_TRUE(vseltest::WaitUntil([&] { return m_loop.pendingTasks() >= 3; }));
  EXPECT_EQ(first.calls, 0);
  ASSERT_TRUE(PumpUntil([&] { return first.calls >= 10; }));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_LE(first.calls, seconds * 10 + 2) << "at most once per logic turn";
  EXPECT_EQ(first.offMain, 0);
  EXPECT_EQ(second.calls, 0);

  // The current values the screen reads on each update.
  DEZUVMonitorValue current;
  DOZERUZMeter speedMeter;
  ASSERT_TRUE(mgr->getMeterInfoAtMeterIdx(&speedMeter, 0, board));
  const _DEZUVUuid_t meter = speedMeter.uuid;
  ASSERT_TRUE(mgr->getUnitMeterStatValue(board, meter, 1, &current, vehicle));
  DEZUVMonitorItemValue shown;
  ASSERT_TRUE(mgr->meterMonitorValueToMonitorItemValue(&current, &shown, board, meter));
  EXPECT_TRUE(shown.stringValue.has_value());

  // Updates already on their way when the end succeeds are dropped, also for
  // a monitoring begun right after.
  // A few updates on their way (posted, not yet delivered).
  ASSERT_TRUE(kvtest::PollUntil("three updates waiting for the main loop", [&] { return m_loop.pendingTasks() >= 3; }));
  const int seen = first.calls;
  ASSERT_TRUE(mgr->endMonitorUnit());
  ASSERT_TRUE(mgr->beginMonitorUnit(board, &second));
  m_loop.turn();
  EXPECT_EQ(first.calls, seen);
  EXPECT_EQ(second.calls, 0);
  ASSERT_TRUE(PumpUntil([&] { return second.calls >= 2; }));
  EXPECT_EQ(first.calls, seen);
  ASSERT_TRUE(mgr->endMonitorUnit());
}

// The simulated car answers its fuel trims with one byte: it has no bank 3 or
// 4. Their items are as unsupported as a PID the car lacks, and their meters
// get no value, while bank 1 reads on; never -100 %.
TEST_F(DOZERUZMgrMetersTest, ATrimBankTheCarDoesNotSendIsNotSupported) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const _DEZUVUuid_t vehicle = ConnectCar();
  const _DEZUVUuid_t board = VehicleBoard(vehicle);
  DOZERUZMeterPosInfo pos;
  // PID 07, the long term trims: bank 1 (the car's 2.3 %) and bank 3.
  const _DEZUVUuid_t bank3 = mgr->createMeterWithPosInfo(&pos, 1044, 1, true, 0, board);
  const _DEZUVUuid_t bank1 = mgr->createMeterWithPosInfo(&pos, 1043, 1, true, 0, board);
  ASSERT_FALSE(DEZUVUuidIsZero(bank3));
  ASSERT_FALSE(DEZUVUuidIsZero(bank1));
  EXPECT_TRUE(mgr->isUnitItemSupport(1044)) << "before the first answer the PID's support is all there is";
  CUpdates updates(m_loop);
  ASSERT_TRUE(mgr->beginMonitorUnit(board, &updates));
  ASSERT_TRUE(PumpUntil([&] { return !mgr->isUnitItemSupport(1044); }))
      << "bank 3, which the car never sends, still reads as supported";
  EXPECT_TRUE(mgr->isUnitItemSupport(1043));
  // Bank 1's meter takes the car's values; bank 3's none at all.
  DEZUVMonitorValue current;
  ASSERT_TRUE(PumpUntil([&] {
    return mgr->getUnitMeterStatValue(board, bank1, 1, &current, vehicle) && current.mvk == 3 && current.dValue != 0.0;
  })) << "bank 1 never read";
  for (int i = 0; i < 20; ++i) {
    m_loop.turn();
    ASSERT_TRUE(mgr->getUnitMeterStatValue(board, bank3, 1, &current, vehicle));
    EXPECT_EQ(current.dValue, 0.0) << "bank 3's meter took a value";
  }
  ASSERT_TRUE(mgr->endMonitorUnit());
}

// The watch lives in the open account's logic: after a swap the new
// account's watcher refuses an end, and a slot kept open would refuse every
// later begin. The swap's event closes the slot before the screens hear it.
TEST_F(DOZERUZMgrMetersTest, AnAccountSwapClosesTheWatchSoTheNextBeginIsHeard) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const _DEZUVUuid_t board = VehicleBoard(CurVehicle());
  CUpdates first(m_loop), second(m_loop);
  ASSERT_TRUE(mgr->beginMonitorUnit(board, &first));
  const int64_t watched = mgr->monitorUnitId();
  ASSERT_NO_FATAL_FAILURE(RegisterWithVehicle(u"swapper"));
  ASSERT_TRUE(PumpUntil([&] { return mgr->monitorUnitId() != watched; }));
  EXPECT_TRUE(mgr->endMonitorUnit()) << "nothing open any more";
  ASSERT_TRUE(mgr->beginMonitorUnit(board, &second)) << "the new account's vehicle is watched";
  EXPECT_FALSE(mgr->beginMonitorUnit(board, &first));
  EXPECT_TRUE(mgr->endMonitorUnit());
}

TEST_F(DOZERUZMgrMetersTest, StatisticsOfAMeterOverAPeriodAndPerTour) {
  m_wall.Start();
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const _DEZUVUuid_t vehicle = ConnectCar();
  const _taguuid_t v = DEZUVUuidToRecord(vehicle);
  const _DEZUVUuid_t board = VehicleBoard(vehicle);
  DOZERUZMeter speedMeter;
  ASSERT_TRUE(mgr->getMeterInfoAtMeterIdx(&speedMeter, 0, board));
  ASSERT_EQ(speedMeter.unitId, 1052u) << "the board's first meter shows the speed";
  const _DEZUVUuid_t meter = speedMeter.uuid;

  // Drive one short tour and stop it. Its length is not the point: the
  // clock runs at three times the real pace while the car drives.
  m_wall.SetRate(3);
  int tourBegin = 0;
  ASSERT_TRUE(vseltest::WaitUntil([&] {
    tagOLDRTourSummary_t cur{};
    if (OLDRGetCurTourInfo(&v, &cur) != 0 || cur.beginTime <= 0) return false;
    tourBegin = cur.beginTime;
    return static_cast<int>(SysGetTime()) - cur.beginTime >= 6;
  }));
  m_wall.SetRate(1);
  DEZUVMonitorValue current, max;
  ASSERT_TRUE(mgr->getUnitMeterStatValue(board, meter, 1, &current, vehicle));
  ASSERT_TRUE(mgr->getUnitMeterStatValue(board, meter, 4, &max, vehicle));
  EXPECT_GT(max.nValue, 50);
  EXPECT_FALSE(mgr->getUnitMeterStatValue(board, _DEZUVUuid_t{}, 1, &current, vehicle));
  ASSERT_EQ(OLUserVehicleSelDisconnectVehicle(), 0);
  ASSERT_TRUE(vseltest::WaitUntil([&] { return mgr->getUnitMeterTourCntInVehicle(board, meter, vehicle) >= 1; }));

  // The statistic period.
  const DEZUVDate begin = mgr->getUnitBeginTimeInVehicle(board, vehicle);
  const DEZUVDate end = mgr->getUnitEndTimeInVehicle(board, vehicle);
  ASSERT_TRUE(begin && end);
  EXPECT_LE(*begin, *end);
  EXPECT_FALSE(mgr->getUnitBeginTimeInVehicle(_DEZUVUuid_t{}, vehicle).has_value());

  // Three partitions give three numbers in their order.
  const DEZUVPartitionParams three = {Range(false, 0, true, 30), Range(true, 30, true, 60), Range(true, 60, false, 0)};
  CProportion proportion, other;
  const DEZUVDate now = static_cast<double>(SysGetTime()) + 3600;
  ASSERT_TRUE(mgr->begintUnitMeterProportionStat(board, meter, 0.0, now, three, vehicle, &proportion));
  EXPECT_FALSE(mgr->begintUnitMeterProportionStat(board, meter, 0.0, now, three, vehicle, &other));
  ASSERT_TRUE(PumpUntil([&] { return !proportion.results.empty(); }));
  EXPECT_EQ(proportion.results, std::vector<int>{0});
  ASSERT_TRUE(proportion.ratios);
  ASSERT_EQ(proportion.ratios->size(), 3u);
  EXPECT_EQ(std::accumulate(proportion.ratios->begin(), proportion.ratios->end(), 0), 100);
  EXPECT_GT((*proportion.ratios)[2], (*proportion.ratios)[0]) << "the car cruised at 70 km/h";
  EXPECT_TRUE(other.results.empty());
  EXPECT_FALSE(mgr->begintUnitMeterProportionStat(board, meter, 0.0, now, three, vehicle, &other))
      << "a delivered result keeps the slot until the end";
  ASSERT_TRUE(mgr->endUnitMeterProportionStat());
  EXPECT_TRUE(mgr->endUnitMeterProportionStat());
  EXPECT_FALSE(mgr->begintUnitMeterProportionStat(board, meter, now, now, three, vehicle, &other))
      << "a period must begin before it ends";

  // Continuous: values per span; a failure gives nil samples, an empty period an empty list.
  CContinuous continuous;
  ASSERT_TRUE(mgr->beginUnitMeterContinuousStat(board, meter, 0.0, now, 9, vehicle, &continuous));
  ASSERT_TRUE(PumpUntil([&] { return !continuous.results.empty(); }));
  EXPECT_EQ(continuous.results, std::vector<int>{0});
  EXPECT_EQ(continuous.timeSpan, 9);
  ASSERT_TRUE(continuous.samples);
  ASSERT_TRUE(continuous.samples->samples);
  EXPECT_EQ(continuous.samples->samples->size(), 1u);
  ASSERT_TRUE(mgr->endUnitMeterContinuousStat());

  CContinuous failed;
  _DEZUVUuid_t stranger{};
  stranger.data1 = 9;
  ASSERT_TRUE(mgr->beginUnitMeterContinuousStat(board, stranger, 0.0, now, 9, vehicle, &failed));
  ASSERT_TRUE(PumpUntil([&] { return !failed.results.empty(); }));
  EXPECT_NE(failed.results[0], 0);
  EXPECT_FALSE(failed.samples);
  ASSERT_TRUE(mgr->endUnitMeterContinuousStat());

  CContinuous empty;
  ASSERT_TRUE(mgr->beginUnitMeterContinuousStat(board, meter, 1.0, 100.0, 1, vehicle, &empty));
  ASSERT_TRUE(PumpUntil([&] { return !empty.results.empty(); }));
  EXPECT_EQ(empty.results, std::vector<int>{0});
  ASSERT_TRUE(empty.samples);
  ASSERT_TRUE(empty.samples->samples);
  EXPECT_TRUE(empty.samples->samples->empty());
  ASSERT_TRUE(mgr->endUnitMeterContinuousStat());

  // A result on its way when the statistic ends is dropped, never called.
  // (The logic delivers within a few of its 100 ms turns; the main loop is
  // not pumped meanwhile.)
  CContinuous ended;
  size_t pending = m_loop.pendingTasks();
  ASSERT_TRUE(mgr->beginUnitMeterContinuousStat(board, meter, 0.0, now, 9, vehicle, &ended));
  ASSERT_TRUE(kvtest::PollUntil("the statistic's result on its way to the main loop",
                                [&] { return m_loop.pendingTasks() > pending; }));
  ASSERT_TRUE(mgr->endUnitMeterContinuousStat());
  Pump();
  EXPECT_TRUE(ended.results.empty());
  // ... and one from before a new begin goes only to nobody.
  CContinuous again;
  pending = m_loop.pendingTasks();
  ASSERT_TRUE(mgr->beginUnitMeterContinuousStat(board, meter, 0.0, now, 9, vehicle, &ended));
  ASSERT_TRUE(kvtest::PollUntil("the statistic's result on its way to the main loop",
                                [&] { return m_loop.pendingTasks() > pending; }));
  ASSERT_TRUE(mgr->endUnitMeterContinuousStat());
  ASSERT_TRUE(mgr->beginUnitMeterContinuousStat(board, meter, 0.0, now, 9, vehicle, &again));
  ASSERT_TRUE(PumpUntil([&] { return !again.results.empty(); }));
  EXPECT_TRUE(ended.results.empty());
  EXPECT_EQ(again.results.size(), 1u);
  ASSERT_TRUE(mgr->endUnitMeterContinuousStat());

  // Per tour: the tour, its proportions, its series and its track.
  const int tours = mgr->getUnitMeterTourCntInVehicle(board, meter, vehicle);
  ASSERT_GE(tours, 1);
  DEZUVTourSample tour;
  ASSERT_TRUE(mgr->getUnitMeterTourSampleAtIdx(board, meter, &tour, 0, vehicle));
  ASSERT_TRUE(tour.beginTime.has_value());
  EXPECT_EQ(*tour.beginTime, static_cast<double>(tourBegin));
  DEZUVTourSample byId;
  ASSERT_TRUE(mgr->getUnitMeterTourSampleByTourId(board, meter, &byId, tour.tourId, vehicle));
  EXPECT_EQ(byId.beginTime, tour.beginTime);
  EXPECT_GT(byId.driveDistance, 0);
  std::vector<int> ratios{7, 7};
  ASSERT_TRUE(mgr->getUnitMeterTourProportionStat(board, meter, tour.tourId, &ratios, three, vehicle));
  ASSERT_EQ(ratios.size(), 3u);
  EXPECT_EQ(std::accumulate(ratios.begin(), ratios.end(), 0), 100);
  ratios = {7};
  EXPECT_FALSE(mgr->getUnitMeterTourProportionStat(board, meter, _DEZUVUuid_t{}, &ratios, three, vehicle));
  EXPECT_TRUE(ratios.empty()) << "emptied also on failure";
  DEZUVMonitorValueSamples series;
  ASSERT_TRUE(mgr->getUnitMeterTourContinuousStat(board, meter, tour.tourId, &series, 1, vehicle));
  ASSERT_TRUE(series.samples);
  EXPECT_GT(series.samples->size(), 0u);
  DEZUVShapePoints track;
  EXPECT_TRUE(mgr->getUnitMeterTourTrackStatGeoShapes(board, meter, tour.tourId, &track, vehicle) ||
              track.count() == 0);
  std::vector<std::shared_ptr<DEZUVGeoWeightSection>> sections{std::make_shared<DEZUVGeoWeightSection>()};
  mgr->getUnitMeterTourTrackStatWeightSections(board, meter, _DEZUVUuid_t{}, &sections, three, vehicle);
  EXPECT_TRUE(sections.empty());
  std::vector<std::shared_ptr<DEZUVGeoImportantPoi>> pois{std::make_shared<DEZUVGeoImportantPoi>()};
  mgr->getUnitMeterTourTrackStatImportPois(board, meter, _DEZUVUuid_t{}, &pois, three, vehicle);
  EXPECT_TRUE(pois.empty());

  ASSERT_TRUE(mgr->clearUnitInVehicle(board, vehicle));
}

}  // namespace

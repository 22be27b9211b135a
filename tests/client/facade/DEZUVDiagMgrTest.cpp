// The diagnosis manager on the running online logic (demo back end, the
// application's pack), the main loop pumped by the test: units and their
// kinds in a vehicle, the cloud search, and, with the account's vehicle on
// the simulated adapter, checks of a mode unit (the car's trouble codes) and
// of a trace unit (the car's drive meets its begin condition), clearing the
// codes, and the reports the checks made. The check callbacks come on the
// vehicle core's thread; this suite also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDiagModeItemValue.h"
#include "client/facade/DEZUVDiagReportInfo.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVMainThread.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "online/accounts/OLUserInfoApi.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "tests/client/facade/FacadeTestKit.h"
#include "tests/online/accounts/VehicleSelTestKit.h"

namespace {

using facadetest::FacadeTest;

// The car reaches 70 km/h within 2 s and cruises.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 70},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 70},
};

constexpr uint32_t kStoredCodes = 3;  // mode item: the stored trouble codes
constexpr uint32_t kSpeed = 1052;     // trace item: vehicle speed, integer

// Everything a listener hears, with the thread it heard it on.
struct CDiagCalls : DEZUVDiagDelegate {
  explicit CDiagCalls(ui::MainLoop& loop) : loop(loop) {}
  void onFinished(int result, const _DEZUVUuid_t& reportID) override {
    results.push_back(result);
    report = reportID;
    Heard();
  }
  void onModeDiagBegined(const DEZUVText& text) override {
    ++begins;
    texts.push_back(text.value_or(""));
    Heard();
  }
  void onModeDiagStepd(const DEZUVText& text, int percent) override {
    ++steps;
    texts.push_back(text.value_or(""));
    lastPercent = percent;
    Heard();
  }
  void onTraceDiagBegin() override {
    ++traceBegins;
    Heard();
  }
  void onTraceDiagUpdate() override {
    ++traceUpdates;
    Heard();
  }
  void Heard() {
    if (!loop.isMainThread()) ++offMain;
  }
  ui::MainLoop& loop;
  std::vector<int> results;
  _DEZUVUuid_t report{};
  std::vector<std::string> texts;
  int begins = 0, steps = 0, traceBegins = 0, traceUpdates = 0, lastPercent = -1, offMain = 0;
};

// A listener with the required method only.
struct CFinishOnly : DEZUVDiagDelegate {
  void onFinished(int result, const _DEZUVUuid_t&) override { results.push_back(result); }
  std::vector<int> results;
};

struct CSearch : DEZUVSearchDelegate {
  void onFinished(int result) override { results.push_back(result); }
  void onPicUpdate(int, bool) override { ++pictures; }
  std::vector<int> results;
  int pictures = 0;
};

class DEZUVDiagMgrTest : public FacadeTest {
 protected:
  void TearDown() override {
    FacadeTest::TearDown();
    CBTSimWorld::Instance().Clear();
    CBTDispatchQueue::WaitAllIdle();
    m_streams.clear();
  }

  std::shared_ptr<DEZUVDiagMgr> Mgr() { return DEZUVGlobalMgr::getInstance()->diagMgr(); }

  _DEZUVUuid_t CurVehicle() {
    _taguuid_t v{};
    EXPECT_EQ(OLUserVehicleSelGetCurSelVehicle(&v), 0);
    return DEZUVUuidFromRecord(v);
  }

  static DEZUVDiagDashBoard ModeBoard(const std::vector<uint32_t>& roots) {
    DEZUVDiagDashBoard board;
    board.kind = 1;
    board.modeDB = std::make_shared<DEZUVDiagModeDashBoard>();
    board.modeDB->setRootItemIds(roots, {});
    return board;
  }

  static std::shared_ptr<DEZUVDiagTraceCond> SpeedAbove(int kmh) {
    auto cond = std::make_shared<DEZUVDiagTraceCond>();
    auto leaf = std::make_shared<DEZUVDiagTraceLeafCond>();
    leaf->itemId = kSpeed;
    leaf->rel = 1;
    leaf->satisfyValue.nValue = kmh;
    leaf->setCanSet(true);
    cond->leafConds = std::make_shared<std::vector<std::shared_ptr<DEZUVDiagTraceLeafCond>>>();
    cond->leafConds->push_back(leaf);
    return cond;
  }

  // Records the speed from above 30 km/h on; without an end condition the
  // recording is kept when the screen ends it.
  static DEZUVDiagDashBoard TraceBoard() {
    DEZUVDiagDashBoard board;
    board.kind = 2;
    board.traceDB = std::make_shared<DEZUVDiagTraceDashBoard>();
    board.traceDB->beginCond = SpeedAbove(30);
    board.traceDB->checkItems = std::make_shared<std::vector<uint32_t>>(std::vector<uint32_t>{kSpeed});
    return board;
  }

  // The current vehicle bound to a simulated adapter whose car drives and
  // holds the trouble codes; connected (status 3).
  _DEZUVUuid_t ConnectCar(const std::vector<uint16_t>& codes) {
    adapter_sim::tagSimSettings_t s;
    adapter_sim::SimSettingsDefault(&s);
    s.chunkSize = 20;
    s.latencyMs = 2;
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
      stream->Car().SetCodes(3, codes);
    }
    m_car = stream.get();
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

  std::vector<uint16_t> CarCodes() {
    std::lock_guard<std::recursive_mutex> lock(m_car->Lock());
    return m_car->Car().Codes(0, 3);
  }

  adapter_sim::CSimAdapterStream* m_car = nullptr;
  std::vector<std::unique_ptr<adapter_sim::CSimAdapterStream>> m_streams;
};

TEST_F(DEZUVDiagMgrTest, UnitsTheirContentAndKindsInAVehicle) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  ASSERT_TRUE(mgr);
  const _DEZUVUuid_t vehicle = CurVehicle();

  // Content goes in and comes back by kind.
  const DEZUVDiagDashBoard mode = ModeBoard({kStoredCodes, 7});
  const _DEZUVUuid_t modeUnit = mgr->createUnitWithDashBoard(&mode, std::string(40, 'm'), "codes", 3);
  ASSERT_FALSE(DEZUVUuidIsZero(modeUnit));
  DEZUVDiagUnitIdxInfo info;
  ASSERT_TRUE(mgr->getUnit(modeUnit, &info));
  EXPECT_EQ(info.title, std::string(31, 'm'));
  EXPECT_EQ(info.vehicleType, 3u);
  EXPECT_EQ(mgr->getUnitDiagKindByUuid(modeUnit), 1);
  EXPECT_EQ(mgr->getUnitDiagKindAtIdx(0), 1);
  DEZUVDiagDashBoard read;
  ASSERT_TRUE(mgr->getUnit(modeUnit, &read));
  ASSERT_EQ(read.kind, 1);
  EXPECT_EQ(read.modeDB->checkItemIdAtIdx(1), 7u);

  const DEZUVDiagDashBoard trace = TraceBoard();
  const _DEZUVUuid_t traceUnit = mgr->createUnitWithDashBoard(&trace, "trace", std::nullopt, 0);
  ASSERT_FALSE(DEZUVUuidIsZero(traceUnit));
  ASSERT_TRUE(mgr->getUnit(traceUnit, &read));
  ASSERT_EQ(read.kind, 2);
  ASSERT_TRUE(read.traceDB->beginCond);
  ASSERT_EQ(read.traceDB->beginCond->leafConds->size(), 1u);
  EXPECT_EQ((*read.traceDB->beginCond->leafConds)[0]->satisfyValue.nValue, 30);
  EXPECT_TRUE((*read.traceDB->beginCond->leafConds)[0]->isCanSet());
  EXPECT_EQ(*read.traceDB->checkItemsShowed, std::vector<uint32_t>{1}) << "a missing flag is written as shown";

  tagDEZUVDiagTraceSatisfyValueUnion forty{};
  forty.nValue = 40;
  EXPECT_TRUE(mgr->setTraceUnitBeginCondLeafSatisfyValue(traceUnit, forty, 0));
  ASSERT_TRUE(mgr->getUnit(traceUnit, &read));
  EXPECT_EQ((*read.traceDB->beginCond->leafConds)[0]->satisfyValue.nValue, 40);

  // The leaf described through the trace catalogue (the speed is an integer).
  DEZUVMonitorItem item;
  DEZUVMonitorValue value;
  DEZUVMonitorItemValue text;
  mgr->traceLeafCond((*read.traceDB->beginCond->leafConds)[0].get(), &item, &value, &text);
  EXPECT_EQ(item.itemId, kSpeed);
  EXPECT_EQ(value.nValue, 40);
  EXPECT_EQ(text.stringValue, "40");

  EXPECT_TRUE(mgr->shareUnit(modeUnit));
  EXPECT_TRUE(mgr->isShareUnit(modeUnit));
  EXPECT_TRUE(mgr->unshareUnit(modeUnit));
  EXPECT_FALSE(mgr->isShareUnit(modeUnit));
  EXPECT_TRUE(mgr->hasUnit(traceUnit));

  // Kinds 2, 1, 2, 1 in the vehicle's order (after the vehicle's own units).
  DEZUVDiagUnitIdxInfo own;
  while (mgr->getUnitIdxInfo(&own, 0, vehicle)) ASSERT_TRUE(mgr->removeUnit(own.uuid, vehicle));
  EXPECT_EQ(mgr->getModeUnitCntInVehicle(vehicle), 0);
  const _DEZUVUuid_t trace2 = mgr->createUnitWithDashBoard(&trace, "trace 2", "", 0);
  const _DEZUVUuid_t mode2 = mgr->createUnitWithDashBoard(&mode, "mode 2", "", 0);
  const _DEZUVUuid_t order[] = {traceUnit, modeUnit, trace2, mode2};
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(mgr->insertUnit(order[i], vehicle, i));
  EXPECT_EQ(mgr->getUnitCntInVehicle(vehicle), 4);
  EXPECT_EQ(mgr->getModeUnitCntInVehicle(vehicle), 2);
  EXPECT_EQ(mgr->getTraceUnitCntInVehicle(vehicle), 2);
  ASSERT_TRUE(mgr->getModeUnitIdxInfo(&info, 1, vehicle));
  EXPECT_EQ(info.uuid, mode2) << "mode index 1 is the fourth unit";
  ASSERT_TRUE(mgr->getTraceUnitIdxInfo(&info, 1, vehicle));
  EXPECT_EQ(info.uuid, trace2);
  info.clear();
  EXPECT_FALSE(mgr->getModeUnitIdxInfo(&info, 2, vehicle));
  EXPECT_TRUE(DEZUVUuidIsZero(info.uuid)) << "filled only on success";
  EXPECT_FALSE(mgr->getModeUnitIdxInfo(&info, -1, vehicle));

  _DEZUVUuid_t stranger{};
  stranger.data1 = 0xDEAD;
  EXPECT_EQ(mgr->getUnitDiagKindByUuid(stranger), 0);
  EXPECT_FALSE(mgr->hasUnit(stranger));
}

TEST_F(DEZUVDiagMgrTest, CloudSearchOfUnitsBringsNoPictures) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  CSearch search;
  EXPECT_FALSE(mgr->beginSearchUnitsBySortKind(1, 10, nullptr));
  ASSERT_TRUE(mgr->beginSearchUnitsBySortKind(1, 10, &search));
  EXPECT_FALSE(mgr->beginSearchUnitsBySortKind(1, 10, &search)) << "one search at a time";
  ASSERT_TRUE(PumpUntil([&] { return !search.results.empty(); }));
  EXPECT_TRUE(search.results.back() == 0 || search.results.back() == 5 || search.results.back() < 0);
  while (search.results.back() == 0 && mgr->nextSearchUnits()) {
    const size_t before = search.results.size();
    ASSERT_TRUE(PumpUntil([&] { return search.results.size() > before; }));
  }
  Pump();
  EXPECT_EQ(search.pictures, 0);
  EXPECT_TRUE(mgr->endSearchUnits());
  EXPECT_TRUE(mgr->endSearchUnits()) << "nothing open";
  EXPECT_FALSE(mgr->endDownloadUnit()) << "nothing open";
}

TEST_F(DEZUVDiagMgrTest, ChecksNeedAConnectedVehicle) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const DEZUVDiagDashBoard mode = ModeBoard({kStoredCodes});
  const _DEZUVUuid_t unit = mgr->createUnitWithDashBoard(&mode, "codes", "", 0);
  ASSERT_TRUE(mgr->insertUnit(unit, CurVehicle(), 0));

  // Nothing is connected: the core would drop the check without a word and
  // the slot would stay busy; the begin is refused before it is taken.
  CDiagCalls calls(m_loop);
  const int64_t checkId = mgr->checkUnitId();
  EXPECT_FALSE(mgr->beginCheckUnit(unit, &calls));
  EXPECT_FALSE(mgr->beginClearTC(&calls));
  EXPECT_EQ(mgr->checkUnitId(), checkId);

  // With no check open the end answers 1 and leaves the given id alone.
  _DEZUVUuid_t kept{};
  kept.data1 = 77;
  EXPECT_EQ(mgr->endCheckUnit(true, &kept), 1);
  EXPECT_EQ(kept.data1, 77u);
  EXPECT_TRUE(mgr->endClearTC());
}

TEST_F(DEZUVDiagMgrTest, ModeCheckOfTheCarsTroubleCodesThenClearingThem) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  // The second code has hex letters: its two bytes 20 EE are the code P20EE.
  const _DEZUVUuid_t vehicle = ConnectCar({0x0133, 0x20EE});
  const DEZUVDiagDashBoard mode = ModeBoard({kStoredCodes});
  const _DEZUVUuid_t unit = mgr->createUnitWithDashBoard(&mode, "codes", "", 0);
  ASSERT_TRUE(mgr->insertUnit(unit, vehicle, 0));

  CDiagCalls calls(m_loop);
  ASSERT_TRUE(mgr->beginCheckUnit(unit, &calls));
  EXPECT_FALSE(mgr->beginCheckUnit(unit, &calls)) << "one check at a time";
  CFinishOnly other;
  const int64_t clearId = mgr->clearTCId();
  EXPECT_FALSE(mgr->beginClearTC(&other)) << "the logic runs one check or clearing";
  EXPECT_EQ(mgr->clearTCId(), clearId + 1) << "refused by the logic: the id stays advanced";
  EXPECT_TRUE(mgr->endClearTC()) << "the refused clearing left its slot free";

  // A step text of 70 units reaches the listener as its first 63.
  const std::u16string seventy(70, u'y');
  mgr->procCheckModeUnitStep(
      DEZUVDiagDelegateRetMake(DEZUVMainThread::contextOfRequest(mgr->checkUnitId()), seventy.c_str()));
  ASSERT_EQ(calls.texts.size(), 1u);
  EXPECT_EQ(calls.texts[0], std::string(63, 'y'));

  ASSERT_TRUE(PumpUntil([&] { return !calls.results.empty(); }));
  EXPECT_EQ(calls.results, std::vector<int>{0});
  EXPECT_GE(calls.begins, 1);
  EXPECT_GE(calls.steps, 2);
  EXPECT_EQ(calls.offMain, 0) << "every call on the main loop";
  EXPECT_FALSE(DEZUVUuidIsZero(calls.report));
  const _DEZUVUuid_t report = calls.report;

  EXPECT_EQ(mgr->getCurModeReportItemCntByParentItemId(kStoredCodes), 2);
  std::shared_ptr<DEZUVDiagModeItemValue> line = mgr->getCurModeReportItemValueByParentItemId(kStoredCodes, 0);
  ASSERT_TRUE(line);
  // The code and its whole name from the pack's table: the title keeps 31 characters.
  EXPECT_EQ(line->title.value_or(""), "P0133 O2 sensor slow B1 S1");
  line = mgr->getCurModeReportItemValueByParentItemId(kStoredCodes, 1);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->title.value_or(""), "P20EE SCR NOx cat eff low B1");
  EXPECT_FALSE(mgr->getCurModeReportItemValueByParentItemId(kStoredCodes, 2));
  EXPECT_FALSE(mgr->isCurModeReportOK());

  _DEZUVUuid_t none{};
  none.data1 = 5;
  EXPECT_EQ(mgr->endCheckUnit(true, &none), 0) << "a mode check's report came with its finish";
  EXPECT_TRUE(DEZUVUuidIsZero(none));
  // A late outcome of the ended check is not heard.
  const int64_t ended = mgr->checkUnitId() - 1;
  _DEZUVDiagDelegateRet_t late = DEZUVDiagDelegateRetMake(DEZUVMainThread::contextOfRequest(ended));
  mgr->procCheckUnitFinished(late);
  EXPECT_EQ(calls.results.size(), 1u);

  // The report from the vehicle's store: the search for the unit finds it,
  // a search's getters for another unit answer nothing, the download finds
  // it at home and it opens as the related report.
  CSearch search;
  ASSERT_TRUE(mgr->beginSearchReports(vehicle, unit, 0.0, 2000000000.0, 10, &search));
  ASSERT_TRUE(PumpUntil([&] { return !search.results.empty(); }));
  EXPECT_EQ(search.results.back(), 5);
  EXPECT_TRUE(mgr->hasSearchReportsRet(unit, vehicle));
  ASSERT_EQ(mgr->getSearchReportsCnt(unit, vehicle), 1);
  DEZUVDiagReportInfo found;
  ASSERT_TRUE(mgr->getsearchReportsInfo(&found, unit, 0, vehicle));
  EXPECT_EQ(found.uuid, report);
  EXPECT_FALSE(found.isOK);
  EXPECT_EQ(mgr->getSearchReportsParamEndTime(unit, vehicle), DEZUVDate(2000000000.0));
  _DEZUVUuid_t otherUnit = unit;
  otherUnit.data1 ^= 1;
  EXPECT_FALSE(mgr->hasSearchReportsRet(otherUnit, vehicle));
  EXPECT_EQ(mgr->getSearchReportsCnt(otherUnit, vehicle), 0);
  EXPECT_FALSE(mgr->getsearchReportsInfo(&found, otherUnit, 0, vehicle));
  EXPECT_FALSE(mgr->getSearchReportsLastTime(otherUnit, vehicle).has_value());
  EXPECT_FALSE(mgr->getSearchReportsParamBeginTime(otherUnit, vehicle).has_value());
  EXPECT_TRUE(mgr->endSearchReports());

  CSearch download;
  ASSERT_TRUE(mgr->beginDownloadReport(report, vehicle, unit, &download));
  ASSERT_TRUE(PumpUntil([&] { return !download.results.empty(); }));
  EXPECT_EQ(download.results, std::vector<int>{0});
  EXPECT_TRUE(mgr->endDownloadReport());
  EXPECT_TRUE(mgr->endDownloadReport()) << "nothing open";
  ASSERT_TRUE(mgr->beginRelReport(vehicle, unit, report));
  std::shared_ptr<DEZUVDiagReportInfo> rel = mgr->getRelReportInfo();
  ASSERT_TRUE(rel);
  EXPECT_EQ(rel->uuid, report);
  EXPECT_EQ(mgr->getRelModeReportItemCntByParentItemId(kStoredCodes), 2);
  EXPECT_FALSE(mgr->isRelModeReportOK());
  EXPECT_TRUE(mgr->setRelReportTitle(std::string(40, 't')));
  rel = mgr->getRelReportInfo();
  ASSERT_TRUE(rel);
  EXPECT_EQ(rel->title, std::string(31, 't'));
  EXPECT_TRUE(mgr->endRelReport());

  // Clearing the car's codes: the finish arrives with 0 and no report.
  CDiagCalls clearing(m_loop);
  ASSERT_TRUE(mgr->beginClearTC(&clearing));
  ASSERT_TRUE(PumpUntil([&] { return !clearing.results.empty(); }));
  EXPECT_EQ(clearing.results, std::vector<int>{0});
  EXPECT_TRUE(DEZUVUuidIsZero(clearing.report));
  EXPECT_EQ(clearing.offMain, 0);
  EXPECT_TRUE(CarCodes().empty());
  EXPECT_TRUE(mgr->endClearTC());

  // A listener with only the finish hears the finish and nothing else.
  CFinishOnly quiet;
  ASSERT_TRUE(mgr->beginCheckUnit(unit, &quiet));
  ASSERT_TRUE(PumpUntil([&] { return !quiet.results.empty(); }));
  EXPECT_EQ(quiet.results, std::vector<int>{0});
  EXPECT_EQ(mgr->endCheckUnit(false, &none), 0);
}

// A check runs by hand whatever starts it on its own: begun by the user it
// reports its progress and its finish with a report like a manual check,
// whether it was idle (started a time after connecting) or already begun by
// its condition (on connecting, repeatedly, when codes exist).
TEST_F(DEZUVDiagMgrTest, AChecksStartConditionDoesNotKeepItFromARunByHand) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const _DEZUVUuid_t vehicle = ConnectCar({0x0133});
  for (int cond : {2, 1, 3, 4}) {
    SCOPED_TRACE("start condition " + std::to_string(cond));
    DEZUVDiagDashBoard mode = ModeBoard({kStoredCodes, 7});
    mode.modeDB->startCond = cond;
    mode.modeDB->startParam = 3600;
    const _DEZUVUuid_t unit = mgr->createUnitWithDashBoard(&mode, "by hand", "", 0);
    ASSERT_TRUE(mgr->insertUnit(unit, vehicle, 0));
    CDiagCalls calls(m_loop);
    ASSERT_TRUE(mgr->beginCheckUnit(unit, &calls));
    ASSERT_TRUE(PumpUntil([&] { return !calls.results.empty(); })) << "the check never finished";
    EXPECT_EQ(calls.results, std::vector<int>{0});
    // A check its condition had already begun may have passed its one step
    // before the hand run took it over; an idle one reports its step.
    if (cond == 2) {
      EXPECT_GE(calls.steps, 1) << "no progress was reported";
    }
    EXPECT_FALSE(DEZUVUuidIsZero(calls.report)) << "no report";
    EXPECT_EQ(mgr->getCurModeReportItemCntByParentItemId(kStoredCodes), 1);
    _DEZUVUuid_t ended{};
    EXPECT_EQ(mgr->endCheckUnit(false, &ended), 0);
  }
}

// On the connected simulated car every check item but the oxygen sensor
// monitors (a legacy protocol's only) can run; after the car's codes are
// cleared, the stored-codes check runs again and its report is OK.
TEST_F(DEZUVDiagMgrTest, SupportOfTheCheckItemsAndACheckAfterClearing) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const _DEZUVUuid_t vehicle = ConnectCar({0x0133});
  std::string answers;
  for (uint32_t item = 1; item <= 7; ++item) answers += mgr->isSupportModeMonitorItem(item) ? '1' : '0';
  EXPECT_EQ(answers, "1110111") << "items 1-7";
  // Sub-items of the sensor values need the car's PIDs; engine speed it has.
  EXPECT_TRUE(mgr->isSupportModeMonitorSubItem(1, 1036));
  EXPECT_TRUE(mgr->isSupportTraceMonitorItem(kSpeed));
  const DEZUVDiagDashBoard mode = ModeBoard({kStoredCodes});
  const _DEZUVUuid_t unit = mgr->createUnitWithDashBoard(&mode, "codes", "", 0);
  ASSERT_TRUE(mgr->insertUnit(unit, vehicle, 0));

  CDiagCalls first(m_loop);
  ASSERT_TRUE(mgr->beginCheckUnit(unit, &first));
  ASSERT_TRUE(PumpUntil([&] { return !first.results.empty(); }));
  EXPECT_FALSE(mgr->isCurModeReportOK()) << "a stored code";
  _DEZUVUuid_t none{};
  EXPECT_EQ(mgr->endCheckUnit(false, &none), 0);

  CDiagCalls clearing(m_loop);
  ASSERT_TRUE(mgr->beginClearTC(&clearing));
  ASSERT_TRUE(PumpUntil([&] { return !clearing.results.empty(); }));
  EXPECT_TRUE(mgr->endClearTC());
  EXPECT_TRUE(CarCodes().empty());

  CDiagCalls again(m_loop);
  ASSERT_TRUE(mgr->beginCheckUnit(unit, &again));
  ASSERT_TRUE(PumpUntil([&] { return !again.results.empty(); }));
  EXPECT_EQ(again.results, std::vector<int>{0});
  // No code: the item's four lines, each OK.
  ASSERT_EQ(mgr->getCurModeReportItemCntByParentItemId(kStoredCodes), 4);
  for (int i = 0; i < 4; ++i) {
    std::shared_ptr<DEZUVDiagModeItemValue> line = mgr->getCurModeReportItemValueByParentItemId(kStoredCodes, i);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->isOk) << i;
  }
  EXPECT_TRUE(mgr->isCurModeReportOK()) << "no code is stored any more";
  EXPECT_EQ(mgr->endCheckUnit(false, &none), 0);
}

TEST_F(DEZUVDiagMgrTest, TraceCheckRecordsOnceTheDriveMeetsItsBeginCondition) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const _DEZUVUuid_t vehicle = ConnectCar({});
  const DEZUVDiagDashBoard trace = TraceBoard();
  const _DEZUVUuid_t unit = mgr->createUnitWithDashBoard(&trace, "speed", "", 0);
  ASSERT_TRUE(mgr->insertUnit(unit, vehicle, 0));
  EXPECT_TRUE(mgr->isCanRunUnit(unit));

  // Kept: the recorded trace becomes a report.
  CDiagCalls kept(m_loop);
  ASSERT_TRUE(mgr->beginCheckUnit(unit, &kept));
  ASSERT_TRUE(PumpUntil([&] { return kept.traceUpdates >= 3 || !kept.results.empty(); }));
  EXPECT_TRUE(kept.results.empty());
  EXPECT_EQ(kept.traceBegins, 1);
  EXPECT_EQ(kept.offMain, 0);
  EXPECT_GE(mgr->getCurTraceReportCheckItemCnt(), 1);
  DEZUVMonitorItemValue first;
  ASSERT_TRUE(mgr->getCurTraceReportItemFirstValue(&first, kSpeed));
  ASSERT_TRUE(first.dataValue);
  EXPECT_GT(first.dataValue->nValue, 30);
  EXPECT_TRUE(mgr->getCurTraceReportItemAllValueByItemId(kSpeed));
  _DEZUVUuid_t report{};
  EXPECT_EQ(mgr->endCheckUnit(true, &report), 11);
  EXPECT_FALSE(DEZUVUuidIsZero(report));

  // Stopped: no report.
  CDiagCalls stopped(m_loop);
  ASSERT_TRUE(mgr->beginCheckUnit(unit, &stopped));
  ASSERT_TRUE(PumpUntil([&] { return stopped.traceUpdates >= 1 || !stopped.results.empty(); }));
  report.data1 = 9;
  EXPECT_EQ(mgr->endCheckUnit(false, &report), 0);
  EXPECT_TRUE(DEZUVUuidIsZero(report));

  // The kept report opens as the related report with its recorded speed.
  CSearch search;
  ASSERT_TRUE(mgr->beginSearchReports(vehicle, unit, 0.0, 2000000000.0, 10, &search));
  ASSERT_TRUE(PumpUntil([&] { return !search.results.empty(); }));
  ASSERT_EQ(mgr->getSearchReportsCnt(unit, vehicle), 1);
  DEZUVDiagReportInfo found;
  ASSERT_TRUE(mgr->getsearchReportsInfo(&found, unit, 0, vehicle));
  EXPECT_TRUE(mgr->endSearchReports());
  ASSERT_TRUE(mgr->beginRelReport(vehicle, unit, found.uuid));
  EXPECT_GE(mgr->getRelTraceReportCheckItemCnt(), 1);
  EXPECT_GT(mgr->getRelTraceReportSpendMilliSecond(), 0);
  EXPECT_TRUE(mgr->getRelTraceReportItemAllValueByItemId(kSpeed));
  EXPECT_TRUE(mgr->endRelReport());
}

// A report search whose end the logic refuses still frees its slot: the
// next begin is not refused here, and a late page of the old search finds no
// listener and is dropped.
TEST_F(DEZUVDiagMgrTest, RefusedEndOfAReportSearchFreesTheSlot) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const _DEZUVUuid_t vehicle = CurVehicle();
  _DEZUVUuid_t unit{};
  unit.data1 = 1;
  CSearch search;
  ASSERT_TRUE(mgr->beginSearchReports(vehicle, unit, 0.0, 100.0, 10, &search));
  const int64_t openId = mgr->searchReportsId();
  ASSERT_TRUE(PumpUntil([&] { return !search.results.empty(); }));
  const size_t heard = search.results.size();

  // With the logic stopped every flat call is refused.
  ASSERT_TRUE(DEZUVGlobalMgr::getInstance()->globalUninit());
  EXPECT_FALSE(mgr->endSearchReports());
  EXPECT_EQ(mgr->searchReportsId(), openId) << "the id does not advance";
  _DEZUVSearchDelegateRet_t page{};
  page.requestId = openId;
  page.result = 0;
  mgr->procSearchReportsFinished(page);
  EXPECT_EQ(search.results.size(), heard) << "dropped, nobody called";

  CSearch next;
  EXPECT_FALSE(mgr->beginSearchReports(vehicle, unit, 0.0, 100.0, 10, &next)) << "the stopped logic refuses";
  EXPECT_EQ(mgr->searchReportsId(), openId + 1) << "the manager itself did not refuse";
  EXPECT_TRUE(mgr->endSearchReports()) << "nothing open";
}

}  // namespace

// The warning manager on the online logic with its demo back end, the main
// loop pumped by the test: the rule editor's item catalogue, the account's
// units with their rule content, the vehicles' lists, the cloud store (the
// demo's store seeded by the test with warning units packed by a scratch
// core), the delivery rule of both request slots, and a unit attached to the
// vehicle firing on the simulated car with its event reaching a listener.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVMainThread.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "client/facade/DEZUVWarningContent.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "online/accounts/OLWarnUnitApi.h"
#include "tests/client/facade/FacadeCarKit.h"

namespace {

// Drives the warning manager through the global manager and reads each change back through the
// same interface. Rule contents built by SpeedAbove go into units, units go into the account's
// list and from there into a vehicle's list, and a connected car then makes an attached unit fire.
// Requests to the store follow a fixed order: begin with a delegate, pump until an outcome is
// recorded, perhaps ask for the next page, then end. Outcomes are waited for by pumping the main
// loop, so a test that checks its recorder without pumping first may see nothing yet.
constexpr uint32_t kSpeed = 1052;  // vehicle speed, km/h, integer

// The car reaches 70 km/h within 2 s and cruises.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 70},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 70},
};

// Keeps the outcomes in the order they arrive. The tests hold it on the stack and pass its bare
// address, so an accepted request has to be ended before the recorder leaves its scope.
struct CSearch : DEZUVSearchDelegate {
  void onFinished(int result) override { results.push_back(result); }
  void onPicUpdate(int, bool) override { ++pictures; }
  std::vector<int> results;
  int pictures = 0;
};

struct CWarnListener : IOLIOSGobalDelegate {
  explicit CWarnListener(ui::MainLoop& loop) : loop(loop) {}
  void onVehicleWarnUnitHappened(const _DEZUVUuid_t& vehicle, const _DEZUVUuid_t& unit,
                                 const std::shared_ptr<DEZUVWarningContent>& warning) override {
    // Counted here and checked at the end of the test, so a call on another thread shows up
    // without an assertion inside the callback.
    if (!loop.isMainThread()) ++offMain;
    // A null warning is stored as kind 0 with a default text, so the test fails on its comparison
    // with 16 and does not crash here.
    heard.push_back({vehicle, unit, warning ? warning->warnKind : 0, warning ? warning->warnContent : DEZUVText()});
  }
  struct Heard {
    // Copies of the ids and the text, readable after the callback has returned.
    _DEZUVUuid_t vehicle, unit;
    int kind;
    DEZUVText text;
  };
  ui::MainLoop& loop;
  std::vector<Heard> heard;
  int offMain = 0;
};

// A rule content: one rule, the speed above the bound.
DEZUVWarnDashBoard SpeedAbove(int kmh, int kind, const std::string& text) {
  DEZUVWarnDashBoard board;
  board.checkSecond = 1;
  board.warnSecondSpan = 60;
  auto leaf = std::make_shared<DEZUVWarnLeafCond>();
  leaf->unitId = kSpeed;
  leaf->rel = 1;
  // The bound in km/h, set in nValue because the speed is an integer item. With 30, a car cruising
  // at 70 satisfies the condition.
  leaf->satisfyValue.nValue = kmh;
  leaf->setCanSet(true);
  auto action = std::make_shared<DEZUVWarnAction>();
  action->tixingKind = kind;
  action->tixingContent = text;
  action->cond = std::make_shared<DEZUVWarnCond>();
  // cond, leafConds and actions are shared pointers, so each gets its object before the step that
  // reaches through it.
  action->cond->leafConds = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnLeafCond>>>();
  action->cond->leafConds->push_back(leaf);
  board.actions = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnAction>>>();
  board.actions->push_back(action);
  return board;
}

class DEZUVWarnMgrTest : public facadetest::FacadeCarTest {
 protected:
  std::shared_ptr<DEZUVWarnMgr> Mgr() { return DEZUVGlobalMgr::getInstance()->warnMgr(); }

  // A new demo account, logged in online, with its managers open: the wait
  // is for the new warning manager itself (a unit of the old account is
  // unknown to it, -17).
  void Register(const char16_t* name) {
    // The marker unit has to be made before the registration: it is what the old account knows and
    // the new one does not.
    const DEZUVWarnDashBoard none;
    const _taguuid_t marker =
        DEZUVUuidToRecord(Mgr()->createUnitWithDashBoard(&none, std::string("old"), DEZUVText{}, 0));
    // A zero id means the unit was not made; the probe below would then prove nothing about the
    // change of account.
    ASSERT_FALSE(DEZUVUuidIsZero(DEZUVUuidFromRecord(marker)));
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(OLRegisterAccount(name, u"pw-1", &info), 0);
    // Waits for exactly -17. Success means the old account still answers, and any other code also
    // keeps the loop pumping.
    ASSERT_TRUE(PumpUntil([&] {
      tagOLWarnUnitIdxInfo_t rec{};
      return OLWarnUnitGetUnitIdxInfo(&marker, &rec) == -17;
    }));
  }

};

TEST_F(DEZUVWarnMgrTest, CatalogueOfTheRuleEditor) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  ASSERT_TRUE(mgr);
  const int count = mgr->getRawMonitorItemCnt();
  ASSERT_GT(count, 0);
  DEZUVMonitorItem item;
  ASSERT_TRUE(mgr->getRawMonitorItemByItemIdx(&item, 0));
  // The same item reached by index and by id has to agree, here in its id and its title.
  DEZUVMonitorItem byId;
  ASSERT_TRUE(mgr->getRawMonitorItemByItemId(&byId, item.itemId));
  EXPECT_EQ(byId.itemId, item.itemId);
  EXPECT_EQ(byId.title, item.title);
  // Without the clear the id of item 0 would still be there, and the check after the refused read
  // could not tell whether something was written.
  item.clear();
  // Indexes run from 0 to count - 1, so count is the first one refused.
  EXPECT_FALSE(mgr->getRawMonitorItemByItemIdx(&item, count));
  EXPECT_EQ(item.itemId, 0u) << "filled only on success";
  EXPECT_FALSE(mgr->getRawMonitorItemByItemIdx(nullptr, 0));

  // The speed: a number range, its text.
  DEZUVMonitorValue min, max;
  ASSERT_TRUE(mgr->getNumberMonitorItemMinValue(&min, kSpeed));
  ASSERT_TRUE(mgr->getNumberMonitorItemMaxValue(&max, kSpeed));
  EXPECT_LT(min.nValue, max.nValue);
  DEZUVMonitorValue fifty;
  fifty.mvk = 0;
  fifty.nValue = 50;
  DEZUVMonitorItemValue text;
  ASSERT_TRUE(mgr->monitorValueToMonitorItemValue(&fifty, &text, kSpeed));
  EXPECT_EQ(text.stringValue, "50");

  // Every enumerated item of the catalogue lists max - min + 1 entries.
  int enumerated = 0;
  for (int i = 0; i < count; ++i) {
    DEZUVMonitorItem it;
    ASSERT_TRUE(mgr->getRawMonitorItemByItemIdx(&it, i));
    // Items of another value kind have no list of entries to compare and are passed over.
    if (it.valueMVK != 1) continue;
    DEZUVMonitorValue lo, hi;
    ASSERT_TRUE(mgr->getNumberMonitorItemMinValue(&lo, it.itemId));
    ASSERT_TRUE(mgr->getNumberMonitorItemMaxValue(&hi, it.itemId));
    const DEZUVArray<DEZUVMonitorItemValue> entries = mgr->getMonitorItemsInEnumByItemId(it.itemId);
    ASSERT_TRUE(entries) << it.itemId;
    // Computed in 64 bits so that a wide range cannot overflow the subtraction. A range of 0 to 3
    // gives 4 entries; one whose maximum lies below its minimum, such as 5 to 2, gives -2 and is
    // raised to 0.
    EXPECT_EQ(static_cast<int64_t>(entries->size()), std::max<int64_t>(0, int64_t{hi.nValue} - lo.nValue + 1));
    ++enumerated;
  }
  // Without this the loop would pass even if the catalogue held no enumerated item.
  EXPECT_GT(enumerated, 0);
}

TEST_F(DEZUVWarnMgrTest, UnitsTheirRulesAndTheVehiclesList) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const _DEZUVUuid_t vehicle = CurVehicle();
  ASSERT_FALSE(DEZUVUuidIsZero(vehicle));
  // The account may already hold units, so later counts are compared with this one.
  const int before = mgr->getUnitCnt();

  // Title of 32 characters kept as 31; the reminder text as the logic keeps
  // it (63 units).
  const DEZUVWarnDashBoard board = SpeedAbove(80, 2, std::string(100, 'w'));
  const _DEZUVUuid_t unit = mgr->createUnitWithDashBoard(&board, std::string(32, 'T'), "desc", 7);
  ASSERT_FALSE(DEZUVUuidIsZero(unit));
  EXPECT_EQ(mgr->getUnitCnt(), before + 1);
  DEZUVWarnUnitIdxInfo info;
  ASSERT_TRUE(mgr->getUnitIdxInfo(&info, 0));
  EXPECT_EQ(info.uuid, unit) << "a new unit is first";
  EXPECT_EQ(info.title, std::string(31, 'T'));
  EXPECT_EQ(info.desc, "desc");
  EXPECT_EQ(info.vehicleType, 7u);
  EXPECT_EQ(info.attr, 1);
  DEZUVWarnDashBoard read;
  ASSERT_TRUE(mgr->getUnit(unit, &read));
  EXPECT_EQ(read.checkSecond, 1);
  EXPECT_EQ(read.warnSecondSpan, 60);
  ASSERT_TRUE(read.actions);
  ASSERT_EQ(read.actions->size(), 1u);
  // Refers into the array held by read, which is filled again further down; do not use it after
  // that.
  const DEZUVWarnAction& rule = *(*read.actions)[0];
  EXPECT_EQ(rule.tixingKind, 2);
  EXPECT_EQ(rule.tixingContent, std::string(63, 'w'));
  ASSERT_TRUE(rule.cond && rule.cond->leafConds);
  ASSERT_EQ(rule.cond->leafConds->size(), 1u);
  EXPECT_EQ((*rule.cond->leafConds)[0]->unitId, kSpeed);
  EXPECT_EQ((*rule.cond->leafConds)[0]->satisfyValue.nValue, 80);

  // Edited through a clone and written back whole.
  std::shared_ptr<DEZUVWarnDashBoard> edited = read.clone();
  (*(*edited->actions)[0]->cond->leafConds)[0]->satisfyValue.nValue = 90;
  // A rule with nothing set, not even a condition. It still counts, so the content read back has
  // two rules.
  edited->actions->push_back(std::make_shared<DEZUVWarnAction>());
  ASSERT_TRUE(mgr->setUnit(unit, edited.get()));
  ASSERT_TRUE(mgr->getUnit(unit, &read));
  ASSERT_EQ(read.actions->size(), 2u);
  EXPECT_EQ((*(*read.actions)[0]->cond->leafConds)[0]->satisfyValue.nValue, 90);
  // The same rules again change nothing, which is no refusal: an editor
  // saving a new title with the rules as they were goes on to the title.
  EXPECT_TRUE(mgr->setUnit(unit, edited.get())) << "equal rules were taken for a refusal";
  EXPECT_TRUE(mgr->setUnit(unit, &read));

  EXPECT_TRUE(mgr->setUnitTitle(unit, std::string("Fast")));
  // Too long a text is cut, not refused: the setter answers YES and 511 of the 600 characters are
  // kept.
  EXPECT_TRUE(mgr->setUnitDesc(unit, std::string(600, 'd')));
  EXPECT_TRUE(mgr->setUnitVehicleType(unit, 9));
  // The type of the pointer chooses the overload: an index info gets the title and its companions,
  // a dash board gets the rules.
  ASSERT_TRUE(mgr->getUnit(unit, &info));
  EXPECT_EQ(info.title, "Fast");
  EXPECT_EQ(info.desc, std::string(511, 'd'));
  EXPECT_EQ(info.vehicleType, 9u);
  EXPECT_TRUE(mgr->shareUnit(unit));
  EXPECT_TRUE(mgr->isShareUnit(unit));
  EXPECT_TRUE(mgr->unshareUnit(unit));
  EXPECT_FALSE(mgr->isShareUnit(unit));
  EXPECT_TRUE(mgr->hasUnit(unit));
  EXPECT_FALSE(mgr->isUseParentUnit(unit)) << "nothing was copied from it";

  // The vehicle's list keeps its order.
  const _DEZUVUuid_t second = mgr->createUnitWithDashBoard(nullptr, std::string("second"), DEZUVText{}, 0);
  ASSERT_FALSE(DEZUVUuidIsZero(second));
  // Units may be attached already. Inserting at 0 and 1 puts the two new ones in front of them, so
  // the positions used below are known.
  const int attached = mgr->getUnitCntInVehicle(vehicle);
  ASSERT_TRUE(mgr->insertUnit(unit, vehicle, 0));
  ASSERT_TRUE(mgr->insertUnit(second, vehicle, 1));
  EXPECT_EQ(mgr->getUnitCntInVehicle(vehicle), attached + 2);
  EXPECT_TRUE(mgr->hasUnit(second, vehicle));
  // The front of the list goes from unit, second to second, unit.
  ASSERT_TRUE(mgr->exchangeUnitAtPos(0, 1, vehicle));
  ASSERT_TRUE(mgr->getUnitIdxInfo(&info, 0, vehicle));
  EXPECT_EQ(info.uuid, second);
  // Moves the entry at 0 to position 1, which restores unit, second.
  ASSERT_TRUE(mgr->replaceUnitFromPos(0, 1, vehicle));
  ASSERT_TRUE(mgr->getUnitIdxInfo(&info, 0, vehicle));
  EXPECT_EQ(info.uuid, unit);
  // With a vehicle given, the unit leaves that vehicle's list but stays in the account, which is
  // why the removal without a vehicle below still succeeds.
  EXPECT_TRUE(mgr->removeUnit(second, vehicle));
  EXPECT_FALSE(mgr->hasUnit(second, vehicle));
  EXPECT_TRUE(mgr->removeUnit(second));
  EXPECT_FALSE(mgr->hasUnit(second));

  // Unknown ids and null objects: NO, 0, nothing filled.
  _DEZUVUuid_t stranger{};
  // Not zero, so this is an id that no unit has and not the zero id that stands for none.
  stranger.data1 = 0xDEAD;
  info.clear();
  EXPECT_FALSE(mgr->getUnit(stranger, &info));
  EXPECT_TRUE(DEZUVUuidIsZero(info.uuid));
  // A marker value: if the refused read touched the object, 42 would be gone.
  read.checkSecond = 42;
  EXPECT_FALSE(mgr->getUnit(stranger, &read));
  EXPECT_EQ(read.checkSecond, 42);
  // The cast is needed because a plain nullptr would not say which getUnit overload is meant.
  EXPECT_FALSE(mgr->getUnit(unit, static_cast<DEZUVWarnDashBoard*>(nullptr)));
  EXPECT_FALSE(mgr->isShareUnit(stranger));
  EXPECT_FALSE(mgr->setUnit(stranger, &board));
  EXPECT_EQ(mgr->getUnitCntInVehicle(stranger), 0);
  EXPECT_FALSE(mgr->getUnitIdxInfo(&info, 99, vehicle));
}

TEST_F(DEZUVWarnMgrTest, EndsWithNothingOpenAndTheDeliveryRuleOfBothSlots) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  EXPECT_EQ(mgr->searchUnitsId(), 1);
  EXPECT_EQ(mgr->downloadUnitId(), 1);
  EXPECT_TRUE(mgr->endSearchUnits()) << "nothing open";
  EXPECT_FALSE(mgr->endDownloadUnit()) << "nothing open";
  EXPECT_FALSE(mgr->nextSearchUnits());
  EXPECT_EQ(mgr->searchUnitsId(), 1) << "an end with nothing open leaves the id";
  CSearch none;
  // A missing delegate is refused before the id advances, so it stays at 1.
  EXPECT_FALSE(mgr->beginSearchUnitsBySortKind(1, 10, nullptr));
  EXPECT_EQ(mgr->searchUnitsId(), 1);

  // Both slots: the current id is heard (more than once: delivery keeps the
  // slot), an older one is not; after the end nothing is heard.
  struct Slot {
    // One set of calls per slot lets the loop below put the search and the download through the
    // same steps. The lambdas capture the manager and the unit id by reference; both outlive the
    // array.
    std::function<bool(CSearch*)> begin;
    std::function<bool()> end;
    std::function<int64_t()> id;
    std::function<void(const _DEZUVSearchDelegateRet_t&)> proc;
  };
  _DEZUVUuid_t unit{};
  unit.data1 = 1;
  const Slot slots[] = {
      {[&](CSearch* d) { return mgr->beginSearchUnitsBySortKind(1, 10, d); }, [&] { return mgr->endSearchUnits(); },
       [&] { return mgr->searchUnitsId(); }, [&](const _DEZUVSearchDelegateRet_t& r) { mgr->procSearchUnitsFinished(r); }},
      {[&](CSearch* d) { return mgr->beginDownloadUnit(unit, d); }, [&] { return mgr->endDownloadUnit(); },
       [&] { return mgr->downloadUnitId(); }, [&](const _DEZUVSearchDelegateRet_t& r) { mgr->procDownloadUnitFinished(r); }},
  };
  for (const Slot& slot : slots) {
    CSearch heard;
    ASSERT_TRUE(slot.begin(&heard));
    CSearch other;
    EXPECT_FALSE(slot.begin(&other)) << "one at a time";
    ASSERT_TRUE(PumpUntil([&] { return !heard.results.empty(); }));  // the logic's own outcome
    // The logic's own outcome is waited for and dropped, whatever its code, so that just the
    // hand-made ones are counted below.
    heard.results.clear();
    const int64_t id = slot.id();
    // Each slot has its own counter: the accepted begin took it from 1 to 2, and the refused one
    // did not move it.
    EXPECT_EQ(id, 2);
    _DEZUVSearchDelegateRet_t ret{};
    ret.requestId = id;
    ret.result = 77;
    slot.proc(ret);
    slot.proc(ret);
    // Id 1 belongs to no current request, so its 78 must not appear next to the two 77s.
    ret.requestId = id - 1;
    ret.result = 78;
    slot.proc(ret);
    EXPECT_EQ(heard.results, (std::vector<int>{77, 77}));
    EXPECT_TRUE(slot.end());
    // The end advances the id as well, so an outcome still under way with id 2 no longer matches.
    EXPECT_EQ(slot.id(), 3);
    ret.requestId = id;
    slot.proc(ret);
    // Even the current id 3 reaches no one now: a matching id is not enough once the slot has been
    // ended.
    ret.requestId = slot.id();
    slot.proc(ret);
    Pump();
    EXPECT_EQ(heard.results, (std::vector<int>{77, 77})) << "ended: nothing more";
    EXPECT_EQ(heard.pictures, 0);
    EXPECT_TRUE(other.results.empty());
  }
}

TEST_F(DEZUVWarnMgrTest, StoreSearchDownloadAndTakeOver) {
  ASSERT_TRUE(Start());
  // A fatal assertion inside the helper returns from the helper alone; this wrapper stops the test
  // too.
  ASSERT_NO_FATAL_FAILURE(Register(u"warnuser"));
  auto mgr = Mgr();
  const std::vector<_taguuid_t> cloud = SeedStore({u"Speed", u"Revs", u"Heat"}, DEMO_UNIT_WARN);
  ASSERT_EQ(cloud.size(), 3u);

  CSearch search;
  // Sort kind 2 with pages of 2. Three units are seeded, so the first page brings two with result
  // 0 and the next brings the third with result 5.
  ASSERT_TRUE(mgr->beginSearchUnitsBySortKind(2, 2, &search));
  ASSERT_TRUE(PumpUntil([&] { return !search.results.empty(); }));
  EXPECT_EQ(search.results[0], 0);
  EXPECT_EQ(mgr->getSearchUnitsCnt(), 2);
  ASSERT_TRUE(mgr->nextSearchUnits());
  // Results pile up in the recorder, so the second page is awaited as a second entry.
  ASSERT_TRUE(PumpUntil([&] { return search.results.size() >= 2; }));
  EXPECT_EQ(search.results[1], 5);
  EXPECT_FALSE(mgr->nextSearchUnits()) << "all received";
  std::vector<std::string> titles;
  for (int i = 0; i < mgr->getSearchUnitsCnt(); ++i) {
    DEZUVWarnUnitIdxInfo info;
    ASSERT_TRUE(mgr->getSearchUnitIdxInfo(&info, i));
    // A missing title becomes an empty one and fails the comparison below.
    titles.push_back(info.title.value_or(""));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Speed", "Revs", "Heat"}));
  DEZUVWarnUnitIdxInfo outside;
  EXPECT_FALSE(mgr->getSearchUnitIdxInfo(&outside, 3));
  ASSERT_TRUE(mgr->endSearchUnits());
  Pump();
  EXPECT_EQ(search.pictures, 0) << "warning units have no pictures";
  EXPECT_TRUE(mgr->hasSearchUnitsRet());
  EXPECT_EQ(mgr->getSearchUnitsLastSortKind(), 2);
  EXPECT_EQ(mgr->getSearchUnitsCnt(), 3) << "the stored result";

  // Download and take over: the copy names the cloud unit as its parent.
  const _DEZUVUuid_t wanted = DEZUVUuidFromRecord(cloud[1]);
  EXPECT_FALSE(mgr->isUseParentUnit(wanted));
  CSearch download;
  ASSERT_TRUE(mgr->beginDownloadUnit(wanted, &download));
  ASSERT_TRUE(PumpUntil([&] { return !download.results.empty(); }));
  EXPECT_EQ(download.results[0], 0);
  // The unit is taken over after its download has arrived and before the download is ended.
  ASSERT_TRUE(mgr->userUnit(wanted));
  EXPECT_TRUE(mgr->endDownloadUnit());
  EXPECT_FALSE(mgr->endDownloadUnit());
  DEZUVWarnUnitIdxInfo taken;
  // A new unit goes to the front of the account's list, so the copy is at index 0.
  ASSERT_TRUE(mgr->getUnitIdxInfo(&taken, 0));
  EXPECT_EQ(taken.parentUuid, wanted);
  EXPECT_EQ(taken.title, "Revs");
  EXPECT_EQ(taken.attr, 3);
  // The question is whether a unit of the account names this id as its parent: true for the cloud
  // unit now, false for the copy itself.
  EXPECT_TRUE(mgr->isUseParentUnit(wanted));
  EXPECT_FALSE(mgr->isUseParentUnit(taken.uuid)) << "nothing was copied from the copy";
}

TEST_F(DEZUVWarnMgrTest, AUnitAttachedToTheVehicleFiresOnTheCarAndAListenerHearsIt) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  auto listener = std::make_shared<CWarnListener>(m_loop);
  DEZUVGlobalMgr::getInstance()->addListener(listener);
  const _DEZUVUuid_t vehicle = CurVehicle();
  const DEZUVWarnDashBoard board = SpeedAbove(30, 16, "slow down");
  const _DEZUVUuid_t unit = mgr->createUnitWithDashBoard(&board, std::string("town"), DEZUVText{}, 0);
  ASSERT_FALSE(DEZUVUuidIsZero(unit));
  // Attached before the car connects, so the rule is in place for the whole drive.
  ASSERT_TRUE(mgr->insertUnit(unit, vehicle, 0));
  ConnectCar(kDrive, 2);
  // Looks for this unit's id, since other units attached to the vehicle may fire as well.
  const auto ours = [&] {
    for (const auto& h : listener->heard) {
      if (h.unit == unit) return true;
    }
    return false;
  };
  ASSERT_TRUE(PumpUntil(ours, 60));
  // The unit may have fired more than once, and each event has to be right. The wait above ensures
  // there is at least one to check.
  for (const auto& h : listener->heard) {
    if (!(h.unit == unit)) continue;
    EXPECT_EQ(h.vehicle, vehicle);
    EXPECT_EQ(h.kind, 16);
    EXPECT_EQ(h.text, "slow down");
  }
  // Covers the warnings of other units too, as the listener counts before looking at the id.
  EXPECT_EQ(listener->offMain, 0);
}

}  // namespace

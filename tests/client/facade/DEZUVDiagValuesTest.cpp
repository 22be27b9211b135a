// The diagnosis value objects: the flat index over a mode unit's check list,
// the editors' selection helpers, clones, and the conversions to and from
// the online logic's records (lists of unequal length included).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagDelegateRet.h"
#include "client/facade/DEZUVDiagModeItemValue.h"
#include "client/facade/DEZUVDiagReportInfo.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"

namespace {

// These tests pin how the diagnosis value objects number, merge, copy and convert their data.
// ListAB supplies a small board with two roots, whose flat numbering and totals serve as the known
// answer in several tests. The conversion tests write an object to a record, read that back into a
// second object and free the record before most checks, so the result must own its data. Much of
// the rest fixes where a missing list stays nil and where it becomes empty.
constexpr uint32_t A = 101;
constexpr uint32_t B = 202;

// Roots A (sub-items 11, 12) and B (none).
DEZUVDiagModeDashBoard ListAB() {
  DEZUVDiagModeDashBoard board;
  // The two lists are parallel: the sub-item list at position 0 belongs to A, the one at position
  // 1 to B.
  board.setRootItemIds({A, B}, {{11, 12}, {}});
  return board;
}

// A root takes one index and its sub-items the ones right after it, so the order here is A, 11,
// 12, B. Index 2 therefore answers root 101 with leaf 12. A root's own row has leaf 0, and indexes
// outside 0 to 3 answer false and zeros.
TEST(DEZUVDiagModeDashBoardTest, FlatIndexOverRootsAndSubItems) {
  const DEZUVDiagModeDashBoard board = ListAB();
  struct {
    int idx;
    bool isRoot;
    uint32_t root;
    int leaf;
  } const cases[] = {
      {-1, false, 0, 0}, {0, true, A, 0}, {1, false, A, 11}, {2, false, A, 12}, {3, true, B, 0}, {4, false, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(board.isCheckItemAtIdx(c.idx), c.isRoot) << c.idx;
    EXPECT_EQ(board.checkItemIdAtIdx(c.idx), c.root) << c.idx;
    EXPECT_EQ(board.checkItemLeafIdAt(c.idx), c.leaf) << c.idx;
  }
  EXPECT_EQ(board.totalItemNodeCnt(), 4);
}

TEST(DEZUVDiagModeDashBoardTest, EmptyOrNilListAnswersNoAndZero) {
  DEZUVDiagModeDashBoard nil;
  DEZUVDiagModeDashBoard empty;
  empty.setRootItemIds({}, {});
  // Setting empty lists still creates the list object, so this board differs from the nil one
  // while both must answer alike.
  ASSERT_TRUE(empty.checkItems);
  for (const DEZUVDiagModeDashBoard* board : {&nil, &empty}) {
    for (int idx : {-1, 0, 1, 5}) {
      EXPECT_FALSE(board->isCheckItemAtIdx(idx));
      EXPECT_EQ(board->checkItemIdAtIdx(idx), 0u);
      EXPECT_EQ(board->checkItemLeafIdAt(idx), 0);
    }
    EXPECT_EQ(board->totalItemNodeCnt(), 0);
  }
}

TEST(DEZUVDiagModeDashBoardTest, MergingSelections) {
  // A root id given twice on a unit without it makes two roots: the second
  // search sees only the roots present before the call.
  DEZUVDiagModeDashBoard board;
  board.setRootItemIds({3}, {{1}});
  board.addSeledRootItemIds({7, 7}, {{1}, {2}});
  ASSERT_EQ(board.checkItems->size(), 3u);
  EXPECT_EQ((*board.checkItems)[1]->itemId, 7u);
  EXPECT_EQ((*board.checkItems)[2]->itemId, 7u);
  EXPECT_EQ(*(*board.checkItems)[1]->subItems, std::vector<uint32_t>{1});
  EXPECT_EQ(*(*board.checkItems)[2]->subItems, std::vector<uint32_t>{2});

  // An existing root gets the sub-items appended, duplicates kept.
  board.addSeledRootItemIds({3}, {{1, 4}});
  EXPECT_EQ(*(*board.checkItems)[0]->subItems, (std::vector<uint32_t>{1, 1, 4}));

  // Fewer sub-item lists than roots: the missing ones count as none (no read
  // past the end of the list).
  DEZUVDiagModeDashBoard shorter;
  shorter.addSeledRootItemIds({5, 6}, {{9}});
  ASSERT_EQ(shorter.checkItems->size(), 2u);
  EXPECT_TRUE((*shorter.checkItems)[1]->subItems->empty());
  // Setting replaces what was there: three roots without leaves count 3, whereas keeping 5 and 6
  // would give 5.
  shorter.setRootItemIds({8, 9, 10}, {});
  EXPECT_EQ(shorter.totalItemNodeCnt(), 3);

  // Both output vectors start with a stray 99, which shows that the call replaces their content
  // and does not append to it.
  std::vector<uint32_t> roots{99};
  std::vector<std::vector<uint32_t>> leaves{{99}};
  ListAB().getAlreadSeledRootItemIds(&roots, &leaves);
  EXPECT_EQ(roots, (std::vector<uint32_t>{A, B}));
  EXPECT_EQ(leaves, (std::vector<std::vector<uint32_t>>{{11, 12}, {}}));
}

TEST(DEZUVDiagModeDashBoardTest, ModeRecordBothWays) {
  DEZUVDiagDashBoard board;
  board.kind = 1;
  board.modeDB = std::make_shared<DEZUVDiagModeDashBoard>(ListAB());
  board.modeDB->startCond = 3;
  board.modeDB->startParam = 60;
  tagOLDiagDashBoard_t record;
  DEZUVDiagDashBoardToRecord(&board, record);
  ASSERT_EQ(record.kind, 1);
  EXPECT_EQ(record.mode.startCond, 3);
  ASSERT_EQ(record.mode.count, 2);
  EXPECT_EQ(record.mode.subItemCounts[0], 2);
  EXPECT_EQ(record.mode.subItems[0][1], 12);
  EXPECT_EQ(record.mode.subItemCounts[1], 0);
  // With kind 1 the trace part is still written as empty, so a reader or the free function finds a
  // valid count there.
  EXPECT_EQ(record.trace.count, 0);

  DEZUVDiagDashBoard back;
  // A trace part is put in place beforehand, so that its absence after reading proves it was
  // dropped.
  back.traceDB = std::make_shared<DEZUVDiagTraceDashBoard>();
  DEZUVDiagDashBoardFromRecord(record, back);
  DEZUVDiagDashBoardRecordFree(record);
  EXPECT_EQ(back.kind, 1);
  EXPECT_FALSE(back.traceDB) << "reading drops the other part";
  ASSERT_TRUE(back.modeDB);
  EXPECT_EQ(back.modeDB->startParam, 60u);
  // The total is again 1 + 2 + 1, although B's sub-item list is now nil and not empty; counting
  // has to accept both forms.
  EXPECT_EQ(back.modeDB->totalItemNodeCnt(), 4);
  EXPECT_FALSE((*back.modeDB->checkItems)[1]->subItems) << "a root without leaves keeps nil";

  tagOLDiagModeDashBoard_t none{};
  none.startCond = 2;
  // The target starts filled, so the nil list checked below comes from the read and not from a
  // fresh object.
  DEZUVDiagModeDashBoard empty = ListAB();
  DEZUVDiagModeDashBoardFromRecord(none, empty);
  EXPECT_EQ(empty.startCond, 2);
  EXPECT_FALSE(empty.checkItems) << "a root count of 0 leaves checkItems nil";
}

TEST(DEZUVDiagTraceTest, LeafFlagsAndDefaults) {
  DEZUVDiagTraceLeafCond leaf;
  EXPECT_EQ(leaf.rel, 1);
  EXPECT_EQ(leaf.satisfyValue.stVertexs, (_DEZUVRect_t{0, 0, 0, 0}));
  // 5 is binary 101. Clearing bit 0 leaves 4 and setting it gives 5 again, so bit 2 must survive
  // both calls.
  leaf.attr = 5;
  leaf.setCanSet(false);
  EXPECT_EQ(leaf.attr, 4u);
  EXPECT_FALSE(leaf.isCanSet());
  leaf.setCanSet(true);
  EXPECT_EQ(leaf.attr, 5u);
  EXPECT_TRUE(leaf.isCanSet());
}

TEST(DEZUVDiagTraceTest, TraceRecordBothWays) {
  DEZUVDiagTraceDashBoard trace;
  trace.beginCond = std::make_shared<DEZUVDiagTraceCond>();
  trace.beginCond->rel = 2;
  trace.beginCond->leafConds = std::make_shared<std::vector<std::shared_ptr<DEZUVDiagTraceLeafCond>>>();
  auto leaf = std::make_shared<DEZUVDiagTraceLeafCond>();
  leaf->itemId = 1052;
  leaf->rel = 19;
  leaf->satisfyValue.stCir = {1, 2, 3};
  leaf->attr = 1;
  trace.beginCond->leafConds->push_back(leaf);
  // Three items, two shown flags: the third is written as shown.
  trace.checkItems = std::make_shared<std::vector<uint32_t>>(std::vector<uint32_t>{1051, 1052, 1053});
  trace.checkItemsShowed = std::make_shared<std::vector<uint32_t>>(std::vector<uint32_t>{0, 0});
  DEZUVDiagDashBoard board;
  board.kind = 2;
  board.traceDB = std::make_shared<DEZUVDiagTraceDashBoard>(trace);

  tagOLDiagDashBoard_t record;
  DEZUVDiagDashBoardToRecord(&board, record);
  ASSERT_EQ(record.trace.count, 3);
  EXPECT_EQ(record.trace.itemAttrs[0], 0);
  EXPECT_EQ(record.trace.itemAttrs[1], 0);
  EXPECT_EQ(record.trace.itemAttrs[2], 1);
  EXPECT_EQ(record.trace.beginCond.rel, 2);
  ASSERT_EQ(record.trace.beginCond.leafCount, 1);
  // The record holds the circle as plain numbers, with the radius at index 2.
  EXPECT_EQ(record.trace.beginCond.leafConds[0].satisfyValue.stCir[2], 3);
  EXPECT_EQ(record.trace.endCond.rel, 0) << "a nil condition writes relation 0";
  EXPECT_EQ(record.mode.count, 0);

  // Reading keeps the trace part's condition objects and refills them; a
  // condition without leaves reads as an empty list.
  DEZUVDiagTraceDashBoard back;
  // The pointer is kept aside so that identity can be compared after the read; whoever holds the
  // condition sees it refilled.
  auto keptBegin = std::make_shared<DEZUVDiagTraceCond>();
  back.beginCond = keptBegin;
  DEZUVDiagTraceDashBoardFromRecord(record.trace, back);
  DEZUVDiagDashBoardRecordFree(record);
  EXPECT_EQ(back.beginCond, keptBegin);
  ASSERT_EQ(back.beginCond->leafConds->size(), 1u);
  EXPECT_EQ((*back.beginCond->leafConds)[0]->satisfyValue.stCir.radius, 3);
  EXPECT_EQ((*back.beginCond->leafConds)[0]->rel, 19);
  // The source had no end condition, yet reading creates one with an empty leaf list, so nil does
  // not survive the round trip.
  ASSERT_TRUE(back.endCond);
  ASSERT_TRUE(back.endCond->leafConds);
  EXPECT_TRUE(back.endCond->leafConds->empty());
  EXPECT_EQ(*back.checkItemsShowed, (std::vector<uint32_t>{0, 0, 1}));

  // No shown flags at all: every item shown.
  trace.checkItemsShowed = nullptr;
  tagOLDiagTraceDashBoard_t noFlags;
  DEZUVDiagTraceDashBoardToRecord(&trace, noFlags);
  // The free function takes a whole dashboard record, so the lone trace part is placed in a zeroed
  // one. The assignment copies the struct, so it must be freed only once, through the holder.
  tagOLDiagDashBoard_t holder{};
  holder.trace = noFlags;
  EXPECT_EQ(noFlags.itemAttrs[0], 1);
  EXPECT_EQ(noFlags.itemAttrs[2], 1);
  DEZUVDiagDashBoardRecordFree(holder);

  tagOLDiagTraceDashBoard_t empty{};
  // The target still has three items from the earlier read; a count of 0 must reset both lists to
  // nil.
  DEZUVDiagTraceDashBoardFromRecord(empty, back);
  EXPECT_FALSE(back.checkItems);
  EXPECT_FALSE(back.checkItemsShowed);
}

TEST(DEZUVDiagCloneTest, ClonesAreDeepAndFollowTheKind) {
  DEZUVDiagDashBoard none;
  none.modeDB = std::make_shared<DEZUVDiagModeDashBoard>();
  auto copy = none.clone();
  EXPECT_EQ(copy->kind, 0);
  // The kind decides what is copied: with kind 0 the mode part is left behind although it is set.
  EXPECT_FALSE(copy->modeDB);
  EXPECT_FALSE(copy->traceDB);

  DEZUVDiagDashBoard mode;
  mode.kind = 1;
  mode.modeDB = std::make_shared<DEZUVDiagModeDashBoard>(ListAB());
  auto modeCopy = mode.clone();
  (*mode.modeDB->checkItems)[0]->subItems->push_back(13);
  // The 13 added to the original afterwards would make 5 here if the clone shared its sub-item
  // list.
  EXPECT_EQ(modeCopy->modeDB->totalItemNodeCnt(), 4);
  EXPECT_TRUE(DEZUVDiagModeDashBoard().clone()->checkItems) << "a mode clone always has a list";

  DEZUVDiagTraceDashBoard trace;
  auto traceCopy = trace.clone();
  EXPECT_FALSE(traceCopy->beginCond);
  // Unlike a mode clone, a trace clone keeps nil lists nil.
  EXPECT_FALSE(traceCopy->checkItems);
  DEZUVDiagTraceCond cond;
  EXPECT_FALSE(cond.clone()->leafConds);
}

TEST(DEZUVDiagRecordsTest, HeadersAndLines) {
  tagOLDiagReportInfo_t report{};
  report.beginTime = 0;
  // The value 2 reads as true and 0 as false, so the flag must not be compared with 1.
  report.isOk = 2;
  // The size of the literal includes its terminating zero, which is copied along.
  std::memcpy(report.title, u"Check", sizeof(u"Check"));
  DEZUVDiagReportInfo info;
  DEZUVDiagReportInfoFromRecord(report, info);
  ASSERT_TRUE(info.beginTime.has_value()) << "0 is the 1970 date, not nil";
  EXPECT_EQ(*info.beginTime, 0.0);
  EXPECT_TRUE(info.isOK);
  EXPECT_EQ(info.title, "Check");
  report.isOk = 0;
  DEZUVDiagReportInfoFromRecord(report, info);
  EXPECT_FALSE(info.isOK);

  tagOLDiagModeItemValue_t line{};
  line.itemId = 259;
  line.isOk = 0;
  std::memcpy(line.value, u"P0133", sizeof(u"P0133"));
  DEZUVDiagModeItemValue value;
  DEZUVDiagModeItemValueFromRecord(line, value);
  EXPECT_EQ(value.itemId, 259u);
  EXPECT_FALSE(value.isOk);
  EXPECT_EQ(value.value, "P0133");
  // The line states the core passes on: only a fault is not in order.
  const struct {
    int32_t state;
    bool ok, pending, noAnswer, notOffered;
  } states[] = {{0, false, false, false, false},
                {1, true, false, false, false},
                {2, true, true, false, false},
                {3, true, false, true, false},
                {4, true, false, false, true}};
  // One value object is reused for all rows, so each read must also clear the flag set by the row
  // before: after state 2, state 3 has to turn isPending off again.
  for (const auto& s : states) {
    SCOPED_TRACE(s.state);
    line.isOk = s.state;
    DEZUVDiagModeItemValueFromRecord(line, value);
    EXPECT_EQ(value.isOk, s.ok);
    EXPECT_EQ(value.isPending, s.pending);
    EXPECT_EQ(value.isNoAnswer, s.noAnswer);
    EXPECT_EQ(value.isNotOffered, s.notOffered);
  }

  tagOLDiagUnitIdxInfo_t idx{};
  idx.uuid.Data1 = 7;
  idx.parentUuid.Data1 = 9;
  idx.attr = 4;
  std::strcpy(idx.samplePicFilePath, "/x.png");
  DEZUVDiagUnitIdxInfo unit;
  DEZUVDiagUnitIdxInfoFromRecord(idx, unit);
  EXPECT_EQ(unit.uuid.data1, 7u);
  EXPECT_EQ(unit.parentUuid.data1, 9u);
  EXPECT_EQ(unit.attr, 4);
}

TEST(DEZUVDiagRecordsTest, StepTextIsCutTo63Units) {
  std::u16string seventy(70, u'x');
  // The pointer carries the request number itself, not an address; 42 comes back as an integer.
  const _DEZUVDiagDelegateRet_t ret = DEZUVDiagDelegateRetMake(reinterpret_cast<void*>(intptr_t{42}), seventy.c_str());
  EXPECT_EQ(ret.requestId, 42);
  // Building the string stops at the first zero unit, so this checks the terminator behind the 63
  // units as well as the cut.
  EXPECT_EQ(std::u16string(ret.stepText), std::u16string(63, u'x'));
  const _DEZUVDiagDelegateRet_t none = DEZUVDiagDelegateRetMake(nullptr, nullptr);
  EXPECT_EQ(none.stepText[0], 0);
}

}  // namespace

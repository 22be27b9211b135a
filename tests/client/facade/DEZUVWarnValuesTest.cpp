// The warning value objects and their conversions to and from the online
// logic's records, and the monitor-item catalogue family the warning manager
// shares with the meter-board and diagnosis managers (over stand-in flat
// functions, so its bounds can be reached).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "client/facade/TDEZUVMonitorItemFamily.h"

namespace {

using Leaves = std::vector<std::shared_ptr<DEZUVWarnLeafCond>>;
using Actions = std::vector<std::shared_ptr<DEZUVWarnAction>>;

// Fills only the nValue member of satisfyValue. Tests that need a double, a rectangle or a circle
// pass 0 here and assign that member on the returned leaf.
std::shared_ptr<DEZUVWarnLeafCond> Leaf(uint32_t item, int rel, int32_t value, uint32_t attr = 0) {
  auto leaf = std::make_shared<DEZUVWarnLeafCond>();
  leaf->unitId = item;
  leaf->rel = rel;
  leaf->satisfyValue.nValue = value;
  leaf->attr = attr;
  return leaf;
}

// Makes a condition and a leaf list every time, so passing {} gives an empty list, not a null one.
// A test that wants an action without a condition resets cond afterwards.
std::shared_ptr<DEZUVWarnAction> Action(int kind, const std::string& text, int rel, Leaves leaves) {
  auto action = std::make_shared<DEZUVWarnAction>();
  action->tixingKind = kind;
  action->tixingContent = text;
  action->cond = std::make_shared<DEZUVWarnCond>();
  action->cond->rel = rel;
  action->cond->leafConds = std::make_shared<Leaves>(std::move(leaves));
  return action;
}

// Frees the record's arrays when it goes.
struct CRecord {
  // Zeroed at the start because the destructor frees whatever r holds, also when a test ends
  // before a conversion has filled it.
  tagOLWarnDashBoard_t r{};
  ~CRecord() { DEZUVWarnDashBoardRecordFree(r); }
};

TEST(DEZUVWarnValuesTest, ContentWithoutRulesReadsBackWithoutAListAndWritesCountZero) {
  DEZUVWarnDashBoard board;
  board.checkSecond = 2;
  board.warnSecondSpan = 30;
  // The first pass leaves actions null, the second sets an empty list. Both must write the same
  // record, so the difference between the two is lost on the way back.
  for (const bool emptyList : {false, true}) {
    if (emptyList) board.actions = std::make_shared<Actions>();
    CRecord rec;
    DEZUVWarnDashBoardToRecord(&board, rec.r);
    EXPECT_EQ(rec.r.actionCount, 0);
    EXPECT_EQ(rec.r.actions, nullptr);
    EXPECT_EQ(rec.r.checkSecond, 2);
    EXPECT_EQ(rec.r.warnSecondSpan, 30);

    DEZUVWarnDashBoard read;
    // The target starts with an old action, so a read that merely left the list alone when the
    // count is 0 would fail the check below.
    read.actions = std::make_shared<Actions>(Actions{Action(1, "old", 1, {})});
    DEZUVWarnDashBoardFromRecord(rec.r, read);
    EXPECT_FALSE(read.actions) << "no list, not an empty one";
    EXPECT_EQ(read.checkSecond, 2);
    EXPECT_EQ(read.warnSecondSpan, 30);
  }
  // A null content writes an empty record.
  CRecord none;
  // A stale value, to show that a null content overwrites the record instead of leaving it as it
  // was.
  none.r.checkSecond = 9;
  DEZUVWarnDashBoardToRecord(nullptr, none.r);
  EXPECT_EQ(none.r.checkSecond, 0);
  EXPECT_EQ(none.r.actionCount, 0);
}

TEST(DEZUVWarnValuesTest, RulesRoundTripWithEveryKindOfSatisfyValue) {
  DEZUVWarnDashBoard board;
  board.checkSecond = 1;
  board.warnSecondSpan = 60;
  // Passes 0 as the integer and then stores the real number, so this leaf carries its value in
  // dValue while its neighbour in the same action uses nValue.
  auto real = Leaf(1053, 3, 0, 1);
  real->satisfyValue.dValue = 12.75;
  auto rect = Leaf(9001, 17, 0);
  rect->satisfyValue.stVertexs = _DEZUVRect_t{-5, 40, 17, -3};
  auto cir = Leaf(9001, 20, 0, 0xF0);
  cir->satisfyValue.stCir = _DEZUVCir_t{11600000, 3990000, 500};
  board.actions = std::make_shared<Actions>(Actions{
      Action(2, "speed", 1, {Leaf(1052, 1, 60, 1), real}),
      nullptr,  // skipped
      Action(17, "zone", 2, {rect, cir}),
      Action(16, "no leaves", 2, {}),
  });
  CRecord rec;
  DEZUVWarnDashBoardToRecord(&board, rec.r);
  // Four entries go in and three come out. The null one takes no slot, so later actions move up:
  // "zone" is at index 1 and "no leaves" at index 2, both in the record and in the list read back.
  ASSERT_EQ(rec.r.actionCount, 3);
  EXPECT_EQ(rec.r.actions[0].cond.leafCount, 2);
  EXPECT_EQ(rec.r.actions[0].cond.leafConds[0].unitId, 1052u);
  EXPECT_EQ(rec.r.actions[2].cond.leafCount, 0);
  EXPECT_EQ(rec.r.actions[2].cond.leafConds, nullptr);
  EXPECT_EQ(rec.r.actions[2].cond.rel, 2);
  EXPECT_EQ(rec.r.actions[1].cond.leafConds[1].satisfyValue.stCir.radius, 500);

  DEZUVWarnDashBoard read;
  DEZUVWarnDashBoardFromRecord(rec.r, read);
  ASSERT_TRUE(read.actions);
  ASSERT_EQ(read.actions->size(), 3u);
  const DEZUVWarnAction& a0 = *(*read.actions)[0];
  EXPECT_EQ(a0.tixingKind, 2);
  EXPECT_EQ(a0.tixingContent, "speed");
  ASSERT_TRUE(a0.cond && a0.cond->leafConds);
  ASSERT_EQ(a0.cond->leafConds->size(), 2u);
  EXPECT_EQ((*a0.cond->leafConds)[0]->satisfyValue.nValue, 60);
  // The leaf was made with attr 1; bit 0 is the flag isCanSet reads.
  EXPECT_TRUE((*a0.cond->leafConds)[0]->isCanSet());
  EXPECT_DOUBLE_EQ((*a0.cond->leafConds)[1]->satisfyValue.dValue, 12.75);
  EXPECT_EQ((*a0.cond->leafConds)[1]->rel, 3);
  const DEZUVWarnAction& a1 = *(*read.actions)[1];
  EXPECT_EQ(a1.tixingKind, 17);
  EXPECT_EQ(a1.cond->rel, 2);
  // The extra parentheses around the braced rectangle are needed: the preprocessor would otherwise
  // split the macro's argument at the commas inside the braces.
  EXPECT_TRUE((*a1.cond->leafConds)[0]->satisfyValue.stVertexs == (_DEZUVRect_t{-5, 40, 17, -3}));
  EXPECT_EQ((*a1.cond->leafConds)[1]->satisfyValue.stCir.x, 11600000);
  EXPECT_EQ((*a1.cond->leafConds)[1]->attr, 0xF0u);
  // An action whose condition has no leaves keeps its relation, no leaf list.
  const DEZUVWarnAction& a2 = *(*read.actions)[2];
  ASSERT_TRUE(a2.cond);
  EXPECT_EQ(a2.cond->rel, 2);
  EXPECT_FALSE(a2.cond->leafConds);
}

TEST(DEZUVWarnValuesTest, ReminderTextIsCutToFiveHundredElevenUnits) {
  DEZUVWarnAction action;
  action.tixingContent = std::string(600, 'r');
  // Deliberately not zeroed: the comparison below reads up to a terminator, so the conversion has
  // to write one itself. Nothing needs freeing, since an action without a condition gets no leaf
  // array.
  tagOLWarnAction_t rec;
  DEZUVWarnActionToRecord(&action, rec);
  EXPECT_EQ(std::u16string(rec.tixingContent), std::u16string(511, u'r'));
  // A pair of surrogates is never split at the cut.
  action.tixingContent = std::string(510, 'r') + "\xF0\x9F\x9A\x97";  // U+1F697
  // The text is 510 units plus a surrogate pair, 512 in all. A plain cut at 511 would keep the
  // first half of the pair alone, so the whole pair goes and 510 units remain.
  DEZUVWarnActionToRecord(&action, rec);
  EXPECT_EQ(std::u16string(rec.tixingContent), std::u16string(510, u'r'));
}

TEST(DEZUVWarnValuesTest, NewActionIsAWarningWithoutConditionAndWritesRelationZero) {
  DEZUVWarnAction action;
  EXPECT_EQ(action.tixingKind, 1);
  EXPECT_FALSE(action.cond);
  EXPECT_FALSE(action.tixingContent);
  tagOLWarnAction_t rec;
  // Fills the record with junk so that any field the conversion skips shows up. This matters most
  // for leafConds, where a leftover pattern would later be taken for a pointer.
  std::memset(&rec, 0x5A, sizeof(rec));
  DEZUVWarnActionToRecord(&action, rec);
  EXPECT_EQ(rec.tixingKind, 1);
  EXPECT_EQ(rec.tixingContent[0], 0);
  EXPECT_EQ(rec.cond.rel, 0);
  EXPECT_EQ(rec.cond.leafCount, 0);
  EXPECT_EQ(rec.cond.leafConds, nullptr);

  // Reading makes the condition; clearing keeps it, cleared.
  tagOLWarnAction_t full{};
  full.tixingKind = 16;
  full.cond.rel = 2;
  DEZUVWarnActionFromRecord(full, action);
  ASSERT_TRUE(action.cond);
  const DEZUVWarnCond* kept = action.cond.get();
  // A zeroed text field reads back as a text that is present but empty, unlike the absent text of
  // a new or cleared action.
  EXPECT_EQ(action.tixingContent, "");
  action.clear();
  EXPECT_EQ(action.cond.get(), kept);
  // A cleared condition goes back to relation 1, whereas an action with no condition at all writes
  // relation 0 to the record.
  EXPECT_EQ(action.cond->rel, 1);
  EXPECT_EQ(action.tixingKind, 1);
  EXPECT_FALSE(action.tixingContent);
}

TEST(DEZUVWarnValuesTest, CloneOfThreeRulesIsNewAllTheWayDownWithEqualValues) {
  DEZUVWarnDashBoard board;
  board.checkSecond = 3;
  board.warnSecondSpan = 20;
  board.actions = std::make_shared<Actions>(Actions{
      Action(1, "a", 1, {Leaf(1052, 1, 50), Leaf(1051, 2, 800, 1)}),
      Action(2, "b", 2, {Leaf(1053, 5, 7)}),
      Action(16, "c", 1, {}),
  });
  (*board.actions)[2]->cond = nullptr;
  const std::shared_ptr<DEZUVWarnDashBoard> copy = board.clone();
  EXPECT_EQ(copy->checkSecond, 3);
  EXPECT_EQ(copy->warnSecondSpan, 20);
  ASSERT_TRUE(copy->actions);
  ASSERT_EQ(copy->actions->size(), 3u);
  // Equal values are not enough: each level, from the list through the actions and conditions to
  // the leaves, must be a separate object, or an edit of the clone would reach the source.
  EXPECT_NE(copy->actions.get(), board.actions.get());
  for (size_t i = 0; i < 3; ++i) {
    const auto& src = (*board.actions)[i];
    const auto& dst = (*copy->actions)[i];
    EXPECT_NE(src.get(), dst.get()) << i;
    EXPECT_EQ(dst->tixingKind, src->tixingKind);
    EXPECT_EQ(dst->tixingContent, src->tixingContent);
    if (!src->cond) {
      EXPECT_FALSE(dst->cond) << "nil stays nil";
      continue;
    }
    ASSERT_TRUE(dst->cond);
    EXPECT_NE(dst->cond.get(), src->cond.get());
    EXPECT_EQ(dst->cond->rel, src->cond->rel);
    ASSERT_EQ(dst->cond->leafConds->size(), src->cond->leafConds->size());
    for (size_t k = 0; k < src->cond->leafConds->size(); ++k) {
      const auto& a = (*src->cond->leafConds)[k];
      const auto& b = (*dst->cond->leafConds)[k];
      EXPECT_NE(a.get(), b.get());
      EXPECT_EQ(b->unitId, a->unitId);
      EXPECT_EQ(b->rel, a->rel);
      EXPECT_EQ(b->attr, a->attr);
      // Compares the raw bytes of the whole value, so the check does not depend on which member
      // was set and also covers the bytes beyond nValue.
      EXPECT_EQ(std::memcmp(&a->satisfyValue, &b->satisfyValue, sizeof(a->satisfyValue)), 0);
    }
  }
  // Changing the clone leaves the source alone.
  (*(*copy->actions)[0]->cond->leafConds)[0]->satisfyValue.nValue = 99;
  EXPECT_EQ((*(*board.actions)[0]->cond->leafConds)[0]->satisfyValue.nValue, 50);

  // Clones of what has no lists get new empty ones.
  DEZUVWarnDashBoard bare;
  // A null list is thus not cloned as null, while a null condition is. The record comes out the
  // same either way, because a null and an empty list both write count 0.
  EXPECT_TRUE(bare.clone()->actions && bare.clone()->actions->empty());
  DEZUVWarnCond cond;
  EXPECT_TRUE(cond.clone()->leafConds && cond.clone()->leafConds->empty());
}

TEST(DEZUVWarnValuesTest, CanSetTouchesOnlyBitZero) {
  // Each row gives the start value, the flag to set and the result. For example 3 with false
  // clears bit 0 and leaves 2, and 0xFFFFFFFE with false must stay as it is, which shows that the
  // upper 31 bits are kept.
  struct {
    uint32_t attr;
    bool set;
    uint32_t expected;
  } const cases[] = {{3, false, 2}, {2, true, 3}, {0, true, 1}, {1, false, 0}, {0xFFFFFFFEu, false, 0xFFFFFFFEu}};
  for (const auto& c : cases) {
    DEZUVWarnLeafCond leaf;
    leaf.attr = c.attr;
    leaf.setCanSet(c.set);
    EXPECT_EQ(leaf.attr, c.expected) << c.attr;
    EXPECT_EQ(leaf.isCanSet(), c.set);
  }
}

TEST(DEZUVWarnValuesTest, IndexEntryCopiesEveryField) {
  tagOLWarnUnitIdxInfo_t rec{};
  rec.uuid.Data1 = 0x11223344;
  rec.parentUuid.Data4[7] = 9;
  std::u16string title(32, u'T');  // no terminator inside the field
  // Copies as many bytes as the field has, so the source string must be at least that long; its 32
  // units are 64 bytes.
  std::memcpy(rec.title, title.data(), sizeof(rec.title));
  rec.desc[0] = u'd';
  rec.vehicleType = 0xFFFFFFF0u;
  rec.version = 4;
  rec.parentVersion = 2;
  rec.attr = 5;
  DEZUVWarnUnitIdxInfo info;
  info.title = "old";
  DEZUVWarnUnitIdxInfoFromRecord(rec, info);
  EXPECT_EQ(info.uuid.data1, 0x11223344u);
  EXPECT_EQ(info.parentUuid.data4[7], 9);
  EXPECT_EQ(info.title, std::string(32, 'T')) << "read within the field";
  EXPECT_EQ(info.desc, "d");
  EXPECT_EQ(info.vehicleType, 0xFFFFFFF0u);
  EXPECT_EQ(info.version, 4u);
  EXPECT_EQ(info.parentVersion, 2u);
  EXPECT_EQ(info.attr, 5);
  info.clear();
  EXPECT_FALSE(info.title);
  EXPECT_TRUE(DEZUVUuidIsZero(info.uuid));
}

// ----- The catalogue family over stand-in flat functions: an item's range
// is set by the test; the entries call is counted.
struct CFakeCatalogue {
  // These statics are shared by all calls and keep their values from one test to the next, so a
  // test must set those it depends on before calling the family.
  static inline int32_t min = 0;
  static inline int32_t max = 0;
  static inline int enumCalls = 0;
  // The code returned by every call except GetItemsInEnum, with 0 for success. The calls fill
  // their outputs even when it is not 0, so a family method that copied them without checking the
  // code would be caught.
  static inline int answer = 0;
  static int GetItemCnt(int* n) {
    *n = 7;
    return answer;
  }
  static int GetItemByIdx(int, tagOLMonitorItem_t* out) {
    out->itemId = 5;
    return answer;
  }
  static int GetItemById(uint32_t id, tagOLMonitorItem_t* out) {
    out->itemId = static_cast<int32_t>(id);
    return answer;
  }
  static int GetMinMax(uint32_t, tagOLMonitorValue_t* mn, tagOLMonitorValue_t* mx) {
    mn->iValue = min;
    mx->iValue = max;
    return answer;
  }
  static int GetItemsInEnum(uint32_t, tagOLMonitorItemValue_t* out) {
    ++enumCalls;
    // The counter is 64 bits wide so that it can pass max even when max is INT_MAX. Entries are
    // written from index 0: a range of 2 to 5 fills out[0] to out[3], so the caller must provide
    // max - min + 1 of them.
    for (int64_t v = min; v <= max; ++v) out[v - min].value.iValue = static_cast<int32_t>(v);
    return 0;
  }
  static int ValueToItemValue(uint32_t, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out) {
    out->value = *value;
    // Writes one unit and no terminator, so the text reads as "x" only if the caller passes a
    // zeroed record.
    out->text[0] = u'x';
    return answer;
  }
};
using FakeItems = TDEZUVMonitorItemFamily<CFakeCatalogue>;

TEST(TDEZUVMonitorItemFamilyTest, EnumeratedEntriesAreBoundedBeforeAnythingIsAllocated) {
  // The last two rows sit on either side of the limit: 0 to kDEZUVEnumEntriesMax is one entry too
  // many and gives nil, while 1 to kDEZUVEnumEntriesMax is exactly the limit and is listed. For
  // INT_MIN to INT_MAX the count does not fit in 32 bits, so it must be computed in a wider type
  // before it is compared.
  struct {
    int32_t min, max;
    bool nil;
    size_t count;
    int calls;
  } const cases[] = {
      {2, 5, false, 4, 1},               // max - min + 1
      {3, 3, false, 1, 1},
      {5, 2, false, 0, 0},               // max below min: empty, entries not asked
      {INT_MIN, INT_MAX, true, 0, 0},    // 2^32 entries: nil, nothing allocated
      {0, static_cast<int32_t>(kDEZUVEnumEntriesMax), true, 0, 0},
      {1, static_cast<int32_t>(kDEZUVEnumEntriesMax), false, static_cast<size_t>(kDEZUVEnumEntriesMax), 1},
  };
  for (const auto& c : cases) {
    CFakeCatalogue::min = c.min;
    CFakeCatalogue::max = c.max;
    CFakeCatalogue::enumCalls = 0;
    CFakeCatalogue::answer = 0;
    const DEZUVArray<DEZUVMonitorItemValue> entries = FakeItems::getMonitorItemsInEnumByItemId(1);
    // Nil and empty are different answers: nil means refused or failed, an empty list means a
    // range with nothing in it.
    EXPECT_EQ(!entries, c.nil) << c.min << ".." << c.max;
    if (entries) {
      ASSERT_EQ(entries->size(), c.count);
      if (!entries->empty()) {
        EXPECT_EQ(entries->front()->dataValue->nValue, c.min);
      }
    }
    EXPECT_EQ(CFakeCatalogue::enumCalls, c.calls);
  }
  // The range is still the last row's, which was accepted, so nil here comes from the failing call
  // and not from the bounds.
  CFakeCatalogue::answer = -7;
  EXPECT_FALSE(FakeItems::getMonitorItemsInEnumByItemId(1));
}

TEST(TDEZUVMonitorItemFamilyTest, FailingCallsFillNothing) {
  DEZUVMonitorItem item;
  DEZUVMonitorValue value;
  DEZUVMonitorItemValue text;
  // Two different bounds, so that mixing up the minimum and maximum calls would show.
  CFakeCatalogue::min = 10;
  CFakeCatalogue::max = 20;
  for (const int answer : {0, -1}) {
    CFakeCatalogue::answer = answer;
    const bool ok = answer == 0;
    // Cleared on every pass: without this the failing pass would still see the values filled by
    // the successful one, and the zeros expected below would prove nothing.
    item.clear();
    value.clear();
    text.clear();
    // The fake writes 7 in both passes, so the 0 on failure has to come from the family itself.
    EXPECT_EQ(FakeItems::getRawMonitorItemCnt(), ok ? 7 : 0);
    EXPECT_EQ(FakeItems::getRawMonitorItemByItemId(&item, 42), ok);
    EXPECT_EQ(item.itemId, ok ? 42u : 0u);
    EXPECT_EQ(FakeItems::getNumberMonitorItemMaxValue(&value, 1), ok);
    EXPECT_EQ(value.nValue, ok ? 20 : 0);
    EXPECT_EQ(FakeItems::getNumberMonitorItemMinValue(&value, 1), ok);
    EXPECT_EQ(value.nValue, ok ? 10 : 0);
    EXPECT_EQ(FakeItems::monitorValueToMonitorItemValue(&value, &text, 1), ok);
    EXPECT_EQ(text.stringValue, ok ? DEZUVText("x") : DEZUVText());
    EXPECT_FALSE(FakeItems::getRawMonitorItemByItemIdx(nullptr, 0)) << "null object";
  }
  // Puts the shared code back to success, so that a test running later does not inherit the
  // failure.
  CFakeCatalogue::answer = 0;
}

}  // namespace

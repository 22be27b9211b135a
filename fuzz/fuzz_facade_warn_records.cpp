// The facade's conversions of the warning records the online logic hands it:
// a warning unit's index entry (its texts come from cloud answers and unit
// files) and a unit's rule content (texts, relations, leaf values and the
// lengths of its lists, from the same outside bytes). The first byte picks
// the record; the rest fills it. For rule content the input also gives the
// list lengths (bounded, as the logic bounds what it reads) and each action's
// bytes. What must hold: reading stays inside the fields and lists, texts come
// out as UTF-8, writing the read content back gives the same numbers, leaf
// bytes and lists, and a clone reads the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "fuzz/FacadeFuzzTexts.h"
#include "fuzz/FuzzKit.h"
#include "online/accounts/OLWarnRuleConvert.h"

namespace {

constexpr int kMaxActions = 8;
constexpr int kMaxLeaves = 8;

// Takes bytes from the input in order; zeros once it is used up.
struct CBytes {
  const uint8_t* data;
  size_t size;
  void Take(void* out, size_t n) {
    std::memset(out, 0, n);
    const size_t k = n < size ? n : size;
    std::memcpy(out, data, k);
    data += k;
    size -= k;
  }
  uint8_t Byte() {
    uint8_t b = 0;
    Take(&b, 1);
    return b;
  }
};

using facadefuzz::CheckText;
using facadefuzz::WellFormed;

template <size_t N>
void CheckTextBack(const char16_t (&source)[N], const char16_t (&back)[N]) {
  KV_FUZZ_CHECK(SysWcsLen(back) < static_cast<int32_t>(N));
  if (WellFormed(source)) KV_FUZZ_CHECK(SysWcsCmp(back, source) == 0);
}

void IdxInfo(CBytes in) {
  tagOLWarnUnitIdxInfo_t r;
  in.Take(&r, sizeof(r));
  DEZUVWarnUnitIdxInfo info;
  DEZUVWarnUnitIdxInfoFromRecord(r, info);
  CheckText(info.title);
  CheckText(info.desc);
  KV_FUZZ_CHECK(info.attr == r.attr && info.version == r.version && info.vehicleType == r.vehicleType);
  KV_FUZZ_CHECK(std::memcmp(&info.uuid, &r.uuid, 16) == 0 && std::memcmp(&info.parentUuid, &r.parentUuid, 16) == 0);
  char16_t title[32];
  std::memset(title, 0, sizeof(title));
  DEZUVTextToRecord(info.title, title);
  CheckTextBack(r.title, title);
}

// The record as the logic hands it over: arrays made with new[], freed by
// OLFreeWarnDashBoard.
struct CSource {
  tagOLWarnDashBoard_t r{};
  ~CSource() { OLFreeWarnDashBoard(&r); }
};

void Content(CBytes in) {
  CSource src;
  in.Take(&src.r.checkSecond, sizeof(int32_t));
  in.Take(&src.r.warnSecondSpan, sizeof(int32_t));
  const int actions = in.Byte() % (kMaxActions + 1);
  // A count without its array, or a negative count, must read as no rules.
  const uint8_t shape = in.Byte();
  if (actions > 0) {
    src.r.actionCount = actions;
    src.r.actions = new tagOLWarnAction_t[static_cast<size_t>(actions)];
    std::memset(static_cast<void*>(src.r.actions), 0, sizeof(tagOLWarnAction_t) * static_cast<size_t>(actions));
    for (int i = 0; i < actions; ++i) {
      tagOLWarnAction_t& a = src.r.actions[i];
      in.Take(&a.tixingKind, sizeof(int32_t));
      in.Take(a.tixingContent, sizeof(a.tixingContent));
      in.Take(&a.cond.rel, sizeof(int32_t));
      const int leaves = in.Byte() % (kMaxLeaves + 1);
      if (leaves > 0) {
        a.cond.leafCount = leaves;
        a.cond.leafConds = new tagOLWarnLeafCond_t[static_cast<size_t>(leaves)];
        in.Take(a.cond.leafConds, sizeof(tagOLWarnLeafCond_t) * static_cast<size_t>(leaves));
      }
    }
  } else if ((shape & 1) != 0) {
    src.r.actionCount = (shape & 2) != 0 ? 5 : -3;  // no array behind it
  }

  DEZUVWarnDashBoard board;
  DEZUVWarnDashBoardFromRecord(src.r, board);
  KV_FUZZ_CHECK(board.checkSecond == src.r.checkSecond && board.warnSecondSpan == src.r.warnSecondSpan);
  if (src.r.actions == nullptr) {
    KV_FUZZ_CHECK(!board.actions);
    return;
  }
  KV_FUZZ_CHECK(board.actions && static_cast<int>(board.actions->size()) == actions);
  for (int i = 0; i < actions; ++i) {
    const DEZUVWarnAction& a = *(*board.actions)[static_cast<size_t>(i)];
    CheckText(a.tixingContent);
    KV_FUZZ_CHECK(a.cond);
    const tagOLWarnCond_t& c = src.r.actions[i].cond;
    KV_FUZZ_CHECK(a.cond->rel == c.rel);
    KV_FUZZ_CHECK(static_cast<bool>(a.cond->leafConds) == (c.leafCount > 0));
  }

  // Written back: the same numbers, lists and leaf fields; texts as read.
  tagOLWarnDashBoard_t back;
  DEZUVWarnDashBoardToRecord(&board, back);
  KV_FUZZ_CHECK(back.actionCount == actions && back.checkSecond == src.r.checkSecond);
  for (int i = 0; i < actions; ++i) {
    const tagOLWarnAction_t& a = src.r.actions[i];
    const tagOLWarnAction_t& b = back.actions[i];
    KV_FUZZ_CHECK(b.tixingKind == a.tixingKind && b.cond.rel == a.cond.rel && b.cond.leafCount == a.cond.leafCount);
    CheckTextBack(a.tixingContent, b.tixingContent);
    for (int k = 0; k < a.cond.leafCount; ++k) {
      // Field by field: the record's padding is not part of a leaf.
      const tagOLWarnLeafCond_t& x = a.cond.leafConds[k];
      const tagOLWarnLeafCond_t& y = b.cond.leafConds[k];
      KV_FUZZ_CHECK(y.unitId == x.unitId && y.rel == x.rel && y.attr == x.attr);
      KV_FUZZ_CHECK(std::memcmp(&y.satisfyValue, &x.satisfyValue, sizeof(x.satisfyValue)) == 0);
    }
  }
  DEZUVWarnDashBoardRecordFree(back);

  // A clone writes the same record.
  const std::shared_ptr<DEZUVWarnDashBoard> copy = board.clone();
  tagOLWarnDashBoard_t again;
  DEZUVWarnDashBoardToRecord(copy.get(), again);
  KV_FUZZ_CHECK(again.actionCount == actions);
  for (int i = 0; i < actions; ++i) {
    KV_FUZZ_CHECK(again.actions[i].cond.leafCount == src.r.actions[i].cond.leafCount);
  }
  DEZUVWarnDashBoardRecordFree(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CBytes in{data + 1, size - 1};
  if (data[0] % 2 == 0) {
    IdxInfo(in);
  } else {
    Content(in);
  }
  return 0;
}

// Seeds: an index entry and rule content written by the facade's own
// conversions (the content as its bytes in the order the target reads them).
extern "C" int KvFuzzWriteSeeds(const char* folder) {
  auto open = [&](const char* name) {
    return std::ofstream(std::string(folder) + "/" + name, std::ios::binary | std::ios::trunc);
  };
  bool ok = true;
  {
    tagOLWarnUnitIdxInfo_t unit{};
    DEZUVTextToRecord(std::string("Speeding \xE8\xB6\x85\xE9\x80\x9F"), unit.title);
    DEZUVTextToRecord(std::string("Speed above 60 km/h"), unit.desc);
    unit.attr = 3;
    unit.version = 2;
    std::ofstream out = open("unit");
    out.put(0);
    out.write(reinterpret_cast<const char*>(&unit), sizeof(unit));
    ok &= static_cast<bool>(out);
  }
  {
    DEZUVWarnDashBoard board;
    board.checkSecond = 1;
    board.warnSecondSpan = 60;
    board.actions = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnAction>>>();
    for (int i = 0; i < 2; ++i) {
      auto action = std::make_shared<DEZUVWarnAction>();
      action->tixingKind = i == 0 ? 1 : 16;
      action->tixingContent = i == 0 ? "Speed above 60 km/h" : "Coolant \xF0\x9F\x94\xA5";
      action->cond = std::make_shared<DEZUVWarnCond>();
      action->cond->rel = i + 1;
      action->cond->leafConds = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnLeafCond>>>();
      auto leaf = std::make_shared<DEZUVWarnLeafCond>();
      leaf->unitId = i == 0 ? 1052 : 1005;
      leaf->rel = i == 0 ? 1 : 19;
      if (i == 0) {
        leaf->satisfyValue.nValue = 60;
      } else {
        leaf->satisfyValue.stCir = _DEZUVCir_t{11600000, 3990000, 800};
      }
      leaf->setCanSet(true);
      action->cond->leafConds->push_back(leaf);
      board.actions->push_back(action);
    }
    tagOLWarnDashBoard_t r;
    DEZUVWarnDashBoardToRecord(&board, r);
    std::ofstream out = open("content");
    out.put(1);
    out.write(reinterpret_cast<const char*>(&r.checkSecond), sizeof(int32_t));
    out.write(reinterpret_cast<const char*>(&r.warnSecondSpan), sizeof(int32_t));
    out.put(static_cast<char>(r.actionCount));
    out.put(0);
    for (int i = 0; i < r.actionCount; ++i) {
      const tagOLWarnAction_t& a = r.actions[i];
      out.write(reinterpret_cast<const char*>(&a.tixingKind), sizeof(int32_t));
      out.write(reinterpret_cast<const char*>(a.tixingContent), sizeof(a.tixingContent));
      out.write(reinterpret_cast<const char*>(&a.cond.rel), sizeof(int32_t));
      out.put(static_cast<char>(a.cond.leafCount));
      out.write(reinterpret_cast<const char*>(a.cond.leafConds),
                static_cast<std::streamsize>(sizeof(tagOLWarnLeafCond_t) * static_cast<size_t>(a.cond.leafCount)));
    }
    ok &= static_cast<bool>(out);
    DEZUVWarnDashBoardRecordFree(r);
    std::ofstream bad = open("count_without_rules");
    bad.put(1);
    const char zeros[8] = {};
    bad.write(zeros, sizeof(zeros));
    bad.put(0);
    bad.put(3);
    ok &= static_cast<bool>(bad);
  }
  return ok ? 0 : 1;
}

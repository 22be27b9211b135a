// The unit operations the managers of user-defined units share, over a list
// the test keeps in place of the online logic's: a new unit is answered as
// the unit the create call listed, wherever the list puts it.
#include "client/facade/TDEZUVUnitFamily.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "online/dashboards/OLDiagRecords.h"

namespace {

std::vector<_taguuid_t> g_list;
bool g_readable = true;

_taguuid_t Raw(uint32_t n) {
  _taguuid_t id{};
  id.Data1 = n;
  return id;
}

struct tagListFlat {
  using IdxRecord = tagOLDiagUnitIdxInfo_t;
  using IdxInfo = DEZUVDiagUnitIdxInfo;
  static const _taguuid_t& IdOf(const IdxRecord& r) { return r.uuid; }
  static int GetUnitCnt(int* n) {
    *n = static_cast<int>(g_list.size());
    return 0;
  }
  static int GetUnitIdxInfoAtIdx(int i, IdxRecord* r) {
    if (!g_readable || i < 0 || i >= static_cast<int>(g_list.size())) return -1;
    r->uuid = g_list[static_cast<size_t>(i)];
    return 0;
  }
};

using Units = TDEZUVUnitFamily<tagListFlat>;

_DEZUVUuid_t Id(uint32_t n) { return DEZUVUuidFromRecord(Raw(n)); }

TEST(TDEZUVUnitFamily, ANewUnitIsTheOneItsCreateListedWhereverItGoes) {
  struct Case {
    const char* where;
    size_t at;  // position the create lists the new unit at
  };
  for (const Case& c : {Case{"first", 0}, Case{"in between", 1}, Case{"last", 3}}) {
    SCOPED_TRACE(c.where);
    g_readable = true;
    g_list = {Raw(1), Raw(2), Raw(3)};
    const _DEZUVUuid_t made = Units::createUnit([&] {
      g_list.insert(g_list.begin() + static_cast<std::ptrdiff_t>(c.at), Raw(9));
      return 0;
    });
    EXPECT_EQ(made, Id(9));
  }
}

TEST(TDEZUVUnitFamily, ARefusedOrUnreadableCreateAnswersTheZeroId) {
  g_readable = true;
  g_list = {Raw(1)};
  EXPECT_EQ(Units::createUnit([] { return -1; }), _DEZUVUuid_t{});
  EXPECT_EQ(g_list.size(), 1u);
  // Listed, but the list cannot be read afterwards.
  EXPECT_EQ(Units::createUnit([] {
              g_list.push_back(Raw(7));
              g_readable = false;
              return 0;
            }),
            _DEZUVUuid_t{});
  // Into an empty list.
  g_readable = true;
  g_list.clear();
  EXPECT_EQ(Units::createUnit([] {
              g_list.push_back(Raw(5));
              return 0;
            }),
            Id(5));
}

}  // namespace

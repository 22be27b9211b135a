// The VI manager's scans by id: what they read of the account's list.
#include <gtest/gtest.h>

#include <vector>

#include "client/facade/DOZERUZMgrCalls.h"
#include "online/dashboards/OLVIRecords.h"

namespace {

std::vector<tagOLVIUnitIdxInfo_t> g_list;
int g_countAnswer = 0;
std::vector<int> g_reads;

int Count(int* n) {
  *n = static_cast<int>(g_list.size());
  return g_countAnswer;
}

int At(int i, tagOLVIUnitIdxInfo_t* out) {
  g_reads.push_back(i);
  if (i < 0 || i >= static_cast<int>(g_list.size())) return -4;
  *out = g_list[i];
  return 0;
}

bool HasId(const _DEZUVUuid_t& id) {
  return dozeruz_mgr::ScanList<tagOLVIUnitIdxInfo_t>(
      Count, At, [&](const tagOLVIUnitIdxInfo_t& r) { return dozeruz_mgr::SameId(r.id, id); });
}

TEST(DOZERUZMgrScan, EmptyListReadsNoRecordAndTheFirstMatchEndsTheScan) {
  g_list.clear();
  g_reads.clear();
  g_countAnswer = 0;
  EXPECT_FALSE(HasId(_DEZUVUuid_t{}));
  EXPECT_TRUE(g_reads.empty());

  g_list.resize(3);
  for (uint32_t i = 0; i < 3; ++i) g_list[i].id.Data1 = 10 + i;
  _DEZUVUuid_t second{};
  second.data1 = 11;
  EXPECT_TRUE(HasId(second));
  EXPECT_EQ(g_reads, (std::vector<int>{0, 1}));
  // The zero id is not found among units that all have ids.
  g_reads.clear();
  EXPECT_FALSE(HasId(_DEZUVUuid_t{}));
  EXPECT_EQ(g_reads.size(), 3u);
  // A failing count reads nothing.
  g_reads.clear();
  g_countAnswer = -7;
  EXPECT_FALSE(HasId(second));
  EXPECT_TRUE(g_reads.empty());
}

}  // namespace

// A tour is read by the logic thread while the core thread pushes into it:
// every read, the plain getters included, runs under the container's mutex.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "SampleKindTraits.h"

using namespace Obd2Core;
using namespace samplekit;

namespace {

template <class Kind>
class SampleContainerThreadTest : public ::testing::Test {};

using Kinds = ::testing::Types<ESKind, PSKind, ApplyKind>;
TYPED_TEST_SUITE(SampleContainerThreadTest, Kinds);

TYPED_TEST(SampleContainerThreadTest, ReadsWhilePushing)
{
    typename TypeParam::Container c(nullptr);
    const auto run = TypeParam::Run(77, 1500);
    std::atomic<bool> done{false};
    std::thread pusher([&] {
        for (const auto& s : run) {
            c.PushSample(s);
        }
        done = true;
    });
    int lastCount = 0;
    std::vector<uint8_t> buf;
    while (!done) {
        int count = 0, begin = 0, end = 0, first = 0, n = 0;
        c.GetCount(&count);
        EXPECT_GE(count, lastCount);
        lastCount = count;
        c.GetBeginTime(&begin);
        c.GetEndTime(&end);
        typename TypeParam::Sample s;
        if (count > 0) {
            ASSERT_EQ(c.GetSample(count - 1, &s), 0);
            ASSERT_EQ(c.GetSample(count / 2, &s), 0);
            ASSERT_EQ(s.u64Time, run[static_cast<size_t>(count / 2)].u64Time);
        }
        c.GetIdxRangeInTime(begin, end, &n, &first);
        int size = c.CalcPackDataSize(0);
        buf.resize(static_cast<size_t>(size) + 4096); // the store may grow before Pack
        size = static_cast<int>(buf.size());
        const int r = c.Pack(buf.data(), size, 0);
        EXPECT_TRUE(r == 0 || r == -19);
    }
    pusher.join();
    int count = 0;
    c.GetCount(&count);
    EXPECT_EQ(count, static_cast<int>(run.size()));
}

} // namespace

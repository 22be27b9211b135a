// What the three sectioned sample kinds share, through their containers:
// reading an empty store, sample indexes across sections, the read cursor,
// time spans, packing into both forms and building back, and pushing into a
// loaded tour.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "SampleKindTraits.h"

using namespace Obd2Core;
using namespace samplekit;

namespace {

// Each test body is compiled and run once for each kind in Kinds. The fixture is a dependent base
// class there, so the bodies reach the helpers through this-> although both are static.
template <class Kind>
class SectionedStoreTest : public ::testing::Test {
protected:
    using Container = typename Kind::Container;
    using Sample = typename Kind::Sample;

    // Sizes and fills the buffer in two calls: the call without a buffer answers -19 and leaves
    // the needed byte count in size, which then sizes buf for the real write. If size stayed 0,
    // the second call would fail as well.
    static std::vector<uint8_t> PackOf(Container& c, int fileForm)
    {
        int size = 0;
        EXPECT_EQ(c.Pack(static_cast<uint8_t*>(nullptr), size, fileForm), -19);
        std::vector<uint8_t> buf(static_cast<size_t>(size));
        EXPECT_EQ(c.Pack(buf.data(), size, fileForm), 0);
        return buf;
    }

    // Reads by ascending index, the forward order that other tests take as their reference. Each
    // record is zeroed before GetSample, so padding and fields it does not set are equal in two
    // reads and whole records can be compared with memcmp.
    static std::vector<Sample> ReadAll(Container& c)
    {
        int count = 0;
        c.GetCount(&count);
        std::vector<Sample> out(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            std::memset(&out[i], 0, sizeof(Sample));
            EXPECT_EQ(c.GetSample(i, &out[i]), 0);
        }
        return out;
    }
};

using Kinds = ::testing::Types<ESKind, PSKind, ApplyKind>;
TYPED_TEST_SUITE(SectionedStoreTest, Kinds);

TYPED_TEST(SectionedStoreTest, EmptyContainerAnswersNothing)
{
    typename TypeParam::Container c(nullptr);
    // The starting values are ones that no right answer gives: count, begin and end have to be
    // overwritten with 0, while first has to keep its 77.
    int count = -1, first = 77, begin = -1, end = -1;
    EXPECT_EQ(c.GetCount(&count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(c.GetBeginTime(&begin), 0);
    EXPECT_EQ(c.GetEndTime(&end), 0);
    EXPECT_EQ(begin, 0);
    EXPECT_EQ(end, 0);
    typename TypeParam::Sample s;
    // A pattern in every byte shows whether a refused GetSample wrote even part of the record.
    std::memset(&s, 0xA5, sizeof(s));
    typename TypeParam::Sample untouched = s;
    EXPECT_EQ(c.GetSample(0, &s), -1);
    EXPECT_EQ(std::memcmp(&s, &untouched, sizeof(s)), 0);
    // An empty span is a success with count 0, and first is not written. A caller therefore has to
    // check count before it uses first.
    EXPECT_EQ(c.GetIdxRangeInTime(0, 2000000000, &count, &first), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, 77);
    int support = -1;
    EXPECT_EQ(c.IsSupportItem(1, 0, &support), 0);
    EXPECT_EQ(support, 0);
}

// Indexes run on across sections; any read order gives the record that a
// fresh forward read gives; indexes outside the samples answer -1.
TYPED_TEST(SectionedStoreTest, SamplesReadTheSameInAnyOrder)
{
    typename TypeParam::Container c(nullptr);
    const auto run = TypeParam::Run(7, 120);
    for (const auto& s : run) {
        ASSERT_EQ(c.PushSample(s), 0);
    }
    // Without several sections the reads below could pass while never crossing from one section to
    // the next.
    ASSERT_GT(c.GetSampleInfo().GetSectionCount(), 3);
    const auto forward = this->ReadAll(c);
    ASSERT_EQ(forward.size(), run.size());
    for (size_t i = 0; i < run.size(); ++i) {
        EXPECT_EQ(forward[i].u64Time, run[i].u64Time) << i;
    }
    // The seed is fixed, so a failure repeats. Random indexes make the read cursor jump backward
    // and forward, within a section and between sections.
    std::mt19937 rng(11);
    for (int k = 0; k < 600; ++k) {
        const int i = static_cast<int>(rng() % run.size());
        typename TypeParam::Sample s;
        std::memset(&s, 0, sizeof(s));
        ASSERT_EQ(c.GetSample(i, &s), 0);
        ASSERT_EQ(std::memcmp(&s, &forward[static_cast<size_t>(i)], sizeof(s)), 0) << "index " << i;
    }
    typename TypeParam::Sample s;
    // The valid indexes are 0 to size - 1; the first one past the end and -1 are the nearest wrong
    // ones.
    EXPECT_EQ(c.GetSample(static_cast<int>(run.size()), &s), -1);
    EXPECT_EQ(c.GetSample(-1, &s), -1);

    int begin = 0, end = 0;
    c.GetBeginTime(&begin);
    c.GetEndTime(&end);
    // Samples carry milliseconds and the container answers whole seconds, cut and not rounded:
    // 1000999 ms gives 1000.
    EXPECT_EQ(begin, static_cast<int>(run.front().u64Time / 1000));
    EXPECT_EQ(end, static_cast<int>(run.back().u64Time / 1000));
}

TYPED_TEST(SectionedStoreTest, TimeSpansCountWholeSeconds)
{
    typename TypeParam::Container c(nullptr);
    const auto run = TypeParam::Run(3, 80);
    for (const auto& s : run) {
        c.PushSample(s);
    }
    std::mt19937 rng(5);
    const int t0 = static_cast<int>(run.front().u64Time / 1000);
    const int t1 = static_cast<int>(run.back().u64Time / 1000);
    for (int k = 0; k < 200; ++k) {
        // Spans begin up to 20 seconds before the run and up to 19 after it, and last 0 to 119
        // seconds, so some miss the run or cover just part of it. With t0 = 1000 and t1 = 1100, a
        // lies in 980 to 1119.
        int a = t0 - 20 + static_cast<int>(rng() % static_cast<uint32_t>(t1 - t0 + 40));
        int b = a + static_cast<int>(rng() % 120);
        int expectCount = 0, expectFirst = -1;
        for (size_t i = 0; i < run.size(); ++i) {
            const int sec = static_cast<int>(run[i].u64Time / 1000);
            // The plain scan is the reference answer. Both ends are inclusive in whole seconds, so
            // a sample at 5999 ms still belongs to a span ending at second 5.
            if (sec >= a && sec <= b) {
                if (expectFirst < 0) {
                    expectFirst = static_cast<int>(i);
                }
                ++expectCount;
            }
        }
        int count = -1, first = -5;
        ASSERT_EQ(c.GetIdxRangeInTime(a, b, &count, &first), 0);
        EXPECT_EQ(count, expectCount) << a << ".." << b;
        // With no sample in the span, first has to keep the -5 it came in with.
        EXPECT_EQ(first, expectCount > 0 ? expectFirst : -5) << a << ".." << b;
    }
}

TYPED_TEST(SectionedStoreTest, PackOneByteShortThenBuildRestores)
{
    for (int fileForm : {0, 1}) {
        typename TypeParam::Container c(nullptr);
        for (const auto& s : TypeParam::Run(21, 90)) {
            c.PushSample(s);
        }
        const int need = c.CalcPackDataSize(fileForm);
        // The buffer really has room for the form, so the refusal below can come from the size
        // argument alone.
        std::vector<uint8_t> buf(static_cast<size_t>(need) + 8, 0xEE);
        int size = need - 1;
        EXPECT_EQ(c.Pack(buf.data(), size, fileForm), -19);
        // size goes in as the room offered and comes back as the room needed, so a caller can
        // allocate and try again.
        EXPECT_EQ(size, need);
        EXPECT_EQ(buf[0], 0xEE); // nothing written
        size = need;
        ASSERT_EQ(c.Pack(buf.data(), size, fileForm), 0);
        EXPECT_EQ(size, need);

        typename TypeParam::Container back(nullptr);
        ASSERT_EQ(back.Build(buf.data(), 0, size, fileForm), 0);
        // The stored bytes are compared as well as the decoded samples, since two different stores
        // could still decode to the same values.
        EXPECT_EQ(TypeParam::Bytes(back.GetSampleInfo()), TypeParam::Bytes(c.GetSampleInfo()));
        const auto a = this->ReadAll(c);
        const auto b = this->ReadAll(back);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])), 0);
        int t[4] = {};
        c.GetBeginTime(&t[0]);
        back.GetBeginTime(&t[1]);
        c.GetEndTime(&t[2]);
        back.GetEndTime(&t[3]);
        EXPECT_EQ(t[0], t[1]);
        EXPECT_EQ(t[2], t[3]);
        // A container that holds samples is not built again.
        EXPECT_EQ(back.Build(buf.data(), 0, size, fileForm), -4);
    }
}

// Pushing into a loaded tour continues its last section: the result is what
// pushing everything into one container gives.
TYPED_TEST(SectionedStoreTest, PushIntoLoadedTourContinuesLastSection)
{
    const auto run = TypeParam::Run(9, 70);
    typename TypeParam::Container whole(nullptr);
    for (const auto& s : run) {
        whole.PushSample(s);
    }
    typename TypeParam::Container part(nullptr);
    // The first 40 samples pass through a packed form and the rest are pushed after loading. If
    // Build did not bring back what the last section needs to go on, the next push would encode
    // differently or open another section, and the comparison with whole would fail.
    for (size_t i = 0; i < 40; ++i) {
        part.PushSample(run[i]);
    }
    const auto buf = this->PackOf(part, 1);
    typename TypeParam::Container loaded(nullptr);
    ASSERT_EQ(loaded.Build(buf.data(), 0, static_cast<int>(buf.size()), 1), 0);
    for (size_t i = 40; i < run.size(); ++i) {
        loaded.PushSample(run[i]);
    }
    EXPECT_EQ(loaded.GetSampleInfo().GetSectionCount(), whole.GetSampleInfo().GetSectionCount());
    EXPECT_EQ(TypeParam::Bytes(loaded.GetSampleInfo()), TypeParam::Bytes(whole.GetSampleInfo()));
    // The tour was loaded from form 1 and is compared in form 0, so both forms are covered.
    EXPECT_EQ(this->PackOf(loaded, 0), this->PackOf(whole, 0));
}

TYPED_TEST(SectionedStoreTest, FileFormsRoundTrip)
{
    typename TypeParam::Container c(nullptr);
    for (const auto& s : TypeParam::Run(13, 60)) {
        c.PushSample(s);
    }
    for (int fileForm : {0, 1}) {
        FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        std::fputs("lead", f); // the form starts inside the file
        int written = 0;
        ASSERT_EQ(c.Pack(f, written, fileForm), 0);
        EXPECT_EQ(written, c.CalcPackDataSize(fileForm));
        for (int bounded : {1, 0}) {
            // Build gets offset 0 and has to find the form at the current file position, behind
            // the 4 lead bytes. The seek is also required by C between writing and reading the
            // same stream.
            std::fseek(f, 4, SEEK_SET);
            typename TypeParam::Container back(nullptr);
            // Size 0 sets no limit, so the form has to load by the sizes it holds itself.
            ASSERT_EQ(back.Build(f, 0, bounded != 0 ? written : 0, fileForm), 0);
            EXPECT_EQ(TypeParam::Bytes(back.GetSampleInfo()), TypeParam::Bytes(c.GetSampleInfo()));
        }
        // A size beyond the end of the file is refused before anything is read.
        std::fseek(f, 4, SEEK_SET);
        typename TypeParam::Container beyond(nullptr);
        EXPECT_EQ(beyond.Build(f, 0, written + 1, fileForm), -20);
        // Adding the file position 4 to 0x7FFFFFFF no longer fits a 32-bit int, so this case
        // catches a bounds check that wraps around.
        EXPECT_EQ(beyond.Build(f, 0, 0x7FFFFFFF, fileForm), -20);
        EXPECT_EQ(beyond.GetSampleInfo().GetSectionCount(), 0);
        std::fclose(f);
    }
}

} // namespace

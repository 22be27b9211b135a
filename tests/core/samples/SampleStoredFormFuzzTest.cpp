// Seeded random damage to the stored forms of the three sectioned kinds:
// every truncation and thousands of mutated forms are loaded from buffers of
// exactly their size (so the address sanitizer sees any read past them). A
// form is either refused with -20, leaving the container empty, or loaded
// into a store that reads, packs, loads again and takes new samples.
//
// With KV_WRITE_FUZZ_CORPUS set to the source tree, the seeds of the fuzz
// targets are written under fuzz/corpus/ by the stores' own writers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SampleKindTraits.h"
#include "core/foundation/CommonTools.h"

using namespace Obd2Core;
using namespace samplekit;

namespace {

template <class Kind>
std::vector<uint8_t> PackOf(typename Kind::Container& c, int fileForm)
{
    int size = c.CalcPackDataSize(fileForm);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    EXPECT_EQ(c.Pack(buf.data(), size, fileForm), 0);
    return buf;
}

// Loads the bytes from a heap block of exactly their size and checks what
// must hold afterwards. Returns the result of Build.
template <class Kind>
int LoadAndCheck(const std::vector<uint8_t>& bytes, int fileForm)
{
    const size_t len = bytes.size();
    std::unique_ptr<uint8_t[]> exact(new uint8_t[len > 0 ? len : 1]);
    if (len > 0) {
        std::memcpy(exact.get(), bytes.data(), len);
    }
    typename Kind::Container c(nullptr);
    const int r = c.Build(exact.get(), 0, static_cast<int>(len), fileForm);
    int count = -1;
    c.GetCount(&count);
    if (r != 0) {
        EXPECT_TRUE(r == -20 || (r == -4 && len == 0)) << r;
        EXPECT_EQ(count, 0);
        EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), 0);
        return r;
    }
    typename Kind::Sample s;
    for (int i = 0; i < count && i < 4000; ++i) {
        EXPECT_EQ(c.GetSample(i, &s), 0);
    }
    for (int i = count - 1; i >= 0 && i >= count - 50; --i) {
        EXPECT_EQ(c.GetSample(i, &s), 0);
    }
    int n = 0, first = 0, support = 0;
    c.GetIdxRangeInTime(-2000000000, 2000000000, &n, &first);
    c.IsSupportKind(1, &support);
    // Packing what was loaded and loading it again gives the same store.
    const auto again = PackOf<Kind>(c, fileForm);
    typename Kind::Container back(nullptr);
    EXPECT_EQ(back.Build(again.data(), 0, static_cast<int>(again.size()), fileForm), 0);
    EXPECT_EQ(Kind::Bytes(back.GetSampleInfo()), Kind::Bytes(c.GetSampleInfo()));
    // A loaded store takes new samples.
    for (const auto& sample : Kind::Run(1, 5)) {
        c.PushSample(sample);
    }
    return r;
}

template <class Kind>
class SampleStoredFormFuzzTest : public ::testing::Test {};

using Kinds = ::testing::Types<ESKind, PSKind, ApplyKind>;
TYPED_TEST_SUITE(SampleStoredFormFuzzTest, Kinds);

TYPED_TEST(SampleStoredFormFuzzTest, EveryTruncationIsRefused)
{
    for (int fileForm : {0, 1}) {
        typename TypeParam::Container c(nullptr);
        for (const auto& s : TypeParam::Run(2, 40)) {
            c.PushSample(s);
        }
        const auto good = PackOf<TypeParam>(c, fileForm);
        for (size_t len = 0; len < good.size(); ++len) {
            std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(len));
            ASSERT_NE(LoadAndCheck<TypeParam>(cut, fileForm), 0) << len;
        }
        EXPECT_EQ(LoadAndCheck<TypeParam>(good, fileForm), 0);
    }
}

TYPED_TEST(SampleStoredFormFuzzTest, MutatedFormsNeverReadOutside)
{
    std::mt19937 rng(20261213);
    int loaded = 0, refused = 0;
    for (int fileForm : {0, 1}) {
        typename TypeParam::Container c(nullptr);
        for (const auto& s : TypeParam::Run(5, 30)) {
            c.PushSample(s);
        }
        const auto good = PackOf<TypeParam>(c, fileForm);
        for (int iter = 0; iter < 3000; ++iter) {
            std::vector<uint8_t> bad = good;
            const int edits = 1 + static_cast<int>(rng() % 4);
            for (int e = 0; e < edits; ++e) {
                const size_t at = rng() % bad.size();
                switch (rng() % 5) {
                case 0:
                    bad[at] = static_cast<uint8_t>(rng());
                    break;
                case 1:
                case 2: {
                    // A word of the tables and framing set to a telling value.
                    const uint32_t values[] = {0u,          1u,
                                               0xFFFFFFFFu, 0x7FFFFFFFu,
                                               0x80000000u, static_cast<uint32_t>(bad.size()),
                                               static_cast<uint32_t>(rng() % 256), static_cast<uint32_t>(rng())};
                    const size_t word = (at & ~static_cast<size_t>(3));
                    if (word + 4 <= bad.size()) {
                        SysBufWriteU32(0, values[rng() % 8], bad.data() + word);
                    }
                    break;
                }
                case 3:
                    bad.resize(at);
                    break;
                default:
                    bad.insert(bad.begin() + static_cast<long>(at), rng() % 16, static_cast<uint8_t>(rng()));
                    break;
                }
                if (bad.empty()) {
                    break;
                }
            }
            const int r = LoadAndCheck<TypeParam>(bad, fileForm);
            (r == 0 ? loaded : refused)++;
            if (::testing::Test::HasFailure()) {
                FAIL() << "iteration " << iter << " form " << fileForm;
            }
        }
    }
    // Both outcomes occur, so the damage reaches past the first checks.
    EXPECT_GT(loaded, 100);
    EXPECT_GT(refused, 100);
}

TYPED_TEST(SampleStoredFormFuzzTest, RandomBytesBehindAPlausibleHead)
{
    std::mt19937 rng(99);
    for (int iter = 0; iter < 2000; ++iter) {
        std::vector<uint8_t> bytes(static_cast<size_t>(TypeParam::kHeadSize) + 20 + rng() % 400);
        for (auto& b : bytes) {
            b = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : rng() % 3);
        }
        const uint32_t body = static_cast<uint32_t>(bytes.size()) - TypeParam::kHeadSize;
        if (TypeParam::kHeadSize == 8) {
            SysBufWriteU32(0, body, bytes.data());
            SysBufWriteU32(0, 8, bytes.data() + 4);
        } else {
            SysBufWriteU32(0, 20, bytes.data() + 12);
            SysBufWriteU32(0, body, bytes.data() + 16);
        }
        SysBufWriteU32(0, rng() % 4, bytes.data() + TypeParam::kHeadSize + 16); // a few sections
        LoadAndCheck<TypeParam>(bytes, static_cast<int>(iter % 2));
        if (::testing::Test::HasFailure()) {
            FAIL() << "iteration " << iter;
        }
    }
}

void WriteSeed(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(dir);
    std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The first byte of a seed selects the form (odd: file form); the rest is the form.
template <class Kind>
void WriteSeeds(const std::string& root, const std::string& target)
{
    const std::string dir = root + "/fuzz/corpus/" + target;
    for (int fileForm : {0, 1}) {
        for (int n : {0, 1, 12, 60}) {
            typename Kind::Container c(nullptr);
            for (const auto& s : Kind::Run(static_cast<uint32_t>(n + 3), n)) {
                c.PushSample(s);
            }
            std::vector<uint8_t> seed = {static_cast<uint8_t>(fileForm)};
            const auto form = PackOf<Kind>(c, fileForm);
            seed.insert(seed.end(), form.begin(), form.end());
            WriteSeed(dir, "form" + std::to_string(fileForm) + "_samples" + std::to_string(n), seed);
        }
    }
}

TEST(SampleFuzzCorpus, WriteSeeds)
{
    const char* root = std::getenv("KV_WRITE_FUZZ_CORPUS");
    if (root == nullptr || root[0] == 0) {
        GTEST_SKIP() << "KV_WRITE_FUZZ_CORPUS names the source tree to write the seeds into";
    }
    WriteSeeds<ESKind>(root, "fuzz_sample_es");
    WriteSeeds<PSKind>(root, "fuzz_sample_ps");
    WriteSeeds<ApplyKind>(root, "fuzz_sample_apply");
}

} // namespace

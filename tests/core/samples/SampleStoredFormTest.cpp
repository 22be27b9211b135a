// Stored forms of the sectioned stores: the body's tables and section
// framing, the byte-order conversion of every record (the big-endian form is
// forced through the byte-order argument), and refusal of forms whose counts,
// sizes, offsets or kinds do not fit the bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "SampleKindTraits.h"
#include "core/foundation/CommonTools.h"

using namespace Obd2Core;
using namespace samplekit;

namespace {

// Data tools of each kind in a chosen byte order; order 2 is big-endian.
template <class Kind, uint32_t Order>
struct ToolOf;
template <uint32_t Order>
struct ToolOf<ESKind, Order> {
    using Tool = TESSampleInfoDataTool<Order, 0>;
};
template <uint32_t Order>
struct ToolOf<PSKind, Order> {
    using Tool = TPSSampleInfoDataTool<Order, 0>;
};
template <uint32_t Order>
struct ToolOf<ApplyKind, Order> {
    using Tool = TASampleInfoDataTool<Order, 0>;
};

template <class Kind, uint32_t Order, class Info>
std::vector<uint8_t> WriteForm(const Info& info)
{
    using Tool = typename ToolOf<Kind, Order>::Tool;
    const int size = Tool::GetSize(info);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    EXPECT_EQ(Tool::Write(nullptr, buf.data(), size, info), 0);
    return buf;
}

// Reads a u32 / u64 of the form in the given byte order.
uint32_t U32(const std::vector<uint8_t>& b, size_t at, uint32_t order)
{
    return SysBufReadU32(b.data() + at, GetByteOrderFlag(order));
}

template <class Kind>
class SampleStoredFormTest : public ::testing::Test {};

using Kinds = ::testing::Types<ESKind, PSKind, ApplyKind>;
TYPED_TEST_SUITE(SampleStoredFormTest, Kinds);

// Offsets follow the tables and each other; each section is 16 + R + M x D
// bytes with head-size R + 8 and body-size 4 + M x D; a single-sample section
// holds one all-zero delta record.
TYPED_TEST(SampleStoredFormTest, BodyTablesAndSectionFraming)
{
    typename TypeParam::Container c(nullptr);
    auto run = TypeParam::Run(4, 60);
    for (const auto& s : run) {
        c.PushSample(s);
    }
    auto last = run.back();
    last.u64Time += 200000; // alone in a section of its own
    c.PushSample(last);
    const auto& info = c.GetSampleInfo();
    const auto form = WriteForm<TypeParam, 1>(info);
    const size_t body = TypeParam::kHeadSize;
    const int n = info.GetSectionCount();
    ASSERT_GT(n, 2);
    EXPECT_EQ(SysBufReadU64(form.data() + body, 0), info.GetBeginTime());
    EXPECT_EQ(SysBufReadU64(form.data() + body + 8, 0), info.GetEndTime());
    EXPECT_EQ(static_cast<int>(U32(form, body + 16, 1)), n);
    uint32_t expectOffset = 20 + 8 * static_cast<uint32_t>(n);
    for (int i = 0; i < n; ++i) {
        const uint32_t size = U32(form, body + 20 + 4 * i, 1);
        const uint32_t offset = U32(form, body + 20 + 4 * n + 4 * i, 1);
        EXPECT_EQ(offset, expectOffset) << i;
        const size_t at = body + offset;
        EXPECT_EQ(static_cast<int>(U32(form, at, 1)), info.GetSection(i)->GetKind());
        const int kind = info.GetSection(i)->GetKind();
        const uint32_t m = static_cast<uint32_t>(info.GetSection(i)->GetCount());
        const uint32_t r = TypeParam::R(kind), d = TypeParam::D(kind);
        EXPECT_EQ(size, 16 + r + m * d) << i;
        EXPECT_EQ(U32(form, at + 4 + r, 1), 4 + m * d) << i; // division body size
        EXPECT_EQ(U32(form, at + 8 + r, 1), r + 8) << i;     // division head size
        EXPECT_EQ(U32(form, at + 12 + r, 1), m) << i;
        for (uint32_t k = 0; k < d; ++k) {
            EXPECT_EQ(form[at + 16 + r + k], 0) << i; // the first delta record is all zero
        }
        expectOffset += size;
    }
    EXPECT_EQ(body + expectOffset, form.size());
    EXPECT_EQ(info.GetSection(n - 1)->GetCount(), 1);
}

// Written in either byte order and read back in the same, every base record
// and delta record is byte for byte the one of the store. The big-endian
// form has its multi-byte fields reversed and its bitmaps untouched.
TYPED_TEST(SampleStoredFormTest, RecordsSurviveBothByteOrders)
{
    typename TypeParam::Container c(nullptr);
    for (const auto& s : TypeParam::Run(31, 150)) {
        c.PushSample(s);
    }
    const auto& info = c.GetSampleInfo();
    const auto little = WriteForm<TypeParam, 1>(info);
    const auto big = WriteForm<TypeParam, 2>(info);
    EXPECT_EQ((WriteForm<TypeParam, 0>(info)), little); // host order on this host
    ASSERT_EQ(little.size(), big.size());
    EXPECT_NE(little, big);

    typename TypeParam::Container fromLittle(nullptr), fromBig(nullptr);
    ASSERT_EQ((ToolOf<TypeParam, 1>::Tool::Read(nullptr, little.data(), static_cast<int>(little.size()),
                                                fromLittle.GetSampleInfo())),
              0);
    ASSERT_EQ((ToolOf<TypeParam, 2>::Tool::Read(nullptr, big.data(), static_cast<int>(big.size()),
                                                fromBig.GetSampleInfo())),
              0);
    EXPECT_EQ(TypeParam::Bytes(fromLittle.GetSampleInfo()), TypeParam::Bytes(info));
    EXPECT_EQ(TypeParam::Bytes(fromBig.GetSampleInfo()), TypeParam::Bytes(info));

    // The big-endian form: body tables and the start of every section.
    const size_t body = TypeParam::kHeadSize;
    const int n = info.GetSectionCount();
    EXPECT_EQ(static_cast<int>(U32(big, body + 16, 2)), n);
    EXPECT_EQ(SysBufReadU64(big.data() + body, 1), info.GetBeginTime());
    for (int i = 0; i < n; ++i) {
        const uint32_t offset = U32(big, body + 20 + 4 * n + 4 * i, 2);
        EXPECT_EQ(offset, U32(little, body + 20 + 4 * n + 4 * i, 1));
        const size_t at = body + offset;
        EXPECT_EQ(static_cast<int>(U32(big, at, 2)), info.GetSection(i)->GetKind());
        // Base record: both times reversed, the bitmap as it is.
        EXPECT_EQ(SysBufReadU64(big.data() + at + 4, 1), SysBufReadU64(little.data() + at + 4, 0));
        EXPECT_EQ(SysBufReadU64(big.data() + at + 12, 1), SysBufReadU64(little.data() + at + 12, 0));
        EXPECT_EQ(std::memcmp(big.data() + at + 20, little.data() + at + 20, 32), 0);
    }
}

// Each record's conversion reverses exactly the multi-byte fields of its
// layout, and nothing else.
TEST(SampleRecordByteOrder, SwapReversesTheStatedFields)
{
    struct Field {
        size_t at, width;
    };
    auto check = [](auto record, std::vector<Field> fields, const char* name) {
        uint8_t raw[sizeof(record)];
        for (size_t i = 0; i < sizeof(raw); ++i) {
            raw[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        std::memcpy(&record, raw, sizeof(raw));
        SwapSectionRecord(record);
        uint8_t expect[sizeof(raw)];
        std::memcpy(expect, raw, sizeof(raw));
        for (const Field& f : fields) {
            for (size_t k = 0; k < f.width; ++k) {
                expect[f.at + k] = raw[f.at + f.width - 1 - k];
            }
        }
        EXPECT_EQ(std::memcmp(&record, expect, sizeof(raw)), 0) << name;
    };
    auto words = [](size_t from, size_t count, size_t width) {
        std::vector<Field> f;
        for (size_t i = 0; i < count; ++i) {
            f.push_back({from + i * width, width});
        }
        return f;
    };
    auto join = [](std::vector<Field> a, const std::vector<Field>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Field> times = {{0, 8}, {8, 8}};
    check(tagABDDivSampleBaseInfo_t{}, join(times, words(48, 12, 4)), "idle base");
    check(tagABDDivDriveSampleBaseInfo_t{}, join(times, words(48, 13, 4)), "drive base");
    check(tagABDDivIdleSample_t{}, join({{0, 2}}, words(4, 4, 2)), "idle delta");
    check(tagABDDivDriveSample_t{}, join({{0, 2}}, words(4, 6, 2)), "drive delta");
    check(tagESBDDivSampleBaseInfo_t{}, join(times, words(48, 3, 2)), "sensor base");
    check(tagESBDDivSample_t{}, {{0, 2}}, "sensor delta");
    check(tagPSBDDivNetSampleBaseInfo_t{}, join(times, words(48, 4, 4)), "network base");
    check(tagPSBDDivNetSample_t{}, {{0, 2}, {4, 2}, {6, 2}}, "network delta");
    check(tagPSBDDivGPSSampleBaseInfo_t{}, join(join(times, words(48, 3, 4)), join(words(60, 4, 2), {{68, 4}})),
          "satellite base");
    check(tagPSBDDivGPSSample_t{}, {{0, 2}, {4, 2}, {6, 2}}, "satellite delta");
}

// A position form of three sections (satellite, network, satellite), buffer form.
std::vector<uint8_t> ThreeSectionPositions()
{
    CPSSampleContainer c(nullptr);
    c.PushSample(GPS(1000000, 10, 20));
    c.PushSample(GPS(1002000, 11, 21));
    c.PushSample(Net(1004000, 12, 22, 1500));
    c.PushSample(Net(1006000, 13, 23, 1600));
    c.PushSample(GPS(1008000, 14, 24));
    int size = c.CalcPackDataSize(0);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    c.Pack(buf.data(), size, 0);
    return buf;
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) { SysBufWriteU32(0, v, b.data() + at); }

TEST(SampleStoredFormRefusal, FormsThatDoNotFitTheirBytes)
{
    const std::vector<uint8_t> good = ThreeSectionPositions();
    const size_t body = 8;
    const size_t sizes = body + 20, offsets = body + 32;
    const size_t sec0 = body + 44; // satellite section: R 72, D 12
    const size_t sec1 = sec0 + 88 + 24;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"shorter than its head", [](auto& b) { b.resize(7); }},
        {"cut inside the body", [](auto& b) { b.pop_back(); }},
        {"body size beyond the data", [](auto& b) { PutU32(b, 0, static_cast<uint32_t>(b.size())); }},
        {"body offset inside the head", [](auto& b) { PutU32(b, 4, 4); }},
        {"body shorter than its tables", [](auto& b) { PutU32(b, 0, 19); }},
        {"negative section count", [&](auto& b) { PutU32(b, body + 16, 0xFFFFFFFF); }},
        {"section count beyond the data", [&](auto& b) { PutU32(b, body + 16, 0x10000000); }},
        {"section offset inside the tables", [&](auto& b) { PutU32(b, offsets, 20); }},
        {"section size beyond the body", [&](auto& b) { PutU32(b, sizes + 8, 0x7FFFFFF0); }},
        {"sections overlapping", [&](auto& b) { PutU32(b, offsets + 4, 44); }},
        {"section kind without a class", [&](auto& b) { PutU32(b, sec1, 3); }},
        {"division head size below its record", [&](auto& b) { PutU32(b, sec0 + 4 + 72 + 4, 79); }},
        {"division head size past the section", [&](auto& b) { PutU32(b, sec0 + 4 + 72 + 4, 0x40000000); }},
        {"more delta records than bytes", [&](auto& b) { PutU32(b, sec0 + 4 + 80, 3); }},
        {"delta count past any size", [&](auto& b) { PutU32(b, sec0 + 4 + 80, 0x7FFFFFFF); }},
    };
    for (const Case& k : cases) {
        std::vector<uint8_t> bad = good;
        k.damage(bad);
        CPSSampleContainer c(nullptr);
        EXPECT_EQ(c.Build(bad.data(), 0, static_cast<int>(bad.size()), 0), -20) << k.what;
        int count = -1, begin = -1;
        c.GetCount(&count);
        c.GetBeginTime(&begin);
        EXPECT_EQ(count, 0) << k.what;
        EXPECT_EQ(begin, 0) << k.what;
        EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), 0) << k.what;
        // Nothing half-loaded: the good form still goes in afterwards.
        EXPECT_EQ(c.Build(good.data(), 0, static_cast<int>(good.size()), 0), 0) << k.what;
        c.GetCount(&count);
        EXPECT_EQ(count, 5) << k.what;
    }
    {
        // Derived sections of an unknown kind are refused as well.
        CASampleContainer a(nullptr);
        a.PushSample(Apply(1000000, 0, 0));
        int size = a.CalcPackDataSize(0);
        std::vector<uint8_t> buf(static_cast<size_t>(size));
        a.Pack(buf.data(), size, 0);
        PutU32(buf, 20 + 28, 0);
        CASampleContainer back(nullptr);
        EXPECT_EQ(back.Build(buf.data(), 0, size, 0), -20);
        EXPECT_FALSE(back.GetSampleInfo().HasOwnSetting());
    }
    CPSSampleContainer c(nullptr);
    EXPECT_EQ(c.Build(good.data(), 0, 0, 0), -4);
    EXPECT_EQ(c.Build(static_cast<const uint8_t*>(nullptr), 0, 10, 0), -4);
    EXPECT_EQ(c.Build(good.data(), -1, 10, 0), -4);
}

TEST(SampleStoredFormRefusal, SectionWithoutDeltaRecordsIsLeftOut)
{
    for (uint32_t m : {0u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> form = ThreeSectionPositions();
        const size_t sec0 = 8 + 44;
        PutU32(form, sec0 + 4 + 80, m);
        CPSSampleContainer c(nullptr);
        ASSERT_EQ(c.Build(form.data(), 0, static_cast<int>(form.size()), 0), 0) << m;
        int count = 0;
        c.GetCount(&count);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), 2);
        tagPSSample_t s;
        std::memset(&s, 0, sizeof(s));
        ASSERT_EQ(c.GetSample(0, &s), 0);
        EXPECT_EQ(s.iFixKind, 1);
        EXPECT_EQ(s.ptPos.x, 12);
    }
}

// A file read follows the offsets: a gap between sections is skipped.
TEST(SampleStoredFormRefusal, SectionsFoundAtTheirOffsets)
{
    std::vector<uint8_t> form = ThreeSectionPositions();
    const size_t body = 8, offsets = body + 32;
    const uint32_t off1 = SysBufReadU32(form.data() + offsets + 4, 0);
    const uint32_t off2 = SysBufReadU32(form.data() + offsets + 8, 0);
    // Move the last two sections 16 bytes further into the body.
    std::vector<uint8_t> moved(form.begin(), form.begin() + static_cast<long>(body + off1));
    moved.insert(moved.end(), 16, 0xCC);
    moved.insert(moved.end(), form.begin() + static_cast<long>(body + off1), form.end());
    PutU32(moved, offsets + 4, off1 + 16);
    PutU32(moved, offsets + 8, off2 + 16);
    PutU32(moved, 0, SysBufReadU32(form.data(), 0) + 16);
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(moved.data(), 1, moved.size(), f);
    std::rewind(f);
    CPSSampleContainer c(nullptr);
    ASSERT_EQ(c.Build(f, 0, 0, 0), 0);
    std::fclose(f);
    int count = 0;
    c.GetCount(&count);
    EXPECT_EQ(count, 5);
}

} // namespace

// The phone position and phone data channels: mailboxes of the latest record,
// and the position's valid bits in the order the facade marks them.
#include <gtest/gtest.h>

#include <cstring>

#include "online/core/device/COLChunnelES.h"
#include "online/core/device/COLChunnelPS.h"
#include "online/core/device/OLPosValidBits.h"

namespace {

// A facade position record: valid bits for the given types, fix kind 2, a point.
void PosRecord(uint8_t rec[64], std::initializer_list<int> types, int32_t x, int32_t y)
{
    // Record layout used here: the valid bits fill bytes 0 to 31, the fix kind sits at 32 and the
    // point at 56 and 60. Clearing first keeps bytes 36 to 55 at zero.
    std::memset(rec, 0, 64);
    for (int t : types) EXPECT_EQ(OLPosSetValidBit(rec, t), 0);
    const int32_t fix = 2;
    std::memcpy(rec + 32, &fix, 4);
    std::memcpy(rec + 56, &x, 4);
    std::memcpy(rec + 60, &y, 4);
}

// Fixes the clock, so the millisecond stamps in the samples can be compared exactly.
class PhoneChunnels : public ::testing::Test {
protected:
    void SetUp() override { SysTestClockInstall(1000, 1700000000); }
    void TearDown() override { SysTestClockRemove(); }
};

} // namespace

// Type t lives in byte (t - 1) / 8 under mask 0x80 >> ((t - 1) % 8). Type 9 therefore opens byte
// 1, and type 7 adds 0x02 to the 0x80 of type 1, giving 0x82.
TEST(PosValidBits, MostSignificantBitFirst)
{
    uint8_t b[32] = {};
    EXPECT_EQ(OLPosSetValidBit(b, 1), 0);
    EXPECT_EQ(b[0], 0x80);
    EXPECT_EQ(OLPosSetValidBit(b, 9), 0);
    EXPECT_EQ(b[1], 0x80);
    EXPECT_EQ(OLPosSetValidBit(b, 7), 0);
    EXPECT_EQ(b[0], 0x82);
    uint8_t before[32];
    std::memcpy(before, b, sizeof(b));
    // Types 0 and 255 are refused and must leave the bits alone, whereas a null record with a
    // valid type counts as success.
    EXPECT_EQ(OLPosSetValidBit(b, 0), -4);
    EXPECT_EQ(OLPosSetValidBit(b, 255), -4);
    EXPECT_EQ(std::memcmp(b, before, sizeof(b)), 0);
    EXPECT_EQ(OLPosSetValidBit(nullptr, 3), 0);
    // The reader returns the mask itself, not 1, so callers must test for nonzero.
    EXPECT_EQ(OLPosValidBitValue(b, 1), 0x80);
    EXPECT_EQ(OLPosValidBitValue(b, 7), 0x02);
    EXPECT_EQ(OLPosValidBitValue(b, 2), 0);
    EXPECT_EQ(OLPosValidBitValue(b, 0), 0);
    EXPECT_EQ(OLPosValidBitValue(nullptr, 1), 0);
}

TEST_F(PhoneChunnels, PositionNeedsAFixKindAndAFirstPosition)
{
    COLChunnelPS ps;
    tagPSSample_t out;
    std::memset(&out, 0xAA, sizeof(out));
    EXPECT_EQ(ps.GetData(&out), -17);
    EXPECT_EQ(ps.SetCapability(2), 0);
    EXPECT_EQ(ps.GetData(&out), -17) << "a fresh channel has no position";

    EXPECT_EQ(ps.SetCapability(0), 0);
    uint8_t rec[64];
    PosRecord(rec, {1, 3}, 11630000, 3990000);
    // The position is accepted and kept even while the kind is 0; only reading is refused. The
    // same record comes out once the kind becomes 1, without a second SetPos.
    EXPECT_EQ(ps.SetPos(rec), 0);
    std::memset(&out, 0xAA, sizeof(out));
    EXPECT_EQ(ps.GetData(&out), -17) << "no position available";
    // A refused read must not touch the caller's buffer, which the 0xAA fill makes visible.
    for (size_t i = 0; i < sizeof(out); ++i) ASSERT_EQ(reinterpret_cast<uint8_t*>(&out)[i], 0xAA) << i;

    EXPECT_EQ(ps.SetCapability(1), 0);
    int kind = -1;
    EXPECT_EQ(ps.GetCapability(&kind), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(ps.GetData(&out), 0);
    EXPECT_EQ(out.u64Time, 1700000000ull * 1000);
    // The sample is an 8-byte time followed by the 64-byte record unchanged.
    EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(&out) + 8, rec, 64), 0);
    EXPECT_EQ(out.iFixKind, 2);
    EXPECT_EQ(out.ptPos.x, 11630000);
    EXPECT_EQ(out.ptPos.y, 3990000);

    int32_t yes = -1;
    EXPECT_EQ(ps.IsSupportKind(2, &yes), 0);
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(ps.IsSupportKind(1, &yes), 0);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(ps.SetPos(nullptr), -4);
    EXPECT_EQ(ps.GetCapability(nullptr), -4);
}

// Each SetPos replaces the whole record, so a bit left over from an earlier round would show up as
// a type below t.
TEST_F(PhoneChunnels, ValidBitsMarkedByTheFacadeReadBackPerType)
{
    COLChunnelPS ps;
    ps.SetCapability(2);
    for (int t = 1; t <= 7; ++t) {
        uint8_t rec[64];
        PosRecord(rec, {t}, 1, 2);
        ps.SetPos(rec);
        for (int asked = 1; asked <= 7; ++asked) {
            int32_t v = -1;
            EXPECT_EQ(ps.IsSupport(asked, &v), 0);
            EXPECT_EQ(v != 0, asked == t) << "marked " << t << ", asked " << asked;
        }
    }
    // Least significant first is not this record's order: bit 1 of the first
    // byte is type 8 here, which is none of the position types.
    uint8_t rec[64] = {};
    rec[0] = 0x01;
    ps.SetPos(rec);
    for (int asked = 1; asked <= 7; ++asked) {
        int32_t v = -1;
        ps.IsSupport(asked, &v);
        EXPECT_EQ(v, 0) << asked;
    }
    // Types outside 1 to 7 return 0 yet leave the output unwritten, so a caller must initialise
    // it.
    for (int other : {0, 8, -1, 255}) {
        int32_t v = 77;
        EXPECT_EQ(ps.IsSupport(other, &v), 0);
        EXPECT_EQ(v, 77) << other;
    }
}

TEST_F(PhoneChunnels, PhoneDataOffersNothingUntilFed)
{
    COLChunnelES es;
    tagESSample_t out;
    EXPECT_EQ(es.GetData(&out), -17);
    for (int t = 1; t <= 3; ++t) {
        int32_t v = -1;
        EXPECT_EQ(es.IsSupport(t, &v), 0);
        EXPECT_EQ(v, 0);
    }
    uint8_t cap[32] = {};
    // Here type t is bit t - 1 counted from the least significant, and the answer is the masked
    // bit: 1 | 4 gives 1, 0 and 4.
    const uint32_t word = 1 | 4;
    std::memcpy(cap, &word, 4);
    EXPECT_EQ(es.SetPhoneData(cap), 0);
    const int32_t want[] = {1, 0, 4};
    for (int t = 1; t <= 3; ++t) {
        int32_t v = -1;
        es.IsSupport(t, &v);
        EXPECT_EQ(v, want[t - 1]) << t;
    }
    int32_t v = 55;
    EXPECT_EQ(es.IsSupport(4, &v), 0);
    EXPECT_EQ(v, 55);
    EXPECT_EQ(es.GetData(&out), -17) << "capabilities are no data";

    // The support bytes take 32, the three values the next 6, and the last two keep 0x33 to show
    // they are not copied into ucReserved.
    uint8_t rec[40];
    std::memset(rec, 0x33, sizeof(rec));
    const int16_t values[3] = {-90, 45, 359};
    std::memcpy(rec + 32, values, sizeof(values));
    // 2500 ms past the start is 2.5 s, and the stamp drops the half second.
    SysTestClockAdvance(2500);
    EXPECT_EQ(es.SetPhoneDataEx(rec), 0);
    std::memset(&out, 0xAA, sizeof(out));
    EXPECT_EQ(es.GetData(&out), 0);
    EXPECT_EQ(out.u64Time, 1700000002ull * 1000);
    EXPECT_EQ(std::memcmp(out.ucSupport, rec, 32), 0);
    EXPECT_EQ(out.sValue[0], -90);
    EXPECT_EQ(out.sValue[1], 45);
    EXPECT_EQ(out.sValue[2], 359);
    EXPECT_EQ(out.ucReserved[0], 0);
    EXPECT_EQ(out.ucReserved[1], 0);
    // The three values differ, so a getter that left s unwritten would fail on the previous one.
    int16_t s = 0;
    EXPECT_EQ(es.GetValue1(&s), 0);
    EXPECT_EQ(s, -90);
    EXPECT_EQ(es.GetValue2(&s), 0);
    EXPECT_EQ(s, 45);
    EXPECT_EQ(es.GetValue3(&s), 0);
    EXPECT_EQ(s, 359);
    EXPECT_EQ(es.SetPhoneData(nullptr), -4);
    EXPECT_EQ(es.SetPhoneDataEx(nullptr), -4);
    EXPECT_EQ(es.GetValue1(nullptr), -4);
}

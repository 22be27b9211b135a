// Meter boards: the meter list and its operations, how meter changes reach the
// unit file, the base-info block of file and sync buffer, and malformed sync
// buffers.
#include <functional>
#include <random>

#include "DashboardTestKit.h"
#include "core/dashboard/CVIMeter.h"
#include "core/dashboard/CVIUnit.h"
#include "core/dashboard/DataItemOps.h"
#include "core/dashboard/VIMeterRules.h"

using namespace Obd2Core;
using namespace DashTest;

namespace {

// Looks up an item of kind 3, the kind whose values are read from dValue, instead of naming a
// fixed id. The caller checks that the result is above zero before using it.
int RealItem() { return FirstItemOfKind(3); }

} // namespace

// Gives each test a fresh, empty board in use, with its file below vi_units and a listener that
// counts change reports. The fixture owns one reference to the board. The helpers read state back
// through the board's getters or straight from the bytes of its file, so tests can compare the
// two.
class VIUnit : public DashFixture {
protected:
    void SetUp() override
    {
        DashFixture::SetUp();
        m_folder = m_core->m_dir + "vi_units/";
        m_unit = new CVIUnit(m_folder.c_str(), &m_core->m_cfg);
        ASSERT_EQ(m_unit->InitUnit(), 0);
        m_unit->UseUnit();
        // Registered last, so nothing done while the board is set up is counted. ExtInfo relies on
        // the count still being 0 when its test begins.
        m_unit->SetUnitListen(&m_listen);
    }
    void TearDown() override
    {
        // The pointer is null when a test has released the board itself or SetUp stopped early.
        // The board holds on to m_core's configuration, so it is released before the base class
        // cleans up.
        if (m_unit != nullptr) {
            m_unit->Release();
        }
        DashFixture::TearDown();
    }
    std::string FilePath()
    {
        // The file is named after the unit's own uuid and lies in a directory named after its
        // local uuid.
        _taguuid_t uuid;
        m_unit->GetUuid(&uuid);
        return m_folder + UuidText(*m_unit->GetLocalUuid()) + "/" + UuidText(uuid) + ".db";
    }
    // The base info of the unit file (behind the 712-byte head of a board with
    // empty title and description).
    std::vector<uint8_t> FileBaseInfo()
    {
        // A file shorter than the head gives an empty vector, so begin() + 712 cannot run past the
        // end. A file of 724 bytes gives a block of 12.
        std::vector<uint8_t> all = ReadBytes(FilePath());
        return all.size() < 712 ? std::vector<uint8_t>() : std::vector<uint8_t>(all.begin() + 712, all.end());
    }
    CVIMeter* NewMeter(int item = 1051)
    {
        // The meter starts with one reference that belongs to the caller. It must be released even
        // after a board has taken the meter, because the board holds a reference of its own.
        IVIMeter* m = new CVIMeter(&m_core->m_cfg, item, 0.0f);
        return static_cast<CVIMeter*>(m);
    }
    // Inserts a new meter and drops the creator's reference.
    _taguuid_t Insert(int pos, int item = 1051)
    {
        CVIMeter* m = NewMeter(item);
        _taguuid_t uuid;
        m->GetUuid(&uuid);
        EXPECT_EQ(m_unit->InsertMeter(pos, m), 0);
        m->Release();
        return uuid;
    }
    uint32_t Version()
    {
        uint32_t v = 0;
        m_unit->GetVersion(&v);
        return v;
    }
    int IndexOf(const _taguuid_t& uuid)
    {
        // Starts at -2, which is neither a position nor the -1 reported for an unknown uuid, so a
        // lookup that leaves the output untouched shows up.
        int idx = -2;
        m_unit->FindMeterIdx(uuid, &idx);
        return idx;
    }

    std::string m_folder;
    CVIUnit* m_unit = nullptr;
    CCountListen m_listen;
};

TEST_F(VIUnit, NewBoardFileHoldsTheDialOnly)
{
    tagVIDashBoard_t ext;
    ASSERT_EQ(m_unit->GetExtInfo(&ext), 0);
    EXPECT_EQ(ext.dialWidth, 320);
    EXPECT_EQ(ext.dialHeight, 480);
    int count = -1;
    m_unit->GetMeterCount(&count);
    EXPECT_EQ(count, 0);
    // Nothing has been changed on this board, so the test asks for the write itself. The tests
    // that insert meters read the file without calling Save, since an insert already writes it.
    m_unit->Save();
    std::vector<uint8_t> bi = FileBaseInfo();
    // With no meters the block is just three words: height, width and meter count. Height is
    // stored first, although width comes first in tagVIDashBoard_t initialisers.
    ASSERT_EQ(bi.size(), 12u);
    EXPECT_EQ(U32(bi, 0), 480u);
    EXPECT_EQ(U32(bi, 4), 320u);
    EXPECT_EQ(U32(bi, 8), 0u);
}

TEST_F(VIUnit, OneMeterBlockLayout)
{
    const _taguuid_t uuid = Insert(0);
    std::vector<uint8_t> bi = FileBaseInfo();
    // 146 bytes are 12 for the dial and count, 8 for one table row (an offset and a size) and 126
    // for the entry. The entry is a 52-byte head plus a 74-byte base, so it starts at 20 and its
    // base at 72. The offsets checked below follow from that.
    ASSERT_EQ(bi.size(), 146u);
    EXPECT_EQ(U32(bi, 8), 1u);
    EXPECT_EQ(U32(bi, 12), 20u);  // entry offset
    EXPECT_EQ(U32(bi, 16), 126u); // entry size
    EXPECT_EQ(U32(bi, 20), 0x17Fu);
    EXPECT_EQ(U32(bi, 24), 1u);
    EXPECT_EQ(SysBufReadUuid(bi.data() + 28, 0).Data1, uuid.Data1);
    EXPECT_EQ(U32(bi, 44), 0u);
    EXPECT_EQ(U32(bi, 64), 74u); // meter base size
    EXPECT_EQ(U32(bi, 68), 52u); // head size
    EXPECT_EQ(U32(bi, 72), 1u);  // version
    EXPECT_EQ(U32(bi, 76), 1051u);
    EXPECT_EQ(m_listen.count, 1);
}

TEST_F(VIUnit, ListOperations)
{
    // Insert positions outside the list are clamped, not refused. The list grows from a to b, a
    // (position -3) and then to b, a, c (position 99).
    const _taguuid_t a = Insert(0);
    const _taguuid_t b = Insert(-3); // first
    const _taguuid_t c = Insert(99); // last
    EXPECT_EQ(IndexOf(b), 0);
    EXPECT_EQ(IndexOf(a), 1);
    EXPECT_EQ(IndexOf(c), 2);
    // Result 10 means both positions are the same and there is nothing to do. Result -4 means a
    // bad argument: with three meters the last valid position is 2, so 3 is refused.
    EXPECT_EQ(m_unit->ExchangeMeterByIdx(1, 1), 10);
    EXPECT_EQ(m_unit->ExchangeMeterByIdx(0, 3), -4);
    // An exchange swaps the two named meters and leaves the one between them in place: b, a, c
    // becomes c, a, b.
    EXPECT_EQ(m_unit->ExchangeMeterByIdx(0, 2), 0);
    EXPECT_EQ(IndexOf(c), 0);
    EXPECT_EQ(IndexOf(b), 2);
    // Despite its name this call overwrites nothing. It takes the meter out and puts it back at
    // the target, and the others close up: c, a, b becomes a, b, c. The call by id below moves c
    // to the front again.
    EXPECT_EQ(m_unit->ReplaceMeterByIdx(0, 2), 0); // c moves to the end
    EXPECT_EQ(IndexOf(a), 0);
    EXPECT_EQ(IndexOf(b), 1);
    EXPECT_EQ(IndexOf(c), 2);
    _taguuid_t unknown = {};
    unknown.Data1 = 12345;
    EXPECT_EQ(m_unit->ExchangeMeterById(a, unknown), -4);
    EXPECT_EQ(m_unit->ExchangeMeterById(a, a), 10);
    EXPECT_EQ(m_unit->ReplaceMeterById(unknown, 0), -4);
    EXPECT_EQ(m_unit->ReplaceMeterById(c, 0), 0);
    EXPECT_EQ(IndexOf(c), 0);
    EXPECT_EQ(IndexOf(unknown), -1);
    EXPECT_EQ(m_unit->FindMeterIdx(a, nullptr), -4);

    IVIMeter* m = nullptr;
    EXPECT_EQ(m_unit->GetMeterByIdx(3, &m), -4);
    EXPECT_EQ(m, nullptr);
    // An unknown uuid gives -17 here, while a position out of range gives -4, so callers can tell
    // the two lookups apart.
    EXPECT_EQ(m_unit->GetMeterById(unknown, &m), -17);
    EXPECT_EQ(m_unit->GetMeterById(a, &m), 0);
    // One reference is the list's, the other was added by GetMeterById for the caller, who must
    // release it.
    EXPECT_EQ(m->GetRefCount(), 2);
    m->Release();

    // The records follow the list.
    std::vector<uint8_t> bi = FileBaseInfo();
    ASSERT_EQ(U32(bi, 8), 3u);
    // The entry is found through its table offset because the table grows by 8 bytes per meter:
    // with three rows it runs to byte 36, so the first entry can no longer start at 20. The uuid
    // lies 8 bytes into the entry.
    EXPECT_EQ(SysBufReadUuid(bi.data() + U32(bi, 12) + 8, 0).Data1, c.Data1);

    // An unknown uuid is no error, and the board is still rewritten.
    const uint32_t v = Version();
    EXPECT_EQ(m_unit->RemoveMeterById(unknown), 0);
    EXPECT_EQ(Version(), v + 1);
    // Unlike an unknown uuid, a position out of range is an error. It removes nothing, so only the
    // next call brings the count from 3 to 2.
    EXPECT_EQ(m_unit->RemoveMeterByIdx(5), -4);
    EXPECT_EQ(m_unit->RemoveMeterByIdx(0), 0);
    int count = 0;
    m_unit->GetMeterCount(&count);
    EXPECT_EQ(count, 2);
}

TEST_F(VIUnit, ExtInfo)
{
    tagVIDashBoard_t ext = {320, 480};
    const uint32_t v = Version();
    // These are the values a new board already has, so the call returns 9 and neither raises the
    // version nor reports a change. Only the new width below does both, once each.
    EXPECT_EQ(m_unit->SetExtInfo(&ext), 9);
    EXPECT_EQ(Version(), v);
    EXPECT_EQ(m_listen.count, 0);
    ext.dialWidth = 640;
    EXPECT_EQ(m_unit->SetExtInfo(&ext), 0);
    EXPECT_EQ(Version(), v + 1);
    EXPECT_EQ(m_listen.count, 1);
    std::vector<uint8_t> bi = FileBaseInfo();
    EXPECT_EQ(U32(bi, 4), 640u);
}

TEST_F(VIUnit, MeterChangesReachTheFileOnlyWhileOnTheBoard)
{
    Insert(0);
    IVIMeter* m = nullptr;
    // This extra reference keeps the meter alive after it leaves the board, so the second half of
    // the test can still change it.
    ASSERT_EQ(m_unit->GetMeterByIdx(0, &m), 0);
    tagVIMeterPosInfo_t pos = {0.1f, 0.6f, 0.2f, 0.7f};
    EXPECT_EQ(m->SetPosInfo(&pos), 0);
    std::vector<uint8_t> bi = FileBaseInfo();
    // The entry starts at byte 20 of the block and holds the four position floats at its bytes 28
    // to 43. The first and the last are checked here.
    EXPECT_FLOAT_EQ(SysBufReadFloat(bi.data() + 20 + 28, 0), 0.1f);
    EXPECT_FLOAT_EQ(SysBufReadFloat(bi.data() + 20 + 40, 0), 0.7f);

    // Removed: the meter's changes no longer touch the board.
    ASSERT_EQ(m_unit->RemoveMeterByIdx(0), 0);
    // Version, report count and file bytes are taken after the removal, which is a board change of
    // its own. What differs later could then come only from the meter.
    const uint32_t v = Version();
    const int reports = m_listen.count;
    const std::vector<uint8_t> before = ReadBytes(FilePath());
    pos.leftVertexRatio = 0.3f;
    EXPECT_EQ(m->SetPosInfo(&pos), 0);
    EXPECT_EQ(Version(), v);
    EXPECT_EQ(m_listen.count, reports);
    EXPECT_EQ(ReadBytes(FilePath()), before);
    m->Release();
}

TEST_F(VIUnit, MeterOutlivesItsBoard)
{
    Insert(0);
    IVIMeter* m = nullptr;
    ASSERT_EQ(m_unit->GetMeterByIdx(0, &m), 0);
    // Drops the fixture's reference and with it the board, while the meter lives on through the
    // reference taken above. The pointer is cleared so that TearDown does not release the board
    // twice.
    m_unit->Release();
    m_unit = nullptr;
    m->SetShowed(0); // must not reach the destroyed board
    m->Release();
}

TEST_F(VIUnit, ReloadFromFileRebuildsTheMeters)
{
    Insert(0, 1052);
    Insert(1, 1037);
    _taguuid_t uuid;
    m_unit->GetUuid(&uuid);
    const _taguuid_t local = *m_unit->GetLocalUuid();
    // A second object over the same file, while the first is still alive. It is given only the
    // folder and the two uuids, so whatever it knows about the meters comes from the file.
    CVIUnit* again = new CVIUnit(m_folder.c_str(), &m_core->m_cfg);
    ASSERT_EQ(again->InitLocalUnit(local, uuid), 0);
    int count = 0;
    again->GetMeterCount(&count);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < 2; ++i) {
        IVIMeter* a = nullptr;
        IVIMeter* b = nullptr;
        m_unit->GetMeterByIdx(i, &a);
        again->GetMeterByIdx(i, &b);
        tagVIUnitMeterInfo_t ra, rb;
        static_cast<CVIMeter*>(a)->GetMeterInfo(&ra);
        static_cast<CVIMeter*>(b)->GetMeterInfo(&rb);
        // The comparison covers every byte of the record, padding included, so it holds only if
        // GetMeterInfo fills both uninitialised records completely. Two different items are used
        // so that a swapped order would show as well.
        EXPECT_EQ(std::memcmp(&ra, &rb, sizeof(ra)), 0) << i;
        a->Release();
        b->Release();
    }
    again->Release();
}

namespace {

// A sync block with one meter whose base holds the given doubles.
std::vector<uint8_t> OneMeterBlock(int item, double lo, double hi, uint16_t titleLen = 0)
{
    // The 74 fixed bytes are 10 up to the title, 4 for the two empty text lengths, 40 for five
    // doubles, 8 for two ints and 12 left zero. Each title unit adds 2, so a title of 3 gives a
    // base of 80 and a block of 152 bytes.
    const uint32_t baseSize = 74 + 2u * titleLen;
    std::vector<uint8_t> b(12 + 8 + 52 + baseSize, 0);
    SysBufWriteI32(0, 480, &b[0]);
    SysBufWriteI32(0, 320, &b[4]);
    SysBufWriteU32(0, 1, &b[8]);
    SysBufWriteU32(0, 20, &b[12]);
    SysBufWriteU32(0, 52 + baseSize, &b[16]);
    // Differs from the 0x17F found in an entry the board writes itself. The reader accepts the
    // block with either.
    SysBufWriteU32(0, 0x523, &b[20]);
    SysBufWriteU32(0, 1, &b[24]);
    SysBufWriteU32(0, baseSize, &b[64]);
    SysBufWriteU32(0, 52, &b[68]);
    uint8_t* base = &b[72];
    SysBufWriteI32(0, 1, base);
    SysBufWriteI32(0, item, base + 4);
    SysBufWriteU16(0, titleLen, base + 8);
    for (int i = 0; i < titleLen; ++i) {
        SysBufWriteU16(0, u'a', base + 10 + 2 * i);
    }
    uint8_t* p = base + 10 + 2 * titleLen + 4; // behind the empty desc and unit
    // The first two doubles come back as minValue and maxValue. The 10 written behind the five
    // comes back as scaleCnt, which the title test uses to see whether the reader kept its place.
    const double values[5] = {lo, hi, lo, hi, lo};
    for (int i = 0; i < 5; ++i) {
        SysBufWriteDouble(0, values[i], p + 8 * i);
    }
    SysBufWriteI32(0, 10, p + 40);
    SysBufWriteI32(0, 1000, p + 44);
    return b;
}

} // namespace

TEST(VIUnitBaseInfo, StoredDoublesTakeTheItemsKind)
{
    const int real = RealItem();
    ASSERT_GT(real, 0);
    struct Case {
        int item;
        int kind;
    } cases[] = {{real, 3}, {1051, 0}};
    for (const Case& c : cases) {
        std::vector<uint8_t> block = OneMeterBlock(c.item, 0.5, 7.25);
        TVIBDUnitBaseInfo<1> reader;
        ASSERT_EQ(reader.Read("", block.data(), static_cast<int>(block.size())), static_cast<int>(block.size()));
        CVIUnitInfo info;
        ASSERT_EQ(reader.ToItem("", info), 0);
        ASSERT_EQ(info.GetMeterCount(), 1);
        const tagVIMeterBaseInfo_t& b = info.GetMeters()[0].baseInfo;
        // The block stores doubles for every item, and the item's kind decides how they are handed
        // out. Kind 3 keeps 0.5 and 7.25, while kind 0 drops the fraction and gives 0 and 7.
        EXPECT_EQ(b.minValue.iKind, c.kind);
        if (c.kind == 3) {
            EXPECT_DOUBLE_EQ(b.minValue.dValue, 0.5);
            EXPECT_DOUBLE_EQ(b.maxValue.dValue, 7.25);
        } else {
            EXPECT_EQ(b.minValue.iValue, 0);
            EXPECT_EQ(b.maxValue.iValue, 7);
        }
        tagVIDashBoard_t ext;
        info.GetExtInfo(&ext);
        EXPECT_EQ(ext.dialHeight, 480);
        EXPECT_EQ(ext.dialWidth, 320);
    }
    // Doubles beyond the int range do not reach an int unchecked.
    std::vector<uint8_t> block = OneMeterBlock(1051, -1e300, 1e300);
    TVIBDUnitBaseInfo<1> reader;
    ASSERT_GT(reader.Read("", block.data(), static_cast<int>(block.size())), 0);
    CVIUnitInfo info;
    reader.ToItem("", info);
    // Converting a double that does not fit an int is undefined in C++, so the values must be
    // limited first: -1e300 ends at INT32_MIN and 1e300 at INT32_MAX.
    EXPECT_EQ(info.GetMeters()[0].baseInfo.minValue.iValue, INT32_MIN);
    EXPECT_EQ(info.GetMeters()[0].baseInfo.maxValue.iValue, INT32_MAX);
}

TEST(VIUnitBaseInfo, LongStoredTextsAreCutToTheirFields)
{
    std::vector<uint8_t> block = OneMeterBlock(1051, 0, 1, 100);
    TVIBDUnitBaseInfo<1> reader;
    ASSERT_GT(reader.Read("", block.data(), static_cast<int>(block.size())), 0);
    CVIUnitInfo info;
    reader.ToItem("", info);
    EXPECT_EQ(U16(info.GetMeters()[0].baseInfo.title).size(), 63u);
    // Only 63 of the 100 title units are kept, but the reader must still step over all 100. Had it
    // advanced by the shortened length, this field would be read from inside the title.
    EXPECT_EQ(info.GetMeters()[0].baseInfo.scaleCnt, 10);
}

TEST(VIUnitBaseInfo, MalformedBlocksAreRefused)
{
    const std::vector<uint8_t> good = OneMeterBlock(1051, 0, 1, 3);
    // Tries every cut of the 152-byte block, from 0 to 151 bytes. Each must fail, because the one
    // entry ends exactly at the end of the block.
    for (size_t len = 0; len < good.size(); ++len) {
        TVIBDUnitBaseInfo<1> reader;
        EXPECT_EQ(reader.Read("", good.data(), static_cast<int>(len)), -1) << len;
    }
    // Each patch damages one field of the good block. Offset 101 (152 - 51) leaves 51 bytes, one
    // less than an entry head. Byte 68 is the head size word and byte 80 the title length; a
    // length of 4 instead of 3 needs a base of 82 bytes where 80 are stored.
    struct Patch {
        size_t at;
        uint32_t value;
        bool u16;
    } patches[] = {
        {8, 0xFFFFFFFFu, false},  // meter count
        {8, 2, false},            // count beyond the offset table
        {12, 0xFFFFFFF0u, false}, // entry offset
        {12, static_cast<uint32_t>(good.size()) - 51, false},
        {68, 0xFFFFFFFFu, false}, // head size word
        {80, 0xFFFF, true},       // title length
        {80, 4, true},            // title one unit longer than stored
    };
    for (const Patch& p : patches) {
        std::vector<uint8_t> bad = good;
        // The title length is only two bytes wide. A four-byte write would also overwrite the
        // first title unit and blur which damage was refused.
        if (p.u16) {
            SysBufWriteU16(0, static_cast<uint16_t>(p.value), &bad[p.at]);
        } else {
            SysBufWriteU32(0, p.value, &bad[p.at]);
        }
        TVIBDUnitBaseInfo<1> reader;
        EXPECT_EQ(reader.Read("", bad.data(), static_cast<int>(bad.size())), -1) << p.at;
    }
    // Random damage never reads outside the block (checked under ASan).
    std::mt19937 rng(9);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bad = good;
        for (int k = 0; k < 4; ++k) {
            bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
        }
        TVIBDUnitBaseInfo<1> reader;
        // The result is not checked, since random bytes may land in fields that leave the block
        // readable. The generator has a fixed seed, so a failing round can be repeated.
        reader.Read("", bad.data(), static_cast<int>(bad.size()));
    }
}

namespace {

// A block of n table rows that all name the one meter entry behind the table
// (or, with spread, n copies of that entry, one per row). Entry size 146.
std::vector<uint8_t> AliasedBlock(uint32_t n, bool spread = false)
{
    const std::vector<uint8_t> one = OneMeterBlock(1051, 0, 1);
    // Skips the 12-byte start and the single table row, which leaves the 126 bytes of head and
    // base.
    const std::vector<uint8_t> entry(one.begin() + 20, one.end());
    const uint32_t table = 12 + 8 * n;
    std::vector<uint8_t> b(table, 0);
    SysBufWriteI32(0, 480, &b[0]);
    SysBufWriteI32(0, 320, &b[4]);
    SysBufWriteU32(0, n, &b[8]);
    for (uint32_t i = 0; i < n; ++i) {
        // All offsets come first, then all sizes. For n = 2 with spread, the offsets 28 and 154
        // are at bytes 12 and 16, the sizes at 20 and 24, and the block ends at 280. Without
        // spread both rows say 28.
        SysBufWriteU32(0, table + (spread ? i * static_cast<uint32_t>(entry.size()) : 0), &b[12 + 4 * i]);
        SysBufWriteU32(0, static_cast<uint32_t>(entry.size()), &b[12 + 4 * n + 4 * i]);
    }
    for (uint32_t i = 0; i < (spread ? n : 1); ++i) {
        b.insert(b.end(), entry.begin(), entry.end());
    }
    return b;
}

int ReadBlock(const std::vector<uint8_t>& b)
{
    TVIBDUnitBaseInfo<1> reader;
    return reader.Read("", b.data(), static_cast<int>(b.size()));
}

} // namespace

TEST(VIUnitBaseInfo, TablesThatShareOrOverlapEntriesAreRefused)
{
    // Every row naming one record: refused however many rows there are.
    for (uint32_t n : {2u, 3u, 256u, 30000u}) {
        // Sharing makes a small block claim a lot: 30000 rows and one entry take 240138 bytes,
        // where 30000 separate entries would need over 3.7 million more.
        EXPECT_EQ(ReadBlock(AliasedBlock(n)), -1) << n;
    }
    // The same rows with an entry of their own each are a board.
    EXPECT_EQ(ReadBlock(AliasedBlock(3, true)), static_cast<int>(AliasedBlock(3, true).size()));

    // Offsets here are for the two-entry block, with entries at 28 and 154. An entry at 128 starts
    // inside the first, and a first size of 147 ends at 175, past 154. A second size of 147 ends
    // at 301, past the block's 280. A title of 20 units needs a base of 114 bytes in an entry that
    // has room for 74.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"second entry starts inside the first",
         [](std::vector<uint8_t>& b) { SysBufWriteU32(0, 12 + 16 + 100, &b[16]); }},
        {"first entry grows into the second", [](std::vector<uint8_t>& b) { SysBufWriteU32(0, 147, &b[20]); }},
        {"entry inside the offset table", [](std::vector<uint8_t>& b) { SysBufWriteU32(0, 20, &b[12]); }},
        {"entry shorter than a head and an empty base",
         [](std::vector<uint8_t>& b) { SysBufWriteU32(0, 125, &b[20]); }},
        {"entry reaching past the block", [](std::vector<uint8_t>& b) { SysBufWriteU32(0, 147, &b[24]); }},
        {"head size word below a head", [](std::vector<uint8_t>& b) { SysBufWriteU32(0, 0, &b[28 + 48]); }},
        {"base longer than its entry, reaching into the next",
         [](std::vector<uint8_t>& b) { SysBufWriteU16(0, 20, &b[28 + 52 + 8]); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = AliasedBlock(2, true);
        // The undamaged block must be readable first, otherwise the -1 below would not prove that
        // the damage caused it.
        ASSERT_GT(ReadBlock(b), 0) << c.what;
        c.damage(b);
        EXPECT_EQ(ReadBlock(b), -1) << c.what;
    }
}

TEST(VIUnitBaseInfo, CountIsBoundedByTheBlockAndByWhatABoardShows)
{
    // A count the block has no room for is refused before anything is
    // allocated: rows alone are not enough, each meter needs its entry.
    std::vector<uint8_t> rowsOnly(12 + 8 * 1000, 0);
    SysBufWriteU32(0, 1000, &rowsOnly[8]);
    EXPECT_EQ(ReadBlock(rowsOnly), -1);

    // A full board is written and read back; one meter more is refused.
    for (int n : {CVIUnitInfo::kMaxMeters, CVIUnitInfo::kMaxMeters + 1}) {
        std::vector<tagVIUnitMeterInfo_t> meters(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            InitMeterInfo(1051, _taguuid_t{static_cast<uint32_t>(i + 1), 0, 0, {}}, &meters[static_cast<size_t>(i)],
                          0.0f);
        }
        CVIUnitInfo info;
        // SetMeters and the writer take one meter more than the limit, which is what lets the test
        // build such a block. The limit is enforced by the reader.
        ASSERT_EQ(info.SetMeters(meters.data(), n), 0);
        TVIBDUnitBaseInfo<1> writer;
        writer.FromItem("", info);
        std::vector<uint8_t> b(static_cast<size_t>(writer.Size()), 0);
        ASSERT_EQ(writer.Write("", b.data()), static_cast<int>(b.size()));
        TVIBDUnitBaseInfo<1> reader;
        if (n <= CVIUnitInfo::kMaxMeters) {
            ASSERT_EQ(reader.Read("", b.data(), static_cast<int>(b.size())), static_cast<int>(b.size()));
            CVIUnitInfo back;
            ASSERT_EQ(reader.ToItem("", back), 0);
            EXPECT_EQ(back.GetMeterCount(), n);
            // Uuids are numbered from 1, so the last of n meters carries n. This shows that the
            // tail of the list was read, not just the count.
            EXPECT_EQ(back.GetMeters()[n - 1].uuid.Data1, static_cast<uint32_t>(n));
        } else {
            EXPECT_EQ(reader.Read("", b.data(), static_cast<int>(b.size())), -1);
        }
    }
}

TEST_F(VIUnit, BoardStopsTakingMetersWhenFull)
{
    // A full board, made in one step from a sync buffer whose block holds
    // the most meters a board takes.
    const int size = m_unit->CalcSyncPackDataSize();
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    int len = size;
    ASSERT_EQ(m_unit->PackSyncData(buf.data(), len), 0);
    VIUnitSyncHead head;
    ASSERT_GT(head.Read("", buf.data(), len), 0);
    const uint32_t at = head.GetBaseInfoOffset();
    CVIUnitInfo info;
    std::vector<tagVIUnitMeterInfo_t> meters(CVIUnitInfo::kMaxMeters);
    for (size_t i = 0; i < meters.size(); ++i) {
        InitMeterInfo(1051, _taguuid_t{static_cast<uint32_t>(i + 1), 0, 0, {}}, &meters[i], 0.0f);
    }
    ASSERT_EQ(info.SetMeters(meters.data(), CVIUnitInfo::kMaxMeters), 0);
    TVIBDUnitBaseInfo<1> writer;
    writer.FromItem("", info);
    std::vector<uint8_t> block(static_cast<size_t>(writer.Size()), 0);
    writer.Write("", block.data());
    // Cuts the empty board's own block off the packed buffer and appends the full one. The head
    // stores the block's size 8 bytes before the block begins, and that word has to match the new
    // length.
    buf.resize(at);
    SysBufWriteU32(0, static_cast<uint32_t>(block.size()), &buf[at - 8]);
    buf.insert(buf.end(), block.begin(), block.end());
    CVIUnit* full = new CVIUnit(m_folder.c_str(), &m_core->m_cfg);
    ASSERT_EQ(full->InitSyncUnit(buf.data(), static_cast<int>(buf.size()), UNIT_ATTR_NONE), 0);
    int count = 0;
    full->GetMeterCount(&count);
    ASSERT_EQ(count, CVIUnitInfo::kMaxMeters);

    CVIMeter* extra = NewMeter();
    // The full board refuses the meter even though the position is valid, and its list stays as it
    // was. The test still owns its reference and releases it either way.
    EXPECT_EQ(full->InsertMeter(0, extra), -1);
    extra->Release();
    full->GetMeterCount(&count);
    EXPECT_EQ(count, CVIUnitInfo::kMaxMeters);
    // With one meter fewer it takes one again, and its file reads back whole.
    EXPECT_EQ(full->RemoveMeterByIdx(0), 0);
    extra = NewMeter();
    EXPECT_EQ(full->InsertMeter(0, extra), 0);
    extra->Release();
    _taguuid_t uuid;
    full->GetUuid(&uuid);
    CVIUnit* again = new CVIUnit(m_folder.c_str(), &m_core->m_cfg);
    ASSERT_EQ(again->InitLocalUnit(*full->GetLocalUuid(), uuid), 0);
    again->GetMeterCount(&count);
    EXPECT_EQ(count, CVIUnitInfo::kMaxMeters);
    again->Release();
    full->Release();
}

TEST_F(VIUnit, DamagedSyncBufferLeavesTheBoardAlone)
{
    Insert(0);
    const int size = m_unit->CalcSyncPackDataSize();
    ASSERT_GT(size, 0);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    int len = size;
    ASSERT_EQ(m_unit->PackSyncData(buf.data(), len), 0);
    // Claim a second meter in the block (the base info is the buffer's tail).
    std::vector<uint8_t> bad = buf;
    // The block of a one-meter board is 146 bytes long, and its meter count is 8 bytes in. With a
    // count of 2 the table would run into the only entry.
    SysBufWriteU32(0, 2, &bad[bad.size() - 146 + 8]);
    const uint32_t v = Version();
    EXPECT_NE(m_unit->UpdateUnit(bad.data(), static_cast<int>(bad.size()), UNIT_ATTR_COPY), 0);
    EXPECT_EQ(Version(), v);
    int count = 0;
    m_unit->GetMeterCount(&count);
    EXPECT_EQ(count, 1);
    CVIUnit* other = new CVIUnit(m_folder.c_str(), &m_core->m_cfg);
    EXPECT_NE(other->InitSyncUnit(bad.data(), static_cast<int>(bad.size()), UNIT_ATTR_NONE), 0);
    // One byte short of the packed size is refused as well. The same object then accepts the
    // intact buffer, so a failed InitSyncUnit must leave the unit able to be initialised.
    EXPECT_NE(other->InitSyncUnit(buf.data(), size - 1, UNIT_ATTR_NONE), 0);
    EXPECT_EQ(other->InitSyncUnit(buf.data(), size, UNIT_ATTR_NONE), 0);
    other->GetMeterCount(&count);
    EXPECT_EQ(count, 1);
    other->Release();
}

TEST(VIUnitUninited, AnswersMinusOne)
{
    // The unit is never initialised, so no call here may depend on its folder or on the null
    // configuration.
    CVIUnit* unit = new CVIUnit("/tmp/none/", nullptr);
    tagVIDashBoard_t ext = {};
    int n = 0;
    IVIMeter* m = nullptr;
    _taguuid_t u = {};
    EXPECT_EQ(unit->GetExtInfo(&ext), -1);
    EXPECT_EQ(unit->SetExtInfo(&ext), -1);
    EXPECT_EQ(unit->GetMeterCount(&n), -1);
    EXPECT_EQ(unit->GetMeterByIdx(0, &m), -1);
    // The null output is checked before the state of the unit, so this gives -4 while the same
    // call with a valid output gives -1.
    EXPECT_EQ(unit->FindMeterIdx(u, nullptr), -4);
    EXPECT_EQ(unit->FindMeterIdx(u, &n), -1);
    EXPECT_EQ(unit->RemoveMeterById(u), -1);
    EXPECT_EQ(unit->ExchangeMeterByIdx(0, 1), -1);
    unit->Release();
}

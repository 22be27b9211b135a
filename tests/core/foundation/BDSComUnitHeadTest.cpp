// The unit heads (sync form and file form with picture attributes) and the kind
// peek, over the common unit info and a one-word base info.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FoundationTestDir.h"
#include "core/foundation/CUnitComInfo.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComKindPeekDataTool.h"
#include "core/foundation/TBDSComUnitHead.h"
#include "core/foundation/TBDSComUnitHeadWithPicAttr.h"

using namespace Obd2Core;

namespace {

// Adds one plain word to the common unit info, so that a test can tell the base info's trip apart
// from that of the head fields.
class CTestUnitInfo : public CUnitComInfo {
public:
    // The tests find this 3 again at byte 8 of a record and as the answer of the kind peek.
    CTestUnitInfo() : CUnitComInfo(3) {}
    uint32_t word = 0;
};

// A four-byte base info in the byte order picked by the template argument. Read and Write answer
// the number of bytes used, and ToItem and FromItem carry the word between the record side and the
// item.
template <uint32_t Order>
class TWordBaseInfo {
public:
    void Clear() { m_nWord = 0; }
    int Size() const { return 4; }
    int Write(const char*, uint8_t* buf)
    {
        SysBufWriteU32(GetByteOrderFlag(Order), m_nWord, buf);
        return 4;
    }
    int Read(const char*, const uint8_t* buf, int len)
    {
        // Clearing comes before the length test, so a short buffer answers -1 and leaves 0, not
        // the word of an earlier read.
        Clear();
        if (len < 4) {
            return -1;
        }
        m_nWord = SysBufReadU32(buf, GetByteOrderFlag(Order));
        return 4;
    }
    void ToItem(const char*, CTestUnitInfo& item) { item.word = m_nWord; }
    void FromItem(const char*, const CTestUnitInfo& item) { m_nWord = item.word; }

private:
    uint32_t m_nWord = 0;
};

using SyncHead = TBDSComUnitHead<CTestUnitInfo, 1u, 1u, 1u>;
using FileHead = TBDSComUnitHeadWithPicAttr<CTestUnitInfo, 1u, 1u, 0u>;
using SyncTool = TBDSComDataTool<SyncHead, TWordBaseInfo<1>, CTestUnitInfo, 0>;
using FileTool = TBDSComDataTool<FileHead, TWordBaseInfo<0>, CTestUnitInfo, 1>;
using KindPeek = TBDSComKindPeekDataTool<FileHead, 1>;

// The five title units and seven description units are the 10 and 14 bytes in the offset sums
// below, so a change to either text must be made there too. The two ids differ, as do the two
// versions, so swapped fields would be noticed.
void Fill(CTestUnitInfo& info)
{
    _taguuid_t id{};
    id.Data1 = 0x11223344;
    id.Data2 = 0x5566;
    id.Data3 = 0x7788;
    // Last of the 16 id bytes: with the id starting at byte 12 of a record, it lands at byte 27.
    id.Data4[7] = 0x99;
    _taguuid_t parent{};
    parent.Data1 = 0xA;
    info.SetUuid(id);
    info.SetParentUuid(parent);
    info.SetVersion(4);
    info.SetParentVersion(2);
    info.SetVehicleType(0x0102);
    info.SetAttr(4);
    info.SetTitle(u"Board");
    info.SetDesc(u"A board");
    info.SetSamplePicName(u"front");
    // This folder is not the one the tests read from, so a reader that gave back the old path
    // would fail the round trip.
    info.SetSamplePicFilePath("/old/unit/folder/a.png");
    info.word = 0xCAFE;
}

// Bytes of a unit record whose texts are longer than their fields (as a
// record from elsewhere may hold them), little-endian, with a base word.
std::vector<uint8_t> LongTextRecord(uint32_t version1, int n, int m, bool withPic)
{
    // The bytes are put together by hand and not by the writer, so the reader is held to the
    // layout itself. The text counts go into 16 bits, so n and m must stay below 65536.
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    u32(version1);
    u32(1);
    u32(3); // kind
    for (int i = 0; i < 32; ++i) b.push_back(static_cast<uint8_t>(i + 1)); // uuid, parent uuid
    u32(5);
    u32(6);
    u32(7);
    u16(static_cast<uint16_t>(n));
    for (int i = 0; i < n; ++i) u16(static_cast<uint16_t>('a' + i % 26));
    u16(static_cast<uint16_t>(m));
    for (int i = 0; i < m; ++i) u16(static_cast<uint16_t>('A' + i % 26));
    for (int i = 0; i < 32; ++i) u32(0);
    // The 196 fixed bytes are 12 for the leading words, 32 for the ids, 12 for versions and
    // vehicle type, 4 for the two text counts, 128 of zeros and 8 for size and offset. The picture
    // part adds 4 + 256 + 256 = 516.
    int headSize = 196 + 2 * n + 2 * m + (withPic ? 516 : 0);
    u32(4); // base-info size
    // The offset counts from the start of the record and equals the whole head: 70 and 600 units
    // give 196 + 140 + 1200 = 1536, or 2052 with the picture part.
    u32(static_cast<uint32_t>(headSize));
    if (withPic) {
        u32(1);
        for (int i = 0; i < 128; ++i) u16(i < 3 ? u"pic"[i] : 0);
        const char name[] = "a.png";
        for (int i = 0; i < 256; ++i) b.push_back(i < 5 ? static_cast<uint8_t>(name[i]) : 0);
    }
    u32(0xBEEF);
    return b;
}

class BDSComUnitHead : public ::testing::Test {
protected:
    CFoundationTestDir m_dir;
};

} // namespace

TEST_F(BDSComUnitHead, FileFormRoundTripRebuildsThePicturePath)
{
    CTestUnitInfo info;
    Fill(info);
    const std::string base = m_dir.Path() + "d/u/";
    const std::string path = base + "unit.db";
    ASSERT_EQ(FileTool::Write(base.c_str(), path.c_str(), info, 1), 0);
    std::vector<uint8_t> bytes = ReadBytes(path);
    // 196 + 10 + 14 + 516 = 736 bytes of head; the base word brings the file to 740.
    const int headSize = 196 + 2 * 5 + 2 * 7 + 516;
    ASSERT_EQ(static_cast<int>(bytes.size()), headSize + 4);
    EXPECT_EQ(LeU32(bytes, 8), 3u); // kind
    // The stored picture file name is the name part only.
    const size_t picFile = 196 + 10 + 14 + 4 + 256;
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[picFile]), "a.png");

    CTestUnitInfo back;
    ASSERT_EQ(FileTool::Read(base.c_str(), path.c_str(), back, 1), 0);
    EXPECT_EQ(std::memcmp(back.GetUuid(), info.GetUuid(), 16), 0);
    EXPECT_EQ(std::memcmp(back.GetParentUuid(), info.GetParentUuid(), 16), 0);
    EXPECT_EQ(back.GetVersion(), 4u);
    EXPECT_EQ(back.GetParentVersion(), 2u);
    EXPECT_EQ(back.GetVehicleType(), 0x0102u);
    EXPECT_EQ(back.GetAttr(), 4u);
    EXPECT_EQ(std::u16string(back.Title()), u"Board");
    EXPECT_EQ(std::u16string(back.Desc()), u"A board");
    EXPECT_EQ(std::u16string(back.SamplePicName()), u"front");
    // The reader puts the stored name directly behind the folder it was given, so that folder must
    // end in a slash.
    EXPECT_EQ(std::string(back.SamplePicFilePath()), base + "a.png");
    EXPECT_EQ(back.word, 0xCAFEu);

    EXPECT_EQ(KindPeek::GetKind(path.c_str()), 3u);
    // The peek on an open file must leave the position at 0, so that the caller can go on to read
    // the whole record from the same handle.
    FILE* f = SysFOpen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(KindPeek::GetKind(f), 3u);
    EXPECT_EQ(SysFTell(f), 0);
    SysFClose(f);
}

TEST_F(BDSComUnitHead, PictureFileNameRules)
{
    // Each row is written and read back with its own starting path in the reader's item. BASE/
    // stands for the test folder, whose name is known only at run time.
    struct Case {
        const char* stored; // picture path given to the writer
        const char* before; // the reader's item path before the read
        const char* after;
    } cases[] = {
        {"", "", ""},                                  // fresh load, no picture
        {"", "/kept/x.png", "/kept/x.png"},            // empty name: path unchanged
        {"C:\\pics\\a.png", "", "BASE/a.png"},        // name behind the last backslash
        {"a.png", "", "BASE/a.png"},
    };
    const std::string base = m_dir.Path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CTestUnitInfo info;
        Fill(info);
        info.SetSamplePicFilePath(c.stored);
        const std::string path = m_dir.File("p.db");
        ASSERT_EQ(FileTool::Write(base.c_str(), path.c_str(), info, 1), 0);
        CTestUnitInfo back;
        back.SetSamplePicFilePath(c.before);
        ASSERT_EQ(FileTool::Read(base.c_str(), path.c_str(), back, 1), 0);
        std::string want = c.after;
        // With 0 as its second argument, rfind looks at the start of the text alone, which makes
        // this a prefix test.
        if (want.rfind("BASE/", 0) == 0) {
            want = base + want.substr(5);
        }
        EXPECT_EQ(std::string(back.SamplePicFilePath()), want);
    }

    // A stored name that would leave the unit folder is ignored.
    CTestUnitInfo info;
    Fill(info);
    const int size = FileTool::GetSize(info);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    ASSERT_EQ(FileTool::Write(base.c_str(), buf.data(), info), 0);
    const size_t picFile = 196 + 10 + 14 + 4 + 256;
    for (const char* bad : {"..", "."}) {
        // The whole field is zeroed first, as a shorter name would otherwise keep the tail of the
        // one before: ".." copied over "a.png" would read "..png".
        std::memset(&buf[picFile], 0, 256);
        std::memcpy(&buf[picFile], bad, std::strlen(bad));
        CTestUnitInfo back;
        // The read as a whole still succeeds; the rejected name just leaves the item's path empty.
        ASSERT_EQ(FileTool::Read(base.c_str(), buf.data(), size, back), 0);
        EXPECT_STREQ(back.SamplePicFilePath(), "") << bad;
    }
}

TEST_F(BDSComUnitHead, LongTextsKeepTheirFirstUnitsAndTheBaseInfoIsStillFound)
{
    // 70 and 600 units are more than the 63 and 511 that the item keeps.
    std::vector<uint8_t> sync = LongTextRecord(1, 70, 600, false);
    CTestUnitInfo back;
    ASSERT_EQ(SyncTool::Read("", sync.data(), static_cast<int>(sync.size()), back), 0);
    std::u16string title(back.Title());
    ASSERT_EQ(title.size(), 63u);
    EXPECT_EQ(title[0], u'a');
    EXPECT_EQ(title[62], static_cast<char16_t>('a' + 62 % 26));
    EXPECT_EQ(std::u16string(back.Desc()).size(), 511u);
    // Finding this word shows that the dropped text was skipped too. Moving on by the kept units
    // alone would stop 2 * (7 + 89) = 192 bytes early.
    EXPECT_EQ(back.word, 0xBEEFu);
    EXPECT_EQ(back.GetVersion(), 5u);
    EXPECT_EQ(back.GetVehicleType(), 7u);

    // The same from a file with the picture part.
    std::vector<uint8_t> file = LongTextRecord(1, 70, 600, true);
    const std::string path = m_dir.File("long.db");
    WriteBytes(path, file);
    // The file was written as raw bytes, so it is committed before FileTool, which has the safe
    // check switched on, reads it.
    ASSERT_EQ(SysSafeFileCommit(path.c_str()), 1);
    for (int buffered = 0; buffered <= 1; ++buffered) {
        CTestUnitInfo fromFile;
        ASSERT_EQ(FileTool::Read(m_dir.Path().c_str(), path.c_str(), fromFile, buffered), 0);
        EXPECT_EQ(std::u16string(fromFile.Title()).size(), 63u);
        EXPECT_EQ(std::u16string(fromFile.Desc()).size(), 511u);
        EXPECT_EQ(std::u16string(fromFile.SamplePicName()), u"pic");
        EXPECT_EQ(std::string(fromFile.SamplePicFilePath()), m_dir.Path() + "a.png");
        // This 1 comes from the first word of the picture part.
        EXPECT_EQ(fromFile.GetAttr(), 1u);
        EXPECT_EQ(fromFile.word, 0xBEEFu);
    }

    // Version 2 is refused; the kind peek does not test the version.
    std::vector<uint8_t> v2 = LongTextRecord(2, 3, 3, false);
    CTestUnitInfo none;
    // An unknown version has its own answer, -20, apart from the -1 for a record that is cut
    // short.
    EXPECT_EQ(SyncTool::Read("", v2.data(), static_cast<int>(v2.size()), none), -20);
    EXPECT_EQ(KindPeek::GetKind(v2.data(), static_cast<int>(v2.size())), 3u);
}

TEST_F(BDSComUnitHead, SyncBufferIsLittleEndianWithSizeBeforeOffset)
{
    CTestUnitInfo info;
    Fill(info);
    const int size = SyncTool::GetSize(info);
    // The head is 196 + 10 + 14 = 220 bytes, which puts the size at 212, the offset at 216 and the
    // base word at 220.
    const int headSize = 196 + 2 * 5 + 2 * 7;
    ASSERT_EQ(size, headSize + 4);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    ASSERT_EQ(SyncTool::Write("", buf.data(), info), 0);
    EXPECT_EQ(LeU32(buf, 0), 1u);
    EXPECT_EQ(LeU32(buf, 8), 3u);
    EXPECT_EQ(LeU32(buf, 12), 0x11223344u);
    EXPECT_EQ(buf[16], 0x66); // u16 low byte first
    EXPECT_EQ(buf[27], 0x99); // single bytes in order
    EXPECT_EQ(LeU32(buf, 44), 4u);
    EXPECT_EQ(buf[56], 5); // title length
    EXPECT_EQ(buf[58], 'B');
    EXPECT_EQ(LeU32(buf, static_cast<size_t>(headSize - 8)), 4u);                              // size
    EXPECT_EQ(LeU32(buf, static_cast<size_t>(headSize - 4)), static_cast<uint32_t>(headSize)); // offset
    EXPECT_EQ(LeU32(buf, static_cast<size_t>(headSize)), 0xCAFEu);
    EXPECT_EQ(KindPeek::GetKind(buf.data(), size), 3u);

    // Every cut of the record is refused, read from an exact-size block.
    for (int len = 0; len < size; ++len) {
        // In a block of exactly len bytes, a read past the end leaves the allocation, where a
        // memory checker can see it. Length 0 still asks for one byte, because malloc(0) may
        // return null.
        uint8_t* exact = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(len > 0 ? len : 1)));
        if (len > 0) {
            std::memcpy(exact, buf.data(), static_cast<size_t>(len));
        }
        CTestUnitInfo back;
        EXPECT_EQ(SyncTool::Read("", exact, len, back), -1) << len;
        std::free(exact);
    }
    // A title count reaching past the end is refused.
    std::vector<uint8_t> bad = buf;
    // The count becomes 0xFFFF, so the title would claim 131070 bytes of a 224-byte record.
    bad[56] = 0xFF;
    bad[57] = 0xFF;
    CTestUnitInfo back;
    EXPECT_EQ(SyncTool::Read("", bad.data(), static_cast<int>(bad.size()), back), -1);
}

TEST_F(BDSComUnitHead, KindPeekOnAFileThatFailsItsSafeCheckGivesZero)
{
    CTestUnitInfo info;
    Fill(info);
    const std::string path = m_dir.File("k.db");
    ASSERT_EQ(FileTool::Write("", path.c_str(), info, 1), 0);
    std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_FALSE(bytes.empty());
    // One byte is taken off the end, so the kind at byte 8 stays intact and a 0 from the peek can
    // come only from the check.
    bytes.pop_back();
    WriteBytes(path, bytes);
    // remove returns false and does not throw when there is no such file.
    std::filesystem::remove(path + ".sto");
    EXPECT_EQ(KindPeek::GetKind(path.c_str()), 0u);
    EXPECT_EQ(KindPeek::GetKind(m_dir.File("none.db").c_str()), 0u);
    // Without the check the kind is still there.
    EXPECT_EQ((TBDSComKindPeekDataTool<FileHead, 0>::GetKind(path.c_str())), 3u);
}

// The binary record store on a test record kind: path, file and buffer forms,
// buffered and unbuffered, the version test, the safe mode, and refusal of
// truncated and malformed records without reading past their end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FoundationTestDir.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "core/foundation/TBDSComHeadSimple.h"

using namespace Obd2Core;

namespace {

// The in-memory item of the test record kind.
struct CTestItem {
    int32_t value = 0;
    std::vector<uint16_t> list;
    char path[SYS_MAX_PATH] = {};
    uint32_t headExtra = 0; // carried by the extended head only
};

// Base info: u32 value, u32 count, count u16, 32-byte file name.
template <uint32_t Order>
class TTestBaseInfo {
public:
    // Clear can run in the constructor because the member initialisers have already set the array
    // pointer to null, and deleting null does nothing.
    TTestBaseInfo() { Clear(); }
    ~TTestBaseInfo() { Clear(); }
    void Clear()
    {
        delete[] m_pList;
        m_pList = nullptr;
        m_nValue = 0;
        m_nCount = 0;
        std::memset(m_szName, 0, sizeof(m_szName));
    }
    // Depends on the current count, so it is right only after FromItem or a successful Read. Four
    // elements give 8 + 8 + 32 = 48 bytes.
    int Size() const { return 8 + 2 * static_cast<int>(m_nCount) + 32; }
    // Takes no buffer length: the caller has to provide Size() bytes. The name follows the list
    // directly, so its position moves with the element count.
    int Write(const char*, uint8_t* buf)
    {
        int32_t flag = GetByteOrderFlag(Order);
        SysBufWriteU32(flag, m_nValue, buf);
        SysBufWriteU32(flag, m_nCount, buf + 4);
        SysBufWriteU16Array(flag, m_pList, static_cast<int32_t>(m_nCount), buf + 8);
        std::memcpy(buf + 8 + 2 * m_nCount, m_szName, 32);
        return Size();
    }
    int Read(const char*, const uint8_t* buf, int len)
    {
        // Clearing before the checks means a refused read leaves an empty object and not the
        // content of an earlier record.
        Clear();
        int32_t flag = GetByteOrderFlag(Order);
        if (len < 8) {
            return -1;
        }
        uint32_t count = SysBufReadU32(buf + 4, flag);
        if (count > static_cast<uint32_t>(len - 8 - 32) / 2) {
            return -1; // the count reaches past the block
        }
        m_nValue = SysBufReadU32(buf, flag);
        m_nCount = count;
        // The extra element keeps the array allocated with a non-zero length even when the count
        // is zero.
        m_pList = new uint16_t[count + 1];
        SysBufReadU16Array(buf + 8, m_pList, static_cast<int32_t>(count), flag);
        std::memcpy(m_szName, buf + 8 + 2 * count, 32);
        // The 32 bytes come from outside and may lack a terminator, and ToItem prints them as a
        // string.
        m_szName[31] = 0;
        // Returns the bytes the record used, which can be fewer than len.
        return Size();
    }
    int ToItem(const char* base, CTestItem& item)
    {
        item.value = static_cast<int32_t>(m_nValue);
        item.list.assign(m_pList, m_pList + m_nCount);
        // An empty name leaves the item's path as it was, so the base folder alone never ends up
        // there as a path.
        if (m_szName[0] != 0) {
            std::snprintf(item.path, sizeof(item.path), "%s%s", base, m_szName);
        }
        return 0;
    }
    int FromItem(const char*, const CTestItem& item)
    {
        Clear();
        m_nValue = static_cast<uint32_t>(item.value);
        m_nCount = static_cast<uint32_t>(item.list.size());
        m_pList = new uint16_t[m_nCount + 1];
        std::copy(item.list.begin(), item.list.end(), m_pList);
        // Only the file name is stored: "/elsewhere/pic.png" becomes "pic.png", and a path without
        // a slash is kept whole. ToItem puts the current base folder in front, so a record can be
        // read under another folder than the one it was made for.
        const char* slash = std::strrchr(item.path, '/');
        SysStrCpy(m_szName, 32, slash != nullptr ? slash + 1 : item.path);
        return 0;
    }

private:
    uint32_t m_nValue = 0;
    uint32_t m_nCount = 0;
    uint16_t* m_pList = nullptr;
    char m_szName[32] = {};
};

// The same with its own unbuffered file forms.
class CTestFileBaseInfo : public TTestBaseInfo<0> {
public:
    using TTestBaseInfo<0>::Read;
    using TTestBaseInfo<0>::Write;
    // Declaring Write and Read here would hide the inherited buffer forms; the using lines keep
    // them visible, and both file forms call them.
    int Write(const char* base, FILE* file)
    {
        ++s_nFileWrites;
        std::vector<uint8_t> buf(static_cast<size_t>(Size()));
        int n = Write(base, buf.data());
        return SysFWrite(buf.data(), n, file);
    }
    int Read(const char* base, FILE* file, int len)
    {
        ++s_nFileReads;
        std::vector<uint8_t> buf(static_cast<size_t>(len));
        // A short read is refused before parsing, so the rest of the buffer is not taken for
        // record content.
        if (SysFRead(buf.data(), len, file) != len) {
            return -1;
        }
        return Read(base, buf.data(), len);
    }
    // The counters are shared by all objects of the class, because the tool makes its own
    // base-info objects that the test cannot reach. A test has to reset them before it counts.
    static int s_nFileWrites;
    static int s_nFileReads;
};
int CTestFileBaseInfo::s_nFileWrites = 0;
int CTestFileBaseInfo::s_nFileReads = 0;

// An extended head: the 16 bytes plus one u32 taken from the item.
class CTestExtHead : public TBDSComHead<CTestItem, 1u, 1u, 0u> {
    using Base = TBDSComHead<CTestItem, 1u, 1u, 0u>;

public:
    // This size is also written to the record as the offset of the base info, so it has to agree
    // with the 20 bytes that Write and Read handle.
    int GetHeadSize() override { return 20; }
    void Reset() override
    {
        Base::Reset();
        m_nExtra = 0;
    }
    int Write(const char* base, uint8_t* buf) override
    {
        Base::Write(base, buf);
        SysBufWriteU32(GetByteOrderFlag(0), m_nExtra, buf + 16);
        return 20;
    }
    int Read(const char* base, const uint8_t* buf, int len) override
    {
        // The base class needs only its own 16 bytes, so the length is tested again before the
        // extra field at bytes 16 to 19 is read.
        if (Base::Read(base, buf, len) < 0 || len < 20) {
            return -1;
        }
        m_nExtra = SysBufReadU32(buf + 16, GetByteOrderFlag(0));
        return 20;
    }
    int ToItem(const char*, CTestItem& item) override
    {
        item.headExtra = m_nExtra;
        return 0;
    }
    int FromItem(const char*, const CTestItem& item) override
    {
        m_nExtra = item.headExtra;
        return 0;
    }

private:
    uint32_t m_nExtra = 0;
};

using Head0 = TBDSComHead<CTestItem, 1u, 1u, 0u>;
using Head1 = TBDSComHead<CTestItem, 1u, 1u, 1u>;
using SafeTool = TBDSComDataTool<Head0, TTestBaseInfo<0>, CTestItem, 1>;
using PlainTool = TBDSComDataTool<Head0, TTestBaseInfo<0>, CTestItem, 0>;
using SyncTool = TBDSComDataTool<Head1, TTestBaseInfo<1>, CTestItem, 0>;
using FileFormTool = TBDSComDataTool<Head0, CTestFileBaseInfo, CTestItem, 1>;
using ExtTool = TBDSComDataTool<CTestExtHead, TTestBaseInfo<0>, CTestItem, 1>;
using SimpleTool = TBDSComDataTool<TBDSComHeadSimple<CTestItem, 1u>, TTestBaseInfo<1>, CTestItem, 0>;

// The values are chosen to show errors: a negative number, a 16-bit value with two different bytes
// and the largest 16-bit value. The default path lies outside every test folder, so a path that
// was stored whole would be noticed.
CTestItem Sample(const char* path = "/elsewhere/pic.png")
{
    CTestItem item;
    item.value = -123456;
    item.list = {1, 2, 0xBEEF, 65535};
    SysStrCpy(item.path, SYS_MAX_PATH, path);
    item.headExtra = 77;
    return item;
}

// Leaves out path and headExtra, since the path is rebuilt from the base folder and the extra
// field survives only with the extended head.
void ExpectSameContent(const CTestItem& got, const CTestItem& want)
{
    EXPECT_EQ(got.value, want.value);
    EXPECT_EQ(got.list, want.list);
}

class BDSComDataTool : public ::testing::Test {
protected:
    CFoundationTestDir m_dir;
};

} // namespace

// Writes one item through each form and compares the bytes as well as the items, so the forms have
// to agree on one format and not merely read back what they wrote themselves.
TEST_F(BDSComDataTool, RoundTripsThroughPathFileAndBufferForms)
{
    const CTestItem item = Sample();
    const std::string base = m_dir.Path() + "u/";
    const std::string path = base + "rec.db";

    for (int buffered = 0; buffered <= 1; ++buffered) {
        SCOPED_TRACE(buffered);
        ASSERT_EQ(SafeTool::Write(base.c_str(), path.c_str(), item, buffered), 0);
        // Safe mode, the last template argument, leaves a check file and a backup copy beside the
        // record.
        EXPECT_TRUE(Exists(path + ".crc"));
        EXPECT_TRUE(Exists(path + ".sto"));
        CTestItem back;
        ASSERT_EQ(SafeTool::Read(base.c_str(), path.c_str(), back, buffered), 0);
        ExpectSameContent(back, item);
        EXPECT_EQ(std::string(back.path), base + "pic.png"); // rebuilt from the base folder
    }

    // Head layout on disk: 1, 1, offset 16, base-info size.
    std::vector<uint8_t> bytes = ReadBytes(path);
    const int size = SafeTool::GetSize(item);
    ASSERT_EQ(static_cast<int>(bytes.size()), size);
    // Head 16, value and count 8, four elements 8, name 32: 64 bytes in all.
    EXPECT_EQ(size, 16 + 8 + 2 * 4 + 32);
    EXPECT_EQ(LeU32(bytes, 0), 1u);
    EXPECT_EQ(LeU32(bytes, 4), 1u);
    EXPECT_EQ(LeU32(bytes, 8), 16u);
    EXPECT_EQ(LeU32(bytes, 12), static_cast<uint32_t>(size - 16));

    // Buffer form: the same bytes.
    std::vector<uint8_t> buf(static_cast<size_t>(size), 0xCC);
    ASSERT_EQ(PlainTool::Write(base.c_str(), buf.data(), item), 0);
    EXPECT_EQ(buf, bytes);
    CTestItem fromBuf;
    ASSERT_EQ(PlainTool::Read(base.c_str(), buf.data(), size, fromBuf), 0);
    ExpectSameContent(fromBuf, item);
    std::vector<uint8_t> small(static_cast<size_t>(size - 1));
    // The form that is told the buffer length refuses one byte too few with -4.
    EXPECT_EQ(PlainTool::Write(base.c_str(), small.data(), size - 1, item), -4);

    // Two records one after the other in one open file.
    const std::string twoPath = m_dir.File("two.db");
    FILE* f = SysFOpen(twoPath.c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    CTestItem second = Sample("b.png");
    second.value = 9;
    // The first record is written buffered and read unbuffered, the second the other way round.
    // The second read also needs the first to stop exactly at the end of its record.
    EXPECT_EQ(PlainTool::Write("", f, item, 1), 0);
    EXPECT_EQ(PlainTool::Write("", f, second, 0), 0);
    // Besides going back to the first record, the seek is required by the C library between
    // writing and reading on the same stream.
    SysFSeek(f, 0, 0);
    CTestItem r1, r2;
    EXPECT_EQ(PlainTool::Read("", f, r1, 0), 0);
    EXPECT_EQ(PlainTool::Read("", f, r2, 1), 0);
    SysFClose(f);
    ExpectSameContent(r1, item);
    EXPECT_EQ(r2.value, 9);
    EXPECT_STREQ(r2.path, "b.png");
}

TEST_F(BDSComDataTool, UnbufferedFormsUseTheBaseInfosOwnFileOperations)
{
    const CTestItem item = Sample();
    const std::string path = m_dir.File("unbuf.db");
    CTestFileBaseInfo::s_nFileWrites = 0;
    CTestFileBaseInfo::s_nFileReads = 0;
    ASSERT_EQ(FileFormTool::Write("", path.c_str(), item, 0), 0);
    EXPECT_EQ(CTestFileBaseInfo::s_nFileWrites, 1);
    CTestItem back;
    ASSERT_EQ(FileFormTool::Read("", path.c_str(), back, 0), 0);
    EXPECT_EQ(CTestFileBaseInfo::s_nFileReads, 1);
    ExpectSameContent(back, item);
    // The buffered forms of the same tool read the same file.
    CTestItem again;
    ASSERT_EQ(FileFormTool::Read("", path.c_str(), again, 1), 0);
    // Still 1: the buffered form parsed the file through the inherited buffer Read.
    EXPECT_EQ(CTestFileBaseInfo::s_nFileReads, 1);
    ExpectSameContent(again, item);
}

// Shows that the head type decides where the base info starts. The tool follows the offset in the
// record: 20 with the extended head and 8 with the simple one.
TEST_F(BDSComDataTool, ExtendedAndSimpleHeads)
{
    CTestItem item = Sample();
    const std::string path = m_dir.File("ext.db");
    ASSERT_EQ(ExtTool::Write("", path.c_str(), item, 1), 0);
    std::vector<uint8_t> bytes = ReadBytes(path);
    EXPECT_EQ(LeU32(bytes, 8), 20u); // the extended head's size is the offset
    EXPECT_EQ(LeU32(bytes, 16), 77u);
    CTestItem back;
    ASSERT_EQ(ExtTool::Read("", path.c_str(), back, 0), 0);
    EXPECT_EQ(back.headExtra, 77u);
    ExpectSameContent(back, item);
    CTestItem headOnly;
    ASSERT_EQ(ExtTool::ReadHead("", path.c_str(), headOnly), 0);
    EXPECT_EQ(headOnly.headExtra, 77u);
    EXPECT_TRUE(headOnly.list.empty()); // the base info is not read

    // The 8-byte simple head: size, then offset 8; no version to test.
    const int size = SimpleTool::GetSize(item);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    ASSERT_EQ(SimpleTool::Write("", buf.data(), item), 0);
    // The simple head holds the base-info size first, here 56 - 8 = 48, where the full head has
    // its version.
    EXPECT_EQ(LeU32(buf, 0), static_cast<uint32_t>(size - 8));
    EXPECT_EQ(LeU32(buf, 4), 8u);
    CTestItem simple;
    ASSERT_EQ(SimpleTool::Read("", buf.data(), size, simple), 0);
    ExpectSameContent(simple, item);
}

// Only the first word decides: 0 and 1 are read, higher values give -20. A 7 in the second word is
// accepted.
TEST_F(BDSComDataTool, VersionTest)
{
    const CTestItem item = Sample();
    const std::string path = m_dir.File("ver.db");
    ASSERT_EQ(PlainTool::Write("", path.c_str(), item, 1), 0);
    std::vector<uint8_t> bytes = ReadBytes(path);

    struct Case {
        uint32_t word1, word2;
        // 0xFFFFFFFF must be refused as well, so the version has to be compared unsigned; as a
        // signed number it would be -1 and pass as older than 1.
        int result;
    } cases[] = {{0, 1, 0}, {1, 7, 0}, {2, 1, -20}, {0xFFFFFFFF, 1, -20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word1);
        std::vector<uint8_t> b = bytes;
        PutLeU32(b, 0, c.word1);
        PutLeU32(b, 4, c.word2);
        WriteBytes(path, b);
        CTestItem back;
        // A marker that no record here contains, so a refused read that still wrote to the item
        // would show.
        back.value = 5;
        EXPECT_EQ(PlainTool::Read("", path.c_str(), back, 1), c.result);
        EXPECT_EQ(PlainTool::Read("", b.data(), static_cast<int>(b.size()), back), c.result);
        EXPECT_EQ(PlainTool::ReadHead("", path.c_str(), back), c.result);
        if (c.result != 0) {
            EXPECT_EQ(back.value, 5); // nothing reached the item
        }
        // On an open file the refusal keeps the position.
        FILE* f = SysFOpen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(PlainTool::Read("", f, back, 0), c.result);
        if (c.result != 0) {
            // With the position unchanged, the caller can still read the same record in another
            // way.
            EXPECT_EQ(SysFTell(f), 0);
        }
        SysFClose(f);
    }
    // A new write replaces the refused file with version 1.
    ASSERT_EQ(PlainTool::Write("", path.c_str(), item, 0), 0);
    EXPECT_EQ(LeU32(ReadBytes(path), 0), 1u);
}

// Damages the record in several ways and checks when the backup is used. The order matters: a
// successful safe read repairs the file, so each case has to damage it again.
TEST_F(BDSComDataTool, SafeModeRestoresADamagedFileFromItsBackup)
{
    const std::string path = m_dir.File("safe.db");
    CTestItem item = Sample();
    ASSERT_EQ(SafeTool::Write("", path.c_str(), item, 1), 0);
    std::vector<uint8_t> good = ReadBytes(path);

    // A crash in the middle of the next save left a short file.
    std::vector<uint8_t> damaged(good.begin(), good.begin() + 10);
    WriteBytes(path, damaged);
    CTestItem back;
    ASSERT_EQ(SafeTool::Read("", path.c_str(), back, 1), 0);
    ExpectSameContent(back, item);
    EXPECT_EQ(ReadBytes(path), good); // restored in place

    // Without safe mode the same damage is a malformed record.
    WriteBytes(path, damaged);
    // The plain tool ignores the backup that still lies beside the file.
    EXPECT_EQ(PlainTool::Read("", path.c_str(), back, 1), -1);

    // Bytes 4-15 flipped keep the first byte and the size, which is all the
    // check value sees: the refused content still falls back to the backup.
    ASSERT_EQ(SafeTool::Write("", path.c_str(), item, 1), 0);
    std::vector<uint8_t> flipped = good;
    // The version word stays intact, so the version test passes. The offset of 16 turns into
    // 0xFFFFFFEF, and the record is refused for that.
    for (int i = 4; i < 16; ++i) flipped[static_cast<size_t>(i)] ^= 0xFF;
    WriteBytes(path, flipped);
    ASSERT_EQ(SafeTool::Read("", path.c_str(), back, 1), 0);
    ExpectSameContent(back, item);
    EXPECT_EQ(ReadBytes(path), good);

    // Damaged with no backup: -1, damaged. Missing entirely: -9 in both modes,
    // which only then means "nothing stored".
    WriteBytes(path, damaged);
    std::filesystem::remove(path + ".sto");
    // This code has to differ from that of a missing file, or a caller would take a damaged store
    // for an empty one and could write over it.
    EXPECT_EQ(SafeTool::Read("", path.c_str(), back, 1), -1);
    EXPECT_TRUE(BDSReadIsDamaged(-1));
    EXPECT_EQ(ReadBytes(path), damaged);  // not touched by the read
    const std::string missing = m_dir.File("missing.db");
    EXPECT_EQ(SafeTool::Read("", missing.c_str(), back, 1), -9);
    EXPECT_FALSE(BDSReadIsDamaged(-9));
    EXPECT_EQ(PlainTool::Read("", missing.c_str(), back, 1), -9);
    EXPECT_EQ(PlainTool::ReadHead("", missing.c_str(), back), -9);

    // Opening for writing fails: a file stands where a folder is needed.
    WriteBytes(m_dir.File("blocker"), {1, 2, 3});
    const std::string blocked = m_dir.File("blocker/inner.db");
    EXPECT_EQ(SafeTool::Write("", blocked.c_str(), item, 1), -1);
    // The cast selects the path form; a bare nullptr would fit the open-file form equally well.
    EXPECT_EQ(SafeTool::Write("", static_cast<const char*>(nullptr), item, 1), -4);
}

// Tries all 64 lengths from 0 to 63. From 16 bytes on the head is complete but still promises 48
// bytes of base info, so the refusal has to come from comparing that promise with the length.
TEST_F(BDSComDataTool, TruncatedBuffersAndFilesAreRefusedWithoutReadingPastTheirEnd)
{
    const CTestItem item = Sample();
    const int size = PlainTool::GetSize(item);
    std::vector<uint8_t> full(static_cast<size_t>(size));
    ASSERT_EQ(PlainTool::Write("", full.data(), item), 0);
    const std::string path = m_dir.File("cut.db");

    // Every cut of the record: a heap block of exactly that many bytes, so any
    // read past its end is caught by the address sanitizer.
    for (int len = 0; len < size; ++len) {
        SCOPED_TRACE(len);
        std::vector<uint8_t> cut(full.begin(), full.begin() + len);
        // Zero bytes still get a block of one, so that length 0 is tried with a real pointer; the
        // null pointer has its own check at the end.
        uint8_t* exact = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(len > 0 ? len : 1)));
        if (len > 0) {
            std::memcpy(exact, cut.data(), cut.size());
        }
        CTestItem back;
        back.value = 5;
        EXPECT_EQ(PlainTool::Read("", exact, len, back), -1);
        EXPECT_EQ(back.value, 5);
        std::free(exact);

        WriteBytes(path, cut);
        EXPECT_EQ(PlainTool::Read("", path.c_str(), back, 1), -1);
        EXPECT_EQ(PlainTool::Read("", path.c_str(), back, 0), -1);
    }
    CTestItem none;
    EXPECT_EQ(PlainTool::Read("", static_cast<const uint8_t*>(nullptr), size, none), -1);
}

TEST_F(BDSComDataTool, OversizedCountsSizesAndOffsetsAreRefused)
{
    const CTestItem item = Sample();
    const int size = PlainTool::GetSize(item);
    std::vector<uint8_t> full(static_cast<size_t>(size));
    ASSERT_EQ(PlainTool::Write("", full.data(), item), 0);
    const std::string path = m_dir.File("big.db");

    // Each case overwrites one word of a good 64-byte record. Several are chosen to wrap in 32
    // bits: offset 0xFFFFFFFF plus 48 is 47, size 0xFFFFFFF0 plus 16 is 0, and 0x80000000 elements
    // of two bytes are 0 bytes. A bounds test that adds or multiplies without care would accept
    // them.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"base-info size one past the end", 12, static_cast<uint32_t>(size - 16 + 1)},
        {"base-info size huge", 12, 0xFFFFFFF0u},
        {"offset past the end", 8, static_cast<uint32_t>(size)},
        {"offset huge", 8, 0xFFFFFFFFu},
        {"offset inside the head", 8, 4},
        {"element count past the block", 16 + 4, 1000},
        {"element count wraps", 16 + 4, 0x80000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = full;
        PutLeU32(bad, c.at, c.value);
        CTestItem back;
        back.value = 5;
        EXPECT_EQ(PlainTool::Read("", bad.data(), static_cast<int>(bad.size()), back), -1);
        WriteBytes(path, bad);
        EXPECT_EQ(PlainTool::Read("", path.c_str(), back, 1), -1);
        EXPECT_EQ(PlainTool::Read("", path.c_str(), back, 0), -1);
        EXPECT_EQ(back.value, 5);
    }
    // A buffer longer than the record is fine: the head says where it ends.
    std::vector<uint8_t> longer = full;
    // The extra 100 bytes are not zero, so reading them as content would change the item.
    longer.resize(full.size() + 100, 0xAB);
    CTestItem back;
    EXPECT_EQ(PlainTool::Read("", longer.data(), static_cast<int>(longer.size()), back), 0);
    ExpectSameContent(back, item);
}

// Order 1 is little-endian, 2 is big-endian and 0 follows the host. The sync form uses order 1 for
// head and base info alike, so a buffer can pass between hosts of different byte order.
TEST_F(BDSComDataTool, SyncFormIsLittleEndianOnEveryHost)
{
    EXPECT_EQ(GetByteOrderFlag(1), 0);
    EXPECT_EQ(GetByteOrderFlag(0), SysIsBigEndian());
    EXPECT_EQ(GetByteOrderFlag(2), 1);
    const CTestItem item = Sample();
    const int size = SyncTool::GetSize(item);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    ASSERT_EQ(SyncTool::Write("", buf.data(), item), 0);
    EXPECT_EQ(LeU32(buf, 8), 16u);
    EXPECT_EQ(LeU32(buf, 16), static_cast<uint32_t>(-123456));
    // The third list element: 16 bytes of head, 8 of value and count, then two elements of 2 bytes
    // each.
    EXPECT_EQ(buf[16 + 8 + 4], 0xEF); // 0xBEEF, low byte first
    EXPECT_EQ(buf[16 + 8 + 5], 0xBE);
}

// The data pack reader on packs that are cut short, inconsistent or carry
// names that would leave the pack folder, and on targets it cannot write.

#include <gtest/gtest.h>

#include <cstring>

#include "online/core/device/COLPackDataInfo.h"
#include "online/core/device/COLPackDataVerInfo.h"
#include "tests/online/core/device/PackTestKit.h"

namespace PackTest {
namespace {

class PackDataReaderTest : public PackFixture {
protected:
    int Read(const std::vector<uint8_t>& bytes)
    {
        Ship(bytes);
        info.Clear();
        return info.ReadFile(m_pack.c_str(), m_src.c_str());
    }

    // Every file below the root lies either at the shipped pack or below "pack/".
    void ExpectNothingOutsideThePackFolder()
    {
        for (const auto& [name, bytes] : Tree(m_root)) {
            (void)bytes;
            EXPECT_TRUE(name == "app/logic_pack.db" || name.rfind("work/pack/", 0) == 0) << name;
        }
    }

    COLPackDataInfo info;
};

// Offsets inside SmallPack's record: head 16, version 4, then the first entry.
constexpr size_t kFirstEntry = 20;

TEST_F(PackDataReaderTest, PackCutAnywhereIsRefusedAndNeverReadPastItsEnd)
{
    const std::vector<uint8_t> whole = SmallPack(1).Build();
    // Inside the head, the version, a name, a size, content, a list count and
    // the last byte; the head's length is made to match so that the body
    // itself runs short.
    const size_t cuts[] = {3, 15, 18, kFirstEntry + 100, kFirstEntry + 258, kFirstEntry + 262,
                           whole.size() - 40, whole.size() - 1};
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
        EXPECT_EQ(Read(bytes), -20);
        if (cut > 16) {
            const uint32_t body = static_cast<uint32_t>(cut - 16);
            std::memcpy(bytes.data() + 12, &body, 4);
            EXPECT_EQ(Read(bytes), -20);
        }
        EXPECT_EQ(info.GetVersion(), 0u);
        EXPECT_EQ(info.GetConfigFile()[0], 0);
    }
    ExpectNothingOutsideThePackFolder();
}

TEST_F(PackDataReaderTest, CountsAndSizesBeyondTheFileAreRefused)
{
    const std::vector<uint8_t> whole = SmallPack(1).Build();
    // Position of list 1's count: behind the three named files.
    size_t pos = kFirstEntry;
    for (int i = 0; i < 3; ++i) {
        uint32_t size;
        std::memcpy(&size, whole.data() + pos + 256, 4);
        pos += 260 + size;
    }
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    const Case cases[] = {
        {"first size beyond the file", kFirstEntry + 256, 0x7FFFFFF0u},
        {"first size all ones", kFirstEntry + 256, 0xFFFFFFFFu},
        {"list count all ones", pos, 0xFFFFFFFFu},
        {"list count one too many", pos, 3u},
        {"base info longer than the file", 12, static_cast<uint32_t>(whole.size())},
        {"base info offset beyond the file", 8, 0x10000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = whole;
        std::memcpy(bytes.data() + c.at, &c.value, 4);
        EXPECT_EQ(Read(bytes), -20);
    }
    ExpectNothingOutsideThePackFolder();
}

TEST_F(PackDataReaderTest, NamesThatWouldLeaveThePackFolderMakeThePackInconsistent)
{
    const std::string unterminated(256, 'a');
    const char* names[] = {"../escaped.txt", "units/../../escaped.txt", "/tmp/escaped.txt", "\\escaped.txt",
                           "units\\..\\..\\escaped.txt", "a..b", "..", ""};
    for (const std::string& name : std::vector<std::string>(std::begin(names), std::end(names))) {
        SCOPED_TRACE(name);
        kv_pack::CLogicPackWriter pack = SmallPack(1);
        pack.AddListEntry(kv_pack::CLogicPackWriter::LIST_2, {name, Bytes("escaped")});
        EXPECT_EQ(Read(pack.Build()), -20);
    }
    kv_pack::CLogicPackWriter pack = SmallPack(1);
    pack.AddListEntry(kv_pack::CLogicPackWriter::LIST_2, {unterminated, Bytes("x")});
    EXPECT_EQ(Read(pack.Build()), -20);
    ExpectNothingOutsideThePackFolder();
    EXPECT_FALSE(Exists("/tmp/escaped.txt"));
}

TEST_F(PackDataReaderTest, PathThatWouldNotFitIsRefusedNotCut)
{
    // A base of 400 bytes and a name of 120: the joined path needs 520.
    const std::string base = m_pack + std::string(400 - m_pack.size() - 1, 'd') + "/";
    kv_pack::CLogicPackWriter pack = SmallPack(1);
    pack.AddListEntry(kv_pack::CLogicPackWriter::LIST_2, {std::string(120, 'n'), Bytes("long")});
    Ship(pack.Build());
    EXPECT_EQ(info.ReadFile(base.c_str(), m_src.c_str()), -20);
    for (const auto& [name, bytes] : Tree(m_pack)) {
        (void)bytes;
        EXPECT_EQ(name.find("nnnnnnnnnn"), std::string::npos) << name;
    }
}

TEST_F(PackDataReaderTest, TargetThatCannotBeCreatedIsSkippedAndTheRestIsRead)
{
    kv_pack::CLogicPackWriter pack = SmallPack(1);
    pack.AddListEntry(kv_pack::CLogicPackWriter::LIST_2, {"blocker", Bytes("a file")});
    pack.AddListEntry(kv_pack::CLogicPackWriter::LIST_2, {"blocker/inside.bin", Pattern(5000, 9)});
    pack.AddListEntry(kv_pack::CLogicPackWriter::LIST_2, {"after.bin", Pattern(3000, 8)});
    EXPECT_EQ(Read(pack.Build()), -1);
    EXPECT_EQ(info.GetUnwrittenCount(), 1);
    EXPECT_EQ(ReadAll(m_pack + "after.bin"), Pattern(3000, 8));
    EXPECT_EQ(info.GetListCount(COLPackDataInfo::LIST_2), 3);
    EXPECT_EQ(std::string(info.GetVehicleTypeFile()), m_pack + "vehicle_type.db");
}

TEST_F(PackDataReaderTest, VersionIsReadFromTheHeadAndItsFirstWordOnly)
{
    COLPackDataVerInfo ver;
    const std::vector<uint8_t> whole = SmallPack(77).Build();
    Ship(std::vector<uint8_t>(whole.begin(), whole.begin() + 20));
    // Only the head and the version word: the head's length says more.
    EXPECT_EQ(ver.ReadFile(m_src.c_str(), 0), -20);
    std::vector<uint8_t> small(whole.begin(), whole.begin() + 20);
    const uint32_t four = 4;
    std::memcpy(small.data() + 12, &four, 4);
    Ship(small);
    ASSERT_EQ(ver.ReadFile(m_src.c_str(), 0), 0);
    EXPECT_EQ(ver.GetVersion(), 77u);
    EXPECT_EQ(ver.ReadFile((m_root + "missing.db").c_str(), 0), -9);
    EXPECT_EQ(ver.ReadFile((m_root + "missing.db").c_str(), 1), -1);
    EXPECT_EQ(ver.ReadFile(nullptr, 0), -4);
}

} // namespace
} // namespace PackTest

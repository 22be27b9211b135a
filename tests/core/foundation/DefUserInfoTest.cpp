// The default-user pack: extraction into a folder, in file and memory form.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/foundation/CDefUserInfo.h"
#include "tests/core/foundation/UnitTestKind.h"

namespace UnitsTest {
namespace {

// Builds small default-user packs in memory, extracts them with CDefUserInfo through ReadFile or
// ReadMemory, and checks the return code, the files on disk and the item list. BuildPack assembles
// a pack from little-endian words written by PutU32, so a test can spoil a known byte or cut the
// pack at a known length. Output goes to subfolders of the fixture's m_dir, and Content reads it
// back as text.
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

struct Entry {
    std::string name;
    std::string content;
};

// The pack is a 16-byte head (version, 1, 16, body size) and a body: an entry count, then for each
// entry a 4-byte content size, a 256-byte name field and the content. The first entry's size is
// therefore at byte 20, its name at 24 and its content at 280. The tests that patch or cut a pack
// rely on these offsets.
std::vector<uint8_t> BuildPack(const std::vector<Entry>& entries, uint32_t version = 1)
{
    std::vector<uint8_t> body;
    PutU32(body, static_cast<uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        PutU32(body, static_cast<uint32_t>(e.content.size()));
        std::vector<uint8_t> name(256, 0);
        // The field starts zero-filled and the copy stops at 256 bytes. A shorter name ends in a
        // zero; one of 256 bytes or more fills the field without a terminator.
        std::memcpy(name.data(), e.name.data(), e.name.size() < 256 ? e.name.size() : 256);
        body.insert(body.end(), name.begin(), name.end());
        body.insert(body.end(), e.content.begin(), e.content.end());
    }
    std::vector<uint8_t> rec;
    PutU32(rec, version);
    PutU32(rec, 1);
    PutU32(rec, 16);
    PutU32(rec, static_cast<uint32_t>(body.size()));
    rec.insert(rec.end(), body.begin(), body.end());
    return rec;
}

class DefUserInfoTest : public UnitsFixture {
protected:
    std::string Content(const std::string& path)
    {
        std::vector<uint8_t> bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(DefUserInfoTest, ExtractsEveryEntryWithCompanionsFromFileAndMemory)
{
    const std::vector<uint8_t> rec =
        BuildPack({{"setting.db", "keep-days"}, {"vi_units/mgr.db", std::string(300, 'x')}});
    WriteBytes(m_dir + "def_user.db", rec);

    for (int form = 0; form < 2; ++form) {
        SCOPED_TRACE(form == 0 ? "file" : "memory");
        const std::string dest = m_dir + (form == 0 ? "from_file/" : "from_memory/");
        // A new object for each form, so the count of 2 below comes from this read alone.
        CDefUserInfo info;
        const int result = form == 0 ? info.ReadFile((m_dir + "def_user.db").c_str(), dest.c_str())
                                     : info.ReadMemory(rec.data(), static_cast<int>(rec.size()), dest.c_str());
        ASSERT_EQ(result, 0);
        EXPECT_EQ(Content(dest + "setting.db"), "keep-days");
        EXPECT_EQ(Content(dest + "vi_units/mgr.db"), std::string(300, 'x'));
        for (const char* name : {"setting.db", "vi_units/mgr.db"}) {
            EXPECT_TRUE(Exists(dest + name + ".crc")) << name;
            EXPECT_TRUE(Exists(dest + name + ".sto")) << name;
        }
        ASSERT_EQ(info.GetCount(), 2);
        EXPECT_EQ(std::string(info.GetItem(0)->path), dest + "setting.db");
        // The item size counts the content only: 9 bytes for "keep-days", without the name field.
        EXPECT_EQ(info.GetItem(0)->size, 9u);
        EXPECT_EQ(std::string(info.GetItem(1)->path), dest + "vi_units/mgr.db");
        EXPECT_EQ(info.GetItem(1)->size, 300u);
    }
}

TEST_F(DefUserInfoTest, RefusesNewerVersionsAndMissingPacks)
{
    WriteBytes(m_dir + "v2.db", BuildPack({{"a.db", "a"}}, 2));
    CDefUserInfo info;
    // A version above 1 answers -20 before anything is extracted; a pack that cannot be found
    // answers -9.
    EXPECT_EQ(info.ReadFile((m_dir + "v2.db").c_str(), (m_dir + "out/").c_str()), -20);
    EXPECT_FALSE(Exists(m_dir + "out/a.db"));
    EXPECT_EQ(info.ReadFile((m_dir + "none.db").c_str(), (m_dir + "out/").c_str()), -9);
}

// An entry's name must stay inside the destination folder; the others are extracted.
TEST_F(DefUserInfoTest, NamesThatLeaveTheFolderAreSkipped)
{
    const std::vector<uint8_t> rec = BuildPack({{"../escaped.db", "bad"},
                                                {"sub/../../escaped2.db", "bad"},
                                                {"/tmp/abs.db", "bad"},
                                                {"", "bad"},
                                                {"good.db", "good"}});
    CDefUserInfo info;
    const std::string dest = m_dir + "dest/";
    // The -1 reports the skipped names, yet reading goes on: the good entry comes last and is
    // still extracted and listed.
    EXPECT_EQ(info.ReadMemory(rec.data(), static_cast<int>(rec.size()), dest.c_str()), -1);
    EXPECT_FALSE(Exists(m_dir + "escaped.db"));
    EXPECT_FALSE(Exists(m_dir + "escaped2.db"));
    EXPECT_EQ(Content(dest + "good.db"), "good");
    ASSERT_EQ(info.GetCount(), 1);

    // A destination and a name that together do not fit in 511 bytes.
    std::string deep = m_dir + std::string(509 - m_dir.size() - 1, 'd') + "/";
    // deep is 509 bytes long with its closing slash, so the 4 bytes of "x.db" make 513.
    const std::vector<uint8_t> tooLong = BuildPack({{"x.db", "x"}});
    CDefUserInfo info2;
    EXPECT_EQ(info2.ReadMemory(tooLong.data(), static_cast<int>(tooLong.size()), deep.c_str()), -1);
    EXPECT_EQ(info2.GetCount(), 0);
}

TEST_F(DefUserInfoTest, TruncatedPacksStopWithoutReadingPastTheEnd)
{
    std::vector<uint8_t> rec = BuildPack({{"a.db", "aaaa"}, {"b.db", std::string(100, 'b')}});
    // The full pack is 644 bytes. 3 and 15 end inside the head, 30 ends six bytes into the first
    // name, and 594 leaves 50 of the second entry's 100 content bytes.
    for (size_t keep : {size_t(3), size_t(15), size_t(30), rec.size() - 50}) {
        SCOPED_TRACE(keep);
        std::vector<uint8_t> cut(rec.begin(), rec.begin() + keep);
        // The head still claims the whole body.
        CDefUserInfo info;
        EXPECT_NE(info.ReadMemory(cut.data(), static_cast<int>(cut.size()), (m_dir + "m/").c_str()), 0);
        WriteBytes(m_dir + "cut.db", cut);
        CDefUserInfo info2;
        EXPECT_NE(info2.ReadFile((m_dir + "cut.db").c_str(), (m_dir + "f/").c_str()), 0);
    }
    // A body whose entry size reaches past the end.
    std::vector<uint8_t> lying = BuildPack({{"a.db", "aaaa"}});
    // Bytes 20 and 21 are the low half of the first entry's size, so 4 becomes 65535 while only 4
    // content bytes follow.
    lying[20] = 0xFF;
    lying[21] = 0xFF;
    CDefUserInfo info;
    EXPECT_EQ(info.ReadMemory(lying.data(), static_cast<int>(lying.size()), (m_dir + "l/").c_str()), -1);
    EXPECT_FALSE(Exists(m_dir + "l/a.db"));
}

} // namespace
} // namespace UnitsTest

/*
 * Exercises a key-value store of integers and byte strings that lives in one file. The fixture
 * gives each test a fresh temporary folder, and most tests write through one store object, let it
 * go out of scope and open a second one, so that only what reached the disk can answer. The parser
 * test skips the disk: it serialises a map, alters single bytes, renews the checksum and parses
 * the result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/CUserDefaults.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class UserDefaultsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/kv_defaults_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        // The "work" folder is not created here, so the first synchronize has to create it before
        // it can write the file.
        m_path = m_dir + "/work/" + CUserDefaults::kFileName;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string m_dir;
    std::string m_path;
};

TEST_F(UserDefaultsTest, ValuesSurviveReopeningAndNoTemporaryFileStays)
{
    {
        CUserDefaults d(m_path);
        EXPECT_EQ(d.loadResult(), 0);
        EXPECT_EQ(d.integerForKey("missing"), 0);
        EXPECT_FALSE(d.dataForKey("missing").has_value());
        const uint8_t id[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        ASSERT_EQ(d.setData(id, sizeof(id), "张三-skinuuid"), 0);
        ASSERT_EQ(d.setInteger(1, "张三-screenLongLight"), 0);
        // Does not fit in 32 bits, so it comes back intact only if the full 64-bit value is
        // stored.
        ASSERT_EQ(d.setInteger(-5000000000LL, "big"), 0);
        // A null pointer with size 0 is a legal empty value. After reopening it must answer as
        // present but empty, unlike "missing", which has no value.
        ASSERT_EQ(d.setData(nullptr, 0, "empty"), 0);
        ASSERT_EQ(d.synchronize(), 0);
    }
    EXPECT_FALSE(fs::exists(m_path + ".tmp"));
    CUserDefaults again(m_path);
    EXPECT_EQ(again.loadResult(), 0);
    EXPECT_EQ(again.integerForKey("张三-screenLongLight"), 1);
    EXPECT_EQ(again.integerForKey("big"), -5000000000LL);
    ASSERT_TRUE(again.dataForKey("张三-skinuuid").has_value());
    EXPECT_EQ(again.dataForKey("张三-skinuuid")->size(), 16u);
    EXPECT_EQ((*again.dataForKey("张三-skinuuid"))[15], 16);
    ASSERT_TRUE(again.dataForKey("empty").has_value());
    EXPECT_TRUE(again.dataForKey("empty")->empty());
    // A key read as the other kind answers as missing.
    EXPECT_EQ(again.integerForKey("张三-skinuuid"), 0);
    EXPECT_FALSE(again.dataForKey("big").has_value());
}

TEST_F(UserDefaultsTest, ChangesWithoutSynchroniseAreNotWritten)
{
    {
        CUserDefaults d(m_path);
        d.setInteger(7, "a");
        ASSERT_EQ(d.synchronize(), 0);
        // These three changes come after the last synchronize and end with the object, so the
        // destructor must not save. The reopened set still has 7 for "a" and knows no "b".
        d.setInteger(8, "a");
        d.removeObjectForKey("a");
        d.setInteger(9, "b");
    }
    CUserDefaults again(m_path);
    EXPECT_EQ(again.integerForKey("a"), 7);
    EXPECT_FALSE(again.hasKey("b"));
}

TEST_F(UserDefaultsTest, RefusesKeysAndSizesBeyondItsBounds)
{
    CUserDefaults d(m_path);
    EXPECT_EQ(d.setInteger(1, ""), -4);
    EXPECT_EQ(d.setInteger(1, std::string(CUserDefaults::kMaxKeyLen + 1, 'k')), -4);
    // The key limit is inclusive: kMaxKeyLen characters are accepted, one more is refused with -4.
    EXPECT_EQ(d.setInteger(1, std::string(CUserDefaults::kMaxKeyLen, 'k')), 0);
    std::vector<uint8_t> big(CUserDefaults::kMaxDataLen + 1);
    EXPECT_EQ(d.setData(big.data(), big.size(), "big"), -4);
    EXPECT_FALSE(d.hasKey("big"));
    // The whole set may not outgrow what a read accepts.
    big.resize(CUserDefaults::kMaxDataLen);
    // Offers 20 values of the largest size. Each passes the limit for a single value, so a refusal
    // here can only come from the limit on the whole set, and fewer than 16 may get in. A refusal
    // must leave the set fit to be written and read back.
    int stored = 0;
    for (int i = 0; i < 20; ++i) {
        if (d.setData(big.data(), big.size(), "k" + std::to_string(i)) == 0) {
            ++stored;
        }
    }
    EXPECT_LT(stored, 16);
    ASSERT_EQ(d.synchronize(), 0);
    CUserDefaults again(m_path);
    EXPECT_EQ(again.loadResult(), 0);
    EXPECT_TRUE(again.hasKey("k0"));
}

// A file that is not a set of defaults (damaged, cut, foreign) starts an empty
// set, and the first synchronise keeps the file's bytes aside before it writes.
TEST_F(UserDefaultsTest, DamagedFileIsKeptAsideNeverWrittenOver)
{
    {
        CUserDefaults d(m_path);
        d.setInteger(3, "x");
        ASSERT_EQ(d.synchronize(), 0);
    }
    const std::vector<uint8_t> good = ReadFile(m_path);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> flipped = good;
    // Flips a single bit and adjusts nothing else in the file to match.
    flipped[14] ^= 0x40;
    std::vector<uint8_t> cut(good.begin(), good.end() - 3);
    std::vector<uint8_t> foreign = {'h', 'e', 'l', 'l', 'o'};
    const std::vector<Case> cases = {{"flipped", flipped}, {"cut", cut}, {"foreign", foreign}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty folder. With a ".damaged" file left by the case before, the new
        // one would go to ".damaged.1" and the comparison below would read the old bytes.
        fs::remove_all(m_dir + "/work");
        fs::create_directories(m_dir + "/work");
        WriteFile(m_path, c.bytes);
        CUserDefaults d(m_path);
        EXPECT_EQ(d.loadResult(), -20);
        EXPECT_FALSE(d.hasKey("x"));
        d.setInteger(4, "y");
        ASSERT_EQ(d.synchronize(), 0);
        EXPECT_EQ(ReadFile(m_path + ".damaged"), c.bytes);
        // The file on disk is good by now, so a second synchronize on the same object must not set
        // it aside as well.
        ASSERT_EQ(d.synchronize(), 0);
        EXPECT_FALSE(fs::exists(m_path + ".damaged.1"));
        CUserDefaults again(m_path);
        EXPECT_EQ(again.loadResult(), 0);
        EXPECT_EQ(again.integerForKey("y"), 4);
    }
    // A second damaged file does not replace the first one kept aside.
    WriteFile(m_path, foreign);
    // ".damaged" still holds the bytes of the last loop case, "foreign". Nothing is set on this
    // object, yet synchronize must still move the damaged file aside, to the next free name.
    CUserDefaults d(m_path);
    ASSERT_EQ(d.synchronize(), 0);
    EXPECT_EQ(ReadFile(m_path + ".damaged"), foreign);
    EXPECT_EQ(ReadFile(m_path + ".damaged.1"), foreign);
}

TEST_F(UserDefaultsTest, AFailedWriteLeavesTheOldFile)
{
    {
        CUserDefaults d(m_path);
        d.setInteger(1, "a");
        ASSERT_EQ(d.synchronize(), 0);
    }
    const std::vector<uint8_t> before = ReadFile(m_path);
    CUserDefaults d(m_path);
    d.setInteger(2, "a");
    // A folder where the temporary file must go stops the write (even for root).
    fs::create_directories(m_path + ".tmp/x");
    // The "x" inside keeps the folder from being empty, so a plain remove of the temporary path
    // cannot clear the way either.
    EXPECT_EQ(d.synchronize(), -1);
    fs::remove_all(m_path + ".tmp");
    EXPECT_EQ(ReadFile(m_path), before);
    // The failed write keeps the new value in memory and still pending: the next synchronize, with
    // the obstacle gone, writes 2 without another setInteger.
    EXPECT_EQ(d.integerForKey("a"), 2);
    EXPECT_EQ(d.synchronize(), 0);
    EXPECT_EQ(CUserDefaults(m_path).integerForKey("a"), 2);
}

// Bytes that differ from a written set only where the test says, with the
// checksum made good again, so that the parser's own rules are what refuses.
std::vector<uint8_t> Resealed(std::vector<uint8_t> body)
{
    // The inner call with Z_NULL yields zlib's starting value, which the outer call then carries
    // over the body.
    const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), body.data(), static_cast<uInt>(body.size())));
    for (int i = 0; i < 4; ++i) {
        // Appends the lowest byte first: 0x11223344 goes out as 44 33 22 11.
        body.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    }
    return body;
}

TEST_F(UserDefaultsTest, ParserRefusesWhatTheWriterNeverWrites)
{
    CUserDefaults::Map m;
    m["a"] = int64_t{1};
    m["b"] = std::vector<uint8_t>{1, 2, 3};
    const std::vector<uint8_t> good = CUserDefaults::Serialise(m);
    // Drops the 4 checksum bytes, so that Resealed can append fresh ones after each alteration.
    const std::vector<uint8_t> body(good.begin(), good.end() - 4);
    CUserDefaults::Map out;
    ASSERT_EQ(CUserDefaults::Parse(good.data(), good.size(), &out), 0);
    EXPECT_EQ(out, m);

    // Entry "a" sits at 12: kind, u16 length 1, 'a', int64; entry "b" at 24.
    ASSERT_EQ(body[15], 'a');
    ASSERT_EQ(body[27], 'b');
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
    std::vector<uint8_t> dup = body;
    // Both entries now carry the key "a". Stored into a map one would silently hide the other, so
    // the parser has to notice the repeat itself.
    dup[27] = 'a';
    cases.push_back({"duplicate key", dup});
    std::vector<uint8_t> trailing = body;
    // Every entry still reads well; what refuses this body is the rule that the entries must use
    // it up exactly.
    trailing.push_back(0);
    cases.push_back({"trailing byte", trailing});
    std::vector<uint8_t> kind = body;
    kind[12] = 3;
    cases.push_back({"unknown kind", kind});
    std::vector<uint8_t> emptyKey = body;
    // The low byte of the key length goes from 1 to 0, a key that setInteger would refuse too.
    emptyKey[13] = 0;
    cases.push_back({"empty key", emptyKey});
    std::vector<uint8_t> count = body;
    // The count goes from 2 to 3, which asks for another entry where the body has already ended.
    count[8] = 3;
    cases.push_back({"count past the end", count});
    std::vector<uint8_t> dataLen = body;
    // The data length of "b" follows its key at 28, low byte first. With three bytes at 0xFF it
    // claims at least 16,777,215 bytes where 3 are present, so it must be checked against what
    // remains before anything is copied.
    dataLen[28] = 0xFF;
    dataLen[29] = 0xFF;
    dataLen[30] = 0xFF;
    cases.push_back({"data length past the end", dataLen});
    std::vector<uint8_t> version = body;
    // A later version gets the same -20 as damage. A store opening such a file therefore starts
    // empty and keeps the file aside.
    version[4] = 2;
    cases.push_back({"later version", version});
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const std::vector<uint8_t> sealed = Resealed(bytes);
        EXPECT_EQ(CUserDefaults::Parse(sealed.data(), sealed.size(), &out), -20);
        // The map still holds both entries of the good parse when the first case runs, so this
        // shows that a refusal also clears the output.
        EXPECT_TRUE(out.empty());
    }
    EXPECT_EQ(CUserDefaults::Parse(nullptr, 0, &out), -20);
}

TEST_F(UserDefaultsTest, InMemoryWithoutAPath)
{
    // An empty path means a set with no file behind it: synchronize still reports success and the
    // values stay readable in the object.
    CUserDefaults d("");
    d.setInteger(5, "k");
    EXPECT_EQ(d.synchronize(), 0);
    EXPECT_EQ(d.integerForKey("k"), 5);
}

}  // namespace

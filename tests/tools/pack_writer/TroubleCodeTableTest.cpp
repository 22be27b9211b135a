// The trouble-code table: its source text, the bytes it is written as and
// the round trip through the core's code text database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/link/driver/Obd2Lib.h"
#include "tools/adapter_sim/CSimCar.h"
#include "tools/pack_writer/CLogicPackWriter.h"
#include "tools/pack_writer/CTroubleCodeTable.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = std::string(KV_PACK_DATA_DIR) + "codes/trouble_codes.txt";

std::u16string Or(const char16_t* text)
{
    return text == nullptr ? u"<null>" : std::u16string(text);
}

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

class TroubleCodeTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("kv_tc_table_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        Obd2LibCloseCodeTextDb();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (m_dir / name).string();
        EXPECT_EQ(kv_pack::WriteWholeFile(path, bytes), 0);
        return path;
    }

    fs::path m_dir;
};

// Every entry of the project's table reads back through the database, in the
// plain and in the block-compressed form the pack holds.
TEST_F(TroubleCodeTableTest, ProjectTableReadsBackThroughTheDatabase)
{
    kv_pack::CTroubleCodeTable table;
    std::string error;
    ASSERT_EQ(table.ReadSource(kSource, error), 0) << error;
    const std::vector<uint8_t> plain = table.Build();
    for (const std::string& path :
         {Write("plain.db", plain), Write("packed.db", kv_pack::BlockCompressed(plain))}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(Obd2LibOpenCodeTextDb(path.c_str()), 0);
        for (const auto& [code, texts] : table.Entries()) {
            tagObd2CodeText_t record;
            std::memset(&record, 0, sizeof(record));
            ASSERT_EQ(Obd2LibGetCodeText(code, &record), 0) << code;
            EXPECT_EQ(Or(record.pName), texts[0]);
            EXPECT_EQ(Or(record.pDesc), texts[1]);
            EXPECT_EQ(Or(record.pPhenomena), texts[2]);
            EXPECT_EQ(Or(record.pReason), texts[3]);
            EXPECT_EQ(Or(record.pResolution), texts[4]);
            Obd2LibFreeCodeText(&record);
        }
        // Codes outside the table: below, between and above its entries.
        for (uint16_t code : {uint16_t{0x0000}, uint16_t{0x3FFF}, uint16_t{0x8FFF}, uint16_t{0xFFFF}}) {
            tagObd2CodeText_t record;
            std::memset(&record, 0, sizeof(record));
            EXPECT_EQ(Obd2LibGetCodeText(code, &record), -17) << code;
            EXPECT_EQ(record.usCode, code);
            EXPECT_EQ(record.pName, nullptr);
            Obd2LibFreeCodeText(&record);
        }
        Obd2LibCloseCodeTextDb();
    }
}

// The table covers the generic families of SAE J2012 and every code the
// simulated car reports, each with a name and a description.
TEST_F(TroubleCodeTableTest, ProjectTableCoversTheGenericCodesAndTheSimulatedCar)
{
    kv_pack::CTroubleCodeTable table;
    std::string error;
    ASSERT_EQ(table.ReadSource(kSource, error), 0) << error;
    const auto& entries = table.Entries();
    EXPECT_GE(entries.size(), 500u);

    std::set<std::string> groups;
    for (const auto& [code, texts] : entries) {
        char16_t text[6] = {};
        Obd2LibFormatCode(code, text);
        groups.insert(Narrow(std::u16string(text, 2)));
        EXPECT_GT(texts[0].size(), 1u) << Narrow(text);
        EXPECT_EQ(texts[0][0], u' ') << Narrow(text);
        EXPECT_FALSE(texts[1].empty()) << Narrow(text);
        // The report's title, the code and the stored name, fits the 31
        // characters of the online logic's diagnosis line whole.
        EXPECT_LE(5 + texts[0].size(), 31u) << Narrow(text);
    }
    for (const char* group : {"P0", "P2", "U0", "B0", "C0"}) {
        EXPECT_TRUE(groups.count(group)) << group;
    }

    adapter_sim::CSimCar car(1);
    std::set<uint16_t> reported;
    for (int kind : {3, 7, 0x0A}) {
        for (uint16_t code : car.Codes(0, kind)) reported.insert(code);
    }
    ASSERT_FALSE(reported.empty());
    for (uint16_t code : reported) {
        EXPECT_TRUE(entries.count(code)) << std::hex << code;
    }
    // The code the simulated car keeps a freeze frame for, by name.
    ASSERT_TRUE(entries.count(0x0133));
    EXPECT_EQ(Narrow(entries.at(0x0133)[0]), " O2 sensor slow B1 S1");
}

TEST_F(TroubleCodeTableTest, BytesFollowTheDatabaseLayout)
{
    kv_pack::CTroubleCodeTable table;
    std::string error;
    ASSERT_EQ(table.ParseSource("# two codes\n\nP0002 | Ab | C\r\n  U0001|N|D|E|F|G  \n", "t", error), 0) << error;
    const std::vector<uint8_t> bytes = table.Build();
    // Header: longest text " Ab" (3 units), index at 8.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[2] | (bytes[3] << 8), 3);
    EXPECT_EQ(bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (bytes[7] << 24), 8);
    // A slot for every code, then the entries.
    const size_t index = 8, entries = index + 4u * 65536;
    auto slot = [&](size_t code) {
        const uint8_t* p = bytes.data() + index + 4 * code;
        return static_cast<size_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24));
    };
    EXPECT_EQ(slot(0), 0u);
    EXPECT_EQ(slot(2), entries - index);
    // " Ab", "C" and three empty texts: 2+6 + 2+2 + 3*2 bytes.
    EXPECT_EQ(slot(0xC001), entries - index + 18);
    EXPECT_EQ(bytes.size(), entries + 18 + 2 + 4 + 2 + 2 + 2 + 2 + 2 + 2 + 2 + 2);
    EXPECT_EQ(table.Entries().at(0xC001)[4], u"G");

    EXPECT_EQ(slot(0xFFFF), 0u);

    // An empty table has its empty index, and no code has an entry.
    kv_pack::CTroubleCodeTable none;
    ASSERT_EQ(none.ParseSource("# nothing\n", "t", error), 0);
    const std::string path = Write("empty.db", none.Build());
    ASSERT_EQ(Obd2LibOpenCodeTextDb(path.c_str()), 0);
    tagObd2CodeText_t record;
    std::memset(&record, 0, sizeof(record));
    EXPECT_EQ(Obd2LibGetCodeText(0x0133, &record), -17);
}

TEST_F(TroubleCodeTableTest, CodesParseFromTheirTextForm)
{
    const std::pair<const char*, int> cases[] = {
        {"P0133", 0x0133}, {"C0035", 0x4035}, {"B0001", 0x8001}, {"U0100", 0xC100}, {"P2A00", 0x2A00},
        {"U3FFF", 0xFFFF}, {"P0000", 0},      {"p0133", -1},     {"P4133", -1},     {"P013", -1},
        {"P01333", -1},    {"X0133", -1},     {"P01G3", -1},     {"P01a3", -1},     {"", -1},
    };
    for (const auto& [text, code] : cases) {
        EXPECT_EQ(kv_pack::CTroubleCodeTable::ParseCode(text), code) << text;
    }
}

// A source line the writer cannot take stops it with the file and line, and
// the table keeps what it held.
TEST_F(TroubleCodeTableTest, BadSourceLinesNameTheirFileAndLine)
{
    // The longest name that fits: "P0001" and the stored " nnn..." make 31.
    const std::string longName(26, 'n');
    const std::string longText(401, 't');
    const std::pair<std::string, std::string> cases[] = {
        {"P0001 | Name", "src:2: expected CODE"},
        {"P0001 | Name | D | E | F | G | H", "src:2: expected CODE"},
        {"P001 | Name | Description", "src:2: 'P001' is not a trouble code"},
        {"P0001 | | Description", "src:2: P0001 needs a name and a description"},
        {"P0001 | Name |  ", "src:2: P0001 needs a name and a description"},
        {"P0001 | " + longName + " | Description", "src:2: the name has 26 characters, more than the 25"},
        {"P0001 | " + Repeat("\xC3\xA9", 26) + " | D", "src:2: the name has 26 characters"},
        {"P0001 | Name | Description | " + longText, "src:2: the phenomena has 401 characters"},
        {"P0001 | Name | Description | \xC3", "src:2: the phenomena is not UTF-8 text"},
        {"P0133 | Again | Description", "src:2: P0133 is already on line 1"},
    };
    for (const auto& [line, expected] : cases) {
        kv_pack::CTroubleCodeTable table;
        std::string error;
        ASSERT_EQ(table.ParseSource("P0133 | Slow | Slow sensor\n", "src", error), 0);
        EXPECT_EQ(table.ParseSource("P0133 | Slow | Slow sensor\n" + line + "\n", "src", error), -1) << line;
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
        EXPECT_EQ(table.Entries().size(), 1u);
    }
    // Names are counted in the UTF-16 units the title stores, so 25 of them fit.
    for (const std::string& name : {std::string(25, 'n'), Repeat("\xC3\xA9", 25)}) {
        kv_pack::CTroubleCodeTable table;
        std::string error;
        EXPECT_EQ(table.ParseSource("P0001 | " + name + " | Description\n", "src", error), 0) << error;
    }
    kv_pack::CTroubleCodeTable table;
    std::string error;
    EXPECT_EQ(table.ReadSource((m_dir / "missing.txt").string(), error), -1);
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

} // namespace

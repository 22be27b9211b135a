// The trouble-code table: its source text, the bytes it is written as and
// the round trip through the core's code text database.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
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

// The committed source is what make_trouble_codes.py writes: the script is
// where the texts are changed, and the table must not drift from it.
TEST_F(TroubleCodeTableTest, CommittedSourceIsTheScriptsOutput)
{
    const std::string out = (m_dir / "trouble_codes.txt").string();
    const std::string command = std::string(KV_PYTHON3) + " " + KV_TROUBLE_CODES_SCRIPT + " " + out + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint8_t> written, committed;
    ASSERT_EQ(kv_pack::ReadWholeFile(out, written), 0);
    ASSERT_EQ(kv_pack::ReadWholeFile(kSource, committed), 0);
    EXPECT_TRUE(written == committed)
        << "tools/pack_writer/data/codes/trouble_codes.txt differs from what make_trouble_codes.py writes; run "
           "python3 tools/pack_writer/make_trouble_codes.py";
}

// Codes whose last digits are hex letters (P20EE, P0A80) take the slot of
// their 16-bit value, the two bytes of the DTC: the database finds them and
// writes them back in the same form.
TEST_F(TroubleCodeTableTest, HexLetterCodesLookUpByTheirTwoBytes)
{
    kv_pack::CTroubleCodeTable table;
    std::string error;
    ASSERT_EQ(table.ReadSource(kSource, error), 0) << error;
    const std::string path = Write("table.db", kv_pack::BlockCompressed(table.Build()));
    ASSERT_EQ(Obd2LibOpenCodeTextDb(path.c_str()), 0);
    const std::pair<uint16_t, const char*> cases[] = {
        {0x20EE, "P20EE"}, {0x203F, "P203F"}, {0x20BA, "P20BA"}, {0x0A80, "P0A80"}, {0x2A00, "P2A00"},
        {0x0133, "P0133"}, {0x4035, "C0035"}, {0x8001, "B0001"}, {0xC447, "U0447"}, {0x0AA6, "P0AA6"},
        {0x403A, "C003A"}, {0x80A0, "B00A0"},
    };
    for (const auto& [code, text] : cases) {
        ASSERT_EQ(kv_pack::CTroubleCodeTable::ParseCode(text), code) << text;
        tagObd2CodeText_t record;
        std::memset(&record, 0, sizeof(record));
        ASSERT_EQ(Obd2LibGetCodeText(code, &record), 0) << text;
        EXPECT_EQ(Narrow(record.szCodeText), text);
        EXPECT_EQ(Or(record.pName), table.Entries().at(code)[0]) << text;
        for (const char16_t* field : {record.pName, record.pDesc, record.pPhenomena, record.pReason, record.pResolution}) {
            EXPECT_GT(Or(field).size(), 1u) << text;
        }
        Obd2LibFreeCodeText(&record);
    }
    // A neighbor's slot of a hex code stays empty: 0x20EF is not in the table.
    tagObd2CodeText_t record;
    std::memset(&record, 0, sizeof(record));
    EXPECT_EQ(Obd2LibGetCodeText(0x20EF, &record), -17);
    EXPECT_EQ(Narrow(record.szCodeText), "P20EF");
    Obd2LibFreeCodeText(&record);
}

namespace {

std::string Texts(const std::array<std::u16string, 5>& texts)
{
    std::string all;
    for (const std::u16string& t : texts) all += Narrow(t) + " | ";
    return all;
}

bool Has(const std::u16string& text, const std::string& part)
{
    return Narrow(text).find(part) != std::string::npos;
}

} // namespace

// The codes drivers often meet, each with all five texts.
TEST_F(TroubleCodeTableTest, OftenMetCodesHaveAllFiveTexts)
{
    kv_pack::CTroubleCodeTable table;
    std::string error;
    ASSERT_EQ(table.ReadSource(kSource, error), 0) << error;
    const char* const codes[] = {
        "P0049", "P0324", "P0479", "P0493", "P0494", "P0495", "P0519", "P0541", "P0576", "P0634", "P0689",
        "P0690", "P0776", "P0777", "P0796", "P0797", "P0798", "P0799", "P0841", "P0842", "P0868", "P0882",
        "P0883", "P0894", "P0897", "P0A80", "P2263", "P2269", "P2299", "P2413", "P2428", "P2431", "P2432",
        "P2459", "P2563", "P2646", "P2647", "P2714", "P20EE", "P203F", "P20BA", "U0141", "U0146", "U0199",
        "U0212", "U0214", "U0235", "U0420", "U0447",
    };
    for (const char* text : codes) {
        const int code = kv_pack::CTroubleCodeTable::ParseCode(text);
        ASSERT_TRUE(table.Entries().count(static_cast<uint16_t>(code))) << text;
        for (const std::u16string& field : table.Entries().at(static_cast<uint16_t>(code))) {
            EXPECT_GT(field.size(), 1u) << text;
        }
    }
    int body = 0, chassis = 0;
    for (const auto& [code, texts] : table.Entries()) {
        body += (code >> 12) == 0x8;
        chassis += (code >> 12) == 0x4;
        if ((code >> 12) == 0x8 || (code >> 12) == 0x4) {
            for (const std::u16string& field : texts) EXPECT_GT(field.size(), 1u) << std::hex << code;
        }
    }
    EXPECT_GE(body, 20);
    // The chassis codes are the wheel speed sensors and tone wheels, brake
    // pedal, pressure and fluid and the steering wheel position sensor.
    EXPECT_GE(chassis, 15);
}

// The families whose texts once misled read as an engineer would write them.
TEST_F(TroubleCodeTableTest, MendedFamiliesReadRight)
{
    kv_pack::CTroubleCodeTable table;
    std::string error;
    ASSERT_EQ(table.ReadSource(kSource, error), 0) << error;
    auto at = [&](const char* text) -> const std::array<std::u16string, 5>& {
        static const std::array<std::u16string, 5> none;
        const auto it = table.Entries().find(static_cast<uint16_t>(kv_pack::CTroubleCodeTable::ParseCode(text)));
        EXPECT_TRUE(it != table.Entries().end()) << text;
        return it == table.Entries().end() ? none : it->second;
    };
    // Output circuits: an open part, wire or supply sets the low code.
    for (const char* code : {"P0003", "P0031", "P0037", "P0051", "P0057", "P0076", "P0091", "P0261", "P0294",
                             "P0628", "P2088", "P2094", "P2300", "P2333", "P0686", "P2401"}) {
        const auto& texts = at(code);
        EXPECT_TRUE(Has(texts[3], "open") && (Has(texts[3], "fuse") || Has(texts[3], "supply")) &&
                    Has(texts[3], "ground"))
            << code << ": " << Texts(texts);
    }
    for (const char* code : {"P0031", "P0037"}) {
        EXPECT_EQ(Narrow(at(code)[3]).rfind("Most often a burnt-out (open) heater element", 0), 0u) << code;
    }
    for (const char* code : {"P0004", "P0032", "P0262", "P0629", "P2301"}) {
        EXPECT_TRUE(Has(at(code)[3], "short") && Has(at(code)[3], "supply")) << code << ": " << Texts(at(code));
    }
    // The 5-volt references: shorted by a sensor they feed, found by unplugging.
    for (const char* code : {"P0641", "P0642", "P0643", "P0651", "P0652", "P0653", "P0697", "P0698", "P0699"}) {
        const auto& texts = at(code);
        EXPECT_TRUE(Has(texts[4], "one at a time") && Has(texts[3], "shorted")) << code << ": " << Texts(texts);
        EXPECT_FALSE(Has(texts[4], "resistance")) << code;
    }
    // The module's own temperature sensor has no connector of its own.
    for (const char* code : {"P0666", "P0667", "P0668", "P0669"}) {
        const auto& texts = at(code);
        EXPECT_TRUE(Has(texts[1], "inside")) << code << ": " << Texts(texts);
        EXPECT_FALSE(Has(texts[3] + texts[4], "sensor's connector") || Has(texts[3], "signal wire")) << code;
    }
    // The engine computer's power input: its feed, fuse, relay and ground.
    for (const char* code : {"P2505", "P2506", "P2507", "P2508", "P2509"}) {
        const auto& texts = at(code);
        EXPECT_FALSE(Has(texts[3], "reference")) << code;
        EXPECT_TRUE(Has(texts[3] + texts[4], "ground") || Has(texts[3], "regulator")) << code << ": " << Texts(texts);
    }
    // A knock sensor has no supply.
    for (const char* code : {"P0327", "P0332"}) {
        const auto& texts = at(code);
        EXPECT_TRUE(Has(texts[3], "no supply") && Has(texts[3], "torque")) << code << ": " << Texts(texts);
        EXPECT_FALSE(Has(texts[3], "reference")) << code;
    }
    EXPECT_EQ(Narrow(at("U0108")[0]), " Lost comm with alt fuel");
    EXPECT_TRUE(Has(at("U0108")[1], "alternative fuel control module"));
}

// Numbers that once carried a meaning the generic list does not give them (a
// family shifted by one, a family stretched from one maker's four codes, one
// maker's use given as the standard's) are named as the generic list names
// them; where one maker's use is met more often, the text says so and names
// it, and so does the table's header.
TEST_F(TroubleCodeTableTest, CodesCarryTheirGenericMeaning)
{
    kv_pack::CTroubleCodeTable table;
    std::string error;
    ASSERT_EQ(table.ReadSource(kSource, error), 0) << error;
    const auto& entries = table.Entries();
    auto find = [&](const char* text) -> const std::array<std::u16string, 5>* {
        const auto it = entries.find(static_cast<uint16_t>(kv_pack::CTroubleCodeTable::ParseCode(text)));
        return it == entries.end() ? nullptr : &it->second;
    };
    const std::pair<const char*, const char*> names[] = {
        {"U0019", "LS CAN bus"},
        {"U0020", "LS CAN bus performance"},
        {"U0021", "LS CAN bus (+) open"},
        {"U0022", "LS CAN bus (+) low"},
        {"U0023", "LS CAN bus (+) high"},
        {"U0024", "LS CAN bus (-) open"},
        {"U0025", "LS CAN bus (-) low"},
        {"U0026", "LS CAN bus (-) high"},
        {"U0027", "LS CAN bus (+)/(-) short"},
        {"U0028", "Vehicle comm bus A"},
        {"C0030", "LF tone wheel"},
        {"C0031", "LF wheel speed sensor"},
        {"C0033", "RF tone wheel"},
        {"C0034", "RF wheel speed sensor"},
        {"C0035", "RF wheel sensor supply"},
        {"C0036", "LR tone wheel"},
        {"C0037", "LR wheel speed sensor"},
        {"C0039", "RR tone wheel"},
        {"C003A", "RR wheel speed sensor"},
        {"C0040", "Brake pedal switch A"},
        {"C0045", "Brake pressure sensor B"},
        {"C0049", "Brake fluid level"},
        {"C0050", "RR wheel speed ckt (GM)"},
        {"C0051", "Steering wheel pos sensor"},
        {"C0052", "Steering wheel pos sig A"},
        {"C0053", "Steering wheel pos sig B"},
        {"C0054", "Steering wheel pos sig C"},
        {"B0021", "Left curtain control 1"},
        {"B0022", "Left curtain control 2"},
        {"B0029", "Right curtain control 1"},
        {"B0030", "2nd row left side airbag"},
        {"B0051", "Front center belt sensor"},
        {"B0053", "2nd row left belt sensor"},
        {"B0070", "Driver pretensioner"},
        {"B0081", "Front center load limiter"},
        {"B00A0", "Occupant classification"},
        {"B0091", "Left side impact sensor 1"},
        {"B0092", "Left side impact sensor 2"},
        {"B0096", "RH side impact sensor 1"},
        {"B0100", "Sensor cleaning blower A"},
        {"B0103", "Sensor cleaning blower B"},
        {"P0AA6", "HV batt isolation fault"},
    };
    for (const auto& [code, name] : names) {
        const auto* texts = find(code);
        if (texts == nullptr) {
            ADD_FAILURE() << code << " (" << name << ") is missing";
            continue;
        }
        EXPECT_EQ(Narrow((*texts)[0]), std::string(" ") + name) << code;
    }
    // No sound meaning is known for these: they stay out rather than carry
    // one made up.
    for (const char* code : {"C0038", "C0041", "C0042", "C0043", "C0044", "C0046", "C0047", "C0048", "B0045"}) {
        const auto* texts = find(code);
        EXPECT_EQ(texts, nullptr) << code << ": " << (texts != nullptr ? Texts(*texts) : "");
    }

    // One maker's use: the description says so and names the maker, and the
    // header lists the code.
    std::vector<uint8_t> bytes;
    ASSERT_EQ(kv_pack::ReadWholeFile(kSource, bytes), 0);
    const std::string source(bytes.begin(), bytes.end());
    std::string header;
    for (size_t at = 0; at < source.size() && source[at] == '#';) {
        const size_t end = source.find('\n', at);
        header += source.substr(at, end - at) + "\n";
        at = end == std::string::npos ? source.size() : end + 1;
    }
    for (const char* code : {"B0051", "B0053", "B0081", "B0100", "B0103", "C0035", "C0040", "C0045", "C0050"}) {
        const auto* texts = find(code);
        ASSERT_NE(texts, nullptr) << code;
        EXPECT_TRUE(Has((*texts)[1], "General Motors")) << code << ": " << Texts(*texts);
        EXPECT_NE(header.find(code), std::string::npos) << code << " is not named in the header:\n" << header;
    }
    EXPECT_NE(header.find("depends on the maker"), std::string::npos) << header;
    // Only a code whose generic meaning is not known is named by the maker's.
    const size_t named = header.find("named by");
    ASSERT_NE(named, std::string::npos) << header;
    const std::string namedLine = header.substr(header.rfind('\n', named) + 1, named - header.rfind('\n', named) - 1);
    EXPECT_EQ(namedLine, "# C0050 is ") << header;
    EXPECT_EQ(Narrow((*find("C0050"))[0]), " RR wheel speed ckt (GM)");
}

// Texts that once pointed the wrong way: each field must say one thing and
// must not say another.
TEST_F(TroubleCodeTableTest, TextsPointTheRightWay)
{
    kv_pack::CTroubleCodeTable table;
    std::string error;
    ASSERT_EQ(table.ReadSource(kSource, error), 0) << error;
    enum Field { kName, kDesc, kPhen, kCause, kFix };
    struct Case {
        const char* code;
        Field field;
        const char* says;     // "" for nothing in particular
        const char* saysNot;  // "" for nothing in particular
    };
    const Case cases[] = {
        // A rich mixture: an intake leak makes it lean, so it is no cause.
        {"P2188", kCause, "purge valve", "intake"},
        {"P2188", kFix, "purge valve", "intake leak"},
        {"P2190", kCause, "purge valve", "intake"},
        {"P2190", kFix, "purge valve", "intake leak"},
        {"P2192", kCause, "injector", "intake"},
        {"P2192", kFix, "fuel pressure", "intake leak"},
        {"P2194", kCause, "injector", "intake"},
        {"P2194", kFix, "fuel pressure", "intake leak"},
        {"P2178", kFix, "fuel pressure", "intake"},
        {"P2180", kFix, "fuel pressure", "intake"},
        {"P2187", kFix, "intake leaks", ""},
        // A knock sensor makes its own signal.
        {"P0327", kCause, "missing supply cannot set this code", "has no supply:"},
        {"P0332", kCause, "missing supply cannot set this code", "has no supply:"},
        // The throttle module's own processor is the module, not the throttle.
        {"P2107", kCause, "engine computer", "dirty"},
        {"P2107", kFix, "module", "Clean the throttle body"},
        {"P2108", kCause, "engine computer", "dirty"},
        {"P2108", kFix, "module", "Clean the throttle body"},
        // Two-wire temperature sensors and the fuel level sender have no
        // separate supply.
        {"P0112", kCause, "no separate supply", "reference"},
        {"P0117", kCause, "no separate supply", "reference"},
        {"P0097", kCause, "no separate supply", "reference"},
        {"P0072", kCause, "no separate supply", "reference"},
        {"P0182", kCause, "no separate supply", "reference"},
        {"P0187", kCause, "no separate supply", "reference"},
        {"P0197", kCause, "no separate supply", "reference"},
        {"P0427", kCause, "no separate supply", "reference"},
        {"P0437", kCause, "no separate supply", "reference"},
        {"P0712", kCause, "no separate supply", "reference"},
        {"P2184", kCause, "no separate supply", "reference"},
        {"P0462", kCause, "no separate supply", "reference"},
        {"P0117", kFix, "Unplug the sensor", "supply"},
        {"P0118", kCause, "open", "reference"},
        // Three-wire sensors keep their reference.
        {"P0122", kCause, "reference voltage", ""},
        {"P0107", kCause, "reference voltage", ""},
        // Only a module that takes part in starting keeps the car from it.
        {"U0184", kPhen, "", "start"},
        {"U0127", kPhen, "", "start"},
        {"U0235", kPhen, "", "start"},
        {"U0155", kPhen, "", "start"},
        {"U0100", kPhen, "not start", ""},
        {"U0167", kPhen, "not start", ""},
        {"U0109", kPhen, "not start", ""},
        // A lock-up clutch that stays off cannot stall the engine; one that
        // slips is worn, starved of fluid or held off by its valve.
        {"P0741", kPhen, "does not engage", "stall"},
        {"P0741", kCause, "worn or glazed converter clutch", ""},
        {"P0741", kFix, "valve body", "resistance"},
        // A rich engine: the air filter rarely makes it so, and comes last.
        {"P0172", kCause, "purge valve", ""},
        {"P0172", kFix, "air filter last", "Check the air filter"},
        {"P0175", kFix, "air filter last", "Check the air filter"},
        // A sensor stuck rich, or a rich mixture after the catalyst.
        {"P2196", kCause, "leaking injector", "worn"},
        {"P2196", kCause, "shorted to a voltage", ""},
        {"P2277", kFix, "purge valve", "leaks and the fuel pressure"},
        {"P2097", kCause, "purge valve", ""},
        {"P2099", kFix, "fuel pressure", ""},
        // Lean at high load: fuel delivery and air flow first.
        {"P2191", kCause, "fuel filter", "intake"},
        {"P2191", kFix, "fuel pressure and delivery under load first", "intake leaks first"},
        {"P2193", kFix, "fuel pressure and delivery under load first", "intake leaks first"},
        {"P2187", kFix, "intake leaks first", ""},
        // The generic meaning first, the maker's after it.
        {"C0035", kDesc, "supply circuit of the right front wheel speed sensor", ""},
        {"C0035", kFix, "right front sensor's supply", ""},
        {"P0742", kPhen, "stalls", ""},
    };
    for (const Case& c : cases) {
        const auto it = table.Entries().find(static_cast<uint16_t>(kv_pack::CTroubleCodeTable::ParseCode(c.code)));
        ASSERT_TRUE(it != table.Entries().end()) << c.code;
        const std::string text = Narrow(it->second[c.field]);
        if (*c.says != '\0') {
            EXPECT_NE(text.find(c.says), std::string::npos) << c.code << " lacks \"" << c.says << "\": " << text;
        }
        if (*c.saysNot != '\0') {
            EXPECT_EQ(text.find(c.saysNot), std::string::npos) << c.code << " says \"" << c.saysNot << "\": " << text;
        }
    }
}

namespace {

// Which way a row's fault goes, read from the words of its name: "System too
// rich B1", "O2 stuck lean B2 S1", "Post-cat trim too rich B1", "Too lean at
// high load B1". A name with both words, or with neither ("Fuel trim B1",
// "Sensor cleaning blower A"), is neither.
enum class Mixture { kNeither, kRich, kLean };

Mixture MixtureOf(const std::u16string& name)
{
    bool rich = false, lean = false;
    std::string word;
    for (char c : Narrow(name) + " ") {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            continue;
        }
        rich |= word == "rich";
        lean |= word == "lean";
        word.clear();
    }
    return rich == lean ? Mixture::kNeither : rich ? Mixture::kRich : Mixture::kLean;
}

// Air the engine does not meter: an intake or vacuum leak makes the mixture
// lean, and an exhaust leak ahead of an oxygen sensor draws in air that makes
// the sensor read lean. Neither is a cause of a rich fault.
const std::regex& AirLeak()
{
    static const std::regex pattern(
        "\\b(air|intake|vacuum|exhaust|manifold)( (and|or) (air|intake|vacuum|exhaust|manifold))? (leak|leaks|leakage)\\b"
        "|\\b(intake|exhaust|vacuum|hoses?)( (and|or) (intake|exhaust|vacuum|hoses?))? for leaks\\b"
        "|\\bleak(s|ing)? (in|into) the (intake|exhaust)\\b"
        "|\\bcracked (vacuum |intake )?hoses?\\b|\\bunmetered air\\b|\\bfalse air\\b",
        std::regex::icase);
    return pattern;
}

// Fuel the engine does not ask for: a leaking or dripping injector makes the
// mixture rich, so it is no cause of a lean fault. An injector's seal that
// leaks air into the intake is another matter.
const std::regex& InjectorLeak()
{
    static const std::regex pattern(
        "\\b(leaking|leaky|dripping)( or (leaking|leaky|dripping))? injectors?\\b(?! seal)"
        "|\\binjectors? (that )?(leak|leaks|drip|drips)\\b"
        "|\\binjectors? for leaks\\b|\\binjector leak",
        std::regex::icase);
    return pattern;
}

// What a row's causes and advice wrongly name for its kind of fault, or ""
// when they name nothing of the other kind.
std::string MixtureOffence(const std::array<std::u16string, 5>& texts)
{
    const Mixture kind = MixtureOf(texts[0]);
    if (kind == Mixture::kNeither) return "";
    const std::regex& wrong = kind == Mixture::kRich ? AirLeak() : InjectorLeak();
    std::string offence;
    for (const auto& [field, label] : {std::pair{3, "causes"}, std::pair{4, "advice"}}) {
        const std::string text = Narrow(texts[field]);
        std::smatch found;
        if (std::regex_search(text, found, wrong)) {
            offence += std::string(offence.empty() ? "" : "; ") + "the " + label + " of a " +
                       (kind == Mixture::kRich ? "rich" : "lean") + " fault name \"" + found.str() + "\"";
        }
    }
    return offence;
}

} // namespace

// A rich fault's causes and advice name no air or exhaust leak, and a lean
// fault's no leaking injector: each sends the mechanic the opposite way.
TEST_F(TroubleCodeTableTest, RichAndLeanFaultsPointTheirOwnWay)
{
    struct Case {
        const char* name;
        const char* cause;
        const char* fix;
        const char* offence;  // "" when the row reads right
    };
    const Case cases[] = {
        // Texts once carried over from the lean rows into the rich ones.
        {"O2 stuck rich B1 S1", "A worn or contaminated sensor, an exhaust leak, or a real rich mixture.", "",
         "the causes of a rich fault name \"exhaust leak\""},
        {"O2 stuck rich B2 S3", "A contaminated sensor.", "Check for exhaust and intake leaks and the fuel pressure.",
         "the advice of a rich fault name \"exhaust and intake leaks\""},
        {"Post-cat trim too rich B1", "An exhaust leak, a mixture fault.", "Check for exhaust leaks.",
         "the causes of a rich fault name \"exhaust leak\"; the advice of a rich fault name \"exhaust leaks\""},
        {"System too rich B2", "A leaking injector.", "Check the intake for leaks.",
         "the advice of a rich fault name \"intake for leaks\""},
        {"Too rich at idle B1", "A vacuum leak at the brake booster.", "", "the causes of a rich fault name \"vacuum leak\""},
        {"Too rich off idle B2", "Cracked hoses let in unmetered air.", "",
         "the causes of a rich fault name \"Cracked hoses\""},
        {"Too rich at high load B1", "", "Look for a leak in the intake.",
         "the advice of a rich fault name \"leak in the intake\""},
        {"System too lean B1", "A leaking injector.", "", "the causes of a lean fault name \"leaking injector\""},
        {"O2 stuck lean B1 S2", "", "Check the injectors for leaks.",
         "the advice of a lean fault name \"injectors for leaks\""},
        {"Too lean at idle B2", "A leaking or dripping injector.", "",
         "the causes of a lean fault name \"leaking or dripping injector\""},
        {"Post-cat trim too lean B2", "An injector that drips.", "", "the causes of a lean fault name \"injector that drips\""},
        // Each fault with its own causes.
        {"System too rich B1", "A leaking injector, a purge valve stuck open, an air flow sensor that reads too high.",
         "Check the injectors for leaks and the fuel pressure.", ""},
        {"O2 stuck lean B1 S1", "An exhaust leak before the sensor, an intake air leak, a weak fuel pump.",
         "Check for exhaust and intake leaks.", ""},
        {"Too lean at idle B1", "A leaking injector seal that lets in air, a vacuum leak.", "", ""},
        // Not a rich or lean fault: "cleaning" holds no lean, and a fuel trim
        // limit goes either way.
        {"Sensor cleaning blower A", "An air leak in the blower's hose.", "", ""},
        {"Fuel trim B1", "Intake air leaks or a leaking injector.", "", ""},
        {"O2 sensor high volt B1 S1", "An exhaust leak.", "", ""},
    };
    for (const Case& c : cases) {
        std::array<std::u16string, 5> texts;
        for (auto [field, text] : {std::pair{0, c.name}, std::pair{3, c.cause}, std::pair{4, c.fix}}) {
            texts[field] = std::u16string(text, text + std::strlen(text));
        }
        EXPECT_EQ(MixtureOffence(texts), c.offence) << c.name << ": " << c.cause << " | " << c.fix;
    }

    kv_pack::CTroubleCodeTable table;
    std::string error;
    ASSERT_EQ(table.ReadSource(kSource, error), 0) << error;
    int rich = 0, lean = 0;
    for (const auto& [code, texts] : table.Entries()) {
        rich += MixtureOf(texts[0]) == Mixture::kRich;
        lean += MixtureOf(texts[0]) == Mixture::kLean;
        char16_t text[6] = {};
        Obd2LibFormatCode(code, text);
        const std::string offence = MixtureOffence(texts);
        EXPECT_EQ(offence, "") << Narrow(text) << " " << Narrow(texts[0]) << ": " << Texts(texts);
    }
    // The fuel system, post-catalyst trim, off-idle, idle, high-load and
    // stuck-sensor families, one each way per bank or sensor.
    EXPECT_GE(rich, 16);
    EXPECT_GE(lean, 16);
}

// One spelling through the whole data pack: the US spellings of SAE J2012.
TEST_F(TroubleCodeTableTest, DataPackUsesOneSpelling)
{
    const char* const british[] = {"vapour", "immobilis", "tyre", "sulphur", "neighbour", "colour", "pressuris",
                                   "atomis", "refuelling", "behaviour", "centre", "metre"};
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(KV_PACK_DATA_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".txt" && ext != ".ini")) continue;
        ++files;
        std::vector<uint8_t> bytes;
        ASSERT_EQ(kv_pack::ReadWholeFile(entry.path().string(), bytes), 0);
        std::string text(bytes.begin(), bytes.end());
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* word : british) {
            EXPECT_EQ(text.find(word), std::string::npos) << entry.path() << " spells " << word;
        }
    }
    EXPECT_GE(files, 5);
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

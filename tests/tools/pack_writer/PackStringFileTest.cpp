// The language string file of the application's data pack against the core
// that reads it: every key the core can ask for, derived from the item tables
// and the text getters, has a text, and the file keeps the form the INI reader
// understands. A failure names each key without a text.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/dashboard/CControl.h"
#include "core/dashboard/DataItemOps.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/diagnosis/CVDMReportInfoItemSensor.h"
#include "core/diagnosis/IDiagnoseUnitCtrl.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "core/diagnosis/ReportValueText.h"
#include "core/diagnosis/WarningItemOps.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CDiagnoseRel.h"
#include "core/foundation/CToolBox.h"
#include "core/foundation/DataItemTable.h"
#include "core/link/VSDAContentRequest.h"
#include "core/link/VSDAMonitors.h"
#include "core/samples/DriveRecordItems.h"
#include "core/samples/IDriveRecordCtrl.h"
#include "core/samples/IFuelCtrl.h"
#include "systemlib/system/systemapi.h"

namespace {

using namespace Obd2Core;
namespace fs = std::filesystem;

const std::string kConfigDir = std::string(KV_PACK_DATA_DIR) + "config/";

std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; *text != 0; ++text) {
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    }
    return out;
}

std::string Format(const char* format, int n)
{
    char key[64] = {};
    std::snprintf(key, sizeof(key), format, n);
    return key;
}

std::string Format(const char* format, int a, int b)
{
    char key[64] = {};
    std::snprintf(key, sizeof(key), format, a, b);
    return key;
}

// The pack's string file read by the same INI reader the core uses, and the
// core itself opened on the pack's configuration, once for the whole suite.
class PackStringFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = (fs::temp_directory_path() / ("kv_pack_strings_" + std::to_string(getpid()))).string() + "/";
        fs::remove_all(s_dir);
        fs::create_directories(s_dir);
        SysIniCreate(&s_file);
        SysIniLoad(s_file, (kConfigDir + "strings.ini").c_str());
        s_core = static_cast<CControl*>(CreateObd2CoreCtrl((kConfigDir + "core.ini").c_str(), 0, s_dir.c_str()));
    }

    static void TearDownTestSuite()
    {
        if (s_core != nullptr) {
            ReleaseObd2CoreCtrl(s_core);
            s_core = nullptr;
        }
        SysIniRelease(s_file);
        s_file = nullptr;
        fs::remove_all(s_dir);
    }

    void SetUp() override
    {
        ASSERT_NE(s_core, nullptr);
        ASSERT_NE(s_core->GetToolBox(), nullptr);
        m_config = s_core->GetToolBox()->GetConfigCtrl();
        ASSERT_NE(m_config, nullptr);
        ASSERT_NE(m_config->GetDiagnoseRel(), nullptr) << "the core did not open the pack's string file";
        m_texts = m_config->GetDiagnoseRel();
    }

    void TearDown() override
    {
        std::string list;
        for (const std::string& key : m_missing) {
            list += "\n  " + key;
        }
        EXPECT_TRUE(m_missing.empty()) << m_missing.size() << " keys the core asks for have no text:" << list;
    }

    // The file's text of a key; empty when the key is missing.
    static std::u16string FileText(const std::string& section, const std::string& key)
    {
        char16_t text[128] = {};
        SysIniGetValue(s_file, section.c_str(), key.c_str(), text, 128);
        return text;
    }

    // What a getter answered for the key the core builds: the key must have a
    // text, and the getter must answer that text (cut to the getter's field).
    void Need(const std::string& section, const std::string& key, const char16_t* answered)
    {
        const std::u16string text = FileText(section, key);
        const std::string name = section + "/" + key;
        if (text.empty()) {
            Missing(name);
            return;
        }
        const std::u16string got = answered;
        EXPECT_TRUE(!got.empty() && text.compare(0, got.size(), got) == 0)
            << name << ": the core answered \"" << Narrow(answered) << "\", the file holds \""
            << Narrow(text.c_str()) << "\"";
    }

    // A text the core makes from a key that the test cannot name one by one
    // (an enumeration value's text of an item): it must not be empty.
    void NeedText(const std::string& what, const char16_t* answered)
    {
        if (answered[0] == 0) {
            Missing(what);
        }
    }

    void Missing(const std::string& what)
    {
        if (m_named.insert(what).second) {
            m_missing.push_back(what);
        }
    }

    // Every item id that a list of the core offers.
    static std::vector<int> MonitorItemIds()
    {
        std::vector<int> ids;
        for (int i = 0; i < kMonitorItemCount; ++i) {
            ids.push_back(MonitorItemIdxToId(i));
        }
        return ids;
    }

    static std::string s_dir;
    static CSysIniReader* s_file;
    static CControl* s_core;
    CConfigCtrl* m_config = nullptr;
    CDiagnoseRel* m_texts = nullptr;
    std::vector<std::string> m_missing;
    std::set<std::string> m_named;
};

std::string PackStringFileTest::s_dir;
CSysIniReader* PackStringFileTest::s_file = nullptr;
CControl* PackStringFileTest::s_core = nullptr;

// The PIDs whose answer holds two values of one oxygen sensor: their titles
// come in two layouts (two banks of four sensors, four banks of two).
bool IsTwoValueO2Pid(int pid)
{
    return pid > 0x13 && ReportPidValueCount(pid) == 2;
}

TEST_F(PackStringFileTest, FileKeepsTheFormTheReaderUnderstands)
{
    std::ifstream in(kConfigDir + "strings.ini", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << "the last line ends in CR LF";
    const std::set<std::string> sections = {"UnitRel",    "ValueRel", "VehicleStatus",  "VIRel",           "WarningRel",
                                            "FuelRel",    "DriveRecordRel", "DiagnoseModeRel", "DiagnoseTraceRel"};
    std::string section;
    std::set<std::string> keys;
    size_t start = 0;
    int number = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = bytes.substr(start, end - start);
        start = end + 2;
        ++number;
        const std::string where = "line " + std::to_string(number) + " \"" + line + "\": ";
        for (char c : line) {
            // A narrow file is read as GBK: only ASCII reads the same in both.
            ASSERT_TRUE(c >= 0x20 && c < 0x7F) << where << "holds a byte other than printable ASCII";
        }
        if (line.empty()) {
            continue;
        }
        if (line[0] == ';') {
            EXPECT_EQ(line.find('='), std::string::npos) << where << "a comment with '=' reads as a key";
            continue;
        }
        if (line[0] == '[') {
            ASSERT_EQ(line.back(), ']') << where;
            section = line.substr(1, line.size() - 2);
            EXPECT_TRUE(sections.count(section)) << where << "no section the core reads";
            EXPECT_TRUE(keys.insert("[" + section).second) << where << "the section comes twice";
            continue;
        }
        ASSERT_FALSE(section.empty()) << where << "a key before the first section is never read";
        const size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << where << "neither section, key nor comment";
        EXPECT_EQ(line.find('=', eq + 1), std::string::npos) << where << "the reader splits at the last '='";
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        EXPECT_LT(key.size(), 64u) << where << "the reader cuts keys to 63 characters";
        EXPECT_FALSE(value.empty()) << where << "a key without a text";
        EXPECT_LE(value.size(), section == "UnitRel" ? 15u : 127u) << where << "the core cuts this text";
        EXPECT_TRUE(value.front() != ' ' && value.back() != ' ') << where << "the reader trims the text";
        EXPECT_TRUE(keys.insert(section + "/" + key).second) << where << "the key comes twice; the first one wins";
    }
}

TEST_F(PackStringFileTest, EveryUnitTypeHasAName)
{
    static const char* const kKeys[CConfigCtrl::kUnitTypeCount] = {
        "Percent", "Temperature", "Pressure_KPa", "Pressure_Pa", "RPM", "Speed_kmH", "AirFlowRate_GS",
        "Voltage_V", "Time_Second", "Time_Min", "Time_Hour", "Time_Month", "Time_Year", "Distance_Km",
        "Distance_m", "Count", "Current_MA", "Current_A", "Angle", "Spend", "Resistance_Ohm",
        "Resistance_mOhm", "Resistance_kOhm", "Lambda", "AriFuelRatio", "Frequency_Hz", "Frequency_KHz",
        "Frequency_MHz", "VoltagePerTime_VMS", "WeightPerTime_GS", "PressurePerTime_kPaS",
        "PressurePerTime_PaS", "WeightPerTime_kgh", "Switches", "MassPerCylinder_GCy1", "WeightPerStroke",
        "Litre", "Inch", "StaticGas", "DynamcGas", "AccSpeed_MS2"};
    for (int type = 1; type <= CConfigCtrl::kUnitTypeCount; ++type) {
        char16_t text[128] = {};
        EXPECT_EQ(m_config->GetUnitName(type, text), 0);
        // A count has no unit: the core writes a unit right behind its
        // number, and "Codes stored 3" reads right where "3x" did not.
        if (std::string(kKeys[type - 1]) == "Count") {
            EXPECT_TRUE(FileText("UnitRel", "Count").empty());
            EXPECT_EQ(text[0], 0) << Narrow(text);
            continue;
        }
        Need("UnitRel", kKeys[type - 1], text);
    }
}

TEST_F(PackStringFileTest, EveryValueTextOfEveryEnumeration)
{
    CConfigCtrl* c = m_config;
    struct Family {
        const char* format;
        std::function<int(int, char16_t*)> get;
        int count;
        std::function<bool(int)> named = [](int) { return true; };  // else it reads "Unknown"
    };
    // The counts come from the items whose values the family names; the
    // binary families (support, finish, presence, test result) answer yes/no,
    // position 0 is "no fix" and 1-2 the two fix kinds of the position item.
    const Family families[] = {
        {"FuelSysStatus_%d", [c](int n, char16_t* t) { return c->GetFuelSysStatusText(n, t); }, GetItemEnumCount(1037)},
        {"CSAS_%d", [c](int n, char16_t* t) { return c->GetCSASText(n, t); }, GetItemEnumCount(1057)},
        // Every code up to the last standard named (PID 1C's 33, less one),
        // and past it. The standard names A = 1-13, 17-21, 23-26 and 28-33
        // (the code is A - 1); 14-16, 22, 27 and 34 up are reserved and read
        // "Unknown". The figures are the standard's own, not the code's.
        {"OBDSUP_%d", [c](int n, char16_t* t) { return c->GetOBDSUPText(n, t); }, 40,
         [](int n) {
             const int a = n + 1;
             return (a >= 1 && a <= 13) || (a >= 17 && a <= 21) || (a >= 23 && a <= 26) || (a >= 28 && a <= 33);
         }},
        {"AIS_%d", [c](int n, char16_t* t) { return c->GetAISText(n, t); }, GetItemEnumCount(1075)},
        {"Mil_%d", [c](int n, char16_t* t) { return c->GetMilText(n, t); }, GetItemEnumCount(1025)},
        {"Finish_%d", [c](int n, char16_t* t) { return c->GetFinishText(n, t); }, GetItemEnumCount(1026)},
        {"Support_%d", [c](int n, char16_t* t) { return c->GetSupportText(n, t); }, 2},
        // Whether a monitor runs this drive cycle (PID 41): no, yes.
        {"Enable_%d", [c](int n, char16_t* t) { return c->GetEnableText(n, t); }, 2},
        {"Exist_%d", [c](int n, char16_t* t) { return c->GetExistText(n, t); }, 2},
        {"TestRet_%d", [c](int n, char16_t* t) { return c->GetTestRetText(n, t); }, 2},
        {"Pos_%d", [c](int n, char16_t* t) { return c->GetPosText(n, t); },
         GetItemEnumIndex(1, GetItemEnumCount(1) - 1) + 1},
    };
    for (const Family& family : families) {
        ASSERT_GT(family.count, 1) << family.format;
        for (int n = 0; n < family.count; ++n) {
            char16_t text[128] = {};
            EXPECT_EQ(family.get(n, text), 0);
            Need("ValueRel", family.named(n) ? Format(family.format, n) : std::string("Unknown"), text);
        }
    }
    char16_t text[128] = {};
    m_config->GetUnknownText(text);
    Need("ValueRel", "Unknown", text);
    // What stands where the car sent no number: a PID it did not answer, a
    // freeze-frame code of 0, an on-board test that has not run.
    m_config->GetNoAnswerText(text);
    Need("ValueRel", "NoAnswer", text);
    m_config->GetNoFreezeFrameText(text);
    Need("ValueRel", "NoFreezeFrame", text);
    m_config->GetNotRunText(text);
    Need("ValueRel", "NotRun", text);
    // Each state of the vehicle's connection.
    for (int state = VEHICLE_STATE_STOPPED; state <= VEHICLE_STATE_CONNECTED; ++state) {
        char16_t status[128] = {};
        m_config->GetVehicleStatusText(state, status);
        Need("VehicleStatus", Format("Status_%d", state), status);
    }
}

TEST_F(PackStringFileTest, EveryItemOfEveryListHasATitleAndUnit)
{
    IVIUnitCtrl* boards = nullptr;
    IWarningUnitCtrl* warnings = nullptr;
    IDiagnoseUnitCtrl* diagnosis = nullptr;
    IFuelCtrl* fuel = nullptr;
    IDriveRecordCtrl* records = nullptr;
    s_core->GetVIUnitCtrl(&boards);
    s_core->GetWarningUnitCtrl(&warnings);
    s_core->GetDiagnoseUnitCtrl(&diagnosis);
    s_core->GetFuelCtrl(&fuel);
    s_core->GetDriveRecordCtrl(&records);
    ASSERT_TRUE(boards && warnings && diagnosis && fuel && records);

    // Counts (the stored codes, the warm-ups since they were cleared) have no
    // unit: the number alone reads right behind the item's title.
    constexpr int kCountUnit = 16; // "Count" among the unit keys
    auto unitOf = [this](const std::string& what, int id, const tagMonitorItem_t& item, int unitType) {
        if (unitType == kCountUnit) {
            EXPECT_EQ(item.szUnit[0], 0) << what << " unit of item " << id << ": " << Narrow(item.szUnit);
        } else if (unitType != 0) {
            NeedText(what + " unit of item " + std::to_string(id), item.szUnit);
        }
    };

    // The meters' list, and the position and phone-sensor items a board may show.
    std::vector<int> boardIds = {1, 2, 3, 4, 5, 6, 7, 256, 257, 258};
    int count = 0;
    boards->GetMonitorItemCnt(&count);
    ASSERT_EQ(count, kMonitorItemCount);
    for (int i = 0; i < count; ++i) {
        tagMonitorItem_t item = {};
        ASSERT_EQ(boards->GetMonitorItemByIdx(i, &item), 0);
        boardIds.push_back(item.iItemId);
    }
    std::map<int, std::u16string> boardTitles;
    for (int id : boardIds) {
        tagMonitorItem_t item = {};
        ASSERT_EQ(boards->GetMonitorItemById(id, &item), 0);
        Need("VIRel", Format("Title_%d", id), item.szTitle);
        unitOf("VIRel", id, item, GetItemUnitType(id));
        boardTitles[id] = item.szTitle;
    }

    // Warnings watch the same values; two derived items are paired the other
    // way round in the warning engine, so a title follows the value it names.
    warnings->GetMonitorItemCnt(&count);
    for (int i = 0; i < count; ++i) {
        tagMonitorItem_t item = {};
        ASSERT_EQ(warnings->GetMonitorItemByIdx(i, &item), 0);
        Need("WarningRel", Format("Title_%d", item.iItemId), item.szTitle);
        unitOf("WarningRel", item.iItemId, item, WarningItemGetUnitType(item.iItemId));
        EXPECT_EQ(std::u16string(item.szTitle), boardTitles[WarningItemToCommonId(item.iItemId)])
            << "warning item " << item.iItemId << " names another value than the one it watches";
    }

    // Fuel items are derived items of their own numbering.
    fuel->GetMonitorItemCnt(&count);
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        tagMonitorItem_t item = {};
        ASSERT_EQ(fuel->GetMonitorItemByIdx(i, &item), 0);
        Need("FuelRel", Format("Title_%d", item.iItemId), item.szTitle);
        NeedText("FuelRel unit of item " + std::to_string(item.iItemId), item.szUnit);
        EXPECT_EQ(std::u16string(item.szTitle), boardTitles[kApplyItemFirst - 1 + FuelItemToApplyType(item.iItemId)])
            << "fuel item " << item.iItemId;
    }

    // Drive records: their list and the position and phone-sensor items they keep.
    std::vector<int> recordIds;
    for (int id = 1; id < kVSItemFirst; ++id) {
        if (DriveRecordIsPSItem(id) || DriveRecordIsESItem(id)) {
            recordIds.push_back(id);
        }
    }
    records->GetMonitorItemCnt(&count);
    for (int i = 0; i < count; ++i) {
        recordIds.push_back(DriveRecordMonitorIdxToId(i));
    }
    for (int id : recordIds) {
        tagMonitorItem_t item = {};
        ASSERT_EQ(records->GetMonitorItemById(id, &item), 0) << id;
        Need("DriveRecordRel", Format("Title_%d", id), item.szTitle);
        unitOf("DriveRecordRel", id, item, GetItemUnitType(id));
        EXPECT_EQ(std::u16string(item.szTitle), boardTitles[id]) << "drive-record item " << id;
    }

    // The trace units' list.
    int32_t traceCount = 0;
    diagnosis->GetRawTraceMonitorItemCnt(&traceCount);
    ASSERT_EQ(traceCount, kMonitorItemCount);
    for (int32_t i = 0; i < traceCount; ++i) {
        tagMonitorItem_t item = {};
        ASSERT_EQ(diagnosis->GetRawTraceMonitorItemByIdx(static_cast<uint32_t>(i), &item), 0);
        Need("DiagnoseTraceRel", Format("Title_%d", item.iItemId), item.szTitle);
        unitOf("DiagnoseTraceRel", item.iItemId, item, GetItemUnitType(item.iItemId));
        EXPECT_EQ(std::u16string(item.szTitle), boardTitles[item.iItemId]) << "trace item " << item.iItemId;
    }
}

TEST_F(PackStringFileTest, EveryEnumerationValueOfEveryItemHasAText)
{
    IVIUnitCtrl* boards = nullptr;
    IDiagnoseUnitCtrl* diagnosis = nullptr;
    s_core->GetVIUnitCtrl(&boards);
    s_core->GetDiagnoseUnitCtrl(&diagnosis);
    ASSERT_TRUE(boards && diagnosis);
    std::vector<int> ids = {1, 2, 3, 4, 5, 6, 7, 256, 257, 258};
    for (int id : MonitorItemIds()) {
        ids.push_back(id);
    }
    int enumerations = 0;
    for (int id : ids) {
        const int count = GetItemEnumCount(id);
        if (count <= 0) {
            continue;
        }
        ++enumerations;
        tagMonitorValue_t min = {};
        tagMonitorValue_t max = {};
        GetItemValueRange(id, &min, &max);
        const int span = max.iValue - min.iValue + 1;
        std::vector<tagMonitorItemValue_t> values(static_cast<size_t>(span > count ? span : count));
        ASSERT_EQ(boards->GetMonitorItemsInEnum(id, values.data()), 0);
        for (int i = 0; i < count && i < span; ++i) {
            NeedText("ValueRel text of item " + std::to_string(id) + " value " +
                         std::to_string(values[static_cast<size_t>(i)].stValue.iValue),
                     values[static_cast<size_t>(i)].szText);
        }
        if (IsVSItem(id) || IsApplyItem(id)) {
            std::vector<tagMonitorItemValue_t> traced(values.size());
            ASSERT_EQ(diagnosis->GetTraceMonitorItemsInEnum(id, traced.data()), 0);
            for (int i = 0; i < count && i < span; ++i) {
                NeedText("ValueRel text of trace item " + std::to_string(id), traced[static_cast<size_t>(i)].szText);
            }
        }
    }
    EXPECT_GT(enumerations, 20);
}

TEST_F(PackStringFileTest, EveryModeCheckTitleAndReportLine)
{
    IDiagnoseUnitCtrl* diagnosis = nullptr;
    s_core->GetDiagnoseUnitCtrl(&diagnosis);
    ASSERT_NE(diagnosis, nullptr);
    const char* kMode = "DiagnoseModeRel";

    // The check kinds and the sub-items of the sensor check.
    int32_t count = 0;
    diagnosis->GetRawModeMonitorItemCnt(&count);
    ASSERT_EQ(count, 7);
    for (int32_t i = 0; i < count; ++i) {
        tagMonitorItem_t item = {};
        ASSERT_EQ(diagnosis->GetRawModeMonitorItemByIdx(static_cast<uint32_t>(i), &item), 0);
        Need(kMode, Format("Title_%d", item.iItemId), item.szTitle);
    }
    diagnosis->GetRawModeMonitorSubItemCnt(1, &count);
    std::vector<int> subIds;
    for (int32_t i = 0; i < count; ++i) {
        tagMonitorItem_t item = {};
        ASSERT_EQ(diagnosis->GetRawModeMonitorSubItemByIdx(1, static_cast<uint32_t>(i), &item), 0);
        Need(kMode, Format("Item1_SubTitle_%d", item.iItemId), item.szTitle);
        subIds.push_back(item.iItemId);
    }

    // The sensor report's first-level lines: the position (any id outside the
    // sub-item list counts as it), the two phone-sensor lines, then the
    // sub-items, the per-sensor oxygen PIDs by layout.
    std::set<int> lineNumbers;
    for (int id : {1, 256, 257}) {
        lineNumbers.insert(CVDMReportInfoItemSensor::SubItemNoOfItemId(id));
        char16_t text[128] = {};
        m_texts->GetModeItemSubTitle(id, text);
        Need(kMode, Format("Item1_SubTitle_%d", id), text);
    }
    for (int id : subIds) {
        lineNumbers.insert(CVDMReportInfoItemSensor::SubItemNoOfItemId(id));
        const int pid = ItemToPid(id);
        for (int first : {0, 1}) {
            char16_t text[128] = {};
            m_texts->GetModeItemSubTitleLine(id, text, first);
            const char* format = !IsTwoValueO2Pid(pid) ? "Item1_SubTitle_%d"
                                 : first != 0          ? "Item1_SubTitle_L1_%d"
                                                       : "Item1_SubTitle_L2_%d";
            Need(kMode, Format(format, id), text);
        }
    }
    EXPECT_EQ(lineNumbers.size(), subIds.size() + 3) << "each line of the report has its own number";

    // Second-level lines: monitor states, fuel systems, trims, oxygen sensors.
    char16_t text[128] = {};
    for (int k = 0; k < ReportPidValueCount(0x01); ++k) {
        m_texts->GetLeafTitleMonitorStat(k, text);
        Need(kMode, Format("Item1_LeafTitle_MonitorStat_%d", k), text);
    }
    // A compression-ignition engine's monitors of C and D, but the reserved.
    for (int bit = 0; bit < 8; ++bit) {
        if (VSDAIsReservedOnCompression(bit) != 0) continue;
        m_texts->GetLeafTitleMonitorStatCI(5 + bit, text);
        Need(kMode, Format("Item1_LeafTitle_MonitorStatCI_%d", 5 + bit), text);
    }
    EXPECT_EQ(ReportPidValueCount(0x41) + 2, ReportPidValueCount(0x01)) << "PID 0x41 shares the states 2 and up";
    for (int j = 1; j <= ReportPidValueCount(0x03); ++j) {
        m_texts->GetLeafTitleFSS(j, text);
        Need(kMode, Format("Item1_LeafTitle_FSS%d", j), text);
    }
    for (int pid = 0x06; pid <= 0x09; ++pid) {
        for (int j = 0; j < ReportPidValueCount(pid); ++j) {
            const int bank = (pid <= 0x07 ? 1 : 2) + 2 * j;
            if (pid == 0x06 || pid == 0x08) {
                m_texts->GetLeafTitleSFTB(bank, text);
                Need(kMode, Format("Item1_LeafTitle_SFTB%d", bank), text);
            } else {
                m_texts->GetLeafTitleLFTB(bank, text);
                Need(kMode, Format("Item1_LeafTitle_LFTB%d", bank), text);
            }
        }
    }
    m_texts->GetLeafTitleV(text);
    Need(kMode, "Item1_LeafTitle_V", text);
    m_texts->GetLeafTitleC(text);
    Need(kMode, "Item1_LeafTitle_C", text);
    m_texts->GetLeafTitleSTFT(text);
    Need(kMode, "Item1_LeafTitle_STFT", text);
    m_texts->GetLeafTitleER(text);
    Need(kMode, "Item1_LeafTitle_ER", text);
    // Seven position lines (a satellite fix), two phone-sensor angles.
    for (int j = 0; j < 7; ++j) {
        m_texts->GetLeafTitlePos(j, text);
        Need(kMode, Format("Item1_LeafTitle_Pos_%d", j + 2), text);
    }
    for (int j = 0; j < 2; ++j) {
        m_texts->GetLeafTitleESIncline(j, text);
        Need(kMode, Format("Item1_LeafTitle_ES_Incline_%d", j), text);
    }
    // Both layouts of the oxygen sensors' places.
    for (int pid : {0x13, 0x1D}) {
        for (int n = 1; n <= ReportPidValueCount(pid); ++n) {
            const int fourPerBank = pid == 0x13 ? 1 : 0;
            const int m = n - 1;
            const std::string key = fourPerBank != 0 ? Format("L1_B%dS%d", m / 4 + 1, m % 4 + 1)
                                                     : Format(n <= 4 ? "L1_B%dS%d" : "L2_B%dS%d", m / 2 + 1, m % 2 + 1);
            char16_t title[64] = {};
            ASSERT_EQ(ReportO2SensorTitle(m_config, fourPerBank, n, title), 0);
            Need(kMode, key, title);
        }
    }
}

TEST_F(PackStringFileTest, EveryTroubleCodeTestAndVehicleInformationTitle)
{
    const char* kMode = "DiagnoseModeRel";
    char16_t text[128] = {};
    CDiagnoseRel* d = m_texts;
    const std::pair<const char*, std::function<int(char16_t*)>> fixed[] = {
        {"Item7_Vin", [d](char16_t* t) { return d->GetVinTitle(t); }},
        {"Item7_CALID", [d](char16_t* t) { return d->GetCALIDTitle(t); }},
        {"Item7_CVN", [d](char16_t* t) { return d->GetCVNTitle(t); }},
        {"Title_Cur_Value", [d](char16_t* t) { return d->GetCurValueTitle(t); }},
        {"Title_Min_Value", [d](char16_t* t) { return d->GetMinValueTitle(t); }},
        {"Title_Max_Value", [d](char16_t* t) { return d->GetMaxValueTitle(t); }},
        {"Title_Ret_Value", [d](char16_t* t) { return d->GetRetValueTitle(t); }},
        {"Title_Test_Value", [d](char16_t* t) { return d->GetTestValueTitle(t); }},
        {"Title_TID", [d](char16_t* t) { return d->GetTIDColumnTitle(t); }},
        {"Title_CID", [d](char16_t* t) { return d->GetCIDColumnTitle(t); }},
        {"Title_MID", [d](char16_t* t) { return d->GetMIDColumnTitle(t); }},
        {"TC_RET_OK", [d](char16_t* t) { return d->GetTCRetOKText(t); }},
        {"TC_No_Find_Text", [d](char16_t* t) { return d->GetTCNoFindText(t); }},
        {"SubTitle_TC_Desc", [d](char16_t* t) { return d->GetTCDescSubTitle(t); }},
        {"SubTitle_TC_Phenomena", [d](char16_t* t) { return d->GetTCPhenomenaSubTitle(t); }},
        {"SubTitle_TC_Reason", [d](char16_t* t) { return d->GetTCReasonSubTitle(t); }},
        {"SubTitle_TC_Resol", [d](char16_t* t) { return d->GetTCResolSubTitle(t); }},
    };
    for (const auto& [key, get] : fixed) {
        get(text);
        Need(kMode, key, text);
    }
    // One system per code letter: the index the report takes from the code's
    // two high bits, for P, C, B and U codes.
    std::set<int> systems;
    for (int letter = 0; letter < 4; ++letter) {
        systems.insert(ReportTroubleCodeSysIndex(static_cast<uint16_t>(letter << 14)));
    }
    ASSERT_EQ(systems.size(), 4u);
    for (int i : systems) {
        m_texts->GetTCKindTitle(i, text);
        Need(kMode, Format("TC_KIND_TITLE_%d", i), text);
        m_texts->GetTCTitle(i, text);
        Need(kMode, Format("Title_TC_%d", i), text);
    }
    // The test ids and monitor ids the OBD standard defines; the makers' own
    // ids have no names and show their number alone.
    for (int tid = 0x01; tid <= 0x0C; ++tid) {
        EXPECT_EQ(m_texts->GetTIDTitle(tid, text), 0) << tid;
        Need(kMode, Format("TIDTitle_%d", tid), text);
    }
    const int kMidRanges[][2] = {{0x01, 0x10}, {0x21, 0x24}, {0x31, 0x3D}, {0x41, 0x50}, {0x61, 0x64},
                                 {0x71, 0x74}, {0x81, 0x86}, {0x90, 0x91}, {0x98, 0x99}, {0xA1, 0xAD},
                                 {0xB0, 0xB1}};
    for (const auto& range : kMidRanges) {
        for (int mid = range[0]; mid <= range[1]; ++mid) {
            EXPECT_EQ(m_texts->GetMIDTitle(mid, text), 0) << mid;
            Need(kMode, Format("MIDTitle_%d", mid), text);
        }
    }
    // Names of tests land in fields of 32 units.
    for (int id = 0; id < 256; ++id) {
        if (m_texts->GetTIDTitle(id, text) == 0) {
            EXPECT_LE(std::u16string(text).size(), 31u) << "TIDTitle_" << id << " is cut on the report";
        }
        if (m_texts->GetMIDTitle(id, text) == 0) {
            EXPECT_LE(std::u16string(text).size(), 31u) << "MIDTitle_" << id << " is cut on the report";
        }
    }
    EXPECT_EQ(m_texts->GetTIDTitle(0xF0, text), -1) << "a maker's own test id has no name";
}

TEST_F(PackStringFileTest, EveryTraceTitleInBothSensorLayouts)
{
    for (int id : MonitorItemIds()) {
        int pid = -1;
        int sub = 0;
        if (IsVSItem(id) != 0) {
            ItemToVSType(id, &pid, &sub);
        }
        for (int first : {0, 1}) {
            char16_t text[128] = {};
            m_texts->GetTraceTitleLine(id, text, first);
            const char* format = !IsTwoValueO2Pid(pid) ? "Title_%d" : first != 0 ? "Title_L1_%d" : "Title_L2_%d";
            Need("DiagnoseTraceRel", Format(format, id), text);
        }
    }
}

TEST_F(PackStringFileTest, TitlesFitTheFieldsTheyAreShownIn)
{
    // Texts shown in fixed fields: a test result in 8 units, an unknown value
    // in 12, a connection state in 32.
    char16_t text[128] = {};
    for (int n = 0; n < 2; ++n) {
        m_config->GetTestRetText(n, text);
        EXPECT_LE(std::u16string(text).size(), 7u) << "TestRet_" << n;
    }
    m_config->GetUnknownText(text);
    EXPECT_LE(std::u16string(text).size(), 11u);
    for (int state = VEHICLE_STATE_STOPPED; state <= VEHICLE_STATE_CONNECTED; ++state) {
        m_config->GetVehicleStatusText(state, text);
        EXPECT_LE(std::u16string(text).size(), 31u) << "Status_" << state;
    }
    // Item titles are kept in 64 units.
    for (int id : MonitorItemIds()) {
        m_config->GetVIRel()->GetTitle(id, text);
        EXPECT_LE(std::u16string(text).size(), 63u) << id;
    }
}

} // namespace

// What a person reads of each value the car sends, end to end: the answer's
// text from a scripted adapter, through the adapter driver, the PID reader
// and the value table, to the report line's text (with the data pack's own
// strings) and the live item's text. One row per PID the app reads (01 to
// 4E), PID 41, a freeze frame and an on-board test result.
//
// The expected values are worked out from the standard's formulas (SAE J1979:
// A, B, C, D the data bytes), not taken from the code: for example PID 04 is
// A * 100 / 255 %, PID 34's current (C * 256 + D) / 256 - 128 mA, and the
// equivalence ratios and the wide sensors' voltages use the standard's stated
// resolutions of 0.0000305 and 0.000122 per bit. Report lines show a value
// with the report's decimals (rounded half away from zero) followed by its
// unit; live items show the item's decimals rounded the same way, without a
// unit. A PID the car did not answer (NO DATA, or too few bytes) is never a
// number: the report says "No answer", the live item has no value.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/dashboard/DataItemOps.h"
#include "core/diagnosis/CVDMReportInfo.h"
#include "core/diagnosis/CVDMReportInfoItemFF.h"
#include "core/diagnosis/CVDMReportInfoItemSpecMonitor.h"
#include "core/diagnosis/CVDMReportInfoItemSysStatus.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/DataItemTable.h"
#include "core/link/VSDAAnswer.h"
#include "core/link/CVDAActorFreezeFrame.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAActorSpecialMonitor.h"
#include "core/link/driver/Obd2Lib.h"
#include "core/link/VDAScriptedCar.h"
#include "core/samples/VSItem.h"
#include "systemlib/system/systemapi.h"

using namespace Obd2Core;

namespace {

std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; *text != 0; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

// Every PID 01-4E supported by one ECU on a CAN bus.
const std::map<std::string, std::string> kBaseAnswers = {
    {"0100", "41 00 FF FF FF FF"}, {"0120", "41 20 FF FF FF FF"}, {"0140", "41 40 FF FC 00 00"},
    {"ATDPN", "A6"},               {"0113", "41 13 33"},          {"011D", "41 1D 11"},
    {"AT RV", "12.6V"},
};

// A row: the request, the car's answer, the report lines (for a PID with one
// value its first-level line's value, else "title: value" of each line under
// it) and the live texts of the PID's items in sub-index order ("-" where the
// item has no value).
struct Row {
    const char* request;
    std::string answer;
    std::vector<std::string> report;
    std::vector<std::string> live;
};

const std::vector<std::string> kMonitorTitles = {
    "Codes stored", "Check engine lamp", "Misfire",         "Fuel system",   "Components",
    "Catalyst",     "Heated catalyst",   "Evap system",     "Secondary air", "A/C refrigerant",
    "O2 sensor",    "O2 heater",         "EGR system"};

// A compression-ignition engine (B bit 3 set): C and D bits 0, 1, 3, 5, 6
// and 7; bits 2 and 4 are reserved and make no line.
const std::vector<std::string> kDieselMonitorTitles = {
    "Codes stored",  "Check engine lamp",      "Misfire",        "Fuel system",        "Components",
    "NMHC catalyst", "NOx/SCR aftertreatment", "Boost pressure", "Exhaust gas sensor", "PM filter",
    "EGR/VVT system"};

// The monitor lines of PID 01 (from "Codes stored") or 41 (from "Misfire").
std::vector<std::string> MonitorLines(int first, std::vector<std::string> values,
                                      const std::vector<std::string>& titles = kMonitorTitles)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < values.size(); ++i) lines.push_back(titles[first + i] + ": " + values[i]);
    return lines;
}

std::vector<std::string> DieselMonitorLines(int first, std::vector<std::string> values)
{
    return MonitorLines(first, std::move(values), kDieselMonitorTitles);
}

const std::string C = "Supported  Complete";
const std::string N = "Supported  Not complete";
const std::string U = "Not supported";
// This drive cycle (PID 41): the bits of B 0-2 and C say whether a monitor
// runs this drive cycle, not whether the car has it.
const std::string EC = "Enabled  Complete";
const std::string EN = "Enabled  Not complete";
const std::string D = "Disabled this drive cycle";

const std::vector<Row> kRows = {
    // 41 01 82 07 65 00: two codes, lamp on; B: misfire, fuel system and
    // components supported and complete; C: catalyst, evap, O2 sensor and its
    // heater supported; D 00: every monitor complete. A monitor the car does
    // not have has no state: its live item no value.
    {"0101", "41 01 82 07 65 00", MonitorLines(0, {"2", "On", C, C, C, C, U, C, U, U, C, C, U}),
     {"2", "On", "Complete", "Complete", "Complete", "Complete", "-", "Complete", "-", "-", "Complete", "Complete",
      "-"}},
    // Right after a clear: D 25 = catalyst, evap and O2 sensor not complete.
    {"0101", "41 01 00 07 65 25", MonitorLines(0, {"0", "Off", C, C, C, N, U, N, U, U, N, C, U}),
     {"0", "Off", "Complete", "Complete", "Complete", "Not complete", "-", "Not complete", "-", "-", "Not complete",
      "Complete", "-"}},
    // B 71: misfire supported and not complete (B 5 and 6 name monitors the
    // car does not have); C 81, D 80: catalyst complete, EGR not complete.
    {"0101", "41 01 83 71 81 80", MonitorLines(0, {"3", "On", N, U, U, C, U, U, U, U, U, U, N}),
     {"3", "On", "Not complete", "-", "-", "Complete", "-", "-", "-", "-", "-", "-", "Not complete"}},
    // A compression-ignition engine, B 2F: misfire, fuel system and
    // components supported, bit 3 set, fuel system not complete (bit 5).
    // C EB: bits 0, 1, 3, 5, 6, 7 = NMHC catalyst, NOx/SCR, boost pressure,
    // exhaust gas sensor, PM filter, EGR/VVT; D 42: NOx/SCR and PM filter not
    // complete. The live items under spark-ignition titles have no value there,
    // but EGR, which means the same on both engines.
    {"0101", "41 01 81 2F EB 42",
     DieselMonitorLines(0, {"1", "On", C, N, C, C, N, C, C, N, C}),
     {"1", "On", "Complete", "Not complete", "Complete", "-", "-", "-", "-", "-", "-", "-", "Complete"}},
    // Every bit of C and D set, the reserved 2 and 4 too: still no line for
    // them. B 08: none of misfire, fuel system and components supported.
    {"0101", "41 01 00 08 FF FF",
     DieselMonitorLines(0, {"0", "Off", U, U, U, N, N, N, N, N, N}),
     {"0", "Off", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "Not complete"}},
    {"0102", "41 02 01 33", {"P0133"}, {}},
    {"0102", "41 02 C1 00", {"U0100"}, {}},
    // Code 0 names no fault: no freeze frame is stored.
    {"0102", "41 02 00 00", {"None stored"}, {}},
    {"0103", "41 03 02 00", {"Fuel system 1: Closed loop", "Fuel system 2: Not in use"}, {"Closed loop", "Not in use"}},
    // Two states at once name none.
    {"0103", "41 03 03 10", {"Fuel system 1: Unknown", "Fuel system 2: Closed loop, sensor fault"},
     {"Unknown", "Closed loop, sensor fault"}},
    {"0104", "41 04 80", {"50.2%"}, {"50.2"}},  // 50.196 %: the live text rounds up too
    {"0105", "41 05 7B", {"83C"}, {"83"}},
    // A one-byte trim answer has no bank 3: no line, no value; never -100 %.
    {"0106", "41 06 80", {"Short term trim bank 1: 0.0%"}, {"0.0", "-"}},
    {"0106", "41 06 80 90", {"Short term trim bank 1: 0.0%", "Short term trim bank 3: 12.5%"}, {"0.0", "12.5"}},
    // (127 - 128) * 100 / 128 = -0.78125 %: -0.8 on both.
    {"0106", "41 06 7F", {"Short term trim bank 1: -0.8%"}, {"-0.8", "-"}},
    {"0107", "41 07 83", {"Long term trim bank 1: 2.3%"}, {"2.3", "-"}},  // 2.34 %
    {"0108", "41 08 90 80", {"Short term trim bank 2: 12.5%", "Short term trim bank 4: 0.0%"}, {"12.5", "0.0"}},
    {"0109", "41 09 00 FF", {"Long term trim bank 2: -100.0%", "Long term trim bank 4: 99.2%"}, {"-100.0", "99.2"}},
    {"010A", "41 0A 64", {"300kPa"}, {"300"}},
    {"010B", "41 0B 65", {"101kPa"}, {"101"}},
    {"010C", "41 0C 1A F8", {"1726rpm"}, {"1726"}},
    {"010D", "41 0D 37", {"55km/h"}, {"55"}},
    // Half degrees: (A - 128) / 2.
    {"010E", "41 0E 81", {"0.5deg"}, {"0.5"}},
    {"010E", "41 0E 7F", {"-0.5deg"}, {"-0.5"}},
    {"010E", "41 0E 00", {"-64.0deg"}, {"-64.0"}},
    {"010F", "41 0F 28", {"0C"}, {"0"}},
    {"0110", "41 10 01 F4", {"5.00g/s"}, {"5.00"}},
    {"0110", "41 10 00 1D", {"0.29g/s"}, {"0.29"}},  // 29 * 0.01
    {"0111", "41 11 FF", {"100.0%"}, {"100.0"}},
    // Secondary air: 1, 2, 4, 8; anything else is no state at all.
    {"0112", "41 12 01", {"Before the catalyst"}, {"Before the catalyst"}},
    {"0112", "41 12 04", {"Outside air or off"}, {"Outside air or off"}},
    {"0112", "41 12 08", {"Pump on for a check"}, {"Pump on for a check"}},
    {"0112", "41 12 03", {"Unknown"}, {"Unknown"}},
    {"0112", "41 12 00", {"Unknown"}, {"Unknown"}},
    // Read when the reader starts (41 13 33): sensors 1 and 2 of banks 1 and 2.
    {"0113", "41 13 33",
     {"Bank 1 sensor 1: Present", "Bank 1 sensor 2: Present", "Bank 1 sensor 3: Absent", "Bank 1 sensor 4: Absent",
      "Bank 2 sensor 1: Present", "Bank 2 sensor 2: Present", "Bank 2 sensor 3: Absent", "Bank 2 sensor 4: Absent"},
     {}},
    {"0114", "41 14 90 A0", {"Voltage: 0.720V", "Short term fuel trim: 25.0%"}, {"0.720", "25.0"}},
    {"0114", "41 14 3A 80", {"Voltage: 0.290V", "Short term fuel trim: 0.0%"}, {"0.290", "0.0"}},  // 58 * 0.005
    // Trim byte FF: the sensor takes no part in the trim.
    {"0115", "41 15 64 FF", {"Voltage: 0.500V"}, {"0.500", "-"}},
    {"0116", "41 16 32 80", {"Voltage: 0.250V", "Short term fuel trim: 0.0%"}, {"0.250", "0.0"}},
    {"0117", "41 17 96 7C", {"Voltage: 0.750V", "Short term fuel trim: -3.1%"}, {"0.750", "-3.1"}},
    {"0118", "41 18 C8 84", {"Voltage: 1.000V", "Short term fuel trim: 3.1%"}, {"1.000", "3.1"}},
    {"0119", "41 19 00 FF", {"Voltage: 0.000V"}, {"0.000", "-"}},
    {"011A", "41 1A 64 C0", {"Voltage: 0.500V", "Short term fuel trim: 50.0%"}, {"0.500", "50.0"}},
    {"011B", "41 1B C8 00", {"Voltage: 1.000V", "Short term fuel trim: -100.0%"}, {"1.000", "-100.0"}},
    // OBD standard: the rows of ObdStandardRows below.
    // Read when the reader starts (41 1D 11): bank 1 sensor 1, bank 3 sensor 1.
    {"011D", "41 1D 11",
     {"Bank 1 sensor 1: Present", "Bank 1 sensor 2: Absent", "Bank 2 sensor 1: Absent", "Bank 2 sensor 2: Absent",
      "Bank 3 sensor 1: Present", "Bank 3 sensor 2: Absent", "Bank 4 sensor 1: Absent", "Bank 4 sensor 2: Absent"},
     {}},
    {"011E", "41 1E 01", {"PTO on"}, {"PTO on"}},
    {"011F", "41 1F 0E 8D", {"1h2min"}, {"3725"}},  // 3725 s
    {"0121", "41 21 00 0A", {"10km"}, {"10"}},
    {"0122", "41 22 03 E8", {"79.00kPa"}, {"79.000"}},  // 1000 * 0.079
    {"0123", "41 23 00 64", {"1000kPa"}, {"1000"}},
    // 32768 * 0.0000305 = 0.999 (a ratio: no unit), 16384 * 0.000122 = 1.999 V.
    {"0124", "41 24 80 00 40 00", {"Lambda: 0.999", "Voltage: 1.999V"}, {"0.999", "1.999"}},
    {"0125", "41 25 00 00 00 00", {"Lambda: 0.000", "Voltage: 0.000V"}, {"0.000", "0.000"}},
    {"0126", "41 26 40 00 20 00", {"Lambda: 0.500", "Voltage: 0.999V"}, {"0.500", "0.999"}},  // 0.4997, 0.9994
    {"0127", "41 27 80 00 80 00", {"Lambda: 0.999", "Voltage: 3.998V"}, {"0.999", "3.998"}},  // 0.9994, 3.9977
    {"0128", "41 28 FF FF FF FF", {"Lambda: 1.999", "Voltage: 7.995V"}, {"1.999", "7.995"}},  // 1.9988, 7.9953
    {"0129", "41 29 83 00 10 00", {"Lambda: 1.023", "Voltage: 0.500V"}, {"1.023", "0.500"}},  // 1.0228, 0.4997
    {"012A", "41 2A 7D 00 00 00", {"Lambda: 0.976", "Voltage: 0.000V"}, {"0.976", "0.000"}},  // 0.9760
    {"012B", "41 2B 00 01 00 01", {"Lambda: 0.000", "Voltage: 0.000V"}, {"0.000", "0.000"}},
    {"012C", "41 2C 33", {"20.0%"}, {"20.0"}},
    {"012D", "41 2D C0", {"50.0%"}, {"50.0"}},  // (A - 128) * 100 / 128
    {"012E", "41 2E 00", {"0.0%"}, {"0.0"}},
    {"012F", "41 2F FF", {"100.0%"}, {"100.0"}},
    {"0130", "41 30 05", {"5"}, {"5"}},
    {"0131", "41 31 12 34", {"4660km"}, {"4660"}},
    {"0132", "41 32 FF FE", {"-0.50Pa"}, {"-0.50"}},  // signed, / 4
    {"0133", "41 33 65", {"101kPa"}, {"101"}},
    // Current (C * 256 + D) / 256 - 128 mA: 80 00 is none.
    {"0134", "41 34 80 00 80 00", {"Lambda: 0.999", "Current: 0.000mA"}, {"0.999", "0.000"}},
    {"0135", "41 35 74 0C FF D0", {"Lambda: 0.906", "Current: 127.813mA"}, {"0.906", "127.813"}},  // 127.8125
    {"013A", "41 3A 80 00 7F D0", {"Lambda: 0.999", "Current: -0.188mA"}, {"0.999", "-0.188"}},  // -0.1875
    {"0136", "41 36 83 00 81 00", {"Lambda: 1.023", "Current: 1.000mA"}, {"1.023", "1.000"}},
    {"0137", "41 37 7D 00 7F 00", {"Lambda: 0.976", "Current: -1.000mA"}, {"0.976", "-1.000"}},
    {"0138", "41 38 80 00 A0 40", {"Lambda: 0.999", "Current: 32.250mA"}, {"0.999", "32.250"}},
    {"0139", "41 39 80 00 FF FF", {"Lambda: 0.999", "Current: 127.996mA"}, {"0.999", "127.996"}},
    {"013B", "41 3B 40 00 00 00", {"Lambda: 0.500", "Current: -128.000mA"}, {"0.500", "-128.000"}},
    {"013C", "41 3C 12 34", {"426.0C"}, {"426.0"}},  // 4660 / 10 - 40
    {"013D", "41 3D 0F A0", {"360.0C"}, {"360.0"}},
    {"013E", "41 3E 01 90", {"0.0C"}, {"0.0"}},
    {"013F", "41 3F 00 00", {"-40.0C"}, {"-40.0"}},
    // This drive cycle: B 07 misfire, fuel system and components enabled and
    // complete; C 65 catalyst, evap, O2 sensor and its heater enabled, the
    // others disabled (no state, no live value); D 25: catalyst, evap and O2
    // sensor not complete.
    {"0141", "41 41 00 07 65 25", MonitorLines(2, {EC, EC, EC, EN, D, EN, D, D, EN, EC, D}),
     {"Complete", "Complete", "Complete", "Not complete", "-", "Not complete", "-", "-", "Not complete", "Complete",
      "-"}},
    {"0141", "41 41 00 07 65 00", MonitorLines(2, {EC, EC, EC, EC, D, EC, D, D, EC, EC, D}),
     {"Complete", "Complete", "Complete", "Complete", "-", "Complete", "-", "-", "Complete", "Complete", "-"}},
    // C 61: the evaporative system is disabled this drive cycle (bit 2 clear)
    // though it may be one the car has; its D bit set says nothing then.
    {"0141", "41 41 00 07 61 04", MonitorLines(2, {EC, EC, EC, EC, D, D, D, D, EC, EC, D}),
     {"Complete", "Complete", "Complete", "Complete", "-", "-", "-", "-", "Complete", "Complete", "-"}},
    // B 70: nothing of B enabled, its not-complete bits say nothing either.
    {"0141", "41 41 00 70 01 00", MonitorLines(2, {D, D, D, EC, D, D, D, D, D, D, D}),
     {"-", "-", "-", "Complete", "-", "-", "-", "-", "-", "-", "-"}},
    // This drive cycle on a compression-ignition engine, B 4D: misfire and
    // components enabled, components not complete, fuel system disabled; C
    // E9: NMHC catalyst, boost pressure, exhaust gas sensor, PM filter,
    // EGR/VVT enabled, NOx/SCR disabled; D C0: PM filter and EGR/VVT not
    // complete.
    {"0141", "41 41 00 4D E9 C0", DieselMonitorLines(2, {EC, D, EN, EC, D, EC, EC, EN, EN}),
     {"Complete", "-", "Not complete", "-", "-", "-", "-", "-", "-", "-", "Not complete"}},
    {"AT RV", "12.6V", {"12.600V"}, {"12.600"}},  // stands in for PID 42
    {"0143", "41 43 00 FF", {"100.0%"}, {"100.0"}},
    {"0144", "41 44 80 00", {"0.999"}, {"0.999"}},
    {"0145", "41 45 33", {"20.0%"}, {"20.0"}},
    {"0146", "41 46 3C", {"20C"}, {"20"}},
    {"0147", "41 47 33", {"20.0%"}, {"20.0"}},
    {"0148", "41 48 00", {"0.0%"}, {"0.0"}},
    {"0149", "41 49 FF", {"100.0%"}, {"100.0"}},
    {"014A", "41 4A 66", {"40.0%"}, {"40.0"}},
    {"014B", "41 4B 99", {"60.0%"}, {"60.0"}},
    {"014C", "41 4C 80", {"50.2%"}, {"50.2"}},
    {"014D", "41 4D 00 3C", {"60min"}, {"60"}},
    {"014E", "41 4E 00 78", {"120min"}, {"120"}},
    // What the car did not send is no number: NO DATA, or an answer too short
    // for the PID's bytes (41 0C 1A is one byte short of A and B).
    {"010D", "NO DATA", {"No answer"}, {"-"}},
    {"010C", "41 0C 1A", {"No answer"}, {"-"}},
    {"0105", "41 05", {"No answer"}, {"-"}},
    {"0110", "NO DATA", {"No answer"}, {"-"}},
    {"011F", "41 1F 0E", {"No answer"}, {"-"}},
    {"0131", "NO DATA", {"No answer"}, {"-"}},
    {"0103", "41 03", {"No answer"}, {"-", "-"}},
    {"0114", "41 14 90", {"No answer"}, {"-", "-"}},
    {"0134", "41 34 80 00 80", {"No answer"}, {"-", "-"}},
    {"0101", "NO DATA", {"No answer"},
     {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"0141", "41 41 00 07", {"No answer"}, {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
};

// PID 1C, every value A the standard gives (SAE J1979), the reserved ones and
// those past the last: named ones read the pack's name of that standard.
std::vector<Row> ObdStandardRows()
{
    const char* const kUnknown = "Unknown";
    const std::vector<std::pair<const char*, const char*>> standards = {
        {"00", kUnknown},                      // no value of the standard
        {"01", "OBD II (California)"},         // OBD-II as CARB defines it
        {"02", "OBD (federal EPA)"},
        {"03", "OBD and OBD II"},
        {"04", "OBD I"},
        {"05", "Not OBD compliant"},
        {"06", "EOBD (Europe)"},
        {"07", "EOBD and OBD II"},
        {"08", "EOBD and OBD"},
        {"09", "EOBD, OBD and OBD II"},
        {"0A", "JOBD (Japan)"},
        {"0B", "JOBD and OBD II"},
        {"0C", "JOBD and EOBD"},
        {"0D", "JOBD, EOBD and OBD II"},
        {"0E", kUnknown},                      // 14-16 reserved
        {"0F", kUnknown},
        {"10", kUnknown},
        {"11", "Manufacturer (EMD)"},          // engine manufacturer diagnostics
        {"12", "Manufacturer, more (EMD+)"},
        {"13", "Heavy duty, part (HD OBD-C)"}, // heavy duty, child or partial
        {"14", "Heavy duty (HD OBD)"},
        {"15", "World-wide (WWH OBD)"},
        {"16", kUnknown},                      // 22 reserved
        {"17", "HD Euro I, no NOx control"},   // heavy duty Euro OBD stage I
        {"18", "HD Euro I, NOx control"},
        {"19", "HD Euro II, no NOx control"},  // stage II
        {"1A", "HD Euro II, NOx control"},
        {"1B", kUnknown},                      // 27 reserved
        {"1C", "Brazil, phase 1 (OBDBr-1)"},
        {"1D", "Brazil, phase 2 (OBDBr-2)"},
        {"1E", "Korea (KOBD)"},
        {"1F", "India, phase 1 (IOBD I)"},
        {"20", "India, phase 2 (IOBD II)"},
        {"21", "HD Euro VI (HD EOBD-IV)"},     // heavy duty Euro OBD stage VI
        {"22", kUnknown},                      // 34 and up reserved
        {"FA", kUnknown},
        {"FB", kUnknown},                      // 251-255 not for assignment
        {"FF", kUnknown},
    };
    std::vector<Row> rows;
    for (const auto& [a, text] : standards) rows.push_back({"011C", std::string("41 1C ") + a, {text}, {text}});
    return rows;
}

int PidOfRequest(const std::string& request)
{
    return request == "AT RV" ? 0x42 : std::stoi(request.substr(2, 2), nullptr, 16);
}

// The report's sub-item number of a PID.
int SubItemOfPid(int pid)
{
    for (int no = 5; no <= 80; ++no)
        if (CVDMReportInfoItemSensor::PidOfSubItemNo(no) == pid) return no;
    return -1;
}

std::vector<uint8_t> PidBitmap(std::initializer_list<int> pids)
{
    std::vector<uint8_t> bitmap(CVDAPidReader::kBitmapSize, 0);
    for (int pid : pids) SetPidSupportBit(bitmap.data(), pid);
    return bitmap;
}

std::string LineText(const tagDiagnoseModeItemValue_t& line, bool withTitle)
{
    return withTitle ? Narrow(line.szTitle) + ": " + Narrow(line.szValue) : Narrow(line.szValue);
}

// The lines a report item shows under sub-item no: its first-level value, or
// the lines below it.
std::vector<std::string> ReportLines(const CVDMReportInfoItemSensor& item, int no)
{
    const uint32_t kind = item.GetKind();
    const uint32_t parent = kind + static_cast<uint32_t>(no) * 256u;
    std::vector<std::string> lines;
    const int below = item.GetItemCntByParentItemId(parent);
    for (int j = 0; j < below; ++j) {
        tagDiagnoseModeItemValue_t line;
        EXPECT_EQ(item.GetItemValueByParentItemId(parent, j, &line), 0);
        lines.push_back(LineText(line, true));
    }
    if (!lines.empty()) return lines;
    for (int i = 0; i < item.GetItemCntByParentItemId(kind); ++i) {
        tagDiagnoseModeItemValue_t line;
        EXPECT_EQ(item.GetItemValueByParentItemId(kind, i, &line), 0);
        if (static_cast<uint32_t>(line.iItemId) == parent) return {LineText(line, false)};
    }
    return {"(no line)"};
}

class CarValueText : public ::testing::Test {
protected:
    void SetUp() override
    {
        SysTestClockInstall(10000, 1700000000);
        SysTestClockSetInstantSleep(1);
        m_toolBox.SetConfigFilePath(KV_PACK_DATA_DIR "config/core.ini");
        ASSERT_EQ(m_config.Init(&m_toolBox), 0);
        ASSERT_NE(m_config.GetDiagnoseRel(), nullptr) << "the pack's strings were not read";
        m_car.answers = kBaseAnswers;
        ASSERT_EQ(Obd2LibInit(&m_abort), 0);
        ASSERT_EQ(Obd2LibOpen(&m_car), 0);
        ASSERT_EQ(Obd2LibDetectProtocol(), 0);
        ASSERT_NE(Obd2LibIsCanProtocol(), 0);
    }
    void TearDown() override
    {
        Obd2LibRelease();
        m_config.Uninit();
        SysTestClockSetInstantSleep(0);
        SysTestClockRemove();
    }

    // The live texts of a PID's items, as a meter or a warning reads them:
    // nothing where the value table has no value.
    std::vector<std::string> LiveTexts(int pid, const tagVSDAValues_t& values)
    {
        tagVSSample_t sample;
        std::memset(&sample, 0, sizeof(sample));
        sample.stValues = values;
        std::vector<std::string> texts;
        for (int id = kVSItemFirst; id <= kVSItemLast; ++id) {
            int itemPid = -1;
            int sub = 0;
            ItemToVSType(id, &itemPid, &sub);
            if (itemPid != pid) continue;
            if (IsPidSupportInSample(&values, pid) != 1 || VSItemHasValue(pid, sub, &sample) == 0) {
                texts.push_back("-");
                continue;
            }
            tagMonitorValue_t value;
            std::memset(&value, 0, sizeof(value));
            GetItemValue(id, &sample, &value);
            tagMonitorItemValue_t text;
            GetItemValueText(&m_config, id, &value, &text);
            texts.push_back(Narrow(text.szText));
        }
        return texts;
    }

    // One pass of the sensor actor over pids, as a check reads them.
    ::testing::AssertionResult ReadPids(const std::vector<int>& pids, tagVSDAValues_t* values)
    {
        CVDAActorSensor sensor(nullptr);
        if (sensor.Start() != 0) return ::testing::AssertionFailure() << "the sensor actor did not start";
        std::vector<uint8_t> request(CVDAPidReader::kBitmapSize, 0);
        for (int pid : pids) SetPidSupportBit(request.data(), pid);
        sensor.SetRequest(request.data());
        const int executed = sensor.Execute();
        if (executed != 0) return ::testing::AssertionFailure() << "the pass answered " << executed;
        sensor.GetValues(values);
        return ::testing::AssertionSuccess();
    }

    // The system status item of a report over values, with the lines of
    // pids' sub-items (and the supported PIDs' lines when asked).
    void ShowInReport(CVDMReportInfoItemSysStatus& report, const tagVSDAValues_t& values, const std::vector<int>& pids,
                      bool supportedPids = false)
    {
        tagVDMSensorRecord_t record;
        std::memset(&record, 0, sizeof(record));
        if (supportedPids) CVDMReportInfoItemSensor::SetSubItemBit(record.ucBitmap, 4);
        for (int pid : pids) CVDMReportInfoItemSensor::SetSubItemBit(record.ucBitmap, SubItemOfPid(pid));
        record.stValues = values;
        report.SetRecord(record);
    }

    int32_t m_abort = 0;
    VDAScriptedCar m_car;
    CToolBox m_toolBox;
    CConfigCtrl m_config;
};

} // namespace

TEST_F(CarValueText, EveryPidFromItsAnswerToTheReportAndTheLiveItem)
{
    std::vector<bool> covered(0x4F, false);
    std::vector<Row> rows = kRows;
    for (Row& row : ObdStandardRows()) rows.push_back(std::move(row));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.request) + " answered " + row.answer);
        const int pid = PidOfRequest(row.request);
        covered[static_cast<size_t>(pid)] = true;
        m_car.answers = kBaseAnswers;
        m_car.answers[row.request] = row.answer;

        CVDAActorSensor sensor(nullptr);
        ASSERT_EQ(sensor.Start(), 0);
        const std::vector<uint8_t> request = PidBitmap({pid});
        sensor.SetRequest(request.data());
        // 13 and 1D are read at the start only; NO DATA, like an answer too
        // short for the PID, is read as none, and a pass whose one PID got
        // no answer is a failed one.
        const int executed = sensor.Execute();
        tagVSDAValues_t values;
        sensor.GetValues(&values);
        ASSERT_EQ(executed, pid == 0x13 || pid == 0x1D ? 10 : (VSDAHasAnswer(values, pid) != 0 ? 0 : -1));

        tagVDMSensorRecord_t record;
        std::memset(&record, 0, sizeof(record));
        const int no = SubItemOfPid(pid);
        ASSERT_GT(no, 0);
        CVDMReportInfoItemSensor::SetSubItemBit(record.ucBitmap, no);
        record.stValues = values;
        CVDMReportInfoItemSysStatus report(&m_config);
        report.SetRecord(record);
        EXPECT_EQ(ReportLines(report, no), row.report);
        EXPECT_EQ(LiveTexts(pid, values), row.live);
    }
    // Every PID the app reads has a row.
    for (int pid = 0x01; pid <= 0x4E; ++pid) {
        if (pid == 0x20 || pid == 0x40) continue;
        EXPECT_TRUE(covered[static_cast<size_t>(pid)]) << "no row for PID " << pid;
    }
}

// A drive-cycle status that leaves B bit 3 clear (older editions reserve it)
// from a car whose monitor status says compression ignition: the engine is
// the same, so are the names of its monitors.
TEST_F(CarValueText, DriveCycleMonitorsOfACompressionIgnitionCarThatSaysSoInPid01Only)
{
    m_car.answers["0101"] = "41 01 00 0F 01 00";  // B bit 3 set; NMHC catalyst supported
    m_car.answers["0141"] = "41 41 00 07 01 01";  // NMHC catalyst enabled, not complete
    tagVSDAValues_t values;
    ASSERT_TRUE(ReadPids({0x01, 0x41}, &values));
    const int no = SubItemOfPid(0x41);
    CVDMReportInfoItemSysStatus report(&m_config);
    ShowInReport(report, values, {0x41});
    EXPECT_EQ(ReportLines(report, no), DieselMonitorLines(2, {EC, EC, EC, EN, D, D, D, D, D}));
    EXPECT_EQ(LiveTexts(0x41, values), (std::vector<std::string>{"Complete", "Complete", "Complete", "-", "-", "-",
                                                                  "-", "-", "-", "-", "-"}));
}

// A monitor disabled this drive cycle is not one the car lacks: the same
// report says the car has the evaporative system and that it does not run
// this drive cycle.
TEST_F(CarValueText, AMonitorDisabledThisDriveCycleIsOneTheCarStillHas)
{
    m_car.answers["0101"] = "41 01 00 07 65 00";  // evap (C bit 2) supported, complete
    m_car.answers["0141"] = "41 41 00 07 61 00";  // evap (C bit 2) disabled this drive cycle
    tagVSDAValues_t values;
    ASSERT_TRUE(ReadPids({0x01, 0x41}, &values));
    CVDMReportInfoItemSysStatus report(&m_config);
    ShowInReport(report, values, {0x01, 0x41});
    const std::vector<std::string> status = ReportLines(report, SubItemOfPid(0x01));
    const std::vector<std::string> cycle = ReportLines(report, SubItemOfPid(0x41));
    ASSERT_EQ(status.size(), 13u);
    ASSERT_EQ(cycle.size(), 11u);
    EXPECT_EQ(status[7], "Evap system: " + C);
    EXPECT_EQ(cycle[5], "Evap system: " + D);
    EXPECT_EQ(LiveTexts(0x01, values)[7], "Complete");
    EXPECT_EQ(LiveTexts(0x41, values)[5], "-");
}

// Two ECUs answer, the engine and the transmission, in either order. A PID is
// supported when one ECU supports it; the monitor status of PIDs 01 and 41
// speaks for the car: the lamp is on when one ECU says so, the stored codes
// add up, a monitor is supported (enabled) when one ECU supports it and
// complete only when every ECU that supports it says so. Any other PID
// shows the first answer. The expected texts hold in both orders.
namespace {

using Answers = std::map<std::string, std::string>;

// The adapter's own answers, the same whoever answers on the bus.
const Answers kAdapter = {{"ATDPN", "A6"}, {"AT RV", "12.6V"}};

// The answers of both ECUs, one after the other as the bus brings them.
Answers BothEcus(const Answers& first, const Answers& second)
{
    Answers all = kAdapter;
    for (const Answers* ecu : {&first, &second}) {
        for (const auto& [request, answer] : *ecu) {
            std::string& lines = all[request];
            lines += (lines.empty() ? "" : "\r") + answer;
        }
    }
    return all;
}

struct TwoEcuRow {
    const char* what;
    Answers engine;
    Answers transmission;
    std::vector<int> pids;       // read and shown
    std::vector<int> supported;  // the PIDs either ECU supports (42: the adapter's voltage)
    std::map<int, std::vector<std::string>> report;
    std::map<int, std::vector<std::string>> live;
};

// Where the "Supported PIDs" lines say "Supported": the PIDs they list.
std::vector<int> SupportedOfLines(const std::vector<std::string>& lines)
{
    std::vector<int> pids;
    for (size_t j = 0; j < lines.size(); ++j) {
        const std::string said = lines[j].substr(lines[j].rfind(": ") + 2);
        if (said == "Supported") pids.push_back(CVDMReportInfoItemSensor::PidOfSubItemNo(static_cast<int>(j) + 5));
    }
    return pids;
}

const std::vector<TwoEcuRow> kTwoEcuRows = {
    // The transmission supports PIDs 01 and 0D (80 08 00 00), the engine 01,
    // 03-07, 0B-10, 11, 13, 15, 1C, 1F and 20 (BE 3F A8 13), then 21 (80 00
    // 00 00). The engine alone answers 010C; both answer 010D.
    {"support and engine speed",
     {{"0100", "41 00 BE 3F A8 13"}, {"0120", "41 20 80 00 00 00"}, {"0113", "41 13 03"},
      {"010C", "41 0C 1A F8"}, {"010D", "41 0D 37"}},
     {{"0100", "41 00 80 08 00 00"}, {"010D", "41 0D 37"}},
     {0x0C, 0x0D},
     {0x01, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x13, 0x15, 0x1C, 0x1F, 0x21,
      0x42},
     {{0x0C, {"1726rpm"}}, {0x0D, {"55km/h"}}},
     {{0x0C, {"1726"}}, {0x0D, {"55"}}}},
    // The transmission's status is all zero: no codes, lamp off, no monitor.
    // The engine's: one code, lamp on, misfire, fuel system and components,
    // catalyst, evap, O2 sensor and its heater, all complete.
    {"monitor status of an engine and a transmission",
     {{"0100", "41 00 80 00 00 00"}, {"0101", "41 01 81 07 65 00"}},
     {{"0100", "41 00 80 08 00 00"}, {"0101", "41 01 00 00 00 00"}},
     {0x01},
     {0x01, 0x0D, 0x42},
     {{0x01, MonitorLines(0, {"1", "On", C, C, C, C, U, C, U, U, C, C, U})}},
     {{0x01, {"1", "On", "Complete", "Complete", "Complete", "Complete", "-", "Complete", "-", "-", "Complete",
              "Complete", "-"}}}},
    // Both ECUs have monitors. Engine: two codes, lamp off; misfire, fuel
    // system, components; catalyst, evap, O2 sensor, heater; O2 sensor not
    // complete (D 20). Other ECU: one code, lamp on (81); misfire and
    // components (B 15), misfire not complete; catalyst and heater (C 41),
    // catalyst not complete, and D bit 2 set for the evap it does not have
    // (D 05), which the engine's complete evap outweighs. So: three codes,
    // lamp on; misfire, catalyst and O2 sensor not complete.
    {"monitor status of two ECUs with monitors",
     {{"0100", "41 00 80 00 00 00"}, {"0101", "41 01 02 07 65 20"}},
     {{"0100", "41 00 80 00 00 00"}, {"0101", "41 01 81 15 41 05"}},
     {0x01},
     {0x01, 0x42},
     {{0x01, MonitorLines(0, {"3", "On", N, C, C, N, U, C, U, U, N, C, U})}},
     {{0x01, {"3", "On", "Not complete", "Complete", "Complete", "Not complete", "-", "Complete", "-", "-",
              "Not complete", "Complete", "-"}}}},
    // This drive cycle, the same two ECUs (both support 01, 20, 40, 41).
    // Engine (B 07, C 65, D 20): misfire, fuel system, components, catalyst,
    // evap, O2 sensor, heater enabled, O2 sensor not complete. Other (B 15,
    // C 41, D 05): misfire not complete, catalyst not complete.
    {"drive cycle monitors of two ECUs",
     {{"0100", "41 00 80 00 00 01"}, {"0120", "41 20 00 00 00 01"}, {"0140", "41 40 80 00 00 00"},
      {"0141", "41 41 00 07 65 20"}},
     {{"0100", "41 00 80 00 00 01"}, {"0120", "41 20 00 00 00 01"}, {"0140", "41 40 80 00 00 00"},
      {"0141", "41 41 00 15 41 05"}},
     {0x41},
     {0x01, 0x41, 0x42},
     {{0x41, MonitorLines(2, {EN, EC, EC, EN, D, EC, D, D, EN, EC, D})}},
     {{0x41, {"Not complete", "Complete", "Complete", "Not complete", "-", "Complete", "-", "-", "Not complete",
              "Complete", "-"}}}},
};

}  // namespace

TEST_F(CarValueText, TwoEcusInEitherOrderFromTheirAnswersToTheReportAndTheLiveItems)
{
    for (const TwoEcuRow& row : kTwoEcuRows) {
        for (const bool engineFirst : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (engineFirst ? ", the engine first" : ", the transmission first"));
            m_car.answers = engineFirst ? BothEcus(row.engine, row.transmission) : BothEcus(row.transmission, row.engine);

            tagVSDAValues_t values;
            ASSERT_TRUE(ReadPids(row.pids, &values));
            CVDMReportInfoItemSysStatus report(&m_config);
            ShowInReport(report, values, row.pids, true);

            // PID 00: the "Supported PIDs" lines.
            EXPECT_EQ(SupportedOfLines(ReportLines(report, 4)), row.supported);
            for (const auto& [pid, lines] : row.report) EXPECT_EQ(ReportLines(report, SubItemOfPid(pid)), lines) << pid;
            for (const auto& [pid, texts] : row.live) EXPECT_EQ(LiveTexts(pid, values), texts) << pid;
        }
    }
}

// The same PIDs of the same car over service 02: the frame the code froze.
TEST_F(CarValueText, FreezeFrameFromItsAnswersToTheReport)
{
    m_car.answers["0101"] = "41 01 81 07 65 00";
    m_car.answers["0102"] = "41 02 01 33";
    // Frozen: 02 03 04 05 06 07 0C 0D 0E 12.
    m_car.answers["020000"] = "42 00 00 7E 1C 40 00";
    m_car.answers["020200"] = "42 02 00 01 33";
    m_car.answers["020300"] = "42 03 00 02 00";
    m_car.answers["020400"] = "42 04 00 76";
    m_car.answers["020500"] = "42 05 00 80";
    m_car.answers["020600"] = "42 06 00 84";
    m_car.answers["020700"] = "42 07 00 8A";
    m_car.answers["020C00"] = "42 0C 00 21 98";
    m_car.answers["020D00"] = "42 0D 00 48";
    m_car.answers["020E00"] = "42 0E 00 95";
    m_car.answers["021200"] = "42 12 00 08";

    CVDAActorSensor sensor(nullptr);
    ASSERT_EQ(sensor.Start(), 0);
    CVDAActorFreezeFrame frame(nullptr);
    ASSERT_EQ(frame.Start(), 0);
    frame.SetSensorReader(sensor.CloneReader());
    ASSERT_EQ(frame.Execute(), 0);
    ASSERT_EQ(frame.GetSkipFlag(), 0);

    // The report item as the check makes it: every PID the frame holds.
    tagVDMSensorRecord_t record;
    std::memset(&record, 0, sizeof(record));
    uint8_t frozen[CVDAPidReader::kBitmapSize] = {};
    frame.GetSupportedPids(frozen);
    CVDMReportInfoItemSensor::SetSubItemBit(record.ucBitmap, 4);
    for (int no = 5; no <= 80; ++no)
        if (IsPidSupportBit(frozen, CVDMReportInfoItemSensor::PidOfSubItemNo(no)) != 0)
            CVDMReportInfoItemSensor::SetSubItemBit(record.ucBitmap, no);
    frame.GetValues(&record.stValues);
    CVDMReportInfoItemFF item(&m_config);
    item.SetRecord(record);

    struct Frozen {
        int pid;
        std::vector<std::string> report;
    } rows[] = {
        {0x02, {"P0133"}},
        {0x03, {"Fuel system 1: Closed loop", "Fuel system 2: Not in use"}},
        {0x04, {"46.3%"}},  // 118 * 100 / 255 = 46.27
        {0x05, {"88C"}},
        {0x06, {"Short term trim bank 1: 3.1%"}},  // 4 * 100 / 128 = 3.125; no bank 3
        {0x07, {"Long term trim bank 1: 7.8%"}},   // 7.81
        {0x0C, {"2150rpm"}},                       // 8600 / 4
        {0x0D, {"72km/h"}},
        {0x0E, {"10.5deg"}},                       // (149 - 128) / 2
        {0x12, {"Pump on for a check"}},
    };
    ASSERT_EQ(item.GetItemCntByParentItemId(2), static_cast<int>(sizeof(rows) / sizeof(rows[0])));
    for (const Frozen& f : rows) {
        SCOPED_TRACE(f.pid);
        EXPECT_EQ(ReportLines(item, SubItemOfPid(f.pid)), f.report);
    }
}

// A frame whose own code reads 0 holds no freeze frame, and a frozen PID the
// car did not answer is no number either.
TEST_F(CarValueText, FreezeFrameWithoutACodeOrAnAnswer)
{
    m_car.answers["0101"] = "41 01 81 07 65 00";
    m_car.answers["0102"] = "41 02 01 33";
    m_car.answers["020000"] = "42 00 00 40 08 00 00";  // frozen: 02 and 0D
    m_car.answers["020200"] = "42 02 00 00 00";
    m_car.answers["020D00"] = "NO DATA";

    CVDAActorSensor sensor(nullptr);
    ASSERT_EQ(sensor.Start(), 0);
    CVDAActorFreezeFrame frame(nullptr);
    ASSERT_EQ(frame.Start(), 0);
    frame.SetSensorReader(sensor.CloneReader());
    EXPECT_EQ(frame.Execute(), 0);  // 0D was not answered; the adapter was there
    ASSERT_EQ(frame.GetSkipFlag(), 0);

    tagVDMSensorRecord_t record;
    std::memset(&record, 0, sizeof(record));
    CVDMReportInfoItemSensor::SetSubItemBit(record.ucBitmap, 4);
    CVDMReportInfoItemSensor::SetSubItemBit(record.ucBitmap, SubItemOfPid(0x02));
    CVDMReportInfoItemSensor::SetSubItemBit(record.ucBitmap, SubItemOfPid(0x0D));
    frame.GetValues(&record.stValues);
    CVDMReportInfoItemFF item(&m_config);
    item.SetRecord(record);
    EXPECT_EQ(ReportLines(item, SubItemOfPid(0x02)), std::vector<std::string>{"None stored"});
    EXPECT_EQ(ReportLines(item, SubItemOfPid(0x0D)), std::vector<std::string>{"No answer"});
}

// PID 01 answered NO DATA: its line says so, and the system status holding
// it is neither passed nor failed, in the report and after the report was
// stored. The report has no fault to show, so it is not failed either; the
// screens word its summary from the items' states. An engine speed that did
// come keeps its line passed.
TEST_F(CarValueText, MonitorStatusNotAnsweredIsNeitherPassedNorFailed)
{
    m_car.answers["010C"] = "41 0C 1A F8";
    m_car.answers["0101"] = "NO DATA";
    tagVSDAValues_t values;
    ASSERT_TRUE(ReadPids({0x0C}, &values));
    {
        CVDAActorSensor sensor(nullptr);
        ASSERT_EQ(sensor.Start(), 0);
        const std::vector<uint8_t> request = PidBitmap({0x01});
        sensor.SetRequest(request.data());
        EXPECT_NE(sensor.Execute(), 0);
        tagVSDAValues_t status;
        sensor.GetValues(&status);
        std::memcpy(values.ucPid01, status.ucPid01, sizeof(values.ucPid01));
    }
    auto* item = new CVDMReportInfoItemSysStatus(&m_config);
    ShowInReport(*item, values, {0x01, 0x0C});
    EXPECT_EQ(ReportLines(*item, SubItemOfPid(0x01)), std::vector<std::string>{"No answer"});
    EXPECT_EQ(item->IsOK(), 1);
    EXPECT_EQ(item->GetLineState(), kDiagLineNoAnswer);
    tagDiagnoseModeItemValue_t line;
    ASSERT_EQ(item->GetItemValueByParentItemId(1, 0, &line), 0);
    EXPECT_EQ(line.iItemId, static_cast<int32_t>(1 + SubItemOfPid(0x01) * 256));
    EXPECT_EQ(line.iOK, kDiagLineNoAnswer);
    ASSERT_EQ(item->GetItemValueByParentItemId(1, 1, &line), 0);
    EXPECT_EQ(line.iOK, kDiagLinePassed) << Narrow(line.szValue);

    CVDMReportInfo report;
    ASSERT_EQ(report.AddItem(item), 0);
    for (int form : {CVDMReportInfo::kForm_File, CVDMReportInfo::kForm_Buffer}) {
        SCOPED_TRACE(form);
        std::vector<uint8_t> bytes(static_cast<size_t>(report.GetSize(form)));
        report.Write(bytes.data(), form);
        CVDMReportInfo stored;
        ASSERT_EQ(stored.Read(bytes.data(), static_cast<int>(bytes.size()), form, &m_config), 0);
        for (const CVDMReportInfo* r : {static_cast<const CVDMReportInfo*>(&report), static_cast<const CVDMReportInfo*>(&stored)}) {
            ASSERT_EQ(r->GetItemCntByParentItemId(0), 1);
            ASSERT_EQ(r->GetItemValueByParentItemId(0, 0, &line), 0);
            EXPECT_EQ(line.iOK, kDiagLineNoAnswer);
            EXPECT_EQ(r->IsOK(), 1);
        }
    }
}

// A result of the on-board tests on a CAN bus, from the answer's text to the
// report's lines. Values are raw * the unit and scaling id's resolution.
TEST_F(CarValueText, OnBoardTestResultFromItsAnswerToTheReport)
{
    m_car.answers["0600"] = "46 00 80 00 00 01";  // MID 01, and 20 for more
    m_car.answers["0620"] = "46 20 80 00 00 00";  // MID 21
    // MID 01: TID 01 in 0.122 mV (UAS 0A), TID 05 in ms (UAS 10); TID 06
    // has not run (all zero); TID 07 is one step of 0.122 mV above its
    // maximum: 7001 against 7000.
    m_car.answers["0601"] = "46 01 01 0A 0B 2C 00 00 0D 48 01 05 10 00 64 00 00 01 2C "
                            "01 06 0A 00 00 00 00 00 00 01 07 0A 1B 59 00 00 1B 58";
    // MID 21: TID 80 in 0.1 C from -40 C (UAS 16): 216.0 C above its 60.0 C.
    m_car.answers["0621"] = "46 21 80 16 0A 00 00 00 03 E8";

    CVDAActorSpecialMonitor monitor(nullptr);
    ASSERT_EQ(monitor.Start(), 0);
    ASSERT_EQ(monitor.GetKind(), 2);
    ASSERT_EQ(monitor.Execute(), 0);
    ASSERT_EQ(monitor.GetCount(), 5);
    std::vector<tagReportCanTest_t> tests(5);
    for (int i = 0; i < 5; ++i) {
        tagObd2CanMode6Test_t t;
        std::memset(&t, 0, sizeof(t));
        ASSERT_EQ(monitor.GetItemValue(i, &t), 0);
        tests[static_cast<size_t>(i)] = {t.ucMonitorId, t.ucTestId, t.ucUnitScaling, 0, t.usValue, t.usMin, t.usMax};
    }
    CVDMReportInfoItemSpecMonitor item(&m_config);
    item.SetResults(CVDMReportInfoItemSpecMonitor::kFormCan, 5, nullptr, tests.data());

    auto lines = [&item](uint32_t parent) {
        std::vector<std::string> out;
        for (int i = 0; i < item.GetItemCntByParentItemId(parent); ++i) {
            tagDiagnoseModeItemValue_t line;
            EXPECT_EQ(item.GetItemValueByParentItemId(parent, i, &line), 0);
            out.push_back(Narrow(line.szValue) + (line.iOK != 0 ? "" : " (fault)"));
        }
        return out;
    };
    constexpr uint32_t kKind = 5;
    EXPECT_EQ(item.GetItemCntByParentItemId(kKind), 2);  // MIDs 01 and 21
    // 2860 * 0.000122 = 0.34892 V within 0 .. 3400 * 0.000122 = 0.4148 V:
    // four decimals show each 0.122 mV step.
    EXPECT_EQ(lines(kKind + 0x01 * 256 + 0x01 * 65536),
              (std::vector<std::string>{"0.3489V", "0.0000V", "0.4148V", "Passed"}));
    // 100 ms within 0 .. 300 ms.
    EXPECT_EQ(lines(kKind + 0x01 * 256 + 0x05 * 65536),
              (std::vector<std::string>{"0.100s", "0.000s", "0.300s", "Passed"}));
    // Not run: words, no unit behind them; the result says it is not complete.
    EXPECT_EQ(lines(kKind + 0x01 * 256 + 0x06 * 65536),
              (std::vector<std::string>{"Not run", "Not run", "Not run", "Not complete"}));
    // 7001 * 0.000122 = 0.854122 V above 7000 * 0.000122 = 0.854 V: the
    // failed value does not read as its limit.
    EXPECT_EQ(lines(kKind + 0x01 * 256 + 0x07 * 65536),
              (std::vector<std::string>{"0.8541V (fault)", "0.0000V (fault)", "0.8540V (fault)", "Failed (fault)"}));
    EXPECT_EQ(lines(kKind + 0x21 * 256 + 0x80 * 65536),
              (std::vector<std::string>{"216.0C (fault)", "-40.0C (fault)", "60.0C (fault)", "Failed (fault)"}));
}

// A PID the car does not answer in the middle of a pass: its line says so,
// and every value read after it in the same pass is the car's.
TEST_F(CarValueText, ANoDataInThePassLeavesTheValuesAfterIt)
{
    struct Case {
        const char* what;
        Answers answers;
        std::vector<int> pids;
        std::map<int, std::vector<std::string>> report;
        std::map<int, std::vector<std::string>> live;
    } cases[] = {
        // 010C not answered; 41 0D 37: A = 55 km/h.
        {"engine speed not answered", {{"010C", "NO DATA"}, {"010D", "41 0D 37"}}, {0x0C, 0x0D},
         {{0x0C, {"No answer"}}, {0x0D, {"55km/h"}}}, {{0x0C, {"-"}}, {0x0D, {"55"}}}},
        // The monitor status first in the pass; 55 km/h after it.
        {"monitor status not answered", {{"0101", "NO DATA"}, {"010D", "41 0D 37"}}, {0x01, 0x0D},
         {{0x01, {"No answer"}}, {0x0D, {"55km/h"}}},
         {{0x01, {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}}, {0x0D, {"55"}}}},
        // Refused (?) in the middle: 41 05 7B = 123 - 40 = 83 C before, 41 0E 00 =
        // (0 - 128) / 2 = -64.0 deg and 41 11 80 = 128 * 100 / 255 = 50.2 % after.
        {"a refused PID between two others",
         {{"0105", "41 05 7B"}, {"010C", "?"}, {"010E", "41 0E 00"}, {"0111", "41 11 80"}},
         {0x05, 0x0C, 0x0E, 0x11},
         {{0x05, {"83C"}}, {0x0C, {"No answer"}}, {0x0E, {"-64.0deg"}}, {0x11, {"50.2%"}}},
         {{0x05, {"83"}}, {0x0C, {"-"}}, {0x0E, {"-64.0"}}, {0x11, {"50.2"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_car.answers = kBaseAnswers;
        for (const auto& [request, answer] : c.answers) m_car.answers[request] = answer;
        tagVSDAValues_t values;
        ASSERT_TRUE(ReadPids(c.pids, &values));
        CVDMReportInfoItemSysStatus report(&m_config);
        ShowInReport(report, values, c.pids);
        for (const auto& [pid, lines] : c.report) EXPECT_EQ(ReportLines(report, SubItemOfPid(pid)), lines) << pid;
        for (const auto& [pid, texts] : c.live) EXPECT_EQ(LiveTexts(pid, values), texts) << pid;
    }
}

// A value the car stops sending reads "No answer" at the next pass, never
// the previous pass's value.
TEST_F(CarValueText, AValueNotAnsweredAgainIsNotThePreviousOne)
{
    m_car.answers["010D"] = "41 0D 37";  // 55 km/h
    CVDAActorSensor sensor(nullptr);
    ASSERT_EQ(sensor.Start(), 0);
    const std::vector<uint8_t> request = PidBitmap({0x0C, 0x0D});
    sensor.SetRequest(request.data());
    m_car.answers["010C"] = "41 0C 1A F8";
    ASSERT_EQ(sensor.Execute(), 0);
    m_car.answers["010C"] = "NO DATA";
    ASSERT_EQ(sensor.Execute(), 0);
    tagVSDAValues_t values;
    sensor.GetValues(&values);
    CVDMReportInfoItemSysStatus report(&m_config);
    ShowInReport(report, values, {0x0C, 0x0D});
    EXPECT_EQ(ReportLines(report, SubItemOfPid(0x0C)), std::vector<std::string>{"No answer"});
    EXPECT_EQ(ReportLines(report, SubItemOfPid(0x0D)), std::vector<std::string>{"55km/h"});
    EXPECT_EQ(LiveTexts(0x0C, values), std::vector<std::string>{"-"});
}

// A frozen PID the car does not answer in the middle of the frame: the PIDs
// frozen after it keep what the car sent.
TEST_F(CarValueText, FreezeFrameWithAFailedPidInTheMiddle)
{
    m_car.answers["0101"] = "41 01 81 07 65 00";
    m_car.answers["0102"] = "41 02 01 33";
    // Frozen: 02; 0C 0D 0E 0F (B 1E); 11 (C 80).
    m_car.answers["020000"] = "42 00 00 40 1E 80 00";
    m_car.answers["020200"] = "42 02 00 01 33";
    m_car.answers["020C00"] = "NO DATA";
    m_car.answers["020D00"] = "42 0D 00 00";  // 0 km/h
    m_car.answers["020E00"] = "42 0E 00 00";  // (0 - 128) / 2 = -64.0 deg
    m_car.answers["020F00"] = "42 0F 00 FF";  // 255 - 40 = 215 C
    m_car.answers["021100"] = "42 11 00 80";  // 128 * 100 / 255 = 50.2 %

    CVDAActorSensor sensor(nullptr);
    ASSERT_EQ(sensor.Start(), 0);
    CVDAActorFreezeFrame frame(nullptr);
    ASSERT_EQ(frame.Start(), 0);
    frame.SetSensorReader(sensor.CloneReader());
    ASSERT_EQ(frame.Execute(), 0);
    ASSERT_EQ(frame.GetSkipFlag(), 0);

    const std::vector<int> pids = {0x02, 0x0C, 0x0D, 0x0E, 0x0F, 0x11};
    tagVDMSensorRecord_t record;
    std::memset(&record, 0, sizeof(record));
    for (int pid : pids) CVDMReportInfoItemSensor::SetSubItemBit(record.ucBitmap, SubItemOfPid(pid));
    frame.GetValues(&record.stValues);
    CVDMReportInfoItemFF item(&m_config);
    item.SetRecord(record);
    const std::map<int, std::vector<std::string>> expected = {
        {0x02, {"P0133"}}, {0x0C, {"No answer"}}, {0x0D, {"0km/h"}},
        {0x0E, {"-64.0deg"}}, {0x0F, {"215C"}}, {0x11, {"50.2%"}},
    };
    for (const auto& [pid, lines] : expected) EXPECT_EQ(ReportLines(item, SubItemOfPid(pid)), lines) << pid;
}

// PID 02 from two ECUs, in either order: the code is that of the ECU that
// stored a frame (0000 names none), and the frame's values are that ECU's.
// Both ECUs list 01 and 02 (41 00 C0 00 00 00); in service 02, 02, 0C and 0D
// (42 00 00 40 18 00 00). The engine froze P0300 (03 00) at 21 98 = 8600 / 4
// = 2150 rpm and 48 = 72 km/h; the transmission has no frame: code 0000 and
// zero values.
TEST_F(CarValueText, FreezeFrameCodeAndValuesOfTheEcuThatStoredIt)
{
    const Answers engine = {{"0100", "41 00 C0 00 00 00"},    {"0101", "41 01 81 07 65 00"},
                            {"0102", "41 02 03 00"},          {"020000", "42 00 00 40 18 00 00"},
                            {"020200", "42 02 00 03 00"},     {"020C00", "42 0C 00 21 98"},
                            {"020D00", "42 0D 00 48"}};
    const Answers transmission = {{"0100", "41 00 C0 00 00 00"},    {"0101", "41 01 00 00 00 00"},
                                  {"0102", "41 02 00 00"},          {"020000", "42 00 00 40 18 00 00"},
                                  {"020200", "42 02 00 00 00"},     {"020C00", "42 0C 00 00 00"},
                                  {"020D00", "42 0D 00 00"}};
    for (const bool engineFirst : {true, false}) {
        SCOPED_TRACE(engineFirst ? "the engine first" : "the transmission first");
        m_car.answers = engineFirst ? BothEcus(engine, transmission) : BothEcus(transmission, engine);

        // The status line of a check.
        tagVSDAValues_t values;
        ASSERT_TRUE(ReadPids({0x01, 0x02}, &values));
        CVDMReportInfoItemSysStatus report(&m_config);
        ShowInReport(report, values, {0x02});
        EXPECT_EQ(ReportLines(report, SubItemOfPid(0x02)), std::vector<std::string>{"P0300"});

        // The freeze frame.
        CVDAActorSensor sensor(nullptr);
        ASSERT_EQ(sensor.Start(), 0);
        CVDAActorFreezeFrame frame(nullptr);
        ASSERT_EQ(frame.Start(), 0);
        frame.SetSensorReader(sensor.CloneReader());
        ASSERT_EQ(frame.Execute(), 0);
        EXPECT_EQ(frame.GetSkipFlag(), 0);
        EXPECT_EQ(static_cast<uint16_t>(frame.GetTroubleCode()), 0x0300);
        tagVDMSensorRecord_t record;
        std::memset(&record, 0, sizeof(record));
        for (int pid : {0x02, 0x0C, 0x0D}) CVDMReportInfoItemSensor::SetSubItemBit(record.ucBitmap, SubItemOfPid(pid));
        frame.GetValues(&record.stValues);
        CVDMReportInfoItemFF item(&m_config);
        item.SetRecord(record);
        EXPECT_EQ(ReportLines(item, SubItemOfPid(0x02)), std::vector<std::string>{"P0300"});
        EXPECT_EQ(ReportLines(item, SubItemOfPid(0x0C)), std::vector<std::string>{"2150rpm"});
        EXPECT_EQ(ReportLines(item, SubItemOfPid(0x0D)), std::vector<std::string>{"72km/h"});
    }
}

// One ECU's line one byte short of PID 0C's A and B, another's whole: the
// short line is no answer and lends nothing to the other (41 0C 1A F8 =
// 6904 / 4 = 1726 rpm), in either order.
TEST_F(CarValueText, AShortLineAndAWholeOneShowOnlyTheWholeOne)
{
    const Answers shortEcu = {{"0100", "41 00 00 18 00 00"}, {"010C", "41 0C 1A"}};  // lists 0C and 0D
    const Answers wholeEcu = {{"0100", "41 00 00 18 00 00"}, {"010C", "41 0C 1A F8"}};
    for (const bool shortFirst : {true, false}) {
        SCOPED_TRACE(shortFirst ? "the short line first" : "the whole line first");
        m_car.answers = shortFirst ? BothEcus(shortEcu, wholeEcu) : BothEcus(wholeEcu, shortEcu);
        tagVSDAValues_t values;
        ASSERT_TRUE(ReadPids({0x0C}, &values));
        CVDMReportInfoItemSysStatus report(&m_config);
        ShowInReport(report, values, {0x0C});
        EXPECT_EQ(ReportLines(report, SubItemOfPid(0x0C)), std::vector<std::string>{"1726rpm"});
        EXPECT_EQ(LiveTexts(0x0C, values), std::vector<std::string>{"1726"});
    }
}

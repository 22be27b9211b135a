/*
 * Runs a diagnosis of four items on a simulated car and prints the resulting report as an indented
 * tree. AddModeCheckTexts first prepares two files, the language texts and the trouble-code texts.
 * RunModeCheck then opens the code texts, builds a unit, ties it to the vehicle and starts the
 * check. The manager reports back through a CCheckWatch, which holds the finished report while
 * RunModeCheck polls a flag. PrintReport walks that report from the root item downwards, and
 * Narrow turns its UTF-16 texts into UTF-8 for the console.
 */
#include "tools/demo/DemoModeCheck.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "core/dashboard/CControl.h"
#include "core/diagnosis/CVehicleDiagnoseMgr.h"
#include "core/diagnosis/IDiagnoseModeUnit.h"
#include "core/diagnosis/IDiagnoseUnitCtrl.h"
#include "core/diagnosis/IVehicleDiagnoseMgrListen.h"
#include "core/diagnosis/IVehicleDiagnoseModeReport.h"
#include "core/link/IKestrovane.h"
#include "core/link/driver/Obd2Lib.h"
#include "systemlib/system/systemapi.h"

using namespace Obd2Core;

namespace kv_demo {

namespace {

// Appended unit by unit to the language file, so each line carries its own CR LF and the text may
// hold no NUL before its end. The numbers in the keys tie them to ids: Title_1, 3, 6 and 7 match
// the items RunModeCheck sets, and Item1_SubTitle_1025 its sub-item.
const char16_t kDiagStrings[] =
    u"[ValueRel]\r\n"
    u"Mil_0=off\r\n"
    u"Mil_1=on\r\n"
    u"Support_0=not supported\r\n"
    u"Support_1=supported\r\n"
    u"Finish_0=not complete\r\n"
    u"Finish_1=complete\r\n"
    u"Enable_0=disabled this drive cycle\r\n"
    u"Enable_1=enabled\r\n"
    u"[DiagnoseModeRel]\r\n"
    u"Title_1=System status\r\n"
    u"Title_3=Stored trouble codes\r\n"
    u"Title_6=Pending trouble codes\r\n"
    u"Title_7=Vehicle information\r\n"
    u"Title_TC_0=Powertrain\r\n"
    u"Title_TC_1=Body\r\n"
    u"Title_TC_2=Chassis\r\n"
    u"Title_TC_3=Network\r\n"
    u"TC_RET_OK=no trouble code\r\n"
    u"TC_KIND_TITLE_0=Powertrain:\r\n"
    u"TC_KIND_TITLE_1=Body:\r\n"
    u"TC_KIND_TITLE_2=Chassis:\r\n"
    u"TC_KIND_TITLE_3=Network:\r\n"
    u"SubTitle_TC_Desc=Description\r\n"
    u"SubTitle_TC_Phenomena=Phenomena\r\n"
    u"SubTitle_TC_Reason=Reasons\r\n"
    u"SubTitle_TC_Resol=Resolution\r\n"
    u"TC_No_Find_Text=no text\r\n"
    u"Item1_SubTitle_1025=Monitor status (readiness)\r\n"
    u"Item1_LeafTitle_MonitorStat_0=Stored codes\r\n"
    u"Item1_LeafTitle_MonitorStat_1=Check-engine lamp\r\n"
    u"Item1_LeafTitle_MonitorStat_2=Misfire\r\n"
    u"Item1_LeafTitle_MonitorStat_3=Fuel system\r\n"
    u"Item1_LeafTitle_MonitorStat_4=Components\r\n"
    u"Item1_LeafTitle_MonitorStat_5=Catalyst\r\n"
    u"Item1_LeafTitle_MonitorStat_6=Heated catalyst\r\n"
    u"Item1_LeafTitle_MonitorStat_7=Evaporative system\r\n"
    u"Item1_LeafTitle_MonitorStat_8=Secondary air\r\n"
    u"Item1_LeafTitle_MonitorStat_9=A/C refrigerant\r\n"
    u"Item1_LeafTitle_MonitorStat_10=Oxygen sensor\r\n"
    u"Item1_LeafTitle_MonitorStat_11=Oxygen sensor heater\r\n"
    u"Item1_LeafTitle_MonitorStat_12=EGR system\r\n"
    u"Item1_LeafTitle_MonitorStatCI_5=NMHC catalyst\r\n"
    u"Item1_LeafTitle_MonitorStatCI_6=NOx/SCR aftertreatment\r\n"
    u"Item1_LeafTitle_MonitorStatCI_8=Boost pressure\r\n"
    u"Item1_LeafTitle_MonitorStatCI_10=Exhaust gas sensor\r\n"
    u"Item1_LeafTitle_MonitorStatCI_11=PM filter\r\n"
    u"Item1_LeafTitle_MonitorStatCI_12=EGR/VVT system\r\n"
    u"Item7_Vin=VIN\r\n"
    u"Item7_CALID=Calibration id\r\n"
    u"Item7_CVN=Calibration verification number\r\n";

// Texts of the simulated car's codes: name, description, phenomena, reasons, resolution.
const std::map<uint16_t, std::vector<std::u16string>> kCodeTexts = {
    {0x0133, {u"O2 sensor slow response", u"Bank 1 sensor 1 reacts slowly", u"Higher consumption",
              u"Aged oxygen sensor", u"Replace the sensor"}},
    {0x0171, {u"System too lean", u"Bank 1 runs lean", u"Hesitation", u"Vacuum leak or weak fuel pump",
              u"Check intake and fuel pressure"}},
    {0x0420, {u"Catalyst efficiency low", u"Bank 1 catalyst below threshold", u"None noticeable",
              u"Worn catalyst", u"Replace the catalyst"}},
};

// The code text database: an 8-byte head (longest text, index offset), an
// index of one u32 per code, and per code its five counted UTF-16 texts.
void WriteCodeTexts(const std::string& path)
{
    const uint32_t indexAt = 16;
    // The map is sorted, so its last key is the highest code; the map must not be empty. With
    // 0x0420 (1056) the index has 1057 entries, 4228 bytes, and the first texts start at file
    // offset 4244.
    const uint16_t maxCode = kCodeTexts.rbegin()->first;
    // The zero fill matters: a code without texts keeps offset 0, which no real entry can have
    // because the texts start behind the index.
    std::string file(indexAt + 4u * (maxCode + 1u), '\0');
    // Fixed, not computed from kCodeTexts, so check it when adding a longer text; the longest one
    // now has 31 code units.
    file[2] = 64;
    for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<char>(indexAt >> (8 * i));
    for (const auto& [code, texts] : kCodeTexts) {
        // Taken before the code's texts are appended, and counted from the start of the index, not
        // of the file. For 0x0133 (307) it is 4244 - 16 = 4228, stored low byte first as 84 10 00
        // 00 at offset 16 + 4 * 307 = 1244.
        const uint32_t rel = static_cast<uint32_t>(file.size()) - indexAt;
        for (int i = 0; i < 4; ++i) file[indexAt + 4u * code + i] = static_cast<char>(rel >> (8 * i));
        for (const std::u16string& t : texts) {
            // The count is in UTF-16 units, not bytes, and no terminator follows, so a reader
            // needs it to find the next text.
            file.push_back(static_cast<char>(t.size() & 0xFF));
            file.push_back(static_cast<char>(t.size() >> 8));
            for (char16_t u : t) {
                file.push_back(static_cast<char>(u & 0xFF));
                file.push_back(static_cast<char>(u >> 8));
            }
        }
    }
    // The temporary stream closes at the end of this statement, so the data is flushed before the
    // function returns.
    std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
}

// Encodes each UTF-16 unit as one to three UTF-8 bytes. A null pointer gives an empty string.
std::string Narrow(const char16_t* s)
{
    std::string out;
    for (; s != nullptr && *s != 0; ++s) {
        if (*s < 0x80) {
            out += static_cast<char>(*s);
        } else if (*s < 0x800) {
            // Two bytes for 0x80 to 0x7FF: U+00E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (*s >> 6));
            out += static_cast<char>(0x80 | (*s & 0x3F));
        } else {
            // Three bytes from 0x800 up: U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (*s >> 12));
            out += static_cast<char>(0x80 | ((*s >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (*s & 0x3F));
        }
    }
    return out;
}

// Hands the outcome of a check from the manager's callbacks to RunModeCheck, which only sleeps
// while it waits. mu guards lastProgress and report; finished is atomic so that it can be polled
// without the lock.
class CCheckWatch : public IVehicleDiagnoseMgrListen {
public:
    ~CCheckWatch()
    {
        if (report != nullptr) report->Release();
    }
    void OnCheckModeUnitBegin(int, IVehicleDiagnoseReport*, const char16_t*) override {}
    void OnCheckModeUnitStep(int, IVehicleDiagnoseReport*, const char16_t* title, int progress) override
    {
        std::lock_guard<std::mutex> lock(mu);
        // Prints a step only when the percentage changes; lastProgress starts at -1 so that a
        // first step of 0% shows too.
        if (progress != lastProgress) printf("  %3d%%  %s\n", progress, Narrow(title).c_str());
        lastProgress = progress;
    }
    void OnCheckTraceUnitBegin(int, IVehicleDiagnoseReport*) override {}
    void OnCheckTraceUnitStep(int, IVehicleDiagnoseReport*) override {}
    void OnCheckUnitFinished(int, IVehicleDiagnoseReport* r, int) override
    {
        std::lock_guard<std::mutex> lock(mu);
        // Takes a reference of its own so that the report outlives this callback; the destructor
        // gives it back.
        if (r != nullptr) r->AddRef();
        report = r;
        // Set after report is stored, so whoever sees the flag and then takes mu finds the report
        // in place.
        finished.store(true);
    }
    void OnCheckUnitStopped(int) override {}

    std::mutex mu;
    int lastProgress = -1;
    std::atomic<bool> finished{false};
    IVehicleDiagnoseReport* report = nullptr;
};

void PrintLine(IVehicleDiagnoseModeReport* r, uint32_t parent, int idx, int indent)
{
    tagDiagnoseModeItemValue_t v;
    // A child that cannot be read prints nothing, so callers may ask for one that might not exist.
    if (r->GetItemValueByParentItemId(parent, idx, &v) != 0) return;
    // The "%*s" with an empty string yields indent spaces, and the colon appears only when there
    // is a value.
    printf("%*s%s%s%s%s\n", indent, "", Narrow(v.szTitle).c_str(), v.szValue[0] != 0 ? ": " : "",
           Narrow(v.szValue).c_str(), v.iOK == kDiagLineNoAnswer     ? "  [no answer]"
                                      : v.iOK == kDiagLineNotOffered ? "  [not offered by this car]"
                                                                     : "");
}

// Goes down three levels, each time using an entry's iItemId as the parent id of the next; parent
// 0 is the root.
void PrintReport(IVehicleDiagnoseModeReport* r)
{
    int items = 0;
    int unanswered = 0;
    int notOffered = 0;
    r->GetItemCntByParentItemId(0, &items);
    for (int i = 0; i < items; ++i) {
        tagDiagnoseModeItemValue_t item;
        if (r->GetItemValueByParentItemId(0, i, &item) != 0) continue;
        const uint32_t kind = static_cast<uint32_t>(item.iItemId);
        // An item the car did not answer is not passed: it says so.
        if (item.iOK == kDiagLineNoAnswer) ++unanswered;
        // Nor is one whose every value the car does not offer: never asked.
        if (item.iOK == kDiagLineNotOffered) ++notOffered;
        printf("  %s%s\n", Narrow(item.szTitle).c_str(), item.iOK == kDiagLineFault       ? "  [fault]"
                                                    : item.iOK == kDiagLinePending   ? "  [monitors not complete]"
                                                    : item.iOK == kDiagLineNoAnswer ? "  [no answer]"
                                                    : item.iOK == kDiagLineNotOffered ? "  [not offered by this car]"
                                                                                     : "");
        int lines = 0;
        r->GetItemCntByParentItemId(kind, &lines);
        for (int j = 0; j < lines; ++j) {
            PrintLine(r, kind, j, 4);
            tagDiagnoseModeItemValue_t line;
            // Read again because PrintLine keeps its copy to itself, and the id is needed to go
            // one level deeper.
            r->GetItemValueByParentItemId(kind, j, &line);
            // Codes show their description; the monitor status its monitors.
            const bool codes = (kind == 3 || kind == 6) && line.iOK == 0;
            // Prints just the first child of the code's line; any further ones are left out.
            if (codes) PrintLine(r, static_cast<uint32_t>(line.iItemId), 0, 6);
            // Item 7 opens the third level under each of its lines, item 1 only under the line
            // with id 0x501.
            if ((kind == 1 && line.iItemId == 0x501) || kind == 7) {
                int subs = 0;
                r->GetItemCntByParentItemId(static_cast<uint32_t>(line.iItemId), &subs);
                for (int k = 0; k < subs; ++k) PrintLine(r, static_cast<uint32_t>(line.iItemId), k, 6);
            }
        }
    }
    int ok = 0;
    r->IsOK(&ok);
    // The order sets the priority: a fault outranks unanswered items, and "not offered" is the
    // verdict only when it holds for the whole report. With four items, one not offered and three
    // passed, the result is OK; with all four not offered, nothing was checked.
    if (ok == 0) {
        printf("  result: faults found\n");
    } else if (unanswered > 0) {
        printf("  result: no faults found, %d not answered\n", unanswered);
    } else if (notOffered > 0 && notOffered == items) {
        printf("  result: nothing checked, not offered by this car\n");
    } else {
        printf("  result: OK\n");
    }
}

} // namespace

// Appends on each call, so calling it twice for one file adds the sections twice.
void AddModeCheckTexts(const std::string& stringsPath, const std::string& codeTextPath)
{
    std::ofstream out(stringsPath, std::ios::binary | std::ios::app);
    // A UTF-16 little-endian CR LF, so that the first section header starts on a new line even if
    // the existing text does not end with one.
    out.put('\r');
    out.put(0);
    out.put('\n');
    out.put(0);
    for (const char16_t* p = kDiagStrings; *p != 0; ++p) {
        out.put(static_cast<char>(*p & 0xFF));
        out.put(static_cast<char>(*p >> 8));
    }
    WriteCodeTexts(codeTextPath);
}

bool RunModeCheck(CControl* core, IKestrovane* vehicle, const std::string& codeTextPath)
{
    printf("[diagnosis] mode check: readiness, stored and pending codes, vehicle information\n");
    Obd2LibOpenCodeTextDb(codeTextPath.c_str());
    IDiagnoseUnitCtrl* units = nullptr;
    core->GetDiagnoseUnitCtrl(&units);
    IKestrovanePrototal* proto = nullptr;
    vehicle->GetDiagnoseMgr(&proto);
    CVehicleDiagnoseMgr* diag = dynamic_cast<CVehicleDiagnoseMgr*>(proto);
    IUnitBase* base = nullptr;
    // CreateUnit runs only once both managers are known to exist, as the conditions are tested
    // left to right.
    if (units == nullptr || diag == nullptr || units->CreateUnit(1, &base) != 0) {
        printf("  no diagnosis manager\n");
        return false;
    }
    auto* unit = dynamic_cast<IDiagnoseModeUnit*>(base);
    unit->SetTitle(u"Demo check");
    unit->SetStartCond(Manual);
    const int32_t items[] = {1, 3, 6, 7};
    unit->SetItems(4, items);
    const int32_t monitorStatus = 1025;
    unit->SetSubItems(1, 1, &monitorStatus);
    // The unit is registered first and then tied to the vehicle by the two ids; BeginCheckUnit
    // later finds it by unitId alone.
    units->AddUnit(0, base);
    _taguuid_t unitId{};
    base->GetUuid(&unitId);
    _taguuid_t vehicleId{};
    vehicle->GetUuid(&vehicleId);
    units->AddVehicleUnit(vehicleId, unitId, 0);
    // Drops the reference held here; from now on the unit is addressed by its id, and neither base
    // nor unit is used again.
    base->Release();

    CCheckWatch watch;
    // Set before the check begins, so that no early callback is missed.
    diag->SetListener(&watch);
    IVehicleDiagnoseReport* building = nullptr;
    const int begun = diag->BeginCheckUnit(unitId, &building);
    // This reference is not needed: the report to print arrives through the watch.
    if (building != nullptr) building->Release();
    // Polls every 20 ms for at most 20 seconds; a check that did not start (begun not 0) skips the
    // wait.
    const uint32_t t0 = SysGetTickCount();
    while (begun == 0 && !watch.finished.load() && SysTickDiff(SysGetTickCount(), t0) < 20000u) SysSleep(20);
    // Must come before watch goes out of scope, since the manager was given its address.
    diag->ClearListener();
    bool ok = false;
    {
        std::lock_guard<std::mutex> lock(watch.mu);
        // Gives null both when no report arrived and when it is of another kind, so one test
        // covers the two.
        auto* report = dynamic_cast<IVehicleDiagnoseModeReport*>(watch.report);
        if (report != nullptr) {
            PrintReport(report);
            // Means that a report was printed, even one that lists faults.
            ok = true;
        } else {
            printf("  no report (%s)\n", begun != 0 ? "the check did not start" : "the check did not finish");
        }
    }
    int count = 0;
    diag->GetUnitReportCount(unitId, &count);
    printf("  reports kept for the unit: %d\n", count);
    // Closed only after printing, so the code texts stay open through both the check and the
    // reading of its report.
    Obd2LibCloseCodeTextDb();
    return ok;
}

} // namespace kv_demo

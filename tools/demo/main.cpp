// kestrovane-core-demo: the core's first end-to-end job. It opens a vehicle core
// in a fresh folder, adds a vehicle with a meter board and a warning unit
// (vehicle speed above 60 km/h), starts the vehicle against the simulated
// adapter and car (in process, no latency beyond the simulator's own),
// prints the watched board's live values for a few seconds of the drive
// profile and every warning as it fires, shows the tour being recorded,
// then stops the vehicle, shows the stored tour with the drive and fuel
// totals, and closes the core, listing the files the core wrote.
//
// Usage: kestrovane-core-demo [work-folder] [--seconds N] [--keep]
// Without a work folder a fresh one is made under /tmp and removed at the end
// (unless --keep). Exit code 0 when the board's speed meter followed the car.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "core/dashboard/CVIUnitCtrl.h"
#include "core/dashboard/DataItemOps.h"
#include "core/dashboard/CVehicleVIMgr.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/diagnosis/CVehicleWarningMgr.h"
#include "core/diagnosis/IWarningUnit.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "core/link/CKestrovane.h"
#include "core/link/CVehicleSubMgrSeam.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"
#include "core/link/IVehicleCtrl.h"
#include "core/samples/CTourSample.h"
#include "core/samples/CVSSampleContainer.h"
#include "core/samples/CVehicleDriveRecordMgr.h"
#include "core/samples/CVehicleFuelMgr.h"
#include "core/samples/CVehicleSampleMgr.h"
#include "core/samples/ESSample.h"
#include "core/samples/PSSample.h"
#include "systemlib/system/systemapi.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimChunnel.h"
#include "tools/adapter_sim/SimSettings.h"
#include "tools/demo/CNoPosition.h"
#include "tools/demo/CNoSensors.h"
#include "tools/demo/CRunArgs.h"
#include "tools/demo/DemoModeCheck.h"

using namespace Obd2Core;
namespace fs = std::filesystem;

namespace {

// The language file the demo's configuration names: meter titles and units.
const char16_t kStrings[] =
    u"[UnitRel]\r\n"
    u"RPM=rpm\r\n"
    u"Speed_kmH=km/h\r\n"
    u"Percent=%\r\n"
    u"Temperature=\u00B0C\r\n"
    u"Time_Second=s\r\n"
    u"Distance_m=m\r\n"
    u"[VIRel]\r\n"
    u"Title_1039=Engine load\r\n"
    u"Title_1040=Coolant\r\n"
    u"Title_1051=Engine speed\r\n"
    u"Title_1052=Vehicle speed\r\n"
    u"Title_4098=Running time\r\n"
    u"Title_4101=Fuel L/100km\r\n"
    u"Title_4110=Distance\r\n"
    u"[WarningRel]\r\n"
    u"Title_1052=Vehicle speed\r\n";

void WriteConfig(const std::string& dir)
{
    fs::create_directories(dir);
    std::ofstream(dir + "core.ini", std::ios::binary) << "[LanguageFile]\r\nString_CN=strings.ini\r\n";
    std::ofstream out(dir + "strings.ini", std::ios::binary);
    out.put(static_cast<char>(0xFF));
    out.put(static_cast<char>(0xFE));
    for (const char16_t* p = kStrings; *p != 0; ++p) {
        out.put(static_cast<char>(*p & 0xFF));
        out.put(static_cast<char>(*p >> 8));
    }
}

std::string Narrow(const char16_t* s)
{
    std::string out;
    for (; *s != 0; ++s) {
        if (*s < 0x80) {
            out += static_cast<char>(*s);
        } else if (*s < 0x800) {
            out += static_cast<char>(0xC0 | (*s >> 6));
            out += static_cast<char>(0x80 | (*s & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (*s >> 12));
            out += static_cast<char>(0x80 | ((*s >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (*s & 0x3F));
        }
    }
    return out;
}

// The watched board's listener: only a flag, read by the main loop.
class CBoardWatch : public IVehicleVIUnitListen {
public:
    void OnUnitUpdated() override { ++updates; }
    std::atomic<int> updates{0};
};

// The item's own text of a value (no display scaling of the meter).
std::string ValueText(IVIUnitCtrl* boards, IVIMeter* meter, const tagMonitorValue_t& v)
{
    int item = 0;
    meter->GetItemId(&item);
    tagMonitorItemValue_t text;
    std::memset(&text, 0, sizeof(text));
    boards->GetMonitorItemValueText(item, &v, &text);
    return Narrow(text.szText);
}

std::string ItemLabel(IVIUnitCtrl* boards, IVIMeter* meter)
{
    int item = 0;
    meter->GetItemId(&item);
    tagMonitorItem_t info;
    std::memset(&info, 0, sizeof(info));
    boards->GetMonitorItemById(item, &info);
    std::string label = Narrow(info.szTitle);
    if (label.empty()) label = "item " + std::to_string(item);
    if (info.szUnit[0] != 0) label += " (" + Narrow(info.szUnit) + ")";
    return label;
}

// The vehicle's warnings arrive on its worker thread; the main loop prints
// them with the live values.
class CWarningPrinter : public IVehicleWarningMgrListen {
public:
    void OnWarning(const _taguuid_t*, int32_t remindKind, const char16_t* text) override
    {
        std::lock_guard<std::mutex> lock(m_mu);
        m_pending.push_back("kind " + std::to_string(remindKind) + ": " + Narrow(text));
        ++m_count;
    }
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(m_mu);
        std::vector<std::string> out;
        out.swap(m_pending);
        return out;
    }
    int Count()
    {
        std::lock_guard<std::mutex> lock(m_mu);
        return m_count;
    }

private:
    std::mutex m_mu;
    std::vector<std::string> m_pending;
    int m_count = 0;
};

// A warning unit with one rule: the vehicle speed above the limit, checked
// every second, repeated at most every 30 s.
_taguuid_t AddSpeedWarning(IWarningUnitCtrl* warnings, const _taguuid_t& vehicle, int limit)
{
    IUnitBase* base = nullptr;
    _taguuid_t id{};
    if (warnings == nullptr || warnings->CreateUnit(1, &base) != 0) return id;
    IWarningUnit* unit = dynamic_cast<IWarningUnit*>(base);
    tagWarningCondLeaf_t leaf;
    std::memset(&leaf, 0, sizeof(leaf));
    leaf.iItemId = 1052;
    leaf.iRelation = WARN_REL_GREATER;
    leaf.iValue = limit;
    tagWarningAction_t rule;
    InitWarningAction(&rule);
    rule.iRemindKind = 2;
    const std::string text = "Slow down: faster than " + std::to_string(limit) + " km/h";
    for (size_t i = 0; i < text.size() && i < 63; ++i) rule.szText[i] = static_cast<char16_t>(text[i]);
    rule.stCond.iLeafCount = 1;
    rule.stCond.pLeaves = &leaf;  // copied by the unit
    tagWarningCondList_t rules;
    std::memset(&rules, 0, sizeof(rules));
    rules.checkSecond = 1;
    rules.warnSecondSpan = 30;
    rules.iCount = 1;
    rules.pActions = &rule;
    unit->SetActions(&rules);
    unit->SetTitle(u"Speeding");
    warnings->AddUnit(0, base);
    base->GetUuid(&id);
    base->Release();
    warnings->AddVehicleUnit(vehicle, id, 0);
    return id;
}

void ListFiles(const std::string& root, const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file()) names.push_back(it->path().string().substr(root.size()));
    }
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) printf("    %s\n", n.c_str());
}

} // namespace

// The tour the sample manager is recording, as the drive ends.
static void PrintRecordingTour(CVehicleSampleMgr* samples)
{
    ITourSample* tour = nullptr;
    if (samples == nullptr || samples->GetCurTourSample(&tour) != 0 || tour == nullptr) {
        printf("[tour] none recording\n");
        return;
    }
    tagTourSample_t rec{};
    tour->GetTourInfo(&rec);
    IVSSampleContainer* vs = nullptr;
    int rows = 0;
    if (tour->GetVSContainer(&vs) == 0 && vs != nullptr) vs->GetCount(&rows);
    char id[33];
    SysUuidToStr(&rec.uuid, id);
    printf("[tour] recording %s: %d s so far, %d vehicle rows, %d m\n", id, rec.nEndTime - rec.nBeginTime, rows,
           rec.nDriveDistance);
    tour->Release();
}

// The stored tours and the drive and fuel totals once the vehicle stopped.
static bool PrintStoredTours(CVehicleSampleMgr* samples, CVehicleDriveRecordMgr* records, CVehicleFuelMgr* fuel)
{
    int count = 0;
    if (samples == nullptr || samples->GetTourCount(&count) != 0 || count == 0) {
        printf("[tour] no tour stored\n");
        return false;
    }
    int waiting = 0;
    samples->BeginUploadTours(&waiting);
    samples->EndUploadTours();
    tagTourSample_t rec{};
    samples->GetTourInfoByIdx(0, &rec);
    printf("[tour] stored in sample/mgr.db: %d tour(s), %d waiting for upload\n", count, waiting);
    printf("  %d s: driving %d s, idling %d s, warm-up %d s, %d m, fuel %.3f l driving + %.3f l idling, "
           "urgent accelerations %d, decelerations %d\n",
           rec.nEndTime - rec.nBeginTime, rec.nDriveTime, rec.nIdleTime, rec.nHeartTime, rec.nDriveDistance,
           rec.fDriveFuel, rec.fIdleFuel, rec.nUrgentAccCount, rec.nUrgentDecCount);
    tagVDRTourInfo_t totals{};
    if (records != nullptr && records->GetAddTourInfo(&totals) == 0) {
        printf("[drive record] totals: %d m, driving %d s, idling %d s, fuel %.3f l, cost %.2f\n",
               totals.driveDistance, totals.driveTime, totals.idlingTime, totals.driveFuel + totals.idlingFuel,
               totals.driveFuelSpend + totals.idlingFuelSpend);
    }
    tagVFuelTourInfo_t gas{};
    if (fuel != nullptr && fuel->GetAddTourInfo(&gas) == 0) {
        printf("[fuel] average %.2f l/100 km, driving %.3f l, idling %.3f l\n", gas.avgGas, gas.dynamicGasUse,
               gas.staticGasUse);
    }
    return waiting > 0 && rec.nEndTime - rec.nBeginTime >= 10;
}

int main(int argc, char** argv)
{
    std::string work;
    bool keep = false;
    // The live values print for --seconds, and the car cruises for as long;
    // 16 is long enough for the drive to count as a tour (10 s).
    int seconds = 16;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keep") == 0) {
            keep = true;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = CRunArgs::Seconds(argv[++i]);
            if (seconds < 0) {
                fprintf(stderr, "kestrovane-core-demo: %s\nusage: kestrovane-core-demo [work-folder] [--seconds N] [--keep]\n",
                        CRunArgs::SecondsRefusal(argv[i]).c_str());
                return 2;
            }
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printf("usage: kestrovane-core-demo [work-folder] [--seconds N] [--keep]\n");
            return 0;
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            // The last word, with no value after it.
            fprintf(stderr, "kestrovane-core-demo: %s\nusage: kestrovane-core-demo [work-folder] [--seconds N] [--keep]\n",
                    CRunArgs::SecondsNeedValue().c_str());
            return 2;
        } else if (argv[i][0] == '-' || !work.empty()) {
            // Never take a mistyped option for the folder the core writes into.
            fprintf(stderr, "kestrovane-core-demo: unexpected argument '%s'\n"
                            "usage: kestrovane-core-demo [work-folder] [--seconds N] [--keep]\n", argv[i]);
            return 2;
        } else {
            work = argv[i];
        }
    }
    // A work folder that is a file, or cannot be made, is refused now.
    const std::string noWork = work.empty() ? "" : CRunArgs::MakeFolderRefusal("work folder", work);
    if (!noWork.empty()) {
        fprintf(stderr, "kestrovane-core-demo: %s\n", noWork.c_str());
        return 2;
    }
    bool madeWork = false;
    if (work.empty()) {
        char tmpl[] = "/tmp/kestrovane-demo-XXXXXX";
        if (mkdtemp(tmpl) == nullptr) {
            fprintf(stderr, "cannot make a work folder\n");
            return 1;
        }
        work = tmpl;
        madeWork = true;
    }
    if (work.back() != '/') work += '/';
    const std::string cfgDir = work + "config/";
    const std::string coreDir = work + "core/";
    WriteConfig(cfgDir);
    kv_demo::AddModeCheckTexts(cfgDir + "strings.ini", cfgDir + "codetext.db");
    fs::create_directories(coreDir);

    printf("[core]\n  folder %s\n", coreDir.c_str());
    CControl* core = CreateObd2CoreCtrl((cfgDir + "core.ini").c_str(), 0, coreDir.c_str());
    IVehicleCtrl* vehicles = nullptr;
    IVIUnitCtrl* boards = nullptr;
    IWarningUnitCtrl* warnings = nullptr;
    core->GetVehicleCtrl(&vehicles);
    core->GetVIUnitCtrl(&boards);
    core->GetWarningUnitCtrl(&warnings);
    int keepDays = 0;
    core->GetKeepDays(&keepDays);
    printf("  opened: configuration, warning units, meter boards, skins, vehicle list, drive records; keep days %d\n",
           keepDays);

    // One vehicle with one board: speed, engine speed, load, coolant,
    // consumption, running time and distance.
    IKestrovane* vehicle = nullptr;
    vehicles->Add(0, &vehicle);
    _taguuid_t vehicleId{};
    vehicle->GetUuid(&vehicleId);
    IUnitBase* base = nullptr;
    boards->CreateUnit(1, &base);
    IVIUnit* board = dynamic_cast<IVIUnit*>(base);
    const int items[] = {1052, 1051, 1039, 1040, 4101, 4098, 4110};
    for (int item : items) {
        IVIMeter* m = nullptr;
        if (boards->CreateMeter(item, &m, 0.0f) == 0) {
            board->InsertMeter(99, m);
            m->Release();
        }
    }
    board->SetTitle(u"Demo board");
    boards->AddUnit(0, base);
    _taguuid_t boardId{};
    base->GetUuid(&boardId);
    boards->AddVehicleUnit(vehicleId, boardId, 0);
    char text[33];
    SysUuidToStr(&vehicleId, text);
    printf("  vehicle %s with a board of %zu meters\n", text, sizeof(items) / sizeof(items[0]));
    const int speedLimit = 60;
    const _taguuid_t warnId = AddSpeedWarning(warnings, vehicleId, speedLimit);
    tagMonitorItem_t speedItem;
    std::memset(&speedItem, 0, sizeof(speedItem));
    if (warnings != nullptr) warnings->GetMonitorItemById(1052, &speedItem);
    SysUuidToStr(&warnId, text);
    printf("  warning unit %s: %s > %d %s (repeats after 30 s)\n", text, Narrow(speedItem.szTitle).c_str(),
           speedLimit, Narrow(speedItem.szUnit).c_str());

    IKestrovanePrototal* proto = nullptr;
    vehicle->GetVIMgr(&proto);
    CVehicleVIMgr* vi = dynamic_cast<CVehicleVIMgr*>(proto);
    CBoardWatch watch;
    vi->SetWatchUnit(boardId, &watch);
    vehicle->GetWarningMgr(&proto);
    CVehicleWarningMgr* warnMgr = proto != nullptr ? dynamic_cast<CVehicleWarningMgr*>(proto) : nullptr;
    CWarningPrinter warningPrinter;
    if (warnMgr != nullptr) warnMgr->SetListener(&warningPrinter);

    // The simulated adapter and car: a short drive that starts at once. Up to
    // 25 s the values show it brake and stop; a longer run cruises for longer.
    adapter_sim::tagSimSettings_t st;
    adapter_sim::SimSettingsDefault(&st);
    adapter_sim::CSimAdapterStream stream(st);
    const adapter_sim::tagSimDriveSegment_t drive[] = {
        {adapter_sim::SIM_PHASE_IDLE, 2000, 0},
        {adapter_sim::SIM_PHASE_ACCELERATE, 9000, 70},
        {adapter_sim::SIM_PHASE_CRUISE, 6000 + 1000 * std::max(0, seconds - 25), 70},
        {adapter_sim::SIM_PHASE_BRAKE, 6000, 0},
        {adapter_sim::SIM_PHASE_STOP, 5000, 0},
    };
    {
        std::lock_guard<std::recursive_mutex> lock(stream.Lock());
        stream.Car().SetProfile(drive, static_cast<int32_t>(sizeof(drive) / sizeof(drive[0])));
    }
    adapter_sim::CSimChunnel chunnel(&stream);
    // No phone in this demo: the position and phone-sensor channels are empty.
    kv_demo::CNoPosition ps;
    kv_demo::CNoSensors os;
    printf("[drive] simulated adapter \"%s\", %d s\n", stream.Name(), seconds);
    const int started = vehicle->Start(&ps, &os, &chunnel);
    if (started != 0) printf("  start failed (%d)\n", started);

    IVehicleVIUnit* unit = nullptr;
    vi->GetUnitByIdx(0, &unit);
    int maxSpeed = 0;
    int matched = 0;
    const uint32_t t0 = SysGetTickCount();
    for (int tick = 1; tick <= seconds * 2; ++tick) {
        while (SysTickDiff(SysGetTickCount(), t0) < static_cast<uint32_t>(tick) * 500u) SysSleep(20);
        for (const std::string& w : warningPrinter.Take()) {
            printf("  !!   WARNING %s\n", w.c_str());
        }
        if (tick % 2 != 0) continue;
        double carSpeed = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(stream.Lock());
            carSpeed = stream.Car().State().speedKmh;
        }
        int count = 0;
        unit->GetMeterCount(&count);
        if (tick == 2) {
            printf("  %-4s %-5s %-9s", "t", "state", "car km/h");
            for (int i = 0; i < count; ++i) {
                IVIMeter* meter = nullptr;
                board->GetMeterByIdx(i, &meter);
                printf(" | %s", ItemLabel(boards, meter).c_str());
                meter->Release();
            }
            printf("\n");
        }
        printf("  %-4s %-5d %-9.1f", (std::to_string(tick / 2) + "s").c_str(), vehicle->GetConnectState(), carSpeed);
        for (int i = 0; i < count; ++i) {
            IVIMeter* meter = nullptr;
            board->GetMeterByIdx(i, &meter);
            tagMonitorValue_t cur{};
            unit->GetMeterStatValueByIdx(i, 1, &cur);
            printf(" | %s", ValueText(boards, meter, cur).c_str());
            int item = 0;
            meter->GetItemId(&item);
            if (item == 1052) {
                maxSpeed = std::max(maxSpeed, cur.iValue);
                if (cur.iValue > 0 && std::fabs(cur.iValue - carSpeed) <= 8.0) ++matched;
            }
            meter->Release();
        }
        printf("\n");
    }

    // Statistics of the tour so far, then the end of the drive.
    int count = 0;
    unit->GetMeterCount(&count);
    printf("[statistics] board updates seen: %d\n", watch.updates.load());
    for (int i = 0; i < count; ++i) {
        IVIMeter* meter = nullptr;
        board->GetMeterByIdx(i, &meter);
        tagMonitorValue_t mn{}, mx{}, avg{};
        unit->GetMeterStatValueByIdx(i, 2, &mn);
        unit->GetMeterStatValueByIdx(i, 4, &mx);
        unit->GetMeterStatValueByIdx(i, 16, &avg);
        int item = 0;
        meter->GetItemId(&item);
        if (IsItemWithoutStatistics(item) != 0) {
            // Running totals fold once, at the tour's end.
            printf("  %-24s folded at the tour's end\n", ItemLabel(boards, meter).c_str());
        } else {
            printf("  %-24s min %-8s max %-8s avg %s\n", ItemLabel(boards, meter).c_str(),
                   ValueText(boards, meter, mn).c_str(), ValueText(boards, meter, mx).c_str(),
                   ValueText(boards, meter, avg).c_str());
        }
        meter->Release();
    }
    unit->Release();
    for (const std::string& w : warningPrinter.Take()) printf("  !!   WARNING %s\n", w.c_str());
    printf("[warnings] %d fired\n", warningPrinter.Count());
    const bool checked = kv_demo::RunModeCheck(core, vehicle, cfgDir + "codetext.db");
    IKestrovanePrototal* sub = nullptr;
    vehicle->GetSampleMgr(&sub);
    CVehicleSampleMgr* samples = dynamic_cast<CVehicleSampleMgr*>(sub);
    PrintRecordingTour(samples);
    vehicle->Stop();
    vehicle->GetDriveRecordMgr(&sub);
    CVehicleDriveRecordMgr* records = dynamic_cast<CVehicleDriveRecordMgr*>(sub);
    vehicle->GetFuelMgr(&sub);
    CVehicleFuelMgr* fuel = dynamic_cast<CVehicleFuelMgr*>(sub);
    const bool toured = PrintStoredTours(samples, records, fuel);
    if (warnMgr != nullptr) warnMgr->ClearListener();
    int total = 0, driven = 0, time = 0;
    vi->GetDynaInfo(&total, &driven, &time);
    printf("[vehicle] stopped: total distance %d m, driven %d m, engine time %d s\n", total, driven, time);
    vi->ClearWatchUnit();
    base->Release();

    ReleaseObd2CoreCtrl(core);
    printf("[core] closed; files written:\n");
    ListFiles(coreDir, coreDir);

    // The warning is due once the car passed the limit (the drive reaches
    // 70 km/h after 11 s).
    const bool warned = warningPrinter.Count() > 0 || maxSpeed <= speedLimit;
    const bool ok = maxSpeed > 0 && matched > 0 && warned && checked && toured;
    printf("%s: the speed meter %s the car (highest %d km/h); %d speed warning(s)%s\n", ok ? "OK" : "FAILED",
           matched > 0 ? "followed" : "did not follow", maxSpeed, warningPrinter.Count(),
           checked ? "; the mode check reported" : "; the mode check gave no report");
    if (!toured) printf("FAILED: no tour was recorded\n");
    if (madeWork && !keep) {
        std::error_code ec;
        fs::remove_all(work, ec);
    } else {
        printf("work folder kept: %s\n", work.c_str());
    }
    return ok ? 0 : 1;
}

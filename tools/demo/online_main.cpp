// kestrovane-demo: the system's main job through the online logic's flat
// interface, as the phone's screens drive it, in five steps:
//   1. the logic starts on a fresh work folder with the application's pack and
//      the offline demo back end as the cloud; the built-in default account
//      "TessavroneDef" is open and the data-channel log is switched on;
//   2. the account's vehicle (from the pack's default user) is bound to a
//      simulated adapter and car on the Bluetooth LE stand-in's radio and
//      connected;
//   3. its first meter board is watched and its values printed once a second;
//   4. the car brakes and stops, the engine goes off and the adapter with it:
//      the tour ends and is stored in the vehicle's "sample/mgr.db"; the
//      data-channel log lists the file the link's bytes went into;
//   5. the logic shuts down and no thread of it is left.
//
// Usage: kestrovane-demo [work-folder] [--pack FILE] [--seconds N] [--keep]
// Without a work folder a fresh one is made under /tmp and removed at the end
// (unless --keep). The pack defaults to share/logic_pack.db next to bin/.
// Exit code 0 when every step held.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/samples/CVSMMgrInfo.h"
#include "online/accounts/OLUserInfoApi.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "online/core/OLDataChunnelLogRecord.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "online/dashboards/OLVIVehicleUnitApi.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"
#include "systemlib/system/systemapi.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/SimSettings.h"

namespace fs = std::filesystem;

namespace {

std::string Narrow(const char16_t* s, size_t max = 512)
{
    std::string out;
    for (size_t i = 0; i < max && s[i] != 0; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Id(const _taguuid_t& id)
{
    char text[33];
    SysUuidToStr(&id, text);
    return text;
}

// The global events the run waits for, from the logic's threads.
class CEvents {
public:
    tagOLIFGobalSink_t Table()
    {
        tagOLIFGobalSink_t t;
        std::memset(&t, 0, sizeof(t));
        t.context = this;
        t.OnStarted = [](void* c) { Self(c)->Note(1, 0); };
        t.OnExited = [](void* c) { Self(c)->Note(2, 0); };
        t.OnUserLoginedFailed = [](void* c, int e) { Self(c)->Note(3, e); };
        t.OnUserLoginedOnline = [](void* c, int online, const tagOLUserEncourageStatusInfo_t*) {
            Self(c)->Note(4, online);
        };
        t.OnVehicleStatusUpdated = [](void* c, const _taguuid_t*, int status, const char16_t* text) {
            Self(c)->Print("[vehicle] connection state " + std::to_string(status) + " " + Narrow(text, 32));
            Self(c)->Note(10, status);
        };
        t.OnVehicleWarnUnitHappened = [](void* c, const _taguuid_t*, const _taguuid_t*, int kind,
                                         const char16_t* text) {
            Self(c)->Print("  !!   WARNING kind " + std::to_string(kind) + ": " + Narrow(text, 64));
        };
        t.OnVehicleMileageUpdate = [](void* c, const _taguuid_t*) { Self(c)->Note(15, 0); };
        t.OnVehicleDRUpdate = [](void* c, const _taguuid_t*) { Self(c)->Note(13, 0); };
        return t;
    }
    // Waits up to the seconds for the event (a state change with that value
    // for code 10); the value of the last event of the code, or 0.
    bool Wait(int code, int seconds, int value = -1000)
    {
        std::unique_lock<std::mutex> lock(m_mu);
        return m_cv.wait_for(lock, std::chrono::seconds(seconds), [&] {
            for (const auto& e : m_seen) {
                if (e.first == code && (value == -1000 || e.second == value)) return true;
            }
            return false;
        });
    }
    bool WaitCount(int code, int count, int seconds)
    {
        std::unique_lock<std::mutex> lock(m_mu);
        return m_cv.wait_for(lock, std::chrono::seconds(seconds), [&] {
            return std::count_if(m_seen.begin(), m_seen.end(), [&](const auto& e) { return e.first == code; }) >= count;
        });
    }
    int Last(int code)
    {
        std::lock_guard<std::mutex> lock(m_mu);
        for (auto it = m_seen.rbegin(); it != m_seen.rend(); ++it) {
            if (it->first == code) return it->second;
        }
        return 0;
    }
    int Count(int code)
    {
        std::lock_guard<std::mutex> lock(m_mu);
        return static_cast<int>(std::count_if(m_seen.begin(), m_seen.end(), [&](const auto& e) { return e.first == code; }));
    }
    void Print(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_printMu);
        printf("%s\n", line.c_str());
        fflush(stdout);
    }

private:
    static CEvents* Self(void* c) { return static_cast<CEvents*>(c); }
    void Note(int code, int value)
    {
        {
            std::lock_guard<std::mutex> lock(m_mu);
            m_seen.emplace_back(code, value);
        }
        m_cv.notify_all();
    }
    std::mutex m_mu;
    std::mutex m_printMu;
    std::condition_variable m_cv;
    std::vector<std::pair<int, int>> m_seen;
};

// The simulated adapter behind the radio's peripheral.
class CAdapterLink : public IBTSimByteStream {
public:
    explicit CAdapterLink(adapter_sim::CSimAdapterStream* s) : m_s(s) {}
    void Write(const uint8_t* d, int32_t n) override { m_s->Write(d, n); }
    int32_t Read(uint8_t* buf, int32_t cap) override { return m_s->Pull(buf, cap); }

private:
    adapter_sim::CSimAdapterStream* m_s;
};

// The monitored board's notifications: counted only (the callback runs on
// the logic's thread and must return at once).
std::atomic<int> g_boardUpdates{0};
void OnBoardUpdated(void*) { g_boardUpdates.fetch_add(1); }

std::string DefaultPack(const char* argv0)
{
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0);
    return (exe.parent_path().parent_path() / "share" / "logic_pack.db").string();
}

// Threads of this process (the main thread included); the names of the
// others are printed on request.
int ThreadCount(bool print)
{
    std::error_code ec;
    int n = 0;
    const std::string self = std::to_string(getpid());
    for (auto it = fs::directory_iterator("/proc/self/task", ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        ++n;
        if (!print || it->path().filename() == self) continue;
        char name[64] = {};
        if (FILE* f = std::fopen((it->path() / "comm").c_str(), "r")) {
            if (std::fgets(name, sizeof(name), f) == nullptr) name[0] = 0;
            std::fclose(f);
        }
        name[std::strcspn(name, "\n")] = 0;
        printf("[logic] thread still running: \"%s\"\n", name);
    }
    return n;
}

// The live values print for --seconds; the car cruises for as long.
constexpr int kMinSeconds = 3;
constexpr int kMaxSeconds = 3600;

void Usage(FILE* out) { fprintf(out, "usage: kestrovane-demo [work-folder] [--pack FILE] [--seconds N] [--keep]\n"); }

}  // namespace

int main(int argc, char** argv)
{
    std::string work;
    std::string pack = DefaultPack(argv[0]);
    bool keep = false;
    int seconds = 12;
    const char* capped = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keep") == 0) {
            keep = true;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
            if (seconds < kMinSeconds) {
                seconds = kMinSeconds;
                capped = "raised to the least that shows the car moving";
            } else if (seconds > kMaxSeconds) {
                seconds = kMaxSeconds;
                capped = "capped at one hour of driving";
            }
        } else if (std::strcmp(argv[i], "--pack") == 0 && i + 1 < argc) {
            pack = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage(stdout);
            return 0;
        } else if (argv[i][0] == '-' || !work.empty()) {
            // Never take a mistyped option for the folder the logic writes into.
            fprintf(stderr, "kestrovane-demo: unexpected argument '%s'\n", argv[i]);
            Usage(stderr);
            return 2;
        } else {
            work = argv[i];
        }
    }
    if (!fs::exists(pack)) {
        fprintf(stderr, "kestrovane-demo: no data pack at %s (build the target logic_pack or give --pack)\n",
                pack.c_str());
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
    if (capped != nullptr) {
        printf("[note] --seconds %s: %d s\n", capped, seconds);
    }

    // The car on the radio: a simulated adapter of the maker's family that
    // idles, accelerates to 70 km/h, cruises (longer for more seconds of live
    // values, so that it still drives while they print), brakes and stands.
    adapter_sim::tagSimSettings_t st;
    adapter_sim::SimSettingsDefault(&st);
    st.chunkSize = 20;
    adapter_sim::CSimAdapterStream stream(st);
    const adapter_sim::tagSimDriveSegment_t drive[] = {
        {adapter_sim::SIM_PHASE_IDLE, 2000, 0},    {adapter_sim::SIM_PHASE_ACCELERATE, 8000, 70},
        {adapter_sim::SIM_PHASE_CRUISE, 8000 + 1000 * std::max(0, seconds - 12), 70},
        {adapter_sim::SIM_PHASE_BRAKE, 6000, 0},
        {adapter_sim::SIM_PHASE_STOP, 30000, 0},
    };
    {
        std::lock_guard<std::recursive_mutex> lock(stream.Lock());
        stream.Car().SetProfile(drive, static_cast<int32_t>(sizeof(drive) / sizeof(drive[0])));
    }
    tagBTSimPeripheralConfig_t radio = BTSimDefaultConfig();
    std::memset(radio.name, 0, sizeof(radio.name));
    std::strncpy(radio.name, "YARX", sizeof(radio.name) - 1);
    stream.SystemId(radio.addrValue);
    radio.addrValueLen = 8;
    radio.notifyChunk = 20;
    CBTSimWorld::Instance().Add(std::make_shared<CBTSimPeripheral>(radio, std::make_shared<CAdapterLink>(&stream)));
    char address[32];
    std::snprintf(address, sizeof(address), "%02X-%02X-%02X-%02X-%02X-%02X", radio.addrValue[0], radio.addrValue[1],
                  radio.addrValue[2], radio.addrValue[3], radio.addrValue[4], radio.addrValue[5]);

    // Tours that began before this moment belong to earlier runs.
    const int runStart = static_cast<int>(SysGetTime());
    CEvents events;
    tagOLIFGobalSink_t table = events.Table();
    printf("[logic] work folder %s\n  pack %s\n", work.c_str(), pack.c_str());
    int rc = OLGlobalInit(work.c_str(), pack.c_str(), 0, nullptr, &table);
    bool ok = rc == 0 && events.Wait(1, 30);
    printf("[logic] started: %s\n", ok ? "yes" : "no");

    // The built-in default account is open; the link's bytes are logged.
    std::string account;
    if (ok) {
        char16_t name[64] = {};
        OLGetCurAccount(name);
        account = Narrow(name, 64);
        OLDataChunnelLogEnable(1);
        printf("[account] %s open; data-channel log %s\n", account.c_str(),
               OLDataChunnelLogIsEnabled() != 0 ? "on" : "OFF");
        ok = account == "TessavroneDef" && OLDataChunnelLogIsEnabled() != 0;
    }

    // Its vehicle from the pack's default user (opening the account selects
    // it), bound to the adapter on the radio and connected.
    _taguuid_t vehicle{};
    if (ok) {
        int vehicles = 0;
        OLUserInfoGetVehicleCount(&vehicles);
        rc = OLUserVehicleSelGetCurSelVehicle(&vehicle);
        printf("[vehicle] %d vehicle(s) in the account%s\n", vehicles, rc == 0 ? "" : "; none selected");
        tagOLVehicleDeviceInfo_t device{};
        device.kind = 1;
        SysWcsCpy(device.bt.name, 32, u"YARX");
        for (size_t i = 0; address[i] != 0 && i < 19; ++i) device.bt.address[i] = static_cast<char16_t>(address[i]);
        if (rc == 0) rc = OLUserInfoModifyVehicleDeviceInfo(&vehicle, &device);
        int yarx = 0;
        tagOLVehicleInfo_t info{};
        if (rc == 0) rc = OLUserInfoGetVehicleById(&vehicle, &info);
        printf("[vehicle] current %s, adapter \"YARX\" at %s%s\n", Id(vehicle).c_str(), address,
               rc == 0 ? "" : " (refused)");
        (void)yarx;
        if (rc == 0) rc = OLUserVehicleSelConnectVehicle();
        ok = rc == 0 && events.Wait(10, 60, 3);
        int connected = 0;
        OLUserVehicleSelIsConnectVehicle(&connected);
        printf("[vehicle] connected: %s\n", ok && connected != 0 ? "yes" : "no");
    }

    // The vehicle's first board, watched; its values once a second.
    int maxSpeed = 0;
    int maxRpm = 0;
    int matched = 0;
    if (ok) {
        _taguuid_t board{};
        int boards = 0;
        OLVIVehicleUnitGetUnitCntInVehicle(&vehicle, &boards);
        rc = OLVIVehicleUnitGetUnitIdxInfoInVehicle(&vehicle, 0, &board);
        tagOLVIUnitIdxInfo_t boardInfo{};
        if (rc == 0) OLVIUnitGetUnitIdxInfo(&board, &boardInfo);
        int meters = 0;
        if (rc == 0) rc = OLVIUnitGetMeterCntInUnit(&board, &meters);
        std::vector<tagOLVIMeterInfo_t> meterInfo(static_cast<size_t>(std::max(0, meters)));
        std::vector<std::string> labels;
        for (int i = 0; rc == 0 && i < meters; ++i) {
            OLVIUnitGetMeterInfoInUnitByUnitIdMeterIdx(&board, i, &meterInfo[static_cast<size_t>(i)]);
            // The data item's own name and unit (the board's meters may scale
            // their display; the run prints the item's values as they are).
            tagOLMonitorItem_t item{};
            OLVIUnitGetRawMonitorItemById(static_cast<uint32_t>(meterInfo[static_cast<size_t>(i)].itemId), &item);
            std::string label = Narrow(item.name, 32);
            if (item.unit[0] != 0) label += " (" + Narrow(item.unit, 16) + ")";
            labels.push_back(label);
        }
        printf("[board] %d board(s) on the vehicle; watching \"%s\" with %d meters\n", boards,
               Narrow(boardInfo.title, 32).c_str(), meters);
        tagOLIFDataUpdateSink_t sink{nullptr, &OnBoardUpdated};
        if (rc == 0) rc = OLVIVehicleUnitBeginMonitorUnit(&board, &sink);
        ok = rc == 0;
        if (ok) {
            printf("  %-4s %-9s", "t", "car km/h");
            for (const std::string& l : labels) printf(" | %s", l.c_str());
            printf("\n");
        }
        const auto t0 = std::chrono::steady_clock::now();
        for (int s = 1; ok && s <= seconds; ++s) {
            std::this_thread::sleep_until(t0 + std::chrono::seconds(s));
            double carSpeed = 0;
            {
                std::lock_guard<std::recursive_mutex> lock(stream.Lock());
                carSpeed = stream.Car().State().speedKmh;
            }
            printf("  %-4s %-9.1f", (std::to_string(s) + "s").c_str(), carSpeed);
            for (int i = 0; i < meters; ++i) {
                const tagOLVIMeterInfo_t& m = meterInfo[static_cast<size_t>(i)];
                tagOLMonitorValue_t value{};
                OLVIVehicleUnitGetUnitMeterStatValueInVehicle(&vehicle, &board, &m.id, 1, &value);
                tagOLMonitorItemValue_t text{};
                OLVIUnitMonitorValueToMonitorItemValue(static_cast<uint32_t>(m.itemId), &value, &text);
                printf(" | %s", Narrow(text.text, 512).c_str());
                if (m.itemId == 1052) {
                    maxSpeed = std::max(maxSpeed, value.iValue);
                    if (value.iValue > 0 && std::fabs(value.iValue - carSpeed) <= 8.0) ++matched;
                }
                if (m.itemId == 1051) maxRpm = std::max(maxRpm, value.iValue);
            }
            printf("\n");
            fflush(stdout);
        }
        printf("[board] %d notifications in %d s (at most one per logic turn)\n", g_boardUpdates.load(), seconds);
        for (int i = 0; i < meters; ++i) {
            const tagOLVIMeterInfo_t& m = meterInfo[static_cast<size_t>(i)];
            tagOLMonitorValue_t mn{}, mx{}, avg{};
            OLVIVehicleUnitGetUnitMeterStatValueInVehicle(&vehicle, &board, &m.id, 2, &mn);
            OLVIVehicleUnitGetUnitMeterStatValueInVehicle(&vehicle, &board, &m.id, 4, &mx);
            OLVIVehicleUnitGetUnitMeterStatValueInVehicle(&vehicle, &board, &m.id, 16, &avg);
            tagOLMonitorItemValue_t tmn{}, tmx{}, tavg{};
            OLVIUnitMonitorValueToMonitorItemValue(static_cast<uint32_t>(m.itemId), &mn, &tmn);
            OLVIUnitMonitorValueToMonitorItemValue(static_cast<uint32_t>(m.itemId), &mx, &tmx);
            OLVIUnitMonitorValueToMonitorItemValue(static_cast<uint32_t>(m.itemId), &avg, &tavg);
            printf("  %-28s min %-10s max %-10s avg %s\n", labels[static_cast<size_t>(i)].c_str(),
                   Narrow(tmn.text).c_str(), Narrow(tmx.text).c_str(), Narrow(tavg.text).c_str());
        }
        if (rc == 0) OLVIVehicleUnitEndMonitorUnit();
    }

    // The drive ends: the car stands, the engine goes off and takes the
    // adapter with it; the tour ends and is stored.
    bool tourStored = false;
    bool logListed = false;
    if (ok) {
        const int drEvents = events.Count(13);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        double carSpeed = 1;
        while (carSpeed > 0 && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::lock_guard<std::recursive_mutex> lock(stream.Lock());
            carSpeed = stream.Car().State().speedKmh;
        }
        printf("[drive] the car stands; engine off\n");
        for (const auto& p : CBTSimWorld::Instance().Peripherals()) p->DropLink();
        const bool ended = events.WaitCount(13, drEvents + 1, 30);
        printf("[drive] tour end announced (event 13): %s\n", ended ? "yes" : "no");
        // The vehicle's tour list, read from a copy (the reader saves what it read).
        const std::string folder = work + "core/" + account + "/vehicle_" + Id(vehicle) + "/sample/";
        const std::string copy = work + "demo_tour_list/";
        for (int attempt = 0; ended && attempt < 50 && !tourStored; ++attempt) {
            std::error_code ec;
            fs::remove_all(copy, ec);
            fs::create_directories(copy, ec);
            for (const auto& e : fs::directory_iterator(folder, ec)) {
                if (e.path().filename().string().rfind("mgr.db", 0) == 0) fs::copy_file(e.path(), copy + e.path().filename().string(), ec);
            }
            // Only a finished tour that began in this run counts: a reused
            // work folder lists the tours of earlier runs too.
            Obd2Core::CVSMMgrInfo list(copy.c_str());
            for (int i = 0; i < list.Count() && !tourStored; ++i) {
                const Obd2Core::CVSMMgrInfo::tagSample_t& entry = list.At(i);
                tourStored = (entry.flags & Obd2Core::CVSMMgrInfo::kFlagRecording) == 0 &&
                             entry.info.nBeginTime >= runStart;
            }
            if (tourStored) {
                printf("[tour] listed in sample/mgr.db (%d tour(s)):\n", list.Count());
                for (int i = 0; i < list.Count(); ++i) {
                    const Obd2Core::CVSMMgrInfo::tagSample_t& entry = list.At(i);
                    const bool recording = (entry.flags & Obd2Core::CVSMMgrInfo::kFlagRecording) != 0;
                    printf("  %s: %d s, driving %d s, %d m%s\n", Id(entry.info.uuid).c_str(),
                           entry.info.nEndTime - entry.info.nBeginTime, entry.info.nDriveTime,
                           entry.info.nDriveDistance,
                           recording ? " (recording)" : entry.info.nBeginTime >= runStart ? " (this run)" : " (earlier run)");
                }
            }
            if (!tourStored) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        std::error_code ec;
        fs::remove_all(copy, ec);
        if (!tourStored) printf("[tour] no finished tour of this run in %smgr.db\n", folder.c_str());

        // The data-channel log: the listing closes the current file and lists it.
        OLDataChunnelLogBeginIter();
        const int files = OLDataChunnelLogGetRecordCount();
        printf("[log] %d data-channel log file(s):\n", files);
        for (int i = 0; i < files; ++i) {
            tagOLDataChunnelLogRecord_t rec{};
            char path[512] = {};
            if (OLDataChunnelLogGetRecordByIdx(i, &rec) != 0 || OLDataChunnelLogGetRecordFilePathByIdx(i, path) != 0) continue;
            std::error_code fec;
            const bool there = fs::is_regular_file(path, fec) && fs::file_size(path, fec) == static_cast<uintmax_t>(rec.size);
            printf("  %s (%d bytes)%s\n", path + work.size(), rec.size, there ? "" : " MISSING");
            logListed = logListed || (there && rec.size > 0);
        }
        OLDataChunnelLogEndIter();
    }

    // Shutdown: the connection ends (remembered for the next start) and the
    // logic logs out of the demo cloud.
    if (OLGlobalUninit() == 0) {
        events.Wait(2, 30);
    }
    OLGlobalRelease();
    CBTSimWorld::Instance().Clear();
    // The logic's threads are detached: each signals its end and then exits,
    // so give the last one a moment to be gone before counting.
    int threads = 0;
    for (int i = 0; i < 50 && (threads = ThreadCount(false)) > 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    threads = ThreadCount(true);
    printf("[logic] stopped (event 2: %s); mileage events seen: %d; threads left beside main: %d\n",
           events.Count(2) > 0 ? "yes" : "no", events.Count(15), threads - 1);

    const bool followed = ok && maxSpeed > 0 && maxRpm > 0 && matched > 0;
    printf("%s: the board %s the car (highest %d km/h, %d rpm)\n", followed ? "OK" : "FAILED",
           followed ? "followed" : "did not follow", maxSpeed, maxRpm);
    printf("%s: the tour of this run was stored and listed\n", tourStored ? "OK" : "FAILED");
    printf("%s: the data-channel log listed its file\n", logListed ? "OK" : "FAILED");
    const bool clean = events.Count(2) > 0 && threads == 1;
    printf("%s: the logic shut down and left no thread\n", clean ? "OK" : "FAILED");
    const bool allOk = followed && tourStored && logListed && clean;
    if (madeWork && !keep) {
        std::error_code ec;
        fs::remove_all(work, ec);
    } else {
        printf("work folder kept: %s\n", work.c_str());
    }
    return allOk ? 0 : 1;
}

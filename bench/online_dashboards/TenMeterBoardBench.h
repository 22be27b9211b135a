#pragma once
// What the meter-board benches share: the online logic started on a temp work
// folder with the application's pack (KV_LOGIC_PACK) and the demo back end,
// and a board of ten meters (text graphics) put first on the current vehicle.
// The vehicle need not be connected for the cost of the read paths.
//
//   if (!tenboard::StartLogic("/tmp/kv_bench_x_XXXXXX")) ...;
//   ... tenboard::g_vehicle, tenboard::g_board, tenboard::g_meters ...
//   tenboard::StopLogic();
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "online/dashboards/OLVIVehicleUnitApi.h"

namespace tenboard {

inline constexpr int kMeters = 10;
inline const uint32_t kItems[kMeters] = {1052, 1051, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046};

inline std::atomic<int> g_started{0};
inline std::string g_dir;
inline _taguuid_t g_vehicle{};
inline _taguuid_t g_board{};
inline std::vector<_taguuid_t> g_meters;

// tmpl is a mkdtemp pattern for the work folder's parent.
inline bool StartLogic(const char* tmpl)
{
    std::string folder(tmpl);
    if (mkdtemp(folder.data()) == nullptr) return false;
    g_dir = folder;
    tagOLIFGobalSink_t events;
    std::memset(&events, 0, sizeof(events));
    events.OnStarted = [](void*) { g_started.store(1); };
    if (OLGlobalInit((g_dir + "/work/").c_str(), KV_LOGIC_PACK, 0, nullptr, &events) != 0) return false;
    for (int i = 0; i < 3000 && g_started.load() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (g_started.load() == 0 || OLUserVehicleSelGetCurSelVehicle(&g_vehicle) != 0) return false;
    tagOLVIDashBoard_t dash{400, 600};
    if (OLVIUnitCreateUnitWithDashBoard(&dash, u"Ten", u"", 0) != 0) return false;
    tagOLVIUnitIdxInfo_t info{};
    if (OLVIUnitGetUnitIdxInfoAtIdx(0, &info) != 0) return false;
    g_board = info.id;
    tagOLVIMeterPosInfo_t pos{0.0f, 0.5f, 0.0f, 0.5f};
    for (int i = 0; i < kMeters; ++i) {
        if (OLVIUnitCreateMeterInUnit(&g_board, i, 1, 5, &pos, kItems[i]) != 0) return false;
    }
    int has = 0;
    OLVIVehicleUnitHasUnitInVehicle(&g_vehicle, &g_board, &has);
    if (has == 0 && OLVIVehicleUnitInsertUnitToVehicle(&g_vehicle, &g_board, 0) != 0) return false;
    for (int i = 0; i < kMeters; ++i) {
        tagOLVIMeterInfo_t m{};
        if (OLVIUnitGetMeterInfoInUnitByUnitIdMeterIdx(&g_board, i, &m) != 0) return false;
        g_meters.push_back(m.id);
    }
    return true;
}

inline void StopLogic()
{
    OLGlobalUninit();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    OLGlobalRelease();
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
}

}  // namespace tenboard

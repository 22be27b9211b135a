// A vehicle's board files read back at start: the board's record
// "vi/<board>/mgr.db", a meter's statistics "vi/<board>/<meter>/mgr.db" and
// a meter's values of one tour "vi/<board>/<meter>/<tour>.db". The first byte
// picks the file. The board's statistics load and are let go (save, stale
// meter folders, old tours); the tour's values are read as the series reader
// reads them: a refused input leaves the good copy and every other file.
#include <string>

#include "SafeRecordFuzz.h"
#include "core/dashboard/CVIMeter.h"
#include "core/dashboard/CVIUnit.h"
#include "core/dashboard/CVehicleVIUnitInfo.h"
#include "core/dashboard/CVehicleVIUnitMeterInfo.h"
#include "core/dashboard/TVVIMTourSamples.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVehicleToolBox.h"

using namespace Obd2Core;

namespace {

constexpr int kItem = 1051;
std::string g_board;
std::string g_meter;
std::string g_series;

// The board lives for the whole process (made once, with the good state):
// only the vehicle's statistics files of it are read back.
CVIUnit* g_unit = nullptr;

class CBoardVehicle {
public:
    explicit CBoardVehicle(const std::string& work)
    {
        m_tools.SetDataDir(work.c_str());
        m_box.SetCoreTools(&m_tools);
        const _taguuid_t id = kvfuzz::FuzzUuid(0x81);
        m_box.SetUuid(&id);
        m_box.m_nKeepDays = 240;
        if (g_unit == nullptr) {
            g_unit = new CVIUnit((work + "vi_units/").c_str(), nullptr);
            KV_FUZZ_CHECK(g_unit->InitUnit() == 0);
            CVIMeter* meter = new CVIMeter(nullptr, kItem, 0.0f);
            g_unit->InsertMeter(0, meter);
            meter->Release();
        }
    }
    CVehicleToolBox& Box() { return m_box; }
    IVIUnit* Board() { return g_unit; }

private:
    CToolBox m_tools;
    CVehicleToolBox m_box;
};

void WriteGood(const std::string& work)
{
    CBoardVehicle vehicle(work);
    CVehicleVIUnitInfo info(&vehicle.Box(), vehicle.Board());
    info.ResetStat();
    char folder[SYS_MAX_PATH] = {};
    info.GetUnitFolder(folder);
    const std::string board = std::string(folder).substr(work.size());
    CVehicleVIUnitMeterInfo* meter = info.GetMeterByIdx(0);
    KV_FUZZ_CHECK(meter != nullptr);
    char text[40] = {};
    const _taguuid_t meterId = meter->GetMeterUuid();
    SysUuidToStr(&meterId, text);
    g_board = board + "mgr.db";
    g_meter = board + text + "/mgr.db";
    TVVIMTourSamples<int> series;
    for (int i = 0; i < 5; ++i) series.Append(i * 1000, 700 + i);
    const _taguuid_t tour = kvfuzz::FuzzUuid(0x85);
    char tourText[40] = {};
    SysUuidToStr(&tour, tourText);
    g_series = board + text + "/" + tourText + ".db";
    KV_FUZZ_CHECK(series.WriteFile((work + g_series).c_str()) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Bytes in(data, size);
    const int which = in.Take() % 3;
    const kvfuzz::Snapshot& good = kvfuzz::GoodState(&WriteGood);
    const std::string& rel = which == 0 ? g_board : which == 1 ? g_meter : g_series;
    kvfuzz::SafeRecordRun(good, rel, in.Data(), in.Size(), [&](const std::string& work) {
        CBoardVehicle vehicle(work);
        {
            CVehicleVIUnitInfo info(&vehicle.Box(), vehicle.Board());
            KV_FUZZ_CHECK(info.GetMeterCount() == 1);
        }
        TVVIMTourSamples<int> series;
        if (series.ReadFile((work + g_series).c_str()) == 0) {
            KV_FUZZ_CHECK(series.GetCount() >= 0);
        }
    });
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Platform();
    const kvfuzz::Snapshot& good = kvfuzz::GoodState(&WriteGood);
    kvfuzz::WriteSeed(folder, "board", kvfuzz::Concat({0}, good.at(g_board)));
    kvfuzz::WriteSeed(folder, "meter", kvfuzz::Concat({1}, good.at(g_meter)));
    kvfuzz::WriteSeed(folder, "series", kvfuzz::Concat({2}, good.at(g_series)));
    return 0;
}

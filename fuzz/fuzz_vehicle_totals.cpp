// A vehicle's drive and fuel totals ("drive_record/mgr.db", "fuel/mgr.db")
// read back at start over a vehicle with two stored tours. The first byte
// picks the file. Both managers start over the sample manager's list (which
// rebuilds damaged totals and raises totals behind the tours) and stop: a
// refused input leaves the good copy and both tours.
#include <string>

#include "TourFuzzState.h"
#include "core/samples/CVehicleDriveRecordMgr.h"
#include "core/samples/CVehicleFuelMgr.h"

using namespace Obd2Core;

namespace {

std::string g_drive;
std::string g_fuel;

template <class Body>
void Started(const std::string& work, Body body)
{
    kvfuzz::FuzzVehicle vehicle(work);
    CVehicleSampleMgr mgr;
    KV_FUZZ_CHECK(mgr.Init(&vehicle.Box()) == 0);
    vehicle.Box().m_pSampleMgr = &mgr;
    body(mgr);
    {
        CVehicleDriveRecordMgr drive;
        CVehicleFuelMgr fuel;
        drive.Init(&vehicle.Box());
        fuel.Init(&vehicle.Box());
        tagVDRTourInfo_t totals{};
        KV_FUZZ_CHECK(drive.GetAddTourInfo(&totals) == 0);
        tagVFuelTourInfo_t fuelTotals{};
        KV_FUZZ_CHECK(fuel.GetAddTourInfo(&fuelTotals) == 0);
        drive.Uninit();
        fuel.Uninit();
    }
    vehicle.Box().m_pSampleMgr = nullptr;
    mgr.Uninit();
}

void WriteGood(const std::string& work)
{
    Started(work, [&](CVehicleSampleMgr& mgr) {
        const uint32_t now = static_cast<uint32_t>(SysGetTime());
        kvfuzz::AddFuzzTour(mgr, work, now - 7200, 40, nullptr);
        kvfuzz::AddFuzzTour(mgr, work, now - 3600, 30, nullptr);
    });
    kvfuzz::FuzzVehicle vehicle(work);
    g_drive = vehicle.Rel(work) + "drive_record/mgr.db";
    g_fuel = vehicle.Rel(work) + "fuel/mgr.db";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Bytes in(data, size);
    const bool fuel = (in.Take() & 1) != 0;
    const kvfuzz::Snapshot& good = kvfuzz::GoodState(&WriteGood);
    kvfuzz::SafeRecordRun(good, fuel ? g_fuel : g_drive, in.Data(), in.Size(),
                          [](const std::string& work) { Started(work, [](CVehicleSampleMgr&) {}); });
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Platform();
    const kvfuzz::Snapshot& good = kvfuzz::GoodState(&WriteGood);
    kvfuzz::WriteSeed(folder, "drive", kvfuzz::Concat({0}, good.at(g_drive)));
    kvfuzz::WriteSeed(folder, "fuel", kvfuzz::Concat({1}, good.at(g_fuel)));
    return 0;
}

// A vehicle's tour list "sample/mgr.db" and the stored tours the tour cache
// loads, read back at start over a vehicle with two tours. The first byte
// picks the list or a tour file. The sample manager starts, lists, loads and
// packs every tour, and stops (expiry and the orphan sweep): a refused input
// leaves the good copy and both tours.
#include <string>

#include "TourFuzzState.h"
#include "core/foundation/DataPack.h"

using namespace Obd2Core;

namespace {

std::string g_list;
std::string g_tour;

void WriteGood(const std::string& work)
{
    kvfuzz::FuzzVehicle vehicle(work);
    CVehicleSampleMgr mgr;
    KV_FUZZ_CHECK(mgr.Init(&vehicle.Box()) == 0);
    const uint32_t now = static_cast<uint32_t>(SysGetTime());
    kvfuzz::AddFuzzTour(mgr, work, now - 7200, 40, &g_tour);
    kvfuzz::AddFuzzTour(mgr, work, now - 3600, 30, nullptr);
    mgr.Uninit();
    g_list = vehicle.Rel(work) + "sample/mgr.db";
}

void Run(const std::string& work)
{
    kvfuzz::FuzzVehicle vehicle(work);
    CVehicleSampleMgr mgr;
    KV_FUZZ_CHECK(mgr.Init(&vehicle.Box()) == 0);
    int count = 0;
    mgr.GetTourCount(&count);
    KV_FUZZ_CHECK(count >= 0);
    for (int i = 0; i < count && i < 8; ++i) {
        ITourSample* tour = nullptr;
        if (mgr.GetTourSampleByIdx(i, &tour) == 0 && tour != nullptr) {
            tagTourSample_t rec{};
            tour->GetTourInfo(&rec);
            tour->Release();
        }
    }
    int upload = 0;
    if (mgr.BeginUploadTours(&upload) == 0) {
        for (int i = 0; i < upload && i < 8; ++i) {
            tagDataPack_t pack{};
            tagTourSample_t info{};
            if (mgr.NextUploadTour(&pack, &info) == 0) {
                FreeDataPack(&pack);
            }
        }
    }
    mgr.EndUploadTours();
    mgr.Uninit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Bytes in(data, size);
    const bool tourFile = (in.Take() & 1) != 0;
    const kvfuzz::Snapshot& good = kvfuzz::GoodState(&WriteGood);
    kvfuzz::SafeRecordRun(good, tourFile ? g_tour : g_list, in.Data(), in.Size(), &Run);
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Platform();
    const kvfuzz::Snapshot& good = kvfuzz::GoodState(&WriteGood);
    kvfuzz::WriteSeed(folder, "list", kvfuzz::Concat({0}, good.at(g_list)));
    kvfuzz::WriteSeed(folder, "tour", kvfuzz::Concat({1}, good.at(g_tour)));
    return 0;
}

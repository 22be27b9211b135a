// The adapter tour-file session fed with what the vehicle core hands on from
// the adapter: a listing of raw 268-byte records (names need not be
// terminated, numbers are anything) and then progress, copy and delete words
// about those files, mixed with the screens' picks and the logic thread's
// turns. Afterwards the lists must be bounded and parallel, every listed name
// terminated, every status one of the six.
//   input: result, number of steps, the steps (two bytes each: what, which),
//          then the listing's records (a short last record is zero-padded).
#include <cstring>
#include <set>
#include <vector>

#include "FuzzKit.h"
#include "core/link/driver/Obd2DeviceDefine.h"
#include "online/core/device/COLWorkerDeviceFileOpt.h"
#include "tests/online/core/device/DeviceWorkerTestKit.h"
#include "tools/adapter_sim/CSimAdapter.h"
#include "tools/adapter_sim/SimSettings.h"

namespace {

void CheckLists(COLWorkerDeviceFileOpt& files)
{
    int count = -1;
    KV_FUZZ_CHECK(files.GetNeedSyncFileCount(&count) == 0);
    KV_FUZZ_CHECK(count >= 0 && count <= COLWorkerDeviceFileOpt::kMaxFiles);
    std::set<int> ids;
    for (int i = 0; i < count; ++i) {
        tagOLDeviceTourRecordIdx_t rec;
        KV_FUZZ_CHECK(files.GetNeedSyncFileAtIdx(i, &rec) == 0);
        KV_FUZZ_CHECK(strnlen(rec.name, sizeof(rec.name)) < sizeof(rec.name));
        KV_FUZZ_CHECK(ids.insert(rec.fileId).second);
        int status = -1, ratio = -1;
        KV_FUZZ_CHECK(files.GetNeedSyncFileStatus(rec.fileId, &status, &ratio) == 0);
        KV_FUZZ_CHECK(status >= 0 && status <= 5);
        if (i > 0) {
            tagOLDeviceTourRecordIdx_t prev;
            files.GetNeedSyncFileAtIdx(i - 1, &prev);
            KV_FUZZ_CHECK(prev.firstNumber >= rec.firstNumber);  // newest first
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Bytes in(data, size);
    const int8_t result = static_cast<int8_t>(in.Take());
    std::vector<std::pair<uint8_t, uint8_t>> steps(in.Take());
    for (auto& s : steps) {
        s.first = in.Take();
        s.second = in.Take();
    }
    const size_t n = (in.Size() + sizeof(tagOBD2DeviceTourRecordIdx_t) - 1) / sizeof(tagOBD2DeviceTourRecordIdx_t);
    std::vector<tagOBD2DeviceTourRecordIdx_t> records(n);
    if (n > 0) {
        std::memset(records.data(), 0, n * sizeof(records[0]));
        std::memcpy(records.data(), in.Data(), in.Size());
    }

    dwtest::CHost host;
    host.vehicle.id.Data1 = 1;
    host.selected = host.vehicle.id;
    host.vehicle.state = 3;
    COLWorkerDeviceFileOpt files(&host);
    dwtest::CFileSink sink;
    KV_FUZZ_CHECK(files.Begin(&sink) == 0);
    KV_FUZZ_CHECK(files.RecvStat() == 0);
    files.OnList(result, static_cast<int32_t>(n), n > 0 ? records.data() : nullptr);
    files.Run();
    CheckLists(files);
    for (const auto& s : steps) {
        const tagOBD2DeviceTourRecordIdx_t* rec = n > 0 ? &records[s.second % n] : nullptr;
        int id = 1 + s.second % 8;
        switch (s.first % 8) {
        case 0: files.SyncFiles(1, &id); break;
        case 1: files.DelFiles(1, &id); break;
        case 2: files.OnDownloadProgress(static_cast<int8_t>(s.second), rec); break;
        case 3: files.OnDownload(static_cast<int8_t>(s.second) / 64, rec); break;
        case 4: files.OnDelete(static_cast<int8_t>(s.second) / 64, rec); break;
        case 5: files.OnLost(); break;
        case 6: files.OnList(0, static_cast<int32_t>(n), n > 0 ? records.data() : nullptr); break;
        default: files.Run(); break;
        }
        CheckLists(files);
    }
    files.End();
    int count = -1;
    files.GetNeedSyncFileCount(&count);
    KV_FUZZ_CHECK(count == 0);
    return 0;
}

// Seeds: listings as the driver reads them from the simulated maker adapter's
// recorded tours, with a few steps.
extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    adapter_sim::tagSimSettings_t settings;
    adapter_sim::SimSettingsDefault(&settings);
    adapter_sim::CSimAdapter adapter(settings, 0);
    adapter.Advance(3600000);
    for (int seconds : {300, 120, 200}) adapter.AddRecordedTour("vehicle1", seconds);
    std::vector<uint8_t> listing;
    for (const adapter_sim::SimTourFile* f : adapter.Files().Files("vehicle1")) {
        tagOBD2DeviceTourRecordIdx_t r;
        std::memset(&r, 0, sizeof(r));
        std::strncpy(r.szName, f->name.c_str(), sizeof(r.szName) - 1);
        r.uiSize = static_cast<uint32_t>(f->bytes.size());
        r.uiStamp = static_cast<uint32_t>(std::strtoul(f->name.substr(0, 8).c_str(), nullptr, 16));
        r.uiBlocks = r.uiSize / 2046 + 1;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
        listing.insert(listing.end(), p, p + sizeof(r));
    }
    kvfuzz::WriteSeed(folder, "list_only", kvfuzz::Concat({0, 0}, listing));
    // Copy the first, progress, result; delete the second, refused, then accepted.
    kvfuzz::WriteSeed(folder, "copy_and_delete",
                      kvfuzz::Concat({0, 10, 0, 0, 7, 0, 2, 0, 7, 0, 3, 0, 7, 0, 1, 1, 7, 0, 4, 65, 7, 0}, listing));
    kvfuzz::WriteSeed(folder, "lost", kvfuzz::Concat({0, 3, 0, 0, 5, 0, 7, 0}, listing));
    kvfuzz::WriteSeed(folder, "failed_list", {0xFB, 0});
    return 0;
}

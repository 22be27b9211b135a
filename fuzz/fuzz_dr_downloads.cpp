// A drive-record or fuel statistics file as the cloud leaves it in
// "logic_net/dr/download.sample" or "logic_net/fuel/download.sample", taken
// in by the sample search exactly as the product does: the request succeeds,
// the worker unpacks the file through the vehicle's own manager, and End
// hands a result to the account storage's cache. Input: one byte whose lowest
// bit selects the kind (0 drive, 1 fuel) and whose next bit also reads the
// cached result back while idle, then the file's bytes. What must hold: the
// search tells exactly one result; a refused file is told as the unpacking's
// code (the phone has no figures here), never as success; only a told 0 is
// cached, and the cache reads back the same count; the count stays within
// what the bytes can describe; nothing is written outside the work folder.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/dashboard/ICtrl.h"
#include "core/link/IVehicleCtrl.h"
#include "core/samples/CVehicleDriveRecordMgr.h"
#include "core/samples/CVehicleFuelMgr.h"
#include "core/samples/DriveFuelStat.h"
#include "fuzz/FuzzKit.h"
#include "online/accounts/COLWorkerDRSearchSample.h"
#include "online/accounts/COLWorkerFuelSearchSample.h"
#include "online/accounts/IOLDRHost.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/IOLCBNActionStatGetFuelSamples.h"
#include "online/core/net/IOLCBNActionStatGetTourSamples.h"
#include "online/core/net/IOLCBNMgrSink.h"
#include "online/core/net/IOLCBNMgrSinkStat.h"
#include "online/core/net/OLNewActionID.h"
#include "online/storage/CStoCtrlDriveRecord.h"
#include "online/storage/CStoCtrlFuel.h"

namespace {

using namespace Obd2Core;

// The file part of the current input, borrowed from the fuzzer's buffer and valid for one call
// only. CCloud writes these bytes out as the download, and Run uses the size to bound the number
// of samples.
const uint8_t* g_bytes = nullptr;
size_t g_size = 0;

// The cloud: writes the input as the statistics file and succeeds.
class CCloud final : public IOLCBNMgrSink, public IOLCBNMgrSinkStat {
public:
    int Start() override { return 0; }
    int Stop() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    IOLCBNMgrSinkUser* GetUserSink() override { return nullptr; }
    IOLCBNMgrSinkSample* GetSampleSink() override { return nullptr; }
    IOLCBNMgrSinkMB* GetMBSink() override { return nullptr; }
    IOLCBNMgrSinkDiag* GetDiagSink() override { return nullptr; }
    IOLCBNMgrSinkWarn* GetWarnSink() override { return nullptr; }
    // The only sink on offer, and it is this same object, so both kinds of statistics request end
    // up in the two methods below.
    IOLCBNMgrSinkStat* GetStatSink() override { return this; }
    IOLCBNMgrSinkGroup* GetGroupSink() override { return nullptr; }
    IOLCBNMgrSinkNotify* GetNotifySink() override { return nullptr; }
    int SearchDeviceVersion(IOLCBNAction*) override { return -1; }
    int DownloadDeviceSoftware(IOLCBNAction*) override { return -1; }
    int GetFuelSamples(IOLCBNAction* r) override
    {
        auto* q = static_cast<IOLCBNActionStatGetFuelSamples*>(r);
        // The file is written before the result is set and the action finished, so it is complete
        // by the time the worker hears of the success and unpacks it.
        kvfuzz::WriteFile(q->GetDstFile(), g_bytes, g_size);
        q->SetResult(0, 0.0f, 0.0f);
        return q->Finish();
    }
    int GetTourSamples(IOLCBNAction* r) override
    {
        auto* q = static_cast<IOLCBNActionStatGetTourSamples*>(r);
        kvfuzz::WriteFile(q->GetDstFile(), g_bytes, g_size);
        q->SetResult(0);
        return q->Finish();
    }
};

// One vehicle whose drive-record and fuel managers are the core's own (not
// started: they unpack, but have no figures of the phone).
class CVehicle final : public IKestrovane {
public:
    int GetUuid(_taguuid_t* out) override { *out = id; return 0; }
    int SetConnectListen(IVehicleConnectListen*) override { return 0; }
    int ClearConnectListen() override { return 0; }
    int Start(IPSChunnel*, IOSChunnel*, IOBD2DataChunnel*) override { return -1; }
    int Stop() override { return 0; }
    int DeviceSetX28() override { return -1; }
    int DeviceGetID(char*) override { return -1; }
    int DeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener*, const char*) override { return -1; }
    int DeviceSetSwitchX08(int32_t) override { return -1; }
    int DeviceFileOptBegin(IVehicleDeviceFileOptListener*) override { return -1; }
    int DeviceFileOptList() override { return -1; }
    int DeviceFileOptDownload(const tagOBD2DeviceTourRecordIdx_t*) override { return -1; }
    int DeviceFileOptDelete(const tagOBD2DeviceTourRecordIdx_t*) override { return -1; }
    int DeviceFileOptEnd() override { return -1; }
    int GetConnectState() override { return 0; }
    int GetConnectStateText(char16_t*) override { return 0; }
    int GetSampleMgr(IKestrovanePrototal** out) override { *out = nullptr; return -1; }
    int GetVIMgr(IKestrovanePrototal** out) override { *out = nullptr; return -1; }
    int GetWarningMgr(IKestrovanePrototal** out) override { *out = nullptr; return -1; }
    int GetDiagnoseMgr(IKestrovanePrototal** out) override { *out = nullptr; return -1; }
    // Hands out a pointer to a member; the vehicle keeps ownership, and the pointer is good only
    // as long as the vehicle lives.
    int GetFuelMgr(IKestrovanePrototal** out) override { *out = &fuel; return 0; }
    int GetDriveRecordMgr(IKestrovanePrototal** out) override { *out = &dr; return 0; }
    int SetSetting(const tagVehicleSetting_t*) override { return -1; }
    int GetSetting(tagVehicleSetting_t*) override { return -1; }
    int ResetSetting(tagVehicleSetting_t*) override { return -1; }
    int SaveSetting() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int SaveAll() override { return 0; }
    // Zeroed here and given its Data1 by the entry function before a search starts; Run passes the
    // same id to BeginSearch, so the lookup by id finds this vehicle.
    _taguuid_t id{};
    CVehicleDriveRecordMgr dr;
    CVehicleFuelMgr fuel;
};

// Plays both the core's root and its vehicle list: GetVehicleCtrl returns the object itself, and
// the list has exactly one entry, stored by value.
class CCore final : public ICtrl, public IVehicleCtrl {
public:
    int GetVISkinCtrl(IVISkinCtrl** out) override { *out = nullptr; return -1; }
    int GetVIUnitCtrl(IVIUnitCtrl** out) override { *out = nullptr; return -1; }
    int GetDiagnoseUnitCtrl(IDiagnoseUnitCtrl** out) override { *out = nullptr; return -1; }
    int GetWarningUnitCtrl(IWarningUnitCtrl** out) override { *out = nullptr; return -1; }
    int GetVehicleCtrl(IVehicleCtrl** out) override { *out = this; return 0; }
    int GetDriveRecordCtrl(IDriveRecordCtrl** out) override { *out = nullptr; return -1; }
    int GetFuelCtrl(IFuelCtrl** out) override { *out = nullptr; return -1; }
    int SetKeepDays(int) override { return 0; }
    int GetKeepDays(int*) override { return 0; }
    int GetMaxKeepDays(int*) override { return 0; }
    int ResetKeepDays(int*) override { return 0; }
    int ForceSaveStaticInfo() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override { return 0; }
    int DeviceCmdATX28(IOBD2DataChunnel*) override { return -1; }
    int DeviceGetATX03Info(IOBD2DataChunnel*, char*) override { return -1; }
    int DeviceUpdateSoftware(IOBD2DataChunnel*, IObd2DevicesoftWareUpdateListener*, const char*) override
    {
        return -1;
    }
    int DeviceSetATX08(IOBD2DataChunnel*, int) override { return -1; }
    int Init(CToolBox*) override { return 0; }
    int Uninit() override { return 0; }
    int GetCount(int* out) override { *out = 1; return 0; }
    // Index 0 is the one valid index; others get a null pointer along with -4, so the out
    // parameter is written either way.
    int GetByIndex(int index, IKestrovane** out) override
    {
        *out = index == 0 ? &vehicle : nullptr;
        return index == 0 ? 0 : -4;
    }
    int GetByUuid(const _taguuid_t* id, IKestrovane** out) override
    {
        // Compares the whole id, not just Data1, so an id that agrees in part is still unknown and
        // gets null with -17.
        const bool same = std::memcmp(id, &vehicle.id, sizeof(*id)) == 0;
        *out = same ? &vehicle : nullptr;
        return same ? 0 : -17;
    }
    int Add(int, IKestrovane**) override { return -1; }
    int Remove(const _taguuid_t*) override { return -1; }
    int SyncList(int, const _taguuid_t*) override { return -1; }
    int SaveSettings() override { return 0; }
    int PauseAll() override { return 0; }
    int ResumeAll() override { return 0; }
    int SaveAll() override { return 0; }
    CVehicle vehicle;
};

// Owns nothing. The entry function fills the three pointers before Run builds a worker, and what
// they point to is declared earlier, so it outlives the host.
class CHost final : public IOLDRHost {
public:
    ICtrl* GetCoreCtrl() override { return core; }
    int IsOnline() override { return 1; }
    IOLCBSMgrSinkDriveRecord* GetStoDriveRecord() override { return dr; }
    IOLCBSMgrSinkFuel* GetStoFuel() override { return fuel; }
    ICtrl* core = nullptr;
    IOLCBSMgrSinkDriveRecord* dr = nullptr;
    IOLCBSMgrSinkFuel* fuel = nullptr;
};

// Returns the whole file in memory. A file that can't be opened gives an empty vector, the same as
// an empty file, so the caller can't tell them apart.
std::vector<uint8_t> FromFile(const std::string& path)
{
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return out;
    }
    uint8_t buf[4096];
    size_t n = 0;
    // Appends only the n bytes just read, which matters for the last block: a file of 10,000 bytes
    // comes in as 4096, 4096 and 1808.
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) {
        out.insert(out.end(), buf, buf + n);
    }
    std::fclose(f);
    return out;
}

// Keeps each result in order instead of only the last one, so a search that reports twice is
// noticed by the size of the list.
struct CSink final : public IOLIFSearchSink {
    void OnFinished(int result) override { told.push_back(result); }
    void OnPicUpdate(int, int) override {}
    std::vector<int> told;
};

// Drives one search from BeginSearch to EndSearch and then checks the storage. Drive and fuel
// share it: Worker is the search, Item its sample type and Sto the cache it fills. The result and
// count are kept outside the inner block because they are compared with the cache after the worker
// is gone.
template <class Worker, class Item, class Sto>
void Run(CHost* host, Sto* sto, bool readBack, COLNetActionMgr* net)
{
    CSink sink;
    int told = 1;
    int count = -1;
    {
        Worker worker(host);
        // The cast holds because the entry function puts nothing but a CCore into the host.
        _taguuid_t v = host->core != nullptr ? static_cast<CCore*>(host->core)->vehicle.id : _taguuid_t{};
        KV_FUZZ_CHECK(worker.BeginSearch(&v, 0, 2000000000, 2, &sink) == 0);
        worker.Run();
        // Finished actions are delivered here, on this thread, so the sink can be examined right
        // after the call without waiting.
        net->DispatchFinished();
        KV_FUZZ_CHECK(sink.told.size() == 1);
        told = sink.told[0];
        KV_FUZZ_CHECK(told != 12);
        count = worker.GetCount();
        KV_FUZZ_CHECK(count >= 0);
        // The bound ties memory to the input: a 1000-byte file may yield at most 1000 * 256 + 64 =
        // 256,064 bytes of samples. The extra 64 leaves a little room when the file is tiny or
        // empty.
        if (told == 0) {
            // A pack's chunk may expand 256 times at most.
            KV_FUZZ_CHECK(static_cast<size_t>(count) * sizeof(Item) <= g_size * 256 + 64);
            Item item;
            // Reads back at most the first 1000 samples, so a highly compressed file can't make
            // one run slow.
            for (int i = 0; i < count && i < 1000; ++i) {
                KV_FUZZ_CHECK(worker.GetSample(i, &item) == 0);
            }
        } else {
            KV_FUZZ_CHECK(count == 0);
        }
        // Has to come before the storage check below, since ending the search is what passes the
        // result on to the cache.
        worker.EndSearch();
    }
    // Checked in both directions: a success must be cached, and a failure must leave the cache
    // without a result.
    KV_FUZZ_CHECK((sto->HasSearchSampleRet() != 0) == (told == 0));
    if (readBack && told == 0) {
        // A fresh worker that never begins a search, so the count it gives can come only from the
        // cache, not from the first worker's memory.
        Worker idle(host);
        KV_FUZZ_CHECK(idle.GetCount() == count);
    }
}

}  // namespace

// Writes four valid starting inputs, drive and fuel with two spans each, by running the core's own
// calculation and packing on two made-up drives. Mutation then starts from files the unpacking
// accepts.
extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Platform();
    tagTourSample_t tours[2];
    std::memset(tours, 0, sizeof(tours));
    for (int i = 0; i < 2; ++i) {
        // The drives begin 90,000 seconds, or 25 hours, apart, at 1700000000 and 1700090000, so
        // they don't fall on the same day. Each lasts 1800 seconds, of which 1600 count as
        // driving.
        tours[i].nBeginTime = 1700000000 + 90000 * i;
        tours[i].nEndTime = tours[i].nBeginTime + 1800;
        tours[i].nDriveDistance = 15000;
        tours[i].nDriveTime = 1600;
        tours[i].fDriveFuel = 1.2f;
        tours[i].fFuelPrice = 7.0f;
    }
    // One scratch file serves all four rounds, so each round must read it back before the next one
    // packs over it.
    const std::string scratch = kvfuzz::Sandbox::Get().Work() + "seed.pack";
    for (int fuel = 0; fuel < 2; ++fuel) {
        for (int span : {0, 2}) {
            tagDataPack_t pack;
            // The zeroed buffer supplies the terminator: strncpy copies at most one byte less than
            // the path's size and doesn't end a cut-off string itself.
            std::memset(&pack, 0, sizeof(pack));
            pack.isFile = 1;
            std::strncpy(pack.path, scratch.c_str(), sizeof(pack.path) - 1);
            int n = 0;
            if (fuel == 0) {
                // Starts as null, so the delete[] below is harmless if the calculation allocates
                // nothing; otherwise the array belongs to this function once packed.
                tagVDRSampleItem_t* items = nullptr;
                CalcVDRSamples(0, 2000000000, span, tours, 2, &items, &n);
                PackVDRSamples(items, n, &pack);
                delete[] items;
            } else {
                tagVFuelSampleItem_t* items = nullptr;
                CalcVFuelSamples(0, 2000000000, span, tours, 2, &items, &n);
                PackVFuelSamples(items, n, &pack);
                delete[] items;
            }
            std::vector<uint8_t> bytes = FromFile(scratch);
            // Puts the selector byte the entry function expects in front: 0 for drive_year, 2 for
            // drive_day, 1 for fuel_year and 3 for fuel_day. The day seeds thus also take the
            // read-back path.
            bytes.insert(bytes.begin(), static_cast<uint8_t>(fuel | (span == 2 ? 2 : 0)));
            kvfuzz::WriteSeed(folder, std::string(fuel != 0 ? "fuel_" : "drive_") + (span == 0 ? "year" : "day"),
                              bytes);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    // One byte is enough: it selects the kind, and the cloud then delivers an empty file.
    if (size < 1 || size > (1u << 20)) {
        return 0;
    }
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    box.Reset();
    const std::string work = box.Work();
    OLSetWorkPath(work.c_str());
    const std::string user = work + "user/";
    // The user folder must exist before the two storages are built on its path.
    std::filesystem::create_directories(user);
    g_bytes = data + 1;
    g_size = size - 1;
    CCore core;
    core.vehicle.id.Data1 = 0x51;
    CCloud cloud;
    // The manager gets a bare pointer to the cloud, which is therefore declared first and
    // destroyed later. It is registered and started before a worker can ask for it.
    auto net = std::make_unique<COLNetActionMgr>(&cloud);
    OLSetNetActionMgr(net.get());
    net->Start();
    {
        // The inner block makes the storages and the host go away while the network manager is
        // still running and registered.
        CStoCtrlDriveRecord dr(user.c_str());
        CStoCtrlFuel fuel(user.c_str());
        CHost host;
        host.core = &core;
        host.dr = &dr;
        host.fuel = &fuel;
        // The worker, the sample type and the storage must be of the same kind; bit 0 picks the
        // whole set, and bit 1 is passed on as the read-back choice.
        if ((data[0] & 1) == 0) {
            Run<COLWorkerDRSearchSample, tagVDRSampleItem_t>(&host, &dr, (data[0] & 2) != 0, net.get());
        } else {
            Run<COLWorkerFuelSearchSample, tagVFuelSampleItem_t>(&host, &fuel, (data[0] & 2) != 0, net.get());
        }
    }
    net->Stop();
    // Unregistered before it is destroyed, so the global pointer never refers to a dead manager.
    OLSetNetActionMgr(nullptr);
    net.reset();
    OLSetWorkPath("");
    // Comes after the storages and the network manager are gone, so files written while they shut
    // down are covered by the check as well.
    box.CheckContained();
    return 0;
}

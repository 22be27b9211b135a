// The core's vehicle list "vehicle_ctrl.db" read back at start, over a data
// folder with two listed vehicles and their folders: a refused list leaves
// the good copy and every vehicle folder.
#include <string>

#include "SafeRecordFuzz.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVehicleCtrl.h"

using namespace Obd2Core;

namespace {

const char* const kList = "vehicle_ctrl.db";

void Start(const std::string& work, int sync)
{
    CToolBox tools;
    tools.SetDataDir(work.c_str());
    CVehicleCtrl ctrl;
    KV_FUZZ_CHECK(ctrl.Init(&tools) == 0);
    if (sync != 0) {
        const _taguuid_t ids[2] = {kvfuzz::FuzzUuid(0x51), kvfuzz::FuzzUuid(0x52)};
        ctrl.SyncList(2, ids);
    }
    int count = 0;
    ctrl.GetCount(&count);
    KV_FUZZ_CHECK(count >= 0);
    ctrl.Uninit();
}

void WriteGood(const std::string& work)
{
    Start(work, 1);
    for (uint32_t n : {0x51u, 0x52u}) {
        _taguuid_t id = kvfuzz::FuzzUuid(n);
        char text[40] = {};
        SysUuidToStr(&id, text);
        kvfuzz::WriteFile(work + "vehicle_" + text + "/sample/kept.txt", kvfuzz::FromText("tour"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    const kvfuzz::Snapshot& good = kvfuzz::GoodState(&WriteGood);
    kvfuzz::SafeRecordRun(good, kList, data, size, [](const std::string& work) { Start(work, 0); });
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Platform();
    kvfuzz::WriteSeed(folder, "two_vehicles", kvfuzz::GoodState(&WriteGood).at(kList));
    return 0;
}

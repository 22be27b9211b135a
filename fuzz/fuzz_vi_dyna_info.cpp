// A vehicle's running counters "vi/dyna_info.db" read back at start: a
// refused file leaves the good copy.
#include <string>

#include "SafeRecordFuzz.h"
#include "core/dashboard/CVehicleDynaInfo.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVehicleToolBox.h"

using namespace Obd2Core;

namespace {

// Path of the counters file relative to the work folder. WriteGood sets it as a side effect, so it
// is empty until GoodState has run that writer; both entry points fetch the good state before they
// read it.
std::string g_rel;

// The locals are destroyed in reverse order, so the counters go before the vehicle they point to,
// and the vehicle before its tools. The fixed id makes each call address the same vehicle.
template <class Body>
void WithVehicle(const std::string& work, Body body)
{
    CToolBox tools;
    tools.SetDataDir(work.c_str());
    CVehicleToolBox vehicle;
    vehicle.SetCoreTools(&tools);
    const _taguuid_t id = kvfuzz::FuzzUuid(0x61);
    vehicle.SetUuid(&id);
    CVehicleDynaInfo info(&vehicle);
    body(info, vehicle);
}

void WriteGood(const std::string& work)
{
    WithVehicle(work, [&](CVehicleDynaInfo& info, CVehicleToolBox& vehicle) {
        info.Load();
        info.Sync(123456, 2345, 678, 9);
        info.Save(1);
        char path[SYS_MAX_PATH] = {};
        info.GetFilePath(path);
        g_rel = std::string(path).substr(work.size());
        (void)vehicle;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    const kvfuzz::Snapshot& good = kvfuzz::GoodState(&WriteGood);
    kvfuzz::SafeRecordRun(good, g_rel, data, size, [](const std::string& work) {
        WithVehicle(work, [](CVehicleDynaInfo& info, CVehicleToolBox&) {
            // The result of Load is not checked, so Save also runs after a refused input.
            info.Load();
            info.Save(1);
        });
    });
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Platform();
    const kvfuzz::Snapshot& good = kvfuzz::GoodState(&WriteGood);
    kvfuzz::WriteSeed(folder, "counters", good.at(g_rel));
    return 0;
}

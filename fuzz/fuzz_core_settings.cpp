// The core's setting files read back at start: the account-wide "setting.db"
// (keep days) and a vehicle's "setting.db" (fuel grade, displacement, price).
// The first byte picks the file; a refused input leaves the good copy.
#include <cmath>
#include <string>

#include "SafeRecordFuzz.h"
#include "core/foundation/CGlobalSetting.h"
#include "core/link/CVehicleSetting.h"

using namespace Obd2Core;

namespace {

const char* const kGlobal = "setting.db";
const char* const kVehicle = "vehicle_1/setting.db";

void WriteGood(const std::string& work)
{
    {
        CGlobalSetting global((work + kGlobal).c_str());
        global.SetKeepDays(100);
    }
    CVehicleSetting vehicle((work + kVehicle).c_str());
    const tagVehicleSetting_t s{95, 2.0f, 7.5f};
    vehicle.Set(&s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Bytes in(data, size);
    const bool vehicle = (in.Take() & 1) != 0;
    const kvfuzz::Snapshot& good = kvfuzz::GoodState(&WriteGood);
    const std::string rel = vehicle ? kVehicle : kGlobal;
    kvfuzz::SafeRecordRun(good, rel, in.Data(), in.Size(), [&](const std::string& work) {
        if (vehicle) {
            CVehicleSetting setting((work + rel).c_str());
            tagVehicleSetting_t s{};
            setting.Get(&s);
        } else {
            CGlobalSetting setting((work + rel).c_str());
            KV_FUZZ_CHECK(setting.GetKeepDays() >= 1);
        }
    });
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Platform();
    const kvfuzz::Snapshot& good = kvfuzz::GoodState(&WriteGood);
    kvfuzz::WriteSeed(folder, "global", kvfuzz::Concat({0}, good.at(kGlobal)));
    kvfuzz::WriteSeed(folder, "vehicle", kvfuzz::Concat({1}, good.at(kVehicle)));
    return 0;
}

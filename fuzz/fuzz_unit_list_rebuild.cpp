// A unit kind's list "mgr.db" damaged in both copies, the controller started
// and stopped twice over it. Whatever the list reads as, the units the good
// state had keep their folders unless the bytes are a list of their own: a
// list that cannot be read is rebuilt from the unit folders (every good unit
// listed again, the vehicle's list given back), is trusted at the next start,
// and a list of a newer program is left as it is.
#include <string>
#include <vector>

#include "SafeRecordFuzz.h"
#include "core/dashboard/CVIUnitCtrl.h"
#include "core/foundation/CToolBox.h"

using namespace Obd2Core;

namespace {

const std::string kList = "vi_units/mgr.db";
std::vector<_taguuid_t> g_units;

_taguuid_t Vehicle() { return kvfuzz::FuzzUuid(0x91); }

void WriteGood(const std::string& work)
{
    CToolBox tools;
    tools.SetDataDir(work.c_str());
    CVIUnitCtrl ctrl;
    KV_FUZZ_CHECK(ctrl.Init(&tools) == 0);
    g_units.clear();
    for (int i = 0; i < 2; ++i) {
        IUnitBase* unit = nullptr;
        KV_FUZZ_CHECK(ctrl.CreateUnit(1, &unit) == 0);
        KV_FUZZ_CHECK(ctrl.AddUnit(i, unit) == 0);
        _taguuid_t id{};
        unit->GetUuid(&id);
        unit->Release();
        g_units.push_back(id);
        KV_FUZZ_CHECK(ctrl.AddVehicleUnit(Vehicle(), id, i) == 0);
    }
    ctrl.Uninit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    const kvfuzz::Snapshot& good = kvfuzz::GoodState(&WriteGood);
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    box.Reset();
    kvfuzz::Lay(box.Work(), good);
    const std::string list = box.Work() + kList;
    kvfuzz::WriteFile(list, data, size);
    kvfuzz::WriteFile(list + ".sto", data, size);

    CToolBox tools;
    tools.SetDataDir(box.Work().c_str());
    int accepted = 0;
    int rebuilt = 0;
    for (int start = 0; start < 2; ++start) {
        CVIUnitCtrl ctrl;
        KV_FUZZ_CHECK(ctrl.Init(&tools) == 0);
        if (start == 0) {
            accepted = ctrl.IsUnitListTrusted();
            rebuilt = ctrl.IsUnitListRebuilt();
            KV_FUZZ_CHECK(accepted == 0 || rebuilt == 0);
            if (rebuilt != 0) {
                KV_FUZZ_CHECK(ctrl.RestoreVehicleUnits(Vehicle(), g_units) == 2);
            }
        } else if (rebuilt != 0) {
            KV_FUZZ_CHECK(ctrl.IsUnitListTrusted() == 1 && ctrl.IsUnitListRebuilt() == 0);
            int n = 0;
            ctrl.GetVehicleUnitCount(Vehicle(), &n);
            KV_FUZZ_CHECK(n == 2);
        }
        if (accepted == 0) {
            for (const _taguuid_t& unit : g_units) {
                KV_FUZZ_CHECK(ctrl.IsUnitListed(unit) == rebuilt);
            }
        }
        ctrl.Uninit();
    }
    if (accepted == 0) {
        // Every unit folder and file of the good state is still there.
        std::error_code ec;
        for (const auto& [name, bytes] : good) {
            if (name.rfind(kList, 0) == 0) continue;
            if (!std::filesystem::exists(box.Work() + name, ec)) {
                std::fprintf(stderr, "an unreadable list cost %s\n", name.c_str());
                std::abort();
            }
        }
        if (rebuilt == 0) {
            // A newer program's list is not written over.
            KV_FUZZ_CHECK(kvfuzz::ReadAll(list) == std::vector<uint8_t>(data, data + size));
        }
    }
    box.CheckContained();
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Platform();
    const kvfuzz::Snapshot& good = kvfuzz::GoodState(&WriteGood);
    const std::vector<uint8_t>& bytes = good.at(kList);
    kvfuzz::WriteSeed(folder, "list", bytes);
    std::vector<uint8_t> flipped = bytes;
    for (size_t i = 4; i < 16 && i < flipped.size(); ++i) flipped[i] = static_cast<uint8_t>(~flipped[i]);
    kvfuzz::WriteSeed(folder, "head_flipped", flipped);
    std::vector<uint8_t> newer = bytes;
    newer[0] = 2;
    kvfuzz::WriteSeed(folder, "newer", newer);
    return 0;
}

#pragma once
// A vehicle with two stored tours, made the way the product makes them from
// the adapter's own records, for the targets of the tour list, the tour cache
// and the drive and fuel totals.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SafeRecordFuzz.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVDAPidReader.h"
#include "core/link/CVehicleToolBox.h"
#include "core/samples/CTourSample.h"
#include "core/samples/CVehicleSampleMgr.h"

namespace kvfuzz {

// The tool boxes of the vehicle under a work folder.
class FuzzVehicle {
public:
    explicit FuzzVehicle(const std::string& work)
    {
        m_tools.SetDataDir(work.c_str());
        m_box.SetCoreTools(&m_tools);
        const _taguuid_t id = FuzzUuid(0x71);
        m_box.SetUuid(&id);
        m_box.m_nKeepDays = 240;
    }
    Obd2Core::CVehicleToolBox& Box() { return m_box; }
    std::string Rel(const std::string& work) const { return std::string(m_box.GetVehicleDir()).substr(work.size()); }

private:
    Obd2Core::CToolBox m_tools;
    Obd2Core::CVehicleToolBox m_box;
};

// Adds a tour of `seconds` seconds beginning at t0 through the adapter-record
// import; its file's path relative to work goes to rel.
inline void AddFuzzTour(Obd2Core::CVehicleSampleMgr& mgr, const std::string& work, uint32_t t0, int seconds,
                        std::string* rel)
{
    std::vector<tagObd2DeviceValue_t> values;
    std::vector<std::unique_ptr<uint8_t[]>> bufs;
    auto add = [&](uint32_t pid, uint32_t time, double value) {
        const int size = CVDAPidReader::ElementSize(static_cast<int>(pid));
        auto buf = std::make_unique<uint8_t[]>(static_cast<size_t>(size > 0 ? size : 8));
        std::memset(buf.get(), 0, static_cast<size_t>(size > 0 ? size : 8));
        if (pid == 0x10) {
            const float f = static_cast<float>(value);
            std::memcpy(buf.get(), &f, 4);
        } else {
            const int32_t i = static_cast<int32_t>(value);
            std::memcpy(buf.get(), &i, 4);
        }
        tagObd2DeviceValue_t v{};
        v.uiKind = 1;
        v.uiPid = pid;
        v.uiTime = time;
        v.values.nCount = 1;
        v.values.pData = buf.get();
        values.push_back(v);
        bufs.push_back(std::move(buf));
    };
    for (int s = 0; s < seconds; ++s) {
        add(0x0C, t0 + static_cast<uint32_t>(s), 1500 + 10 * s);
        add(0x0D, t0 + static_cast<uint32_t>(s), 30 + s % 20);
        add(0x10, t0 + static_cast<uint32_t>(s), 8.0 + 0.1 * s);
    }
    Obd2Core::CTourSample* tour = mgr.AddDeviceTour(static_cast<int>(values.size()), values.data());
    KV_FUZZ_CHECK(tour != nullptr);
    Obd2Core::tagTourSample_t rec{};
    tour->GetTourInfo(&rec);
    tour->Release();
    char path[SYS_MAX_PATH] = {};
    SysMakeUuidPath(mgr.GetSampleDir(), "%s.db", &rec.uuid, path);
    if (rel != nullptr) *rel = std::string(path).substr(work.size());
}

} // namespace kvfuzz

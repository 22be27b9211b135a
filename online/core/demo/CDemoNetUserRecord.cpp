/*
 * Holds one account with its profile, totals and vehicles, and converts it to and from the bytes
 * of its file. Load goes through Parse and Save through Serialize; both treat the records as raw
 * memory, so the struct layouts are the file format. Loading either yields a complete record or
 * leaves a cleared one. The totals are stored values: after a change to the vehicles they stay as
 * they were until RecomputeTotals is called.
 */
#include "online/core/demo/CDemoNetUserRecord.h"

#include <cstring>

#include "online/core/demo/DemoNetFiles.h"

// The plain members have no initial values of their own, so Clear must run before anything reads
// them.
CDemoNetUserRecord::CDemoNetUserRecord() { Clear(); }

void CDemoNetUserRecord::Clear()
{
    changeTime = 0;
    std::memset(&account, 0, sizeof(account));
    std::memset(&info, 0, sizeof(info));
    level = score = driveDist = driveTime = 0;
    vehicles.clear();
}

int CDemoNetUserRecord::Load(const char* path)
{
    Clear();
    std::vector<uint8_t> bytes;
    if (!DemoNetReadFile(path, bytes)) {
        return 0;
    }
    return Parse(bytes.data(), bytes.size());
}

int CDemoNetUserRecord::Parse(const uint8_t* data, size_t size)
{
    Clear();
    if (data == nullptr) {
        return 0;
    }
    CDemoNetReader r(data, size);
    int32_t count = 0;
    // The chain stops at the first field that does not fit, and its order must match Serialize.
    // The vehicle count comes last and is limited by the bytes left, so the resize below cannot be
    // driven by a damaged number.
    bool ok = r.GetI32(&changeTime) && r.Get(&account, sizeof(account)) && r.Get(&info, sizeof(info))
        && r.GetI32(&level) && r.GetI32(&score) && r.GetI32(&driveDist) && r.GetI32(&driveTime)
        && r.GetCount(&count, sizeof(tagOLCBNVehicleInfo_t));
    if (ok) {
        vehicles.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count && ok; ++i) {
            ok = r.Get(&vehicles[static_cast<size_t>(i)], sizeof(tagOLCBNVehicleInfo_t));
        }
    }
    // Fields before the failing one are already filled in, so the record is emptied again.
    if (!ok) {
        Clear();
        return 0;
    }
    // Texts read from the file end inside their arrays.
    account.account[63] = 0;
    info.portraitName[63] = 0;
    for (tagOLCBNVehicleInfo_t& v : vehicles) {
        v.base.portraitName[63] = 0;
    }
    return 1;
}

std::vector<uint8_t> CDemoNetUserRecord::Serialize() const
{
    std::vector<uint8_t> out;
    // The exact final size: the 20 covers four totals and the vehicle count. With two vehicles
    // that is 632 + 2 * 496 = 1624 bytes.
    out.reserve(4 + sizeof(account) + sizeof(info) + 20 + vehicles.size() * sizeof(tagOLCBNVehicleInfo_t));
    DemoNetPutI32(out, changeTime);
    DemoNetPut(out, &account, sizeof(account));
    DemoNetPut(out, &info, sizeof(info));
    DemoNetPutI32(out, level);
    DemoNetPutI32(out, score);
    DemoNetPutI32(out, driveDist);
    DemoNetPutI32(out, driveTime);
    DemoNetPutI32(out, static_cast<int32_t>(vehicles.size()));
    if (!vehicles.empty()) {
        DemoNetPut(out, vehicles.data(), vehicles.size() * sizeof(tagOLCBNVehicleInfo_t));
    }
    return out;
}

int CDemoNetUserRecord::Save(const char* path) const { return DemoNetWriteFile(path, Serialize()); }

int CDemoNetUserRecord::FindVehicle(const _taguuid_t* id) const
{
    if (id == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < vehicles.size(); ++i) {
        if (std::memcmp(&vehicles[i].base.vehicleId, id, sizeof(_taguuid_t)) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CDemoNetUserRecord::RecomputeTotals()
{
    // Summed in 64 bits so that adding many vehicles does not overflow on the way. Vehicles of
    // 1200 and 800 give a distance of 2000, no vehicles give 0; level and score are left alone.
    int64_t dist = 0;
    int64_t time = 0;
    for (const tagOLCBNVehicleInfo_t& v : vehicles) {
        dist += v.dyna.travelDistance;
        time += v.dyna.travelTime;
    }
    driveDist = static_cast<int32_t>(dist);
    driveTime = static_cast<int32_t>(time);
}

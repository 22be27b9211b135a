#pragma once
// A unit kind's lists as exchanged with the cloud. Every array is allocated with new[]
// by its producer and freed by its consumer (FreeUnitMgrSyncInfo does it).

#include <cstdint>

#include "core/foundation/DataPack.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

// Summary of one unit.
struct tagUnitSyncIdx_t {
    _taguuid_t uuid;
    char16_t title[64];
    char16_t desc[512];
    uint32_t vehicleType;
    uint32_t version;
    _taguuid_t parentUuid;
    uint32_t parentVersion;
};
static_assert(sizeof(tagUnitSyncIdx_t) == 1196, "tagUnitSyncIdx_t layout");

struct tagUnitMgrSyncInfo_t {
    int unitCount;                  // n
    _taguuid_t* unitUuids;          // n, list order
    int* attrs;                     // n, UnitAttrEnum of each unit
    tagDataPack_t* packs;           // n, each unit's sync form as a memory pack
    tagUnitSyncIdx_t* idxItems;     // n
    int vehicleCount;               // m
    _taguuid_t* vehicleUuids;       // m
    int* vehicleUnitCounts;         // m
    _taguuid_t** vehicleUnits;      // m arrays of unit uuids
};

// Frees every array of the record (the packs' data included) and zeroes it.
void FreeUnitMgrSyncInfo(tagUnitMgrSyncInfo_t* info);

} // namespace Obd2Core

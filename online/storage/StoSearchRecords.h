#pragma once
// The plain records of the search caches: the parameters a cloud search was
// made with, and the result items, each the cloud record followed by the paths
// of the copies of its files in the cache folder (empty when the result came
// without that file). Items double as the key comparer of their container:
// an item matches an id when its first 16 bytes equal it. Zero-filled, stored
// as raw images.
#include <cstdint>
#include <cstring>

#include "online/core/net/OLCBNRecords.h"
#include "systemlib/system/systemapi.h"

// Sort kind of a unit or skin search.
struct tagStoSearchUnitParam_t {
    int32_t sortKind;
};
static_assert(sizeof(tagStoSearchUnitParam_t) == 4);

// A meter-board, skin or diagnosis unit found by a search.
struct tagStoSearchUnitItem_t {
    tagOLCBNUnitIdxWithPic_t unit;
    char picPath[512];
    char unitPath[512];
    static bool IsMatch(const tagStoSearchUnitItem_t& item, const _taguuid_t& key)
    {
        return std::memcmp(&item, &key, sizeof(_taguuid_t)) == 0;
    }
};
static_assert(sizeof(tagStoSearchUnitItem_t) == 2284);

// A warning unit found by a search (warning units come without pictures).
struct tagStoSearchWarnUnitItem_t {
    tagOLCBNUnitIdx_t unit;
    char unitPath[512];
    static bool IsMatch(const tagStoSearchWarnUnitItem_t& item, const _taguuid_t& key)
    {
        return std::memcmp(&item, &key, sizeof(_taguuid_t)) == 0;
    }
};
static_assert(sizeof(tagStoSearchWarnUnitItem_t) == 1644);

// The reports of one unit on one vehicle over a time span.
struct tagStoSearchReportParam_t {
    _taguuid_t vehicleId;
    _taguuid_t unitId;
    int32_t beginTime;
    int32_t endTime;
};
static_assert(sizeof(tagStoSearchReportParam_t) == 40);

struct tagStoSearchReportItem_t {
    tagOLCBNDiagReport_t report;
    char reportPath[512];
    static bool IsMatch(const tagStoSearchReportItem_t& item, const _taguuid_t& key)
    {
        return std::memcmp(&item, &key, sizeof(_taguuid_t)) == 0;
    }
};
static_assert(sizeof(tagStoSearchReportItem_t) == 620);

// Downloaded drive or fuel statistics of one vehicle; time span 0 year,
// 1 month, 2 day.
struct tagStoSearchSampleParam_t {
    _taguuid_t vehicleId;
    int32_t beginTime;
    int32_t endTime;
    int32_t timeSpan;
};
static_assert(sizeof(tagStoSearchSampleParam_t) == 28);

// The kept statistics file; it has no id of its own.
struct tagStoSearchSampleItem_t {
    char path[512];
    static bool IsMatch(const tagStoSearchSampleItem_t& item, const _taguuid_t& key)
    {
        return std::memcmp(&item, &key, sizeof(_taguuid_t)) == 0;
    }
};
static_assert(sizeof(tagStoSearchSampleItem_t) == 512);

// The tours of one vehicle over a time span.
struct tagStoSearchTourParam_t {
    _taguuid_t vehicleId;
    int32_t beginTime;
    int32_t endTime;
};
static_assert(sizeof(tagStoSearchTourParam_t) == 24);

struct tagStoSearchTourItem_t {
    tagOLCBNTourInfo_t tour;
    char tourPath[512];
    static bool IsMatch(const tagStoSearchTourItem_t& item, const _taguuid_t& key)
    {
        return std::memcmp(&item, &key, sizeof(_taguuid_t)) == 0;
    }
};
static_assert(sizeof(tagStoSearchTourItem_t) == 616);

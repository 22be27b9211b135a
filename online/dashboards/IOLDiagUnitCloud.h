#pragma once
// The cloud side of the diagnosis units: the unit search, the unit download,
// the synchronisation of the account's units and the installation of a unit
// found or downloaded there. COLMgrDiagUnit creates it at Open and deletes it
// at Close; the unit family of workers builds it.
#include <cstdint>

#include "online/dashboards/OLDiagRecords.h"

class IOLIFSearchSink;

class IOLDiagUnitCloud {
public:
    virtual ~IOLDiagUnitCloud() = default;
    // The session went online: the synchronisation worker joins.
    virtual int SetOnline() = 0;
    // One turn: download, else search, else synchronisation.
    virtual int Run() = 0;
    // 1 while no synchronisation worker exists or it is idle (4) or uploading (5).
    virtual int IsUnitsReady() = 0;
    // Lists a unit found or downloaded in the cloud (see UserUnit).
    virtual int UseUnit(const _taguuid_t* unit) = 0;
    virtual int BeginSearchUnits(int32_t sortKind, int32_t pageSize, IOLIFSearchSink* sink) = 0;
    virtual int NextSearchUnits() = 0;
    virtual int EndSearchUnits() = 0;
    virtual int GetSearchUnitsCnt(int32_t* out) = 0;
    virtual int GetSearchUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out) = 0;
    virtual int GetSearchUnitsLastTime(int32_t* out) = 0;
    virtual int GetSearchUnitsLastSortKind(int32_t* out) = 0;
    virtual int BeginDownloadUnit(const _taguuid_t* unit, IOLIFSearchSink* sink) = 0;
    virtual int EndDownloadUnit() = 0;
};

// Made by the unit family for an opened manager (online: with its
// synchronisation worker). Null where the family is not built in.
using OLDiagUnitCloudMaker = IOLDiagUnitCloud* (*)(int online);
void OLSetDiagUnitCloudMaker(OLDiagUnitCloudMaker maker);
OLDiagUnitCloudMaker OLGetDiagUnitCloudMaker();

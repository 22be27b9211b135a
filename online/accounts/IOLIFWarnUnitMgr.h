/*
 * Covers the life of a warning unit through one abstract interface, from the monitor items its
 * rules test to creating, editing, sharing and removing it. Local units are reached by position or
 * by id. Shared units are found through a paged search and fetched by id, each with its own Begin
 * and End and a sink. The search results are kept apart from the local list and have their own
 * count and position readers.
 */
#pragma once
// The account's warning units: the monitor items a rule may test, the units
// with their rule content, and the cloud search and download of shared units.
// Every operation answers -1 while the manager is closed; slots 6 to 18 also
// while the unit sync is busy with something other than an upload.
#include "online/accounts/OLWarnRecords.h"
#include "online/core/OLIFMonitorRecords.h"

// Used only as a pointer here, so the declaration is enough without including the sink's header.
class IOLIFSearchSink;

class IOLIFWarnUnitMgr {
public:
    virtual int GetRawMonitorItemCnt(int* out) = 0;                                                      // 0
    // position and the itemId of the next method are both plain ints, so the compiler will not
    // catch one passed for the other.
    virtual int GetRawMonitorItemByIdx(int position, tagOLMonitorItem_t* out) = 0;                       // 1
    virtual int GetRawMonitorItemById(int itemId, tagOLMonitorItem_t* out) = 0;                          // 2
    virtual int GetNumberMonitorItemMinMaxValue(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) = 0; // 3
    // The caller's array holds (maximum - minimum + 1) records of the item's range.
    virtual int GetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* out) = 0;                     // 4
    virtual int MonitorValueToMonitorItemValue(int itemId, const tagOLMonitorValue_t* value,
                                               tagOLMonitorItemValue_t* out) = 0;                        // 5
    // From here to SetUnitDashBoard a -1 can mean a closed manager or a busy sync, and the code
    // alone does not tell a caller which.
    virtual int GetUnitCnt(int* out) = 0;                                                                // 6
    // Positions describe the list as it stands; creating or removing a unit can change them, so
    // keep the id when a unit must be found again.
    virtual int GetUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out) = 0;                      // 7
    virtual int GetUnitIdxInfo(const _taguuid_t* id, tagOLWarnUnitIdxInfo_t* out) = 0;                   // 8
    // The arrays filled belong to the caller (OLFreeWarnDashBoard).
    virtual int GetUnitDashBoardAtIdx(int position, tagOLWarnDashBoard_t* out) = 0;                      // 9
    virtual int GetUnitDashBoard(const _taguuid_t* id, tagOLWarnDashBoard_t* out) = 0;                   // 10
    // No parameter hands back the new unit's id, so a caller that needs it has to look the unit up
    // in the list afterwards.
    virtual int CreateUnitWithDashBoard(const tagOLWarnDashBoard_t* board, const char16_t* title,
                                        const char16_t* desc, uint32_t vehicleType) = 0;                 // 11
    virtual int UserUnit(const _taguuid_t* id) = 0;                                                      // 12
    virtual int RemoveUnit(const _taguuid_t* id) = 0;                                                    // 13
    virtual int ShareUnit(const _taguuid_t* id, int share) = 0;                                          // 14
    virtual int SetUnitTitle(const _taguuid_t* id, const char16_t* title) = 0;                           // 15
    virtual int SetUnitDesc(const _taguuid_t* id, const char16_t* desc) = 0;                             // 16
    virtual int SetUnitVehicleType(const _taguuid_t* id, uint32_t vehicleType) = 0;                      // 17
    virtual int SetUnitDashBoard(const _taguuid_t* id, const tagOLWarnDashBoard_t* board) = 0;           // 18
    // From this slot on, a busy unit sync is no longer a reason for -1.
    virtual int BeginDownloadUnit(const _taguuid_t* id, IOLIFSearchSink* sink) = 0;                      // 19
    virtual int EndDownloadUnit() = 0;                                                                   // 20
    // sortKind and pageSize are both ints, so their order matters. The page size is given only
    // here; NextSearchUnits takes no arguments and relies on it.
    virtual int BeginSearchUnits(int sortKind, int pageSize, IOLIFSearchSink* sink) = 0;                 // 21
    virtual int NextSearchUnits() = 0;                                                                   // 22
    virtual int EndSearchUnits() = 0;                                                                    // 23
    virtual int GetSearchUnitsCnt(int* out) = 0;                                                         // 24
    virtual int GetSearchUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out) = 0;                // 25
    virtual int GetSearchUnitsLastTime(int* out) = 0;                                                    // 26
    virtual int GetSearchUnitsLastSortKind(int* out) = 0;                                                // 27

protected:
    // Protected, so a unit manager cannot be deleted through this interface.
    ~IOLIFWarnUnitMgr() = default;
};

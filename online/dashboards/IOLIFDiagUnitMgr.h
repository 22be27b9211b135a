/*
 * Defines access to the diagnosis units from three sides: the catalogue of raw items, the stored
 * units, and the units found in the cloud. An editor reads the catalogue, builds a
 * tagOLDiagDashBoard_t from it and hands that to CreateUnitWithDashBoard or SetUnitDashBoard.
 * Setters name their unit by id, while the getters of stored units come in pairs, by index and by
 * id. A cloud search or download is bracketed by its Begin and End, with the results read by index
 * from the search getters.
 */
#pragma once
// The account's diagnosis units: raw monitor items offered to unit editors,
// the unit list with index records and check contents, the unit setters, and
// the cloud search and download of units. Slots in this order.
#include <cstdint>

#include "online/core/OLIFMonitorRecords.h"
#include "online/dashboards/OLDiagRecords.h"

class IOLIFSearchSink;

class IOLIFDiagUnitMgr {
public:
    // Mode items and trace items are two separate catalogues, each with its own count and lookups;
    // an index from one means nothing in the other.
    virtual int GetRawModeMonitorItemCnt(int32_t* out) = 0;                                          // 0
    virtual int GetRawModeMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out) = 0;              // 1
    virtual int GetRawModeMonitorItemById(uint32_t item, tagOLMonitorItem_t* out) = 0;               // 2
    // Mode items have a second level, addressed by the parent's id plus an index or a sub id. The
    // trace catalogue has no such calls.
    virtual int GetRawModeMonitorSubItemCnt(uint32_t item, int32_t* out) = 0;                        // 3
    virtual int GetRawModeMonitorSubItemByIdx(uint32_t item, int32_t index, tagOLMonitorItem_t* out) = 0;  // 4
    virtual int GetRawModeMonitorSubItemById(uint32_t item, uint32_t sub, tagOLMonitorItem_t* out) = 0;    // 5
    virtual int GetRawTraceMonitorItemCnt(int32_t* out) = 0;                                         // 6
    virtual int GetRawTraceMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out) = 0;             // 7
    virtual int GetRawTraceMonitorItemById(uint32_t item, tagOLMonitorItem_t* out) = 0;              // 8
    // Fills two records, so both outs are needed for one answer.
    virtual int GetNumberTraceMonitorItemMinMaxValue(uint32_t item, tagOLMonitorValue_t* min,
                                                     tagOLMonitorValue_t* max) = 0;                  // 9
    virtual int GetTraceMonitorItemsInEnum(uint32_t item, tagOLMonitorItemValue_t* out) = 0;         // 10
    // Turns a plain value into the item value record of the given item; the item id is needed
    // because the value is passed without it.
    virtual int TraceMonitorValueToMonitorItemValue(uint32_t item, const tagOLMonitorValue_t* value,
                                                    tagOLMonitorItemValue_t* out) = 0;               // 11
    virtual int GetUnitCnt(int32_t* out) = 0;                                                        // 12
    // From here to slot 18 each question exists twice, first by index and then by unit id. An
    // index belongs to the list as it stands, so keep the id across calls that may change the
    // list.
    virtual int GetUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out) = 0;                 // 13
    virtual int GetUnitIdxInfo(const _taguuid_t* unit, tagOLDiagUnitIdxInfo_t* out) = 0;             // 14
    virtual int GetUnitDashBoardAtIdx(int32_t index, tagOLDiagDashBoard_t* out) = 0;                 // 15
    virtual int GetUnitDashBoard(const _taguuid_t* unit, tagOLDiagDashBoard_t* out) = 0;             // 16
    virtual int GetUnitDiagKindAtIdx(int32_t index, int32_t* kind) = 0;                              // 17
    virtual int GetUnitDiagKind(const _taguuid_t* unit, int32_t* kind) = 0;                          // 18
    // The id of the new unit is not among the arguments; a caller that needs it has to look in the
    // unit list afterwards.
    virtual int CreateUnitWithDashBoard(const tagOLDiagDashBoard_t* board, const char16_t* title,
                                        const char16_t* desc, int32_t vehicleType) = 0;              // 19
    // The counterpart in IOLDiagUnitCloud is UseUnit, which lists a unit found or downloaded in
    // the cloud.
    virtual int UserUnit(const _taguuid_t* unit) = 0;                                                // 20
    virtual int RemoveUnit(const _taguuid_t* unit) = 0;                                              // 21
    virtual int ShareUnit(const _taguuid_t* unit, int32_t shared) = 0;                               // 22
    virtual int SetUnitTitle(const _taguuid_t* unit, const char16_t* title) = 0;                     // 23
    virtual int SetUnitDesc(const _taguuid_t* unit, const char16_t* desc) = 0;                       // 24
    virtual int SetUnitVehicleType(const _taguuid_t* unit, int32_t type) = 0;                        // 25
    // The path is a narrow string, unlike the char16_t title and description.
    virtual int SetUnitSamplePic(const _taguuid_t* unit, const char* srcPath) = 0;                   // 26
    virtual int SetUnitDashBoard(const _taguuid_t* unit, const tagOLDiagDashBoard_t* board) = 0;     // 27
    // Changes the value of one leaf in the begin condition without passing a whole board; slot 29
    // does the same for the end condition.
    virtual int SetTraceUnitBeginCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf,
                                                      const tagOLDiagTraceSatisfyValue_t* value) = 0;  // 28
    virtual int SetTraceUnitEndCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf,
                                                    const tagOLDiagTraceSatisfyValue_t* value) = 0;    // 29
    // Slots 30 to 38 have the same signatures as the search and download calls of
    // IOLDiagUnitCloud; a change to one set needs the same change in the other.
    virtual int BeginSearchUnits(int32_t sortKind, int32_t pageSize, IOLIFSearchSink* sink) = 0;     // 30
    virtual int NextSearchUnits() = 0;                                                               // 31
    virtual int EndSearchUnits() = 0;                                                                // 32
    virtual int GetSearchUnitsCnt(int32_t* out) = 0;                                                 // 33
    virtual int GetSearchUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out) = 0;           // 34
    virtual int GetSearchUnitsLastTime(int32_t* out) = 0;                                            // 35
    virtual int GetSearchUnitsLastSortKind(int32_t* out) = 0;                                        // 36
    virtual int BeginDownloadUnit(const _taguuid_t* unit, IOLIFSearchSink* sink) = 0;                // 37
    virtual int EndDownloadUnit() = 0;                                                               // 38

protected:
    // Not virtual and not public, so a holder of this pointer cannot delete the manager with it.
    ~IOLIFDiagUnitMgr() = default;
};

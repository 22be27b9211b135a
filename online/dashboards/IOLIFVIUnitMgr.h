/*
 * Defines how an editor reads and changes meter-board units. Item ids from the catalogue go into
 * new meters, units are reached by index or id, and the meters inside them by a pair of such keys.
 * Reading offers the different key forms, while the calls that change a unit or a meter take ids.
 * Shared units come in through a search or a download, each opened by a Begin call with a sink and
 * closed by its End. The trailing numbers are the virtual slots, so a method inserted in the
 * middle shifts those after it.
 */
#pragma once
// The account's meter-board units and the meters inside them, the catalogue of
// raw monitor items, and the cloud search and download of shared units.
// Every operation answers an int code. Slots 8 to 84 answer -1 while the units
// are not ready (a unit's sample picture is being uploaded). Meter operations
// come in four variants: by unit index and meter index, by unit index and
// meter id, by unit id and meter index, and by both ids (the family's name).
#include <cstdint>

#include "online/core/IOLIFSearchSink.h"
#include "online/dashboards/OLVIRecords.h"

class IOLIFVIUnitMgr {
public:
    // Slots 0 to 7 deal with catalogue items and need no unit, which is why they stay outside the
    // ready rule above.
    virtual int GetRawMonitorItemCnt(int* count) = 0;                                                            // 0
    virtual int GetRawMonitorItemByIdx(int index, tagOLMonitorItem_t* item) = 0;                                 // 1
    // Takes the item's id, not its position; slot 1 takes the position. Both are plain integers,
    // so the compiler does not catch a mix-up.
    virtual int GetRawMonitorItemById(uint32_t itemId, tagOLMonitorItem_t* item) = 0;                            // 2
    // Delivers the range as two records, the lower bound first; swapped arguments would compile as
    // well.
    virtual int GetNumberMonitorItemMinMaxValue(uint32_t itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) = 0;  // 3
    // One record receives the values of an item whose values form an enumeration; slot 3 is the
    // counterpart for number items.
    virtual int GetMonitorItemsInEnum(uint32_t itemId, tagOLMonitorItemValue_t* values) = 0;                     // 4
    virtual int MonitorValueToMonitorItemValue(uint32_t itemId, const tagOLMonitorValue_t* value,
                                               tagOLMonitorItemValue_t* out) = 0;                                // 5
    // Differs from slot 5 by the base record, which lets an editor try out settings on a value
    // before SetMeterBaseInfoInUnit stores them.
    virtual int MonitorValueToMonitorItemValueByMeterBaseInfo(uint32_t itemId, const tagOLVIMeterBaseInfo_t* base,
                                                              const tagOLMonitorValue_t* value,
                                                              tagOLMonitorItemValue_t* out) = 0;                 // 6
    // Asks for an item alone, so it can be used before a meter exists. For a meter already in a
    // unit there is slot 82.
    virtual int IsSupportGraphicType(uint32_t itemId, int graphicType, int* supported) = 0;                      // 7
    virtual int GetUnitCnt(int* count) = 0;                                                                      // 8
    // An index is a position in the current list. Creating or removing a unit can make an index
    // read earlier point to another unit, so keep the id across such calls.
    virtual int GetUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info) = 0;                                  // 9
    virtual int GetUnitIdxInfo(const _taguuid_t* unitId, tagOLVIUnitIdxInfo_t* info) = 0;                        // 10
    // Fetches the whole board in one record, the same type that slots 13 and 17 take. Reading,
    // changing and writing it back therefore needs no conversion.
    virtual int GetUnitDashBoardAtIdx(int index, tagOLVIDashBoard_t* board) = 0;                                 // 11
    virtual int GetUnitDashBoard(const _taguuid_t* unitId, tagOLVIDashBoard_t* board) = 0;                       // 12
    // Returns a code and not the new unit's id, so the caller finds the unit through the list
    // afterwards.
    virtual int CreateUnitWithDashBoard(const tagOLVIDashBoard_t* board, const char16_t* title, const char16_t* desc,
                                        uint32_t vehicleType) = 0;                                               // 13
    // The diagnosis side has a slot of the same name, whose cloud counterpart lists a unit found
    // or downloaded there.
    virtual int UserUnit(const _taguuid_t* unitId) = 0;                                                          // 14
    virtual int RemoveUnit(const _taguuid_t* unitId) = 0;                                                        // 15
    virtual int ShareUnit(const _taguuid_t* unitId, int shared) = 0;                                             // 16
    // Replaces the board in one call, whereas slots 64 to 77 change a single meter or one of its
    // properties.
    virtual int SetUnitDashBoard(const _taguuid_t* unitId, const tagOLVIDashBoard_t* board) = 0;                 // 17
    virtual int SetUnitTitle(const _taguuid_t* unitId, const char16_t* title) = 0;                               // 18
    virtual int SetUnitDesc(const _taguuid_t* unitId, const char16_t* desc) = 0;                                 // 19
    virtual int SetUnitVehicleType(const _taguuid_t* unitId, uint32_t vehicleType) = 0;                          // 20
    // Setting a picture can lead to an upload, and meanwhile the slots named above answer -1. A
    // caller should take that as not ready and ask again later, not as a missing unit.
    virtual int SetUnitSamplePic(const _taguuid_t* unitId, const char* picFile) = 0;                             // 21
    // The meter count has two variants instead of four, because no meter key is involved.
    virtual int GetMeterCntInUnitAtIdx(int unitIdx, int* count) = 0;                                             // 22
    virtual int GetMeterCntInUnit(const _taguuid_t* unitId, int* count) = 0;                                     // 23
    // Starts the block of four-variant families, slots 24 to 63. Within a family the order is
    // fixed: index and index, index and id, id and index, both ids. So the family that starts at
    // 48 has its variant with both ids at 48 + 3 = 51.
    virtual int IsMeterShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown) = 0;                  // 24
    virtual int IsMeterShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown) = 0;      // 25
    virtual int IsMeterShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown) = 0;      // 26
    virtual int IsMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown) = 0;         // 27
    // Answers four flags in one call. The suffixes 1, 2, 4 and 16 match those of the setters at
    // slots 69 to 72; there is no 8, so do not read them as a running count.
    virtual int IsMeterStatValueShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown1, int* shown2,
                                                              int* shown4, int* shown16) = 0;                    // 28
    virtual int IsMeterStatValueShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown1,
                                                             int* shown2, int* shown4, int* shown16) = 0;        // 29
    virtual int IsMeterStatValueShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown1,
                                                             int* shown2, int* shown4, int* shown16) = 0;        // 30
    virtual int IsMeterStatValueShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown1,
                                             int* shown2, int* shown4, int* shown16) = 0;                        // 31
    // Tells whether the title is displayed; the text itself comes from slots 56 to 59.
    virtual int IsMeterTitleShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown) = 0;             // 32
    virtual int IsMeterTitleShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown) = 0; // 33
    virtual int IsMeterTitleShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown) = 0; // 34
    virtual int IsMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown) = 0;    // 35
    // "Unit" has two senses in this name: the first is the meter's unit text, the second the board
    // unit that holds the meter. Slots 60 to 63 give the text.
    virtual int IsMeterUnitShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown) = 0;              // 36
    virtual int IsMeterUnitShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown) = 0;  // 37
    virtual int IsMeterUnitShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown) = 0;  // 38
    virtual int IsMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown) = 0;     // 39
    // Fills the same record type that slots 64 and 75 take, so a position can be read, moved and
    // written back.
    virtual int GetMeterPosInfoInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, tagOLVIMeterPosInfo_t* pos) = 0;  // 40
    virtual int GetMeterPosInfoInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId,
                                                      tagOLVIMeterPosInfo_t* pos) = 0;                           // 41
    virtual int GetMeterPosInfoInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx,
                                                      tagOLVIMeterPosInfo_t* pos) = 0;                           // 42
    virtual int GetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterPosInfo_t* pos) = 0;  // 43
    // The type read here is one number, to be compared with those that slots 82 to 84 report as
    // supported.
    virtual int GetMeterGraphicTypeInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* type) = 0;             // 44
    virtual int GetMeterGraphicTypeInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* type) = 0; // 45
    virtual int GetMeterGraphicTypeInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* type) = 0; // 46
    virtual int GetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* type) = 0;    // 47
    // Returns the meter's full record, which saves separate calls when several properties are
    // needed at once.
    virtual int GetMeterInfoInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, tagOLVIMeterInfo_t* info) = 0;     // 48
    virtual int GetMeterInfoInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, tagOLVIMeterInfo_t* info) = 0;  // 49
    virtual int GetMeterInfoInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, tagOLVIMeterInfo_t* info) = 0;  // 50
    virtual int GetMeterInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterInfo_t* info) = 0;     // 51
    // Converts a value for one particular meter. In contrast to slots 5 and 6 it takes neither an
    // item id nor a base record, because the meter stands for both.
    virtual int MeterMonitorValueToMonitorItemValueByUnitIdxMeterIdx(int unitIdx, int meterIdx,
                                                                     const tagOLMonitorValue_t* value,
                                                                     tagOLMonitorItemValue_t* out) = 0;          // 52
    virtual int MeterMonitorValueToMonitorItemValueByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId,
                                                                    const tagOLMonitorValue_t* value,
                                                                    tagOLMonitorItemValue_t* out) = 0;           // 53
    virtual int MeterMonitorValueToMonitorItemValueByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx,
                                                                    const tagOLMonitorValue_t* value,
                                                                    tagOLMonitorItemValue_t* out) = 0;           // 54
    virtual int MeterMonitorValueToMonitorItemValue(const _taguuid_t* unitId, const _taguuid_t* meterId,
                                                    const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out) = 0;  // 55
    // The text goes into a buffer of the caller, and its capacity is not passed. The buffer must
    // therefore hold the longest title an implementation may write, with its terminator.
    virtual int GetMeterShowTitleInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, char16_t* title) = 0;         // 56
    virtual int GetMeterShowTitleInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, char16_t* title) = 0;  // 57
    virtual int GetMeterShowTitleInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, char16_t* title) = 0;  // 58
    virtual int GetMeterShowTitleInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* title) = 0;     // 59
    // The same buffer rule applies as for the title: no length is passed, so the caller has to
    // provide enough room.
    virtual int GetMeterShowUnitInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, char16_t* unit) = 0;           // 60
    virtual int GetMeterShowUnitInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, char16_t* unit) = 0;    // 61
    virtual int GetMeterShowUnitInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, char16_t* unit) = 0;    // 62
    virtual int GetMeterShowUnitInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* unit) = 0;       // 63
    // From here to slot 77 a meter is named by ids only. The new meter's id is not handed back;
    // the given position is where to look for it afterwards.
    virtual int CreateMeterInUnit(const _taguuid_t* unitId, int position, int shown, int graphicType,
                                  const tagOLVIMeterPosInfo_t* pos, uint32_t itemId) = 0;                        // 64
    // Meters behind the removed one may change their index, so a loop that removes several should
    // go by id.
    virtual int RemoveMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId) = 0;                      // 65
    // Swaps two meters named by id, while the next slot moves one meter to a position. After
    // either, meter indexes read earlier may name other meters.
    virtual int ExchangeMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId1, const _taguuid_t* meterId2) = 0;  // 66
    virtual int ReplaceMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int position) = 0;       // 67
    virtual int SetMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) = 0;        // 68
    // The stat values have one setter each, so one flag can be changed without reading the other
    // three first. The matching getters at slots 28 to 31 return the four together.
    virtual int SetMeterStatValue1ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) = 0;   // 69
    virtual int SetMeterStatValue2ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) = 0;   // 70
    virtual int SetMeterStatValue4ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) = 0;   // 71
    virtual int SetMeterStatValue16ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) = 0;  // 72
    virtual int SetMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) = 0;   // 73
    virtual int SetMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) = 0;    // 74
    virtual int SetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId,
                                      const tagOLVIMeterPosInfo_t* pos) = 0;                                     // 75
    // The choice can be tested first with slot 82, which takes the same three keys and answers
    // through its out.
    virtual int SetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType) = 0;  // 76
    // Takes the base record that slot 6 accepts, so settings tried there can be stored here
    // unchanged.
    virtual int SetMeterBaseInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId,
                                       const tagOLVIMeterBaseInfo_t* base) = 0;                                  // 77
    // Asks about one kind per call and repeats the four key variants in the usual order, here at
    // slots 78 to 81. Being supported is a separate question from being shown, which slots 28 to
    // 31 answer.
    virtual int IsMeterSupportStatValueInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int kind, int* supported) = 0;  // 78
    virtual int IsMeterSupportStatValueInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int kind,
                                                              int* supported) = 0;                               // 79
    virtual int IsMeterSupportStatValueInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int kind,
                                                              int* supported) = 0;                               // 80
    virtual int IsMeterSupportStatValueInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int kind,
                                              int* supported) = 0;                                               // 81
    // The answer is in supported; the returned code only tells whether the question could be
    // answered.
    virtual int IsMeterSupportGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType,
                                                int* supported) = 0;                                             // 82
    // Together with the next slot this lists the supported graphic types: take the count, then ask
    // by index. The index is a place in that list and not a graphic type itself.
    virtual int GetMeterSupportGraphicTypeCntInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* count) = 0;  // 83
    virtual int GetMeterSupportGraphicTypeByIdxInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int index,
                                                      int* graphicType) = 0;                                     // 84
    // Opens a paged search; NextSearchUnits takes no arguments, so the sort kind and page size
    // given here hold for the whole search.
    virtual int BeginSearchUnits(int sortKind, int pageSize, IOLIFSearchSink* sink) = 0;                         // 85
    virtual int NextSearchUnits() = 0;                                                                           // 86
    virtual int EndSearchUnits() = 0;                                                                            // 87
    virtual int GetSearchUnitsCnt(int* count) = 0;                                                               // 88
    // Indexes here refer to the search results and not to the account's units, although slot 9
    // fills the same record type. Use the unit's id to carry a result over to a download.
    virtual int GetSearchUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info) = 0;                            // 89
    virtual int GetSearchUnitsLastTime(int* time) = 0;                                                           // 90
    virtual int GetSearchUnitsLastSortKind(int* sortKind) = 0;                                                   // 91
    // Takes its own sink and has its own End, so ending the search and ending the download are two
    // separate calls.
    virtual int BeginDownloadUnit(const _taguuid_t* unitId, IOLIFSearchSink* sink) = 0;                          // 92
    virtual int EndDownloadUnit() = 0;                                                                           // 93

protected:
    // Protected and not virtual: callers borrow the interface, and the object is destroyed through
    // its concrete type.
    ~IOLIFVIUnitMgr() = default;
};

/*
 * Puts meter-board units, the meters placed in them, the monitor items behind the meters, and unit
 * search and download behind one object. Results come back through pointer parameters while the
 * int return carries the status, so read an output only after checking the status. The class adds
 * no data members; what it works with comes from its base and from the manager reached during the
 * call. Units and meters are addressed by _taguuid_t or by index, monitor items by a uint32_t id
 * or by index. Search and download span several calls and rely on state set up by their Begin
 * call.
 */
#pragma once
// Facade of the meter-board unit operations: every slot is a locked call on
// the current meter-board manager's unit manager; -7 while the logic reloads
// its managers or has no open meter-board manager.
#include "online/core/COLIFWrapper.h"
#include "online/dashboards/IOLIFVIUnitMgr.h"

// Each override is checked against a virtual of a base class, so changing a signature in the
// interface stops compilation here until this declaration and its definition follow.
class COLIFWrapperVIMgrUnit final : public IOLIFVIUnitMgr, public COLIFWrapper {
public:
    // The control pointer goes straight to the base and is not examined here. Being explicit, the
    // constructor keeps a bare COLMgrCtrl pointer from converting silently into a facade.
    explicit COLIFWrapperVIMgrUnit(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    // Count and item are read in separate locked calls, so the list may change in between. A loop
    // over indexes must still check the status of each item call.
    int GetRawMonitorItemCnt(int* count) override;
    int GetRawMonitorItemByIdx(int index, tagOLMonitorItem_t* item) override;
    int GetRawMonitorItemById(uint32_t itemId, tagOLMonitorItem_t* item) override;
    // Both bounds come out of one locked call, so they describe the same moment.
    int GetNumberMonitorItemMinMaxValue(uint32_t itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) override;
    int GetMonitorItemsInEnum(uint32_t itemId, tagOLMonitorItemValue_t* values) override;
    int MonitorValueToMonitorItemValue(uint32_t itemId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out) override;
    // Names no unit or meter, so a caller can convert a value with base info that has not been
    // stored through SetMeterBaseInfoInUnit.
    int MonitorValueToMonitorItemValueByMeterBaseInfo(uint32_t itemId, const tagOLVIMeterBaseInfo_t* base, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out) override;
    // The return tells whether the question could be answered and supported holds the answer, so a
    // successful call can still say no.
    int IsSupportGraphicType(uint32_t itemId, int graphicType, int* supported) override;
    int GetUnitCnt(int* count) override;
    int GetUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info) override;
    int GetUnitIdxInfo(const _taguuid_t* unitId, tagOLVIUnitIdxInfo_t* info) override;
    int GetUnitDashBoardAtIdx(int index, tagOLVIDashBoard_t* board) override;
    int GetUnitDashBoard(const _taguuid_t* unitId, tagOLVIDashBoard_t* board) override;
    // There is no output parameter, so apart from the status nothing about the new unit comes
    // back, its id included.
    int CreateUnitWithDashBoard(const tagOLVIDashBoard_t* board, const char16_t* title, const char16_t* desc, uint32_t vehicleType) override;
    int UserUnit(const _taguuid_t* unitId) override;
    int RemoveUnit(const _taguuid_t* unitId) override;
    int ShareUnit(const _taguuid_t* unitId, int shared) override;
    // Unit changes are addressed by id alone. A caller that holds only an index has to find the id
    // first.
    int SetUnitDashBoard(const _taguuid_t* unitId, const tagOLVIDashBoard_t* board) override;
    int SetUnitTitle(const _taguuid_t* unitId, const char16_t* title) override;
    int SetUnitDesc(const _taguuid_t* unitId, const char16_t* desc) override;
    int SetUnitVehicleType(const _taguuid_t* unitId, uint32_t vehicleType) override;
    // The picture file is a narrow char string, unlike the char16_t title and description, so the
    // text types are not interchangeable.
    int SetUnitSamplePic(const _taguuid_t* unitId, const char* picFile) override;
    int GetMeterCntInUnitAtIdx(int unitIdx, int* count) override;
    int GetMeterCntInUnit(const _taguuid_t* unitId, int* count) override;
    // The name suffix tells how unit and meter are addressed, and the form without a By suffix
    // takes two ids. Indexes are both plain int: (2, 0) asks for meter 0 of unit 2, while a
    // swapped (0, 2) also compiles and asks for meter 2 of unit 0.
    int IsMeterShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown) override;
    int IsMeterShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown) override;
    int IsMeterShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown) override;
    int IsMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown) override;
    // One call reads four separate flags. The numbers 1, 2, 4 and 16 match the SetMeterStatValue
    // setters below, and there is no slot for 8.
    int IsMeterStatValueShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown1, int* shown2, int* shown4, int* shown16) override;
    int IsMeterStatValueShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown1, int* shown2, int* shown4, int* shown16) override;
    int IsMeterStatValueShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown1, int* shown2, int* shown4, int* shown16) override;
    int IsMeterStatValueShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown1, int* shown2, int* shown4, int* shown16) override;
    int IsMeterTitleShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown) override;
    int IsMeterTitleShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown) override;
    int IsMeterTitleShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown) override;
    int IsMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown) override;
    int IsMeterUnitShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown) override;
    int IsMeterUnitShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown) override;
    int IsMeterUnitShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown) override;
    int IsMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown) override;
    int GetMeterPosInfoInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, tagOLVIMeterPosInfo_t* pos) override;
    int GetMeterPosInfoInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, tagOLVIMeterPosInfo_t* pos) override;
    int GetMeterPosInfoInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, tagOLVIMeterPosInfo_t* pos) override;
    int GetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterPosInfo_t* pos) override;
    int GetMeterGraphicTypeInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* type) override;
    int GetMeterGraphicTypeInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* type) override;
    int GetMeterGraphicTypeInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* type) override;
    int GetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* type) override;
    int GetMeterInfoInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, tagOLVIMeterInfo_t* info) override;
    int GetMeterInfoInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, tagOLVIMeterInfo_t* info) override;
    int GetMeterInfoInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, tagOLVIMeterInfo_t* info) override;
    int GetMeterInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterInfo_t* info) override;
    // Finds the conversion through a placed meter instead of an item id, so the caller need not
    // know which monitor item the meter shows.
    int MeterMonitorValueToMonitorItemValueByUnitIdxMeterIdx(int unitIdx, int meterIdx, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out) override;
    int MeterMonitorValueToMonitorItemValueByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out) override;
    int MeterMonitorValueToMonitorItemValueByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out) override;
    int MeterMonitorValueToMonitorItemValue(const _taguuid_t* unitId, const _taguuid_t* meterId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out) override;
    // No buffer length is passed, so the caller must supply room for the longest title the
    // interface can write.
    int GetMeterShowTitleInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, char16_t* title) override;
    int GetMeterShowTitleInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, char16_t* title) override;
    int GetMeterShowTitleInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, char16_t* title) override;
    int GetMeterShowTitleInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* title) override;
    // The unit written here is display text, not the board unit chosen by unitIdx or unitId. As
    // with titles, no buffer length is passed.
    int GetMeterShowUnitInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, char16_t* unit) override;
    int GetMeterShowUnitInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, char16_t* unit) override;
    int GetMeterShowUnitInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, char16_t* unit) override;
    int GetMeterShowUnitInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* unit) override;
    // position is a plain number while pos is the layout struct. The three ints in a row have the
    // same type, so the compiler will not notice swapped arguments.
    int CreateMeterInUnit(const _taguuid_t* unitId, int position, int shown, int graphicType, const tagOLVIMeterPosInfo_t* pos, uint32_t itemId) override;
    int RemoveMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId) override;
    // Exchange names two meters by id, whereas ReplaceMeterInUnit below names one meter and a
    // target position.
    int ExchangeMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId1, const _taguuid_t* meterId2) override;
    int ReplaceMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int position) override;
    int SetMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    // Each stat value setter changes one flag. Setting all four takes four locked calls, so a
    // reader in between can see a mix of old and new flags.
    int SetMeterStatValue1ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    int SetMeterStatValue2ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    int SetMeterStatValue4ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    int SetMeterStatValue16ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    int SetMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    int SetMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    int SetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, const tagOLVIMeterPosInfo_t* pos) override;
    // IsMeterSupportGraphicTypeInUnit lets a caller ask beforehand whether this meter can take the
    // type.
    int SetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType) override;
    int SetMeterBaseInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, const tagOLVIMeterBaseInfo_t* base) override;
    // Here kind selects one stat value for each call, unlike the show queries above that return
    // four flags together.
    int IsMeterSupportStatValueInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int kind, int* supported) override;
    int IsMeterSupportStatValueInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int kind, int* supported) override;
    int IsMeterSupportStatValueInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int kind, int* supported) override;
    int IsMeterSupportStatValueInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int kind, int* supported) override;
    int IsMeterSupportGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType, int* supported) override;
    // Use this count to bound the index of the next call; unlike the show queries, these graphic
    // type calls exist only in the form with two ids.
    int GetMeterSupportGraphicTypeCntInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* count) override;
    int GetMeterSupportGraphicTypeByIdxInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int index, int* graphicType) override;
    // No search handle is returned, so the sort kind, page size and progress have to live behind
    // this facade. NextSearchUnits takes no arguments and continues from that state, which is why
    // Begin must come first.
    int BeginSearchUnits(int sortKind, int pageSize, IOLIFSearchSink* sink) override;
    int NextSearchUnits() override;
    int EndSearchUnits() override;
    // The result getters name no search either; they read whatever search state the manager holds
    // at the time of the call.
    int GetSearchUnitsCnt(int* count) override;
    int GetSearchUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info) override;
    int GetSearchUnitsLastTime(int* time) override;
    int GetSearchUnitsLastSortKind(int* sortKind) override;
    // EndDownloadUnit takes no unit id, so it cannot choose between downloads.
    int BeginDownloadUnit(const _taguuid_t* unitId, IOLIFSearchSink* sink) override;
    int EndDownloadUnit() override;
};

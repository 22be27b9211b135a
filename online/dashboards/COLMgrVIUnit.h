/*
 * Turns calls that name a unit or meter by position or by id into lookups on the core's objects.
 * The private part carries the work: the public arguments become locators, and WithUnit or
 * WithMeter passes Gate, finds the objects, runs the given function on them and releases them.
 * Gate follows IsUnitsReady, so being open is not enough: while a sync worker exists in a state
 * other than 4 or 5, gated calls give -1. Open comes first, SetOnline can add the sync worker
 * later, and Run must then be called turn after turn, because it is what gives the workers their
 * chance to send.
 */
#pragma once
// The meter-board unit manager: IOLIFVIUnitMgr over the core's meter-board
// unit controller of the open account, with the unit family's workers for the
// cloud (COLUnitKindVI). It keeps no list of its own: every operation looks
// its unit (and meter) up afresh and releases it before returning. No lock of
// its own: the core's objects and each worker lock themselves.
#include "online/core/COLMgr.h"
#include "online/dashboards/COLUnitKindVI.h"
#include "online/dashboards/IOLIFVIUnitMgr.h"
#include "online/dashboards/TOLUnitFamily.h"

// This type and the core types below appear here only behind pointers, so declaring them is
// enough. A source file that calls through them needs their full definitions.
class IOLCBSMgrSink;
namespace Obd2Core {
class ICtrl;
class IVIUnit;
class IVIUnitCtrl;
class IVIMeter;
}

// The object has two base classes, and their parts can sit at different addresses. Convert between
// the base pointers with C++ casts, never by way of void*.
class COLMgrVIUnit final : public COLMgr, public IOLIFVIUnitMgr {
public:
    using TFamily = TOLUnitFamily<COLUnitKindVI>;

    // m_bOpened, m_pCtrl and the two override pointers have no initializer in the class, unlike
    // m_bWasReady, so their starting values must come from this constructor.
    COLMgrVIUnit();
    ~COLMgrVIUnit() override;
    // Not copyable: a copy would hold the same raw m_pCtrl as the original, with nothing to tell
    // which of the two has to give it up.
    COLMgrVIUnit(const COLMgrVIUnit&) = delete;
    COLMgrVIUnit& operator=(const COLMgrVIUnit&) = delete;

    // -1 when already open. Takes the core's meter-board unit controller and
    // creates the download and search workers, and the sync worker when online.
    int Open(int online, const tagOLUserLoginResult_t* account) override;
    // Creates the sync worker; -1 when closed.
    int SetOnline(const tagOLUserLoginResult_t* account) override;
    // Ends the life of the pointer that GetUnitCtrl hands out. That getter returns m_pCtrl as it
    // stands and adds no reference, so callers should ask again after a close and reopen instead
    // of keeping an old value.
    int Close() override;
    // Download worker; when it sent nothing the search worker; when that sent
    // nothing the sync worker.
    int Run() override;
    // Moving to the foreground or background changes nothing here: both calls report 0 and touch
    // no member, so the workers and the ready state stay as they were.
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    // 1 while open and the sync worker is absent or in state 4 or 5, else 0.
    // The managers of vehicle lists ask it before their own operations.
    int IsUnitsReady() const;
    // The unit controller of the open manager (null while closed).
    Obd2Core::IVIUnitCtrl* GetUnitCtrl() const { return m_pCtrl; }
    // Hands out the member itself with no readiness check, so it can be reached while the manager
    // is closed. The reference is good only as long as this manager lives.
    TFamily& Family() { return m_family; }

    // Where Open takes the core control and the storage manager; by default
    // the controller's. Tests hand in their own (null restores the default).
    void SetCoreCtrl(Obd2Core::ICtrl* core) { m_pCoreOverride = core; }
    // Like SetCoreCtrl, this only stores the pointer: no reference is added and ownership stays
    // with the caller. Call it before Open, which is where the value is picked up, and keep the
    // object alive while the manager uses it.
    void SetStorage(IOLCBSMgrSink* storage) { m_pStorageOverride = storage; }

    // In the getters the return value is the status and the answer goes through the out pointer.
    // Check the status first, since a 0 in the answer, such as a flag that is off, is a valid
    // result and not a failure.
    int GetRawMonitorItemCnt(int* count) override;
    int GetRawMonitorItemByIdx(int index, tagOLMonitorItem_t* item) override;
    int GetRawMonitorItemById(uint32_t itemId, tagOLMonitorItem_t* item) override;
    int GetNumberMonitorItemMinMaxValue(uint32_t itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) override;
    int GetMonitorItemsInEnum(uint32_t itemId, tagOLMonitorItemValue_t* values) override;
    int MonitorValueToMonitorItemValue(uint32_t itemId, const tagOLMonitorValue_t* value,
                                               tagOLMonitorItemValue_t* out) override;
    // Here the caller supplies the meter settings in base, so no unit or meter has to be named.
    // The MeterMonitorValueToMonitorItemValue forms further down work from a meter found in a unit
    // instead.
    int MonitorValueToMonitorItemValueByMeterBaseInfo(uint32_t itemId, const tagOLVIMeterBaseInfo_t* base,
                                                              const tagOLMonitorValue_t* value,
                                                              tagOLMonitorItemValue_t* out) override;
    int IsSupportGraphicType(uint32_t itemId, int graphicType, int* supported) override;
    // The count is not held for later calls. Each AtIdx call looks its unit up again, so if the
    // list changes between two calls, the same index can name another unit or give -4.
    int GetUnitCnt(int* count) override;
    int GetUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info) override;
    // The id form does not depend on list order. An unknown id gives -17, where a bad index gives
    // -4.
    int GetUnitIdxInfo(const _taguuid_t* unitId, tagOLVIUnitIdxInfo_t* info) override;
    int GetUnitDashBoardAtIdx(int index, tagOLVIDashBoard_t* board) override;
    int GetUnitDashBoard(const _taguuid_t* unitId, tagOLVIDashBoard_t* board) override;
    // Only a status comes back, not the id of the new unit, so a caller who needs the id has to
    // read it from the unit list afterwards.
    int CreateUnitWithDashBoard(const tagOLVIDashBoard_t* board, const char16_t* title, const char16_t* desc,
                                        uint32_t vehicleType) override;
    int UserUnit(const _taguuid_t* unitId) override;
    // Calls that change an existing unit or meter take ids and have no by-index form, so a shift
    // in list order cannot redirect a change to a different unit.
    int RemoveUnit(const _taguuid_t* unitId) override;
    int ShareUnit(const _taguuid_t* unitId, int shared) override;
    int SetUnitDashBoard(const _taguuid_t* unitId, const tagOLVIDashBoard_t* board) override;
    int SetUnitTitle(const _taguuid_t* unitId, const char16_t* title) override;
    int SetUnitDesc(const _taguuid_t* unitId, const char16_t* desc) override;
    int SetUnitVehicleType(const _taguuid_t* unitId, uint32_t vehicleType) override;
    int SetUnitSamplePic(const _taguuid_t* unitId, const char* picFile) override;
    int GetMeterCntInUnitAtIdx(int unitIdx, int* count) override;
    int GetMeterCntInUnit(const _taguuid_t* unitId, int* count) override;
    // The first of several groups of four that differ only in how the unit and the meter are
    // named: index and index, index and id, id and index, and, in the shortest name, id and id.
    // Each group has one private by-locator counterpart. For example, unit 2 and meter 5 by index
    // correspond to IsMeterShowed(ByIdx(2), ByIdx(5), shown).
    int IsMeterShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown) override;
    int IsMeterShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown) override;
    int IsMeterShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown) override;
    int IsMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown) override;
    // One call reports four separate flags. The numbers 1, 2, 4 and 16 belong to the names and
    // match the four SetMeterStatValue setters; they are not positions, and there is no 8, so do
    // not work out a flag by counting arguments.
    int IsMeterStatValueShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown1, int* shown2,
                                                              int* shown4, int* shown16) override;
    int IsMeterStatValueShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown1,
                                                             int* shown2, int* shown4, int* shown16) override;
    int IsMeterStatValueShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown1,
                                                             int* shown2, int* shown4, int* shown16) override;
    int IsMeterStatValueShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown1,
                                             int* shown2, int* shown4, int* shown16) override;
    int IsMeterTitleShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown) override;
    int IsMeterTitleShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown) override;
    int IsMeterTitleShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown) override;
    int IsMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown) override;
    // Two meanings of "unit" meet in this name. The first belongs to the meter and is the text
    // that GetMeterShowUnitInUnit returns; the second is the board unit that contains the meter.
    int IsMeterUnitShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown) override;
    int IsMeterUnitShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown) override;
    int IsMeterUnitShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown) override;
    int IsMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown) override;
    int GetMeterPosInfoInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, tagOLVIMeterPosInfo_t* pos) override;
    int GetMeterPosInfoInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId,
                                                      tagOLVIMeterPosInfo_t* pos) override;
    int GetMeterPosInfoInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx,
                                                      tagOLVIMeterPosInfo_t* pos) override;
    int GetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterPosInfo_t* pos) override;
    int GetMeterGraphicTypeInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* type) override;
    int GetMeterGraphicTypeInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* type) override;
    int GetMeterGraphicTypeInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* type) override;
    int GetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* type) override;
    int GetMeterInfoInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, tagOLVIMeterInfo_t* info) override;
    int GetMeterInfoInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, tagOLVIMeterInfo_t* info) override;
    int GetMeterInfoInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, tagOLVIMeterInfo_t* info) override;
    int GetMeterInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterInfo_t* info) override;
    int MeterMonitorValueToMonitorItemValueByUnitIdxMeterIdx(int unitIdx, int meterIdx,
                                                                     const tagOLMonitorValue_t* value,
                                                                     tagOLMonitorItemValue_t* out) override;
    int MeterMonitorValueToMonitorItemValueByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId,
                                                                    const tagOLMonitorValue_t* value,
                                                                    tagOLMonitorItemValue_t* out) override;
    int MeterMonitorValueToMonitorItemValueByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx,
                                                                    const tagOLMonitorValue_t* value,
                                                                    tagOLMonitorItemValue_t* out) override;
    int MeterMonitorValueToMonitorItemValue(const _taguuid_t* unitId, const _taguuid_t* meterId,
                                                    const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out) override;
    int GetMeterShowTitleInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, char16_t* title) override;
    int GetMeterShowTitleInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, char16_t* title) override;
    int GetMeterShowTitleInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, char16_t* title) override;
    int GetMeterShowTitleInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* title) override;
    int GetMeterShowUnitInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, char16_t* unit) override;
    int GetMeterShowUnitInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, char16_t* unit) override;
    int GetMeterShowUnitInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, char16_t* unit) override;
    int GetMeterShowUnitInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* unit) override;
    // As with creating a unit, the new meter's id is not returned, only a status.
    int CreateMeterInUnit(const _taguuid_t* unitId, int position, int shown, int graphicType,
                                  const tagOLVIMeterPosInfo_t* pos, uint32_t itemId) override;
    int RemoveMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId) override;
    // One unit id covers both meters, so they are exchanged within a single unit. WithMeter passes
    // just one meter to its function, so it does not cover this operation by itself.
    int ExchangeMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId1, const _taguuid_t* meterId2) override;
    // The second argument is a position and not another meter's id, unlike in ExchangeMeterInUnit.
    int ReplaceMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int position) override;
    // This and the next six setters are the seven slots, 68 to 74, that SetMeterFlag serves. They
    // differ only in which IVIMeter setter is passed, so a new flag of this sort needs just
    // another member pointer.
    int SetMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    int SetMeterStatValue1ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    int SetMeterStatValue2ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    int SetMeterStatValue4ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    int SetMeterStatValue16ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    int SetMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    int SetMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown) override;
    int SetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId,
                                      const tagOLVIMeterPosInfo_t* pos) override;
    int SetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType) override;
    int SetMeterBaseInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId,
                                       const tagOLVIMeterBaseInfo_t* base) override;
    int IsMeterSupportStatValueInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int kind, int* supported) override;
    int IsMeterSupportStatValueInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int kind,
                                                              int* supported) override;
    int IsMeterSupportStatValueInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int kind,
                                                              int* supported) override;
    int IsMeterSupportStatValueInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int kind,
                                              int* supported) override;
    // The graphic type queries exist only in the id and id form, so a caller holding indexes has
    // to get the ids first.
    int IsMeterSupportGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType,
                                                int* supported) override;
    // Use together with the next call: take the count, then read the types one by one by index.
    // The two calls look the meter up separately.
    int GetMeterSupportGraphicTypeCntInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* count) override;
    int GetMeterSupportGraphicTypeByIdxInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int index,
                                                      int* graphicType) override;
    // Starts a search that the search worker carries out during Run. Further pages are asked for
    // with NextSearchUnits, and EndSearchUnits finishes it. The sink is a plain pointer, so
    // nothing in this call keeps it alive for the caller.
    int BeginSearchUnits(int sortKind, int pageSize, IOLIFSearchSink* sink) override;
    int NextSearchUnits() override;
    int EndSearchUnits() override;
    int GetSearchUnitsCnt(int* count) override;
    // The index counts within the search results, as bounded by GetSearchUnitsCnt. It is not
    // interchangeable with an index into the manager's own units from GetUnitCnt.
    int GetSearchUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info) override;
    int GetSearchUnitsLastTime(int* time) override;
    int GetSearchUnitsLastSortKind(int* sortKind) override;
    // The download worker goes first in Run, so in a turn where it sends something, neither the
    // search nor the sync worker gets to send.
    int BeginDownloadUnit(const _taguuid_t* unitId, IOLIFSearchSink* sink) override;
    int EndDownloadUnit() override;


private:
    // Names a unit or a meter in one of two ways, so one helper can serve all four public forms.
    // It keeps the caller's id pointer and not a copy, so build it for a single call and do not
    // store it.
    struct tagLoc_t {
        // Has meaning only when id is null; ById fills it with 0 as a placeholder.
        int index;
        const _taguuid_t* id;  // null: by index
    };
    // ByIdx(3) gives {3, nullptr}, and the null id is what marks it as a lookup by position.
    static tagLoc_t ByIdx(int index) { return tagLoc_t{index, nullptr}; }
    // The id must not be null, because {0, nullptr} is exactly what ByIdx(0) builds and would be
    // read as position 0. The difference has to be settled before this call.
    static tagLoc_t ById(const _taguuid_t* id) { return tagLoc_t{0, id}; }

    // A null override is the signal to use the controller's object, so null cannot be used to say
    // that there is no core. The same holds for Storage.
    Obd2Core::ICtrl* Core() const;
    IOLCBSMgrSink* Storage() const;
    // The gate: -1 unless open and ready.
    int Gate() const { return IsUnitsReady() != 0 ? 0 : -1; }
    // The unit at the locator, with a reference: -4 bad index, -17 unknown id.
    int LookUnit(const tagLoc_t& unit, Obd2Core::IVIUnit** out);
    // Gate, unit lookup, fn(unit), release. fn -> int.
    template <class TFn>
    int WithUnit(const tagLoc_t& unit, TFn&& fn);
    // Gate, unit lookup, meter lookup, fn(unit, meter), releases. fn -> int.
    template <class TFn>
    int WithMeter(const tagLoc_t& unit, const tagLoc_t& meter, TFn&& fn);

    // Slot families in their by-locator form.
    int IsMeterShowed(const tagLoc_t& u, const tagLoc_t& m, int* shown);
    // s1, s2, s4 and s16 take the public shown1, shown2, shown4 and shown16 in that order. All
    // four have the same type, so the compiler will not notice two that are swapped.
    int IsMeterStatValueShowed(const tagLoc_t& u, const tagLoc_t& m, int* s1, int* s2, int* s4, int* s16);
    int IsMeterTitleShowed(const tagLoc_t& u, const tagLoc_t& m, int* shown);
    int IsMeterUnitShowed(const tagLoc_t& u, const tagLoc_t& m, int* shown);
    int GetMeterPosInfo(const tagLoc_t& u, const tagLoc_t& m, tagOLVIMeterPosInfo_t* pos);
    int GetMeterGraphicType(const tagLoc_t& u, const tagLoc_t& m, int* type);
    int GetMeterInfo(const tagLoc_t& u, const tagLoc_t& m, tagOLVIMeterInfo_t* info);
    // The by-locator form behind the four MeterMonitorValueToMonitorItemValue calls: value is
    // input and stays unchanged, and the result goes to out.
    int MeterValueToItemValue(const tagLoc_t& u, const tagLoc_t& m, const tagOLMonitorValue_t* value,
                              tagOLMonitorItemValue_t* out);
    int GetMeterShowTitle(const tagLoc_t& u, const tagLoc_t& m, char16_t* title);
    int GetMeterShowUnit(const tagLoc_t& u, const tagLoc_t& m, char16_t* unit);
    int IsMeterSupportStatValue(const tagLoc_t& u, const tagLoc_t& m, int kind, int* supported);
    // Slots 68 to 74: set one shown flag of a meter by ids.
    int SetMeterFlag(const _taguuid_t* unitId, const _taguuid_t* meterId, int (Obd2Core::IVIMeter::*setter)(int), int on);

    // Not the same as ready: IsUnitsReady also looks at the sync worker, so this can be set while
    // Gate still refuses calls.
    int m_bOpened;
    // The units were ready at the end of the last turn (0 before the first).
    int m_bWasReady = 0;
    // A raw pointer, null while closed. Destroying the member releases nothing, so giving up the
    // controller has to be an explicit step.
    Obd2Core::IVIUnitCtrl* m_pCtrl;
    // Held by value, so it lives exactly as long as the manager and is destroyed after the
    // destructor body has run.
    TFamily m_family;
    // Null means the controller's own core control is used. It is not owned, and neither is the
    // storage override below.
    Obd2Core::ICtrl* m_pCoreOverride;
    IOLCBSMgrSink* m_pStorageOverride;
};

// DOZERUZMgrMeters.cpp - the monitor-item catalogue, display texts, the
// meters of a unit with their settings, and live monitoring of one unit on
// the current vehicle.
#include "client/facade/DOZERUZMgr.h"

#include "client/facade/DEZUVMainThread.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVOutcomeSinks.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZMeterBaseInfo.h"
#include "client/facade/DOZERUZMeterPosInfo.h"
#include "client/facade/DOZERUZMgrCalls.h"
#include "client/facade/TDEZUVMonitorItemFamily.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "online/dashboards/OLVIUnitsReadable.h"
#include "online/dashboards/OLVIVehicleUnitApi.h"

using namespace dozeruz_mgr;

namespace {

// Gives the unit side's flat functions the member names that the shared item family looks up. They
// are bound at compile time, so Items holds no state, and a renamed member breaks the build
// instead of a call.
struct tagVIItemFlat {
  static constexpr auto GetItemCnt = &OLVIUnitGetRawMonitorItemCnt;
  static constexpr auto GetItemByIdx = &OLVIUnitGetRawMonitorItemByIdx;
  static constexpr auto GetItemById = &OLVIUnitGetRawMonitorItemById;
  static constexpr auto GetMinMax = &OLVIUnitGetNumberMonitorItemMinMaxValue;
  static constexpr auto GetItemsInEnum = &OLVIUnitGetMonitorItemsInEnum;
  static constexpr auto ValueToItemValue = &OLVIUnitMonitorValueToMonitorItemValue;
};

using Items = TDEZUVMonitorItemFamily<tagVIItemFlat>;

// A raw value to text: the record from the object, the flat call, and the
// object filled only on success.
template <class TCall>
bool ToItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* out, TCall&& call) {
  // The raw record is made before ReadInto tests out for null; only the flat call is skipped for a
  // null out. The call runs inside ReadInto, so a pointer to this local is good for as long as it
  // is needed.
  tagOLMonitorValue_t raw;
  DEZUVMonitorValueToRecord(value, raw);
  return ReadInto<tagOLMonitorItemValue_t>(
      out, [&](tagOLMonitorItemValue_t* formatted) { return call(&raw, formatted); }, DEZUVMonitorItemValueFromRecord);
}

// YES when the flat call answers 0 and sets its flag.
template <class TCall>
bool Flag(TCall&& call) {
  // A refused call and a flag of 0 both give false, so callers cannot tell "no" from "could not
  // ask".
  int flag = 0;
  return call(&flag) == 0 && flag != 0;
}

}  // namespace

// ---- The monitor-item catalogue ----

int DOZERUZMgr::getRawMonitorItemCnt() { return Items::getRawMonitorItemCnt(); }

bool DOZERUZMgr::getRawMonitorItemByItemIdx(DEZUVMonitorItem* item, int itemIdx) {
  return Items::getRawMonitorItemByItemIdx(item, itemIdx);
}

bool DOZERUZMgr::getRawMonitorItemByItemId(DEZUVMonitorItem* item, uint32_t itemId) {
  return Items::getRawMonitorItemByItemId(item, itemId);
}

bool DOZERUZMgr::getNumberMonitorItemMinValue(DEZUVMonitorValue* value, uint32_t itemId) {
  return Items::getNumberMonitorItemMinValue(value, itemId);
}

bool DOZERUZMgr::getNumberMonitorItemMaxValue(DEZUVMonitorValue* value, uint32_t itemId) {
  return Items::getNumberMonitorItemMaxValue(value, itemId);
}

DEZUVArray<DEZUVMonitorItemValue> DOZERUZMgr::getMonitorItemsInEnumByItemId(uint32_t itemId) {
  return Items::getMonitorItemsInEnumByItemId(itemId);
}

bool DOZERUZMgr::monitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                                uint32_t itemId) {
  return Items::monitorValueToMonitorItemValue(value, itemValue, itemId);
}

// This overload goes round the shared family, whose function table has no entry that takes a
// meter's settings. The settings come from the caller, not from a stored meter, so they need not
// belong to any meter yet.
bool DOZERUZMgr::monitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                                uint32_t itemId, const DOZERUZMeterBaseInfo* baseInfo) {
  tagOLVIMeterBaseInfo_t base;
  DOZERUZMeterBaseInfoToRecord(baseInfo, base);
  return ToItemValue(value, itemValue, [itemId, &base](const tagOLMonitorValue_t* raw, tagOLMonitorItemValue_t* out) {
    return OLVIUnitMonitorValueToMonitorItemValueByMeterBaseInfo(itemId, &base, raw, out);
  });
}

bool DOZERUZMgr::isSupportGraphicType(int graphicType, uint32_t itemId) {
  // The flat function takes the item first and the graphic type second, the reverse of this
  // method. Both are integers, so a swap would compile without complaint.
  return Flag([&](int* flag) { return OLVIUnitIsSupportGraphicType(itemId, graphicType, flag); });
}

bool DOZERUZMgr::isUnitItemSupport(uint32_t itemId) {
  // The flat function takes a signed id: one above 2,147,483,647 arrives negative with the same 32
  // bits, for example 4,294,967,295 as -1.
  return Flag([&](int* flag) { return OLVIVehicleUnitIsUnitItemSupport(static_cast<int>(itemId), flag); });
}

int DOZERUZMgr::getRawDoubleValueGetBaseMonitorHoldDecimalBitCnt(int itemId) {
  // The return value is the answer itself here and goes back untested, while the calls around it
  // return a status and answer through a pointer.
  return OLGetBaseMonitorHoldDecimalBitCnt(itemId);
}

// ---- Meters of a unit ----

int DOZERUZMgr::getMeterCntInUnit(const _DEZUVUuid_t& unitId) {
  // The flat functions take ids by pointer, so each id is first converted into a named local whose
  // address can be passed. The methods below follow the same pattern.
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  int count = 0;
  // A unit that cannot be read counts as empty, so a loop up to this count simply runs no round.
  return OLVIUnitGetMeterCntInUnit(&unit, &count) == 0 ? count : 0;
}

bool DOZERUZMgr::getMeterInfoAtMeterIdx(DOZERUZMeter* meter, int meterIdx, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  // ReadInto refuses a null meter before the logic is asked, and leaves the meter untouched when
  // the logic refuses.
  return ReadInto<tagOLVIMeterInfo_t>(
      meter, [&](tagOLVIMeterInfo_t* r) { return OLVIUnitGetMeterInfoInUnitByUnitIdMeterIdx(&unit, meterIdx, r); },
      DOZERUZMeterFromRecord);
}

bool DOZERUZMgr::getMeterInfo(const _DEZUVUuid_t& meterId, DOZERUZMeter* meter, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  return ReadInto<tagOLVIMeterInfo_t>(
      meter, [&](tagOLVIMeterInfo_t* r) { return OLVIUnitGetMeterInfoInUnit(&unit, &m, r); }, DOZERUZMeterFromRecord);
}

bool DOZERUZMgr::isMeterSupportStatValue(const _DEZUVUuid_t& meterId, int statKind, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  // The kind goes to the logic as given; there is no list of accepted kinds here as in
  // isMeterStatValueShowed.
  return Flag([&](int* flag) { return OLVIUnitIsMeterSupportStatValueInUnit(&unit, &m, statKind, flag); });
}

bool DOZERUZMgr::isMeterSupportGraphicType(const _DEZUVUuid_t& meterId, int graphicType,
                                           const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  return Flag([&](int* flag) { return OLVIUnitIsMeterSupportGraphicTypeInUnit(&unit, &m, graphicType, flag); });
}

int DOZERUZMgr::getMeterSupportGraphicTypeCntInUnit(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  int count = 0;
  // This is the bound for the positions given to getMeterSupportGraphicTypeByIdx.
  return OLVIUnitGetMeterSupportGraphicTypeCntInUnit(&unit, &m, &count) == 0 ? count : 0;
}

// 0 (no graphic type) when the position cannot be read.
int DOZERUZMgr::getMeterSupportGraphicTypeByIdx(const _DEZUVUuid_t& meterId, int idx, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  int type = 0;
  // The status decides, not the variable: anything written to type by a call that then fails is
  // dropped.
  return OLVIUnitGetMeterSupportGraphicTypeByIdxInUnit(&unit, &m, idx, &type) == 0 ? type : 0;
}

bool DOZERUZMgr::isMeterShowed(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  return Flag([&](int* flag) { return OLVIUnitIsMeterShowedInUnit(&unit, &m, flag); });
}

bool DOZERUZMgr::isMeterStatValueShowed(const _DEZUVUuid_t& meterId, int statKind, const _DEZUVUuid_t& unitId) {
  // The kinds are separate bits and not a running number, so they are mapped to positions 0 to 3.
  // Kind 8 is not among them and ends in the default. The switch comes before the flat call, so an
  // unlisted kind is answered without asking the logic.
  int index;
  switch (statKind) {
    case 1: index = 0; break;
    case 2: index = 1; break;
    case 4: index = 2; break;
    case 16: index = 3; break;
    default: return false;
  }
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  int flags[4] = {};
  // One call fetches all four flags, and index then picks the one asked for: kind 4 gives index 2,
  // so flags[2] answers. The order of the four pointers must match the switch above.
  if (OLVIUnitIsMeterStatValueShowedInUnit(&unit, &m, &flags[0], &flags[1], &flags[2], &flags[3]) != 0) return false;
  return flags[index] != 0;
}

bool DOZERUZMgr::isMeterTitleShowed(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  return Flag([&](int* flag) { return OLVIUnitIsMeterTitleShowedInUnit(&unit, &m, flag); });
}

bool DOZERUZMgr::isMeterUnitShowed(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  return Flag([&](int* flag) { return OLVIUnitIsMeterUnitShowedInUnit(&unit, &m, flag); });
}

bool DOZERUZMgr::getMeterPosInfo(const _DEZUVUuid_t& meterId, DOZERUZMeterPosInfo* posInfo,
                                 const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  // A refusal leaves posInfo as the caller had it, so its earlier or default rectangle survives
  // and only the return value tells.
  return ReadInto<tagOLVIMeterPosInfo_t>(
      posInfo, [&](tagOLVIMeterPosInfo_t* r) { return OLVIUnitGetMeterPosInfoInUnit(&unit, &m, r); },
      DOZERUZMeterPosInfoFromRecord);
}

DEZUVText DOZERUZMgr::getMeterShowTitle(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  // The flat function is given no length, so this size is an agreement with the logic: 32 UTF-16
  // units including the terminator. Keep it in step with the longest title the logic writes.
  char16_t title[32] = {};
  if (OLVIUnitGetMeterShowTitleInUnit(&unit, &m, title) != 0) return std::nullopt;
  return DEZUVTextFromRecord(title);
}

DEZUVText DOZERUZMgr::getMeterShowUnit(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  // The same agreement as for the title, with 16 units including the terminator.
  char16_t text[16] = {};
  if (OLVIUnitGetMeterShowUnitInUnit(&unit, &m, text) != 0) return std::nullopt;
  return DEZUVTextFromRecord(text);
}

// 0 (no graphic type) when the meter cannot be read.
int DOZERUZMgr::getMeterGraphicType(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  int type = 0;
  return OLVIUnitGetMeterGraphicTypeInUnit(&unit, &m, &type) == 0 ? type : 0;
}

_DEZUVUuid_t DOZERUZMgr::createMeterWithPosInfo(const DOZERUZMeterPosInfo* posInfo, uint32_t itemId, int graphicType,
                                                bool showed, int atPos, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  tagOLVIMeterPosInfo_t pos;
  // A null posInfo is not refused: it becomes a rectangle with all four edges 0.
  DOZERUZMeterPosInfoToRecord(posInfo, pos);
  if (OLVIUnitCreateMeterInUnit(&unit, atPos, showed ? 1 : 0, graphicType, &pos, itemId) != 0) return _DEZUVUuid_t{};
  tagOLVIMeterInfo_t rec;
  DEZUVZeroRecord(&rec);
  // The create call answers only a status, so the new id is learned by reading the meter that now
  // stands at atPos. If this read is refused the zero id comes back although the meter was
  // created, so a zero id alone does not prove that the unit is unchanged.
  if (OLVIUnitGetMeterInfoInUnitByUnitIdMeterIdx(&unit, atPos, &rec) != 0) return _DEZUVUuid_t{};
  return DEZUVUuidFromRecord(rec.id);
}

bool DOZERUZMgr::removeMeter(const _DEZUVUuid_t& meterId, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  return OLVIUnitRemoveMeterInUnit(&unit, &m) == 0;
}

bool DOZERUZMgr::exchangeMeter(const _DEZUVUuid_t& meterId1, const _DEZUVUuid_t& meterId2,
                               const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m1 = DEZUVUuidToRecord(meterId1);
  const _taguuid_t m2 = DEZUVUuidToRecord(meterId2);
  // Both meters are looked up in the one unit given, so a swap between two units cannot be
  // expressed here.
  return OLVIUnitExchangeMeterInUnit(&unit, &m1, &m2) == 0;
}

bool DOZERUZMgr::replaceMeter(const _DEZUVUuid_t& meterId, int toPos, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  // The meter is named by id but its target by position, and toPos reaches the logic unchecked.
  return OLVIUnitReplaceMeterInUnit(&unit, &m, toPos) == 0;
}

bool DOZERUZMgr::setMeterShowded(const _DEZUVUuid_t& meterId, bool showed, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  return OLVIUnitSetMeterShowedInUnit(&unit, &m, showed ? 1 : 0) == 0;
}

// Another kind changes nothing and answers NO.
bool DOZERUZMgr::setMeterStatValueShowed(const _DEZUVUuid_t& meterId, int statKind, bool showed,
                                         const _DEZUVUuid_t& unitId) {
  // Reading uses one function for all four kinds, but writing has one function per kind. They
  // share a signature, so the switch only picks the function and a single call at the end serves
  // all. The default returns, so set is not null when it is called.
  int (*set)(const _taguuid_t*, const _taguuid_t*, int) = nullptr;
  switch (statKind) {
    case 1: set = &OLVIUnitSetMeterStatValue1ShowedInUnit; break;
    case 2: set = &OLVIUnitSetMeterStatValue2ShowedInUnit; break;
    case 4: set = &OLVIUnitSetMeterStatValue4ShowedInUnit; break;
    case 16: set = &OLVIUnitSetMeterStatValue16ShowedInUnit; break;
    default: return false;
  }
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  return set(&unit, &m, showed ? 1 : 0) == 0;
}

bool DOZERUZMgr::setMeterTitleShowed(const _DEZUVUuid_t& meterId, bool showed, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  return OLVIUnitSetMeterTitleShowedInUnit(&unit, &m, showed ? 1 : 0) == 0;
}

bool DOZERUZMgr::setMeterUnitShowed(const _DEZUVUuid_t& meterId, bool showed, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  return OLVIUnitSetMeterUnitShowedInUnit(&unit, &m, showed ? 1 : 0) == 0;
}

bool DOZERUZMgr::setMeterPosInfo(const _DEZUVUuid_t& meterId, const DOZERUZMeterPosInfo* posInfo,
                                 const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  tagOLVIMeterPosInfo_t pos;
  DOZERUZMeterPosInfoToRecord(posInfo, pos);
  // A null posInfo was turned into four zeros above and is sent like any other rectangle, whereas
  // getMeterPosInfo answers false for null.
  return OLVIUnitSetMeterPosInfoInUnit(&unit, &m, &pos) == 0;
}

bool DOZERUZMgr::setMeterGraphicType(const _DEZUVUuid_t& meterId, int graphicType, const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  return OLVIUnitSetMeterGraphicTypeInUnit(&unit, &m, graphicType) == 0;
}

bool DOZERUZMgr::setMeterBaseInfo(const _DEZUVUuid_t& meterId, const DOZERUZMeterBaseInfo* baseInfo,
                                  const _DEZUVUuid_t& unitId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  tagOLVIMeterBaseInfo_t base;
  // All the settings travel in one record, and nothing in the call tells the logic which of them
  // changed.
  DOZERUZMeterBaseInfoToRecord(baseInfo, base);
  return OLVIUnitSetMeterBaseInfoInUnit(&unit, &m, &base) == 0;
}

// Only ids are passed, so the settings used are those the logic finds for that meter; the overload
// with baseInfo takes them from the caller. Note the order: the unit comes before the meter here,
// unlike in the other meter methods, and both have the same type, so swapped ids would compile.
bool DOZERUZMgr::meterMonitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                                     const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  const _taguuid_t m = DEZUVUuidToRecord(meterId);
  return ToItemValue(value, itemValue, [&](const tagOLMonitorValue_t* raw, tagOLMonitorItemValue_t* out) {
    return OLVIUnitMeterMonitorValueToMonitorItemValue(&unit, &m, raw, out);
  });
}

// ---- Live monitoring ----

bool DOZERUZMgr::beginMonitorUnit(const _DEZUVUuid_t& unitId, DEZUVDataUpdateDelegate* delegate) {
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  // Tested before the slot is touched, so a null delegate disturbs nothing that is already open.
  if (delegate == nullptr) return false;
  // The slot hands the lambda a context standing for the new request's id. It goes into the sink,
  // comes back with each update in monitorUnitUpdatedSink, and is how an update is matched to its
  // request. The lambda returns the logic's status, so that a refused begin does not count as
  // open.
  return m_monitorUnit.begin(delegate, [&](void* context) {
    tagOLIFDataUpdateSink_t sink{context, &DOZERUZMgr::monitorUnitUpdatedSink};
    return OLVIVehicleUnitBeginMonitorUnit(&unit, &sink);
  });
}

bool DOZERUZMgr::endMonitorUnit() {
  // The logic's status is passed to the slot: when the end is refused the monitoring stays open,
  // and the caller may try again.
  return m_monitorUnit.end([] { return OLVIVehicleUnitEndMonitorUnit(); });
}

void DOZERUZMgr::monitorAccountSwapped() {
  // The watch of the account still open ends; the new account's watcher is
  // idle and refuses an end, which, kept open, would make the slot refuse
  // every begin for the rest of the session.
  m_monitorUnit.end([] {
    // The status is dropped on purpose and 0 returned in its place, which the slot takes as a
    // successful end. Updates already posted under the old id then fail the test in
    // procMonitorUnitUpdated.
    OLVIVehicleUnitEndMonitorUnit();
    return 0;
  });
}

void DOZERUZMgr::observeUnitsReadable(std::weak_ptr<void> owner, std::function<void()> then) {
  // An empty function must not get into the list, because calling it in procUnitsReadable would
  // throw std::bad_function_call.
  if (owner.expired() || !then) return;
  // The owner is held weakly, but the function is kept as long as its entry. It must not capture a
  // shared_ptr to the owner, or the owner would never expire and the entry never be dropped.
  // Duplicates are not looked for: an owner registered twice is called twice.
  m_readableObservers.emplace_back(std::move(owner), std::move(then));
  // The logic keeps one listener, which finds the global manager's VI manager
  // when it fires; it is needed from the first observer on. Set here, on the
  // main thread with no lock held, never from a constructor: setting it waits
  // for a call into it under way, and that call takes the singleton's lock.
  const tagOLIFDataUpdateSink_t sink{nullptr, &DOZERUZMgr::unitsReadableSink};
  OLVIUnitSetReadableSink(&sink);
}

bool DOZERUZMgr::unitsAnswer() {
  // Counting the boards is refused exactly when every call is.
  int count = 0;
  // Only the status counts and the number is thrown away, so an account with no boards still
  // answers true.
  return OLVIUnitGetUnitCnt(&count) == 0;
}

// On "Obd2LogicMainThread": nothing to carry, only re-posted.
void DOZERUZMgr::unitsReadableSink(void*) {
  std::shared_ptr<DOZERUZMgr> mgr = find();
  // The news can come when the manager is already gone; there is then nobody to tell.
  if (!mgr) return;
  DEZUVPostOutcome(mgr->weak_from_this(), &DOZERUZMgr::procUnitsReadable, _DEZUVDataUpdateDelegateRet_t{});
}

void DOZERUZMgr::procUnitsReadable(const _DEZUVDataUpdateDelegateRet_t&) {
  // Entries of owners that have gone are dropped when news comes, not at the moment the owner
  // dies, so dead entries may sit in the list until then.
  std::erase_if(m_readableObservers, [](const auto& o) { return o.first.expired(); });
  // A copy: an observer may add another, or end its owner, while it runs.
  const auto observers = m_readableObservers;
  // The owner is tested again just before its call because an earlier observer may have ended it.
  // With three observers, if the first destroys the second's owner, the second is skipped and the
  // third still runs. An observer added during the loop is not in the copy and hears only later
  // news.
  for (const auto& [owner, then] : observers)
    if (!owner.expired()) then();
}

// On "Obd2LogicMainThread": the id only, boxed and re-posted.
void DOZERUZMgr::monitorUnitUpdatedSink(void* context) {
  std::shared_ptr<DOZERUZMgr> mgr = find();
  if (!mgr) return;
  _DEZUVDataUpdateDelegateRet_t ret{};
  // The context is a request id and not a pointer to an object, so a late update has nothing stale
  // to follow.
  ret.requestId = DEZUVMainThread::requestOfContext(context);
  mgr->OnMonitorUnitUpdated(ret);
}

void DOZERUZMgr::OnMonitorUnitUpdated(const _DEZUVDataUpdateDelegateRet_t& ret) {
  // The id is not compared on this thread, since begin and end change the slot on the main thread.
  DEZUVPostOutcome(weak_from_this(), &DOZERUZMgr::procMonitorUnitUpdated, ret);
}

void DOZERUZMgr::procMonitorUnitUpdated(const _DEZUVDataUpdateDelegateRet_t& ret) {
  // An update can wait in the queue while its monitoring ends. If it was posted under id 5 and the
  // slot has since moved on to 6, it is dropped here and does not reach the delegate of a newer
  // request.
  if (!m_monitorUnit.isCurrent(ret.requestId) || m_monitorUnit.delegate() == nullptr) return;
  // The call carries no values, only the news that there are some. Nothing of the slot is read
  // after it, so the delegate may end the monitoring from inside the call.
  m_monitorUnit.delegate()->onUpdated();
}

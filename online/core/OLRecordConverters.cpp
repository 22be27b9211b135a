/*
 * Converts records between the vehicle core's forms, the screens' forms and the CBN forms. Flat
 * records are zeroed and filled field by field; records with arrays are copied through NewArray
 * and CopyArray, which report lack of memory in a shared flag. A my-units list is checked by
 * UnitsShapeOk, then its units are copied, then its vehicle lists. The converters that allocate
 * answer 0 on success, -4 for unusable arguments and -1 for a failure on the way, after freeing
 * the half-built record. Old arrays of a target are overwritten, not freed, so a used record has
 * to be freed before it is filled again.
 */
#include "online/core/OLRecordConverters.h"

#include "core/samples/SeriesStat.h"

#include <cstring>
#include <new>

#include "online/core/OLTextTools.h"
#include "systemlib/system/systemapi.h"

namespace {

// A zeroed array of count elements; null for count 0 and when memory is out
// (*ok turns false then).
template <class T>
T* NewArray(int32_t count, bool* ok)
{
    // Count 0 is an ordinary case, not a failure: null comes back and *ok stays as it was.
    if (count <= 0) {
        return nullptr;
    }
    // The trailing () zeroes the elements. Arrays of pointers depend on it: entries not filled yet
    // are null, so the free functions can delete[] them.
    T* out = new (std::nothrow) T[static_cast<size_t>(count)]();
    // The flag is only ever lowered, so a caller can make several arrays in a row and test it once
    // at the end.
    if (out == nullptr) {
        *ok = false;
    }
    return out;
}

// A new array holding copies of count elements of src; null for an empty or missing source.
template <class T>
T* CopyArray(const T* src, int32_t count, bool* ok)
{
    // A missing source with a count above 0 gives null without lowering *ok; for my-units lists
    // UnitsShapeOk rules that case out beforehand.
    if (src == nullptr || count <= 0) {
        return nullptr;
    }
    T* out = NewArray<T>(count, ok);
    if (out != nullptr) {
        // The bytes are copied as they are, so T has to be a plain record that owns no pointers.
        std::memcpy(static_cast<void*>(out), static_cast<const void*>(src), sizeof(T) * static_cast<size_t>(count));
    }
    return out;
}

// Length of a narrow path within its 512 bytes; 512 when it has no terminator there.
size_t PathLen(const char* path) { return path == nullptr ? 0 : strnlen(path, SYS_MAX_PATH); }

// Copies a 512-byte path; one without a terminator within 512 bytes is stored empty.
void CopyPath(char* dst, const char* src)
{
    // Zeroing first supplies the terminator. A path of 511 bytes is copied and keeps one zero
    // behind it; at 512 no terminator was found and dst stays empty, as it does for a null src.
    std::memset(dst, 0, SYS_MAX_PATH);
    size_t len = PathLen(src);
    if (len > 0 && len < static_cast<size_t>(SYS_MAX_PATH)) {
        std::memcpy(dst, src, len);
    }
}

// The shape both forms of a my-units list share: counts and the arrays they
// count. A list is consistent when no count is negative and every counted
// array is there.
bool UnitsShapeOk(int32_t n, const void* ids, const void* states, const void* contents, const void* idx, int32_t m,
                  const void* vehicleIds, const int32_t* lengths, const _taguuid_t* const* lists)
{
    if (n < 0 || m < 0) {
        return false;
    }
    // The pointers come untyped so that one check serves both the CBN and the core form. With a
    // count of 0 they may be null.
    if (n > 0 && (ids == nullptr || states == nullptr || contents == nullptr || idx == nullptr)) {
        return false;
    }
    if (m > 0 && (vehicleIds == nullptr || lengths == nullptr || lists == nullptr)) {
        return false;
    }
    // With lengths {2, 0} the second list may be null, but a null first list makes the whole
    // record unusable.
    for (int32_t j = 0; j < m; ++j) {
        if (lengths[j] < 0 || (lengths[j] > 0 && lists[j] == nullptr)) {
            return false;
        }
    }
    return true;
}

// Copies the vehicle part (ids, list lengths, lists) of a my-units list.
bool CopyVehicleLists(int32_t m, const _taguuid_t* ids, const int32_t* lengths, const _taguuid_t* const* lists,
                      int32_t* outCount, _taguuid_t** outIds, int32_t** outLengths, _taguuid_t*** outLists)
{
    bool ok = true;
    *outCount = m;
    *outIds = CopyArray(ids, m, &ok);
    *outLengths = CopyArray(lengths, m, &ok);
    *outLists = NewArray<_taguuid_t*>(m, &ok);
    if (!ok) {
        return false;
    }
    // On false the outputs stay partly filled and the caller has to free the whole record. The
    // count is already set and the lists not reached are null, so the free functions can walk all
    // of them.
    for (int32_t j = 0; j < m; ++j) {
        (*outLists)[j] = CopyArray(lists[j], lengths[j], &ok);
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Writes a unit's content to path: a file pack is copied, a memory pack written whole.
bool WriteUnitContent(const Obd2Core::tagDataPack_t& pack, const char* path)
{
    if (pack.isFile != 0) {
        size_t len = PathLen(pack.path);
        if (len == 0 || len >= static_cast<size_t>(SYS_MAX_PATH)) {
            return false;
        }
        return SysCopyFile(pack.path, path) == 0;
    }
    // An empty memory pack is valid and gives an empty file; its data may be null because the
    // write is then skipped.
    if (pack.mem.size < 0 || (pack.mem.size > 0 && pack.mem.data == nullptr)) {
        return false;
    }
    FILE* f = SysFOpen(path, "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = pack.mem.size == 0 || SysFWrite(pack.mem.data, pack.mem.size, f) == pack.mem.size;
    // Closing can still fail while buffered bytes are flushed, so its result counts as much as
    // that of the write.
    if (SysFClose(f) != 0) {
        ok = false;
    }
    // A partly written file could pass for a complete unit, so it is removed.
    if (!ok) {
        SysDeleteFile(path);
    }
    return ok;
}

} // namespace

// A kind outside the known range becomes 0, integer: 3 stays 3, 7 turns into 0.
int OLValueKindToIF(int kind) { return (kind >= MONITOR_VALUE_INT && kind <= MONITOR_VALUE_POINT) ? kind : 0; }

void OLMonitorItemToIF(const tagMonitorItem_t* src, tagOLMonitorItem_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    dst->itemId = src->iItemId;
    dst->kind = OLValueKindToIF(src->iKind);
    // The screens' name has 32 units against 64 in the core, so a longer title cannot arrive
    // whole.
    OLWcsCopyBounded(dst->name, 32, src->szTitle, 64);
    OLWcsCopyBounded(dst->unit, 16, src->szUnit, 16);
}

void OLMonitorValueToIF(const tagMonitorValue_t* src, tagOLMonitorValue_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    switch (src->iKind) {
    case MONITOR_VALUE_INT:
    case MONITOR_VALUE_ENUM:
    case MONITOR_VALUE_TIME:
        dst->kind = src->iKind;
        dst->iValue = src->iValue;
        break;
    case MONITOR_VALUE_REAL:
        dst->kind = src->iKind;
        dst->dValue = src->dValue;
        break;
    case MONITOR_VALUE_POINT:
        dst->kind = src->iKind;
        dst->ptValue = src->ptValue;
        break;
    // An unknown kind leaves the zeroed record, which reads as integer 0.
    default:
        break;
    }
}

void OLMonitorValueFromIF(const tagOLMonitorValue_t* src, tagMonitorValue_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    // Unlike in the other direction, the kind is stored before the switch: an unknown one goes
    // through unchanged, with its value places zero.
    dst->iKind = src->kind;
    switch (src->kind) {
    case MONITOR_VALUE_INT:
    case MONITOR_VALUE_ENUM:
    case MONITOR_VALUE_TIME:
        dst->iValue = src->iValue;
        break;
    case MONITOR_VALUE_REAL:
        dst->dValue = src->dValue;
        break;
    case MONITOR_VALUE_POINT:
        dst->ptValue = src->ptValue;
        break;
    default:
        break;
    }
}

void OLMonitorItemValueToIF(const tagMonitorItemValue_t* src, tagOLMonitorItemValue_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    // The full 512 units are copied without looking for a terminator, so szText must be at least
    // as large as text.
    std::memcpy(dst->text, src->szText, sizeof(dst->text));
    OLMonitorValueToIF(&src->stValue, &dst->value);
}

int OLMonitorValueSamplesToIF(const tagMonitorValueSamples_t* src, tagOLMonitorValueSamples_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return -4;
    }
    std::memset(dst, 0, sizeof(*dst));
    if (src->nCount < 0) {
        return -4;
    }
    bool ok = true;
    int32_t n = src->nCount;
    dst->kind = OLValueKindToIF(static_cast<int>(src->uKind));
    dst->beginTime = src->nBeginTime;
    dst->count = n;
    dst->beginTimes = CopyArray(src->pBegins, n, &ok);
    dst->endTimes = CopyArray(src->pEnds, n, &ok);
    // The switch looks at the source's kind, not the mapped one. Kind 7 gives kind 0 and the times
    // but no iValues, so a reader has to test the value array for null even when count is above 0.
    switch (src->uKind) {
    case MONITOR_VALUE_INT:
    case MONITOR_VALUE_ENUM:
    case MONITOR_VALUE_TIME:
        dst->iValues = CopyArray(static_cast<const int32_t*>(src->pValues), n, &ok);
        break;
    case MONITOR_VALUE_REAL:
        dst->dValues = CopyArray(static_cast<const double*>(src->pValues), n, &ok);
        break;
    case MONITOR_VALUE_POINT:
        dst->ptValues = CopyArray(static_cast<const tagPoint_t*>(src->pValues), n, &ok);
        break;
    default:
        break;
    }
    // One test covers every copy above; arrays that were not made are null, which delete[]
    // accepts.
    if (!ok) {
        OLFreeMonitorValueSamples(dst);
        return -1;
    }
    return 0;
}

// Series in the core's form go back to the core's own function; OLFreeMonitorValueSamples takes
// the screens' form only.
void OLFreeCoreValueSamples(tagMonitorValueSamples_t* samples)
{
    Obd2Core::FreeMonitorValueSamples(samples);
}

void OLFreeMonitorValueSamples(tagOLMonitorValueSamples_t* samples)
{
    if (samples == nullptr) {
        return;
    }
    delete[] samples->beginTimes;
    delete[] samples->endTimes;
    delete[] samples->iValues;
    delete[] samples->dValues;
    delete[] samples->ptValues;
    std::memset(samples, 0, sizeof(*samples));
}

void OLStatPartitionFromIF(const tagOLMonitorItemPartitionParam_t* src, tagMonitorPartitionParam_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    dst->uHasLower = static_cast<uint32_t>(src->hasLower);
    dst->uHasUpper = static_cast<uint32_t>(src->hasUpper);
    // Both bounds are converted whatever the flags say; a side whose flag is 0 still carries its
    // value along.
    OLMonitorValueFromIF(&src->lower, &dst->stLower);
    OLMonitorValueFromIF(&src->upper, &dst->stUpper);
    dst->uLowerOpen = static_cast<uint32_t>(src->lowerOpen);
    dst->uUpperOpen = static_cast<uint32_t>(src->upperOpen);
}

void OLMeterStatValueToIF(const tagGeoImportantPoi_t* src, tagOLGeoImportantPoi_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    dst->pos = src->stPos;
    OLMonitorValueToIF(&src->stValue, &dst->value);
}

void OLCoreUnitIdxFromCBN(const tagOLCBNUnitIdx_t* src, Obd2Core::tagUnitSyncIdx_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    dst->uuid = src->unitId;
    OLWcsCopyBounded(dst->title, 64, src->title, 32);
    // The size is taken from dst, and the reverse function does the same, so the two desc arrays
    // must keep equal sizes.
    std::memcpy(dst->desc, src->desc, sizeof(dst->desc));
    // The casts keep the bits: a model of -1 becomes 4294967295 here and -1 again in
    // OLCBNUnitIdxFromCore.
    dst->vehicleType = static_cast<uint32_t>(src->vehicleModel);
    dst->version = static_cast<uint32_t>(src->version);
    dst->parentUuid = src->parentId;
    dst->parentVersion = static_cast<uint32_t>(src->parentVersion);
}

void OLCBNUnitIdxFromCore(const Obd2Core::tagUnitSyncIdx_t* src, tagOLCBNUnitIdx_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    dst->unitId = src->uuid;
    OLWcsCopyBounded(dst->title, 32, src->title, 64);
    std::memcpy(dst->desc, src->desc, sizeof(dst->desc));
    dst->vehicleModel = static_cast<int32_t>(src->vehicleType);
    dst->version = static_cast<int32_t>(src->version);
    dst->parentId = src->parentUuid;
    dst->parentVersion = static_cast<int32_t>(src->parentVersion);
}

int OLCopyCBNMyUnits(const tagOLCBNMyUnits_t* src, tagOLCBNMyUnits_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return -4;
    }
    // dst is cleared before src is read, so the two must be different records.
    std::memset(dst, 0, sizeof(*dst));
    if (!UnitsShapeOk(src->unitCount, src->unitIds, src->unitStates, src->unitFiles, src->unitIdx,
                      src->vehicleCount, src->vehicleIds, src->listLengths, src->lists)) {
        return -4;
    }
    bool ok = true;
    int32_t n = src->unitCount;
    dst->unitCount = n;
    dst->unitIds = CopyArray(src->unitIds, n, &ok);
    dst->unitStates = CopyArray(src->unitStates, n, &ok);
    dst->unitIdx = CopyArray(src->unitIdx, n, &ok);
    dst->unitFiles = NewArray<char*>(n, &ok);
    // Testing ok first keeps the loop away from unitFiles when that array could not be made.
    for (int32_t i = 0; ok && i < n; ++i) {
        dst->unitFiles[i] = NewArray<char>(SYS_MAX_PATH, &ok);
        if (ok) {
            CopyPath(dst->unitFiles[i], src->unitFiles[i]);
        }
    }
    // After a failure the vehicle part is skipped; it is still zero from the start, so the free
    // function finds no lists there.
    if (!ok || !CopyVehicleLists(src->vehicleCount, src->vehicleIds, src->listLengths, src->lists,
                                 &dst->vehicleCount, &dst->vehicleIds, &dst->listLengths, &dst->lists)) {
        OLFreeCBNMyUnits(dst);
        return -1;
    }
    return 0;
}

void OLFreeCBNMyUnits(tagOLCBNMyUnits_t* units)
{
    if (units == nullptr) {
        return;
    }
    // Inner arrays go first, while the outer arrays and counts still lead to them. An outer array
    // can be null with a count above 0 when a copy stopped midway.
    if (units->unitFiles != nullptr) {
        for (int32_t i = 0; i < units->unitCount; ++i) {
            delete[] units->unitFiles[i];
        }
    }
    if (units->lists != nullptr) {
        for (int32_t j = 0; j < units->vehicleCount; ++j) {
            delete[] units->lists[j];
        }
    }
    delete[] units->unitIds;
    delete[] units->unitStates;
    delete[] units->unitFiles;
    delete[] units->unitIdx;
    delete[] units->vehicleIds;
    delete[] units->listLengths;
    delete[] units->lists;
    std::memset(units, 0, sizeof(*units));
}

int OLCoreMyUnitsFromCBN(const tagOLCBNMyUnits_t* src, Obd2Core::tagUnitMgrSyncInfo_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return -4;
    }
    std::memset(dst, 0, sizeof(*dst));
    if (!UnitsShapeOk(src->unitCount, src->unitIds, src->unitStates, src->unitFiles, src->unitIdx,
                      src->vehicleCount, src->vehicleIds, src->listLengths, src->lists)) {
        return -4;
    }
    bool ok = true;
    int32_t n = src->unitCount;
    dst->unitCount = n;
    dst->unitUuids = CopyArray(src->unitIds, n, &ok);
    dst->attrs = CopyArray(src->unitStates, n, &ok);
    dst->packs = NewArray<Obd2Core::tagDataPack_t>(n, &ok);
    dst->idxItems = NewArray<Obd2Core::tagUnitSyncIdx_t>(n, &ok);
    for (int32_t i = 0; ok && i < n; ++i) {
        // Only the path is handed over, not the content, so the file has to stay in place for as
        // long as the pack is read.
        dst->packs[i].isFile = 1;
        CopyPath(dst->packs[i].path, src->unitFiles[i]);
        OLCoreUnitIdxFromCBN(&src->unitIdx[i], &dst->idxItems[i]);
    }
    if (!ok || !CopyVehicleLists(src->vehicleCount, src->vehicleIds, src->listLengths, src->lists,
                                 &dst->vehicleCount, &dst->vehicleUuids, &dst->vehicleUnitCounts,
                                 &dst->vehicleUnits)) {
        // The arrays made here with new[] go to the core's free function, so both sides have to
        // agree on how they are allocated.
        OLFreeCoreMyUnits(dst);
        return -1;
    }
    return 0;
}

int OLCBNMyUnitsFromCore(const char* folder, const char* fmt, const Obd2Core::tagUnitMgrSyncInfo_t* src,
                         tagOLCBNMyUnits_t* dst)
{
    if (folder == nullptr || fmt == nullptr || src == nullptr || dst == nullptr) {
        return -4;
    }
    std::memset(dst, 0, sizeof(*dst));
    if (!UnitsShapeOk(src->unitCount, src->unitUuids, src->attrs, src->packs, src->idxItems, src->vehicleCount,
                      src->vehicleUuids, src->vehicleUnitCounts, src->vehicleUnits)) {
        return -4;
    }
    bool ok = true;
    int32_t n = src->unitCount;
    dst->unitCount = n;
    dst->unitIds = CopyArray(src->unitUuids, n, &ok);
    dst->unitStates = CopyArray(src->attrs, n, &ok);
    dst->unitIdx = NewArray<tagOLCBNUnitIdx_t>(n, &ok);
    dst->unitFiles = NewArray<char*>(n, &ok);
    int result = ok ? 0 : -1;
    for (int32_t i = 0; result == 0 && i < n; ++i) {
        char path[SYS_MAX_PATH];
        SysMakeUuidPath(folder, fmt, &src->unitUuids[i], path);
        // An empty path means folder and name did not fit: writing anywhere
        // else (the folder itself, a shorter name) would be wrong.
        if (path[0] == '\0' || !WriteUnitContent(src->packs[i], path)) {
            // If the second of three units fails here, unitFiles[0] holds a path and the other two
            // entries are null, so the cleanup below can treat all three alike.
            result = -1;
            break;
        }
        dst->unitFiles[i] = NewArray<char>(SYS_MAX_PATH, &ok);
        if (!ok) {
            result = -1;
            break;
        }
        CopyPath(dst->unitFiles[i], path);
        OLCBNUnitIdxFromCore(&src->idxItems[i], &dst->unitIdx[i]);
    }
    if (result == 0 && !CopyVehicleLists(src->vehicleCount, src->vehicleUuids, src->vehicleUnitCounts,
                                         src->vehicleUnits, &dst->vehicleCount, &dst->vehicleIds,
                                         &dst->listLengths, &dst->lists)) {
        result = -1;
    }
    // This releases memory only; content files already written stay in the folder.
    if (result != 0) {
        OLFreeCBNMyUnits(dst);
    }
    return result;
}

void OLFreeCoreMyUnits(Obd2Core::tagUnitMgrSyncInfo_t* units) { Obd2Core::FreeUnitMgrSyncInfo(units); }

// Both sides need at least 6 bytes and must not overlap; the untyped pointers give the compiler
// nothing to check. If either is null, dst is left as it was.
void OLCopyDate6(const void* src, void* dst)
{
    if (src != nullptr && dst != nullptr) {
        std::memcpy(dst, src, 6);
    }
}

void OLCopyMonitorItem104(const tagOLMonitorItem_t* src, tagOLMonitorItem_t* dst)
{
    if (src != nullptr && dst != nullptr) {
        std::memcpy(dst, src, sizeof(*dst));
    }
}

void OLCopyPhoneData48(const void* src, void* dst)
{
    if (src != nullptr && dst != nullptr) {
        std::memcpy(dst, src, 48);
    }
}

// The size is fixed at 72 bytes, so a change to the record's layout has to be followed here by
// hand.
void OLCopyPosInfo(const void* src, void* dst)
{
    if (src != nullptr && dst != nullptr) {
        std::memcpy(dst, src, 72);
    }
}

// These four pass numbers through as they are; an unknown kind is not turned into 0 as
// OLValueKindToIF does.
int OLRetToIF(int ret) { return ret; }
int OLTimeSpanKindFromIF(int kind) { return kind; }
int OLStatKindFromIF(int kind) { return kind; }
int OLPosCapabilityFromIF(int bits) { return bits; }

/*
 * Supplies the helpers for owned login arrays, account names and network requests. The record
 * functions replace or free what the record owns, the name functions work within fixed 64-unit
 * fields, and OLSendAction yields the ids that COLDeferredCancel later collects and cancels.
 */
#include "online/accounts/OLAccountTools.h"

#include <new>

#include "core/foundation/UnitMgrSyncInfo.h"
#include "online/core/OLRecordConverters.h"
#include "online/core/OLSafeName.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLCBNRecordHelpers.h"
#include "online/core/net/OLNewActionID.h"
#include "systemlib/system/systemapi.h"

const char16_t kOLDefaultAccount[] = u"TessavroneDef";

void OLFreeUserLoginResult(tagOLUserLoginResult_t* record)
{
    if (record == nullptr) {
        return;
    }
    delete[] record->vehicles;
    OLFreeUserEncourageStatusInfo(&record->encourage);
    OLFreeCoreMyUnits(&record->viUnits.list);
    OLFreeCoreMyUnits(&record->diagUnits.list);
    OLFreeCoreMyUnits(&record->warnUnits.list);
    // Zeroing leaves vehicles null, so a later OLSetLoginVehicles does not delete the same array
    // twice.
    SysMemSet(record, 0, sizeof(*record));
}

int OLSetLoginVehicles(tagOLUserLoginResult_t* record, int count, const tagOLCBNVehicleInfo_t* vehicles)
{
    // The old array goes before the copy is made, so the source must not be the record's own
    // array, and the field must be null or owned on entry.
    delete[] record->vehicles;
    record->vehicles = nullptr;
    record->vehicleCount = 0;
    if (count < 1 || vehicles == nullptr) {
        return 0;
    }
    record->vehicles = new (std::nothrow) tagOLCBNVehicleInfo_t[count];
    if (record->vehicles == nullptr) {
        return -1;
    }
    SysMemCpy(record->vehicles, vehicles, sizeof(tagOLCBNVehicleInfo_t) * static_cast<size_t>(count));
    // Set only after the copy, so a failed allocation leaves a count of 0 with a null array.
    record->vehicleCount = count;
    return 0;
}

int OLIsSafeAccountName(const char16_t* name)
{
    if (name == nullptr || name[0] == 0 || name[0] == u'.') {
        return 0;  // empty, ".", ".." and hidden names alike
    }
    for (int i = 0; i < 64; ++i) {
        char16_t c = name[i];
        if (c == 0) {
            break;
        }
        if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\') {
            return 0;
        }
        // A 63-unit name has its terminator at index 63 and leaves the loop above; a 64th non-zero
        // unit lands here.
        if (i == 63) {
            return 0;  // no terminator within the account field
        }
    }
    // The name becomes a folder through its GBK bytes: only a name that
    // converts whole, without a separator byte, gets one of its own.
    char gbk[64];
    return OLSafeNameToGBK(name, 64, gbk, sizeof(gbk)) == 0 ? 1 : 0;
}

int OLSameAccount(const char16_t* a, const char16_t* b)
{
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    // "ab" and "abc" differ at index 2, where 0 meets 'c'. Names equal through all 64 units match
    // without a terminator.
    for (int i = 0; i < 64; ++i) {
        if (a[i] != b[i]) {
            return 0;
        }
        if (a[i] == 0) {
            return 1;
        }
    }
    return 1;
}

void OLCopyName(char16_t* dst, int units, const char16_t* src)
{
    SysMemSet(dst, 0, sizeof(char16_t) * static_cast<size_t>(units));
    if (src == nullptr) {
        return;
    }
    // Stopping at units - 1 keeps the last zero from the fill: with units 4, "abcde" becomes
    // "abc".
    for (int i = 0; i < units - 1 && src[i] != 0; ++i) {
        dst[i] = src[i];
    }
}

unsigned OLSendAction(IOLCBNAction* request, void* owner, OLCBNActionCallback callback)
{
    COLNetActionMgr* mgr = OLGetNetActionMgr();
    if (mgr == nullptr) {
        request->Release();
        return 0;
    }
    request->SetCallback(owner, callback);
    // The id is read before the hand-over, and the request is not touched after AddAction.
    unsigned id = request->GetID();
    mgr->AddAction(request);
    return id;
}

void COLDeferredCancel::Add(unsigned id)
{
    // 0 is what OLSendAction answers when nothing was sent, so there is nothing to cancel.
    if (id != 0) {
        m_ids.push_back(id);
    }
}

void COLDeferredCancel::Flush()
{
    COLNetActionMgr* mgr = OLGetNetActionMgr();
    if (mgr != nullptr) {
        for (unsigned id : m_ids) {
            mgr->CancelAction(id);
        }
    }
    // Cleared even without a manager, so those ids are dropped instead of being kept for a later
    // Flush.
    m_ids.clear();
}

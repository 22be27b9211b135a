/*
 * Gives TOLUnitFamily the types and static hooks it needs for warning units; COLMgrWarnUnit holds
 * the family built from them. The struct has no data, so what a hook needs comes in as an
 * argument. The picture members remain, but their action types are void and their hooks yield a
 * failure, null or an empty key.
 */
#pragma once
// The warning-unit member of the unit family (TOLUnitFamily.h): search,
// download and sync of the account's units, without pictures either way.
#include "online/accounts/OLWarnRecords.h"
#include "online/core/net/COLCBNActionWarningDownloadUnit.h"
#include "online/core/net/COLCBNActionWarningSearchUnit.h"
#include "online/core/net/COLCBNActionWarningUploadMyUnits.h"
#include "online/storage/IOLCBSMgrSinkWarn.h"

class IOLCBSMgrSink;
namespace Obd2Core {
class ICtrl;
class IUnitCtrlBase;
}

struct COLUnitKindWarn {
    using TCloudIdx = tagOLCBNUnitIdx_t;
    using TFoundInfo = tagOLWarnUnitIdxInfo_t;
    using TStorage = IOLCBSMgrSinkWarn;
    using TSearchAction = COLCBNActionWarningSearchUnit;
    using TPicAction = void;
    using TDownloadAction = COLCBNActionWarningDownloadUnit;
    using TUploadAction = COLCBNActionWarningUploadMyUnits;
    using TPicUploadAction = void;
    static constexpr bool kEmptySearchReplacesStored = false;

    static Obd2Core::IUnitCtrlBase* UnitCtrl(Obd2Core::ICtrl* core);
    static TStorage* Storage(IOLCBSMgrSink* storage);
    // The buffer's size is not passed along, so only the parameter name tells callers to provide
    // 512 chars.
    static int StagingUnitFile(const _taguuid_t* id, char* out512);
    static int StagingPicFile(const _taguuid_t* id, char* out512);
    static int SyncFolder(char* out512);
    static void StoreSearch(TStorage* storage, int sortKind, int searchTime, int count, const TCloudIdx* units,
                            const char* const* picPaths, const char* const* unitPaths);
    // Null when the storage has no item at that index. The storage itself must not be null, as for
    // StoreSearch.
    static const TCloudIdx* StoredAt(TStorage* storage, int index);
    static const char* StoredPicAt(TStorage* storage, int index);
    static const char16_t* PicKey(const TCloudIdx&) { return u""; }
    static constexpr int kPicKeyUnits = 0;
    static void FillFound(const TCloudIdx& unit, const char* picPath, uint32_t attr, TFoundInfo* out);
};

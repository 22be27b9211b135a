/*
 * Describes the diagnosis kind at compile time through type aliases, constants and static
 * functions; it has no data, so it is used as a type and needs no object. The aliases fix which
 * record, storage and network action types go together, and the functions work on exactly those
 * types. A changed TCloudIdx or TFoundInfo must still offer the fields that FillFound copies.
 */
#pragma once
// The diagnosis-unit member of the unit family (TOLUnitFamily.h): search with
// pictures, download and the synchronisation of the account's units; no
// picture upload.
#include "online/core/net/COLCBNActionDiagnoseDownloadUnit.h"
#include "online/core/net/COLCBNActionDiagnoseDownloadUnitPic.h"
#include "online/core/net/COLCBNActionDiagnoseSearchUnit.h"
#include "online/core/net/COLCBNActionDiagnoseUploadMyUnits.h"
#include "online/dashboards/OLDiagRecords.h"
#include "online/storage/IOLCBSMgrSinkDiag.h"

class IOLCBSMgrSink;
namespace Obd2Core {
class ICtrl;
class IUnitCtrlBase;
}

struct COLUnitKindDiag {
    using TCloudIdx = tagOLCBNUnitIdxWithPic_t;
    using TFoundInfo = tagOLDiagUnitIdxInfo_t;
    using TStorage = IOLCBSMgrSinkDiag;
    using TSearchAction = COLCBNActionDiagnoseSearchUnit;
    using TPicAction = COLCBNActionDiagnoseDownloadUnitPic;
    using TDownloadAction = COLCBNActionDiagnoseDownloadUnit;
    using TUploadAction = COLCBNActionDiagnoseUploadMyUnits;
    using TPicUploadAction = void;
    // StoreSearch does not look at this flag, so its caller has to test for an empty result before
    // calling it.
    static constexpr bool kEmptySearchReplacesStored = false;

    static Obd2Core::IUnitCtrlBase* UnitCtrl(Obd2Core::ICtrl* core);
    static TStorage* Storage(IOLCBSMgrSink* storage);
    static int StagingUnitFile(const _taguuid_t* id, char* out512);
    static int StagingPicFile(const _taguuid_t* id, char* out512);
    static int SyncFolder(char* out512);
    static void StoreSearch(TStorage* storage, int sortKind, int searchTime, int count, const TCloudIdx* units,
                            const char* const* picPaths, const char* const* unitPaths);
    static const TCloudIdx* StoredAt(TStorage* storage, int index);
    static const char* StoredPicAt(TStorage* storage, int index);
    // Hands back picName without copying it, so the record must outlive the key.
    static const char16_t* PicKey(const TCloudIdx& unit) { return unit.picName; }
    static constexpr int kPicKeyUnits = 64;
    static void FillFound(const TCloudIdx& unit, const char* picPath, uint32_t attr, TFoundInfo* out);
};

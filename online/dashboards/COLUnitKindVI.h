/*
 * Binds the meter-board kind's record, storage and action types to the static functions that
 * handle them, so that generic code can take the whole set as one type parameter. There is no
 * instance state, and the storage and core objects come in as arguments. Unlike the diagnosis
 * kind, TPicUploadAction names a real class here, so picture upload can be instantiated.
 */
#pragma once
// The meter-board member of the unit family (TOLUnitFamily.h): the only kind
// with all three workers and pictures both ways.
#include "online/core/net/COLCBNActionMBDownloadUnit.h"
#include "online/core/net/COLCBNActionMBDownloadUnitPic.h"
#include "online/core/net/COLCBNActionMBSearchUnit.h"
#include "online/core/net/COLCBNActionMBUploadMyUnitPic.h"
#include "online/core/net/COLCBNActionMBUploadMyUnits.h"
#include "online/dashboards/OLVIRecords.h"
#include "online/storage/IOLCBSMgrSinkVI.h"

class IOLCBSMgrSink;
namespace Obd2Core {
class ICtrl;
class IUnitCtrlBase;
}

struct COLUnitKindVI {
    using TCloudIdx = tagOLCBNUnitIdxWithPic_t;
    using TFoundInfo = tagOLVIUnitIdxInfo_t;
    using TStorage = IOLCBSMgrSinkVI;
    using TSearchAction = COLCBNActionMBSearchUnit;
    using TPicAction = COLCBNActionMBDownloadUnitPic;
    using TDownloadAction = COLCBNActionMBDownloadUnit;
    using TUploadAction = COLCBNActionMBUploadMyUnits;
    using TPicUploadAction = COLCBNActionMBUploadMyUnitPic;
    // False means that a search without results leaves the stored one in place; the caller of
    // StoreSearch applies this.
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
    // The pointer belongs to the record passed in, so a temporary must not be given here if the
    // key is kept.
    static const char16_t* PicKey(const TCloudIdx& unit) { return unit.picName; }
    static constexpr int kPicKeyUnits = 64;
    static void FillFound(const TCloudIdx& unit, const char* picPath, uint32_t attr, TFoundInfo* out);
};

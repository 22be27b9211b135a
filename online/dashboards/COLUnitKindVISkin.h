#pragma once
// The skin member of the unit family (TOLUnitFamily.h): a paged search with
// pictures and the download of one shared skin; skins have no sync worker,
// and a search that found nothing still replaces the stored one.
#include "online/core/net/COLCBNActionMBDownloadSkin.h"
#include "online/core/net/COLCBNActionMBDownloadSkinPic.h"
#include "online/core/net/COLCBNActionMBSearchSkin.h"
#include "online/dashboards/OLVISkinRecords.h"
#include "online/storage/IOLCBSMgrSinkVISkin.h"

class IOLCBSMgrSink;
namespace Obd2Core {
class ICtrl;
class IUnitCtrlBase;
}

struct COLUnitKindVISkin {
    using TCloudIdx = tagOLCBNUnitIdxWithPic_t;
    using TFoundInfo = tagOLVISkinIdxInfo_t;
    using TStorage = IOLCBSMgrSinkVISkin;
    using TSearchAction = COLCBNActionMBSearchSkin;
    using TPicAction = COLCBNActionMBDownloadSkinPic;
    using TDownloadAction = COLCBNActionMBDownloadSkin;
    using TUploadAction = void;
    using TPicUploadAction = void;
    static constexpr bool kEmptySearchReplacesStored = true;

    static Obd2Core::IUnitCtrlBase* UnitCtrl(Obd2Core::ICtrl* core);
    static TStorage* Storage(IOLCBSMgrSink* storage);
    static int StagingUnitFile(const _taguuid_t* id, char* out512);
    static int StagingPicFile(const _taguuid_t* id, char* out512);
    static int SyncFolder(char* out512);
    static void StoreSearch(TStorage* storage, int sortKind, int searchTime, int count, const TCloudIdx* units,
                            const char* const* picPaths, const char* const* unitPaths);
    static const TCloudIdx* StoredAt(TStorage* storage, int index);
    static const char* StoredPicAt(TStorage* storage, int index);
    static const char16_t* PicKey(const TCloudIdx& unit) { return unit.picName; }
    static constexpr int kPicKeyUnits = 64;
    // Skins carry no attribute in their index record.
    static void FillFound(const TCloudIdx& unit, const char* picPath, uint32_t attr, TFoundInfo* out);
};

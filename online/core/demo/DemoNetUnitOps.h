#pragma once
// What the meter-board, diagnosis-unit and warning-unit workers do alike on
// the shared unit lists and the accounts' own-unit files.
#include <cstring>
#include <vector>

#include "online/core/OLRecordConverters.h"
#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/demo/CDemoNetMyUnitDataMgr.h"
#include "online/core/demo/CDemoNetUnitDownloads.h"
#include "online/core/demo/DemoNetFiles.h"
#include "online/core/demo/TDemoNetUnitDataMgr.h"

namespace DemoNetUnitOps {

// How an upload treats the picture name of a unit already in the shared list.
enum EPicRule { kPicNone, kPicKeepOld, kPicClear };

inline int OwnUnitFile(CDemoNetMgr* mgr, int kind, char* out512)
{
    static const char* const kFolder[4] = {"viskin", "viunit", "diagunit", "warnunit"};
    return DemoNetFormatPath(out512, "%s%s/my_unit.db", mgr->GetCurUserPath(), kFolder[kind]);
}

// The shared store is one for every demo account and its reads touch no
// account's files: a search and the downloads of a shared unit or picture
// answer without a signed-in account too, as the app's store is open before
// anyone signs in. Only the own-unit requests below need the account.
template <class T, class TReq>
void Search(CDemoNetMgr* mgr, int kind, TReq* req)
{
    char list[512];
    TDemoNetUnitDataMgr<T> units;
    if (mgr->GetUnitListFile(kind, list) == 0) {
        units.Load(list);
    }
    CDemoNetUnitDownloads downloads;
    if (mgr->GetUnitDownloadsFile(kind, list) == 0) {
        downloads.Load(list);
    }
    std::vector<T> page;
    int total = 0;
    units.Search(req->GetOffset(), req->GetSortType(), req->GetCount(), page, &total, &downloads);
    req->SetResult(0, total, static_cast<int>(page.size()), page.empty() ? nullptr : page.data());
}

template <class TReq>
void DownloadFile(CDemoNetMgr* mgr, int kind, TReq* req)
{
    char src[512];
    if (mgr->GetUnitFile(kind, req->GetUnitID(), src) != 0) {
        req->SetResult(-17);
        return;
    }
    const int code = DemoNetCopyOut(src, req->GetDstFile());
    // Each download that arrived counts for the most-downloaded order.
    char counts[512];
    if (code == 0 && mgr->GetUnitDownloadsFile(kind, counts) == 0) {
        CDemoNetUnitDownloads downloads;
        downloads.Load(counts);
        downloads.Add(req->GetUnitID());
        downloads.Save(counts);
    }
    req->SetResult(code);
}

// An unsafe picture name counts as a picture that does not exist.
template <class TReq>
void DownloadPic(CDemoNetMgr* mgr, int kind, TReq* req)
{
    char src[512];
    if (mgr->GetUnitPicFile(kind, req->GetPicName(), src) != 0) {
        req->SetResult(-17);
        return;
    }
    req->SetResult(DemoNetCopyOut(src, req->GetDstFile()));
}

template <class TReq>
void SyncTime(CDemoNetMgr* mgr, int kind, TReq* req)
{
    char file[512];
    if (!mgr->HasCurUser() || OwnUnitFile(mgr, kind, file) != 0) {
        req->SetResult(-7, 0);
        return;
    }
    CDemoNetMyUnitDataMgr own;
    own.Load(file);
    req->SetResult(0, own.GetSyncTime());
}

inline void FromShared(const tagOLCBNUnitIdxWithPic_t& in, tagOLCBNUnitIdx_t* out)
{
    std::memset(out, 0, sizeof(*out));
    out->unitId = in.unitId;
    std::memcpy(out->title, in.title, sizeof(out->title));
    std::memcpy(out->desc, in.desc, sizeof(out->desc));
    out->vehicleModel = in.vehicleModel;
    out->version = in.version;
    out->parentId = in.parentId;
    out->parentVersion = in.parentVersion;
}
inline void FromShared(const tagOLCBNUnitIdx_t& in, tagOLCBNUnitIdx_t* out) { *out = in; }

// The own-unit list with, per unit, the path of its shared unit file and its
// index record as the shared list holds it (a unit the list lacks gets a
// record with only its id): requesters take a list only with its records.
template <class T, class TReq>
void DownloadMyUnits(CDemoNetMgr* mgr, int kind, TReq* req)
{
    char file[512];
    if (!mgr->HasCurUser() || OwnUnitFile(mgr, kind, file) != 0) {
        req->SetResult(-7, nullptr);
        return;
    }
    CDemoNetMyUnitDataMgr own;
    own.Load(file);
    char list[512];
    TDemoNetUnitDataMgr<T> shared;
    if (mgr->GetUnitListFile(kind, list) == 0) {
        shared.Load(list);
    }
    tagOLCBNMyUnits_t units;
    own.FillTo(&units, [&](const _taguuid_t* id, char* out) { mgr->GetUnitFile(kind, id, out); });
    if (units.unitCount > 0) {
        units.unitIdx = new tagOLCBNUnitIdx_t[static_cast<size_t>(units.unitCount)];
        for (int32_t i = 0; i < units.unitCount; ++i) {
            std::memset(&units.unitIdx[i], 0, sizeof(tagOLCBNUnitIdx_t));
            units.unitIdx[i].unitId = units.unitIds[i];
            int at = shared.Find(&units.unitIds[i]);
            if (at >= 0) {
                FromShared(shared.At(at).record, &units.unitIdx[i]);
            }
        }
    }
    req->SetResult(0, &units);
    OLFreeCBNMyUnits(&units);
}

inline void ToShared(const tagOLCBNUnitIdx_t& in, tagOLCBNUnitIdxWithPic_t* out)
{
    std::memset(out, 0, sizeof(*out));
    out->unitId = in.unitId;
    std::memcpy(out->title, in.title, sizeof(out->title));
    std::memcpy(out->desc, in.desc, sizeof(out->desc));
    out->vehicleModel = in.vehicleModel;
    out->version = in.version;
    out->parentId = in.parentId;
    out->parentVersion = in.parentVersion;
}
inline void ToShared(const tagOLCBNUnitIdx_t& in, tagOLCBNUnitIdx_t* out) { *out = in; }
inline void KeepPic(const tagOLCBNUnitIdxWithPic_t& old, tagOLCBNUnitIdxWithPic_t* rec)
{
    std::memcpy(rec->picName, old.picName, sizeof(rec->picName));
}
inline void KeepPic(const tagOLCBNUnitIdx_t&, tagOLCBNUnitIdx_t*) {}

// The account's own units become its list; units whose state is 2 or 5 are
// shared with every demo account. A unit file that cannot be copied fails the
// upload (-1) before any list is written.
template <class T, class TReq>
void UploadMyUnits(CDemoNetMgr* mgr, int kind, EPicRule picRule, TReq* req)
{
    char own[512];
    char list[512];
    if (!mgr->HasCurUser() || OwnUnitFile(mgr, kind, own) != 0) {
        req->SetResult(-7, 0);
        return;
    }
    const tagOLCBNMyUnits_t* in = req->GetMyUnits();
    CDemoNetMyUnitDataMgr state;
    if (in == nullptr || state.SetFrom(in) != 0
        || (in->unitCount > 0 && (in->unitFiles == nullptr || in->unitIdx == nullptr))
        || mgr->GetUnitListFile(kind, list) != 0) {
        req->SetResult(-4, 0);
        return;
    }
    TDemoNetUnitDataMgr<T> shared;
    shared.Load(list);
    for (int32_t i = 0; i < in->unitCount; ++i) {
        char dst[512];
        if (mgr->GetUnitFile(kind, &in->unitIds[i], dst) != 0 || in->unitFiles[i] == nullptr
            || SysCopyFile(in->unitFiles[i], dst) != 0) {
            req->SetResult(-1, 0);
            return;
        }
        T rec;
        ToShared(in->unitIdx[i], &rec);
        // The list is keyed by the unit id the list gives.
        std::memcpy(&rec, &in->unitIds[i], sizeof(_taguuid_t));
        int at = shared.Find(&in->unitIds[i]);
        if (at < 0) {
            shared.AddUnit(rec);
            at = shared.GetCount() - 1;
        } else {
            if (picRule == kPicKeepOld) {
                KeepPic(shared.At(at).record, &rec);
            }
            shared.UpdateUnit(rec);
        }
        int32_t s = in->unitStates[i];
        shared.At(at).shared = (s == 2 || s == 5) ? 1u : 0u;
    }
    int32_t now = SysGetTime();
    state.SetSyncTime(now);
    if (!shared.Save(list) || !state.Save(own)) {
        req->SetResult(-1, 0);
        return;
    }
    req->SetResult(0, now);
}

}  // namespace DemoNetUnitOps

/*
 * Gives C callers plain functions over two C++ managers, one for the account's skins and one for
 * the skin lists of vehicles. Each function wraps one manager call in a lambda and hands it to
 * Skins or Vehicles, which look up the manager and return the call's code. Search and download
 * each run between a begin and an end call, and each such pair shares one stored wrapper id, so
 * the end call can find what the begin call set up.
 */
#include "online/dashboards/OLVISkinApi.h"

#include "online/accounts/OLFlatWrapperCall.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/COLSearchSinkWrapper.h"
#include "online/dashboards/IOLIFVIMgr.h"
#include "online/dashboards/IOLIFVISkinMgr.h"
#include "online/dashboards/IOLIFVIVehicleSkinMgr.h"

namespace {

// Wrapper ids of the running search and download (0: none).
int g_searchWrapperId = 0;
// Separate from the search id, so ending a search does not touch the id of a running download.
int g_downloadWrapperId = 0;

// Follows GetVIMgr and then GetVISkinMgr to reach the manager passed to call. The lambdas capture
// their arguments by reference, so call has to run before this returns and must not be stored.
template <class TCall>
int Skins(TCall&& call)
{
    // Held for the call: a release waits for it (COLCtrlLease.h).
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetVIMgr, &IOLIFVIMgr::GetVISkinMgr);
}

// Same path as Skins except for the last getter.
template <class TCall>
int Vehicles(TCall&& call)
{
    // Held for the call: a release waits for it (COLCtrlLease.h).
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetVIMgr, &IOLIFVIMgr::GetVIVehicleSkinMgr);
}

}  // namespace

int OLVISkinGetSkinCnt(int* out)
{
    return Skins([&](IOLIFVISkinMgr* f) { return f->GetSkinCnt(out); });
}

int OLVISkinGetSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out)
{
    return Skins([&](IOLIFVISkinMgr* f) { return f->GetSkinIdxInfoAtIdx(position, out); });
}

int OLVISkinGetSkinIdxInfo(const _taguuid_t* id, tagOLVISkinIdxInfo_t* out)
{
    return Skins([&](IOLIFVISkinMgr* f) { return f->GetSkinIdxInfo(id, out); });
}

int OLVISkinGetSkinInfo(const _taguuid_t* id, tagOLVISkinInfo_t* out)
{
    return Skins([&](IOLIFVISkinMgr* f) { return f->GetSkinInfo(id, out); });
}

// The C sink is not given to the manager directly: OLFlatBegin supplies a COLSearchSinkWrapper for
// it, and the manager is handed that wrapper.
int OLVISkinBeginSearchSkins(int sortKind, int pageSize, const tagOLIFSearchSink_t* sink)
{
    return Skins([&](IOLIFVISkinMgr* f) {
        return OLFlatBegin<COLSearchSinkWrapper>(&g_searchWrapperId, sink, [&](COLSearchSinkWrapper* w) {
            return f->BeginSearchSkins(sortKind, pageSize, w);
        });
    });
}

// Takes no arguments because sort kind, page size and sink were already given at begin.
int OLVISkinNextSearchSkins(void)
{
    return Skins([&](IOLIFVISkinMgr* f) { return f->NextSearchSkins(); });
}

// The manager's end call goes in as a callable, so OLFlatEnd decides when it runs relative to its
// own work on the stored id.
int OLVISkinEndSearchSkins(void)
{
    return Skins([&](IOLIFVISkinMgr* f) { return OLFlatEnd(&g_searchWrapperId, [&] { return f->EndSearchSkins(); }); });
}

int OLVISkinUseSkin(const _taguuid_t* id)
{
    return Skins([&](IOLIFVISkinMgr* f) { return f->UseSkin(id); });
}

int OLVISkinRemoveSkin(const _taguuid_t* id)
{
    return Skins([&](IOLIFVISkinMgr* f) { return f->RemoveSkin(id); });
}

int OLVISkinGetSearchSkinsCnt(int* out)
{
    return Skins([&](IOLIFVISkinMgr* f) { return f->GetSearchSkinsCnt(out); });
}

int OLVISkinGetSearchSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out)
{
    return Skins([&](IOLIFVISkinMgr* f) { return f->GetSearchSkinIdxInfoAtIdx(position, out); });
}

int OLVISkinGetSearchSkinsLastTime(int* out)
{
    return Skins([&](IOLIFVISkinMgr* f) { return f->GetSearchSkinsLastTime(out); });
}

int OLVISkinGetSearchSkinsLastSortKind(int* out)
{
    return Skins([&](IOLIFVISkinMgr* f) { return f->GetSearchSkinsLastSortKind(out); });
}

int OLVISkinBeginDownloadSkin(const _taguuid_t* id, const tagOLIFSearchSink_t* sink)
{
    return Skins([&](IOLIFVISkinMgr* f) {
        // Tested before OLFlatBegin, so a null id gives -4 with the stored id untouched. The test
        // sits inside the lambda, so -7 wins when the manager cannot be reached.
        if (id == nullptr) {
            return -4;
        }
        return OLFlatBegin<COLSearchSinkWrapper>(&g_downloadWrapperId, sink,
                                                 [&](COLSearchSinkWrapper* w) { return f->BeginDownloadSkin(id, w); });
    });
}

int OLVISkinEndDownloadSkin(void)
{
    return Skins([&](IOLIFVISkinMgr* f) { return OLFlatEnd(&g_downloadWrapperId, [&] { return f->EndDownloadSkin(); }); });
}

int OLVIVehicleSkinGetSkinCntInVehicle(const _taguuid_t* vehicle, int* out)
{
    return Vehicles([&](IOLIFVIVehicleSkinMgr* f) { return f->GetSkinCntInVehicle(vehicle, out); });
}

// Despite the name, out receives only an id; the index record itself comes from
// OLVISkinGetSkinIdxInfo.
int OLVIVehicleSkinGetSkinIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out)
{
    return Vehicles([&](IOLIFVIVehicleSkinMgr* f) { return f->GetSkinIdxInfoInVehicle(vehicle, position, out); });
}

int OLVIVehicleSkinHasSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int* out)
{
    return Vehicles([&](IOLIFVIVehicleSkinMgr* f) { return f->HasSkinInVehicle(vehicle, skin, out); });
}

int OLVIVehicleSkinInsertSkinToVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int position)
{
    return Vehicles([&](IOLIFVIVehicleSkinMgr* f) { return f->InsertSkinToVehicle(vehicle, skin, position); });
}

int OLVIVehicleSkinRemoveSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin)
{
    return Vehicles([&](IOLIFVIVehicleSkinMgr* f) { return f->RemoveSkinInVehicle(vehicle, skin); });
}

int OLVIVehicleSkinExchangeSkinInVehicle(const _taguuid_t* vehicle, int a, int b)
{
    return Vehicles([&](IOLIFVIVehicleSkinMgr* f) { return f->ExchangeSkinInVehicle(vehicle, a, b); });
}

int OLVIVehicleSkinReplaceSkinInVehicle(const _taguuid_t* vehicle, int from, int to)
{
    return Vehicles([&](IOLIFVIVehicleSkinMgr* f) { return f->ReplaceSkinInVehicle(vehicle, from, to); });
}

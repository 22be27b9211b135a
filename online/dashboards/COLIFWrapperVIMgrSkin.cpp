/*
 * Forwards calls about skins to the skin manager that the controller currently provides. Each
 * method builds a small lambda and passes it to Locked, which adds the resolver MgrOf and goes
 * through OLLockedCall. Results and arguments pass through unchanged, and nothing is remembered
 * here between the steps of a search or download.
 */
#include "online/dashboards/COLIFWrapperVIMgrSkin.h"

#include "online/accounts/OLLockedCall.h"
#include "online/dashboards/IOLIFVIMgr.h"

namespace {

// The current skin manager, or null.
IOLIFVISkinMgr* MgrOf(COLMgrCtrl* ctrl)
{
    // Fetched anew for each call, so a replaced manager is picked up without rebuilding the
    // facade.
    IOLIFVIMgr* vi = ctrl->GetMgrVI();
    // The skin manager may be null even when the outer manager exists; COLIFWrapperVIMgr is one
    // implementation that answers null here.
    return vi != nullptr ? vi->GetVISkinMgr() : nullptr;
}

// Fixes the resolver in one place, so that a method supplies only its own call. It is a template
// because each lambda has a type of its own.
template <class TCall>
int Locked(TCall&& call)
{
    return OLLockedCall(&MgrOf, static_cast<TCall&&>(call));
}

}  // namespace

int COLIFWrapperVIMgrSkin::GetSkinCnt(int* out)
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->GetSkinCnt(out); });
}

int COLIFWrapperVIMgrSkin::GetSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out)
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->GetSkinIdxInfoAtIdx(position, out); });
}

int COLIFWrapperVIMgrSkin::GetSkinIdxInfo(const _taguuid_t* id, tagOLVISkinIdxInfo_t* out)
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->GetSkinIdxInfo(id, out); });
}

int COLIFWrapperVIMgrSkin::GetSkinInfoAtIdx(int position, tagOLVISkinInfo_t* out)
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->GetSkinInfoAtIdx(position, out); });
}

int COLIFWrapperVIMgrSkin::GetSkinInfo(const _taguuid_t* id, tagOLVISkinInfo_t* out)
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->GetSkinInfo(id, out); });
}

// Sort kind and page size are both ints, in that order; NextSearchSkins takes neither and so
// depends on this call.
int COLIFWrapperVIMgrSkin::BeginSearchSkins(int sortKind, int pageSize, IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->BeginSearchSkins(sortKind, pageSize, sink); });
}

int COLIFWrapperVIMgrSkin::NextSearchSkins()
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->NextSearchSkins(); });
}

int COLIFWrapperVIMgrSkin::EndSearchSkins()
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->EndSearchSkins(); });
}

int COLIFWrapperVIMgrSkin::UseSkin(const _taguuid_t* id)
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->UseSkin(id); });
}

int COLIFWrapperVIMgrSkin::RemoveSkin(const _taguuid_t* id)
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->RemoveSkin(id); });
}

int COLIFWrapperVIMgrSkin::GetSearchSkinsCnt(int* out)
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->GetSearchSkinsCnt(out); });
}

// The position refers to the search results counted by GetSearchSkinsCnt, not to the list behind
// GetSkinCnt.
int COLIFWrapperVIMgrSkin::GetSearchSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out)
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->GetSearchSkinIdxInfoAtIdx(position, out); });
}

int COLIFWrapperVIMgrSkin::GetSearchSkinsLastTime(int* out)
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->GetSearchSkinsLastTime(out); });
}

int COLIFWrapperVIMgrSkin::GetSearchSkinsLastSortKind(int* out)
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->GetSearchSkinsLastSortKind(out); });
}

int COLIFWrapperVIMgrSkin::BeginDownloadSkin(const _taguuid_t* id, IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->BeginDownloadSkin(id, sink); });
}

int COLIFWrapperVIMgrSkin::EndDownloadSkin()
{
    return Locked([&](IOLIFVISkinMgr* m) { return m->EndDownloadSkin(); });
}

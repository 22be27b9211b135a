/*
 * Declares the class that lets callers list, search, use, remove and download skins without
 * holding a manager pointer. It has no fields of its own, and a search runs from BeginSearchSkins
 * through NextSearchSkins to EndSearchSkins.
 */
#pragma once
// Facade of the account's skins: every slot is a locked call on the current
// meter-board manager's skin manager.
#include "online/dashboards/IOLIFVISkinMgr.h"
#include "online/core/COLIFWrapper.h"

class COLIFWrapperVIMgrSkin final : public IOLIFVISkinMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperVIMgrSkin(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    int GetSkinCnt(int* out) override;
    // Positions suit a walk through the list, but an id is the better key to keep, since removing
    // a skin can shift positions.
    int GetSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out) override;
    int GetSkinIdxInfo(const _taguuid_t* id, tagOLVISkinIdxInfo_t* out) override;
    int GetSkinInfoAtIdx(int position, tagOLVISkinInfo_t* out) override;
    int GetSkinInfo(const _taguuid_t* id, tagOLVISkinInfo_t* out) override;
    int BeginSearchSkins(int sortKind, int pageSize, IOLIFSearchSink* sink) override;
    int NextSearchSkins() override;
    int EndSearchSkins() override;
    int UseSkin(const _taguuid_t* id) override;
    int RemoveSkin(const _taguuid_t* id) override;
    int GetSearchSkinsCnt(int* out) override;
    int GetSearchSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out) override;
    int GetSearchSkinsLastTime(int* out) override;
    int GetSearchSkinsLastSortKind(int* out) override;
    int BeginDownloadSkin(const _taguuid_t* id, IOLIFSearchSink* sink) override;
    int EndDownloadSkin() override;
};

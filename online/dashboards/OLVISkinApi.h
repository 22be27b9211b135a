#pragma once
// The flat functions of the account's skins and of the vehicles' skin lists
// (C callers). Each answers -7 while the logic reloads its managers or has
// none; see IOLIFVISkinMgr and IOLIFVIVehicleSkinMgr for the rest. The full
// description of a skin by position is reached through the facade only.
#include "online/core/api/OLIFSinkRecords.h"
#include "online/dashboards/OLVISkinRecords.h"

extern "C" {
int OLVISkinGetSkinCnt(int* out);
int OLVISkinGetSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out);
int OLVISkinGetSkinIdxInfo(const _taguuid_t* id, tagOLVISkinIdxInfo_t* out);
int OLVISkinGetSkinInfo(const _taguuid_t* id, tagOLVISkinInfo_t* out);
int OLVISkinBeginSearchSkins(int sortKind, int pageSize, const tagOLIFSearchSink_t* sink);
int OLVISkinNextSearchSkins(void);
int OLVISkinEndSearchSkins(void);
int OLVISkinUseSkin(const _taguuid_t* id);
int OLVISkinRemoveSkin(const _taguuid_t* id);
int OLVISkinGetSearchSkinsCnt(int* out);
int OLVISkinGetSearchSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out);
int OLVISkinGetSearchSkinsLastTime(int* out);
int OLVISkinGetSearchSkinsLastSortKind(int* out);
int OLVISkinBeginDownloadSkin(const _taguuid_t* id, const tagOLIFSearchSink_t* sink);
int OLVISkinEndDownloadSkin(void);
int OLVIVehicleSkinGetSkinCntInVehicle(const _taguuid_t* vehicle, int* out);
int OLVIVehicleSkinGetSkinIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out);
int OLVIVehicleSkinHasSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int* out);
int OLVIVehicleSkinInsertSkinToVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int position);
int OLVIVehicleSkinRemoveSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin);
int OLVIVehicleSkinExchangeSkinInVehicle(const _taguuid_t* vehicle, int a, int b);
int OLVIVehicleSkinReplaceSkinInVehicle(const _taguuid_t* vehicle, int from, int to);
}

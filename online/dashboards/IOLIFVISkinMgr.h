#pragma once
// The account's skins: count, index record and full description by position
// or id, removal, the paged cloud search of shared skins, the download of one
// and UseSkin taking a found or downloaded skin into the account. Every
// operation answers -1 while the manager is closed; a null out gives -4 first.
#include "online/dashboards/OLVISkinRecords.h"

class IOLIFSearchSink;

class IOLIFVISkinMgr {
public:
    virtual int GetSkinCnt(int* out) = 0;                                                      // 0
    virtual int GetSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out) = 0;              // 1
    virtual int GetSkinIdxInfo(const _taguuid_t* id, tagOLVISkinIdxInfo_t* out) = 0;           // 2
    virtual int GetSkinInfoAtIdx(int position, tagOLVISkinInfo_t* out) = 0;                    // 3
    virtual int GetSkinInfo(const _taguuid_t* id, tagOLVISkinInfo_t* out) = 0;                 // 4
    virtual int BeginSearchSkins(int sortKind, int pageSize, IOLIFSearchSink* sink) = 0;       // 5
    virtual int NextSearchSkins() = 0;                                                         // 6
    virtual int EndSearchSkins() = 0;                                                          // 7
    virtual int UseSkin(const _taguuid_t* id) = 0;                                             // 8
    virtual int RemoveSkin(const _taguuid_t* id) = 0;                                          // 9
    virtual int GetSearchSkinsCnt(int* out) = 0;                                               // 10
    virtual int GetSearchSkinIdxInfoAtIdx(int position, tagOLVISkinIdxInfo_t* out) = 0;        // 11
    virtual int GetSearchSkinsLastTime(int* out) = 0;                                          // 12
    virtual int GetSearchSkinsLastSortKind(int* out) = 0;                                      // 13
    virtual int BeginDownloadSkin(const _taguuid_t* id, IOLIFSearchSink* sink) = 0;            // 14
    virtual int EndDownloadSkin() = 0;                                                         // 15

protected:
    ~IOLIFVISkinMgr() = default;
};

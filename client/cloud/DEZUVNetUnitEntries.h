// DEZUVNetUnitEntries.h - the unit and skin entries of the network table:
// skins and meter-board units (25-34), diagnosis units (35-41) and warning
// units (45-51). Each is one shape of TDEZUVNetUnitEntries.h.
#pragma once

#include "online/core/net/OLCBNSinkMgr.h"

// 25-34
int DEZUVNetSearchSkin(void* context, int offset, int sortKind, int count, OLCBNNetSearchSkinDone_t done);
int DEZUVNetDownloadSkinPic(void* context, const char16_t* picName, const char* dstFile,
                            OLCBNNetDownloadSkinPicDone_t done);
int DEZUVNetDownLoadSkin(void* context, const _taguuid_t* skinID, const char* dstFile, OLCBNNetDownLoadSkinDone_t done);
int DEZUVNetSearchMBUnit(void* context, int offset, int sortKind, int count, OLCBNNetSearchMBUnitDone_t done);
int DEZUVNetDownloadMBUnitPic(void* context, const char16_t* picName, const char* dstFile,
                              OLCBNNetDownloadMBUnitPicDone_t done);
int DEZUVNetDownloadMBUnit(void* context, const _taguuid_t* unitID, const char* dstFile,
                           OLCBNNetDownloadMBUnitDone_t done);
int DEZUVNetUploadMBUnitPic(void* context, const _taguuid_t* unitID, const char* picFile,
                            OLCBNNetUploadMBUnitPicDone_t done);
int DEZUVNetVIGetMyUnitsSyncTime(void* context, OLCBNNetVIGetMyUnitsSyncTimeDone_t done);
int DEZUVNetVIDownloadMyUnits(void* context, OLCBNNetVIDownloadMyUnitsDone_t done);
int DEZUVNetVIUploadMyUnits(void* context, const tagOLCBNMyUnits_t* units, OLCBNNetVIUploadMyUnitsDone_t done);

// 35-41 (the picture upload's table slot is untyped: a unit id and a path)
int DEZUVNetSearchDiagUnit(void* context, int offset, int sortKind, int count, OLCBNNetSearchDiagUnitDone_t done);
int DEZUVNetDownloadDiagUnitPic(void* context, const char16_t* picName, const char* dstFile,
                                OLCBNNetDownloadDiagUnitPicDone_t done);
int DEZUVNetDownloadDiagUnit(void* context, const _taguuid_t* unitID, const char* dstFile,
                             OLCBNNetDownloadDiagUnitDone_t done);
int DEZUVNetUploadDiagUnitPic(void* context, const void* unitID, const void* picFile,
                              OLCBNNetUploadDiagUnitPicDone_t done);
int DEZUVNetDiagGetMyUnitsSyncTime(void* context, OLCBNNetDiagGetMyUnitsSyncTimeDone_t done);
int DEZUVNetDiagDownloadMyUnits(void* context, OLCBNNetDiagDownloadMyUnitsDone_t done);
int DEZUVNetDiagUploadMyUnits(void* context, const tagOLCBNMyUnits_t* units, OLCBNNetDiagUploadMyUnitsDone_t done);

// 45-51 (the picture slots are untyped: a picture id and a path, a unit id
// and a path; the picture download's completion gets a null third value)
int DEZUVNetSearchWarnUnit(void* context, int offset, int sortKind, int count, OLCBNNetSearchWarnUnitDone_t done);
int DEZUVNetDownloadWarnUnitPic(void* context, const void* picName, const void* dstFile,
                                OLCBNNetDownloadWarnUnitPicDone_t done);
int DEZUVNetDownloadWarnUnit(void* context, const _taguuid_t* unitID, const char* dstFile,
                             OLCBNNetDownloadWarnUnitDone_t done);
int DEZUVNetUploadWarnUnitPic(void* context, const void* unitID, const void* picFile,
                              OLCBNNetUploadWarnUnitPicDone_t done);
int DEZUVNetWarnGetMyUnitsSyncTime(void* context, OLCBNNetWarnGetMyUnitsSyncTimeDone_t done);
int DEZUVNetWarnDownloadMyUnits(void* context, OLCBNNetWarnDownloadMyUnitsDone_t done);
int DEZUVNetWarnUploadMyUnits(void* context, const tagOLCBNMyUnits_t* units, OLCBNNetWarnUploadMyUnitsDone_t done);

/*
 * Serves the skin and MB unit slots of the network table by forwarding each call to a shared unit
 * template. The kind given as template argument, DEZUVNetSkinKind or the local MBKind, selects the
 * service and record type, while the entry adds its name and passes its arguments on. Behaviour
 * common to both kinds therefore belongs in the templates, not here.
 */
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetUnitEntries.h"
#include "client/cloud/OBDDashboardUnitsService.h"
#include "client/cloud/TDEZUVNetUnitEntries.h"

namespace {
using MBKind = TDEZUVNetUnitKind<OBDDashboardUnitsService, tagOLCBNUnitIdxWithPic_t>;
}

// Offset, sort kind and count are all plain integers in this order, so swapping two of them would
// compile without a warning.
int DEZUVNetSearchSkin(void* context, int offset, int sortKind, int count, OLCBNNetSearchSkinDone_t done) {
  return DEZUVNetUnitSearch<DEZUVNetSkinKind>("SearchSkin", context, offset, sortKind, count, done);
}
int DEZUVNetDownloadSkinPic(void* context, const char16_t* picName, const char* dstFile,
                            OLCBNNetDownloadSkinPicDone_t done) {
  return DEZUVNetUnitPicture<DEZUVNetSkinKind>("DownloadSkinPic", context, picName, dstFile, done);
}
int DEZUVNetDownLoadSkin(void* context, const _taguuid_t* skinID, const char* dstFile, OLCBNNetDownLoadSkinDone_t done) {
  // The text argument differs from the one DEZUVNetDownloadMBUnit passes for the same template, so
  // the two entries cannot be merged without changing a text.
  return DEZUVNetUnitFile<DEZUVNetSkinKind>("DownLoadSkin", " Suc Fail", context, skinID, dstFile, done);
}
int DEZUVNetSearchMBUnit(void* context, int offset, int sortKind, int count, OLCBNNetSearchMBUnitDone_t done) {
  return DEZUVNetUnitSearch<MBKind>("SearchMBUnit", context, offset, sortKind, count, done);
}
int DEZUVNetDownloadMBUnitPic(void* context, const char16_t* picName, const char* dstFile,
                              OLCBNNetDownloadMBUnitPicDone_t done) {
  return DEZUVNetUnitPicture<MBKind>("DownloadMBUnitPic", context, picName, dstFile, done);
}
int DEZUVNetDownloadMBUnit(void* context, const _taguuid_t* unitID, const char* dstFile,
                           OLCBNNetDownloadMBUnitDone_t done) {
  return DEZUVNetUnitFile<MBKind>("DownloadMBUnit", " Suc write file fail", context, unitID, dstFile, done);
}
// Picture upload exists for MB units only; the skin kind is used just for searching and
// downloading.
int DEZUVNetUploadMBUnitPic(void* context, const _taguuid_t* unitID, const char* picFile,
                            OLCBNNetUploadMBUnitPicDone_t done) {
  return DEZUVNetUnitPicUpload<MBKind>("UploadMBUnitPic", context, unitID, picFile, done);
}
int DEZUVNetVIGetMyUnitsSyncTime(void* context, OLCBNNetVIGetMyUnitsSyncTimeDone_t done) {
  return DEZUVNetUnitSyncTime<MBKind>("VIGetMyUnitsSyncTime", context, done);
}
int DEZUVNetVIDownloadMyUnits(void* context, OLCBNNetVIDownloadMyUnitsDone_t done) {
  return DEZUVNetUnitListDownload<MBKind>("VIDownloadMyUnits", context, done);
}
int DEZUVNetVIUploadMyUnits(void* context, const tagOLCBNMyUnits_t* units, OLCBNNetVIUploadMyUnitsDone_t done) {
  return DEZUVNetUnitListUpload<MBKind>("VIUploadMyUnits", context, units, done);
}

// A null sub-table is ignored. Otherwise only the slots named here are written and nothing is
// cleared, so the caller has to zero the table first.
void DEZUVNetFillMBSink(tagOLCBNSinkMBMgr_t* sink) {
  if (sink == nullptr) return;
  sink->SearchSkin = &DEZUVNetSearchSkin;
  sink->DownloadSkinPic = &DEZUVNetDownloadSkinPic;
  sink->DownLoadSkin = &DEZUVNetDownLoadSkin;
  sink->SearchMBUnit = &DEZUVNetSearchMBUnit;
  sink->DownloadMBUnitPic = &DEZUVNetDownloadMBUnitPic;
  sink->DownloadMBUnit = &DEZUVNetDownloadMBUnit;
  sink->UploadMBUnitPic = &DEZUVNetUploadMBUnitPic;
  sink->VIGetMyUnitsSyncTime = &DEZUVNetVIGetMyUnitsSyncTime;
  sink->VIDownloadMyUnits = &DEZUVNetVIDownloadMyUnits;
  sink->VIUploadMyUnits = &DEZUVNetVIUploadMyUnits;
}

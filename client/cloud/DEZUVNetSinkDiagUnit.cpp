/*
 * Provides the diagnosis-unit entries of the table as thin functions over templates shared through
 * DiagKind. DiagKind ties those templates to OBDInspectionUnitsService and the
 * tagOLCBNUnitIdxWithPic_t record, so each function adds little more than its log name and its
 * slot's exact signature. A change to how such requests run belongs in the templates, not here.
 */
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetUnitEntries.h"
#include "client/cloud/OBDInspectionUnitsService.h"
#include "client/cloud/TDEZUVNetUnitEntries.h"

namespace {
using DiagKind = TDEZUVNetUnitKind<OBDInspectionUnitsService, tagOLCBNUnitIdxWithPic_t>;
}

int DEZUVNetSearchDiagUnit(void* context, int offset, int sortKind, int count, OLCBNNetSearchDiagUnitDone_t done) {
  return DEZUVNetUnitSearch<DiagKind>("SearchDiagUnit", context, offset, sortKind, count, done);
}
int DEZUVNetDownloadDiagUnitPic(void* context, const char16_t* picName, const char* dstFile,
                                OLCBNNetDownloadDiagUnitPicDone_t done) {
  return DEZUVNetUnitPicture<DiagKind>("DownloadDiagUnitPic", context, picName, dstFile, done);
}
int DEZUVNetDownloadDiagUnit(void* context, const _taguuid_t* unitID, const char* dstFile,
                             OLCBNNetDownloadDiagUnitDone_t done) {
  // This entry alone passes its own text for a failed file write.
  return DEZUVNetUnitFile<DiagKind>("DownloadDiagUnit", " Suc write file fail", context, unitID, dstFile, done);
}
int DEZUVNetUploadDiagUnitPic(void* context, const void* unitID, const void* picFile,
                              OLCBNNetUploadDiagUnitPicDone_t done) {
  // The slot types both pointers as void, so the compiler cannot check them: callers must pass a
  // _taguuid_t and a path of plain char, not UTF-16.
  return DEZUVNetUnitPicUpload<DiagKind>("UploadDiagUnitPic", context, static_cast<const _taguuid_t*>(unitID),
                                         static_cast<const char*>(picFile), done);
}
int DEZUVNetDiagGetMyUnitsSyncTime(void* context, OLCBNNetDiagGetMyUnitsSyncTimeDone_t done) {
  return DEZUVNetUnitSyncTime<DiagKind>("DiagGetMyUnitsSyncTime", context, done);
}
int DEZUVNetDiagDownloadMyUnits(void* context, OLCBNNetDiagDownloadMyUnitsDone_t done) {
  return DEZUVNetUnitListDownload<DiagKind>("DiagDownloadMyUnits", context, done);
}
int DEZUVNetDiagUploadMyUnits(void* context, const tagOLCBNMyUnits_t* units, OLCBNNetDiagUploadMyUnitsDone_t done) {
  return DEZUVNetUnitListUpload<DiagKind>("DiagUploadMyUnits", context, units, done);
}

// Touches only the seven slots below, so it can run before or after DEZUVNetFillDiagReportSink on
// the same table. A null table is ignored.
void DEZUVNetFillDiagUnitSink(tagOLCBNSinkDiagnoseMgr_t* sink) {
  if (sink == nullptr) return;
  sink->SearchDiagUnit = &DEZUVNetSearchDiagUnit;
  sink->DownloadDiagUnitPic = &DEZUVNetDownloadDiagUnitPic;
  sink->DownloadDiagUnit = &DEZUVNetDownloadDiagUnit;
  sink->UploadDiagUnitPic = &DEZUVNetUploadDiagUnitPic;
  sink->DiagGetMyUnitsSyncTime = &DEZUVNetDiagGetMyUnitsSyncTime;
  sink->DiagDownloadMyUnits = &DEZUVNetDiagDownloadMyUnits;
  sink->DiagUploadMyUnits = &DEZUVNetDiagUploadMyUnits;
}

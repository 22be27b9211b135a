/*
 * Binds the seven warning-unit slots of the sink table to functions that run the shared unit
 * shapes with WarnKind, the pairing of the warning service with its record type. An entry adds the
 * call's name and passes its arguments on, casting them where the slot is untyped. The picture
 * download alone puts an adapter between the shape and the caller's completion.
 * DEZUVNetFillWarnSink installs the entries.
 */
#include "client/cloud/DEZUVNetCallRecord.h"
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetUnitEntries.h"
#include "client/cloud/OBDWarningUnitsService.h"
#include "client/cloud/TDEZUVNetUnitEntries.h"

namespace {
using WarnKind = TDEZUVNetUnitKind<OBDWarningUnitsService, tagOLCBNUnitIdx_t>;

// The warning picture slot's completion takes a third value, which the
// picture shape does not give: it is reached through this record, which
// the call keeps until it ends, completed or cancelled.
struct WarnPictureDone {
  // The caller's own context, handed back unchanged as the completion's first argument.
  void* context;
  OLCBNNetDownloadWarnUnitPicDone_t done;
};
// Has the two-argument form the picture shape calls, with the record standing in the place of the
// context.
int CompleteWarnPicture(void* record, int code) {
  const auto* target = static_cast<const WarnPictureDone*>(record);
  return target->done(target->context, code, nullptr);
}
}  // namespace

int DEZUVNetSearchWarnUnit(void* context, int offset, int sortKind, int count, OLCBNNetSearchWarnUnitDone_t done) {
  return DEZUVNetUnitSearch<WarnKind>("SearchWarnUnit", context, offset, sortKind, count, done);
}
int DEZUVNetDownloadWarnUnitPic(void* context, const void* picName, const void* dstFile,
                                OLCBNNetDownloadWarnUnitPicDone_t done) {
  // Tested here because the shape is given the adapter, which is never null, and so could not
  // notice that the caller's completion is missing.
  if (done == nullptr) return -1;
  const DEZUVNetCallRecord<WarnPictureDone> record(WarnPictureDone{context, done});
  // The shape's context is the record and not the caller's context, which CompleteWarnPicture
  // takes out again; passing the caller's context here would make the adapter read it as a
  // WarnPictureDone.
  return DEZUVNetUnitPicture<WarnKind>("DownloadWarnUnitPic", record.Get(), static_cast<const char16_t*>(picName),
                                       static_cast<const char*>(dstFile), &CompleteWarnPicture);
}
int DEZUVNetDownloadWarnUnit(void* context, const _taguuid_t* unitID, const char* dstFile,
                             OLCBNNetDownloadWarnUnitDone_t done) {
  return DEZUVNetUnitFile<WarnKind>("DownloadWarnUnit", " Suc write file fail", context, unitID, dstFile, done);
}
int DEZUVNetUploadWarnUnitPic(void* context, const void* unitID, const void* picFile,
                              OLCBNNetUploadWarnUnitPicDone_t done) {
  return DEZUVNetUnitPicUpload<WarnKind>("UploadWarnUnitPic", context, static_cast<const _taguuid_t*>(unitID),
                                         static_cast<const char*>(picFile), done);
}
int DEZUVNetWarnGetMyUnitsSyncTime(void* context, OLCBNNetWarnGetMyUnitsSyncTimeDone_t done) {
  return DEZUVNetUnitSyncTime<WarnKind>("WarnGetMyUnitsSyncTime", context, done);
}
int DEZUVNetWarnDownloadMyUnits(void* context, OLCBNNetWarnDownloadMyUnitsDone_t done) {
  return DEZUVNetUnitListDownload<WarnKind>("WarnDownloadMyUnits", context, done);
}
int DEZUVNetWarnUploadMyUnits(void* context, const tagOLCBNMyUnits_t* units, OLCBNNetWarnUploadMyUnitsDone_t done) {
  return DEZUVNetUnitListUpload<WarnKind>("WarnUploadMyUnits", context, units, done);
}

// Sets these seven slots and leaves the rest of the table as it was. A function pointer must match
// its slot's type exactly, so the casts from untyped arguments stay inside the entries.
void DEZUVNetFillWarnSink(tagOLCBNSinkWarnMgr_t* sink) {
  if (sink == nullptr) return;
  sink->SearchWarnUnit = &DEZUVNetSearchWarnUnit;
  sink->DownloadWarnUnitPic = &DEZUVNetDownloadWarnUnitPic;
  sink->DownloadWarnUnit = &DEZUVNetDownloadWarnUnit;
  sink->UploadWarnUnitPic = &DEZUVNetUploadWarnUnitPic;
  sink->WarnGetMyUnitsSyncTime = &DEZUVNetWarnGetMyUnitsSyncTime;
  sink->WarnDownloadMyUnits = &DEZUVNetWarnDownloadMyUnits;
  sink->WarnUploadMyUnits = &DEZUVNetWarnUploadMyUnits;
}

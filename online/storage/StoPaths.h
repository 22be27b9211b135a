#pragma once
// The path tree below the open account's folder ("<work>/logic_sto/<account in
// GBK>/", COLMgrSto::GetUserPath). The storage controllers never join names
// themselves; they call these builders with the account folder they were
// created for.
//
// Every builder clears the caller's 512-byte buffer and fills it. It answers
// 0; -4 for a null argument or a refused picture name (empty, or holding '/',
// '\', ".." or control characters, see online/core/OLSafeName.h); -1 for an
// empty account folder or when the joined path would reach 512 bytes. On a
// failure the buffer stays empty, never a shorter path: a caller skips the
// write, copy or delete that needed it.
#include "systemlib/system/systemapi.h"

int BuildDeviceSoftwareFilePath(const char* userPath, char* out);          // "devicesoftware.db"

int BuildVISkinSearchDirPath(const char* userPath, char* out);             // "viskin/unit_search/"
int BuildVISkinSearchFilePath(const char* userPath, char* out);            // + "search.db"
int BuildVISkinUnitFilePath(const char* userPath, const _taguuid_t* id, char* out);  // + "<id>.unit"
int BuildVISkinPicFilePath(const char* userPath, const _taguuid_t* id, char* out);   // + "<id>.png"

int BuildVISearchDirPath(const char* userPath, char* out);                 // "vi/unit_search/"
int BuildVISearchFilePath(const char* userPath, char* out);
int BuildVIUnitFilePath(const char* userPath, const _taguuid_t* id, char* out);
int BuildVIPicFilePath(const char* userPath, const _taguuid_t* id, char* out);

int BuildDiagSearchDirPath(const char* userPath, char* out);               // "diag/unit_search/"
int BuildDiagSearchFilePath(const char* userPath, char* out);
int BuildDiagUnitFilePath(const char* userPath, const _taguuid_t* id, char* out);
int BuildDiagPicFilePath(const char* userPath, const _taguuid_t* id, char* out);

int BuildDiagReportSearchDirPath(const char* userPath, char* out);         // "diag/report_search/"
int BuildDiagReportSearchFilePath(const char* userPath, char* out);        // + "search.db"
int BuildDiagReportFilePath(const char* userPath, const _taguuid_t* id, char* out);  // + "<id>.report"

int BuildWarnSearchDirPath(const char* userPath, char* out);               // "warn/unit_search/"
int BuildWarnSearchFilePath(const char* userPath, char* out);
int BuildWarnUnitFilePath(const char* userPath, const _taguuid_t* id, char* out);

int BuildTourSearchDirPath(const char* userPath, char* out);               // "dr/tour_search/"
int BuildTourFilePath(const char* userPath, const _taguuid_t* id, char* out);        // + "<id>.tour"
int BuildTourSearchFilePath(const char* userPath, char* out);              // "search.db" in the account folder

int BuildDRDownloadDirPath(const char* userPath, char* out);               // "dr/dwonload/"
int BuildDRDownloadSampleFilePath(const char* userPath, char* out);        // + "sample.db"
int BuildDRDownloadMgrFilePath(const char* userPath, char* out);           // + "sample.mgr"

int BuildFuelDownloadDirPath(const char* userPath, char* out);             // "fuel/download/"
int BuildFuelDownloadSampleFilePath(const char* userPath, char* out);
int BuildFuelDownloadMgrFilePath(const char* userPath, char* out);

int BuildUserDirPath(const char* userPath, char* out);                     // "user/"
int BuildUserMgrFilePath(const char* userPath, char* out);                 // "user/mgr.db"
int BuildUserPicFilePath(const char* userPath, const char* name, char* out);  // "user/<name>.png"
int BuildMaintainSearchFilePath(const char* userPath, char* out);          // "user/maintain_search.db"
int BuildRepairSearchFilePath(const char* userPath, char* out);            // "user/repair_search.db"
int BuildSuccorSearchFilePath(const char* userPath, char* out);            // "user/succor_search.db"
int BuildNotifyDirPath(const char* userPath, char* out);                   // "user/notify/"
int BuildNotifyFilePath(const char* userPath, char* out);                  // + "notify.db"

// "<name>.png" alone into a 256-byte buffer; -4 for a refused name, -1 when it
// would reach 256 bytes.
int BuildPicFileName(const char* name, char* out256);

int BuildGroupDirPath(const char* userPath, const _taguuid_t* vehicle, char* out);     // "user/vehicle_group_<id>/"
int BuildGroupFilePath(const char* userPath, const _taguuid_t* vehicle, char* out);    // + "mgr.db"
int BuildGroupPicFilePath(const char* userPath, const _taguuid_t* vehicle, const char* name, char* out);
int BuildBulletinDirPath(const char* userPath, const _taguuid_t* vehicle, char* out);  // + "bulletins/"
int BuildBulletinFilePath(const char* userPath, const _taguuid_t* vehicle, char* out); // + "bulletins.db"
int BuildBulletinPicFilePath(const char* userPath, const _taguuid_t* vehicle, const char* name, char* out);

// Fills a path field (512 bytes) of a cache item: the folder joined with the
// id's file name in fmt ("%s.png") when a source path is given, its folder
// path was built, and the source copied there. Otherwise the field stays
// empty. 0 when a copy was made, -1 otherwise.
int StoCopyItemFile(const char* dir, const char* fmt, const _taguuid_t* id, const char* src, char* field);
// The path of an item's file: the folder joined with the id's file name in
// fmt. 0; -4 for a missing argument, -1 when it would reach 512 bytes (out is
// then empty).
int StoItemFilePath(const char* dir, const char* fmt, const _taguuid_t* id, char* out);
// Path fields read back from a cache file are not trusted: a non-empty field
// becomes the path expected of it (the cache folder and the file name this
// store gives that file) when the file name it holds is that name, and is
// emptied otherwise (-1). An empty field stays empty (0).
int StoRebuildCachedPath(const char* expected, char* field);
// The same for an item's file named by its id in fmt inside dir.
int StoRebuildItemFile(const char* dir, const char* fmt, const _taguuid_t* id, char* field);

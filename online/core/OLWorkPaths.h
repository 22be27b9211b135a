#pragma once
// Paths below the work folder: "core/" with one vehicle-core folder per account,
// "pack/" with the installed data pack, and "logic_net/" where cloud downloads
// and uploads are staged. Folders are created when a file is opened for
// writing, so the builders only compute strings.
//
// Every builder clears the caller's 512-byte buffer and writes the work path
// followed by its parts. It answers 0; -4 for a null argument or a refused
// name (see OLSafeName.h); -1 when no work path is set or the joined path would
// reach 512 bytes. On a failure the buffer is left empty, never holding a
// shorter path: a caller that writes or deletes there must check the answer.
#include <cstdint>

#include "systemlib/system/systemapi.h"

// The work folder (the folder given to the controller's Init, ending in '/').
// 0; -4 for null or a path of 512 bytes or more. The controller sets it at Init.
int OLSetWorkPath(const char* workPath);
// Copies the work path into a 512-byte buffer (empty when none is set); 0, -4 null.
int OLGetWorkPath(char* out);

// "core/" + the account name in GBK (at most 63 bytes) + "/".
int OLGetCoreAccountPath(const char16_t* account, char* out);

int OLGetPackPath(char* out);                       // "pack/"
int OLGetPackDataFile(char* out);                   // "pack/ol_pack_data.db"
int OLGetVehicleTypePath(char* out);                // "pack/vehicle_type/"

int OLNetGetRootPath(char* out);                    // "logic_net/"
int OLNetGetDeviceSoftwareFile(char* out);          // "logic_net/devicesoftware.db"

int OLNetGetVISkinDownloadPath(char* out);          // "logic_net/viskin/unit_dwonload/"
int OLNetGetVISkinDownloadFile(const _taguuid_t* id, char* out);     // + "<id>.unit"
int OLNetGetVISkinPicDownloadFile(const _taguuid_t* id, char* out);  // + "<id>.png"

int OLNetGetVIUnitDownloadPath(char* out);          // "logic_net/vi/unit_download/"
int OLNetGetVISyncPath(char* out);                  // "logic_net/vi/sync/"
int OLNetGetVIUnitDownloadFile(const _taguuid_t* id, char* out);
int OLNetGetVIUnitPicDownloadFile(const _taguuid_t* id, char* out);

int OLNetGetDiagUnitDownloadPath(char* out);        // "logic_net/diag/unit_download/"
int OLNetGetDiagSyncPath(char* out);                // "logic_net/diag/sync/"
int OLNetGetDiagUnitDownloadFile(const _taguuid_t* id, char* out);
int OLNetGetDiagUnitPicDownloadFile(const _taguuid_t* id, char* out);
int OLNetGetDiagReportPath(char* out);              // "logic_net/diag/report/"
int OLNetGetDiagReportFile(const _taguuid_t* id, char* out);         // + "<id>.report"

int OLNetGetWarnUnitDownloadPath(char* out);        // "logic_net/warn/unit_dwonload/"
int OLNetGetWarnSyncPath(char* out);                // "logic_net/warn/sync/"
int OLNetGetWarnUnitDownloadFile(const _taguuid_t* id, char* out);

int OLNetGetDRPath(char* out);                      // "logic_net/dr/"
int OLNetGetDRTourPath(char* out);                  // "logic_net/dr/tour/"
int OLNetGetDRTourFile(const _taguuid_t* id, char* out);             // + "<id>.tour"
int OLNetGetDRSampleDownloadFile(char* out);        // "logic_net/dr/download.sample"

int OLNetGetFuelPath(char* out);                    // "logic_net/fuel/"
int OLNetGetFuelSampleDownloadFile(char* out);      // "logic_net/fuel/download.sample"

int OLNetGetUserPicPath(char* out);                 // "logic_net/user/pic/"
// + the picture name (narrow GBK, as the cloud named it) + ".png".
int OLNetGetUserPicFile(const char* name, char* out);

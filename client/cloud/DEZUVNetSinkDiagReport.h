// DEZUVNetSinkDiagReport.h - the diagnosis report entries of the network
// table (42-44): upload a report with its file, search a unit's reports,
// download one report's file.
#pragma once

#include "online/core/net/OLCBNSinkMgr.h"

int DEZUVNetUploadDiagReport(void* context, const _taguuid_t* vehicleID, const _taguuid_t* unitID,
                             const tagOLCBNDiagReport_t* report, const char* reportFile,
                             OLCBNNetUploadDiagReportDone_t done);
int DEZUVNetSearchDiagReport(void* context, const _taguuid_t* vehicleID, const _taguuid_t* unitID, int offset,
                             int count, int startTime, int endTime, OLCBNNetSearchDiagReportDone_t done);
int DEZUVNetDownloadDiagReport(void* context, const _taguuid_t* vehicleID, const _taguuid_t* unitID,
                               const _taguuid_t* reportID, const char* dstFile, OLCBNNetDownloadDiagReportDone_t done);

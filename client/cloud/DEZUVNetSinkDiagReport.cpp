/*
 * Uploads, searches and downloads diagnosis reports through OBDInspectionReportsService and puts
 * these entries into the table. Each entry runs inside the DEZUVNetEntry frame: ids become text,
 * one service call starts, and its success or failure block later completes the request. Records
 * are converted by the shared sample-record functions, and file contents travel as byte vectors
 * between the disk helpers and the service.
 */
#include "client/cloud/DEZUVNetSinkDiagReport.h"

#include <vector>

#include "client/cloud/DEZUVNetRequest.h"
#include "client/cloud/DEZUVNetSampleRecords.h"
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetSinkSample.h"
#include "client/cloud/DEZUVNetReadFile.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/DEZUVNetWriteFile.h"
#include "client/cloud/OBDInspectionReportsService.h"

// The unitID parameter is not used: the unit sent is the one in the report record, which
// DEZUVNetDiagReportToModel copies into the model.
int DEZUVNetUploadDiagReport(void* context, const _taguuid_t* vehicleID, const _taguuid_t* /*unitID*/,
                             const tagOLCBNDiagReport_t* report, const char* reportFile,
                             OLCBNNetUploadDiagReportDone_t done) {
  // The body may capture by reference because the frame runs it before returning. The blocks given
  // to the service run later, so they capture copies.
  return DEZUVNetEntry(context, done, "UploadDiagReport",
                       [&](const DEZUVNetRequest<OLCBNNetUploadDiagReportDone_t>& req) {
                         std::vector<uint8_t> bytes;
                         // The null test comes first, so no file is read for a missing report.
                         // Either case completes with -1 and starts no service call, while the
                         // entry itself still returns 0.
                         if (report == nullptr || !DEZUVNetReadFile(reportFile, &bytes)) {
                           req.FailCode(-1);
                           return;
                         }
                         auto model = DEZUVNetDiagReportToModel(*report);
                         model->data = std::move(bytes);
                         OBDInspectionReportsService::SaveReportWithVehicleID(
                             DEZUVNetUuidToString(vehicleID), model,
                             req.Guard([req](const CHttpRequest&, const CHttpResponse&, const ARJSONResult&) {
                               req.Succeed();
                             }),
                             req.FailBlock());
                       });
}

int DEZUVNetSearchDiagReport(void* context, const _taguuid_t* vehicleID, const _taguuid_t* unitID, int offset,
                             int count, int startTime, int endTime, OLCBNNetSearchDiagReportDone_t done) {
  return DEZUVNetEntryWithBegin(
      context, done, "SearchDiagReport",
      DEZUVNetFormat(" Begin offset=%d,getCnt=%d,startTime=%d,endTime=%d", offset, count, startTime, endTime),
      [&](const DEZUVNetRequest<OLCBNNetSearchDiagReportDone_t>& req) {
        // The time bounds are always sent as dates, so a startTime of 0 means the start of 1970
        // and not a missing bound.
        OBDInspectionReportsService::GetReportsWithVehicleID(
            DEZUVNetUuidToString(vehicleID), DEZUVNetUuidToString(unitID), offset, count,
            DEZUVNetDateOfSeconds(startTime), DEZUVNetDateOfSeconds(endTime),
            req.Guard([req, count](const CHttpRequest&, const CHttpResponse&, const ARJSONResult& result) {
              std::vector<tagOLCBNDiagReport_t> reports;
              // The total comes from the helper's return value, while n counts the records
              // converted from this answer. With a total of 40 and 10 records the line reads
              // totalCnt=40,curCount=10. An empty page still completes with code 0 and n 0, and
              // its data pointer must then not be read.
              const int total = DEZUVNetPageRecords<OBDQueryResultOfInspectionReportModel>(
                  result, count, &DEZUVNetDiagReportFromModel, &reports);
              const int n = static_cast<int>(reports.size());
              if (req.Complete(0, total, n, reports.data())) req.Log(" Suc totalCnt=%d,curCount=%d", total, n);
            }),
            req.FailBlock());
      });
}

// The report id alone selects the file; the vehicle and unit ids are accepted to fit the slot's
// signature.
int DEZUVNetDownloadDiagReport(void* context, const _taguuid_t* /*vehicleID*/, const _taguuid_t* /*unitID*/,
                               const _taguuid_t* reportID, const char* dstFile,
                               OLCBNNetDownloadDiagReportDone_t done) {
  return DEZUVNetEntryWithBegin(
      context, done, "DownloadDiagReport", " begin",
      [&](const DEZUVNetRequest<OLCBNNetDownloadDiagReportDone_t>& req) {
        // A copy, because the block writes the file after the entry has returned.
        const std::string path = dstFile != nullptr ? dstFile : "";
        OBDInspectionReportsService::GetReportDataWithVehicleID(
            DEZUVNetUuidToString(reportID),
            req.Guard([req, path](const CHttpRequest&, const CHttpResponse&, const std::vector<uint8_t>& bytes) {
              if (DEZUVNetWriteFile(bytes, path) != 0) {
                req.Succeed();
              } else {
                // The text begins with Suc because the transfer itself succeeded, but the code is
                // still -1.
                req.FailCode(-1, " Suc write file fail");
              }
            }),
            req.FailBlock(" fail"));
      });
}

// Sets three slots and leaves the others as they are; sink must not be null.
void DEZUVNetFillDiagReportSink(tagOLCBNSinkDiagnoseMgr_t* sink) {
  sink->UploadDiagReport = &DEZUVNetUploadDiagReport;
  sink->SearchDiagReport = &DEZUVNetSearchDiagReport;
  sink->DownloadDiagReport = &DEZUVNetDownloadDiagReport;
}

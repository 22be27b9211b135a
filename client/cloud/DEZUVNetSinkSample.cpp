/*
 * Uploads, searches and downloads a vehicle's tours through OBDSamplesService, and holds the
 * paging rules that other list entries reuse. Each entry turns its arguments into a service call
 * and completes from a guarded callback. Unlike the provider entries, the success paths written
 * out here complete first and log only if Complete returns true.
 */
#include "client/cloud/DEZUVNetSinkSample.h"

#include <algorithm>
#include <vector>

#include "client/cloud/DEZUVNetReadFile.h"
#include "client/cloud/DEZUVNetRequest.h"
#include "client/cloud/DEZUVNetSampleRecords.h"
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/DEZUVNetWriteFile.h"
#include "client/cloud/OBDSamplesService.h"
#include "platform/http/CHttpRequest.h"

// Accepts only a failure status whose JSON body is a bare string; an object or a page of another
// media type is never taken for the service's answer.
bool DEZUVNetIsSampleAlreadyStored(const CHttpResponse& response, const nlohmann::json& errorJSON) {
  if (response.StatusCode() < 400 || !errorJSON.is_string()) return false;
  // Media types compare without case ("Application/JSON" is the same type).
  const std::string mime = HttpLowerCase(response.MIMEType());
  if (mime != "application/json" && mime != "text/json") return false;
  const std::string& text = errorJSON.get_ref<const std::string&>();
  // "登录名已存在" itself contains "已存在", so the first search alone would also accept a login-name
  // failure; the second rules it out.
  return text.find("已存在") != std::string::npos && text.find("登录名已存在") == std::string::npos;
}

int DEZUVNetPageCount(size_t items, int wanted) {
  // Checked before the cast, because a negative number would turn into a huge size_t and let the
  // whole page through. With 25 items, 20 wanted gives 20, 40 gives 25 and -1 gives 0.
  if (wanted <= 0) return 0;
  return static_cast<int>(std::min<size_t>(items, static_cast<size_t>(wanted)));
}

int DEZUVNetPageTotal(const ARNumber& total) { return std::max(0, total.IntValue()); }

int DEZUVNetUploadSample(void* context, const _taguuid_t* vehicleID, const tagOLCBNTourInfo_t* tourInfo,
                         const char* tourFile, OLCBNNetUploadSampleDone_t done) {
  return DEZUVNetEntry(context, done, "UploadSample", [&](const DEZUVNetRequest<OLCBNNetUploadSampleDone_t>& req) {
    std::vector<uint8_t> bytes;
    // The file is read in full before any request is made, so missing tour info or an unreadable
    // file ends in -1 with nothing sent.
    if (tourInfo == nullptr || !DEZUVNetReadFile(tourFile, &bytes)) {
      req.FailCode(-1);
      return;
    }
    auto model = DEZUVNetTourInfoToModel(*tourInfo);
    model->data = std::move(bytes);
    OBDSamplesService::SaveSampleWithVehicleID(
        DEZUVNetUuidToString(vehicleID), model,
        req.Guard([req](const CHttpRequest&, const CHttpResponse&, const ARJSONResult&) { req.Succeed(); }),
        req.Guard([req](const CHttpRequest&, const CHttpResponse& response, const ARError& error,
                        const nlohmann::json& errorJSON) {
          // A repeated upload of a stored sample counts as success with code 0, so the caller need
          // not send it again.
          if (DEZUVNetIsSampleAlreadyStored(response, errorJSON)) {
            if (req.Complete(0)) req.Log(" Suc already exit");
          } else {
            req.Fail(error);
          }
        }));
  });
}

int DEZUVNetSearchSamples(void* context, const _taguuid_t* vehicleID, int startTime, int endTime, int offset,
                          int count, OLCBNNetSearchSamplesDone_t done) {
  return DEZUVNetEntryWithBegin(
      context, done, "SearchSamples", DEZUVNetFormat(" Begin from:%d,getCnt=%d", offset, count),
      [&](const DEZUVNetRequest<OLCBNNetSearchSamplesDone_t>& req) {
        OBDSamplesService::GetSamplesWithVehicleID(
            DEZUVNetUuidToString(vehicleID), offset, count, DEZUVNetDateOfSeconds(startTime),
            DEZUVNetDateOfSeconds(endTime),
            req.Guard([req, count](const CHttpRequest&, const CHttpResponse&, const ARJSONResult& result) {
              std::vector<tagOLCBNTourInfo_t> tours;
              const int total = DEZUVNetPageRecords<OBDQueryResultOfSampleModel>(
                  result, count, &DEZUVNetTourInfoFromModel, &tours);
              const int n = static_cast<int>(tours.size());
              // The records are still alive here, as Complete runs before the vector goes out of
              // scope.
              if (req.Complete(0, total, n, tours.data())) req.Log(" Suc TotalCnt=%d,CurCnt=%d", total, n);
            }),
            req.FailBlock());
      });
}

int DEZUVNetDownloadSample(void* context, const _taguuid_t* tourID, const char* dstFile,
                           OLCBNNetDownloadSampleDone_t done) {
  return DEZUVNetEntry(context, done, "DownloadSample", [&](const DEZUVNetRequest<OLCBNNetDownloadSampleDone_t>& req) {
    // A std::string must not be built from a null pointer, hence the test. The callback keeps its
    // own copy of the path.
    const std::string path = dstFile != nullptr ? dstFile : "";
    OBDSamplesService::GetSampleDataWithSampleID(
        DEZUVNetUuidToString(tourID),
        req.Guard([req, path](const CHttpRequest&, const CHttpResponse&, const std::vector<uint8_t>& bytes) {
          // Nonzero means the file was written. A failed write gives -1 although the download
          // itself succeeded.
          if (DEZUVNetWriteFile(bytes, path) != 0) {
            req.Succeed();
          } else {
            req.FailCode(-1, " Suc write file fail");
          }
        }),
        req.FailBlock());
  });
}

void DEZUVNetFillSampleSink(tagOLCBNSinkSampleMgr_t* sink) {
  sink->UploadSample = &DEZUVNetUploadSample;
  sink->SearchSamples = &DEZUVNetSearchSamples;
  sink->DownloadSample = &DEZUVNetDownloadSample;
}

#include "client/cloud/DEZUVNetSinkStat.h"

#include <vector>

#include "client/cloud/DEZUVNetRequest.h"
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/DEZUVNetWriteFile.h"
#include "client/cloud/OBDSampleStatsService.h"

int DEZUVNetGetFuelSamples(void* context, const _taguuid_t* vehicleID, int startTime, int endTime, int timeSpan,
                           const char* dstFile, OLCBNNetGetFuelSamplesDone_t done) {
  return DEZUVNetEntry(context, done, "GetFuelSamples", [&](const DEZUVNetRequest<OLCBNNetGetFuelSamplesDone_t>& req) {
    const std::string path = dstFile != nullptr ? dstFile : "";
    OBDSampleStatsService::GetFuelConsumptionDataWithVehicleID(
        DEZUVNetUuidToString(vehicleID), startTime, endTime, timeSpan,
        req.Guard([req, path](const CHttpRequest&, const CHttpResponse&, const std::vector<uint8_t>& bytes) {
          // The two values are not given by this client: the core reads only the code.
          if (DEZUVNetWriteFile(bytes, path) != 0) {
            req.Succeed(0.0f, 0.0f);
          } else {
            req.FailCode(-1, " Write File Error");
          }
        }),
        req.FailBlock());
  });
}

int DEZUVNetGetTourSamples(void* context, const _taguuid_t* vehicleID, int startTime, int endTime, int timeSpan,
                           const char* dstFile, OLCBNNetGetTourSamplesDone_t done) {
  return DEZUVNetEntry(context, done, "GetTourSamples", [&](const DEZUVNetRequest<OLCBNNetGetTourSamplesDone_t>& req) {
    const std::string path = dstFile != nullptr ? dstFile : "";
    OBDSampleStatsService::GetTravelDataWithVehicleID(
        DEZUVNetUuidToString(vehicleID), startTime, endTime, timeSpan,
        req.Guard([req, path](const CHttpRequest&, const CHttpResponse&, const std::vector<uint8_t>& bytes) {
          if (DEZUVNetWriteFile(bytes, path) != 0) {
            req.Succeed();
          } else {
            req.FailCode(-1, " Write File Error");
          }
        }),
        req.FailBlock());
  });
}

void DEZUVNetFillStatSink(tagOLCBNSinkStatMgr_t* sink) {
  sink->GetFuelSamples = &DEZUVNetGetFuelSamples;
  sink->GetTourSamples = &DEZUVNetGetTourSamples;
}

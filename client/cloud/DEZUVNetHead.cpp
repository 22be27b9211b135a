/*
 * Answers control, device-software and notification entries without contacting the service. Start
 * and Stop open and close the shared DEZUVNetCalls gate, while Pause and Resume change nothing.
 * The remaining entries hand DEZUVNetEntry a lambda that completes at once with a fixed result.
 */
#include "client/cloud/DEZUVNetHead.h"

#include "client/cloud/DEZUVNetCalls.h"
#include "client/cloud/DEZUVNetRequest.h"

int DEZUVNetStart() {
  DEZUVNetCalls::Shared().Start();
  return 0;
}

int DEZUVNetStop() {
  DEZUVNetCalls::Shared().Stop();
  return 0;
}

int DEZUVNetPause() { return 0; }

int DEZUVNetResume() { return 0; }

// These answer before returning and make no service call; they still pass
// the gate, so a request completes once and never after Stop.
int DEZUVNetSearchDeviceVersion(void* context, OLCBNNetSearchDeviceVersionDone_t done) {
  DEZUVNetEntry(context, done, "SearchDeviceVersion",
                [](const DEZUVNetRequest<OLCBNNetSearchDeviceVersionDone_t>& req) { req.FailCode(-1); });
  // The answer is -1 whatever DEZUVNetEntry returned, so the return value reports failure as the
  // completion does.
  return -1;
}

int DEZUVNetDownloadDeviceSoftware(void* context, const char* dstFile, OLCBNNetDownloadDeviceSoftwareDone_t done) {
  (void)dstFile;
  DEZUVNetEntry(context, done, "DownloadDeviceSoftware",
                [](const DEZUVNetRequest<OLCBNNetDownloadDeviceSoftwareDone_t>& req) { req.FailCode(-1); });
  return -1;
}

int DEZUVNetSearchNotify(void* context, const void* param1, const void* param2, OLCBNNetSearchNotifyDone_t done) {
  (void)param1;
  (void)param2;
  // Here the result of DEZUVNetEntry itself is returned, in contrast to the two device entries
  // above.
  return DEZUVNetEntry(context, done, "SearchNotify",
                       [](const DEZUVNetRequest<OLCBNNetSearchNotifyDone_t>& req) { req.Succeed(nullptr); });
}

int DEZUVNetNotifyRequest2(void* context, const void* param1, const void* param2, OLCBNNetNotifyRequest2Done_t done) {
  (void)param1;
  (void)param2;
  return DEZUVNetEntry(context, done, "NotifyRequest2",
                       [](const DEZUVNetRequest<OLCBNNetNotifyRequest2Done_t>& req) { req.FailCode(-1); });
}

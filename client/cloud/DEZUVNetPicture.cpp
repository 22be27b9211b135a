#include "client/cloud/DEZUVNetPicture.h"

#include "client/cloud/OBDAPIClient.h"

void DEZUVNetDownloadPicture(const DEZUVNetPictureRequest& req, const std::string& path, const char* dstFile) {
  DEZUVNetDownloadPicture(req, OBDAPIClient::SharedClient().RequestWithMethod("GET", path), dstFile);
}

void DEZUVNetDownloadPicture(const DEZUVNetPictureRequest& req, const CHttpRequest& request, const char* dstFile) {
  (void)request;
  (void)dstFile;
  req.FailCode(-1);
}

namespace {
DEZUVNetPictureLimits g_limits;
}

void DEZUVNetSetPictureLimits(const DEZUVNetPictureLimits& limits) { g_limits = limits; }
DEZUVNetPictureLimits DEZUVNetGetPictureLimits() { return g_limits; }
void DEZUVNetClearPictureCache() {}

// DEZUVNetPicture.h - the picture download of the picture entries (12, 26,
// 29, 36, 46, 55, 56, 58).
//
// The picture's GET goes through the shared client; an answer counts only
// with a status 200-299 and an image content type, and when its bytes decode
// (PNG or JPEG) within the pixel limit. The decoded picture is kept in an
// in-memory cache by URL (bounded in bytes, least recently used out first):
// a picture already there completes before the entry returns. Success writes
// the picture again as PNG (JPEG at full quality when PNG fails) to dstFile
// with DEZUVNetWriteFile: 0 when written, -1 when not; a failure completes
// with the mapped code (-1 for an answer that is not a picture).
//
//   return DEZUVNetEntry(context, done, "DownloadSkinPic", [&](const DEZUVNetPictureRequest& req) {
//     DEZUVNetDownloadPicture(req, "skins/images/" + escapedId, dstFile);
//   });
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/cloud/DEZUVNetRequest.h"
#include "platform/http/CHttpRequest.h"

// Every picture entry's completion is (context, code).
using DEZUVNetPictureRequest = DEZUVNetRequest<int (*)(void*, int)>;

// The outcome lines of a picture entry, after "OBDService::<Name>".
struct DEZUVNetPictureTexts {
  const char* success = " Suc";
  const char* writeFail = " Suc write file fail";  // null: no line of its own
  const char* failure = " Fail";
  // Lines before the completion; the success line then comes before the
  // picture is written (the service-provider entries).
  bool logFirst = false;
};

// path is under the shared client's base URL.
void DEZUVNetDownloadPicture(const DEZUVNetPictureRequest& req, const std::string& path, const char* dstFile,
                             const DEZUVNetPictureTexts& texts = DEZUVNetPictureTexts());
// A request the service's request builder made (a GET).
void DEZUVNetDownloadPicture(const DEZUVNetPictureRequest& req, const CHttpRequest& request, const char* dstFile,
                             const DEZUVNetPictureTexts& texts = DEZUVNetPictureTexts());

// The picture cache's bounds: total decoded bytes kept, and the largest
// picture (in pixels) that is decoded at all.
struct DEZUVNetPictureLimits {
  size_t cacheBytes = 32u << 20;
  uint64_t maxPixels = 4096ull * 4096ull;
};
void DEZUVNetSetPictureLimits(const DEZUVNetPictureLimits& limits);
DEZUVNetPictureLimits DEZUVNetGetPictureLimits();
// Empties the cache (tests; memory warnings).
void DEZUVNetClearPictureCache();

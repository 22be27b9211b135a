/*
 * Fetches a picture, from the in-memory cache or with a GET, and writes it re-encoded to a file.
 * Both paths end in Save, which reports through the request, so the texts and the logFirst order
 * apply alike to cached and downloaded pictures. The cache is keyed by the request's full URL. The
 * limits are shared state under g_limitsMutex and are read again for each decode, since answers
 * arrive after the entry has returned.
 */
#include "client/cloud/DEZUVNetPicture.h"

#include <memory>
#include <mutex>

#include "client/cloud/ARImageRequestOperation.h"
#include "client/cloud/DEZUVNetWriteFile.h"
#include "client/cloud/OBDAPIClient.h"
#include "platform/image/CImageCache.h"
#include "platform/image/CImageCodec.h"

namespace {

std::mutex g_limitsMutex;
DEZUVNetPictureLimits g_limits;

// Never destroyed: a picture answer may still arrive while the process ends.
CImageCache& Cache() {
  // Starts with the default bound, 32 << 20 = 33554432 bytes, whatever g_limits holds;
  // DEZUVNetSetPictureLimits passes a changed bound on through SetMaxBytes.
  static auto* cache = new CImageCache(DEZUVNetPictureLimits().cacheBytes);
  return *cache;
}

CImageLimits DecodeLimits() {
  std::lock_guard<std::mutex> lock(g_limitsMutex);
  CImageLimits limits;
  limits.maxPixels = g_limits.maxPixels;
  return limits;
}

// Without logFirst the line is written only when Complete says the completion was delivered, so a
// cancelled request leaves no line. A null text logs nothing in either order.
void Outcome(const DEZUVNetPictureRequest& req, const DEZUVNetPictureTexts& texts, int code, const char* text) {
  if (texts.logFirst) {
    req.LogThenComplete(text, code);
  } else if (req.Complete(code) && text != nullptr) {
    req.Log("%s", text);
  }
}

// The picture encoded again (PNG, else JPEG at full quality) into the file.
bool Write(const CImage& image, const std::string& dstFile) {
  std::vector<uint8_t> bytes;
  const bool encoded = CImageCodec::EncodePNG(image, &bytes) || CImageCodec::EncodeJPEG(image, 100, &bytes);
  return encoded && DEZUVNetWriteFile(bytes, dstFile) == 1;
}

void Save(const DEZUVNetPictureRequest& req, const CImage& image, const std::string& dstFile,
          const DEZUVNetPictureTexts& texts) {
  if (texts.logFirst) {
    // The success line comes before the file is written: all of it only for
    // a call that still completes.
    req.Outcome([&](auto complete) {
      if (texts.success != nullptr) req.Log("%s", texts.success);
      bool written = false;
      // A throw while encoding or writing leaves written false, so the writeFail line and the
      // completion with -1 still follow.
      try {
        written = Write(image, dstFile);
      } catch (...) {
      }
      if (!written && texts.writeFail != nullptr) req.Log("%s", texts.writeFail);
      complete(written ? 0 : -1);
    });
  } else {
    // The file is written before the completion, so the receiver finds it in place; this also
    // means it is written for a request that was cancelled meanwhile.
    const bool written = Write(image, dstFile);
    Outcome(req, texts, written ? 0 : -1, written ? texts.success : texts.writeFail);
  }
}

}  // namespace

void DEZUVNetDownloadPicture(const DEZUVNetPictureRequest& req, const std::string& path, const char* dstFile,
                             const DEZUVNetPictureTexts& texts) {
  DEZUVNetDownloadPicture(req, OBDAPIClient::SharedClient().RequestWithMethod("GET", path), dstFile, texts);
}

void DEZUVNetDownloadPicture(const DEZUVNetPictureRequest& req, const CHttpRequest& request, const char* dstFile,
                             const DEZUVNetPictureTexts& texts) {
  const std::string url = request.URL();
  // Copied into a string because the block below runs after this function has returned, when the
  // caller's buffer may be gone.
  const std::string file = dstFile != nullptr ? dstFile : "";
  if (std::shared_ptr<const CImage> cached = Cache().Find(url)) {
    // Known already: answered here, before the entry returns.
    Save(req, *cached, file, texts);
    return;
  }
  OBDAPIClient& client = OBDAPIClient::SharedClient();
  auto op = std::make_shared<ARImageRequestOperation>(request);
  op->SetCompletionBlockWithSuccess(
      req.Guard([req, url, file, texts](CHttpRequestOperation& self) {
        CImage image;
        if (CImageCodec::Decode(self.ResponseData(), DecodeLimits(), &image) != kImageOK) {
          // Not a picture we can read, or past the pixel limit.
          Outcome(req, texts, -1, texts.failure);
          return;
        }
        auto shared = std::make_shared<const CImage>(std::move(image));
        // Cached before saving, so a failed file write still spares the next request for this URL
        // the download.
        Cache().Put(url, shared);
        Save(req, *shared, file, texts);
      }),
      req.FailBlock(texts.failure, texts.logFirst));
  // The blocks and the queue are set before the operation is enqueued, since it may start from
  // then on.
  op->SetCallbackQueue(client.MyQueue());
  client.EnqueueHTTPRequestOperation(op);
}

// A new maxPixels counts from the next decode; pictures already cached are served without being
// checked against it.
void DEZUVNetSetPictureLimits(const DEZUVNetPictureLimits& limits) {
  {
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    g_limits = limits;
  }
  Cache().SetMaxBytes(limits.cacheBytes);
}

DEZUVNetPictureLimits DEZUVNetGetPictureLimits() {
  std::lock_guard<std::mutex> lock(g_limitsMutex);
  return g_limits;
}

void DEZUVNetClearPictureCache() { Cache().Clear(); }

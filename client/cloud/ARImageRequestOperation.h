// ARImageRequestOperation.h - the request operation of a picture download:
// the answer's bytes as they came, accepted only with a status 200-299 and
// an image content type.
#pragma once

#include <set>
#include <string>

#include "platform/http/CHttpRequestOperation.h"

class ARImageRequestOperation : public CHttpRequestOperation {
 public:
  explicit ARImageRequestOperation(CHttpRequest request) : CHttpRequestOperation(std::move(request), kHttpBodyData) {}

  // "image/tiff", "image/jpeg", "image/gif", "image/png", "image/ico",
  // "image/x-icon", "image/bmp", "image/x-bmp", "image/x-xbitmap",
  // "image/x-win-bitmap".
  static const std::set<std::string>& AcceptableContentTypesSet();
  const std::set<std::string>* AcceptableContentTypes() const override { return &AcceptableContentTypesSet(); }
};

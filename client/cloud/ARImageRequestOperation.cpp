/*
 * Holds the content types accepted for a picture, in one set built on first use and shared by
 * every operation.
 */
#include "client/cloud/ARImageRequestOperation.h"

const std::set<std::string>& ARImageRequestOperation::AcceptableContentTypesSet() {
  static const std::set<std::string> types = {"image/tiff", "image/jpeg",   "image/gif",       "image/png",
                                              "image/ico",  "image/x-icon", "image/bmp",       "image/x-bmp",
                                              "image/x-xbitmap", "image/x-win-bitmap"};
  return types;
}

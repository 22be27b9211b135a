// ARKeyedArchiver.h - the keyed archive of a model: a JSON document
// {"$class": <class name>, "$root": {<key>: <value>, ..., "bin": <bytes>}}
// with the model's JSON keys, nested models as nested objects, dates as ISO
// texts and bytes as base64 text. Reading it back is bounded like any
// outside bytes: a damaged archive gives none and an error, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/cloud/ARError.h"

class ARJSONObject;
struct ARJSONClass;

class ARKeyedArchiver {
 public:
  ARKeyedArchiver() = delete;

  static std::vector<uint8_t> ArchivedDataWithRootObject(const ARJSONObject& object);
  // The archived class must be the expected class.
  static std::unique_ptr<ARJSONObject> UnarchiveObjectWithData(const uint8_t* data, size_t size,
                                                               const ARJSONClass& expected, ARError* error);

  static std::string Base64Encode(const std::vector<uint8_t>& bytes);
  // None when the text is not base64.
  static std::optional<std::vector<uint8_t>> Base64Decode(const std::string& text);
};

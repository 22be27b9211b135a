#include "client/cloud/ARJSONHelper.h"

#include <cstring>
#include <exception>
#include <limits>
#include <vector>

#include "client/cloud/ARJSONArray.h"
#include "client/cloud/ARJSONException.h"
#include "platform/http/CHttpRequest.h"

namespace {
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

ARError CodeTwo(const std::string& name, const std::string& reason) {
  ARError error(kARJSONErrorDomain, kARJSONErrorCode);
  error.Set("Exception", name);
  error.Set(kHttpErrFailureReasonKey, reason);
  error.Set(kHttpErrLocalizedDescriptionKey,
            "+[ARJSONHelper JSONObjectWithData:JSONObjectOrItemClass:options:mimeType:error:] [Line 178]");
  return error;
}

ARError FromException(const ARJSONException& e) {
  if (e.userInfo.empty()) return CodeTwo(e.name, e.reason);
  ARError error(kARJSONErrorDomain, kARJSONErrorCode);
  for (const auto& entry : e.userInfo) error.Set(entry.first, entry.second);
  return error;
}

ARError WriteError(const std::string& reason) {
  ARError error(kARCocoaErrorDomain, kARJSONWriteInvalidError);
  error.Set(kHttpErrLocalizedDescriptionKey, "The data couldn't be written because it isn't in the correct format.");
  error.Set(kHttpErrFailureReasonKey, reason);
  return error;
}

ARError ReadError(const std::string& reason) {
  ARError error(kARCocoaErrorDomain, kARJSONReadCorruptError);
  error.Set(kHttpErrLocalizedDescriptionKey, "The data couldn't be read because it isn't in the correct format.");
  error.Set(kHttpErrFailureReasonKey, reason);
  return error;
}

// What the text scan found past a bound, if anything.
enum class ScanResult { kFits, kTooDeep, kTooManyItems };

// Scans JSON text (strings skipped) for nesting deeper than depthLimit and
// for an array of more than itemLimit items (its commas counted).
ScanResult ScanText(const uint8_t* data, size_t size, int depthLimit, size_t itemLimit) {
  struct Level {
    bool array;
    size_t commas;
  };
  std::vector<Level> levels;
  levels.reserve(static_cast<size_t>(depthLimit) + 1);
  bool inString = false, escaped = false;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t c = data[i];
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (levels.size() >= static_cast<size_t>(depthLimit)) return ScanResult::kTooDeep;
      levels.push_back({c == '[', 0});
    } else if (c == ']' || c == '}') {
      if (!levels.empty()) levels.pop_back();
    } else if (c == ',' && !levels.empty() && levels.back().array) {
      // n commas separate n + 1 items.
      if (++levels.back().commas >= itemLimit) return ScanResult::kTooManyItems;
    }
  }
  return ScanResult::kFits;
}
}  // namespace

bool ARJSONHelper::WriteJSON(const nlohmann::json& value, int options, std::string* out, ARError* error) {
  try {
    *out = value.dump((options & kARJSONWritingPrettyPrinted) ? 2 : -1, ' ', false,
                      nlohmann::json::error_handler_t::strict);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = WriteError(e.what());
    return false;
  }
}

bool ARJSONHelper::ParseJSON(const uint8_t* data, size_t size, int options, nlohmann::json* out, ARError* error) {
  switch (ScanText(data, size, kARJSONMaxDepth, kARJSONMaxArrayItems)) {
    case ScanResult::kTooDeep:
      if (error) *error = ReadError("JSON nested deeper than " + std::to_string(kARJSONMaxDepth) + " levels");
      return false;
    case ScanResult::kTooManyItems:
      if (error) *error = ReadError("a JSON array holds more than " + std::to_string(kARJSONMaxArrayItems) + " items");
      return false;
    case ScanResult::kFits:
      break;
  }
  try {
    const char* text = reinterpret_cast<const char*>(data);
    *out = nlohmann::json::parse(text, text + size);
  } catch (const std::exception& e) {
    if (error) *error = ReadError(e.what());
    return false;
  }
  if (!(options & kARJSONReadingAllowFragments) && !out->is_array() && !out->is_object()) {
    if (error) *error = ReadError("JSON text did not start with array or object and option to allow fragments not set.");
    *out = nullptr;
    return false;
  }
  return true;
}

std::vector<uint8_t> ARJSONHelper::JsonexFrame(const std::string& json, const std::vector<ARBytes>& parts) {
  size_t total = 8 + json.size();
  for (const ARBytes& part : parts) total += 4 + (part ? part->size() : 0);
  std::vector<uint8_t> out;
  out.reserve(total);
  PutU32(out, static_cast<uint32_t>(json.size()));
  out.insert(out.end(), json.begin(), json.end());
  PutU32(out, static_cast<uint32_t>(parts.size()));
  for (const ARBytes& part : parts) {
    PutU32(out, part ? static_cast<uint32_t>(part->size()) : 0u);
    if (part) out.insert(out.end(), part->begin(), part->end());
  }
  return out;
}

bool ARJSONHelper::ReadJsonex(const uint8_t* data, size_t size, std::string* json,
                              std::optional<std::vector<ARBytes>>* parts, ARError* error) {
  // Every length is checked against what is left before it is used, so no
  // sum can wrap and no read runs past the end.
  auto fail = [&](const char* what) {
    if (error) *error = CodeTwo("NSRangeException", std::string("jsonex: ") + what + " runs past the end of the body");
    return false;
  };
  size_t left = size;
  const uint8_t* p = data;
  if (left < 4) return fail("the JSON length");
  const uint32_t n = GetU32(p);
  p += 4;
  left -= 4;
  if (n > left) return fail("the JSON document");
  json->assign(reinterpret_cast<const char*>(p), n);
  p += n;
  left -= n;
  if (left < 4) return fail("the part count");
  const uint32_t k = GetU32(p);
  p += 4;
  left -= 4;
  parts->reset();
  if (k == 0) return true;
  // Each part needs at least its length word.
  if (k > left / 4) return fail("the part lengths");
  std::vector<ARBytes> out;
  out.reserve(k);
  for (uint32_t i = 0; i < k; ++i) {
    if (left < 4) return fail("a part length");
    const uint32_t l = GetU32(p);
    p += 4;
    left -= 4;
    if (l > left) return fail("a part");
    if (l == 0) {
      out.emplace_back();
    } else {
      out.emplace_back(std::vector<uint8_t>(p, p + l));
    }
    p += l;
    left -= l;
  }
  *parts = std::move(out);
  return true;
}

std::optional<std::vector<uint8_t>> ARJSONHelper::DataWithJSONObject(const ARJSONBody& object,
                                                                     const ARJSONClass* itemClass, int options,
                                                                     std::string* mimeType, ARError* error) {
  nlohmann::json document;
  std::optional<std::vector<ARBytes>> parts;
  if (const ARJSONObject* model = object.Object()) {
    document = model->JSONDictionary();
    if (mimeType != nullptr) {
      if (const ARBinaryData* binary = model->BinaryData()) parts = std::vector<ARBytes>{binary->data};
    }
  } else if (const ARJSONBody::Models* models = object.ModelArray()) {
    if (itemClass == nullptr) {
      if (error) *error = WriteError("Invalid type in JSON write (an array of models without an item class)");
      return std::nullopt;
    }
    try {
      document = ARJSONArray::JSONArrayWithJSONItemClass(*models, *itemClass, mimeType != nullptr ? &parts : nullptr);
    } catch (const ARJSONException& e) {
      // A model of another class in the array: the request cannot be built.
      if (error) *error = FromException(e);
      return std::nullopt;
    }
  } else if (const nlohmann::json* value = object.JSON()) {
    document = *value;
  } else {
    document = nullptr;
  }

  std::string text;
  if (parts) {
    for (const ARBytes& part : *parts) {
      if (part && part->size() > std::numeric_limits<uint32_t>::max()) {
        if (error) *error = WriteError("a binary part is larger than a jsonex frame can carry");
        return std::nullopt;
      }
    }
    if (!WriteJSON(document, 0, &text, error)) return std::nullopt;  // the frame is always compact
    if (text.size() > std::numeric_limits<uint32_t>::max()) {
      if (error) *error = WriteError("the JSON document is larger than a jsonex frame can carry");
      return std::nullopt;
    }
    if (mimeType) *mimeType = kARMIMETypeJSONEx;
    return JsonexFrame(text, *parts);
  }
  if (!WriteJSON(document, options, &text, error)) return std::nullopt;
  if (mimeType) *mimeType = kARMIMETypeJSON;
  return std::vector<uint8_t>(text.begin(), text.end());
}

ARJSONResult ARJSONHelper::JSONObjectWithData(const uint8_t* data, size_t size, const ARJSONClass* cls, int options,
                                              const std::string& mimeType, ARError* error) {
  try {
    const std::string lower = HttpLowerCase(mimeType);
    std::string framedJSON;
    std::optional<std::vector<ARBytes>> parts;
    const uint8_t* jsonData = data;
    size_t jsonSize = size;
    if (lower.find(kARMIMETypeJSONEx) != std::string::npos) {
      if (!ReadJsonex(data, size, &framedJSON, &parts, error)) return ARJSONResult();
      jsonData = reinterpret_cast<const uint8_t*>(framedJSON.data());
      jsonSize = framedJSON.size();
    } else if (lower.find(kARMIMETypeJSON) == std::string::npos) {
      if (error) {
        ARError e(kARJSONErrorDomain, kARJSONErrorCode);
        e.Set(kHttpErrFailureReasonKey, "Notsupported MIME type: " + lower + ".");
        *error = e;
      }
      return ARJSONResult();
    }

    nlohmann::json value;
    if (!ParseJSON(jsonData, jsonSize, options, &value, error)) return ARJSONResult();
    if (cls == nullptr) return ARJSONResult::FromJSON(std::move(value));
    if (value.is_array()) {
      return ARJSONResult::FromModels(ARJSONArray::ArrayWithJSONItemClass(value, *cls, parts ? &*parts : nullptr));
    }
    if (value.is_object()) {
      std::shared_ptr<ARJSONObject> model(cls->InstanceWithJSONDictionary(value));
      if (model && parts && !parts->empty() && (*parts)[0]) {
        if (ARBinaryData* binary = model->BinaryData()) binary->data = (*parts)[0];
      }
      return ARJSONResult::FromModel(std::move(model));
    }
    if (value.is_null()) return ARJSONResult();
    return ARJSONResult::FromJSON(std::move(value));
  } catch (const ARJSONException& e) {
    if (error) *error = FromException(e);
  } catch (const std::exception& e) {
    if (error) *error = CodeTwo("NSGenericException", e.what());
  }
  return ARJSONResult();
}

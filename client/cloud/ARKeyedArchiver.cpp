/*
 * Saves a model as JSON text, with its class name under "$class" and its keyed properties under
 * "$root", and restores it only as the class the caller names. The Base64 pair turns raw bytes
 * into text a JSON string can carry, and back. Nothing is kept between calls; bad input is
 * reported by an empty return value, with an ARError when unarchiving.
 */
#include "client/cloud/ARKeyedArchiver.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "client/cloud/ARJSONHelper.h"
#include "client/cloud/ARJSONObject.h"

namespace {
const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kB64, so the offsets must follow its order; -1 marks any other character, including
// '=' and line breaks.
int B64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

ARError ArchiveError(const std::string& reason) {
  ARError error(kARCocoaErrorDomain, 4864);  // the archive cannot be read
  error.Set(kHttpErrFailureReasonKey, reason);
  return error;
}
}  // namespace

std::string ARKeyedArchiver::Base64Encode(const std::vector<uint8_t>& bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 because size() - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // Three bytes become four 6-bit indexes: 4D 61 6E gives 19, 22, 5, 46, which is "TWFu".
    const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += kB64[(v >> 6) & 63];
    out += kB64[v & 63];
  }
  if (i + 1 == bytes.size()) {
    const uint32_t v = bytes[i] << 16;
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += kB64[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> ARKeyedArchiver::Base64Decode(const std::string& text) {
  // Unpadded text is refused; empty text gives an empty vector, not a failure.
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding counts only in the last two places of the final group; elsewhere '=' reaches
      // B64Value and fails.
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      if (pad > 0) return std::nullopt;  // data after padding
      v[k] = B64Value(c);
      if (v[k] < 0) return std::nullopt;
    }
    const uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    // Each '=' drops one byte: "TQ==" gives n = 0x4D0000 and pad 2, so only 4D is written.
    out.push_back(static_cast<uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<uint8_t>(n));
  }
  return out;
}

std::vector<uint8_t> ARKeyedArchiver::ArchivedDataWithRootObject(const ARJSONObject& object) {
  nlohmann::json root = nlohmann::json::object();
  object.EncodeWithCoder(root);
  nlohmann::json archive = nlohmann::json::object();
  archive["$class"] = object.ClassName();
  archive["$root"] = std::move(root);
  // With replace, invalid UTF-8 becomes U+FFFD instead of making dump throw, so such text does not
  // come back unchanged.
  const std::string text = archive.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::unique_ptr<ARJSONObject> ARKeyedArchiver::UnarchiveObjectWithData(const uint8_t* data, size_t size,
                                                                       const ARJSONClass& expected, ARError* error) {
  nlohmann::json archive;
  ARError parseError;
  if (!ARJSONHelper::ParseJSON(data, size, 0, &archive, &parseError)) {
    if (error) *error = parseError;
    return nullptr;
  }
  // The order matters: is_object comes first because a string key on an array throws, and contains
  // comes before [] because that would insert a missing key.
  if (!archive.is_object() || !archive.contains("$class") || !archive["$class"].is_string() ||
      !archive.contains("$root") || !archive["$root"].is_object()) {
    if (error) *error = ArchiveError("not a keyed archive");
    return nullptr;
  }
  const std::string name = archive["$class"].get<std::string>();
  // Only the expected class can be made from here; an archive of another
  // class is refused rather than read into the wrong model.
  if (name != expected.name || expected.make == nullptr) {
    if (error) *error = ArchiveError("the archive holds " + name + ", not " + expected.name);
    return nullptr;
  }
  std::unique_ptr<ARJSONObject> object = expected.make();
  try {
    object->InitWithCoder(archive["$root"]);
  } catch (const std::length_error& e) {
    // A list past its bound: the archive is refused, not half read.
    if (error) *error = ArchiveError(e.what());
    return nullptr;
  }
  return object;
}

// ARJSONHelper.h - bodies to and from bytes: plain JSON ("application/json")
// and the "application/jsonex" frame, one compact JSON document followed by
// binary parts, all counts and lengths unsigned 32-bit little-endian:
//
//   N | JSON (N bytes) | K | K times: L | part (L bytes)
//
// K is 0 without parts; L is 0 for the null part (a model without bytes).
// Reading checks every length against the bytes received; the decoder lets
// no exception out and bounds the nesting of what it parses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/cloud/ARBinaryData.h"
#include "client/cloud/ARError.h"
#include "client/cloud/ARJSONBody.h"
#include "client/cloud/ARJSONClass.h"
#include "client/cloud/ARJSONResult.h"

inline constexpr const char* kARMIMETypeJSON = "application/json";
inline constexpr const char* kARMIMETypeJSONEx = "application/jsonex";

// Writing option: indented output (plain JSON only; the frame is always compact).
inline constexpr int kARJSONWritingPrettyPrinted = 1;
// Reading option: a top-level value other than an array or a dictionary.
inline constexpr int kARJSONReadingAllowFragments = 4;
// Deepest nesting of arrays and dictionaries the reader accepts.
inline constexpr int kARJSONMaxDepth = 128;
// Most items of one array the reader accepts: the text is checked before a
// value is made, so a body of millions of tiny items costs nothing.
inline constexpr size_t kARJSONMaxArrayItems = 65536;

class ARJSONHelper {
 public:
  ARJSONHelper() = delete;

  // The body bytes, or none with *error set. With mimeType given, a model
  // that carries bytes (or an array of such models with itemClass) becomes a
  // jsonex frame and *mimeType "application/jsonex"; otherwise plain JSON
  // and "application/json".
  static std::optional<std::vector<uint8_t>> DataWithJSONObject(const ARJSONBody& object, const ARJSONClass* itemClass,
                                                                int options, std::string* mimeType, ARError* error);
  static std::optional<std::vector<uint8_t>> DataWithJSONObject(const ARJSONBody& object, const ARJSONClass* itemClass,
                                                                int options, ARError* error) {
    return DataWithJSONObject(object, itemClass, options, nullptr, error);
  }

  // Decodes by MIME type (case-free "contains" of the two application
  // types); with a class, a dictionary becomes that model and an array an
  // array of those models, each with its part. None with *error on failure.
  static ARJSONResult JSONObjectWithData(const uint8_t* data, size_t size, const ARJSONClass* objectOrItemClass,
                                         int options, const std::string& mimeType, ARError* error);
  static ARJSONResult JSONObjectWithData(const uint8_t* data, size_t size, const ARJSONClass* objectOrItemClass,
                                         int options, ARError* error) {
    return JSONObjectWithData(data, size, objectOrItemClass, options, kARMIMETypeJSON, error);
  }

  // The frame of a JSON text and its parts.
  static std::vector<uint8_t> JsonexFrame(const std::string& json, const std::vector<ARBytes>& parts);
  // Splits a frame; parts is none when K is 0. False with *error (code 2)
  // when a length runs past the end.
  static bool ReadJsonex(const uint8_t* data, size_t size, std::string* json,
                         std::optional<std::vector<ARBytes>>* parts, ARError* error);
  // Parses JSON text with the reading options, the nesting bound and the
  // bound of an array's items.
  static bool ParseJSON(const uint8_t* data, size_t size, int options, nlohmann::json* out, ARError* error);
  // Compact (or indented) text; false when a text is not valid UTF-8.
  static bool WriteJSON(const nlohmann::json& value, int options, std::string* out, ARError* error);
};

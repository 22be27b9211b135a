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
#include "client/cloud/ARJSONBudget.h"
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
// Most items of one array, or members of one object, the reader accepts:
// they are counted while the text is parsed, before a value past the bound
// is made. The whole answer has its budget too (ARJSONBudget.h).
inline constexpr size_t kARJSONMaxArrayItems = 65536;
// Most binary parts of a jsonex frame: one per model of the top-level
// array, which holds at most kARJSONMaxArrayItems.
inline constexpr size_t kARJSONMaxParts = kARJSONMaxArrayItems;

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
                                         int options, const std::string& mimeType, ARError* error) {
    return JSONObjectWithData(data, size, objectOrItemClass, options, mimeType, ARJSONExpect::Any(), error);
  }
  // The same, refusing (code 2) a top-level value of the other shape than
  // expected, and making at most expect.maxItems models of a top-level array
  // (or of a page's items). The answer's values and models are bounded by
  // the budgets of ARJSONBudget.h whatever is expected.
  static ARJSONResult JSONObjectWithData(const uint8_t* data, size_t size, const ARJSONClass* objectOrItemClass,
                                         int options, const std::string& mimeType, const ARJSONExpect& expect,
                                         ARError* error);
  static ARJSONResult JSONObjectWithData(const uint8_t* data, size_t size, const ARJSONClass* objectOrItemClass,
                                         int options, ARError* error) {
    return JSONObjectWithData(data, size, objectOrItemClass, options, kARMIMETypeJSON, error);
  }

  // The frame of a JSON text and its parts.
  static std::vector<uint8_t> JsonexFrame(const std::string& json, const std::vector<ARBytes>& parts);
  // Splits a frame; parts is none when K is 0. False with *error (code 2)
  // when a length runs past the end, or K is more than kARJSONMaxParts.
  static bool ReadJsonex(const uint8_t* data, size_t size, std::string* json,
                         std::optional<std::vector<ARBytes>>* parts, ARError* error);
  // Parses JSON text with the reading options, the nesting bound, the bound
  // of an array's items (an object's members) and the answer's budget of
  // values (kARJSONMaxValues), all counted while the text is read: nothing
  // past a bound is made. *values, when given, gets the values counted.
  static bool ParseJSON(const uint8_t* data, size_t size, int options, nlohmann::json* out, ARError* error);
  static bool ParseJSON(const uint8_t* data, size_t size, int options, nlohmann::json* out, size_t* values,
                        ARError* error);
  // Compact (or indented) text; false when a text is not valid UTF-8.
  static bool WriteJSON(const nlohmann::json& value, int options, std::string* out, ARError* error);
};

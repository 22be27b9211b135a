/*
 * Encodes request bodies to bytes and decodes answer bytes to models or JSON. On the way out,
 * DataWithJSONObject builds one document, writes it with WriteJSON and wraps it with JsonexFrame
 * when there are binary parts. On the way back, JSONObjectWithData unwraps a frame with
 * ReadJsonex, parses through the counting BudgetSax, checks the expected shape and only then makes
 * models under a decode budget. Failures come back as a false or empty result, with details in the
 * ARError if the caller gave one.
 */
#include "client/cloud/ARJSONHelper.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <vector>

#include "client/cloud/ARJSONArray.h"
#include "client/cloud/ARJSONException.h"
#include "platform/http/CHttpRequest.h"

namespace {
// Writes the low byte first whatever the host's byte order: 258 becomes the bytes 2, 1, 0, 0.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The caller must have checked that four bytes are there. Each byte is widened before the shift,
// since a plain byte would be promoted to signed int and could overflow when shifted by 24.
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

// An exception's own userInfo replaces its name and reason entirely; only one without userInfo,
// such as the missing-part range error, reports both through CodeTwo.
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

// Builds the tree of a JSON text as nlohmann's DOM parser does, counting
// as it goes: every value (array elements, object members and scalars), the
// items of each array and the members of each object, and the depth. Past a
// bound the parse stops at once, before what would pass it is made.
class BudgetSax {
 public:
  using json = nlohmann::json;
  // The false turns off exceptions for parse errors in the wrapped builder. It writes straight
  // into root, which must outlive this object.
  explicit BudgetSax(json& root) : m_dom(root, false) { m_levels.reserve(kARJSONMaxDepth + 1); }

  // In this and the following handlers the count comes first, so a refused value is not added to
  // the tree; returning false makes the parser stop.
  bool null() { return Value() && m_dom.null(); }
  bool boolean(bool v) { return Value() && m_dom.boolean(v); }
  bool number_integer(json::number_integer_t v) { return Value() && m_dom.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Value() && m_dom.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return Value() && m_dom.number_float(v, s); }
  bool string(json::string_t& v) { return Value() && m_dom.string(v); }
  bool binary(json::binary_t& v) { return Value() && m_dom.binary(v); }
  bool start_object(std::size_t n) { return Open(false) && m_dom.start_object(n); }
  bool key(json::string_t& v) {
    // A member is counted by its value; its key counts against the object's bound.
    if (!m_levels.empty() && ++m_levels.back().count > kARJSONMaxArrayItems) {
      return Fail("a JSON object holds more than " + std::to_string(kARJSONMaxArrayItems) + " members");
    }
    return m_dom.key(v);
  }
  bool end_object() {
    if (!m_levels.empty()) m_levels.pop_back();
    return m_dom.end_object();
  }
  bool start_array(std::size_t n) { return Open(true) && m_dom.start_array(n); }
  bool end_array() {
    if (!m_levels.empty()) m_levels.pop_back();
    return m_dom.end_array();
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // A reason already recorded is kept, so a later parser message cannot hide it.
    if (m_reason.empty()) m_reason = e.what();
    return false;
  }

  const std::string& Reason() const { return m_reason; }
  size_t Values() const { return m_values; }

 private:
  // One more value, in the container open at the top.
  bool Value() {
    // The value that reaches the bound exactly is still accepted; the next one is refused.
    if (++m_values > kARJSONMaxValues) {
      return Fail("the JSON answer holds more than " + std::to_string(kARJSONMaxValues) + " values");
    }
    // The array test comes before the increment, so that object members, already counted by key,
    // are not counted twice.
    if (!m_levels.empty() && m_levels.back().array && ++m_levels.back().count > kARJSONMaxArrayItems) {
      return Fail("a JSON array holds more than " + std::to_string(kARJSONMaxArrayItems) + " items");
    }
    return true;
  }
  bool Open(bool array) {
    // A container is itself a value and an item of the array around it, so it is counted before
    // its own level is pushed. [1, [2]] makes four values, with two items in the outer array and
    // one in the inner.
    if (!Value()) return false;
    // The size is the number of containers already open, so exactly kARJSONMaxDepth levels are
    // allowed.
    if (m_levels.size() >= static_cast<size_t>(kARJSONMaxDepth)) {
      return Fail("JSON nested deeper than " + std::to_string(kARJSONMaxDepth) + " levels");
    }
    m_levels.push_back({array, 0});
    return true;
  }
  bool Fail(std::string reason) {
    m_reason = std::move(reason);
    return false;
  }

  // This builder comes from nlohmann's detail namespace, which is not public interface, so check
  // it when the library is updated.
  nlohmann::detail::json_sax_dom_parser<json> m_dom;
  struct Level {
    bool array;
    size_t count;  // its items, or its members
  };
  std::vector<Level> m_levels;  // the open containers, outermost first
  size_t m_values = 0;
  std::string m_reason;
};
}  // namespace

// Text that is not valid UTF-8 makes the strict handler throw, which becomes a write error here.
// In that case *out keeps its old content.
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
  return ParseJSON(data, size, options, out, nullptr, error);
}

// The tree is built in a local and moved out at the end, so a failed parse leaves *out alone; only
// a refused fragment sets it to null. The value count is written on success alone.
bool ARJSONHelper::ParseJSON(const uint8_t* data, size_t size, int options, nlohmann::json* out, size_t* values,
                             ARError* error) {
  nlohmann::json parsed;
  BudgetSax sax(parsed);
  bool ok = false;
  try {
    const char* text = reinterpret_cast<const char*>(data);
    // sax_parse is strict by default, so text after the document is an error, as is an empty body.
    ok = nlohmann::json::sax_parse(text, text + size, &sax);
  } catch (const std::exception& e) {
    if (error) *error = ReadError(e.what());
    return false;
  }
  if (!ok) {
    if (error) *error = ReadError(sax.Reason().empty() ? std::string("the JSON text could not be read") : sax.Reason());
    return false;
  }
  // Without the fragments option a lone scalar or null at the top is refused, even though it
  // parsed.
  if (!(options & kARJSONReadingAllowFragments) && !parsed.is_array() && !parsed.is_object()) {
    if (error) *error = ReadError("JSON text did not start with array or object and option to allow fragments not set.");
    *out = nullptr;
    return false;
  }
  *out = std::move(parsed);
  if (values) *values = sax.Values();
  return true;
}

// The frame is the JSON length, the JSON, the part count, then a length and the bytes for each
// part. For the text {} with one part of 3 bytes and one empty part, that is 4 + 2 + 4 + 7 + 4 =
// 21 bytes. The narrowing of the sizes to 32 bits relies on the caller having checked them, as
// DataWithJSONObject does.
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

// On failure *json may already be filled, so use the outputs only after true. Bytes behind the
// last part are left unread.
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
  // A count of zero leaves parts unset, so the decoder treats the frame like plain JSON and asks
  // for no part per element.
  if (k == 0) return true;
  if (k > kARJSONMaxParts) {
    if (error) {
      *error = CodeTwo("NSRangeException",
                       "jsonex: " + std::to_string(k) + " parts, more than " + std::to_string(kARJSONMaxParts));
    }
    return false;
  }
  // Each part needs at least its length word.
  if (k > left / 4) return fail("the part lengths");
  std::vector<ARBytes> out;
  // By now the count has passed both the fixed limit and the length of the body, so the
  // reservation cannot be blown up by the count word alone.
  out.reserve(k);
  for (uint32_t i = 0; i < k; ++i) {
    // Checked again for each part, because the bytes of earlier parts use up room the count check
    // relied on. With 8 bytes left and two parts, a first part of 4 bytes leaves nothing for the
    // second length.
    if (left < 4) return fail("a part length");
    const uint32_t l = GetU32(p);
    p += 4;
    left -= 4;
    if (l > left) return fail("a part");
    // A zero length gives an empty entry. JsonexFrame writes zero for a missing part as well, so
    // missing and zero-length parts read back the same.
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

// Passing mimeType is what permits a frame: with null there is no way to announce one, so binary
// parts are not collected and plain JSON comes out. It is written only when encoding succeeds.
std::optional<std::vector<uint8_t>> ARJSONHelper::DataWithJSONObject(const ARJSONBody& object,
                                                                     const ARJSONClass* itemClass, int options,
                                                                     std::string* mimeType, ARError* error) {
  nlohmann::json document;
  std::optional<std::vector<ARBytes>> parts;
  if (const ARJSONObject* model = object.Object()) {
    document = model->JSONDictionary();
    if (mimeType != nullptr) {
      // A model that can carry bytes is framed even when it holds none at the moment; its part
      // then has length zero.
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
    // Reached for no body and for a null model pointer; both are sent as the JSON text null.
    document = nullptr;
  }

  std::string text;
  if (parts) {
    for (const ARBytes& part : *parts) {
      // The frame stores each length in 32 bits, so a larger part would be cut to a wrong length.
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
                                              const std::string& mimeType, const ARJSONExpect& expect,
                                              ARError* error) {
  try {
    // Lower-casing makes the match ignore case, and searching instead of comparing lets parameters
    // such as a charset follow the type. The framed type is tested first.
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
    size_t values = 0;
    if (!ParseJSON(jsonData, jsonSize, options, &value, &values, error)) return ARJSONResult();
    // The tree no longer needs the text, so its memory is given up before the models are made. For
    // a framed answer jsonData dangles from here on.
    framedJSON.clear();
    framedJSON.shrink_to_fit();
    // The shape is checked before a model is made: an answer of the other
    // shape is refused, never taken as a success.
    if (expect.shape == ARJSONExpect::Shape::kObject && value.is_array()) {
      if (error) *error = CodeTwo("NSInvalidArgumentException", "an array where one object is expected");
      return ARJSONResult();
    }
    if (expect.shape == ARJSONExpect::Shape::kArray && value.is_object()) {
      if (error) *error = CodeTwo("NSInvalidArgumentException", "an object where an array is expected");
      return ARJSONResult();
    }
    // Without a class the tree is moved out whole, and the expected item count is not applied to
    // it.
    if (cls == nullptr) return ARJSONResult::FromJSON(std::move(value));
    // What is left of the value budget pays for JSON copied as it came.
    ARJSONDecodeBudget budget(kARJSONMaxValues - std::min(values, kARJSONMaxValues), kARJSONMaxModels,
                              expect.shape == ARJSONExpect::Shape::kObject ? expect.maxItems
                                                                           : std::numeric_limits<size_t>::max());
    // The budget above is found through the thread's pointer, so it needs no passing along, but it
    // must stay alive while models are made. After an answer of 1,000 values, 1,047,576 are left
    // for copies.
    if (value.is_array()) {
      const size_t maxItems = expect.shape == ARJSONExpect::Shape::kArray ? expect.maxItems
                                                                           : std::numeric_limits<size_t>::max();
      return ARJSONResult::FromModels(
          ARJSONArray::ArrayWithJSONItemClass(value, *cls, parts ? &*parts : nullptr, maxItems));
    }
    if (value.is_object()) {
      // ArrayWithJSONItemClass charges for its own models, so a single one has to be charged here.
      ARJSONDecodeBudget::ChargeModels(1, cls->name);
      std::shared_ptr<ARJSONObject> model(cls->InstanceWithJSONDictionary(value));
      // One model takes the first part only. Unlike in an array, bytes for a class that carries
      // none are dropped without an error.
      if (model && parts && !parts->empty() && (*parts)[0]) {
        if (ARBinaryData* binary = model->BinaryData()) binary->data = (*parts)[0];
      }
      return ARJSONResult::FromModel(std::move(model));
    }
    // A null answer gives an empty result but leaves *error as it was, so an empty result alone
    // does not mean failure.
    if (value.is_null()) return ARJSONResult();
    return ARJSONResult::FromJSON(std::move(value));
  } catch (const ARJSONException& e) {
    // ARJSONException does not derive from std::exception, so it needs a handler of its own.
    if (error) *error = FromException(e);
  } catch (const std::exception& e) {
    // A spent budget arrives here as std::length_error and is reported with its message as the
    // reason.
    if (error) *error = CodeTwo("NSGenericException", e.what());
  }
  return ARJSONResult();
}

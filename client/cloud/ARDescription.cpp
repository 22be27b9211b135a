/*
 * Renders JSON values and models as indented debug text. DescriptionWithIdent recurses through
 * arrays and dictionaries and leaves the other values to PlainText and ClassNameOf, while
 * DescriptionOfModels asks each model to print itself. The head, property and tail helpers build
 * the frame around a model's own lines. No state is kept between calls; the level handed down is
 * what keeps nested output aligned.
 */
#include "client/cloud/ARDescription.h"

#include "client/cloud/ARJSONObject.h"

namespace {
const char* const kUnit = "    ";
}

std::string ARDescription::Indent(int level) {
  std::string out;
  for (int i = 0; i < level; ++i) out += kUnit;
  return out;
}

const char* ARDescription::ClassNameOf(const nlohmann::json& value) {
  if (value.is_string()) return "NSString";
  if (value.is_number() || value.is_boolean()) return "NSNumber";
  if (value.is_array()) return "NSArray";
  if (value.is_object()) return "NSDictionary";
  if (value.is_binary()) return "NSData";
  return "NSNull";
}

// Strings come back without quotes or escapes, so a line break inside one is a real line break in
// the print.
std::string ARDescription::PlainText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "<null>";
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ARDescription::DescriptionWithIdent(const nlohmann::json& value, int level) {
  const std::string indent = Indent(level);
  if (value.is_array()) {
    std::string out = "[";
    // Starting true for an empty array puts its closing bracket on a line of its own, as after a
    // plain last element.
    bool lastPlain = value.empty();
    bool prevNested = false;
    for (const auto& element : value) {
      if (IsNested(element)) {
        // Nested elements follow on the current line, so only two nested neighbours need this
        // separator; a plain element already ends in a semicolon.
        if (prevNested) out += "; ";
        out += DescriptionWithIdent(element, level);
        prevNested = true;
        lastPlain = false;
      } else {
        out += "\n" + indent + kUnit + PlainText(element) + ";";
        if (!element.is_null()) out += std::string(" -- ") + ClassNameOf(element);
        prevNested = false;
        lastPlain = true;
      }
    }
    if (lastPlain) out += "\n" + indent;
    return out + "]";
  }
  if (value.is_object()) {
    std::string out = "{";
    for (auto it = value.begin(); it != value.end(); ++it) {
      out += "\n" + indent + kUnit + it.key() + " = ";
      if (IsNested(it.value())) {
        // The deeper level lines up the child's closing brace with its key: at level 0 both stand
        // four spaces in.
        out += DescriptionWithIdent(it.value(), level + 1) + ",";
      } else {
        out += PlainText(it.value());
        if (!it.value().is_null()) out += std::string(" -- ") + ClassNameOf(it.value());
      }
    }
    return out + "\n" + indent + "}";
  }
  return PlainText(value);
}

// Every pointer must be non-null, since each is dereferenced unchecked.
std::string ARDescription::DescriptionOfModels(const std::vector<const ARJSONObject*>& models, int level) {
  std::string out = "[";
  for (size_t i = 0; i < models.size(); ++i) {
    if (i > 0) out += "; ";
    out += models[i]->DescriptionWithIdent(level);
  }
  if (models.empty()) out += "\n" + Indent(level);
  return out + "]";
}

std::string ARDescription::ModelHead(const char* className, int level) {
  return "{\n" + Indent(level) + kUnit + ">> " + className;
}

std::string ARDescription::PropertyHead(const char* name, int level) {
  return "\n" + Indent(level) + kUnit + name + " = ";
}

std::string ARDescription::ModelTail(const char* className, int level) {
  return "\n" + Indent(level) + kUnit + "<< " + className + "\n" + Indent(level) + "}";
}

// ARDescription.h - the indented debug print of models, arrays and
// dictionaries: the indent unit is four spaces and level n indents n units.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ARJSONObject;

class ARDescription {
 public:
  ARDescription() = delete;

  static std::string Indent(int level);
  // Arrays and dictionaries print nested; other values print plain.
  static std::string DescriptionWithIdent(const nlohmann::json& value, int level);
  static std::string DescriptionOfModels(const std::vector<const ARJSONObject*>& models, int level);
  // A value outside arrays and dictionaries, and the class name it stands for.
  static std::string PlainText(const nlohmann::json& value);
  static const char* ClassNameOf(const nlohmann::json& value);
  static bool IsNested(const nlohmann::json& value) { return value.is_array() || value.is_object(); }

  // A model's frame: head "{\n<indent><unit>>> Name", each property line
  // "\n<indent><unit>name = ", tail "\n<indent><unit><< Name\n<indent>}".
  static std::string ModelHead(const char* className, int level);
  static std::string PropertyHead(const char* name, int level);
  static std::string ModelTail(const char* className, int level);
};

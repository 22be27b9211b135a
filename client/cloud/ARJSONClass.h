// ARJSONClass.h - what the JSON layer knows of a model class: its name, its
// base model class, whether it carries bytes, how to make an empty instance
// and the names of its properties. Each model class has one, made by ARModel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ARJSONObject;

struct ARJSONClass {
  const char* name = "";
  const ARJSONClass* base = nullptr;  // none below ARJSONObject
  bool binaryData = false;            // adopts ARBinaryData
  std::unique_ptr<ARJSONObject> (*make)() = nullptr;
  std::vector<std::string> (*propertyNames)() = nullptr;

  // This class or one derived from it.
  bool IsKindOf(const ARJSONClass& other) const;
  // None for the JSON null; otherwise a new instance made from the value
  // (a value that is not a dictionary gives an empty instance).
  std::unique_ptr<ARJSONObject> InstanceWithJSONDictionary(const nlohmann::json& dictionary) const;
  // The properties of the class and its model ancestors, ancestors first.
  std::vector<std::string> PropertyNames() const;
};

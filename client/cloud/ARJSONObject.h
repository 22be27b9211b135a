// ARJSONObject.h - the base of every cloud model. A model maps each of its
// properties to a short JSON key, fixed per class; the same keys serve for
// archiving. Concrete models derive from ARModel, which implements all of
// this from the model's property list; the base itself cannot be made.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "client/cloud/ARBinaryData.h"
#include "client/cloud/ARJSONClass.h"

class ARJSONObject {
 public:
  virtual ~ARJSONObject() = default;

  virtual const ARJSONClass& Class() const = 0;
  const char* ClassName() const { return Class().name; }

  // A new instance of the same class whose every property is a copy.
  virtual std::unique_ptr<ARJSONObject> Copy() const = 0;

  // Sets every property from the dictionary's value under its key; a
  // missing key, or a value of a type the property cannot hold, leaves it
  // empty. A value that is not a dictionary leaves every property empty.
  virtual void InitWithJSONDictionary(const nlohmann::json& dictionary) = 0;
  // Every property that is set, under its key; an empty property is left out.
  virtual nlohmann::json JSONDictionary() const = 0;

  // The keyed archive: the JSON keys, the bytes under "bin".
  virtual void EncodeWithCoder(nlohmann::json& archive) const = 0;
  virtual void InitWithCoder(const nlohmann::json& archive) = 0;

  // Non-null when the model carries a binary part.
  virtual ARBinaryData* BinaryData() { return nullptr; }
  const ARBinaryData* BinaryData() const { return const_cast<ARJSONObject*>(this)->BinaryData(); }

  // Debug print: every declared property with its value, nested values indented.
  std::string Description() const { return DescriptionWithIdent(0); }
  virtual std::string DescriptionWithIdent(int level) const = 0;
  std::string DescriptionWithLocale(const std::string& locale, int level) const;

  static std::vector<std::string> PropertyNames(const ARJSONClass& cls) { return cls.PropertyNames(); }

 protected:
  ARJSONObject() = default;
  ARJSONObject(const ARJSONObject&) = default;
  ARJSONObject& operator=(const ARJSONObject&) = default;
};

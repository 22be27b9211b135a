/*
 * Class descriptors stand in for reflection: one walks its base links for kind tests and builds
 * models through make, then fills them.
 */
#include "client/cloud/ARJSONObject.h"

#include <cstdio>

bool ARJSONClass::IsKindOf(const ARJSONClass& other) const {
  for (const ARJSONClass* c = this; c != nullptr; c = c->base) {
    // Compared by address, so a class is a kind of itself but a copied descriptor would never
    // match.
    if (c == &other) return true;
  }
  return false;
}

std::unique_ptr<ARJSONObject> ARJSONClass::InstanceWithJSONDictionary(const nlohmann::json& dictionary) const {
  if (dictionary.is_null() || make == nullptr) return nullptr;
  std::unique_ptr<ARJSONObject> object = make();
  object->InitWithJSONDictionary(dictionary);
  return object;
}

std::vector<std::string> ARJSONClass::PropertyNames() const {
  return propertyNames != nullptr ? propertyNames() : std::vector<std::string>();
}

std::string ARJSONObject::DescriptionWithLocale(const std::string& locale, int level) const {
  return std::string(ClassName()) + " " + (locale.empty() ? "(null)" : locale) + " " + std::to_string(level);
}

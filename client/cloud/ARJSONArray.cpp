/*
 * Converts lists of models to JSON arrays and back, keeping binary parts matched to models by
 * position. Both directions check each element they handle and raise ARJSONException on a
 * mismatch, so a caller gets a complete list or none. Reading also charges the thread's decode
 * budget before it builds anything.
 */
#include "client/cloud/ARJSONArray.h"

#include <algorithm>

#include "client/cloud/ARDescription.h"
#include "client/cloud/ARJSONBudget.h"
#include "client/cloud/ARError.h"
#include "client/cloud/ARJSONException.h"

nlohmann::json ARJSONArray::JSONArrayWithJSONItemClass(const std::vector<std::shared_ptr<const ARJSONObject>>& models,
                                                       const ARJSONClass& itemClass,
                                                       std::optional<std::vector<ARBytes>>* parts) {
  nlohmann::json out = nlohmann::json::array();
  std::vector<ARBytes> collected;
  // The item class alone decides whether parts are collected, not the class of each model.
  const bool wantParts = parts != nullptr && itemClass.binaryData;
  for (const auto& model : models) {
    // Models of a derived class pass; a null model is refused and reported as NSNull.
    if (!model || !model->Class().IsKindOf(itemClass)) {
      throw ARJSONException{"NSArray",
                            std::string("The item class ") + (model ? model->ClassName() : "NSNull") + " is NOT " +
                                itemClass.name + ".",
                            {{kHttpErrLocalizedDescriptionKey,
                              "-[NSArray(ARJSON) JSONArrayWithJSONItemClass:datas:] [Line 210]"}}};
    }
    out.push_back(model->JSONDictionary());
    if (wantParts) {
      const ARBinaryData* binary = model->BinaryData();
      // A model without bytes still adds an empty entry, so that part i stays with model i.
      collected.push_back(binary != nullptr ? binary->data : ARBytes());
    }
  }
  // Handed over only after the loop, so an exception leaves the caller's parts untouched.
  if (wantParts) *parts = std::move(collected);
  return out;
}

std::vector<std::shared_ptr<ARJSONObject>> ARJSONArray::ArrayWithJSONItemClass(const nlohmann::json& array,
                                                                               const ARJSONClass& itemClass,
                                                                               const std::vector<ARBytes>* parts,
                                                                               size_t maxItems) {
  std::vector<std::shared_ptr<ARJSONObject>> out;
  if (!array.is_array()) return out;
  const size_t count = std::min(array.size(), maxItems);
  // Only the elements that will be used need a part, and surplus parts are ignored. Three elements
  // with two parts report index 2 beyond bounds [0 .. 1].
  if (parts != nullptr && parts->size() < count) {
    throw ARJSONException{"NSRangeException",
                          "index " + std::to_string(parts->size()) + " beyond bounds [0 .. " +
                              std::to_string(parts->empty() ? 0 : parts->size() - 1) + "]",
                          {}};
  }
  // Charging comes before the reservation, so a refused list costs no memory for models.
  ARJSONDecodeBudget::ChargeModels(count, itemClass.name);
  out.reserve(count);
  size_t index = 0;
  for (const auto& element : array) {
    if (index == count) break;
    if (!element.is_object()) {
      throw ARJSONException{"NSArray",
                            std::string("The item class ") + ARDescription::ClassNameOf(element) +
                                " is NOT NSDictionary.",
                            {{kHttpErrLocalizedDescriptionKey, "-[NSArray(ARJSON) arrayWithJSONItemClass:datas:] [Line 240]"}}};
    }
    std::shared_ptr<ARJSONObject> model(itemClass.InstanceWithJSONDictionary(element));
    // An empty part is skipped, so it is accepted even for a class that carries no bytes.
    if (parts != nullptr && (*parts)[index]) {
      ARBinaryData* binary = model->BinaryData();
      if (binary == nullptr) {
        throw ARJSONException{"NSInvalidArgumentException",
                              std::string("-[") + itemClass.name + " setData:]: unrecognized selector", {}};
      }
      binary->data = (*parts)[index];
    }
    out.push_back(std::move(model));
    ++index;
  }
  return out;
}

/*
 * Converts one search page between JSON, archive, copy and description. ItemClass(), which a
 * derived page overrides, picks the form of "i": with a class the readers fill items with models,
 * without one they keep the JSON in rawItems. Both readers clear all three members first, so a
 * reused page keeps nothing from its last content.
 */
#include "client/cloud/ARQueryResult.h"

#include "client/cloud/ARDescription.h"
#include "client/cloud/ARJSONArray.h"
#include "client/cloud/ARJSONBudget.h"
#include "client/cloud/ARJSONException.h"

const ARJSONClass& ARQueryResult::ClassInfo() {
  static const ARJSONClass info = [] {
    ARJSONClass c;
    c.name = kClassName;
    c.make = []() -> std::unique_ptr<ARJSONObject> { return std::make_unique<ARQueryResult>(); };
    // Written by hand, as this class has no Properties list to collect names from; ARQueryResultOf
    // takes over the same function.
    c.propertyNames = [] { return std::vector<std::string>{"totalCount", "items"}; };
    return c;
  }();
  return info;
}

void ARQueryResult::CopyInto(ARQueryResult& other) const {
  other.totalCount = totalCount;
  other.rawItems = rawItems;
  other.items.reset();
  if (items) {
    std::vector<std::shared_ptr<ARJSONObject>> copies;
    copies.reserve(items->size());
    // Each model is cloned through its own Copy, so the two pages share no items although they
    // hold shared pointers. A null slot stays null and keeps its position.
    for (const auto& item : *items) copies.push_back(item ? std::shared_ptr<ARJSONObject>(item->Copy()) : nullptr);
    other.items = std::move(copies);
  }
}

std::unique_ptr<ARJSONObject> ARQueryResult::Copy() const {
  auto copy = std::make_unique<ARQueryResult>();
  CopyInto(*copy);
  return copy;
}

void ARQueryResult::InitWithJSONDictionary(const nlohmann::json& dictionary) {
  totalCount = ARNumber();
  items.reset();
  rawItems = nullptr;
  if (!dictionary.is_object()) return;
  if (auto it = dictionary.find("c"); it != dictionary.end()) totalCount = ARNumber::FromJSON(*it);
  auto it = dictionary.find("i");
  if (it == dictionary.end()) return;
  const ARJSONClass* itemClass = ItemClass();
  if (itemClass == nullptr) {
    // Charged before the assignment, so a value beyond the budget is refused before it is copied.
    ARJSONDecodeBudget::ChargeCopy(*it, "i");
    rawItems = *it;
    return;
  }
  if (!it->is_array()) return;
  try {
    // Only the items the caller asked for are made (all outside a decoding).
    items = ARJSONArray::ArrayWithJSONItemClass(*it, *itemClass, nullptr, ARJSONDecodeBudget::PageItems());
  } catch (const ARJSONException&) {
    items.reset();  // not an array of dictionaries: no items
  }
}

nlohmann::json ARQueryResult::JSONDictionary() const {
  nlohmann::json out = nlohmann::json::object();
  if (totalCount) out["c"] = totalCount.JSON();
  const ARJSONClass* itemClass = ItemClass();
  if (itemClass != nullptr && items) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& item : *items) {
      // Null slots and models of another class are skipped, so the array can be shorter than
      // items. An empty list still writes "i" as [], while unset items leave the key out.
      if (item && item->Class().IsKindOf(*itemClass)) array.push_back(item->JSONDictionary());
    }
    out["i"] = std::move(array);
  } else if (itemClass == nullptr && !rawItems.is_null()) {
    out["i"] = rawItems;
  }
  return out;
}

void ARQueryResult::EncodeWithCoder(nlohmann::json& archive) const {
  if (!archive.is_object()) archive = nlohmann::json::object();
  if (totalCount) archive["c"] = totalCount.JSON();
  // Goes by which member is filled, not by ItemClass() as JSONDictionary does.
  if (items) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& item : *items) {
      nlohmann::json nested = nlohmann::json::object();
      // A null slot is archived as {} to hold its position; InitWithCoder then makes a model from
      // that empty object.
      if (item) item->EncodeWithCoder(nested);
      array.push_back(std::move(nested));
    }
    archive["i"] = std::move(array);
  } else if (!rawItems.is_null()) {
    archive["i"] = rawItems;
  }
}

void ARQueryResult::InitWithCoder(const nlohmann::json& archive) {
  totalCount = ARNumber();
  items.reset();
  rawItems = nullptr;
  if (!archive.is_object()) return;
  if (auto it = archive.find("c"); it != archive.end()) totalCount = ARNumber::FromJSON(*it);
  auto it = archive.find("i");
  if (it == archive.end()) return;
  const ARJSONClass* itemClass = ItemClass();
  if (itemClass == nullptr) {
    rawItems = *it;
    return;
  }
  if (!it->is_array()) return;
  std::vector<std::shared_ptr<ARJSONObject>> out;
  for (const auto& element : *it) {
    // One element that is not an object leaves items unset for the whole page, because the list is
    // built aside in out and moved over only when complete.
    if (!element.is_object()) return;
    // make() creates the concrete model, and the virtual InitWithCoder then fills it from its
    // nested object.
    std::shared_ptr<ARJSONObject> model(itemClass->make());
    model->InitWithCoder(element);
    out.push_back(std::move(model));
  }
  items = std::move(out);
}

std::string ARQueryResult::DescriptionWithIdent(int level) const {
  std::string out = ARDescription::ModelHead(ClassName(), level);
  out += ARDescription::PropertyHead("totalCount", level);
  out += (totalCount ? ARDescription::PlainText(totalCount.JSON()) : std::string("(null)")) + "; -- NSNumber";
  out += ARDescription::PropertyHead("items", level);
  if (items) {
    std::vector<const ARJSONObject*> models;
    for (const auto& item : *items) {
      // Null slots are left out, so the description can show fewer entries than items holds.
      if (item) models.push_back(item.get());
    }
    out += ARDescription::DescriptionOfModels(models, level + 1) + ";";
  } else if (!rawItems.is_null()) {
    out += ARDescription::DescriptionWithIdent(rawItems, level + 1) + ";";
  } else {
    out += "(null); -- NSArray";
  }
  return out + ARDescription::ModelTail(ClassName(), level);
}

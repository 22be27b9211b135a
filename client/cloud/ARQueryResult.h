// ARQueryResult.h - one page of a paged search: "c" the number of matching
// items on the service, all pages together, and "i" the items of this page
// in the service's order. Without an item class the items stay raw JSON;
// ARQueryResultOf<M> turns them into models M.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/cloud/ARJSONObject.h"
#include "client/cloud/ARNumber.h"

class ARQueryResult : public ARJSONObject {
 public:
  static constexpr const char* kClassName = "ARQueryResult";
  static const ARJSONClass& ClassInfo();

  ARNumber totalCount;                                             // "c"
  std::optional<std::vector<std::shared_ptr<ARJSONObject>>> items;  // "i", with an item class
  nlohmann::json rawItems;                                         // "i", without one (null when absent)

  // The model class of the items; none here.
  virtual const ARJSONClass* ItemClass() const { return nullptr; }

  const ARJSONClass& Class() const override { return ClassInfo(); }
  std::unique_ptr<ARJSONObject> Copy() const override;
  void InitWithJSONDictionary(const nlohmann::json& dictionary) override;
  nlohmann::json JSONDictionary() const override;
  void EncodeWithCoder(nlohmann::json& archive) const override;
  void InitWithCoder(const nlohmann::json& archive) override;
  std::string DescriptionWithIdent(int level) const override;

 protected:
  void CopyInto(ARQueryResult& other) const;
};

// The page of a search for models M, named "OBDQueryResultOf" followed by
// M's name without its "OBD" (OBDQueryResultOfSampleModel for OBDSampleModel).
template <class M>
class ARQueryResultOf : public ARQueryResult {
 public:
  static const ARJSONClass& ClassInfo() {
    static const std::string name = [] {
      std::string base = M::kClassName;
      if (base.rfind("OBD", 0) == 0) base = base.substr(3);
      return "OBDQueryResultOf" + base;
    }();
    static const ARJSONClass info = [] {
      ARJSONClass c;
      c.name = name.c_str();
      c.base = &ARQueryResult::ClassInfo();
      c.make = []() -> std::unique_ptr<ARJSONObject> { return std::make_unique<ARQueryResultOf<M>>(); };
      c.propertyNames = ARQueryResult::ClassInfo().propertyNames;
      return c;
    }();
    return info;
  }
  const ARJSONClass* ItemClass() const override { return &M::ClassInfo(); }
  const ARJSONClass& Class() const override { return ClassInfo(); }
  std::unique_ptr<ARJSONObject> Copy() const override {
    auto copy = std::make_unique<ARQueryResultOf<M>>();
    CopyInto(*copy);
    return copy;
  }
  // The items as models M (empty when there are none).
  std::vector<const M*> Items() const {
    std::vector<const M*> out;
    if (items) {
      for (const auto& item : *items) {
        if (const M* m = dynamic_cast<const M*>(item.get())) out.push_back(m);
      }
    }
    return out;
  }
};

// ARModel.h - the implementation of the model contract for a concrete model
// class from its one list of properties. A model declares its properties as
// members of the types below and lists them once:
//
//   class OBDLocationModel : public ARModel<OBDLocationModel> {
//    public:
//     static constexpr const char* kClassName = "OBDLocationModel";
//     ARNumber longitude;
//     ARNumber latitude;
//     template <class V> void Properties(V& v) {
//       v("longitude", "lo", longitude);
//       v("latitude", "la", latitude);
//     }
//   };
//
// A model that carries bytes also derives from ARBinaryData. A model derived
// from another model passes it as Base and calls Base's Properties first.
// A text listed with kARPropReplaceNewLines has CR LF and CR turned into LF
// when read from JSON. A property listed with kARPropReadOnly is read from
// JSON and archived, but never written to JSON (facts the service keeps).
//
// A list (an array of models, or a JSON array kept as it is) may be given its
// most items as a fifth argument: v("waiters", "w", waiters, 0, 256). A list
// read with more than that - or more than kARModelMaxItems without one -
// throws std::length_error before anything is made for its items, and the
// decoder refuses the whole answer (code 2). While an answer is decoded,
// every model made and every JSON value kept as it came is charged to the
// answer's budget first (ARJSONBudget.h): lists within their own bounds
// cannot multiply past it.
//
// Member types: ARText, ARNumber, ARDateValue, ARBytes (archive only, never
// in JSON), std::optional<M> of a model M, std::optional<std::vector<M>> of
// models, and nlohmann::json kept as it is (null when empty).
#pragma once

#include <memory>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/cloud/ARBinaryData.h"
#include "client/cloud/ARDate.h"
#include "client/cloud/ARDateHelper.h"
#include "client/cloud/ARDescription.h"
#include "client/cloud/ARJSONBudget.h"
#include "client/cloud/ARJSONObject.h"
#include "client/cloud/ARKeyedArchiver.h"
#include "client/cloud/ARNumber.h"
#include "client/cloud/ARStringHelper.h"

using ARText = std::optional<std::string>;
using ARDateValue = std::optional<ARDate>;

enum : int { kARPropReplaceNewLines = 1, kARPropReadOnly = 2 };

// The most items of a list without a bound of its own: the JSON reader's
// bound of any array.
inline constexpr size_t kARModelMaxItems = 65536;

namespace ar_model {

// Refuses a list of more items than its bound, before they are made.
inline void CheckItems(size_t items, size_t maxItems, const char* key) {
  if (items > maxItems) {
    throw std::length_error(std::string("the list \"") + key + "\" holds " + std::to_string(items) +
                            " items, more than " + std::to_string(maxItems));
  }
}

template <class X>
struct IsOptionalModel : std::false_type {};
template <class M>
struct IsOptionalModel<std::optional<M>> : std::is_base_of<ARJSONObject, M> {};

template <class X>
struct IsModelArray : std::false_type {};
template <class M>
struct IsModelArray<std::optional<std::vector<M>>> : std::is_base_of<ARJSONObject, M> {};

template <class X>
struct ModelOf;
template <class M>
struct ModelOf<std::optional<M>> {
  using type = M;
};
template <class M>
struct ModelOf<std::optional<std::vector<M>>> {
  using type = M;
};

// JSON -> properties. A value of a type the property cannot hold leaves it empty.
struct FromJSON {
  const nlohmann::json& dict;
  template <class P>
  void operator()(const char*, const char* key, P& member, int options = 0, size_t maxItems = kARModelMaxItems) {
    const nlohmann::json* value = nullptr;
    if (dict.is_object()) {
      auto it = dict.find(key);
      if (it != dict.end()) value = &*it;
    }
    static const nlohmann::json kNull;
    if constexpr (IsModelArray<P>::value || std::is_same_v<P, nlohmann::json>) {
      if (value != nullptr && value->is_array()) CheckItems(value->size(), maxItems, key);
    }
    // What is about to be made is charged to the answer's budget first.
    if (value != nullptr) {
      if constexpr (IsModelArray<P>::value) {
        if (value->is_array()) ARJSONDecodeBudget::ChargeModels(value->size(), key);
      } else if constexpr (IsOptionalModel<P>::value) {
        if (value->is_object()) ARJSONDecodeBudget::ChargeModels(1, key);
      } else if constexpr (std::is_same_v<P, nlohmann::json>) {
        ARJSONDecodeBudget::ChargeCopy(*value, key);
      }
    }
    Read(value != nullptr ? *value : kNull, member, options);
  }
  static void Read(const nlohmann::json& v, ARText& m, int options) {
    if (!v.is_string()) {
      m.reset();
      return;
    }
    m = v.get<std::string>();
    if (options & kARPropReplaceNewLines) m = ARStringHelper::StringByReplacingNewLineCharsInString(*m);
  }
  static void Read(const nlohmann::json& v, ARNumber& m, int) { m = ARNumber::FromJSON(v); }
  static void Read(const nlohmann::json& v, ARDateValue& m, int) {
    m.reset();
    if (v.is_string()) m = ARDateHelper::DateWithISODateInMsecString(v.get_ref<const std::string&>());
  }
  static void Read(const nlohmann::json&, ARBytes&, int) {}  // bytes never travel in JSON
  static void Read(const nlohmann::json& v, nlohmann::json& m, int) { m = v; }
  template <class P, std::enable_if_t<IsOptionalModel<P>::value, int> = 0>
  static void Read(const nlohmann::json& v, P& m, int) {
    m.reset();
    if (!v.is_object()) return;
    m.emplace();
    m->InitWithJSONDictionary(v);
  }
  template <class P, std::enable_if_t<IsModelArray<P>::value, int> = 0>
  static void Read(const nlohmann::json& v, P& m, int) {
    m.reset();
    if (!v.is_array()) return;
    typename P::value_type items;
    items.reserve(v.size());
    for (const auto& element : v) {
      if (!element.is_object()) return;  // not an array of this model: left empty
      items.emplace_back();
      items.back().InitWithJSONDictionary(element);
    }
    m = std::move(items);
  }
};

// properties -> JSON, leaving out what is empty.
struct ToJSON {
  nlohmann::json out = nlohmann::json::object();
  template <class P>
  void operator()(const char*, const char* key, const P& member, int options = 0, size_t = 0) {
    if (options & kARPropReadOnly) return;
    nlohmann::json v = Write(member);
    if (!v.is_null()) out[key] = std::move(v);
  }
  static nlohmann::json Write(const ARText& m) { return m ? nlohmann::json(*m) : nlohmann::json(); }
  static nlohmann::json Write(const ARNumber& m) { return m.JSON(); }
  static nlohmann::json Write(const ARDateValue& m) {
    return m ? nlohmann::json(ARDateHelper::ISODateInMsecStringWithDate(*m)) : nlohmann::json();
  }
  static nlohmann::json Write(const ARBytes&) { return nlohmann::json(); }
  static nlohmann::json Write(const nlohmann::json& m) { return m; }
  template <class P, std::enable_if_t<IsOptionalModel<P>::value, int> = 0>
  static nlohmann::json Write(const P& m) {
    return m ? m->JSONDictionary() : nlohmann::json();
  }
  template <class P, std::enable_if_t<IsModelArray<P>::value, int> = 0>
  static nlohmann::json Write(const P& m) {
    if (!m) return nlohmann::json();
    nlohmann::json array = nlohmann::json::array();
    for (const auto& item : *m) array.push_back(item.JSONDictionary());
    return array;
  }
};

// properties -> keyed archive (the JSON keys; bytes as base64 text).
struct ToArchive {
  nlohmann::json& out;
  template <class P>
  void operator()(const char*, const char* key, const P& member, int = 0, size_t = 0) {
    nlohmann::json v = Write(member);
    if (!v.is_null()) out[key] = std::move(v);
  }
  template <class P>
  static nlohmann::json Write(const P& m) {
    if constexpr (std::is_same_v<P, ARBytes>) {
      return m ? nlohmann::json(ARKeyedArchiver::Base64Encode(*m)) : nlohmann::json();
    } else if constexpr (IsOptionalModel<P>::value) {
      if (!m) return nlohmann::json();
      nlohmann::json nested = nlohmann::json::object();
      m->EncodeWithCoder(nested);
      return nested;
    } else if constexpr (IsModelArray<P>::value) {
      if (!m) return nlohmann::json();
      nlohmann::json array = nlohmann::json::array();
      for (const auto& item : *m) {
        nlohmann::json nested = nlohmann::json::object();
        item.EncodeWithCoder(nested);
        array.push_back(std::move(nested));
      }
      return array;
    } else {
      return ToJSON::Write(m);
    }
  }
};

// keyed archive -> properties.
struct FromArchive {
  const nlohmann::json& in;
  template <class P>
  void operator()(const char*, const char* key, P& member, int = 0, size_t maxItems = kARModelMaxItems) {
    static const nlohmann::json kNull;
    const nlohmann::json* value = &kNull;
    if (in.is_object()) {
      auto it = in.find(key);
      if (it != in.end()) value = &*it;
    }
    if constexpr (IsModelArray<P>::value || std::is_same_v<P, nlohmann::json>) {
      if (value->is_array()) CheckItems(value->size(), maxItems, key);
    }
    Read(*value, member);
  }
  template <class P>
  static void Read(const nlohmann::json& v, P& m) {
    if constexpr (std::is_same_v<P, ARBytes>) {
      m.reset();
      if (v.is_string()) m = ARKeyedArchiver::Base64Decode(v.get_ref<const std::string&>());
    } else if constexpr (IsOptionalModel<P>::value) {
      m.reset();
      if (!v.is_object()) return;
      m.emplace();
      m->InitWithCoder(v);
    } else if constexpr (IsModelArray<P>::value) {
      m.reset();
      if (!v.is_array()) return;
      typename P::value_type items;
      for (const auto& element : v) {
        if (!element.is_object()) return;
        items.emplace_back();
        items.back().InitWithCoder(element);
      }
      m = std::move(items);
    } else {
      FromJSON::Read(v, m, 0);
    }
  }
};

struct Names {
  std::vector<std::string> out;
  template <class P>
  void operator()(const char* name, const char*, const P&, int = 0, size_t = 0) {
    out.emplace_back(name);
  }
};

struct Describe {
  int level;
  std::string out;
  template <class P>
  void operator()(const char* name, const char*, const P& member, int = 0, size_t = 0) {
    out += ARDescription::PropertyHead(name, level);
    if constexpr (IsOptionalModel<P>::value) {
      if (member) {
        out += member->DescriptionWithIdent(level + 1) + ";";
      } else {
        out += std::string("(null); -- ") + ModelOf<P>::type::kClassName;
      }
    } else if constexpr (IsModelArray<P>::value) {
      if (member) {
        std::vector<const ARJSONObject*> models;
        for (const auto& item : *member) models.push_back(&item);
        out += ARDescription::DescriptionOfModels(models, level + 1) + ";";
      } else {
        out += "(null); -- NSArray";
      }
    } else if constexpr (std::is_same_v<P, nlohmann::json>) {
      if (ARDescription::IsNested(member)) {
        out += ARDescription::DescriptionWithIdent(member, level + 1) + ";";
      } else {
        out += ARDescription::PlainText(member) + "; -- " + ARDescription::ClassNameOf(member);
      }
    } else {
      out += Plain(member);
    }
  }
  static std::string Plain(const ARText& m) { return (m ? *m : std::string("(null)")) + "; -- NSString"; }
  static std::string Plain(const ARNumber& m) {
    return (m ? ARDescription::PlainText(m.JSON()) : std::string("(null)")) + "; -- NSNumber";
  }
  static std::string Plain(const ARDateValue& m) {
    return (m ? ARDateHelper::ISODateInMsecStringWithDate(*m) : std::string("(null)")) + "; -- NSDate";
  }
  static std::string Plain(const ARBytes& m) {
    return (m ? "<" + std::to_string(m->size()) + " bytes>" : std::string("(null)")) + "; -- NSData";
  }
};

}  // namespace ar_model

template <class T, class Base = ARJSONObject>
class ARModel : public Base {
 public:
  static const ARJSONClass& ClassInfo() {
    static const ARJSONClass info = [] {
      ARJSONClass c;
      c.name = T::kClassName;
      if constexpr (!std::is_same_v<Base, ARJSONObject>) c.base = &Base::ClassInfo();
      c.binaryData = std::is_base_of_v<ARBinaryData, T>;
      c.make = []() -> std::unique_ptr<ARJSONObject> { return std::make_unique<T>(); };
      c.propertyNames = [] {
        ar_model::Names v;
        T().Properties(v);
        return v.out;
      };
      return c;
    }();
    return info;
  }

  const ARJSONClass& Class() const override { return ClassInfo(); }
  std::unique_ptr<ARJSONObject> Copy() const override { return std::make_unique<T>(Self()); }

  void InitWithJSONDictionary(const nlohmann::json& dictionary) override {
    ar_model::FromJSON v{dictionary};
    Self().Properties(v);
  }
  nlohmann::json JSONDictionary() const override {
    ar_model::ToJSON v;
    Self().Properties(v);
    return std::move(v.out);
  }
  void EncodeWithCoder(nlohmann::json& archive) const override {
    if (!archive.is_object()) archive = nlohmann::json::object();
    ar_model::ToArchive v{archive};
    Self().Properties(v);
    if constexpr (std::is_base_of_v<ARBinaryData, T>) {
      const ARBytes& bytes = static_cast<const ARBinaryData&>(Self()).data;
      if (bytes) archive["bin"] = ARKeyedArchiver::Base64Encode(*bytes);
    }
  }
  void InitWithCoder(const nlohmann::json& archive) override {
    ar_model::FromArchive v{archive};
    Self().Properties(v);
    if constexpr (std::is_base_of_v<ARBinaryData, T>) {
      ARBytes& bytes = static_cast<ARBinaryData&>(Self()).data;
      bytes.reset();
      if (archive.is_object()) {
        auto it = archive.find("bin");
        if (it != archive.end() && it->is_string()) bytes = ARKeyedArchiver::Base64Decode(it->template get<std::string>());
      }
    }
  }
  ARBinaryData* BinaryData() override {
    if constexpr (std::is_base_of_v<ARBinaryData, T>) {
      return static_cast<ARBinaryData*>(&Self());
    } else {
      return nullptr;
    }
  }
  std::string DescriptionWithIdent(int level) const override {
    ar_model::Describe v{level, ARDescription::ModelHead(T::kClassName, level)};
    Self().Properties(v);
    return v.out + ARDescription::ModelTail(T::kClassName, level);
  }

 protected:
  T& Self() { return static_cast<T&>(*this); }
  // The property list is one template for reading and writing; the writing
  // visitors never change a member.
  T& Self() const { return const_cast<T&>(static_cast<const T&>(*this)); }
};

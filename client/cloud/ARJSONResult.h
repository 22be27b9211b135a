// ARJSONResult.h - what the decoder gives: none, raw JSON (no class asked
// for), one model, an array of models, or - after a decoding error in a
// request operation - the answer's body kept as text.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/cloud/ARJSONObject.h"

class ARJSONResult {
 public:
  using Models = std::vector<std::shared_ptr<ARJSONObject>>;

  ARJSONResult() = default;
  static ARJSONResult FromJSON(nlohmann::json value) { return ARJSONResult(Value(std::move(value))); }
  static ARJSONResult FromModel(std::shared_ptr<ARJSONObject> model) {
    return model ? ARJSONResult(Value(std::move(model))) : ARJSONResult();
  }
  static ARJSONResult FromModels(Models models) { return ARJSONResult(Value(std::move(models))); }
  static ARJSONResult FromText(std::string text) { return ARJSONResult(Value(std::move(text))); }

  bool IsNone() const { return std::holds_alternative<std::monostate>(m_value); }
  const nlohmann::json* JSON() const { return std::get_if<nlohmann::json>(&m_value); }
  ARJSONObject* Model() const {
    const auto* model = std::get_if<std::shared_ptr<ARJSONObject>>(&m_value);
    return model != nullptr ? model->get() : nullptr;
  }
  const Models* ModelArray() const { return std::get_if<Models>(&m_value); }
  const std::string* Text() const { return std::get_if<std::string>(&m_value); }

  // The model as M, null when the result is not one.
  template <class M>
  M* As() const {
    return dynamic_cast<M*>(Model());
  }
  // The models that are M, in order.
  template <class M>
  std::vector<M*> ArrayOf() const {
    std::vector<M*> out;
    if (const Models* models = ModelArray()) {
      for (const auto& model : *models) {
        if (M* m = dynamic_cast<M*>(model.get())) out.push_back(m);
      }
    }
    return out;
  }

 private:
  using Value = std::variant<std::monostate, nlohmann::json, std::shared_ptr<ARJSONObject>, Models, std::string>;
  explicit ARJSONResult(Value value) : m_value(std::move(value)) {}
  Value m_value;
};

// ARJSONBody.h - what a request sends: nothing, one model, an array of
// models, or any JSON value. Models are shared, not copied, and never
// changed by the layer.
#pragma once

#include <memory>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/cloud/ARJSONObject.h"

// One variant holds the body, so exactly one kind is set at a time, and the accessors for the
// other kinds return null. The converting constructors are implicit, which lets a call pass a
// model, a list or JSON directly.
class ARJSONBody {
 public:
  using Models = std::vector<std::shared_ptr<const ARJSONObject>>;

  ARJSONBody() = default;
  // A null pointer is still stored as a model: IsNone is then false although Object returns null.
  ARJSONBody(std::shared_ptr<const ARJSONObject> model) : m_value(std::move(model)) {}
  ARJSONBody(Models models) : m_value(std::move(models)) {}
  ARJSONBody(nlohmann::json value) : m_value(std::move(value)) {}

  // Copies the model as its own type M, so later changes to the caller's object do not reach the
  // request.
  template <class M>
  static ARJSONBody Model(const M& model) {
    return ARJSONBody(std::shared_ptr<const ARJSONObject>(std::make_shared<M>(model)));
  }
  template <class M>
  static ARJSONBody Array(const std::vector<M>& models) {
    Models out;
    out.reserve(models.size());
    for (const auto& m : models) out.push_back(std::make_shared<M>(m));
    return ARJSONBody(std::move(out));
  }

  bool IsNone() const { return std::holds_alternative<std::monostate>(m_value); }
  const ARJSONObject* Object() const {
    const auto* model = std::get_if<std::shared_ptr<const ARJSONObject>>(&m_value);
    return model != nullptr ? model->get() : nullptr;
  }
  const Models* ModelArray() const { return std::get_if<Models>(&m_value); }
  const nlohmann::json* JSON() const { return std::get_if<nlohmann::json>(&m_value); }

 private:
  std::variant<std::monostate, std::shared_ptr<const ARJSONObject>, Models, nlohmann::json> m_value;
};

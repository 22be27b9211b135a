// OBDWriteOnlyModel.h - what the models that carry passwords share: they are
// written only (reading one from JSON raises, as no answer of the service
// may be taken for one), they are never archived (an archive is a file, and
// no password or digest may land in one), and their description hides the
// passwords, so that no log line shows them.
#pragma once

#include <string>

#include "client/cloud/ARJSONException.h"
#include "client/cloud/ARModel.h"

template <class T>
class OBDWriteOnlyModel : public ARModel<T> {
 public:
  void InitWithJSONDictionary(const nlohmann::json&) override {
    throw ARJSONException{"NSInternalInconsistencyException",
                          std::string("Failed to call designated initWithJSONDictionary: in the class ") +
                              T::kClassName + ". Forbidden!",
                          {}};
  }
  // The archive keeps the class and nothing of its values.
  void EncodeWithCoder(nlohmann::json& archive) const override {
    if (!archive.is_object()) archive = nlohmann::json::object();
  }
  void InitWithCoder(const nlohmann::json&) override {}
  std::string DescriptionWithIdent(int level) const override {
    T hidden(static_cast<const T&>(*this));
    hidden.HidePasswords();
    return hidden.ARModel<T>::DescriptionWithIdent(level);
  }

 protected:
  static void Hide(ARText& password) {
    if (password) password = "<hidden>";
  }
};

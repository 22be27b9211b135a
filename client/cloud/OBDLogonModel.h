// OBDLogonModel.h - account name and password: the body of the logon and
// part of the sign-up. The model keeps the plain password; the body carries
// its digest, made each time the dictionary is written (an empty password
// goes as the empty text, a missing one as no "p").
#pragma once

#include "client/cloud/OBDWriteOnlyModel.h"

class OBDLogonModel : public OBDWriteOnlyModel<OBDLogonModel> {
 public:
  static constexpr const char* kClassName = "OBDLogonModel";
  ARText logonName;
  ARText password;
  template <class V>
  void Properties(V& v) {
    v("logonName", "n", logonName);
    v("password", "p", password);
  }

  nlohmann::json JSONDictionary() const override {
    nlohmann::json out = ARModel::JSONDictionary();
    if (password) out["p"] = ARStringHelper::StringByMD5String(*password);
    return out;
  }
  void HidePasswords() { Hide(password); }
};

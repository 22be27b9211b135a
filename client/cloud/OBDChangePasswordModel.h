// OBDChangePasswordModel.h - the body of the password change: the current
// and the new password, each sent as its digest like the logon's.
#pragma once

#include "client/cloud/OBDWriteOnlyModel.h"

class OBDChangePasswordModel : public OBDWriteOnlyModel<OBDChangePasswordModel> {
 public:
  static constexpr const char* kClassName = "OBDChangePasswordModel";
  ARText theOldPassword;
  ARText theNewPassword;
  template <class V>
  void Properties(V& v) {
    v("theOldPassword", "o", theOldPassword);
    v("theNewPassword", "n", theNewPassword);
  }

  nlohmann::json JSONDictionary() const override {
    nlohmann::json out = ARModel::JSONDictionary();
    if (theOldPassword) out["o"] = ARStringHelper::StringByMD5String(*theOldPassword);
    if (theNewPassword) out["n"] = ARStringHelper::StringByMD5String(*theNewPassword);
    return out;
  }
  void HidePasswords() {
    Hide(theOldPassword);
    Hide(theNewPassword);
  }
};

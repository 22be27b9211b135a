// OBDBaseUnitModel.h - what every unit kind (meter boards, diagnosis units,
// warning units) shares on the wire.
#pragma once

#include "client/cloud/ARModel.h"
#include "client/cloud/OBDUnitFields.h"

class OBDBaseUnitModel : public ARModel<OBDBaseUnitModel> {
 public:
  static constexpr const char* kClassName = "OBDBaseUnitModel";
  ARText unitID;  // 32 upper-case hex digits
  ARText title;
  ARText desc;
  ARNumber vehicleModel;
  ARNumber versionNo;
  ARText parentID;
  ARNumber parentVersionNo;
  ARText imageID;
  ARDateValue updateTime;
  ARNumber downloads;
  ARNumber recommends;
  template <class V>
  void Properties(V& v) {
    OBDUnitFieldProperties(v, *this, "unitID", unitID);
  }
};

// OBDUnitFields.h - the eleven fields that every unit and every skin carries,
// listed once for the unit models and the skin model (which is not a unit
// model but has the same keys, with its own identifier property).
#pragma once

#include "client/cloud/ARModel.h"

// The values of those fields but the identifier, whose name differs.
struct OBDUnitFieldValues {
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
};

// Lists the fields of m to the visitor v; id is the identifier property,
// named idName.
template <class V, class M>
void OBDUnitFieldProperties(V& v, M& m, const char* idName, ARText& id) {
  v(idName, "id", id);
  v("title", "t", m.title);
  v("desc", "d", m.desc, kARPropReplaceNewLines);
  v("vehicleModel", "vt", m.vehicleModel);
  v("versionNo", "vn", m.versionNo);
  v("parentID", "pid", m.parentID);
  v("parentVersionNo", "pvn", m.parentVersionNo);
  // What the service keeps: read and archived, never sent.
  v("imageID", "i", m.imageID, kARPropReadOnly);
  v("updateTime", "ts", m.updateTime, kARPropReadOnly);
  v("downloads", "ds", m.downloads, kARPropReadOnly);
  v("recommends", "rs", m.recommends, kARPropReadOnly);
}

/*
 * Resets a track point and fills it from a record.
 */
#include "client/facade/DEZUVGeoImportantPoi.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVGeoImportantPoi::clear() { *this = DEZUVGeoImportantPoi(); }

void DEZUVGeoImportantPoiFromRecord(const tagOLGeoImportantPoi_t& record, DEZUVGeoImportantPoi& poi) {
  poi.clear();
  // clear left the pointer null; a new object also leaves an earlier value unchanged for whoever
  // still holds it.
  poi.value = std::make_shared<DEZUVMonitorValue>();
  poi.pos = DEZUVShapePointFromRecord(record.pos);
  DEZUVMonitorValueFromRecord(record.value, *poi.value);
}

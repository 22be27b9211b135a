// DEZUVGeoImportantPoi.h - a notable point of a track with the item's value
// there.
#pragma once

#include <memory>

#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVTypes.h"

class DEZUVGeoImportantPoi {
public:
  _DEZUVShapePoint_t pos{};
  std::shared_ptr<DEZUVMonitorValue> value;

  void clear();
};

// Clears (dropping the value), then a new value filled from the record.
void DEZUVGeoImportantPoiFromRecord(const tagOLGeoImportantPoi_t& record, DEZUVGeoImportantPoi& poi);

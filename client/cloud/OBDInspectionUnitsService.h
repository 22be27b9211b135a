// OBDInspectionUnitsService.h - the cloud's diagnosis units.
#pragma once

#include "client/cloud/TOBDUnitsService.h"

class OBDInspectionUnitsService : public TOBDUnitsService<OBDInspectionUnitsService> {
 public:
  static constexpr const char* kBasePath = "units/inspections";
};

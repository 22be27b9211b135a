// OBDDashboardUnitsService.h - the cloud's meter-board units.
#pragma once

#include "client/cloud/TOBDUnitsService.h"

class OBDDashboardUnitsService : public TOBDUnitsService<OBDDashboardUnitsService> {
 public:
  static constexpr const char* kBasePath = "units/dashboards";
};

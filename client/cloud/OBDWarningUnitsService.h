// OBDWarningUnitsService.h - the cloud's warning units.
#pragma once

#include "client/cloud/TOBDUnitsService.h"

class OBDWarningUnitsService : public TOBDUnitsService<OBDWarningUnitsService> {
 public:
  static constexpr const char* kBasePath = "units/warnings";
};

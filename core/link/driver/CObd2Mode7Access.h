// CObd2Mode7Access.h - pending trouble codes (service 07), legacy protocols.
#pragma once

#include "core/link/driver/CObd2Mode3Access.h"

namespace obd2lib_qv305 {

class CObd2Mode7Access : public CObd2Mode3Access {
 public:
  CObd2Mode7Access();
  ~CObd2Mode7Access() override;
};

}  // namespace obd2lib_qv305

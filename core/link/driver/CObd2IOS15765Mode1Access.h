// CObd2IOS15765Mode1Access.h - live data (service 01) on ISO 15765 (CAN) protocols. Runs the readers of
// its base with its own service number; the service number alone decides the
// request text and the answer layout.
#pragma once

#include "core/link/driver/CObd2Mode1Access.h"

namespace obd2lib_qv305 {

class CObd2IOS15765Mode1Access : public CObd2Mode1Access {
 public:
  CObd2IOS15765Mode1Access();
  ~CObd2IOS15765Mode1Access() override;
};

}  // namespace obd2lib_qv305

// CObd2Mode2Access.h - freeze-frame data (service 02), legacy protocols. Runs the readers of
// its base with its own service number; the service number alone decides the
// request text and the answer layout.
#pragma once

#include "core/link/driver/CObd2Mode1Access.h"

namespace obd2lib_qv305 {

class CObd2Mode2Access : public CObd2Mode1Access {
 public:
  CObd2Mode2Access();
  ~CObd2Mode2Access() override;
};

}  // namespace obd2lib_qv305

// CObd2IOS15765Mode7Access.h - pending trouble codes (service 07) on ISO 15765.
#pragma once

#include "core/link/driver/CObd2IOS15765Mode3Access.h"

namespace obd2lib_qv305 {

class CObd2IOS15765Mode7Access : public CObd2IOS15765Mode3Access {
 public:
  CObd2IOS15765Mode7Access();
  ~CObd2IOS15765Mode7Access() override;
};

}  // namespace obd2lib_qv305

// CActiveParam.h - the six UUIDs of one connection sequence, made from the
// caller's tagBTL4ConnectParam_t.
#pragma once

#include <cstdint>

#include "core/link/BTL4Defs.h"
#include "platform/bluetooth/CBTUUID.h"

namespace Obd2Core {

class CActiveParam {
 public:
  CActiveParam() = default;
  // 0, or -4 when a field does not hold a 2-, 4- or 16-byte UUID.
  int32_t InitWithConnectParam(const tagBTL4ConnectParam_t* param);
  // The UUID of one field: the bytes before its first zero (at most 34).
  static CBTUUID UUIDFromField(const char field[34]);

  CBTUUID uuidCharacteristicGetBtAddr;
  CBTUUID uuidCharacteristicRead;
  CBTUUID uuidCharacteristicWrite;
  CBTUUID uuidServiceGetBtAddr;
  CBTUUID uuidServiceRead;
  CBTUUID uuidServiceWrite;
};

}  // namespace Obd2Core

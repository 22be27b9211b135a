/*
 * Turns the caller's six raw UUID fields into CBTUUID objects for one connection. Each field goes
 * through UUIDFromField, and a validity test over the results decides what the caller is told.
 */
#include "core/link/CActiveParam.h"

#include <cstring>

namespace Obd2Core {

CBTUUID CActiveParam::UUIDFromField(const char field[34]) {
  const size_t n = strnlen(field, 34);
  return CBTUUID(reinterpret_cast<const uint8_t*>(field), static_cast<int32_t>(n));
}

int32_t CActiveParam::InitWithConnectParam(const tagBTL4ConnectParam_t* param) {
  if (param == nullptr) return -4;
  uuidServiceGetBtAddr = UUIDFromField(param->serviceGetBtAddr);
  uuidServiceRead = UUIDFromField(param->serviceRead);
  uuidServiceWrite = UUIDFromField(param->serviceWrite);
  uuidCharacteristicGetBtAddr = UUIDFromField(param->characteristicGetBtAddr);
  uuidCharacteristicRead = UUIDFromField(param->characteristicRead);
  uuidCharacteristicWrite = UUIDFromField(param->characteristicWrite);
  // The fields are assigned before this test, so after -4 the object still holds the rejected
  // values and must not be used.
  const bool ok = uuidServiceGetBtAddr.IsValid() && uuidServiceRead.IsValid() &&
                  uuidServiceWrite.IsValid() && uuidCharacteristicGetBtAddr.IsValid() &&
                  uuidCharacteristicRead.IsValid() && uuidCharacteristicWrite.IsValid();
  return ok ? 0 : -4;
}

}  // namespace Obd2Core

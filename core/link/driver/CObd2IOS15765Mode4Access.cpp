#include "core/link/driver/CObd2IOS15765Mode4Access.h"

namespace obd2lib_qv305 {

CObd2IOS15765Mode4Access::CObd2IOS15765Mode4Access() { m_ucServiceNo = 4; }

CObd2IOS15765Mode4Access::~CObd2IOS15765Mode4Access() = default;

int32_t CObd2IOS15765Mode4Access::ClearTroubleCodes() {
  // The positive reply is 0x44.
  return SendServiceForReply(0x04);
}

}  // namespace obd2lib_qv305

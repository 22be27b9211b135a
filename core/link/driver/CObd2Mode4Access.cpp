/*
 * Sends the single byte 0x04 through the inherited hex exchange and judges the reply by its first
 * byte alone: 0x44, the request byte plus 0x40, means success.
 */
#include "core/link/driver/CObd2Mode4Access.h"

namespace obd2lib_qv305 {

CObd2Mode4Access::CObd2Mode4Access() { m_ucServiceNo = 4; }

CObd2Mode4Access::~CObd2Mode4Access() = default;

int32_t CObd2Mode4Access::ClearTroubleCodes() {
  const uint8_t request[1] = {0x04};
  char command[OBD2_COMMAND_SIZE];
  BuildHexCommand(command, request, 1);
  char answer[OBD2_ANSWER_SIZE];
  int32_t total = 0;
  if (SendRecvData(command, answer, &total) == nullptr || total < 1) return -1;
  return (static_cast<uint8_t>(answer[0]) == 0x44) ? 0 : -1;
}

}  // namespace obd2lib_qv305

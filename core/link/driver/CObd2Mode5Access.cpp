/*
 * Reads oxygen-sensor tests in two steps: the support bitmaps of one sensor, then single tests
 * picked by id. ReadTest sends service, test id and sensor in that order and passes the reply
 * bytes to DecodeTestAnswer, which is static and needs no adapter. The test id is not taken from
 * the reply; it decides both the unit size and the scale.
 */
#include "core/link/driver/CObd2Mode5Access.h"

namespace obd2lib_qv305 {

namespace {

// Scale factor of a service 05 test by its id (1.0: unscaled).
double TestFactor(int32_t id) {
  // Ids outside the listed ranges, 0x60 among them, fall through to 1.0. A raw 100 is 0.4 for id
  // 0x05 and 4.0 for id 0x30.
  if (id == 0x05 || id == 0x06 || (id >= 0x21 && id <= 0x2F)) return 0.004;
  if (id == 0x07 || id == 0x08 || (id >= 0x41 && id <= 0x4F)) return 0.005;
  if (id == 0x09 || id == 0x0A || (id >= 0x30 && id <= 0x3F)) return 0.04;
  if (id >= 0x50 && id <= 0x5F) return 0.05;
  if (id >= 0x61 && id <= 0x6F) return 0.1;
  return 1.0;
}

}  // namespace

CObd2Mode5Access::CObd2Mode5Access() { m_ucServiceNo = 5; }

CObd2Mode5Access::~CObd2Mode5Access() = default;

int32_t CObd2Mode5Access::ReadTests(int32_t sensorNo, tagObd2PidResult_t* out) {
  // Units: 0x45, id, sensor, four bitmap bytes.
  const int32_t result = ReadSupportList(sensorNo & 0xFF, 7, kNoLayoutCheck, out);
  // Keeps -4 apart for a bad argument and folds every other failure into -1.
  return result == 0 ? 0 : (result == -4 ? -4 : -1);
}

int32_t CObd2Mode5Access::ReadTest(int32_t sensorNo, int32_t testId, tagObd2PidResult_t* out) {
  if (out == nullptr) return -4;
  const uint8_t request[3] = {0x05, static_cast<uint8_t>(testId), static_cast<uint8_t>(sensorNo)};
  char command[OBD2_COMMAND_SIZE];
  BuildHexCommand(command, request, 3);
  char answer[OBD2_ANSWER_SIZE];
  int32_t total = 0;
  if (SendRecvData(command, answer, &total) == nullptr) return -1;
  return DecodeTestAnswer(testId, reinterpret_cast<const uint8_t*>(answer), total, out);
}

int32_t CObd2Mode5Access::DecodeTestAnswer(int32_t testId, const uint8_t* answer, int32_t length,
                                           tagObd2PidResult_t* out) {
  if (out == nullptr) return -4;
  if (answer == nullptr || length < 0) length = 0;
  testId &= 0xFF;
  const bool voltageOnly = testId >= 0x01 && testId <= 0x04;
  // 0x45, id, sensor, value A (and minimum B, maximum C from id 05 on).
  const int32_t unit = voltageOnly ? 4 : 6;
  const int32_t answers = length / unit;
  // On entry nCount is the room in pData, on return the records filled. 13 bytes for id 0x05 give
  // 13 / 6 = 2 answers; the odd byte is dropped.
  const int32_t count = out->nCount < answers ? out->nCount : answers;
  out->nCount = count;
  if (count <= 0) return 0;
  if (out->pData == nullptr) {
    out->nCount = 0;
    return -4;
  }
  auto* values = static_cast<tagObd2O2TestValue_t*>(out->pData);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* u = answer + i * unit;
    tagObd2O2TestValue_t& v = values[i];
    if (voltageOnly) {
      // These ids carry no limits, so the full range of one byte is reported: 255 * 0.005 = 1.275.
      v.fValue = static_cast<float>(u[3] * 0.005);
      v.fMin = 0.0f;
      v.fMax = 1.275f;
    } else {
      const double factor = TestFactor(testId);
      v.fValue = static_cast<float>(u[3] * factor);
      v.fMin = static_cast<float>(u[4] * factor);
      v.fMax = static_cast<float>(u[5] * factor);
    }
    v.ucStatus = 0;
  }
  return 0;
}

}  // namespace obd2lib_qv305

// Obd2ResultDefine.h - result records of the adapter driver's OBD-II reads.
//
// Every read of services 01 to 09 hands its result back in a caller's list
// (tagObd2PidResult_t): a count and a pointer to an array of elements whose
// type depends on the PID or service. Every element ends with a status byte,
// which the readers set to 0.
//
// Values the car did not give, or gave as a code the standard does not name,
// are marked, never guessed:
//   - a status code without a meaning of its own (fuel system status of PID
//     03, secondary air status of PID 12) is OBD2_CODE_UNKNOWN; the OBD
//     standard of PID 1C is carried whole as A - 1, so that A = 0 gives
//     OBD2_CODE_UNKNOWN and the texts decide which other values have a name;
//   - a float the answer did not carry (the second fuel trim of PIDs 06-09
//     from a one-byte answer) or that the car marks as unused (the trim of an
//     oxygen sensor of PIDs 14-1B sent as FF) is a quiet NaN; test it with
//     Obd2IsNoValue.
#pragma once

#include <cmath>

#include <cstdint>

constexpr int32_t OBD2_CODE_UNKNOWN = -1;

// How the last exchange of a session ended, for a caller that must tell a
// car that left one PID unanswered from an adapter that is gone: the
// exchanges themselves only answer null for both.
constexpr int32_t OBD2_EXCHANGE_ANSWERED = 0;   // the adapter answered with data (or text)
constexpr int32_t OBD2_EXCHANGE_NO_DATA = 1;    // the adapter answered, without data: NO DATA, ?, UNABLE TO CONNECT, ERROR
constexpr int32_t OBD2_EXCHANGE_NO_ANSWER = 2;  // nothing came: no transport, the write failed, the read timed out, aborted

inline float Obd2NoValue() { return std::nanf(""); }
inline bool Obd2IsNoValue(float value) { return std::isnan(value); }

// The caller's list of one read. On entry nCount is the number of elements
// the caller provides in pData; on return the number filled. Support reads
// allocate pData themselves (array of tagObd2SupportRecord_t, see below).
struct tagObd2PidResult_t {
  int32_t nCount;
  void* pData;
};
static_assert(sizeof(tagObd2PidResult_t) == 16, "tagObd2PidResult_t is 16 bytes");

// One ECU's support bitmap: bit of PID p (1..264) is bit 7 - ((p - 1) % 8) of
// byte (p - 1) / 8; bytes follow the support answers, most significant bit
// first. 32 bitmap bytes and one zero byte.
struct tagObd2SupportRecord_t {
  uint8_t ucBits[33];
};
static_assert(sizeof(tagObd2SupportRecord_t) == 33, "support record is 33 bytes");

// Frees the array a support read allocated and clears the list.
inline void Obd2FreeSupportList(tagObd2PidResult_t* list) {
  if (list == nullptr) return;
  delete[] static_cast<tagObd2SupportRecord_t*>(list->pData);
  list->pData = nullptr;
  list->nCount = 0;
}

// ---- service 01 / 02 element types --------------------------------------

struct tagObd2ValueInt_t {  // int value
  int32_t nValue;
  uint8_t ucStatus;
};
struct tagObd2ValueFloat_t {  // float value
  float fValue;
  uint8_t ucStatus;
};
struct tagObd2ValueDouble_t {  // double value
  double dValue;
  uint8_t ucStatus;
};
struct tagObd2ValueCode_t {  // one trouble code
  uint16_t usCode;
  uint8_t ucStatus;
};
struct tagObd2ValueTwoCodes_t {  // two status codes (PID 03)
  int32_t nFirst;
  int32_t nSecond;
  uint8_t ucStatus;
};
struct tagObd2ValueTwoFloats_t {  // two floats
  float fFirst;
  float fSecond;
  uint8_t ucStatus;
};
struct tagObd2ValueFloatDouble_t {  // float and double (PIDs 34-3B)
  float fFirst;
  double dSecond;
  uint8_t ucStatus;
};
struct tagObd2ValueFlags8_t {  // eight flags, bit 0 to bit 7 of A (PIDs 13, 1D)
  int32_t nFlags[8];
  uint8_t ucStatus;
};
// PID 01, 24 flags: [0] stored-code count (A & 0x7F); [1] lamp (A bit 7);
// [2..4] misfire, fuel-system, component monitoring supported (B bits 0-2);
// [5..7] the same complete (B bits 4-6 clear); [8..15] the continuous tests
// supported (C bits 0-7); [16..23] the same complete (D bits 0-7 clear).
// ucCompression is B bit 3: 1 on a compression-ignition engine, whose C and D
// bits name other monitors than a spark-ignition engine's. It sits in what
// was the padding after ucStatus, so the element keeps its size.
struct tagObd2ValueMonitorStatus_t {
  int32_t nFlags[24];
  uint8_t ucStatus;
  uint8_t ucCompression;
};
// PID 41, 22 flags: [0..2] enabled (B bits 0-2); [3..5] complete (B bits 4-6
// clear); [6..13] enabled (C bits 0-7); [14..21] complete (D bits 0-7 clear);
// ucCompression B bit 3 as for PID 01.
struct tagObd2ValueDriveCycle_t {
  int32_t nFlags[22];
  uint8_t ucStatus;
  uint8_t ucCompression;
};

static_assert(sizeof(tagObd2ValueInt_t) == 8);
static_assert(sizeof(tagObd2ValueFloat_t) == 8);
static_assert(sizeof(tagObd2ValueDouble_t) == 16);
static_assert(sizeof(tagObd2ValueCode_t) == 4);
static_assert(sizeof(tagObd2ValueTwoCodes_t) == 12);
static_assert(sizeof(tagObd2ValueTwoFloats_t) == 12);
static_assert(sizeof(tagObd2ValueFloatDouble_t) == 24);
static_assert(sizeof(tagObd2ValueFlags8_t) == 36);
static_assert(sizeof(tagObd2ValueMonitorStatus_t) == 100);
static_assert(sizeof(tagObd2ValueDriveCycle_t) == 92);

// ---- service 05 ----------------------------------------------------------

struct tagObd2O2TestValue_t {  // one oxygen-sensor test result
  float fMin;
  float fMax;
  float fValue;
  uint8_t ucStatus;
};
static_assert(sizeof(tagObd2O2TestValue_t) == 16);

// ---- service 06 ----------------------------------------------------------

struct tagObd2Mode6Test_t {  // legacy test
  uint8_t ucCompId;   // CID & 0x7F
  uint8_t ucTestId;
  int32_t nValue;
  int32_t nLimit;
  int32_t nLimitIsMax;  // 1 when CID bit 7 is clear
};
static_assert(sizeof(tagObd2Mode6Test_t) == 16);

struct tagObd2Mode6TestList_t {  // legacy test list; pTests is array new, caller frees
  int32_t nCount;
  uint8_t ucStatus;
  tagObd2Mode6Test_t* pTests;
};
static_assert(sizeof(tagObd2Mode6TestList_t) == 16);

struct tagObd2CanMode6Test_t {  // CAN test, raw values (the unit-and-scaling id tells the scale)
  uint8_t ucMonitorId;
  uint8_t ucTestId;
  uint8_t ucUnitScaling;
  uint16_t usValue;
  uint16_t usMin;
  uint16_t usMax;
};
static_assert(sizeof(tagObd2CanMode6Test_t) == 10);

struct tagObd2CanMode6TestList_t {  // CAN test list; pTests is array new, caller frees
  int32_t nCount;
  tagObd2CanMode6Test_t* pTests;
};
static_assert(sizeof(tagObd2CanMode6TestList_t) == 16);

// ---- service 09 ----------------------------------------------------------

constexpr int32_t OBD2_MAX_CALID = 20;
constexpr int32_t OBD2_MAX_CVN = 20;
constexpr int32_t OBD2_VIN_BUFFER = 20;  // 17 characters and zero bytes

struct tagObd2CalIdValue_t {  // calibration ids of one ECU: 16 characters each
  int32_t nCount;
  char szIds[OBD2_MAX_CALID][20];
  uint8_t ucStatus;
};
static_assert(sizeof(tagObd2CalIdValue_t) == 408);

struct tagObd2CvnValue_t {  // verification numbers of one ECU: 8 upper-case hex digits each
  int32_t nCount;
  char szCvns[OBD2_MAX_CVN][10];
  uint8_t ucStatus;
};
static_assert(sizeof(tagObd2CvnValue_t) == 208);

struct tagObd2IptValue_t {  // in-use performance tracking: 16 counters in answer order
  int32_t nCounters[16];
  uint8_t ucStatus;
};
static_assert(sizeof(tagObd2IptValue_t) == 68);

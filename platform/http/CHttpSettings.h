// CHttpSettings.h - the settings of one HTTP client. Time-outs are real time:
// the transfer library measures them, not the platform tick.
#pragma once

#include <cstdint>
#include <string>

// What an answer is read as; each kind has its own size cap.
enum EHttpBodyKind : int32_t {
  kHttpBodyJSON = 0,  // JSON and jsonex answers, decoded in memory
  kHttpBodyData = 1,  // raw downloads: pictures and files
  kHttpBodyKindCount = 2,
};

struct CHttpSettings {
  // Whole-transfer time-out of one request, connection included.
  uint32_t timeoutMs = 60000;
  // PEM file of the certificate authorities to trust for https instead of the
  // system's store; peer and host are verified either way.
  std::string caFile;
  // An answer body longer than this fails (kHttpErrDataLengthExceedsMaximum).
  uint64_t maxBodyBytes[kHttpBodyKindCount] = {16u << 20, 64u << 20};
  // Transfers that run at the same time; more wait in the queue.
  uint32_t maxConcurrent = 4;
};

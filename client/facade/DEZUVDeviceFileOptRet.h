// DEZUVDeviceFileOptRet.h - one message of an adapter tour-file session as it
// crosses from the online logic's thread to the main thread.
#pragma once

#include <cstdint>

// kind: 0 list received (a result), 1 sync step (b file, c ratio), 2 sync
// finished (a result, b file), 3 vehicle not connected, 4 deleted (a result,
// b file), 5 deleting (b file).
struct _DEZUVDeviceFileOptRet_t {
  int64_t requestId;
  int32_t kind;
  int32_t a;
  int32_t b;
  int32_t c;
};
static_assert(sizeof(_DEZUVDeviceFileOptRet_t) == 24);

// DEZUVDelegateRet.h - the outcome records a callback of the online logic
// builds on the logic's thread and carries, as a byte copy, to the main
// thread.
#pragma once

#include <cstdint>

struct _DEZUVDelegateRet_t {
  int64_t requestId;
  int32_t result;
};

// A completion sets id and result and zeroes the rest; a picture notice sets
// id, picture index and flag, with result 0.
struct _DEZUVSearchDelegateRet_t {
  int64_t requestId;
  int32_t result;
  int32_t picIndex;
  int32_t wholeFinished;
};

static_assert(sizeof(_DEZUVDelegateRet_t) == 16);
static_assert(sizeof(_DEZUVSearchDelegateRet_t) == 24);

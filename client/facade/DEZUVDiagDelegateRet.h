// DEZUVDiagDelegateRet.h - the outcome record of a check's or a clearing's
// callback, built on the thread the vehicle core reports on and carried as a
// byte copy to the main thread.
#pragma once

#include <cstdint>

#include "systemlib/system/systemapi.h"

struct _DEZUVDiagDelegateRet_t {
  int64_t requestId;
  int32_t result;
  _taguuid_t reportId;     // all zero when the finish named none
  char16_t stepText[64];   // at most 63 units, zero-terminated
  int32_t finishedPercent;
};

// The record of a callback: the id from its context, the step text cut to 63
// units (a null text gives the empty one), everything else zero.
_DEZUVDiagDelegateRet_t DEZUVDiagDelegateRetMake(void* context, const char16_t* stepText = nullptr);

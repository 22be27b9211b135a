#include "client/facade/DEZUVDiagDelegateRet.h"

#include <cstring>

#include "client/facade/DEZUVMainThread.h"

_DEZUVDiagDelegateRet_t DEZUVDiagDelegateRetMake(void* context, const char16_t* stepText) {
  _DEZUVDiagDelegateRet_t ret;
  std::memset(&ret, 0, sizeof(ret));
  ret.requestId = DEZUVMainThread::requestOfContext(context);
  if (stepText != nullptr) {
    // The logic's buffer lives only during the callback: copy, never keep.
    for (size_t i = 0; i + 1 < sizeof(ret.stepText) / sizeof(ret.stepText[0]) && stepText[i] != 0; ++i) {
      ret.stepText[i] = stepText[i];
    }
  }
  return ret;
}

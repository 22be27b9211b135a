/*
 * Boxes the results of the two statistics as shared records that own their arrays. Each function
 * fills a zeroed record, copies arrays only for result 0 with a positive count, and attaches a
 * deleter that frees the arrays before the record.
 */
#include "client/facade/DEZUVStatDelegateRet.h"

#include <algorithm>
#include <cstring>

#include "online/core/api/OLCtrlApi.h"

namespace {

template <class T>
T* CopyArray(const T* source, int32_t count) {
  // The trailing parentheses zero the elements, so a null source yields count zeros. The count
  // must not be negative; both callers check that it is positive.
  T* copy = new T[static_cast<size_t>(count)]();
  if (source != nullptr) std::copy(source, source + count, copy);
  return copy;
}

}  // namespace

DEZUVProportionStatBox DEZUVBoxProportionStat(int64_t requestId, int result, int count, const int* ratios) {
  auto* ret = new _DEZUVProportionStatDelegateRet_t{};
  ret->requestId = requestId;
  ret->result = result;
  if (result == 0 && count > 0 && ratios != nullptr) {
    ret->count = count;
    ret->ratios = CopyArray(ratios, count);
  }
  return DEZUVProportionStatBox(ret, [](const _DEZUVProportionStatDelegateRet_t* r) {
    // The ratios may be null here, which delete[] accepts.
    delete[] r->ratios;
    delete r;
  });
}

DEZUVContinuousStatBox DEZUVBoxContinuousStat(int64_t requestId, int result, int timeSpan,
                                              const tagOLMonitorValueSamples_t* series) {
  auto* ret = new _DEZUVContinuousStatDelegateRet_t{};
  ret->requestId = requestId;
  ret->result = result;
  ret->timeSpan = timeSpan;
  if (series != nullptr) {
    tagOLMonitorValueSamples_t& s = ret->samples;
    s.kind = series->kind;
    s.beginTime = series->beginTime;
    // The array pointers are the logic's: never copied, so never freed here.
    if (result == 0 && series->count > 0) {
      const int32_t n = series->count;
      s.count = n;
      s.beginTimes = CopyArray(series->beginTimes, n);
      s.endTimes = CopyArray(series->endTimes, n);
      // Kinds 0 to 2 share the integer array. Any other unlisted kind keeps its count and times
      // but gets no values.
      switch (series->kind) {
        case 0:
        case 1:
        case 2:
          s.iValues = CopyArray(series->iValues, n);
          break;
        case 3:
          s.dValues = CopyArray(series->dValues, n);
          break;
        case 4:
          s.ptValues = CopyArray(series->ptValues, n);
          break;
        default:
          break;
      }
    }
  }
  return DEZUVContinuousStatBox(ret, [](const _DEZUVContinuousStatDelegateRet_t* r) {
    // The box points to const, while the release call needs to change the samples.
    auto* owned = const_cast<_DEZUVContinuousStatDelegateRet_t*>(r);
    OLReleaseMonitorValueSamples(&owned->samples);
    delete owned;
  });
}

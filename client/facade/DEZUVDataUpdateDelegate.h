// DEZUVDataUpdateDelegate.h - live monitoring of a meter board: the watched
// unit's values have changed. Called on the main thread, at most once per
// turn of the online logic; the screen then reads each meter's current and
// statistic values and formats them.
#pragma once

#include <cstdint>

class DEZUVDataUpdateDelegate {
public:
  virtual ~DEZUVDataUpdateDelegate() = default;
  virtual void onUpdated() = 0;
};

// An update on its way to the main thread: only the request id.
struct _DEZUVDataUpdateDelegateRet_t {
  int64_t requestId;
};

// DEZUVPrintk.h - receives the core's log lines on the main thread, in the
// order they were logged, while it is the global manager's printker.
#pragma once

#include <string>

class DEZUVPrintk {
 public:
  virtual ~DEZUVPrintk() = default;
  virtual void onPrintk(const std::string& line) = 0;
};

// DEZUVProportionStatDelegate.h - the result of a meter's proportion statistic
// over a period, on the main thread.
#pragma once

#include <memory>
#include <vector>

class DEZUVProportionStatDelegate {
public:
  virtual ~DEZUVProportionStatDelegate() = default;
  // One ratio per partition parameter, in parameter order; empty with a
  // non-zero result. The list is the manager's, dropped after the call; a
  // listener that keeps it keeps the pointer.
  virtual void onFinished(int result, std::shared_ptr<std::vector<int>> ratios) = 0;
};

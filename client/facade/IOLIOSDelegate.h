// IOLIOSDelegate.h - the completion of a one-shot request (password change,
// service-session commits), called on the main thread.
#pragma once

class IOLIOSDelegate {
 public:
  virtual ~IOLIOSDelegate() = default;
  // 0 success, else the online logic's negative result code.
  virtual void onFinished(int result) = 0;
};

// DEZUVMainThread.h - how the facade's results cross to the screens' thread:
// a post into the process's main loop (platform/mainloop), queued and never
// waited for, so the online logic's threads never block on the screens.
// Posts of one thread run in the order they were made.
//
// The request id of an asynchronous request travels through the online logic
// as the callback record's context pointer; these helpers turn one into the
// other.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/mainloop/Owner.h"

class DEZUVMainThread {
 public:
  DEZUVMainThread() = delete;

  static void* contextOfRequest(int64_t requestId) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(requestId));
  }
  static int64_t requestOfContext(const void* context) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(context));
  }

  // Queues fn for the main loop (ui::MainLoop::current()) from any thread;
  // it runs only while owner lives. False, and nothing queued, while the
  // process has no main loop. The host keeps its loop until the online logic
  // has stopped.
  static bool post(std::function<void()> fn, ui::Owner owner = {});

  // Posts proc(value) on the object: it runs only if the object still lives
  // when its turn comes (a manager or the global manager that went away
  // takes its queued deliveries with it).
  template <class TObj, class TValue>
  static bool postTo(const std::weak_ptr<TObj>& object, void (TObj::*proc)(const TValue&), TValue value) {
    return post(
        [object, proc, value = std::move(value)] {
          if (std::shared_ptr<TObj> o = object.lock()) ((*o).*proc)(value);
        },
        ui::Owner(object));
  }
};

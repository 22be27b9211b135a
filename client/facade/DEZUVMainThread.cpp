#include "client/facade/DEZUVMainThread.h"

#include "platform/mainloop/MainLoop.h"

bool DEZUVMainThread::post(std::function<void()> fn, ui::Owner owner) {
  // Through the loop's own lock: a worker may post while the screens' loop goes.
  return ui::MainLoop::postToCurrent(std::move(fn), std::move(owner));
}

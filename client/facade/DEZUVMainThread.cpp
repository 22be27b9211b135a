#include "client/facade/DEZUVMainThread.h"

#include "platform/mainloop/MainLoop.h"

bool DEZUVMainThread::post(std::function<void()> fn, ui::Owner owner) {
  ui::MainLoop* loop = ui::MainLoop::current();
  if (loop == nullptr || !fn) return false;
  loop->postFromAnyThread(std::move(fn), std::move(owner));
  return true;
}

#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/mainloop/Owner.h"

namespace ui {

class MainLoop;

// The way into one main loop for a thread that may outlive it (a detached
// worker still running at exit): a shared object that the loop closes as it
// goes, so a post through a closed gate is dropped instead of reaching a loop
// that no longer exists.
class MainLoopGate {
public:
    MainLoopGate(const MainLoopGate&) = delete;
    MainLoopGate& operator=(const MainLoopGate&) = delete;

    // The gate of a living loop (one per loop, made when first asked for).
    // On the loop's own thread.
    static std::shared_ptr<MainLoopGate> of(MainLoop& loop);
    // By the loop as it goes: its gate closes, every later post is dropped;
    // a post under way finishes first.
    static void loopGone(MainLoop* loop);

    // Queues fn on the loop from any thread while the loop lives; false, and
    // fn dropped, once it has gone.
    bool post(std::function<void()> fn, Owner owner = {});
    bool open() const;

private:
    explicit MainLoopGate(MainLoop* loop) : m_loop(loop) {}

    mutable std::mutex m_mutex;
    MainLoop* m_loop;
};

}  // namespace ui

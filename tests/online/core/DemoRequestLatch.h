#pragma once
// Holds the first request of one kind that the demo back end answers, on the
// demo's own thread, until the test lets it go: a slow machine or network
// keeping that request in flight, made to happen when the test says.
//
//     CDemoNetMgr::SetRequestHook(&DemoRequestLatch<IOLCBNActionX>::Hook);
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "online/core/net/IOLCBNAction.h"

template <typename Action>
struct DemoRequestLatch {
    static inline std::mutex m;
    static inline std::condition_variable cv;
    static inline bool held = false;
    static inline bool released = false;

    static void Hook(IOLCBNAction* request) {
        if (dynamic_cast<Action*>(request) == nullptr) return;
        std::unique_lock<std::mutex> lock(m);
        if (released) return;
        held = true;
        cv.notify_all();
        // Bounded: a test that failed before releasing does not hang the demo thread.
        cv.wait_for(lock, std::chrono::seconds(120), [] { return released; });
    }
    static bool Held() {
        std::lock_guard<std::mutex> lock(m);
        return held;
    }
    static void Release() {
        std::lock_guard<std::mutex> lock(m);
        released = true;
        cv.notify_all();
    }
    static void Reset() {
        std::lock_guard<std::mutex> lock(m);
        held = false;
        released = false;
    }
};

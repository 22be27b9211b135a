/*
 * Keeps a process-wide registry pairing a loop with its shared gate, so that threads can post
 * without touching a loop that has gone. One lock guards the registry, and each gate's own mutex
 * guards its loop pointer. MainLoop's destructor calls loopGone, which unregisters the gate and
 * then nulls that pointer; holders keep the gate object itself alive.
 */
#include "platform/mainloop/MainLoopGate.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/mainloop/MainLoop.h"

namespace ui {

namespace {
// The gates of the living loops.
std::mutex g_gatesLock;
std::vector<std::pair<MainLoop*, std::shared_ptr<MainLoopGate>>>& Gates() {
    static std::vector<std::pair<MainLoop*, std::shared_ptr<MainLoopGate>>> gates;
    return gates;
}
}  // namespace

std::shared_ptr<MainLoopGate> MainLoopGate::of(MainLoop& loop) {
    std::lock_guard<std::mutex> lock(g_gatesLock);
    auto& gates = Gates();
    for (const auto& [l, gate] : gates)
        if (l == &loop) return gate;
    // Plain new, because make_shared cannot reach the private constructor.
    std::shared_ptr<MainLoopGate> gate(new MainLoopGate(&loop));
    gates.emplace_back(&loop, gate);
    return gate;
}

void MainLoopGate::loopGone(MainLoop* loop) {
    std::shared_ptr<MainLoopGate> gate;
    {
        std::lock_guard<std::mutex> lock(g_gatesLock);
        auto& gates = Gates();
        auto it = std::find_if(gates.begin(), gates.end(), [loop](const auto& g) { return g.first == loop; });
        if (it == gates.end()) return;
        gate = std::move(it->second);
        gates.erase(it);
    }
    // Waits for a post under way. The registry lock is already released, so other loops' gates
    // stay reachable meanwhile.
    std::lock_guard<std::mutex> lock(gate->m_mutex);
    gate->m_loop = nullptr;
}

bool MainLoopGate::post(std::function<void()> fn, Owner owner) {
    // Held while posting: the loop cannot go between the test and the post.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_loop == nullptr || !fn) return false;
    m_loop->postFromAnyThread(std::move(fn), std::move(owner));
    return true;
}

bool MainLoopGate::open() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loop != nullptr;
}

}  // namespace ui

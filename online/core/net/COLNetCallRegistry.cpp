/*
 * Maps call tokens to the requests they stand for, in one table that all bridges of the process
 * share under one lock. Open adds an entry; the other operations take entries out by token, owner
 * or request, or count them. Whoever takes an entry out decides what becomes of the request, and a
 * later completion with that token gets -1.
 */
#include "online/core/net/COLNetCallRegistry.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "online/core/net/IOLCBNAction.h"

namespace {

struct tagNetCall_t {
    const void* owner;
    IOLCBNAction* request;
    int entry;
    COLNetCallRegistry::FailFn fail;
};

struct tagNetCalls_t {
    // Recursive because Finish runs under this lock and may lead to the request's release, which
    // enters ForgetRequest on the same thread.
    std::recursive_mutex lock;
    std::unordered_map<uintptr_t, tagNetCall_t> calls;
    uintptr_t nextToken = 1;
};

// Never destroyed: a cloud client thread may still deliver a late answer while
// the process ends, and must then find an intact (empty) registry.
tagNetCalls_t& Calls()
{
    static tagNetCalls_t* calls = new tagNetCalls_t;
    return *calls;
}

}  // namespace

void* COLNetCallRegistry::Open(const void* owner, IOLCBNAction* request, int entry, FailFn fail)
{
    tagNetCalls_t& c = Calls();
    std::lock_guard<std::recursive_mutex> g(c.lock);
    uintptr_t token = c.nextToken++;
    // Zero is skipped when the counter wraps, so a token never looks like a null pointer: the
    // first is 1, and after the largest value comes 1 again.
    if (c.nextToken == 0) {
        c.nextToken = 1;
    }
    c.calls[token] = tagNetCall_t{owner, request, entry, fail};
    return reinterpret_cast<void*>(token);
}

int COLNetCallRegistry::Complete(void* token, StoreFn store, void* closure)
{
    tagNetCalls_t& c = Calls();
    std::lock_guard<std::recursive_mutex> g(c.lock);
    auto it = c.calls.find(reinterpret_cast<uintptr_t>(token));
    if (it == c.calls.end()) {
        return -1;
    }
    IOLCBNAction* request = it->second.request;
    // Closed before store and Finish, so a repeated completion finds nothing; the request was
    // copied out first because erase invalidates the iterator.
    c.calls.erase(it);
    store(request, closure);
    request->Finish();
    return 0;
}

int COLNetCallRegistry::FailAll(const void* owner)
{
    tagNetCalls_t& c = Calls();
    std::lock_guard<std::recursive_mutex> g(c.lock);
    // Entries are moved out before any Finish runs, since Finish may re-enter the registry and
    // change the map under the loop.
    std::vector<tagNetCall_t> closed;
    for (auto it = c.calls.begin(); it != c.calls.end();) {
        if (it->second.owner == owner) {
            closed.push_back(it->second);
            it = c.calls.erase(it);
        } else {
            ++it;
        }
    }
    // Oldest first is not needed: none of these gets a completion callback.
    for (const tagNetCall_t& call : closed) {
        call.fail(call.request);
        call.request->Finish();
    }
    return static_cast<int>(closed.size());
}

void COLNetCallRegistry::ForgetOwner(const void* owner)
{
    tagNetCalls_t& c = Calls();
    std::lock_guard<std::recursive_mutex> g(c.lock);
    std::erase_if(c.calls, [owner](const auto& item) { return item.second.owner == owner; });
}

void COLNetCallRegistry::ForgetRequest(IOLCBNAction* request)
{
    tagNetCalls_t& c = Calls();
    std::lock_guard<std::recursive_mutex> g(c.lock);
    std::erase_if(c.calls, [request](const auto& item) { return item.second.request == request; });
}

int COLNetCallRegistry::GetOpenCount(const void* owner)
{
    tagNetCalls_t& c = Calls();
    std::lock_guard<std::recursive_mutex> g(c.lock);
    if (owner == nullptr) {
        return static_cast<int>(c.calls.size());
    }
    int n = 0;
    for (const auto& item : c.calls) {
        n += item.second.owner == owner ? 1 : 0;
    }
    return n;
}

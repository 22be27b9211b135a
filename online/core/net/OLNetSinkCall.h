#pragma once
// The request operation and the completion of one network-table entry, shared by
// every entry of the bridge. The completion's signature follows from the kind's
// SetResult: done(context, code, v1..vn) for SetResult(code, v1..vn), so a table
// typedef that disagrees with its kind's interface does not compile.
#include <tuple>
#include <utility>

#include "online/core/net/COLNetCallRegistry.h"
#include "online/core/net/IOLCBNAction.h"

template <int kEntry, auto kSetResult>
struct TOLNetSinkDone;

template <int kEntry, class TAction, class... TResults, int (TAction::*kSetResult)(int, TResults...)>
struct TOLNetSinkDone<kEntry, kSetResult> {
    struct tagValues_t {
        int code;
        std::tuple<TResults...> values;
    };

    // The completion handed to the table for this entry. The values are stored
    // only while the call is open (see COLNetCallRegistry).
    static int Done(void* context, int code, TResults... values)
    {
        tagValues_t v{code, std::tuple<TResults...>(values...)};
        return COLNetCallRegistry::Complete(context, &Store, &v);
    }

    // Completes an open call with -1 and no values, as the table would.
    static int FailCall(void* context)
    {
        tagValues_t v{-1, std::tuple<TResults...>()};
        return COLNetCallRegistry::Complete(context, &Store, &v);
    }

    // A call the bridge ends itself: code -1, every value zero or null.
    static void Fail(IOLCBNAction* request) { (static_cast<TAction*>(request)->*kSetResult)(-1, TResults{}...); }

private:
    static void Store(IOLCBNAction* request, void* closure)
    {
        StoreValues(request, static_cast<tagValues_t*>(closure), std::index_sequence_for<TResults...>{});
    }

    template <std::size_t... kIdx>
    static void StoreValues(IOLCBNAction* request, tagValues_t* v, std::index_sequence<kIdx...>)
    {
        (static_cast<TAction*>(request)->*kSetResult)(v->code, std::get<kIdx>(v->values)...);
    }
};

// Sends the request through one entry: opens a call, then calls the entry with its
// token, the parameters and the entry's completion. A null entry fails the request
// with -1 through the same completion, before this returns.
template <int kEntry, auto kSetResult, class TEntry, class... TArgs>
int OLNetSinkCall(const void* owner, TEntry entry, IOLCBNAction* request, TArgs... args)
{
    using TDone = TOLNetSinkDone<kEntry, kSetResult>;
    if (request == nullptr) {
        return -1;
    }
    void* token = COLNetCallRegistry::Open(owner, request, kEntry, &TDone::Fail);
    if (entry == nullptr) {
        TDone::FailCall(token);
        return -1;
    }
    return entry(token, args..., &TDone::Done);
}

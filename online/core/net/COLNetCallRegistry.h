#pragma once
// The calls of the network bridge that the cloud client still holds.
//
// The table never sees a request: the bridge hands each entry a call token (a
// number, never an address) and keeps here which request the token stands for.
// A completion is delivered only while its token is open; after the bridge's
// Stop, after the bridge is deleted, after the request was released, or when a
// completion comes a second time, the token is unknown and the completion is
// dropped without touching anything. A late answer of a cloud client whose Stop
// does not end its calls is therefore harmless.
//
// Lock: one recursive mutex for the whole process. A completion holds it while
// it stores the result and finishes the request, so a request cannot be released
// under a running completion (Forget waits for it). The table's entries are
// never called with it held.
#include <cstdint>

class IOLCBNAction;

class COLNetCallRegistry {
public:
    // Stores a failure (code -1, no values) in the request.
    typedef void (*FailFn)(IOLCBNAction* request);
    // Stores the completion's values in the request.
    typedef void (*StoreFn)(IOLCBNAction* request, void* closure);

    // Opens a call of this bridge for this request through the given entry;
    // answers its token.
    static void* Open(const void* owner, IOLCBNAction* request, int entry, FailFn fail);
    // Delivers a completion: when the token is open it is closed, store runs on the
    // request and the request is finished (IOLCBNAction::Finish). Answers 0, or -1
    // for an unknown token (nothing is touched then).
    static int Complete(void* token, StoreFn store, void* closure);
    // Closes every open call of this bridge and finishes each request with -1, so
    // that the request manager releases every one of them exactly once. Answers the
    // number of calls closed.
    static int FailAll(const void* owner);
    // Closes every open call of this bridge without touching the requests.
    static void ForgetOwner(const void* owner);
    // Closes every open call of this request without touching it; every request
    // class runs it at the start of its Release.
    static void ForgetRequest(IOLCBNAction* request);

    // Open calls of this bridge (all bridges for null).
    static int GetOpenCount(const void* owner = nullptr);
};

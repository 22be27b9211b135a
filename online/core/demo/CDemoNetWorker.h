#pragma once
// Base of the demo back end's nine workers. The manager's thread offers each
// queued request to the workers in turn; the one whose group the request
// belongs to answers it (its result setter exactly once) and returns 0, every
// other returns 10 and leaves the request alone. A worker keeps nothing
// between requests: it loads what it needs from files and drops it afterwards.
#include "online/core/net/IOLCBNAction.h"

class CDemoNetMgr;

class CDemoNetWorker {
public:
    explicit CDemoNetWorker(CDemoNetMgr* mgr)
        : m_pMgr(mgr)
    {
    }
    virtual ~CDemoNetWorker() = default;
    virtual int ProcessAction(IOLCBNAction* request) = 0;

protected:
    CDemoNetMgr* m_pMgr;
};

// Code of a request that belongs to another worker.
constexpr int DEMO_NET_NOT_MINE = 10;

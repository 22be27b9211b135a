#pragma once
// Notifications (kinds 0x80001-0x80002): a search finds one new notification
// when 3,601 s or more passed since the time the requester gives.
#include <cstdint>

#include "online/core/demo/CDemoNetWorker.h"
#include "online/core/net/IOLCBNMgrSinkNotify.h"

// The 1,112-byte notification record the demo answers: its first two ints are
// the time, then the title (32 units) and the text (512 units).
struct tagDemoNetNotify_t {
    int32_t time;
    int32_t time2;
    char16_t title[32];
    char16_t text[512];
    uint8_t reserved[1112 - 8 - 64 - 1024];
};
static_assert(sizeof(tagDemoNetNotify_t) == 1112);

class CDemoNetWorkerNotify final : public CDemoNetWorker, public IOLCBNMgrSinkNotify {
public:
    explicit CDemoNetWorkerNotify(CDemoNetMgr* mgr)
        : CDemoNetWorker(mgr)
    {
    }
    int ProcessAction(IOLCBNAction* request) override;
    int SearchNotify(IOLCBNAction* r) override;
    int NotifyRequest2(IOLCBNAction* r) override;
};

#pragma once
// Back-end operations of group 8 (notifications). Slot i is entry i of the network
// table's tagOLCBNSinkNotifyMgr_t; each takes the request as its only argument.

class IOLCBNAction;

class IOLCBNMgrSinkNotify {
public:
    virtual int SearchNotify(IOLCBNAction* request) = 0;  // 0: IOLCBNActionOpaqueP2
    virtual int NotifyRequest2(IOLCBNAction* request) = 0;  // 1: IOLCBNActionOpaqueP2R13

protected:
    ~IOLCBNMgrSinkNotify() = default;
};

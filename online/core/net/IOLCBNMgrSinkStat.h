#pragma once
// Back-end operations of group 6 (statistics). Slot i is entry i of the network
// table's tagOLCBNSinkStatMgr_t; each takes the request as its only argument.

class IOLCBNAction;

class IOLCBNMgrSinkStat {
public:
    virtual int GetFuelSamples(IOLCBNAction* request) = 0;  // 0: IOLCBNActionStatGetFuelSamples
    virtual int GetTourSamples(IOLCBNAction* request) = 0;  // 1: IOLCBNActionStatGetTourSamples

protected:
    ~IOLCBNMgrSinkStat() = default;
};

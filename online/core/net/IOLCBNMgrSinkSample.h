#pragma once
// Back-end operations of group 2 (drive tours). Slot i is entry i of the network
// table's tagOLCBNSinkSampleMgr_t; each takes the request as its only argument.

class IOLCBNAction;

class IOLCBNMgrSinkSample {
public:
    virtual int UploadSample(IOLCBNAction* request) = 0;  // 0: IOLCBNActionSampleUploadSample
    virtual int SearchSamples(IOLCBNAction* request) = 0;  // 1: IOLCBNActionSampleSearchSamples
    virtual int DownloadSample(IOLCBNAction* request) = 0;  // 2: IOLCBNActionSampleDownloadSample

protected:
    ~IOLCBNMgrSinkSample() = default;
};

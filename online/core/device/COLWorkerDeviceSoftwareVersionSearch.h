#pragma once
// Asks the cloud for the newest adapter software version. When the cloud
// fails, the version on record stands in (answer 0 when some software is
// recorded), so the screens can fall back to what the phone already has.
// Begin and End come from facade calls; Run and the request's completion run
// on "Obd2LogicMainThread"; the worker's mutex serialises them.
#include "online/core/IOLDeviceSoftwareVersionSearch.h"
#include "online/core/IOLIFSink.h"
#include "online/core/device/IOLDeviceWorkerHost.h"
#include "online/core/net/IOLCBNAction.h"
#include "systemlib/system/systemapi.h"

class COLWorkerDeviceSoftwareVersionSearch final : public IOLDeviceSoftwareVersionSearch {
public:
    explicit COLWorkerDeviceSoftwareVersionSearch(IOLDeviceWorkerHost* host);
    ~COLWorkerDeviceSoftwareVersionSearch() override;
    COLWorkerDeviceSoftwareVersionSearch(const COLWorkerDeviceSoftwareVersionSearch&) = delete;
    COLWorkerDeviceSoftwareVersionSearch& operator=(const COLWorkerDeviceSoftwareVersionSearch&) = delete;

    int Begin(IOLIFSink* sink) override;
    int End() override;
    int GetSearchedVersion(char16_t* out) override;
    int Run() override;

    int GetState();

private:
    static void OnFinishedCb(void* param, IOLCBNAction* request);
    void OnFinished(IOLCBNAction* request);
    void Complete(int result, const char16_t* found);

    IOLDeviceWorkerHost* m_pHost;
    sysHandle m_hMutex;
    int m_nState;
    char16_t m_version[32];
    unsigned m_nRequestId;
    int m_nResult;
    IOLIFSink* m_pSink;
};

#pragma once
// Fetches one adapter software version into the staging file
// "logic_net/devicesoftware.db" and records it in the storage manager. The
// version on record downloads nothing; a failed download falls back to the
// recorded software (answer 0 when some is recorded).
// Begin and End come from facade calls; Run and the completion run on
// "Obd2LogicMainThread"; the worker's mutex serialises them.
#include "online/core/IOLDeviceSoftwareDownload.h"
#include "online/core/IOLIFSink.h"
#include "online/core/device/IOLDeviceWorkerHost.h"
#include "online/core/net/IOLCBNAction.h"
#include "systemlib/system/systemapi.h"

class COLWorkerDeviceSoftwareDownload final : public IOLDeviceSoftwareDownload {
public:
    explicit COLWorkerDeviceSoftwareDownload(IOLDeviceWorkerHost* host);
    ~COLWorkerDeviceSoftwareDownload() override;
    COLWorkerDeviceSoftwareDownload(const COLWorkerDeviceSoftwareDownload&) = delete;
    COLWorkerDeviceSoftwareDownload& operator=(const COLWorkerDeviceSoftwareDownload&) = delete;

    int Begin(const char16_t* version, IOLIFSink* sink) override;
    int End() override;
    int Run() override;

    int GetState();
    // The software file of the last finish (the stored one on a fallback).
    void GetFilePath(char* out512);

private:
    static void OnFinishedCb(void* param, IOLCBNAction* request);
    void OnFinished(IOLCBNAction* request);
    void Complete(int result);

    IOLDeviceWorkerHost* m_pHost;
    sysHandle m_hMutex;
    int m_nState;
    unsigned m_nRequestId;
    int m_nResult;
    char16_t m_version[32];
    IOLIFSink* m_pSink;
    char m_szTarget[512];
    char m_szFile[512];
};

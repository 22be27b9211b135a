#pragma once
// The download of one report file into the staging file of its id. States:
// 0 idle, 1 wanted, 2 waiting for the cloud, 3 done. A report the vehicle's
// own store already holds is not fetched: done at once with 0.
#include "online/core/IOLWorker.h"
#include "systemlib/system/systemapi.h"

class IOLCBNAction;
class IOLDiagEnv;
class IOLIFSearchSink;

class COLWorkerDiagDownloadReport final : public IOLWorker {
public:
    explicit COLWorkerDiagDownloadReport(IOLDiagEnv* env);
    ~COLWorkerDiagDownloadReport() override;
    COLWorkerDiagDownloadReport(const COLWorkerDiagDownloadReport&) = delete;
    COLWorkerDiagDownloadReport& operator=(const COLWorkerDiagDownloadReport&) = delete;

    // -4 null; -1 when a download is open; the staging path's code; 0.
    int Begin(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report, IOLIFSearchSink* sink);
    int End();
    int Run() override;

    int GetState();
    // 1 with the staging file when a download of exactly this report is done
    // with 0, else 0.
    int GetDoneFile(const _taguuid_t* report, char* path512);
    // The vehicle and unit of the open download; -1 when idle.
    int GetParam(_taguuid_t* vehicle, _taguuid_t* unit);

private:
    static void OnDoneCB(void* param, IOLCBNAction* request);
    void Done(int result);

    IOLDiagEnv* m_pEnv;
    sysHandle m_hMutex;
    int m_nState;
    char m_szFile[512];
    unsigned m_nReq;
    int m_nResult;
    _taguuid_t m_vehicle;
    _taguuid_t m_unit;
    _taguuid_t m_report;
    IOLIFSearchSink* m_pSink;
};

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

    // A download not yet ended: wanted, in flight, or done with its result
    // and staging file.
    struct tagUnended_t {
        int state = 0;
        _taguuid_t vehicle{};
        _taguuid_t unit{};
        _taguuid_t report{};
        IOLIFSearchSink* sink = nullptr;
        int result = 0;
        char file[512] = {};
    };
    // Takes out a download that was begun and not ended, its request
    // cancelled, and leaves the worker idle. False when none was begun.
    bool TakeUnended(tagUnended_t* out);
    // Takes over a download of an idle worker: a done one as it was (its
    // caller has heard the result), one still wanted or in flight asked for
    // again. -1 when this worker has a download of its own.
    int Adopt(const tagUnended_t& unended);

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

#pragma once
// The paged search of the reports one diagnosis unit made on one vehicle in a
// time range: the cloud's pages while online, the vehicle's own report store
// at once while offline. States: 0 idle, 1 a page is wanted, 2 waiting for
// the cloud, 3 more pages exist, 4 complete. The results stay in descending
// begin time, each report id once. End hands them with the files fetched
// meanwhile to the account's report search cache; while idle the getters
// answer from that cache.
#include <vector>

#include "online/core/IOLWorker.h"
#include "online/core/net/OLCBNRecords.h"
#include "online/dashboards/OLDiagRecords.h"

class IOLCBNAction;
class IOLDiagEnv;
class IOLIFSearchSink;

class COLWorkerDiagSearchReport final : public IOLWorker {
public:
    explicit COLWorkerDiagSearchReport(IOLDiagEnv* env);
    // A pending page is cancelled; an open search is not cached.
    ~COLWorkerDiagSearchReport() override;
    COLWorkerDiagSearchReport(const COLWorkerDiagSearchReport&) = delete;
    COLWorkerDiagSearchReport& operator=(const COLWorkerDiagSearchReport&) = delete;

    int Begin(const _taguuid_t* vehicle, const _taguuid_t* unit, int beginTime, int endTime, int receiveCount,
              IOLIFSearchSink* sink);
    // 0 a further page is asked for; 5 complete; -1 otherwise.
    int Next();
    int End();
    int Run() override;

    // A search whose caller still waits for a page (states 1 and 2).
    struct tagWaiting_t {
        _taguuid_t vehicle{};
        _taguuid_t unit{};
        int beginTime = 0;
        int endTime = 0;
        int receiveCount = 0;
        IOLIFSearchSink* sink = nullptr;
    };
    // Takes out a search whose page is wanted or in flight, its request
    // cancelled and nothing cached, and leaves the worker idle: the caller
    // starts it again elsewhere with Begin. False, and nothing changed, when
    // no caller waits.
    bool TakeWaiting(tagWaiting_t* out);

    int GetState();
    int GetCount();
    // An index outside the results gives an all-zero record (and 0).
    int GetInfo(int index, tagOLDiagReportInfo_t* out);
    int GetSearchTime();
    int GetParam(_taguuid_t* vehicle, _taguuid_t* unit, int* beginTime, int* endTime);

private:
    static void OnPageCB(void* param, IOLCBNAction* request);
    void OnPage(IOLCBNAction* request);
    void SearchOffline();
    void Insert(const tagOLCBNDiagReport_t& report);
    void Clear();

    IOLDiagEnv* m_pEnv;
    sysHandle m_hMutex;
    int m_nState;
    _taguuid_t m_vehicle;
    _taguuid_t m_unit;
    int m_nReceived;
    int m_nReceiveCount;
    int m_nBeginTime;
    int m_nEndTime;
    IOLIFSearchSink* m_pSink;
    int m_nSearchTime;
    unsigned m_nReq;
    int m_nLastRet;
    int m_nTotal;
    std::vector<tagOLCBNDiagReport_t> m_results;
};

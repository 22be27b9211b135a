#pragma once
// Lists a vehicle's tours in a time range: page by page from the cloud while
// the account is online, in one piece from the tours recorded on this phone
// while it is not. The list stays ordered by begin time, newest first, and
// holds each tour once. While no search runs the getters read the account
// storage's cached tour search, which the drive-record and the fuel side
// share. Every operation, the step and the page completion hold the worker's
// recursive mutex; the sink is told under it.
#include <vector>

#include "online/core/IOLWorker.h"
#include "online/core/net/OLCBNRecords.h"
#include "systemlib/system/systemapi.h"

class IOLDRHost;
class IOLIFSearchSink;
class IOLCBNAction;

class COLWorkerDRSearchTour final : public IOLWorker {
public:
    enum { kIdle = 0, kWanted = 1, kWaiting = 2, kMore = 3, kComplete = 4 };

    explicit COLWorkerDRSearchTour(IOLDRHost* host);
    // Cancels a pending page request.
    ~COLWorkerDRSearchTour() override;
    COLWorkerDRSearchTour(const COLWorkerDRSearchTour&) = delete;
    COLWorkerDRSearchTour& operator=(const COLWorkerDRSearchTour&) = delete;

    // -1 unless idle; else 0 and the first page is wanted.
    int BeginSearch(const _taguuid_t* vehicle, int begin, int end, int recvCnt, IOLIFSearchSink* sink);
    // 0 when another page is wanted, 5 when every tour is there, else -1.
    int NextSearch();
    // Hands a non-empty list to the storage's cache and forgets the search; 0.
    int EndSearch();
    int Run() override;

    // A search whose caller still waits for a page (states 1 and 2).
    struct tagWaiting_t {
        _taguuid_t vehicle{};
        int begin = 0;
        int end = 0;
        int recvCnt = 0;
        IOLIFSearchSink* sink = nullptr;
    };
    // Takes out a search whose page is wanted or in flight, its request
    // cancelled and nothing cached, and leaves the worker idle: the caller
    // starts it again elsewhere with BeginSearch. False, and nothing changed,
    // when no caller waits.
    bool TakeWaiting(tagWaiting_t* out);

    int GetVehicle(_taguuid_t* out);
    int GetBeginTime();
    int GetEndTime();
    int GetCount();
    // An all-zero record for an index outside the list.
    void GetTour(int index, tagOLCBNTourInfo_t* out);
    int GetUpdateTime();

    int HasCachedTourFile(const _taguuid_t* tour);
    // 0 with the cached copy's path (512 bytes), -1 when there is none.
    int GetCachedTourFile(const _taguuid_t* tour, char* path);

    int GetState();

private:
    static void OnDone(void* param, IOLCBNAction* request);
    void Done(IOLCBNAction* request);
    void Merge(const tagOLCBNTourInfo_t& tour);
    void ListLocal();
    void Clear();

    sysHandle m_hMutex;
    int m_nState;
    _taguuid_t m_vehicle;
    int m_nReceived;
    int m_nBegin;
    int m_nEnd;
    int m_nRecvCnt;
    IOLIFSearchSink* m_pSink;
    int m_nUpdateTime;
    unsigned m_nRequestId;
    int m_nLastResult;
    int m_nTotal;
    std::vector<tagOLCBNTourInfo_t> m_tours;
    IOLDRHost* m_pHost;
};

#pragma once
// One vehicle's bulletin search: pages of its provider's bulletins between two
// times, then their pictures one by one, each reported to the caller's sink.
// End hands the result with the fetched pictures to the account's storage,
// where it serves every read until the vehicle's next search ends.
//
// States: 0 idle (the getters read the stored result), 1 a page is to be
// asked for, 2 waiting for a page, 3 more bulletins on the cloud (pictures
// are fetched), 4 all bulletins are there (pictures are fetched).
//
// Each operation, step and completion holds the search's own mutex; sinks are
// called while it is held. A picture that fails 6 times is given up (it keeps
// an empty path) so that it cannot hold up the pictures behind it.
#include <string>
#include <vector>

#include "online/core/IOLWorker.h"
#include "online/core/OLIFSPRecords.h"
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"
#include "systemlib/system/systemapi.h"

class IOLCBSMgrSinkUser;
class IOLIFSearchSink;

class COLWorkerUserGroupSearchBulletin final : public IOLWorker {
public:
    enum { kIdle = 0, kAskPage = 1, kWaitPage = 2, kMore = 3, kComplete = 4 };
    static constexpr int kPictureTries = 6;

    // A bulletin held by a running search: the cloud's record (its picture
    // ids its own) with the fetched file of each picture (empty: not fetched).
    struct tagBulletin_t {
        tagOLCBNSPBulletin_t bulletin;
        std::vector<std::string> paths;
        std::vector<int> failures;
        void Clear();
    };

    COLWorkerUserGroupSearchBulletin(const _taguuid_t* vehicle, int providerId, IOLCBSMgrSinkUser* user);
    // Cancels pending requests; the held bulletins are dropped unstored and
    // the sink is not called again.
    ~COLWorkerUserGroupSearchBulletin() override;
    COLWorkerUserGroupSearchBulletin(const COLWorkerUserGroupSearchBulletin&) = delete;
    COLWorkerUserGroupSearchBulletin& operator=(const COLWorkerUserGroupSearchBulletin&) = delete;

    const _taguuid_t& GetVehicle() const { return m_vehicle; }
    int GetProviderId() const { return m_nProviderId; }

    // -1 unless idle; else 0.
    int Begin(int pageSize, int beginTime, int endTime, IOLIFSearchSink* sink);
    // 0 another page was asked for, 5 all bulletins are there, -1 otherwise.
    int Next();
    // -1 when idle; else stores the result (also an empty one), ends the search, 0.
    int End();
    int GetCount();
    // 0 and the bulletin; -4 for an index outside the result (nothing is read).
    int GetRecord(int index, tagOLSPBulletin_t* out);
    int GetUpdateTime();
    void GetSearchTime(int* beginTime, int* endTime);
    int Run() override;

    // A search whose caller still waits for a page (states 1 and 2).
    struct tagWaiting_t {
        _taguuid_t vehicle{};
        int pageSize = 0;
        int beginTime = 0;
        int endTime = 0;
        IOLIFSearchSink* sink = nullptr;
    };
    // Takes out a search whose page is wanted or in flight, its requests
    // cancelled and nothing stored, and leaves the worker idle: the caller
    // starts it again elsewhere with Begin. False, and nothing changed, when
    // no caller waits.
    bool TakeWaiting(tagWaiting_t* out);

    // Stops everything without storing: pending requests are cancelled, the
    // sink is forgotten and later completions are ignored.
    void Drop();
    int GetState();

private:
    static void OnPageDone(void* param, IOLCBNAction* request);
    static void OnPicDone(void* param, IOLCBNAction* request);
    void PageDone(IOLCBNAction* request);
    void PicDone(IOLCBNAction* request);
    // The first held picture without a file that is not given up: true with
    // its bulletin and picture index.
    bool FindPicture(int* bulletin, int* picture);
    void ClearSearch();

    sysHandle m_hMutex;
    int m_nState;
    _taguuid_t m_vehicle;
    int m_nProviderId;
    int m_nUpdateTime;
    unsigned m_nPageRequest;
    int m_nTotal;
    int m_nResult;
    std::vector<tagBulletin_t> m_bulletins;
    unsigned m_nPicRequest;
    int m_bPicPending;
    int m_nPicBulletin;
    int m_nPicIndex;
    IOLCBSMgrSinkUser* m_pUser;
    int m_nPageSize;
    int m_nBeginTime;
    int m_nEndTime;
    IOLIFSearchSink* m_pSink;
};

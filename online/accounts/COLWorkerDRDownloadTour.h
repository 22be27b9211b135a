#pragma once
// Makes one tour available as a file: a tour recorded on this phone needs
// nothing; any other is downloaded into its staging tour file in
// "logic_net/dr/tour/". The drive-record and the fuel side each have one.
#include "online/core/IOLWorker.h"
#include "systemlib/system/systemapi.h"

class IOLDRHost;
class IOLIFSearchSink;
class IOLCBNAction;

class COLWorkerDRDownloadTour final : public IOLWorker {
public:
    enum { kIdle = 0, kWanted = 1, kWaiting = 2, kDone = 3 };

    explicit COLWorkerDRDownloadTour(IOLDRHost* host);
    ~COLWorkerDRDownloadTour() override;
    COLWorkerDRDownloadTour(const COLWorkerDRDownloadTour&) = delete;
    COLWorkerDRDownloadTour& operator=(const COLWorkerDRDownloadTour&) = delete;

    // -1 unless idle (or when the staging path cannot be built); else 0.
    int BeginDownload(const _taguuid_t* vehicle, const _taguuid_t* tour, IOLIFSearchSink* sink);
    // Cancels a pending request and forgets the download; always 0.
    int EndDownload();
    int Run() override;

    // A download not yet ended: wanted, in flight, or done with its result
    // and staging file.
    struct tagUnended_t {
        int state = 0;
        _taguuid_t vehicle{};
        _taguuid_t tour{};
        IOLIFSearchSink* sink = nullptr;
        int result = 0;
        char file[SYS_MAX_PATH] = {};
    };
    // Takes out a download that was begun and not ended, its request
    // cancelled, and leaves the worker idle. False when none was begun.
    bool TakeUnended(tagUnended_t* out);
    // Takes over a download of an idle worker: a done one as it was (its
    // caller has heard the result), one still wanted or in flight asked for
    // again. -1 when this worker has a download of its own.
    int Adopt(const tagUnended_t& unended);

    // 0 with the staging file (512 bytes) when a download of this tour is done
    // with result 0; else -1.
    int GetDoneFile(const _taguuid_t* tour, char* path);
    int GetState();
    int GetResult();

private:
    static void OnDone(void* param, IOLCBNAction* request);
    void Done(IOLCBNAction* request);
    void Finish(int result);
    void Clear();

    sysHandle m_hMutex;
    int m_nState;
    char m_szFile[SYS_MAX_PATH];
    unsigned m_nRequestId;
    int m_nResult;
    _taguuid_t m_vehicle;
    _taguuid_t m_tour;
    IOLIFSearchSink* m_pSink;
    IOLDRHost* m_pHost;
};

/*
 * Lists the adapter files that still need syncing, then syncs or deletes chosen ones and reports
 * their progress, between Begin and End.
 */
#pragma once
// The adapter tour-file worker (COLWorkerDeviceFileOpt).
#include "online/core/IOLWorker.h"

class IOLIFDeviceFileOptListenerSink;
struct tagOLDeviceTourRecordIdx_t;

class IOLDeviceFileOpt : public IOLWorker {
public:
    virtual int Begin(IOLIFDeviceFileOptListenerSink* listener) = 0;
    virtual int RecvStat() = 0;
    virtual int GetNeedSyncFileCount(int* count) = 0;
    virtual int GetNeedSyncFileAtIdx(int index, tagOLDeviceTourRecordIdx_t* out) = 0;
    virtual int GetNeedSyncFileAtID(int fileId, tagOLDeviceTourRecordIdx_t* out) = 0;
    virtual int GetNeedSyncFileStatus(int fileId, int* status, int* ratio) = 0;
    virtual int IsAllNeedSyncFileFinished(int* finished) = 0;
    // fileIds holds count file ids, not list positions; both are plain int, so the compiler will
    // not catch a mix-up.
    virtual int SyncFiles(int count, const int* fileIds) = 0;
    virtual int DelFiles(int count, const int* fileIds) = 0;
    virtual int End() = 0;
};

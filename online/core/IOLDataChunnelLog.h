#pragma once
// The data-channel log worker (COLWorkerDataChunnelLogMgr) behind the log
// operations of the controller; paused and resumed with the background modes.
#include "online/core/IOLWorker.h"

struct tagOLDataChunnelLogRecord_t;

class IOLDataChunnelLog : public IOLWorker {
public:
    virtual void Enable(int on) = 0;
    virtual int IsEnabled() = 0;
    virtual int BeginIter() = 0;
    virtual int EndIter() = 0;
    virtual int GetRecordCount() = 0;
    virtual int GetRecordByIdx(int index, tagOLDataChunnelLogRecord_t* out) = 0;
    virtual int GetRecordFilePathByIdx(int index, char* path) = 0;
    virtual int GetRecordFilePathByRecord(const tagOLDataChunnelLogRecord_t* record, char* path) = 0;
    virtual int DelRecord(const tagOLDataChunnelLogRecord_t* record) = 0;
    virtual int DelRecordByIdx(int index) = 0;
    virtual int DelAllRecord() = 0;
};

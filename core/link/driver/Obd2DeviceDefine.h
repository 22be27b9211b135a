#pragma once
// Records and listeners of the maker adapter's own commands: the recording
// list of PIDs, the index of a tour file kept on the adapter, and the decoded
// values of a downloaded tour file.
#include <cstdint>

#include "core/link/driver/Obd2ResultDefine.h"

// One entry of the adapter's recording list.
struct tagObd2DevicePidItem_t {
    int32_t nService;  // low byte is sent (1)
    int32_t nPid;      // low byte is sent
    int32_t nValue;    // 0..9999, sent as four decimal digits
};

struct tagObd2DevicePidList_t {
    int32_t nCount;
    tagObd2DevicePidItem_t items[256];
};
static_assert(sizeof(tagObd2DevicePidList_t) == 4 + 256 * 12);

// Index record of one tour file on the adapter (copied and compared whole).
struct tagOBD2DeviceTourRecordIdx_t {
    char szName[256];    // as listed, e.g. 00012C1D.txt
    uint32_t uiSize;     // length in bytes as listed
    uint32_t uiStamp;    // first eight characters of the name read as hex
    uint32_t uiBlocks;   // size / 2046 + 1
};
static_assert(sizeof(tagOBD2DeviceTourRecordIdx_t) == 268);

// One decoded value of a tour file. The value buffer belongs to the record
// (array new) and is released by Obd2LibFreeValues.
struct tagObd2DeviceValue_t {
    uint32_t uiKind;   // OBD-II service of the recorded request (1, 3, 7 ...)
    uint32_t uiPid;    // the frame's PID byte
    uint32_t uiTime;   // adapter clock of the sample
    tagObd2PidResult_t values;
};
static_assert(sizeof(tagObd2DeviceValue_t) == 32);

class IObd2DeviceTourFileTransferListener {
public:
    virtual void OnProgress(int32_t percent, const tagOBD2DeviceTourRecordIdx_t* record) = 0;

protected:
    ~IObd2DeviceTourFileTransferListener() = default;
};

class IObd2DevicesoftWareUpdateListener {
public:
    virtual void OnProgress(int32_t percent) = 0;
    virtual void OnFinish(int32_t result) = 0;

protected:
    ~IObd2DevicesoftWareUpdateListener() = default;
};

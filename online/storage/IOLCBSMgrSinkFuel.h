/*
 * Abstract interface for one downloaded fuel statistics file, stored together with the vehicle,
 * time range and time span of its query, which the Get methods read back.
 */
#pragma once
// The open account's last downloaded fuel statistics.
#include "online/storage/StoSearchRecords.h"

class IOLCBSMgrSinkFuel {
public:
    // Returns an int where the method of the same name in IOLCBSMgrSinkDriveRecord returns
    // nothing, so the two interfaces are not interchangeable.
    virtual int SetSearchSampleRet(const _taguuid_t* vehicle, int beginTime, int endTime, int timeSpan,
                                   int searchTime, const char* srcFile) = 0;                // 0
    virtual int HasSearchSampleRet() = 0;                                                   // 1
    virtual const _taguuid_t* GetSearchSampleVehicle() = 0;                                 // 2
    virtual int GetSearchSampleBeginTime() = 0;                                             // 3
    virtual int GetSearchSampleEndTime() = 0;                                               // 4
    virtual int GetSearchSampleTimeSpan() = 0;                                              // 5
    virtual const char* GetSearchSampleFile() = 0;                                          // 6
    virtual int GetSearchSampleTime() = 0;                                                  // 7

protected:
    ~IOLCBSMgrSinkFuel() = default;
};

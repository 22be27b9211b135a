/*
 * Abstract interface for two kinds of downloaded driving data: one statistics file with the query
 * it answers, and a list of tours with a file path for each. Each kind is stored by one Set call
 * and read back by its own Has and Get methods, and nothing here ties the two together.
 */
#pragma once
// The open account's last downloaded drive statistics (slots 0-7) and last
// tour search of a vehicle with the downloaded tour files (8-19).
#include "online/storage/StoSearchRecords.h"

class IOLCBSMgrSinkDriveRecord {
public:
    // Takes a single source file rather than arrays, so this half has no count and no access by
    // index or id.
    virtual void SetSearchSampleRet(const _taguuid_t* vehicle, int beginTime, int endTime, int timeSpan,
                                    int searchTime, const char* srcFile) = 0;               // 0
    virtual int HasSearchSampleRet() = 0;                                                   // 1
    virtual const _taguuid_t* GetSearchSampleVehicle() = 0;                                 // 2
    virtual int GetSearchSampleBeginTime() = 0;                                             // 3
    virtual int GetSearchSampleEndTime() = 0;                                               // 4
    virtual int GetSearchSampleTimeSpan() = 0;                                              // 5
    virtual const char* GetSearchSampleFile() = 0;                                          // 6
    virtual int GetSearchSampleTime() = 0;                                                  // 7

    virtual void SetSearchTourRet(const _taguuid_t* vehicle, int beginTime, int endTime, int searchTime, int count,
                                  const tagOLCBNTourInfo_t* tours, const char* const* tourPaths) = 0;  // 8
    virtual int HasSearchTourRet() = 0;                                                     // 9
    virtual const _taguuid_t* GetSearchTourVehicle() = 0;                                   // 10
    virtual int GetSearchTourBeginTime() = 0;                                               // 11
    virtual int GetSearchTourEndTime() = 0;                                                 // 12
    virtual int GetSearchTourCnt() = 0;                                                     // 13
    // Gives the bare tour record, which carries no cached path as the unit items do; the path of
    // its file comes from slot 15 by the same index or from slot 16 by id.
    virtual const tagOLCBNTourInfo_t* GetSearchTourAt(int index) = 0;                       // 14
    virtual const char* GetSearchTourFileAt(int index) = 0;                                 // 15
    virtual const char* GetSearchTourFileById(const _taguuid_t* id) = 0;                    // 16
    virtual int HasSearchTourFileAt(int index) = 0;                                         // 17
    virtual int HasSearchTourFileById(const _taguuid_t* id) = 0;                            // 18
    virtual int GetSearchTourTime() = 0;                                                    // 19

protected:
    // Not virtual and protected, so a tour or sample reader holding this interface cannot delete
    // the object behind it.
    ~IOLCBSMgrSinkDriveRecord() = default;
};
